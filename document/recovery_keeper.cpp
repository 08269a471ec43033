#include "document/recovery_keeper.h"

#include "document/pet_document.h"
#include "io/error_text.h"
#include "io/file_io.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <QSessionManager>

#include <cstdio>

namespace mokorin {

namespace {

const QString RecoverySuffix = QStringLiteral(".mkcr");
const QString LockSuffix = QStringLiteral(".lock");

void say(const QString& line) {
    std::fputs(QStringLiteral("mokorin-builder: %1\n").arg(line).toLocal8Bit().constData(), stderr);
}

QString lockFor(const QString& recoveryFile) {
    return recoveryFile.chopped(RecoverySuffix.size()) + LockSuffix;
}

// Locked only when no running editor holds it: a lock whose process is gone
// is taken over, however recent, and one whose process runs never is.
std::shared_ptr<QLockFile> takeLock(const QString& lockFile) {
    auto lock = std::make_shared<QLockFile>(lockFile);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        return nullptr;
    }
    return lock;
}

} // namespace

QString RecoveryKeeper::defaultFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // XDG_STATE_HOME set to a relative path counts as unset.
    if (state.isEmpty() || QDir::isRelativePath(state)) {
        state = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return state + QStringLiteral("/mokorin-builder");
}

RecoveryKeeper::RecoveryKeeper(PetDocument& doc, QString folder, QObject* parent)
    : QObject(parent), doc_(doc), folder_(std::move(folder)) {
    worker_.setMaxThreadCount(1);
    worker_.setExpiryTimeout(-1);
    timer_.setSingleShot(true);
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    connect(&doc_, &PetDocument::changed, this, [this](const DocumentChange& change) {
        using C = DocumentChange;
        if (change.kinds & (C::Modified | C::Draft)) {
            followState();
        } else if (change.kinds & (C::Params | C::Frames | C::Count | C::Table)) {
            changed();
        }
    });
    // A session that ends without letting anyone ask: the changes are kept
    // for the next start rather than thrown away with the program.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
            if (!session.allowsInteraction() && doc_.hasUnsavedWork()) {
                writeNow();
                waitForWrites();
                keepAtEnd_ = true;
            }
        });
    }
}

RecoveryKeeper::~RecoveryKeeper() {
    timer_.stop();
    worker_.waitForDone();
}

bool RecoveryKeeper::start() {
    if (!QDir().mkpath(folder_)) {
        say(QStringLiteral("復元用のフォルダ「%1」を作れません。変更は復元用に保存されません。")
                .arg(folder_));
        return false;
    }
    QFile::setPermissions(folder_,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString name = QStringLiteral("%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    file_ = QDir(folder_).filePath(name + RecoverySuffix);
    lock_ = takeLock(lockFor(file_));
    if (!lock_) {
        say(QStringLiteral("復元用のフォルダ「%1」を使えません。変更は復元用に保存されません。")
                .arg(folder_));
        file_.clear();
        return false;
    }
    changed(); // anything edited before the lock was taken
    return true;
}

void RecoveryKeeper::changed() {
    if (!doc_.hasUnsavedWork()) {
        return;
    }
    changedAt_ = QDateTime::currentMSecsSinceEpoch();
    // Not restarted by later changes: a steady run of edits is still
    // written every interval.
    if (!timer_.isActive()) {
        timer_.start();
    }
}

void RecoveryKeeper::followState() {
    if (doc_.hasUnsavedWork()) {
        changed();
        return;
    }
    timer_.stop();
    removeOwnFile();
}

void RecoveryKeeper::writeNow() {
    timer_.stop();
    if (!lock_ || !doc_.hasUnsavedWork()) {
        return;
    }
    // The one cost on the interface thread: a copy of the table. A drawing
    // not handed over yet goes in as if it had been.
    auto copy = std::make_shared<PetTable>(doc_.pets());
    if (const auto& draft = doc_.draft()) {
        copy->PetImage[static_cast<std::size_t>(draft->pet)] = draft->image;
    }
    std::shared_ptr<const PetTable> table = std::move(copy);
    const QString dataPath = QString::fromStdString(doc_.dataPath());
    const std::int64_t changedAt =
        changedAt_ != 0 ? changedAt_ : QDateTime::currentMSecsSinceEpoch();
    const QString file = file_;
    worker_.start([this, table, dataPath, changedAt, file] {
        const Result<void> saved =
            saveFileAtomically(file, encodeRecovery(*table, dataPath, changedAt));
        const bool ok = saved || saved.error().kind == ErrorKind::NotConfirmedOnDisk;
        if (!ok) {
            say(QStringLiteral("復元用のファイル「%1」に書き込めません。%2")
                    .arg(file, errorText(saved.error())));
        }
        QMetaObject::invokeMethod(
            this, [this, ok] { emit written(ok); }, Qt::QueuedConnection);
    });
}

void RecoveryKeeper::removeOwnFile() {
    if (!lock_) {
        return;
    }
    worker_.start([file = file_] { QFile::remove(file); });
}

void RecoveryKeeper::waitForWrites() {
    worker_.waitForDone();
}

void RecoveryKeeper::finish() {
    timer_.stop();
    if (keepAtEnd_) {
        waitForWrites();
        return;
    }
    removeOwnFile();
    waitForWrites();
    if (lock_) {
        lock_->unlock();
    }
}

std::optional<OrphanRecovery> RecoveryKeeper::takeOrphan() {
    const QDir dir(folder_);
    // Locks left by editors that crashed while their document was clean.
    for (const QFileInfo& info :
         dir.entryInfoList({QStringLiteral("*") + LockSuffix}, QDir::Files)) {
        const QString base = info.absoluteFilePath().chopped(LockSuffix.size());
        if (base + RecoverySuffix != QFileInfo(file_).absoluteFilePath() &&
            !QFileInfo::exists(base + RecoverySuffix)) {
            takeLock(info.absoluteFilePath()); // unlocked, and so removed, at once
        }
    }
    // Newest first: the one offered is the last work done. Folders, FIFOs
    // and devices are listed too, to be named and left alone.
    const QFileInfoList files = dir.entryInfoList(
        {QStringLiteral("*") + RecoverySuffix},
        QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Time);
    for (const QFileInfo& info : files) {
        const QString file = info.absoluteFilePath();
        if (file == QFileInfo(file_).absoluteFilePath()) {
            continue;
        }
        if (!info.isFile()) {
            say(QStringLiteral(
                    "「%1」は通常のファイルではないので、復元に使わずにそのままにしました。")
                    .arg(file));
            continue;
        }
        std::shared_ptr<QLockFile> lock = takeLock(lockFor(file));
        if (!lock) {
            continue; // its editor runs
        }
        Result<QByteArray> bytes = readWholeFile(file, recoveryMaxBytes(), FileKinds::RegularOnly);
        Result<Recovery> recovery =
            bytes ? decodeRecovery(*bytes) : Result<Recovery>(bytes.error());
        if (!recovery) {
            say(QStringLiteral("復元用のファイル「%1」を捨てました。%2")
                    .arg(file, errorText(recovery.error())));
            QFile::remove(file);
            continue;
        }
        return OrphanRecovery{file, std::move(*recovery), std::move(lock)};
    }
    return std::nullopt;
}

void RecoveryKeeper::findOrphan(QObject* context,
                                std::function<void(std::optional<OrphanRecovery>)> found) {
    worker_.start([this, context = QPointer<QObject>(context), found = std::move(found)] {
        // Shared, so that the answer can travel in a copyable call.
        auto orphan = std::make_shared<std::optional<OrphanRecovery>>(takeOrphan());
        QMetaObject::invokeMethod(
            this,
            [this, context, found, orphan] {
                if (context) {
                    found(std::move(*orphan));
                }
                orphan->reset(); // unlocked: kept for the next start unless taken
                emit orphanLookedFor();
            },
            Qt::QueuedConnection);
    });
}

void RecoveryKeeper::restore(OrphanRecovery orphan) {
    doc_.restore(*orphan.contents.table, orphan.contents.dataPath.toStdString());
    changedAt_ = orphan.contents.changedAt;
    writeNow();
    // After this editor's own file is written: the table is never in no file.
    worker_.start([file = orphan.file, lock = std::move(orphan.lock)] {
        QFile::remove(file);
        lock->unlock();
    });
}

void RecoveryKeeper::discard(OrphanRecovery orphan) {
    QFile::remove(orphan.file);
    orphan.lock->unlock();
}

} // namespace mokorin
