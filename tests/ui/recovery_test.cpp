// Crash recovery: an editor's unsaved changes written beside it while it
// runs, gone when they are saved or the editor ends normally, and offered
// back by the next editor after a crash, never while their editor runs.

#include "document/recovery_keeper.h"
#include "frames/frame_edit.h"
#include "io/recovery_file.h"

#include "main_window_fixture.h"
#include "ui/user_dialogs.h"

#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QUndoStack>

#include <sys/stat.h>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// Runs a keeper on the fixture's document in a temporary folder and checks which recovery files
// appear there, which go and which are offered back. Files to recover come either from a separate
// editor process, which startChild runs, or from writeOrphan, which encodes a table by hand.
// offer() then has the window look through the folder, and the answers queued in the scripted
// dialogs decide what becomes of a file that is found. Results are compared as whole tables
// through sameRows, and waitForWrites() comes before a check that a file has gone.
class RecoveryTest : public MainWindowTest {
  protected:
    // Declared before keeper and child, so it is destroyed after them: the folder outlives
    // whatever still uses it.
    QTemporaryDir state;
    std::unique_ptr<RecoveryKeeper> keeper;
    QProcess child;

    // A fatal failure here makes googletest skip the test body, so the tests can rely on a keeper
    // that has started.
    void SetUp() override {
        MainWindowTest::SetUp();
        keeper = std::make_unique<RecoveryKeeper>(*doc, state.path());
        // Kept short and set before start(), so that the tests' waits of up to 3000 ms for a write
        // are ample.
        keeper->setDelay(20);
        ASSERT_TRUE(keeper->start());
    }
    // A child in "crash" or "paint" mode waits to be killed. A test that fails before its own
    // kill() would leave it running in the folder about to be removed.
    void TearDown() override {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
    }

    // Starts an editor of its own on `file` and waits until its recovery
    // file holds its edits.
    void startChild(const QString& file, const char* mode) {
        // Starts from the whole system environment and replaces just the platform, so the child
        // still finds its libraries but opens no window on a real screen.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        // The child's stderr goes straight to the test's own, so its messages can be read in the
        // log and `out` holds stdout alone.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(RECOVERY_CHILD),
                    {state.path(), file, QString::fromLatin1(mode)});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray out;
        // One read may bring part of a line, so pieces are gathered up to the newline.
        // waitForReadyRead also returns false when the child exits, which ends the loop without
        // waiting out the 60 seconds.
        while (!out.contains('\n') && child.waitForReadyRead(60000)) {
            out += child.readAllStandardOutput();
        }
        // The exact text matters: the child prints "not written" when its write failed, and
        // nothing at all when it leaves early with one of its exit codes 2 to 5.
        ASSERT_EQ(out, QByteArray("written\n"));
    }
    // What the child's edits make of `file`.
    std::unique_ptr<PetTable> childsTable(const QString& file) {
        // Repeats on a fresh document the edits recovery_child.cpp makes outside "paint" mode:
        // weight 42 for pet 1 and a frame filled with 0x5A. The two places must change together.
        // It reads `file` from disk, so call it before a test saves over that file.
        PetDocument d;
        EXPECT_TRUE(d.open(file).ok());
        d.setParamByte(1, Field::Weight, 42, QString());
        FrameData frame{};
        frame.fill(0x5A);
        d.setFrame(3, 4, frame, QString());
        return std::make_unique<PetTable>(d.pets());
    }
    // Offers the recovery as the editor does at its start, and waits for
    // the look through the folder and any question to be over.
    void offer() {
        // QSignalSpy::wait() counts just the signals that arrive while it waits. The look must
        // therefore end later, from the event loop, and not inside offerRecovery().
        QSignalSpy looked(keeper.get(), &RecoveryKeeper::orphanLookedFor);
        window->offerRecovery(*keeper);
        ASSERT_TRUE(looked.wait(60000));
    }
    // QDir::Files leaves out folders and, without QDir::System, FIFOs too. An empty list therefore
    // does not mean that the folder is empty.
    QStringList files(const QString& pattern) const {
        return QDir(state.path()).entryList({pattern}, QDir::Files);
    }
    // Compares parameters, images and the pet count. The data path and the time of change are not
    // part of a table and are checked apart.
    static bool sameRows(const PetTable& a, const PetTable& b) {
        return a.PetParam == b.PetParam && a.PetImage == b.PetImage && a.PetCount == b.PetCount;
    }
    // An orphan written by hand: no editor holds a lock on it.
    QString writeOrphan(const QString& name, const PetTable& table, const QString& dataPath,
                        qint64 changedAt) {
        // changedAt is in milliseconds since the epoch, as keeper files have it. No lock file is
        // made beside the orphan, which is what lets it be offered at once.
        const QString path = state.filePath(name);
        writeFile(path, encodeRecovery(table, dataPath, changedAt));
        return path;
    }
};

} // namespace

// Walks one document through edit, save, undo, redo and a normal end. The recovery file should
// exist exactly while the document differs from what was saved.
TEST_F(RecoveryTest, FollowsTheDocumentWhileItRuns) {
    QSignalSpy written(keeper.get(), &RecoveryKeeper::written);
    const QString file = makeFile(QStringLiteral("pets.MKC"), 4);
    open(file);
    EXPECT_FALSE(written.wait(200)) << "nothing unsaved, nothing written";

    find("Combo_Weight")->select(9);
    ASSERT_TRUE(written.wait(3000));
    EXPECT_TRUE(written.last().at(0).toBool());
    const Result<Recovery> kept = decodeRecovery(readFile(keeper->path()));
    ASSERT_TRUE(kept.ok());
    EXPECT_TRUE(sameRows(*kept->table, doc->pets()));
    EXPECT_EQ(kept->dataPath, file);
    // A fresh time in milliseconds shows that changedAt was taken at this edit; the bound is the
    // same 3000 ms the wait above allows.
    EXPECT_LE(QDateTime::currentMSecsSinceEpoch() - kept->changedAt, 3000);

    // Saved: the recovery goes; an undo past the save brings it back.
    window->mnuOsave->trigger();
    // Removing the file may still be under way when the save returns, so the check has to wait for
    // the keeper's pending work.
    keeper->waitForWrites();
    EXPECT_FALSE(QFile::exists(keeper->path()));
    // The undo takes the document back to before the edit, which now differs from the saved file,
    // so there is something unsaved again.
    window->mnuUndo->trigger();
    ASSERT_TRUE(written.wait(3000));
    EXPECT_TRUE(QFile::exists(keeper->path()));
    window->mnuRedo->trigger(); // back to the saved state
    keeper->waitForWrites();
    EXPECT_FALSE(QFile::exists(keeper->path()));

    // A normal end takes the file and the lock with it, unsaved or not.
    find("Combo_Weight")->select(10);
    ASSERT_TRUE(written.wait(3000));
    // The weight of 10 is still unsaved here, so this shows that finish() removes the file for
    // unsaved work too.
    keeper->finish();
    EXPECT_TRUE(files(QStringLiteral("*")).isEmpty()) << files("*").join(' ').toStdString();
}

// A draft lives beside the table: setDraft leaves isModified() false, yet the keeper has to write
// it, merged into the pet's image.
TEST_F(RecoveryTest, ADrawingNotHandedOverIsKeptAsIfItHadBeen) {
    QSignalSpy written(keeper.get(), &RecoveryKeeper::written);
    open(makeFile(QStringLiteral("pets.MKC"), 4));
    ImageBlock drawn = doc->pets().PetImage[2];
    // XOR with 0xFF changes the byte whatever it held, so the draft is sure to differ from the
    // table.
    drawn[40] ^= 0xFF;
    doc->setDraft(2, drawn);
    ASSERT_FALSE(doc->isModified());
    ASSERT_TRUE(written.wait(3000));
    const Result<Recovery> kept = decodeRecovery(readFile(keeper->path()));
    ASSERT_TRUE(kept.ok());
    // The document's own table still lacks the draft, so the expected one is a copy with the drawn
    // image put in.
    auto expected = std::make_unique<PetTable>(doc->pets());
    expected->PetImage[2] = drawn;
    EXPECT_TRUE(sameRows(*kept->table, *expected));

    // Dropped with nothing else unsaved: the recovery goes.
    doc->clearDraft();
    keeper->waitForWrites();
    EXPECT_FALSE(QFile::exists(keeper->path()));
}

// Follows one recovery from start to end: not offered while its editor runs, restored after the
// kill, taken over by this editor's keeper and at last saved to the data file.
TEST_F(RecoveryTest, AKilledEditorsChangesComeBackExactly) {
    const QString file = makeFile(QStringLiteral("pets.MKC"), 5);
    startChild(file, "crash");
    // This editor has changed nothing and so has written nothing: the one file is the child's.
    ASSERT_EQ(files(QStringLiteral("*.mkcr")).size(), 1);

    // Its editor runs: not offered.
    offer();
    EXPECT_TRUE(dialogs.recoveryPrompts.isEmpty());
    EXPECT_EQ(files(QStringLiteral("*.mkcr")).size(), 1);

    child.kill(); // SIGKILL: nothing of the child runs after this
    ASSERT_TRUE(child.waitForFinished());
    // Still the one .mkcr file in the folder, so first() is sure to name the child's.
    const QString orphan = state.filePath(files(QStringLiteral("*.mkcr")).first());
    dialogs.recoveryChoices = {ui::RecoveryChoice::Restore};
    offer();
    // The question shows the file's name without its folder.
    ASSERT_EQ(dialogs.recoveryPrompts, QStringList{QStringLiteral("pets.MKC")});
    EXPECT_LE(dialogs.recoveryTimes[0].msecsTo(QDateTime::currentDateTime()), 60000);

    // The child never saved, so `file` still holds the original data and childsTable can build the
    // expected table from it.
    const auto expected = childsTable(file);
    EXPECT_TRUE(sameRows(doc->pets(), *expected));
    EXPECT_EQ(doc->dataPath(), file.toStdString());
    // The restored table counts as unsaved although the undo history is empty: there is no step
    // back to the state before the restore.
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(doc->history().count(), 0);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("pets.MKC[*] - もこりんキャラ作成ツール"));
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(find("Combo_Weight")->shownText(), QStringLiteral(" 42"));

    // The table now lives in this editor's own recovery file alone.
    keeper->waitForWrites();
    // Checked after waitForWrites(), together with the new file below: the orphan may go once this
    // editor's own file holds the same table.
    EXPECT_FALSE(QFile::exists(orphan));
    const Result<Recovery> own = decodeRecovery(readFile(keeper->path()));
    ASSERT_TRUE(own.ok());
    EXPECT_TRUE(sameRows(*own->table, *expected));
    // Emptied so that the next check sees the second look alone. This editor's own file is in the
    // folder now and must not be offered to itself.
    dialogs.recoveryPrompts.clear();
    offer();
    EXPECT_TRUE(dialogs.recoveryPrompts.isEmpty());
    EXPECT_EQ(files(QStringLiteral("*.lock")).size(), 1) << "the killed editor's lock is gone";

    // Saved: the file has the child's edits, byte for byte.
    window->mnuOsave->trigger();
    // Read into a second document, so the comparison is with the bytes on disk and not with what
    // this editor holds in memory.
    PetDocument reread;
    ASSERT_TRUE(reread.open(file).ok());
    EXPECT_TRUE(sameRows(reread.pets(), doc->pets()));
    EXPECT_EQ(reread.pets().paramByte(1, Field::Weight), 42);
}

// The child leaves its painter open with two dots drawn, so the drawing reaches the recovery file
// without having been handed to the table.
TEST_F(RecoveryTest, APaintersDrawingComesBackAsIfOkHadBeenPressed) {
    const QString file = makeFile(QStringLiteral("pets.MKC"), 3);
    startChild(file, "paint");
    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    dialogs.recoveryChoices = {ui::RecoveryChoice::Restore};
    offer();
    ASSERT_EQ(dialogs.recoveryPrompts, QStringList{QStringLiteral("pets.MKC")});

    PetDocument original;
    ASSERT_TRUE(original.open(file).ok());
    auto expected = std::make_unique<PetTable>(original.pets());
    // Builds by hand what the painter would hand over: the dots (2, 3) and (4, 5) that
    // recovery_child.cpp clicks, in frame 0 of pet 1. The header is stamped as well, because
    // sameRows compares the whole image.
    FrameData front = frameOf(expected->PetImage[1], 0);
    setFrameDot(front, 2, 3, true);
    setFrameDot(front, 4, 5, true);
    stampHeader(front);
    putFrame(expected->PetImage[1], 0, front);
    EXPECT_TRUE(sameRows(doc->pets(), *expected));
    EXPECT_TRUE(doc->isModified());
    EXPECT_TRUE(window->isWindowModified());
}

TEST_F(RecoveryTest, AnEditorThatEndsNormallyLeavesNothingToOffer) {
    startChild(makeFile(QStringLiteral("pets.MKC"), 2), "quit");
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    // Code 0 rules out the child's early exits, which return 2 to 5.
    EXPECT_EQ(child.exitCode(), 0);
    offer();
    EXPECT_TRUE(dialogs.recoveryPrompts.isEmpty());
    // The count of 1 is the lock this fixture's keeper took in SetUp; a file or lock left by the
    // child would make it 2.
    EXPECT_EQ(files(QStringLiteral("*")).size(), 1) << "this editor's lock alone";
}

// Two orphans go through all the answers in turn: Later keeps both, Discard deletes the newer, and
// Restore is first cancelled at the save question and then carried out.
TEST_F(RecoveryTest, TheNewestIsOfferedAndEachAnswerDoesWhatItSays) {
    auto older = makeStartupTable();
    auto newer = makeStartupTable();
    // Seven pets against the startup table's one let petCount() tell below whether this table was
    // loaded by mistake.
    newer->PetCount = 7;
    newer->setParamByte(7, Field::Weight, 7);
    const QString oldFile = writeOrphan(QStringLiteral("1-a.mkcr"), *older, QString(), 1000);
    const QString newFile =
        writeOrphan(QStringLiteral("2-b.mkcr"), *newer, QStringLiteral("/x/new.MKC"), 2000);
    // Both files were written within moments of each other. Setting this one back an hour makes
    // the file times agree with the changedAt values, 1000 against 2000, on which is older.
    QFile f(oldFile);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                              QFileDevice::FileModificationTime));
    f.close();

    // Later: kept for the next start, nothing changed.
    offer();
    // No answer is queued, so the scripted dialog says Later.
    EXPECT_EQ(dialogs.recoveryPrompts, QStringList{QStringLiteral("new.MKC")});
    EXPECT_FALSE(doc->isModified());
    EXPECT_TRUE(QFile::exists(newFile) && QFile::exists(oldFile));

    // 破棄する deletes the newest alone; the next one is offered next time.
    dialogs.recoveryChoices = {ui::RecoveryChoice::Discard};
    offer();
    EXPECT_FALSE(QFile::exists(newFile));
    EXPECT_TRUE(QFile::exists(oldFile));
    EXPECT_EQ(doc->petCount(), 1);

    // Restoring while this editor has changes asks about them first.
    find("Combo_Weight")->select(3);
    dialogs.recoveryChoices = {ui::RecoveryChoice::Restore};
    dialogs.saveChoices = {ui::SaveChoice::Cancel};
    offer();
    // This orphan was written with an empty data path, so the question shows the name for an
    // untitled file.
    EXPECT_EQ(dialogs.recoveryPrompts.last(), QStringLiteral("無題"));
    EXPECT_EQ(dialogs.savePrompts.size(), 1);
    EXPECT_EQ(doc->pets().paramByte(1, Field::Weight), 3) << "cancelled: nothing restored";
    EXPECT_TRUE(QFile::exists(oldFile));

    // Both earlier answers were used up, so they are queued afresh. The cancelled restore left the
    // orphan in place, and it is offered again.
    dialogs.recoveryChoices = {ui::RecoveryChoice::Restore};
    dialogs.saveChoices = {ui::SaveChoice::Discard};
    offer();
    // 0 is the weight in the orphan's startup table; it replaces the 3 chosen above.
    EXPECT_EQ(doc->pets().paramByte(1, Field::Weight), 0);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("無題[*] - もこりんキャラ作成ツール"));
    EXPECT_TRUE(window->isWindowModified());
    keeper->waitForWrites();
    EXPECT_FALSE(QFile::exists(oldFile));
}

// Each bad file must be deleted without a question and named on stderr, while things that are not
// regular files are named but stay.
TEST_F(RecoveryTest, DamagedOrForeignRecoveryFilesAreDiscarded) {
    const QByteArray good = encodeRecovery(*makeStartupTable(), QString(), 1);
    const std::pair<const char*, QByteArray> bad[] = {
        {"1-empty.mkcr", QByteArray()},
        {"2-cut.mkcr", good.left(good.size() / 2)},
        {"3-flipped.mkcr", QByteArray(good).replace(500, 1, "\x01")},
        {"4-foreign.mkcr", QByteArray("not a recovery file")},
    };
    for (const auto& [name, bytes] : bad) {
        writeFile(state.filePath(QLatin1String(name)), bytes);
    }
    // What is no regular file is named and left alone.
    const QString folder = state.filePath(QStringLiteral("5-folder.mkcr"));
    const QString fifo = state.filePath(QStringLiteral("6-fifo.mkcr"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // Opening a FIFO for reading blocks until something writes to it, so a look that simply opened
    // it would hang and offer() would time out.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    testing::internal::CaptureStderr();
    offer();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(dialogs.recoveryPrompts.isEmpty());
    // files() does not list the folder or the FIFO, so this covers the four bad files; the two
    // others are checked below.
    EXPECT_TRUE(files(QStringLiteral("*.mkcr")).isEmpty());
    for (const auto& [name, bytes] : bad) {
        EXPECT_NE(said.find(name), std::string::npos) << name << " in: " << said;
    }
    for (const char* name : {"5-folder.mkcr", "6-fifo.mkcr"}) {
        EXPECT_NE(said.find(name), std::string::npos) << name << " in: " << said;
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFileInfo::exists(fifo));
    EXPECT_FALSE(doc->isModified());
}

TEST_F(RecoveryTest, AFolderFullOfJunkIsLookedThroughWhileTheWindowGoesOn) {
    for (int i = 0; i < 2000; ++i) {
        writeFile(state.filePath(QStringLiteral("%1-junk.mkcr").arg(i)), QByteArray(64, 'x'));
    }
    QTimer tick;
    int ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(5);
    // Stays -1 if the signal never comes, which fails the check for at least 3.
    int ticksWhenDone = -1;
    // The count is taken at the moment the look ends, since the timer may go on ticking before
    // offer() returns.
    QObject::connect(keeper.get(), &RecoveryKeeper::orphanLookedFor,
                     [&] { ticksWhenDone = ticks; });
    testing::internal::CaptureStderr();
    offer();
    (void)testing::internal::GetCapturedStderr();
    // A look on the interface thread would let the timer tick once at most.
    EXPECT_GE(ticksWhenDone, 3);
    EXPECT_TRUE(files(QStringLiteral("*.mkcr")).isEmpty());
}

// The real question, not the scripted one: 後で, Esc and the close box all
// put it off.
TEST_F(RecoveryTest, TheRestoreQuestionCanBePutOff) {
    // One way to answer the box and the choice askRestore must return for it.
    struct Case {
        const char* what;
        std::function<void(QMessageBox*)> answer;
        ui::RecoveryChoice choice;
    };
    // Makes an answer that clicks the button with exactly this text, its & mnemonic included. A
    // text that fits no button clicks nothing, and the box stays open.
    const auto button = [](const char* text) {
        return [text](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() == QString::fromUtf8(text)) {
                    b->click();
                }
            }
        };
    };
    const Case cases[] = {
        {"後で", button("後で(&L)"), ui::RecoveryChoice::Later},
        {"Esc", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); },
         ui::RecoveryChoice::Later},
        {"the close box", [](QMessageBox* box) { box->close(); }, ui::RecoveryChoice::Later},
        {"復元する", button("復元する(&R)"), ui::RecoveryChoice::Restore},
        {"破棄する", button("破棄する(&D)"), ui::RecoveryChoice::Discard},
    };
    ui::QtUserDialogs real;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString said;
        // Queued before askRestore, which does not return until the box is answered: the timer
        // fires in the box's own event loop, when the box is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            // Read before the answer, because the box closes with it.
            said = box->informativeText();
            c.answer(box);
        });
        EXPECT_EQ(
            real.askRestore(window.get(), QStringLiteral("pets.MKC"), QDateTime::currentDateTime()),
            c.choice);
        EXPECT_TRUE(said.contains(QStringLiteral("次に起動したときにもう一度たずねます")))
            << said.toStdString();
    }
}
