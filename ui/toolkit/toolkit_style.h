#pragma once
// The application's style: the platform's own, with the drop-down lists'
// arrow made slim so that a narrow list still shows three digits. One style
// for the whole program, set before any window is built: a style sheet or a
// style set on each list would cost a popup built per list at start-up.

namespace mokorin::ui {

// Wraps the style QApplication chose (the platform's, or -style) once.
void installToolkitStyle();

} // namespace mokorin::ui
