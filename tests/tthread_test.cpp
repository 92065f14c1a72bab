/*
 * Tests the TThread worker class through LambdaThread, whose Execute runs a body given by each
 * test. The tests rely on a new thread starting suspended and running only after Resume, on
 * Synchronize handing a call to the UI thread and returning whether it ran, and on Terminate
 * cutting Suspend and Sleep short. Stopping is timed through TimeToStop against kStopLimit, and
 * waits poll through WaitUntil. WaitUntil never runs the event loop, so the UI thread only serves
 * a hand-over where TThread itself does so.
 */
#include "platform/threads/tthread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Stopping must take well under a second or two, even when the worker sleeps for ten.
constexpr auto kStopLimit = 2s;
constexpr auto kWaitLimit = 5s;

// A worker whose body is given by the test; it exposes the worker-side calls
// to that body and stops itself before its own members go away.
class LambdaThread : public TThread {
public:
    explicit LambdaThread(std::function<void(LambdaThread&)> body) : body_(std::move(body)) {}
    // Stops and joins the worker before body_ and the test's captured locals go away, since
    // Execute may still be using them.
    ~LambdaThread() override
    {
        Terminate();
        WaitFor();
    }

    using TThread::Sleep;
    using TThread::Suspend;
    using TThread::Synchronize;

protected:
    void Execute() override { body_(*this); }

private:
    std::function<void(LambdaThread&)> body_;
};

bool InUiThread()
{
    // Needs the application object made in the test program's main.
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Polls without running the event loop; false when the limit passed first.
bool WaitUntil(const std::function<bool()>& condition, Clock::duration limit = kWaitLimit)
{
    const auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        // Sleeps instead of processing events, so queued hand-overs are not served here.
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

Clock::duration TimeToStop(TThread& thread)
{
    const auto start = Clock::now();
    thread.Terminate();
    thread.WaitFor();
    return Clock::now() - start;
}

// In WaitFor mode no event is processed, yet all 100 calls must arrive, so a UI thread blocked in
// WaitFor still serves hand-overs.
TEST(TThreadTest, HandOversRunInOrderOnUiThread)
{
    enum class UiWait { WaitFor, EventLoop };
    for (const UiWait mode : {UiWait::WaitFor, UiWait::EventLoop}) {
        SCOPED_TRACE(mode == UiWait::WaitFor ? "WaitFor" : "event loop");
        std::vector<int> received;  // touched only on the UI thread
        bool allOnUiThread = true;
        std::atomic<int> handedOver{0};
        LambdaThread worker([&](LambdaThread& self) {
            for (int i = 0; i < 100; ++i) {
                // Copies i, since the loop goes on once the call has been handed over.
                if (self.Synchronize([&, i] {
                        allOnUiThread = allOnUiThread && InUiThread();
                        received.push_back(i);
                    }))
                    ++handedOver;
            }
        });
        worker.Resume();
        // Pumps events for up to 10 ms at a time until the worker ends or kWaitLimit passes.
        if (mode == UiWait::EventLoop) {
            const auto deadline = Clock::now() + kWaitLimit;
            while (!worker.Finished() && Clock::now() < deadline)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            EXPECT_TRUE(worker.Finished());
        }
        worker.WaitFor();

        ASSERT_EQ(received.size(), 100u);
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(received[i], i);
        EXPECT_TRUE(allOnUiThread);
        EXPECT_EQ(handedOver, 100);
        EXPECT_TRUE(worker.Finished());
        // Nobody called Terminate, so the worker ended by leaving its body.
        EXPECT_FALSE(worker.Terminated());
    }
}

TEST(TThreadTest, SynchronizeOnUiThreadRunsDirectly)
{
    // Never resumed, so Synchronize is called here from the UI thread and must run the call
    // directly, returning true.
    LambdaThread never([](LambdaThread&) {});
    bool ran = false;
    EXPECT_TRUE(never.Synchronize([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST(TThreadTest, StopsWhileSelfSuspended)
{
    std::atomic<bool> passedSuspend{false};
    LambdaThread worker([&](LambdaThread& self) {
        // Terminate must wake this Suspend, and the body then goes on to set the flag.
        self.Suspend();
        passedSuspend = true;
    });
    worker.Resume();
    ASSERT_TRUE(WaitUntil([&] { return worker.Suspended(); }));

    EXPECT_LT(TimeToStop(worker), kStopLimit);
    EXPECT_TRUE(worker.Finished());
    EXPECT_TRUE(passedSuspend);
}

TEST(TThreadTest, StopsDuringLongSleep)
{
    std::atomic<bool> sleeping{false};
    // Starts true, so a false value can only come from Sleep.
    std::atomic<bool> sleptFully{true};
    LambdaThread worker([&](LambdaThread& self) {
        sleeping = true;
        sleptFully = self.Sleep(10'000);
    });
    worker.Resume();
    ASSERT_TRUE(WaitUntil([&] { return sleeping.load(); }));
    // Gives the worker time to get from setting the flag into Sleep.
    std::this_thread::sleep_for(20ms);

    EXPECT_LT(TimeToStop(worker), kStopLimit);
    EXPECT_FALSE(sleptFully);
}

TEST(TThreadTest, SleepRunsFullTimeUnlessTerminated)
{
    std::atomic<bool> sleptFully{false};
    std::atomic<Clock::rep> slept{0};
    LambdaThread worker([&](LambdaThread& self) {
        const auto start = Clock::now();
        sleptFully = self.Sleep(50);
        slept = (Clock::now() - start).count();
    });
    worker.Resume();
    worker.WaitFor();
    EXPECT_TRUE(sleptFully);
    // Sleep's argument is in milliseconds: 50 lasts at least 50 ms.
    EXPECT_GE(Clock::duration(slept.load()), 50ms);
}

// Worker blocked in Synchronize; the UI thread stops it without running the
// event loop first. The abandoned call never runs, not even when the queued
// invocation is delivered later (after the object is gone).
TEST(TThreadTest, StopAbandonsPendingHandOver)
{
    std::atomic<int> runs{0};
    std::atomic<bool> handingOver{false};
    // Starts true, so a false value can only come from Synchronize.
    std::atomic<bool> handedOver{true};
    {
        LambdaThread worker([&](LambdaThread& self) {
            handingOver = true;
            handedOver = self.Synchronize([&] { ++runs; });
        });
        worker.Resume();
        ASSERT_TRUE(WaitUntil([&] { return handingOver.load(); }));
        std::this_thread::sleep_for(20ms);

        EXPECT_LT(TimeToStop(worker), kStopLimit);
        EXPECT_FALSE(handedOver);
    }
    // Delivers whatever was queued for the destroyed worker; the call must still not run.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
}

TEST(TThreadTest, SynchronizeAfterTerminateDoesNotRun)
{
    std::atomic<bool> handedOver{true};
    bool ran = false;
    LambdaThread worker([&](LambdaThread& self) {
        self.Terminate();
        // Terminated already, so Synchronize returns false without handing the call over.
        handedOver = self.Synchronize([&] { ran = true; });
    });
    worker.Resume();
    worker.WaitFor();
    QCoreApplication::processEvents();
    EXPECT_FALSE(handedOver);
    EXPECT_FALSE(ran);
}

// A call that has started is finished, and the worker sees its effects, even
// when it terminates the worker itself.
TEST(TThreadTest, StartedHandOverCompletesDespiteTerminate)
{
    int value = 0;  // written on the UI thread, read by the worker afterwards
    std::atomic<bool> handedOver{false};
    std::atomic<int> seen{0};
    LambdaThread worker([&](LambdaThread& self) {
        handedOver = self.Synchronize([&] {
            // Terminate from inside the call does not cut it short: value is still set and the
            // worker reads 42.
            self.Terminate();
            value = 42;
        });
        seen = value;
    });
    worker.Resume();
    worker.WaitFor();
    EXPECT_TRUE(handedOver);
    EXPECT_EQ(seen, 42);
    EXPECT_TRUE(worker.Terminated());
}

TEST(TThreadTest, ResumeContinuesAfterSelfSuspend)
{
    std::atomic<int> rounds{0};
    LambdaThread worker([&](LambdaThread& self) {
        for (int i = 0; i < 3; ++i) {
            ++rounds;
            self.Suspend();
        }
    });
    worker.Resume();
    for (int round = 1; round <= 3; ++round) {
        // Waits for the count and Suspended together, so Resume never comes before the worker
        // suspends itself.
        ASSERT_TRUE(WaitUntil([&] { return rounds == round && worker.Suspended(); }))
            << "round " << round;
        EXPECT_FALSE(worker.Finished());
        worker.Resume();
    }
    ASSERT_TRUE(WaitUntil([&] { return worker.Finished(); }));
    worker.WaitFor();
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(worker.Terminated());
}

TEST(TThreadTest, NeverResumedThreadEndsAtOnce)
{
    std::atomic<bool> executed{false};
    const auto start = Clock::now();
    {
        LambdaThread idle([&](LambdaThread&) { executed = true; });
        // A new thread starts suspended, and WaitFor on one never resumed returns at once.
        EXPECT_TRUE(idle.Suspended());
        idle.WaitFor();
    }
    {
        // The usual stop pattern: terminate, resume if suspended, wait. A
        // thread terminated before it ever ran is not started by the resume.
        LambdaThread idle([&](LambdaThread&) { executed = true; });
        idle.Terminate();
        if (idle.Suspended())
            idle.Resume();
        idle.WaitFor();
        // Terminate before the first Resume leaves Execute unrun, so the thread never finishes.
        EXPECT_FALSE(idle.Finished());
    }
    EXPECT_LT(Clock::now() - start, kStopLimit);
    EXPECT_FALSE(executed);
}

TEST(TThreadTest, WaitForFromAnotherThreadJoins)
{
    LambdaThread worker([](LambdaThread& self) { self.Sleep(20); });
    worker.Resume();
    // Joins from a thread other than the UI thread, which is neither the creator nor the worker.
    std::thread waiter([&] { worker.WaitFor(); });
    waiter.join();
    EXPECT_TRUE(worker.Finished());
}

}  // namespace
