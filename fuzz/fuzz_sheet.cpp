// Reads arbitrary bytes as a contact sheet's picture file (a PNG through the
// row reader, anything else through the image reader) and imports it into a
// table of three pets, first as the sheet says, then, when it records no
// layout, at scale 1.
// A picture is never larger than the largest sheet. A refused import leaves
// every byte; an accepted one changes exactly the frames it counts, only
// frames, and importing the same sheet again changes nothing.

#include "data/frame_pixels.h"
#include "data/pet_table.h"
#include "frames/sheet.h"
#include "fuzz/fuzz_checks.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

using namespace mokorin;
using mokorin::fuzz::check;
using mokorin::fuzz::sameTable;

namespace {

PetTable makeStart() {
    PetTable t = *makeStartupTable();
    t.PetCount = 3;
    return t;
}

const PetTable startTable = makeStart();
PetTable table;

std::unique_ptr<QTemporaryDir> folder;
QString sheetPath;

int changedFrames(const PetTable& a, const PetTable& b) {
    int n = 0;
    for (int pet = 0; pet <= MaxPet; ++pet) {
        for (int s = 0; s < FrameCount; ++s) {
            n += std::memcmp(a.PetImage[pet].data() + frameOffset(s),
                             b.PetImage[pet].data() + frameOffset(s), FrameBytes) != 0;
        }
    }
    return n;
}

void importOne(const QImage& sheet, const SheetHints& hints) {
    table = startTable;
    const Result<int> changed = importSheet(table, sheet, hints);
    if (!changed) {
        check(changed.error().kind == ErrorKind::UnfitPicture);
        check(sameTable(table, startTable));
        return;
    }
    check(std::memcmp(table.PetParam.data(), startTable.PetParam.data(), sizeof table.PetParam) ==
          0);
    check(*changed == changedFrames(table, startTable));
    const PetTable once = table;
    const Result<int> again = importSheet(table, sheet, hints);
    check(again.ok() && *again == 0 && sameTable(table, once));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(*argc, *argv);
    folder = std::make_unique<QTemporaryDir>();
    sheetPath = folder->filePath(QStringLiteral("sheet"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        QFile file(sheetPath);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
              static_cast<qint64>(size));
    }
    const Result<QImage> loaded = loadSheet(sheetPath);
    if (!loaded)
        return 0;
    const QSize largest = largestSheetSize();
    check(loaded->width() <= largest.width() && loaded->height() <= largest.height());

    importOne(*loaded, {});
    if (!recordedSheetLayout(*loaded).ok() || recordedSheetLayout(*loaded)->has_value())
        return 0;
    importOne(*loaded, {.scale = 1});
    return 0;
}
