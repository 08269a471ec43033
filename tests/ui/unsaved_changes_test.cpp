// Unsaved changes in the main window: the title, the question before any
// way of dropping them, and what each answer does.

#include "main_window_fixture.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUndoStack>
#include <QUrl>
#include <QWindow>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// The whole title while no file is named, and the ending of the title otherwise.
const QString Program = QStringLiteral("もこりんキャラ作成ツール");

// Makes unsaved changes and tries to drop them, with the answers to the window's questions queued
// in `dialogs` beforehand and the questions it asked recorded there. The tests then compare the
// title, the modified mark, the undo history and the files on disk. An answer must be queued
// before the action that asks for it.
class UnsavedChangesTest : public MainWindowTest {
  protected:
    // One list choice on the current pet: an undo step.
    void edit() {
        SelectList* weight = find("Combo_Weight");
        // Adding one and wrapping at 256 gives a different weight each time, 255 being followed by
        // 0, so the choice is a real change and never a repeat of the current one.
        weight->select((weight->selected() + 1) % 256);
    }
    // windowTitle() returns the text with its [*] placeholder whether or not the window is
    // modified, so one expected string serves both states; isWindowModified() tells them apart.
    QString title(const QString& name) { return name + QStringLiteral("[*] - ") + Program; }
    void drop(const QString& path) {
        // The events only point to this object. sendEvent() returns after delivery, so it outlives
        // both.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = window->rect().center();
        // Qt hands a drop to the widget that accepted the enter, so the enter has to be sent
        // first.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &enter);
        QDropEvent event(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &event);
    }
};

} // namespace

TEST_F(UnsavedChangesTest, TheTitleNamesTheOverwriteTargetAndMarksChanges) {
    EXPECT_EQ(window->windowTitle(), Program);
    const QString a = makeFile(QStringLiteral("a.MKC"), 3);
    open(a);
    EXPECT_EQ(window->windowTitle(), title(QStringLiteral("a.MKC")));
    EXPECT_FALSE(window->isWindowModified());
    edit();
    EXPECT_TRUE(window->isWindowModified());

    // Save As writes elsewhere and leaves the overwrite target, so the
    // title still names a.MKC.
    dialogs.saveAnswers.push_back(dir.filePath(QStringLiteral("b.MKC")));
    window->mnusave->trigger();
    EXPECT_EQ(window->windowTitle(), title(QStringLiteral("a.MKC")));
    EXPECT_FALSE(window->isWindowModified());

    edit();
    EXPECT_TRUE(window->isWindowModified());
    window->mnuUndo->trigger();
    // Undo returns to the step at which the file was saved, and that counts as unmodified even
    // though the history is not empty.
    EXPECT_FALSE(window->isWindowModified()) << "back to the saved state";
    edit();
    window->mnuOsave->trigger();
    EXPECT_FALSE(window->isWindowModified());
    // The first pet's parameters start 5 bytes into the file. The cast matters for weights above
    // 127, which a signed char would turn negative.
    EXPECT_EQ(std::uint8_t(readFile(a).at(5 + Field::Weight)),
              doc->pets().paramByte(1, Field::Weight));

    // The title bar shows the name as it is, whatever it holds.
    const QString odd = makeFile(QStringLiteral("a[*]b.MKC"), 1);
    open(odd);
    edit();
    // Read from the window handle, which has the text Qt finally shows: the [*] in the name is
    // kept, and only the placeholder after it becomes a star.
    EXPECT_EQ(window->windowHandle()->title(), QStringLiteral("a[*]b.MKC* - ") + Program);
    dialogs.saveChoices = {ui::SaveChoice::Discard};

    window->mnuNew->trigger();
    EXPECT_EQ(window->windowTitle(), title(QStringLiteral("無題")));
    EXPECT_FALSE(window->isWindowModified());
    // Prompts add up over the whole test, so a single entry also shows that opening the odd file
    // after a save asked nothing.
    EXPECT_EQ(dialogs.savePrompts, QStringList{QStringLiteral("a[*]b.MKC")});
    EXPECT_EQ(doc->petCount(), 1);
    EXPECT_EQ(doc->history().count(), 0);
}

// Runs each way three times: on an unmodified document, on a modified one with the question
// cancelled, and on the same one with the changes discarded. `done` tells whether the way went
// through.
TEST_F(UnsavedChangesTest, EveryWayOfDroppingChangesAsksFirst) {
    const QString a = makeFile(QStringLiteral("a.MKC"), 3);
    const QString b = makeFile(QStringLiteral("b.MKC"), 5);
    struct Way {
        const char* name;
        std::function<void()> run;
        std::function<bool()> done;
    };
    const auto closed = [this] { return !window->isVisible(); };
    const auto opened = [this, b] { return doc->dataPath() == b.toStdString(); };
    const Way ways[] = {
        {"close box", [this] { window->close(); }, closed},
        {"終了", [this] { window->mnuExit->trigger(); }, closed},
        {"ファイルを開く",
         [this, b] {
             dialogs.openAnswers.push_back(b);
             window->mnuOpen->trigger();
         },
         opened},
        {"drop", [this, b] { drop(b); }, opened},
        {"command line", [this, b] { (void)window->openCharaFile(b); }, opened},
        {"新規作成", [this] { window->mnuNew->trigger(); },
         [this] { return doc->dataPath().empty(); }},
    };
    // Brings back a.MKC unmodified in a visible window. Opening may itself ask about changes left
    // by the previous way, so the answer is queued first and the prompts are cleared last.
    const auto reopen = [&] {
        if (doc->isModified()) {
            dialogs.saveChoices = {ui::SaveChoice::Discard};
        }
        // The closing ways leave the window hidden, and `closed` would be true from the start.
        window->show();
        open(a);
        dialogs.savePrompts.clear();
    };
    for (const Way& way : ways) {
        // Unmodified: nothing asks.
        reopen();
        way.run();
        EXPECT_TRUE(way.done()) << way.name;
        EXPECT_TRUE(dialogs.savePrompts.isEmpty()) << way.name;

        // Modified: キャンセル keeps everything, 保存しない goes on.
        reopen();
        edit();
        const auto before = std::make_unique<PetTable>(doc->pets());
        dialogs.saveChoices = {ui::SaveChoice::Cancel};
        // A way that opens a file queues its answer on each run, so one left unused by a cancelled
        // run must not wait for a later dialog.
        dialogs.openAnswers.clear();
        way.run();
        EXPECT_FALSE(way.done()) << way.name;
        EXPECT_EQ(dialogs.savePrompts, QStringList{QStringLiteral("a.MKC")}) << way.name;
        EXPECT_TRUE(doc->isModified()) << way.name;
        EXPECT_TRUE(doc->pets().PetParam == before->PetParam) << way.name;
        EXPECT_EQ(doc->history().count(), 1) << way.name;

        dialogs.saveChoices = {ui::SaveChoice::Discard};
        dialogs.openAnswers.clear();
        way.run();
        EXPECT_TRUE(way.done()) << way.name;
        // Not cleared since the cancelled run, so two means one question for each attempt.
        EXPECT_EQ(dialogs.savePrompts.size(), 2) << way.name;
        dialogs.savePrompts.clear();
    }
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
}

TEST_F(UnsavedChangesTest, SaveRunsTheOverwriteSaveAndGoesOnOnlyWhenItWrote) {
    // A file opened: 保存 writes it, then the table is replaced.
    const QString a = makeFile(QStringLiteral("a.MKC"), 3);
    open(a);
    edit();
    // Read before 新規作成 replaces the table, to compare with the file afterwards.
    const std::uint8_t weight = doc->pets().paramByte(1, Field::Weight);
    dialogs.saveChoices = {ui::SaveChoice::Save};
    window->mnuNew->trigger();
    EXPECT_EQ(doc->dataPath(), "");
    ASSERT_GT(readFile(a).size(), 5 + Field::Weight);
    EXPECT_EQ(std::uint8_t(readFile(a)[5 + Field::Weight]), weight);

    // No file opened: 保存 asks where, and a cancelled or failed save
    // drops nothing.
    edit();
    struct Case {
        const char* name;
        QString answer;
        bool goesOn;
    };
    // The order matters: one edit serves all three cases, so the two that fail must leave it
    // unsaved for the next, and the one that saves comes last. The folder's own path makes a save
    // fail because a folder cannot be written as a file.
    const Case cases[] = {
        {"dialog cancelled", QString(), false},
        {"save failed", dir.path(), false},
        {"saved", dir.filePath(QStringLiteral("c.MKC")), true},
    };
    for (const Case& c : cases) {
        dialogs.saveChoices = {ui::SaveChoice::Save};
        dialogs.saveAnswers = {c.answer};
        dialogs.errors.clear();
        const int steps = doc->history().count();
        window->mnuNew->trigger();
        EXPECT_EQ(doc->history().count() == 0, c.goesOn) << c.name;
        EXPECT_EQ(doc->isModified(), !c.goesOn) << c.name;
        // Cancelling the dialog is no error and shows none; a failed save shows exactly one.
        EXPECT_EQ(dialogs.errors.size(), c.answer == dir.path() ? 1 : 0) << c.name;
        if (!c.goesOn) {
            EXPECT_EQ(doc->history().count(), steps) << c.name;
        }
    }
    EXPECT_FALSE(readFile(dir.filePath(QStringLiteral("c.MKC"))).isEmpty());
}

// A table made with 新規作成 takes the path of its first save and is written there from then on. The
// start-up table does not, so its title stays bare and each save asks again.
TEST_F(UnsavedChangesTest, ANewFileBecomesTheFileOfItsFirstSave) {
    struct Case {
        const char* name;
        std::function<void()> make; // the document before its first save
        bool takesPath;
    };
    const Case cases[] = {
        {"新規作成", [this] { window->mnuNew->trigger(); }, true},
        {"the start-up table", [] {}, false},
    };
    for (const Case& c : cases) {
        // A fresh window and document each time.
        window.reset();
        // Replaced only once the window working on the old document is gone; SetUp() then runs
        // again for the new one.
        doc = std::make_unique<PetDocument>();
        SetUp();
        c.make();
        edit();
        const QString five = dir.filePath(QStringLiteral("five.MKC"));
        // Removes what the previous case saved, so that finding the file again proves this save
        // wrote it.
        QFile::remove(five);
        dialogs.saveInitialPaths.clear();
        dialogs.saveAnswers = {five};
        window->mnuOsave->trigger(); // Ctrl+S
        ASSERT_FALSE(readFile(five).isEmpty()) << c.name;
        EXPECT_FALSE(window->isWindowModified()) << c.name;
        EXPECT_EQ(window->windowTitle(), c.takesPath ? title(QStringLiteral("five.MKC")) : Program)
            << c.name;

        // The second save writes there without asking, or asks again.
        edit();
        dialogs.saveAnswers.clear(); // a dialog now would be a cancel
        window->mnuOsave->trigger();
        EXPECT_EQ(dialogs.saveInitialPaths.size(), c.takesPath ? 1u : 2u) << c.name;
        EXPECT_EQ(doc->isModified(), !c.takesPath) << c.name;
        // The second edit always changes the weight, so the file matches the table only if the
        // second save wrote to it.
        EXPECT_EQ(std::uint8_t(readFile(five).at(5 + Field::Weight)) ==
                      doc->pets().paramByte(1, Field::Weight),
                  c.takesPath)
            << c.name;
    }
}

TEST_F(UnsavedChangesTest, EveryOpenAndNewFileStartsCleanWhateverCameBefore) {
    const QString a = makeFile(QStringLiteral("a.MKC"), 3);
    const QString five = makeFile(QStringLiteral("five.MKC"), 5);
    // A restored table is unsaved from the start.
    doc->restore(doc->pets(), a.toStdString());
    // Without this the first step would have nothing to ask about, and its expected prompt would
    // mean nothing.
    ASSERT_TRUE(window->isWindowModified());

    // Each step asks only while something is unsaved: the restored table.
    struct Step {
        const char* name;
        std::function<void()> run;
        QString title;
        QStringList asked;
    };
    // The steps depend on their order: only the first meets unsaved changes, and it asks by the
    // name the table was restored under.
    const Step steps[] = {
        {"open", [&] { open(five); }, title(QStringLiteral("five.MKC")), {"a.MKC"}},
        {"new", [this] { window->mnuNew->trigger(); }, title(QStringLiteral("無題")), {}},
        {"open again", [&] { open(a); }, title(QStringLiteral("a.MKC")), {}},
        {"new again", [this] { window->mnuNew->trigger(); }, title(QStringLiteral("無題")), {}},
    };
    for (const Step& s : steps) {
        dialogs.savePrompts.clear();
        // Set anew for each step, as a step that asks nothing leaves its answer unused.
        dialogs.saveChoices = {ui::SaveChoice::Discard};
        s.run();
        EXPECT_EQ(window->windowTitle(), s.title) << s.name;
        EXPECT_FALSE(window->isWindowModified()) << s.name;
        EXPECT_FALSE(doc->isModified()) << s.name;
        EXPECT_EQ(dialogs.savePrompts, s.asked) << s.name;
    }
}
