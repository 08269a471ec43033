#pragma once
// What the files of the main window share and nothing else needs.

#include "frames/frame_layout.h"

#include <QString>

namespace mokorin::ui {

// The program's name: the main window's caption, and its title's end.
inline const QString ProgramName = QStringLiteral("もこりんキャラ作成ツール");

inline // "貼り付け（前向き）": a step on one frame, named by its caption.
    QString
    stepName(const char* action, int slot) {
    return QStringLiteral("%1（%2）").arg(QString::fromUtf8(action), frameCaptionText(slot));
}

} // namespace mokorin::ui
