#pragma once
// The small mark a pet with problems carries on its tile in ペット一覧 and in
// its row of パラメータ一覧: one shape and colour per severity, so that
// neither colour alone nor shape alone has to tell them apart.

#include "data/pet_rules.h"
#include "data/pet_table.h"

#include <QColor>
#include <QPixmap>
#include <QString>

#include <vector>

class QPainter;
class QRectF;

namespace mokorin::ui {

QColor severityColor(Severity severity);
// Error: a disc; warning: a triangle; notice: a ring. Fits in `box`.
void paintProblemMark(QPainter& painter, const QRectF& box, Severity severity);
// The mark for a cell, `side` device-independent pixels square, drawn at
// the application's device pixel ratio so that it stays sharp; a cell shows
// a picture at its own size, where an icon would take the view's icon size.
QPixmap problemMarkPixmap(Severity severity, int side);
// The first problems of a pet as lines for a tooltip ("警告: ..."), and how
// many more there are.
QString problemLines(const PetTable& table, const std::vector<Problem>& problems);

} // namespace mokorin::ui
