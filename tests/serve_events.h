#pragma once
// Lets the event loop run while a test waits for a worker, on a steady clock.
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

// Serves the event loop until `until` holds; false when `limit` passed first.
inline bool serve_until(const std::function<bool()>& until, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!until()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

inline void serve_for(std::chrono::milliseconds time)
{
    serve_until([] { return false; }, time);
}
