#pragma once
// What every window of the program shares: a disabled window takes no input,
// its close box included; secondary windows centre themselves on the screen.

#include <QWidget>

class QDialog;
class QDialogButtonBox;

#include <functional>

namespace mokorin::ui {

// Flags of a window that disables its owner while open: a dialog-type window
// stays above its owner (window managers honour the transient-for hint only
// for dialogs), so a click on the greyed owner cannot hide it.
inline constexpr Qt::WindowFlags OwnedWindow = Qt::Dialog;

// Call at the top of closeEvent(): false means the close must be ignored.
bool mayClose(const QWidget* window);

// top = (screen height - window height) / 2, left likewise.
// Sizes `window` as it was last during this run (`remembered`, which starts
// as its first size and follows every resize) and centres it over `owner`.
void placeOverOwner(QWidget& window, const QWidget& owner, QSize& remembered);

void centreOnScreen(QWidget* window);

// Runs `run` once a shown `window` is first on screen, where the window
// manager placed it: a question asked then is centred on it.
void whenOnScreen(QWidget* window, std::function<void()> run);

// How wide `window` must be for the window manager to show its whole
// caption: the caption in a bold title font, centred between the frame's
// icon and its three buttons. An estimate, generous on purpose: the window
// manager draws with fonts of its own. QT_SCALE_FACTOR enlarges this
// program's windows but not the window manager's title bar.
int captionBarWidth(const QWidget& window);
// Widens `window` (and keeps it) to captionBarWidth() where it is narrower.
void makeRoomForCaption(QWidget& window);

// OK and キャンセル for a question dialog, wired to accept and reject; the
// caller places them.
QDialogButtonBox* okCancelButtons(QDialog& dialog);
// Shows a question dialog wide enough for its caption and waits for its
// answer: true when it was OK.
bool askedOk(QDialog& dialog);

// Gives the window its caption and a fixed client area in twips. The icon is
// the application's (set once at start-up).
void setUpWindow(QWidget* window, const QString& caption, int widthTwips, int heightTwips);

} // namespace mokorin::ui
