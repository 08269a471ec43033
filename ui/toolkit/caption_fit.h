#pragma once
// Captions whose place, in twips, is too small for them in the fonts found
// here: the caption runs beyond its place into the room its siblings leave.

#include <QList>

class QCheckBox;
class QLabel;

namespace mokorin::ui {

// Widens (and for a wrapped caption, deepens) a label that cannot show its
// whole caption: a centred caption grows on both sides, a left-aligned one to
// the right, never over a sibling's place. A label that holds its caption is
// left as placed. Call it once the siblings are placed.
void fitCaption(QLabel* label);
// The same for many labels, each caption laid out once whatever the number
// of its siblings.
void fitCaptions(const QList<QLabel*>& labels);

// Grows a check box that cannot show its indicator and caption to the right
// and downwards; a box that can is left as placed.
void fitCheckBox(QCheckBox* box);

} // namespace mokorin::ui
