#pragma once
// Crash recovery: while the document holds unsaved changes (or a drawing not
// handed to it yet), its table is written to a recovery file of this editor's
// own, off the interface thread, about a second after a change. The file goes
// when neither is left and at a normal end; a crash, a kill or a power cut leaves it for the
// next start, which offers it back. Each running editor holds a lock beside
// its file, so that no editor takes the recovery of another one that runs.

#include "io/recovery_file.h"

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace mokorin {

class PetDocument;

// A recovery left by an editor that no longer runs, locked by this one until
// it is restored, discarded or dropped (kept for the next start).
struct OrphanRecovery {
    QString file;
    Recovery contents;
    std::shared_ptr<QLockFile> lock;
};

class RecoveryKeeper : public QObject {
    Q_OBJECT
  public:
    // $XDG_STATE_HOME/mokorin-builder, by default ~/.local/state/mokorin-builder.
    static QString defaultFolder();

    RecoveryKeeper(PetDocument& doc, QString folder, QObject* parent = nullptr);
    // Waits for the writes in flight. The recovery file stays unless finish()
    // ran: an end that did not pass through finish() is not a normal one.
    ~RecoveryKeeper() override;

    // Makes the folder (for the user alone) and takes this editor's lock;
    // nothing is written before. False, with a line on stderr, when the
    // folder cannot be used: the editor then runs without recovery.
    bool start();
    // The time from a change to its write (1 s unless changed); changes that
    // follow one another closely are written once.
    void setDelay(int milliseconds) { timer_.setInterval(milliseconds); }
    QString path() const { return file_; }

    // Writes the table now if it has unsaved changes; the write runs on the
    // keeper's worker and is not waited for.
    void writeNow();
    // Waits until every write and removal asked for so far is done.
    void waitForWrites();
    // A normal end: waits for the writes, removes the recovery file and the lock.
    void finish();

    // The newest recovery whose editor no longer runs, locked for this one.
    // Damaged or foreign recovery files met on the way are deleted, each with
    // a line on stderr; anything there that is no regular file is left alone,
    // also with a line; older good ones stay for a later start.
    std::optional<OrphanRecovery> takeOrphan();
    // takeOrphan on the keeper's worker, so that a folder full of files never
    // holds up the window; `found` gets its answer on this object's thread,
    // unless `context` is gone by then (the orphan then stays for the next
    // start). orphanLookedFor follows.
    void findOrphan(QObject* context, std::function<void(std::optional<OrphanRecovery>)> found);
    // Puts the orphan's table into the document, modified, with its
    // overwrite target, then deletes the orphan once this editor's own
    // recovery file holds the table.
    void restore(OrphanRecovery orphan);
    // Deletes the orphan.
    void discard(OrphanRecovery orphan);

  signals:
    // A write of the recovery file ended (on the interface thread).
    void written(bool ok);
    // findOrphan's answer was given.
    void orphanLookedFor();

  private:
    void changed();
    // Written while the document holds unsaved work, removed once it holds none.
    void followState();
    void removeOwnFile();

    PetDocument& doc_;
    QString folder_;
    QString file_;
    std::shared_ptr<QLockFile> lock_;
    QTimer timer_;
    std::int64_t changedAt_ = 0;
    bool keepAtEnd_ = false;
    // One thread: writes and removals happen in the order they were asked.
    QThreadPool worker_;
};

} // namespace mokorin
