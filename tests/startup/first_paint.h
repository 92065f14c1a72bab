#pragma once
// Ends a start-up benchmark at the first paint of a window: prints the time
// of the paint (nanoseconds of the real-time clock, which the caller compares
// with the moment it started the program) and the peak memory so far (KiB),
// then quits the event loop.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdio>

#include <sys/resource.h>

class First_Paint : public QObject {
public:
    explicit First_Paint(QObject* window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // Runs once the paint event is done and the window flushed.
            QTimer::singleShot(0, this, [] {
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                std::printf("%lld %ld\n",
                            (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(now).count(),
                            usage.ru_maxrss);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool painted_ = false;
};
