// The ﾌｧｲﾙ menu's commands: opening, saving, 新規作成, comparing with another
// file, the title and the question before unsaved changes are dropped, a
// recovery's offer, and character files dropped on the window.
#include "ui/main_window.h"

#include "ui/main_window_parts.h"

#include "document/pet_document.h"
#include "document/recovery_keeper.h"
#include "io/error_text.h"
#include "ui/compare/compare_window.h"
#include "ui/user_dialogs.h"

#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>

namespace mokorin::ui {

namespace {

// A document by the name of its overwrite target; 無題 without one.
QString nameOf(const QString& path) {
    return path.isEmpty() ? QStringLiteral("無題") : QFileInfo(path).fileName();
}

} // namespace

QString Form1::documentName() const {
    return nameOf(QString::fromStdString(doc_.dataPath()));
}

void Form1::updateTitle() {
    // The name shown is where 上書き保存 writes.
    if (!doc_.hasTitle()) {
        setWindowTitle(ProgramName);
        return;
    }
    // A "[*]" in the file's name is doubled so that Qt shows it as written.
    QString name = documentName();
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(name + QStringLiteral("[*] - ") + ProgramName);
    setWindowModified(doc_.isModified());
}

bool Form1::mayDropChanges() {
    if (!doc_.isModified()) {
        return true;
    }
    switch (dialogs_.askSaveChanges(this, documentName())) {
    case SaveChoice::Save: return onOverwriteSave();
    case SaveChoice::Discard: return true;
    case SaveChoice::Cancel: return false;
    }
    return false;
}

void Form1::onNew() {
    if (mayDropChanges()) {
        doc_.newFile();
    }
}

void Form1::offerRecovery(RecoveryKeeper& keeper) {
    keeper.findOrphan(this, [this, &keeper](std::optional<OrphanRecovery> orphan) {
        if (orphan) {
            askRestore(keeper, std::move(*orphan));
        }
    });
}

void Form1::askRestore(RecoveryKeeper& keeper, OrphanRecovery orphan) {
    const QString name = nameOf(orphan.contents.dataPath);
    const QDateTime changed = QDateTime::fromMSecsSinceEpoch(orphan.contents.changedAt);
    switch (dialogs_.askRestore(this, name, changed)) {
    case RecoveryChoice::Restore:
        if (mayDropChanges()) {
            keeper.restore(std::move(orphan));
        }
        break;
    case RecoveryChoice::Discard: keeper.discard(std::move(orphan)); break;
    case RecoveryChoice::Later: break;
    }
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
    if (isEnabled() && !droppedLocalFile(*event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void Form1::dropEvent(QDropEvent* event) {
    const QString path = droppedLocalFile(*event->mimeData());
    if (!isEnabled() || path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    (void)openCharaFile(path);
}

bool Form1::ReadCharaFile() {
    // Asked before the dialog, as the other ways of opening a file ask
    // before reading it.
    if (!mayDropChanges()) {
        return false;
    }
    doc_.setSelPath({});
    const auto path = dialogs_.openFile(this, FilterCharaFiles);
    if (!path) {
        return false;
    }
    doc_.setSelPath(path->toStdString());
    return readFile(*path);
}

bool Form1::openCharaFile(const QString& path) {
    return mayDropChanges() && readFile(path);
}

bool Form1::readFile(const QString& path) {
    // On success the window follows the document: lists refilled, pet 1.
    if (const Result<void> read = doc_.open(path); !read) {
        dialogs_.showError(this, QStringLiteral("ファイル「%1」を開けませんでした。\n%2")
                                     .arg(QFileInfo(path).fileName(), errorText(read.error())));
        return false;
    }
    return true;
}

void Form1::onOpen() {
    (void)ReadCharaFile();
}

bool Form1::saveTo(const QString& path) {
    // Asked before saving: afterwards a file is there either way.
    const bool hadFile = QFileInfo(path).isFile();
    const Result<void> saved = doc_.save(path);
    if (saved) {
        return true;
    }
    dialogs_.showError(this, saveFailedText(path, saved.error(), hadFile));
    // Only the folder's sync failed: the new file is in place, the old one gone.
    return saved.error().kind == ErrorKind::NotConfirmedOnDisk;
}

bool Form1::onSaveAs() {
    const auto path =
        dialogs_.saveFile(this, FilterCharaFiles, QString::fromStdString(doc_.dataPath()));
    if (!path) {
        return false;
    }
    doc_.setSelPath(path->toStdString());
    // Asked before saving: a new document becomes the file it is saved as.
    const bool takesPath = doc_.takesPathOfFirstSave();
    if (!saveTo(*path)) {
        return false;
    }
    if (takesPath) {
        doc_.setDataPath(path->toStdString());
        updateTitle();
    }
    return true;
}

bool Form1::onOverwriteSave() {
    if (doc_.dataPath().empty()) {
        return onSaveAs();
    }
    return saveTo(QString::fromStdString(doc_.dataPath()));
}

void Form1::compareWithFile() {
    // Read only: the document's own file and unsaved changes stay as they are.
    if (const auto path = dialogs_.openFile(this, FilterCharaFiles)) {
        (void)CompareWindow::showSingle(doc_, dialogs_, *this, *path);
    }
}

} // namespace mokorin::ui
