/*
 * Drives the file dialogs and questions of QtUserDialogs as a user would and compares what they
 * show and return. Apart from the first test, which shows a dialog itself, the calls block until
 * their dialog closes. So a test first queues a zero-delay timer, then makes the call; the timer
 * fires in the dialog's own event loop, copies what it sees into the test's locals, and accepts or
 * rejects. Widgets are found by the object names Qt gives the parts of its own dialog, which a
 * native one would not have. The last folder, picture filter and GIF answers carry over from one
 * call to the next, so the order of calls within a test matters.
 */
#include "ui/user_dialogs.h"

#include "ui/session_settings.h"
#include "ui/toolkit/window_rules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

using namespace mokorin::ui;

namespace {

// Reads the names from the model behind the list view, below the folder it shows, so files hidden
// by the current filter do not appear. The sort is case-sensitive and puts capitals first:
// "Shot.JPEG" comes before "b.jpg", and expected lists must be written in that order. Without a
// list view the result is empty.
QStringList shownFiles(QFileDialog& dialog) {
    auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QStringList names;
    if (!view)
        return names;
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
    // The extensions mix upper and lower case on purpose: on a case-sensitive file system "*.bmp"
    // matches "Frame.BMP" only if the dialog ignores case.
    for (const char* name :
         {"pets.mkc", "OLD.MKC", "Frame.BMP", "f.mmp", "notes.txt", "b.jpg", "Shot.JPEG"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case {
        int filterIndex;
        QString label;
        QStringList files;
    };
    // The filter index counts from 1, unlike the rows of the combo box.
    const Case cases[] = {
        {1, QStringLiteral("キャラファイル(*.MKC)"), {"OLD.MKC", "pets.mkc"}},
        {2, QStringLiteral("画像ﾌｧｲﾙ(*.bmp,*.mmp)"), {"Frame.BMP", "f.mmp"}},
        {3,
         QStringLiteral("すべてのﾌｧｲﾙ(*.*)"),
         {"Frame.BMP", "OLD.MKC", "Shot.JPEG", "b.jpg", "f.mmp", "notes.txt", "pets.mkc"}},
        {4,
         QStringLiteral("画像ﾌｧｲﾙ(*.bmp,*.png,*.gif,*.ico,*.jpg,*.jpeg,*.mmp)"),
         {"Frame.BMP", "Shot.JPEG", "b.jpg", "f.mmp"}},
    };
    for (const Case& c : cases) {
        QFileDialog dialog;
        configureFileDialog(dialog, c.filterIndex);
        dialog.setDirectory(dir.path());
        dialog.show();
        auto* filters = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(filters, nullptr);
        EXPECT_EQ(filters->currentText(), c.label);
        EXPECT_EQ(filters->count(), 4);
        // Qt's file system model reads the folder in the background, so the rows arrive some time
        // after show(). Polling ends as soon as the list matches; a wrong list fails after five
        // seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownFiles(dialog) == c.files; }, 5000))
            << c.filterIndex << ": " << shownFiles(dialog).join(QLatin1Char(' ')).toStdString();
    }
    // Each label names exactly the patterns behind it.
    const QStringList parts = FileFilter.split(QLatin1Char('|'));
    // FileFilter alternates labels and pattern lists between bars, so a step of two visits each
    // pair.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString label = parts[i];
        // Takes what stands between the brackets: "画像ﾌｧｲﾙ(*.bmp,*.mmp)" gives "*.bmp,*.mmp", which
        // must equal the pattern list "*.bmp;*.mmp" once both are split. A label must therefore
        // end with its closing bracket.
        const QString named = label.mid(label.indexOf(u'(') + 1).chopped(1);
        EXPECT_EQ(named.split(u','), parts[i + 1].split(u';')) << label.toStdString();
    }
}

namespace {

// Runs `inspect` on the file dialog once it is up, then closes it with
// `accept`: a real dialog, driven as a user would.
void whenDialogOpens(const std::function<void(QFileDialog&)>& inspect, bool accept = false) {
    // Captures by value, because this function has returned by the time the timer fires. Whatever
    // `inspect` itself holds by reference must live until the dialog has closed.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        inspect(*dialog);
        // The call is virtual, so QFileDialog's own accept() still runs and checks the chosen
        // file.
        QDialog* d = dialog; // QFileDialog hides accept()
        accept ? d->accept() : d->reject();
    });
}

// The proposed name is read from the line edit, since that is the text the user sees.
QLineEdit* nameField(QFileDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

} // namespace

TEST(FileDialog, SaveAsProposesTheOpenedFilesOwnName) {
    QTemporaryDir dir;
    QtUserDialogs dialogs;
    for (const char* name : {"pets500.MKC", "pets.mkc"}) {
        const QString path = dir.filePath(QLatin1String(name));
        QString proposed;
        QString afterFilterChanges;
        whenDialogOpens([&](QFileDialog& dialog) {
            proposed = nameField(dialog)->text();
            // Choosing another filter and back must not leak a pattern either.
            auto* filters = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            // Rows count from 0 here: 2 is the all-files filter, and 0 is the character files
            // again.
            filters->setCurrentIndex(2);
            filters->setCurrentIndex(0);
            afterFilterChanges = nameField(dialog)->text();
        });
        // The timer rejects the dialog, so the call returns no path.
        EXPECT_EQ(dialogs.saveFile(nullptr, FilterCharaFiles, path), std::nullopt);
        EXPECT_EQ(proposed, QLatin1String(name));
        // A bracket would come from a pattern that spells out both cases of a letter, such as
        // "[Mm]".
        EXPECT_FALSE(afterFilterChanges.contains(QLatin1Char('[')))
            << afterFilterChanges.toStdString();
    }
}

TEST(FileDialog, EachDialogOpensInTheFolderLastUsed) {
    QTemporaryDir dir;
    const QString picked = dir.filePath(QStringLiteral("pets.MKC"));
    // The file has to exist, because a dialog for opening refuses a name that is not there. The
    // temporary QFile closes it at the end of the statement.
    QFile(picked).open(QIODevice::WriteOnly);
    QtUserDialogs dialogs;
    whenDialogOpens([&](QFileDialog& dialog) { dialog.selectFile(picked); }, true);
    // The later checks rest on this pick, which is what sets the remembered folder, so the test
    // stops here if it fails.
    ASSERT_EQ(dialogs.openFile(nullptr, FilterCharaFiles), picked);

    QString shownFolder;
    whenDialogOpens([&](QFileDialog& dialog) { shownFolder = dialog.directory().absolutePath(); });
    // An empty initial path leaves the folder to the dialog's memory. The save is cancelled, which
    // must not disturb that memory for the next call.
    EXPECT_EQ(dialogs.saveFile(nullptr, FilterCharaFiles, QString()), std::nullopt);
    EXPECT_EQ(shownFolder, QDir(dir.path()).absolutePath());
    whenDialogOpens([&](QFileDialog& dialog) { shownFolder = dialog.directory().absolutePath(); });
    // Another filter and another kind of dialog than the save before it, yet the same folder is
    // expected.
    EXPECT_EQ(dialogs.openFile(nullptr, FilterPictures), std::nullopt);
    EXPECT_EQ(shownFolder, QDir(dir.path()).absolutePath());
}

TEST(FileDialog, TheFilterChosenForAFrameImportStaysForTheRun) {
    QTemporaryDir dir;
    const QString picked = dir.filePath(QStringLiteral("dot.png"));
    QFile(picked).open(QIODevice::WriteOnly);
    QtUserDialogs dialogs;
    QString first;
    whenDialogOpens(
        [&](QFileDialog& dialog) {
            first = dialog.selectedNameFilter();
            // The fourth filter, counted from 0, is the long picture list; the default one has no
            // "*.png" and would hide the picked file.
            dialog.selectNameFilter(dialog.nameFilters().at(3));
            dialog.selectFile(picked);
        },
        true);
    ASSERT_EQ(dialogs.openFile(nullptr, FilterPictures), picked);
    // Compares the start alone, as the filter string may go on after its label.
    EXPECT_TRUE(first.startsWith(QStringLiteral("画像ﾌｧｲﾙ(*.bmp,*.mmp)")))
        << "the described default";
    QString again;
    whenDialogOpens([&](QFileDialog& dialog) { again = dialog.selectedNameFilter(); });
    // Cancelled, so `again` shows what the accepted import left behind.
    EXPECT_EQ(dialogs.openFile(nullptr, FilterPictures), std::nullopt);
    EXPECT_TRUE(again.startsWith(QStringLiteral("画像ﾌｧｲﾙ(*.bmp,*.png"))) << again.toStdString();
    whenDialogOpens([&](QFileDialog& dialog) { again = dialog.selectedNameFilter(); });
    EXPECT_EQ(dialogs.openFile(nullptr, FilterCharaFiles), std::nullopt);
    EXPECT_TRUE(again.startsWith(QStringLiteral("キャラファイル"))) << "other dialogs keep theirs";
}

// Window managers cut a caption that its title bar cannot hold.
TEST(FileDialog, QuestionsAreWideEnoughForTheirWholeCaption) {
    QtUserDialogs dialogs;
    struct Seen {
        QString title;
        int width = 0;
        int needed = 0;
    };
    // The timer writes into `seen` later, so the variable passed in has to outlive the blocking
    // call that follows.
    const auto look = [](Seen& seen, bool accept) {
        QTimer::singleShot(0, [&seen, accept] {
            auto* ask = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!ask) {
                ADD_FAILURE() << "no question shown";
                return;
            }
            // Measured while the dialog is on screen, when its width is final.
            seen = {ask->windowTitle(), ask->width(), captionBarWidth(*ask)};
            accept ? ask->accept() : ask->reject();
        });
    };
    Seen gif;
    look(gif, false);
    EXPECT_EQ(dialogs.askGifExport(nullptr, QStringLiteral("pet1.gif")), std::nullopt);
    Seen entry;
    look(entry, true);
    // The entry is accepted untouched, so the result is the proposal passed as the last argument.
    EXPECT_EQ(
        dialogs.chooseEntry(nullptr, QStringLiteral("選択したペットの進化するﾍﾟｯﾄ番号 2を設定"),
                            QStringLiteral("3 ペットの「進化するﾍﾟｯﾄ番号 2」を:"),
                            {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}, 2),
        2)
        << "the proposed entry, taken";
    for (const Seen* seen : {&gif, &entry}) {
        EXPECT_FALSE(seen->title.isEmpty());
        // Holds the width the caption needs against the real width, for a short caption and for a
        // long one.
        EXPECT_GE(seen->width, seen->needed) << seen->title.toStdString();
    }
}

TEST(FileDialog, GifExportAsksWhichAnimationAndTheScaleThenTheFile) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("sleep.gif"));
    QtUserDialogs dialogs;
    struct Shown {
        QStringList cells;
        // No combo box reports -2 (an empty one gives -1), so an untouched Shown cannot pass for a
        // real answer.
        int cell = -2;
        int scale = 0;
        int lowest = 0;
        int highest = 0;
    };
    // Shows what the question offers, answers it with `answer` (a cell's
    // index and a scale), or cancels it when `answer` has no value.
    const auto answerQuestion = [](Shown& shown, std::optional<std::pair<int, int>> answer,
                                   const std::function<void()>& next) {
        QTimer::singleShot(0, [&shown, answer, next] {
            auto* ask = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!ask) {
                ADD_FAILURE() << "no question shown";
                return;
            }
            auto* cells = ask->findChild<QComboBox*>(QStringLiteral("GifCells"));
            auto* scale = ask->findChild<QSpinBox*>(QStringLiteral("GifScale"));
            // If either control is missing, nothing is recorded and the comparisons after the call
            // fail, while the question still gets closed.
            if (cells && scale) {
                for (int i = 0; i < cells->count(); ++i) {
                    shown.cells << cells->itemText(i);
                }
                shown.cell = cells->currentIndex();
                shown.scale = scale->value();
                shown.lowest = scale->minimum();
                shown.highest = scale->maximum();
                if (answer) {
                    cells->setCurrentIndex(answer->first);
                    scale->setValue(answer->second);
                }
            }
            if (answer) {
                // Must come before accept(): askGifExport opens the file dialog in the same call
                // once the question closes, and the timer that answers it has to be queued by
                // then.
                next();
                ask->accept();
            } else {
                ask->reject();
            }
        });
    };

    Shown first;
    QString proposed;
    QStringList filters;
    // Row 4 of the list is 眠り, and the scale is 2.
    answerQuestion(first, std::pair{4, 2}, [&] {
        whenDialogOpens(
            [&](QFileDialog& dialog) {
                proposed = nameField(dialog)->text();
                filters = dialog.nameFilters();
                dialog.selectFile(target);
            },
            true);
    });
    const auto choice = dialogs.askGifExport(nullptr, QStringLiteral("pet3.gif"));
    EXPECT_EQ(first.cells,
              (QStringList{"6つ並べて", "正面", "怒り", "笑い", "眠り", "食べる", "いやいや"}));
    EXPECT_EQ(first.cell, 0);
    EXPECT_EQ(first.scale, 4);
    EXPECT_EQ(first.lowest, 1);
    EXPECT_EQ(first.highest, 16);
    EXPECT_EQ(proposed, QStringLiteral("pet3.gif"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("GIF (*.gif)")});
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->path, target);
    // The combo box starts with the entry for all six, so a cell is its row less one: row 4 gives
    // cell 3.
    EXPECT_EQ(choice->cell, 3); // 眠り
    EXPECT_EQ(choice->scale, 2);

    // The next question starts from that choice; cancelling it asks no file.
    Shown second;
    // Without an answer the question is rejected and `next` is never called, so no timer waits for
    // a file dialog.
    answerQuestion(second, std::nullopt, [] {});
    EXPECT_EQ(dialogs.askGifExport(nullptr, QStringLiteral("pet3.gif")), std::nullopt);
    // The remembered cell 3 comes back as row 4.
    EXPECT_EQ(second.cell, 4);
    EXPECT_EQ(second.scale, 2);
}

TEST(FileDialog, NothingIsWrittenUnderHome) {
    // Each test runs in a process of its own, so no settings were read yet.
    QTemporaryDir home;
    // Has to happen before anything reads the settings, as Qt keeps the paths it finds.
    // XDG_CONFIG_HOME is cleared because it would lead Qt to write somewhere other than this
    // folder.
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    keepQtSettingsForThisRunOnly();

    QtUserDialogs dialogs;
    // Cancelling is enough here, since QFileDialog stores its state when it goes away, whatever
    // the answer was.
    whenDialogOpens([](QFileDialog&) {});
    EXPECT_EQ(dialogs.openFile(nullptr, FilterCharaFiles), std::nullopt);
    whenDialogOpens([](QFileDialog&) {});
    EXPECT_EQ(dialogs.saveFile(nullptr, FilterCharaFiles, QString()), std::nullopt);
    // Hidden entries count too: Qt's settings would land in ".config".
    EXPECT_TRUE(QDir(home.path())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty())
        << QDir(home.path())
               .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
               .join(u' ')
               .toStdString();
}

// Each dialog the windows open writes a file's date as in Japan ("2026/12/14
// 10:33"), not in the system's locale ("14 Dec 2026").
TEST(FileDialog, EveryDialogWritesDatesInJapanese) {
    QTemporaryDir dir;
    {
        QFile file(dir.filePath(QStringLiteral("old.png")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QtUserDialogs dialogs;
    const QString initial = dir.filePath(QStringLiteral("new.png"));
    const std::pair<const char*, std::function<void()>> opens[] = {
        {"open", [&] { dialogs.openFile(nullptr, 3); }},
        {"save", [&] { dialogs.saveFile(nullptr, 3, initial); }},
        {"picture", [&] { dialogs.savePicture(nullptr, initial); }},
        {"graph", [&] { dialogs.saveGraphPicture(nullptr, initial); }},
    };
    for (const auto& [what, open] : opens) {
        QString date;
        whenDialogOpens([&date, &dir](QFileDialog& dialog) {
            dialog.setDirectory(dir.path());
            // Dates show up only in the detail view, whose widget is the tree and not the list.
            dialog.setViewMode(QFileDialog::Detail);
            auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("treeView"));
            ASSERT_NE(view, nullptr);
            (void)QTest::qWaitFor(
                [&] {
                    // Asked anew on each poll, since the model is still filling in the folder.
                    const QModelIndex root = view->rootIndex();
                    for (int r = 0; r < view->model()->rowCount(root); ++r) {
                        if (view->model()->index(r, 0, root).data().toString() ==
                            QLatin1String("old.png")) {
                            // Column 3 of Qt's file system model holds the modification date,
                            // after name, size and type.
                            date = view->model()->index(r, 3, root).data().toString();
                        }
                    }
                    return !date.isEmpty();
                },
                5000);
        });
        open();
        // Stops an empty date from passing the next check, and reports a wait that ran out.
        EXPECT_FALSE(date.isEmpty()) << what;
        // A month name such as "Dec" brings in Latin letters; "2026/12/14 10:33" has none.
        EXPECT_FALSE(date.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            << what << ": " << date.toStdString();
    }
}
