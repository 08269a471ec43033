#include "ui/user_dialogs.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace mokorin::ui;

namespace {

QStringList shownFiles(QFileDialog& dialog) {
    auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QStringList names;
    if (!view) return names;
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < view->model()->rowCount(root); ++r) {
        names << view->model()->index(r, 0, root).data().toString();
    }
    names.sort();
    return names;
}

} // namespace

TEST(FileDialog, LabelsAsWrittenAndPatternsRegardlessOfCase) {
    QTemporaryDir dir;
    for (const char* name : {"pets.mkc", "OLD.MKC", "Frame.BMP", "f.mmp", "notes.txt"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case {
        int filterIndex;
        QString label;
        QStringList files;
    };
    const Case cases[] = {
        {1, QStringLiteral("キャラファイル(*.MKC)"), {"OLD.MKC", "pets.mkc"}},
        {2, QStringLiteral("画像ﾌｧｲﾙ(*.bmp,*.mmp)"), {"Frame.BMP", "f.mmp"}},
        {3, QStringLiteral("すべてのﾌｧｲﾙ(*.*)"), {"Frame.BMP", "OLD.MKC", "f.mmp", "notes.txt", "pets.mkc"}},
    };
    for (const Case& c : cases) {
        QFileDialog dialog;
        configureFileDialog(dialog, c.filterIndex);
        dialog.setDirectory(dir.path());
        dialog.show();
        auto* filters = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(filters, nullptr);
        EXPECT_EQ(filters->currentText(), c.label);
        EXPECT_EQ(filters->count(), 3);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownFiles(dialog) == c.files; }, 5000))
            << c.filterIndex << ": " << shownFiles(dialog).join(QLatin1Char(' ')).toStdString();
    }
}
