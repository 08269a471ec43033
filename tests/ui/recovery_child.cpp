// An editor run by the recovery tests in a process of its own: it opens a
// file, edits it as a user would and prints "written" once its recovery file
// holds the edits. Then, in "crash" mode, it waits to be killed; in "quit"
// mode it closes its window, answering 保存しない, and ends normally.
//
//   recovery_child STATE_FOLDER FILE crash|quit

#include "document/pet_document.h"
#include "document/recovery_keeper.h"
#include "ui/application_setup.h"
#include "ui/main_window.h"
#include "ui/toolkit/select_list.h"

#include "scripted_dialogs.h"

#include <QApplication>

#include <cstdio>

using namespace mokorin;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    const QStringList args = QApplication::arguments();
    if (args.size() != 4) {
        std::fputs("usage: recovery_child STATE_FOLDER FILE crash|quit\n", stderr);
        return 2;
    }
    const bool quit = args[3] == QLatin1String("quit");

    test::ScriptedDialogs dialogs;
    PetDocument doc;
    ui::Form1 window(doc, dialogs);
    RecoveryKeeper keeper(doc, args[1]);
    keeper.setDelay(50);
    if (!keeper.start()) {
        return 3;
    }
    window.show();
    if (!window.openCharaFile(args[2])) {
        return 4;
    }
    // The edits the tests expect back: see recovery_test.cpp.
    window.findChild<ui::SelectList*>(QStringLiteral("Combo_Weight"))->select(42);
    FrameData frame{};
    frame.fill(0x5A);
    doc.setFrame(3, 4, frame, QStringLiteral("test"));

    QObject::connect(&keeper, &RecoveryKeeper::written, &app, [&](bool ok) {
        std::puts(ok ? "written" : "not written");
        std::fflush(stdout);
        if (quit) {
            dialogs.saveChoices = {ui::SaveChoice::Discard};
            window.close();
        }
    });
    const int status = QApplication::exec();
    keeper.finish();
    return status;
}
