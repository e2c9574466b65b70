// Waiting in real time for what a real audio device plays: the event loop
// runs in short slices until a condition holds or the time is up.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace realtime {

// Runs the event loop until done() or ms of real time; returns done().
inline bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// Lets ms of real time pass with the event loop running.
inline void letTimePass(int ms)
{
    waitFor([] { return false; }, ms);
}

} // namespace realtime
