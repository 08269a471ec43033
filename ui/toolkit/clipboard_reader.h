#pragma once
// How a paste reads the clipboard without ever holding the editor for long:
// another program that owns the clipboard and never answers costs about a
// second. On X11 the editor answers input meanwhile; on Wayland it waits
// that second, once per paste, under a busy pointer.

#include <QString>
#include <QStringList>

#include <functional>

class QCoreApplication;
class QMimeData;
class QObject;

namespace mokorin::ui {

// The clipboard's contents, or null: `whyNot` then says why nothing could be
// read, or is empty when the clipboard is simply empty.
using ClipboardReady = std::function<void(const QMimeData* mime, const QString& whyNot)>;

// Reads the clipboard in the first of `formats` its owner offers ("image/*"
// for any picture, "text/plain" for text) and hands it to `ready`. At once
// when this program holds the clipboard or no other owner is to be asked;
// otherwise, with a busy pointer meanwhile, from a worker that gives up
// after about a second (X11), or at the next turn of the event loop through
// Qt, which gives up as soon (Wayland). Nothing is handed once `context` is
// gone.
void readClipboard(QObject* context, const QStringList& formats, ClipboardReady ready);

// Ctrl+V (and the platform's other paste keys) in every text field reads
// the clipboard the same way, so that a field never waits on another
// program either; the text arrives when the read ends.
void boundTextFieldPastes(QCoreApplication& app);

} // namespace mokorin::ui
