// What Qt itself shows speaks Japanese too: the locale, the file dialog's
// words, sizes and dates, and messages broken between phrases, not inside
// words.

#include "ui/user_dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace mokorin::ui;

// Checks the Japanese shown by Qt's own widgets and by the program's messages. The file dialog is
// opened on a temporary folder with known contents, and its buttons, headers and cells are read
// back from the child widgets and the view's model. Line breaking is tested first on
// breakBetweenPhrases directly, with widths measured in the application's font, and then through a
// real message box, which a timer inspects and closes while showError is waiting. The expected
// words depend on the default locale and on Qt's Japanese translations being in place before the
// tests run.
TEST(JapaneseText, TheDefaultLocaleIsJapanese) {
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    EXPECT_EQ(QLocale().territory(), QLocale::Japan);
}

TEST(JapaneseText, FileDialogSpeaksJapanese) {
    QTemporaryDir dir;
    {
        // The inner block closes the file before the dialog lists the folder, so its full size is
        // on disk by then.
        QFile file(dir.filePath(QStringLiteral("pets.MKC")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(826, '\0'));
    }
    // A folder is needed as well, for the text of the type column.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    configureFileDialog(dialog, FilterCharaFiles);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setDirectory(dir.path());
    dialog.show();
    // These are the object names Qt gives the parts of its own dialog; a platform's native dialog
    // has no such child widgets to find.
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(view && buttons);

    // Words from Qt's own catalogue.
    struct Shown {
        const char* what;
        QString text;
        QString expected;
    };
    const Shown words[] = {
        {"open button", buttons->button(QDialogButtonBox::Open)->text(),
         QStringLiteral("開く(&O)")},
        {"cancel button", buttons->button(QDialogButtonBox::Cancel)->text(),
         QStringLiteral("キャンセル")},
        {"name header", view->model()->headerData(0, Qt::Horizontal).toString(),
         QStringLiteral("名前")},
        {"size header", view->model()->headerData(1, Qt::Horizontal).toString(),
         QStringLiteral("サイズ")},
    };
    for (const Shown& w : words) {
        EXPECT_EQ(w.text, w.expected) << w.what;
    }

    // Finds a row by the name in column 0, or gives -1. It searches anew at each call, because
    // rows can move while the folder is still being read and sorted.
    const auto row = [&](QStringView name) {
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r) {
            if (view->model()->index(r, 0, root).data().toString() == name) {
                return r;
            }
        }
        return -1;
    };
    // Qt's file system model reads folders in the background, so both entries are awaited, for at
    // most five seconds, while events go on being handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row(u"pets.MKC") >= 0 && row(u"sub") >= 0; }, 5000));
    const QModelIndex root = view->rootIndex();
    const QString size = view->model()->index(row(u"pets.MKC"), 1, root).data().toString();
    const QString date = view->model()->index(row(u"pets.MKC"), 3, root).data().toString();
    // Below 1024 the size stays in bytes, so the number is the one written above and only the unit
    // is translated.
    EXPECT_EQ(size, QStringLiteral("826 バイト"));
    EXPECT_EQ(view->model()->index(row(u"sub"), 2, root).data().toString(),
              QStringLiteral("フォルダ"));
    // The date changes with each run, so the test looks for Latin letters, as in an English month
    // name or AM and PM, instead of an exact text.
    EXPECT_FALSE(date.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
        << date.toStdString();
    // The columns hold their texts whole, with room for the cell's margins.
    const QFontMetrics metrics = view->fontMetrics();
    // 1023 is the largest size still written out in bytes, which makes it a long text for the size
    // column whatever the real files are. Each sample belongs to the column at the same place in
    // the next array.
    const QString samples[] = {size, QLocale().formattedDataSize(1023), date};
    const int columns[] = {1, 1, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(view->header()->sectionSize(columns[i]),
                  metrics.horizontalAdvance(samples[i]) + 8)
            << samples[i].toStdString();
    }
}

TEST(JapaneseText, LinesBreakBetweenPhrases) {
    const QFontMetrics metrics(QApplication::font());
    struct Case {
        const char* what;
        QString text;
        QStringList lines; // the widest of them is the width given
    };
    const Case cases[] = {
        {"a sentence that fits stays whole",
         QStringLiteral("ファイル「pets.MKC」に保存できませんでした。"),
         {QStringLiteral("ファイル「pets.MKC」に保存できませんでした。")}},
        {"between sentences",
         QStringLiteral("ファイル「pets.MKC」に保存できませんでした。元のファイルは変更されていま"
                        "せん。"),
         {QStringLiteral("ファイル「pets.MKC」に保存できませんでした。"),
          QStringLiteral("元のファイルは変更されていません。")}},
        {"a long file name on a line of its own, its particle after it",
         QStringLiteral("ファイル「とても長い名前のペットたちのファイル_2024.MKC」に保存できま"
                        "せんでした。"),
         {QStringLiteral("ファイル"),
          QStringLiteral("「とても長い名前のペットたちのファイル_2024.MKC」に"),
          QStringLiteral("保存できませんでした。")}},
        {"before a reason in brackets",
         QStringLiteral(
             "保存先のファイルを作れません（このプログラムが開いているファイルが多すぎます）。"),
         {QStringLiteral("保存先のファイルを作れません"),
          QStringLiteral("（このプログラムが開いているファイルが多すぎます）。")}},
        {"lines already broken stay so",
         QStringLiteral("ファイル「a.MKC」を開けませんでした。\n通常のファイルではありません。"),
         {QStringLiteral("ファイル「a.MKC」を開けませんでした。"),
          QStringLiteral("通常のファイルではありません。")}},
    };
    // The width is measured from the expected lines, so the cases don't rely on a certain font. It
    // also tests the limit itself: the first sentence is exactly as wide as the space given and
    // must stay whole.
    for (const Case& c : cases) {
        int width = 0;
        for (const QString& line : c.lines) {
            width = std::max(width, metrics.horizontalAdvance(line));
        }
        EXPECT_EQ(breakBetweenPhrases(c.text, metrics, width), c.lines.join(u'\n')) << c.what;
    }
    // Too narrow for anything: every phrase alone, none cut, and no line
    // starting with a closing mark.
    EXPECT_EQ(
        breakBetweenPhrases(QStringLiteral("列「Weight」: 値が「a」。ファイル（b）。"), metrics, 1),
        QStringLiteral("列\n「Weight」: 値が\n「a」。\nファイル\n（b）。"));
}

TEST(JapaneseText, ErrorMessagesNeedNoWrapping) {
    const QString name = QStringLiteral("とても長い名前のペットたちのファイル.MKC");
    const QString text =
        QStringLiteral("ファイル「%1」に保存できませんでした。元のファイルは変更されていません。\n"
                       "保存先のファイルを作れません（このプログラムが開いているファイルが多すぎま"
                       "す）。")
            .arg(name);
    QString shown;
    // Starts as true so that the check below fails if the label was never reached.
    bool wrapped = true;
    int widest = 0;
    int labelWidth = 0;
    // showError doesn't return until its box is closed. The timer is therefore set beforehand and
    // fires inside the box's own event loop, where the label can be measured while it is on
    // screen.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The name Qt gives to the text label of a message box.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        shown = label->text();
        wrapped = label->wordWrap();
        labelWidth = label->width();
        for (const QString& line : shown.split(u'\n')) {
            // Measured with the label's own font, which may differ from the application's.
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        }
        // Ends the box's event loop, so that showError returns and the checks below can run.
        box->accept();
    });
    QtUserDialogs().showError(nullptr, text);
    EXPECT_FALSE(wrapped) << shown.toStdString();
    EXPECT_LE(widest, labelWidth);
    QString joined = shown;
    // Breaks are removed from both sides, as the text already holds one of its own; what remains
    // must be equal character for character. The copy is needed because remove() changes the
    // string it is called on.
    EXPECT_EQ(joined.remove(u'\n'), QString(text).remove(u'\n')); // nothing lost
    // Exactly one line holds the whole name with its brackets, so no break has fallen inside it.
    EXPECT_TRUE(shown.split(u'\n').filter(QStringLiteral("「%1」").arg(name)).size() == 1)
        << shown.toStdString();
}
