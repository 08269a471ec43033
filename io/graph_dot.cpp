/*
 * Picks the Graphviz attributes from the arrow count alone.
 */
#include "io/graph_dot.h"

namespace mokorin {

QString dotGraphAttributes(int arrows) {
    const QString layered =
        QStringLiteral("mclimit=0.1, nslimit=0.01, nslimit1=0.01, searchsize=10, remincross=false");
    // Tested first, since 60 arrows pass layeredLayout too; 61 get straight lines, 201 get sfdp.
    if (routedLayout(arrows)) {
        return layered;
    }
    if (layeredLayout(arrows)) {
        return layered + QStringLiteral(", splines=line");
    }
    return QStringLiteral("layout=sfdp, overlap=false, splines=false, K=0.8");
}

} // namespace mokorin
