#pragma once
// Letting the event loop catch up in window tests.

#include <QCoreApplication>
#include <QEvent>

namespace mokorin::test {

// Deletes what was closed or handed to deleteLater(), then serves every
// pending event.
inline void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace mokorin::test
