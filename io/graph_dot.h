#pragma once
// The Graphviz settings under which an evolution graph is laid out in
// bounded time, shared by the editor's graph window and `mkctool graph`.
// Measured in bench/README.md ("The evolution graph").

#include <QString>

namespace mokorin {

// Three kinds of layout by the number of arrows. Up to RoutedArrowLimit, the
// layered "dot" layout with its arrows routed as curves around the boxes and
// their labels placed by it; up to LayeredArrowLimit, the same layers with
// straight arrows (routing is what grows fastest) and the labels put at the
// arrows' middles afterwards; above, the force-directed "sfdp", whose time
// does not grow with how many ranks an arrow spans, with arrows longer than
// its own (K) so that their words have room between the pets. In every layered layout
// crossing minimisation and network simplex are cut short: a family whose
// stones all lead to one pet, or a random file, otherwise gives dot tens of
// thousands of virtual nodes and minutes of work.
inline constexpr int RoutedArrowLimit = 60;
inline constexpr int LayeredArrowLimit = 200;

inline bool routedLayout(int arrows) {
    return arrows <= RoutedArrowLimit;
}
inline bool layeredLayout(int arrows) {
    return arrows <= LayeredArrowLimit;
}

// The graph attributes of a DOT graph of `arrows` arrows, as a DOT attribute
// list without brackets ("mclimit=0.1, …").
QString dotGraphAttributes(int arrows);

} // namespace mokorin
