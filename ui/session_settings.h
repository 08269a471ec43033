#pragma once
// The program keeps nothing between runs. Qt's own widgets (the file dialog's
// history and view state) would write QSettings under the user's home; this
// sends them to a folder of this run's that is removed at exit.

namespace mokorin::ui {

// Call once, before any window is made.
void keepQtSettingsForThisRunOnly();

} // namespace mokorin::ui
