#pragma once
// What the files of the main window share and nothing else needs.

#include <QString>

namespace mokorin::ui {

// The program's name: the main window's caption, and its title's end.
inline const QString ProgramName = QStringLiteral("もこりんキャラ作成ツール");

} // namespace mokorin::ui
