#pragma once

class QCoreApplication;

namespace mokorin::ui {

// Loads Qt's own Japanese translation so that standard dialogs and buttons
// speak Japanese like the rest of the program. Returns whether it was found.
bool installJapaneseTranslation(QCoreApplication& app);

} // namespace mokorin::ui
