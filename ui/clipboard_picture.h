#pragma once
// A picture pasted from the clipboard, taken by the rules of a picture
// file's import, and what a paste says when it takes nothing.

#include <QImage>
#include <QString>

class QMimeData;

namespace mokorin::ui {

struct ClipboardPicture {
    QImage image;
    QString whyNot; // a sentence when there is no usable picture
};

// The picture in `mime`: the first picture format it holds that decodes,
// within the import's size limits; a damaged picture is refused.
ClipboardPicture clipboardPicture(const QMimeData& mime);

// A paste's refusal: `why`, then that nothing was pasted.
QString nothingPasted(const QString& why);

} // namespace mokorin::ui
