#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

// Worker thread base class. A worker is created suspended and is only ever
// stopped cooperatively: nothing suspends or kills it from outside; it
// suspends itself at safe points and polls Terminated().
//
// Create, resume, stop and destroy the object in the user-interface thread
// (the thread of qApp). A subclass whose Execute uses the subclass's own
// members must call Terminate() and WaitFor() in its own destructor: by the
// time ~TThread stops the worker, those members are gone.
class TThread {
public:
    TThread();
    virtual ~TThread();  // Terminate() then WaitFor()

    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // First call starts the worker; later calls wake it from Suspend().
    // Does nothing while the worker is running and not suspended, and never
    // starts a thread that was terminated before it first ran.
    void Resume();

    // Cooperative stop: sets the flag and wakes the worker from Suspend,
    // Sleep and a hand-over that the user-interface thread has not started.
    void Terminate();

    // Waits until Execute has returned. In the user-interface thread it
    // keeps running the worker's hand-overs meanwhile, so a worker blocked in
    // Synchronize cannot deadlock against it. Returns at once when the
    // worker never started. Must not be called from inside one of this
    // thread's own Synchronize calls.
    void WaitFor();

    bool Terminated() const;
    // True before the first Resume and while the worker is in Suspend().
    bool Suspended() const;
    // True once Execute has returned.
    bool Finished() const;

protected:
    virtual void Execute() = 0;

    // Worker only: blocks until Resume() or Terminate(); returns at once
    // when already terminated.
    void Suspend();

    // Worker only: sleeps on a steady clock. Returns true after the full
    // time, false as soon as termination is requested.
    bool Sleep(int milliseconds);

    // Runs `call` in the user-interface thread and blocks until it ran;
    // returns true when it ran. In the user-interface thread itself it runs
    // directly. When Terminate() comes before the user-interface thread has
    // started the call, the call is abandoned: it never runs and this
    // returns false. A call already started is waited for until it ends.
    // Without a QCoreApplication there is no user-interface thread: returns
    // false without running.
    bool Synchronize(std::function<void()> call);

private:
    enum class HandOver { None, Pending, Running, Done };

    void Run();
    void RunPendingCall();  // user-interface thread

    mutable std::mutex mutex_;
    std::condition_variable workerWake_;  // Resume, Terminate, hand-over done
    std::condition_variable uiWake_;      // hand-over posted, worker finished
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    bool started_ = false;
    bool suspended_ = true;
    HandOver handOver_ = HandOver::None;
    std::function<void()> pendingCall_;

    std::mutex joinMutex_;
    std::thread thread_;
    // Lives in the user-interface thread; queued invocations posted to it are
    // dropped by Qt once it is destroyed with this object.
    std::unique_ptr<QObject> context_;
};
