#pragma once
// How long the event loop goes unserved while a window works: a timer that
// should fire every few milliseconds, and the longest gap between its turns.
// For the graph window's test and its benchmark.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace mokorin::test {

class StallMeter {
  public:
    explicit StallMeter(int intervalMs) : intervalMs_(intervalMs) {
        clock_.start();
        tick_.setInterval(intervalMs);
        QObject::connect(&tick_, &QTimer::timeout, [this] { mark(); });
        tick_.start();
    }

    // The loop is served now: the time since it last was counts as a stall.
    void mark() {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }

    // Serves the event loop until `done` holds or `limitMs` have passed
    // since the meter started.
    void serveUntil(const std::function<bool()>& done, qint64 limitMs = 60000) {
        while (!done() && clock_.elapsed() < limitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, intervalMs_);
        }
    }

    // The longest stall so far, the one still going included.
    qint64 longestNs() {
        mark();
        return longest_;
    }

  private:
    int intervalMs_;
    QElapsedTimer clock_;
    QTimer tick_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// The longest time in milliseconds the event loop went without serving a
// 5 ms timer until `done` holds (or 60 s pass).
inline qint64 longestStall(const std::function<bool()>& done) {
    StallMeter meter(5);
    meter.serveUntil(done);
    return meter.longestNs() / 1000000;
}

} // namespace mokorin::test
