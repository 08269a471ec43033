#pragma once
// What every program showing our windows sets up once, before its first
// window: the editor, the window tests, the benchmarks and window-shot.

class QApplication;

namespace mokorin::ui {

// Qt's Japanese translation, the application style and the application
// font's Japanese fallbacks.
void prepareApplication(QApplication& app);

} // namespace mokorin::ui
