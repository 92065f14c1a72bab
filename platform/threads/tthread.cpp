/*
 * Runs a worker's Execute on a std::thread and hands calls from it to the user-interface thread.
 * One mutex guards the flags and the single pending call; the worker waits on workerWake_ and the
 * user-interface thread on uiWake_. A hand-over goes from Pending to Running to Done: Synchronize
 * posts the call together with a queued Deliver, and whichever runs it first (that event or a
 * WaitFor in the user-interface thread) goes through RunPendingCall; the other finds it no longer
 * pending.
 */
#include "platform/threads/tthread.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <chrono>

namespace {

bool InUiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // Without an application object, no thread counts as the user-interface thread.
    return app && QThread::currentThread() == app->thread();
}

// Receives the worker's queued "hand-over pending" notices in the
// user-interface thread. Invoked by name, so the queued event carries no data
// of ours: the pending call itself stays under TThread's mutex.
class HandOverCourier : public QObject {
    Q_OBJECT
public:
    explicit HandOverCourier(std::function<void()> deliver) : deliver_(std::move(deliver)) {}
    Q_INVOKABLE void Deliver() { deliver_(); }

private:
    std::function<void()> deliver_;
};

}  // namespace

TThread::TThread()
    : context_(std::make_unique<HandOverCourier>([this] { RunPendingCall(); }))
{
    if (const QCoreApplication* app = QCoreApplication::instance())
        context_->moveToThread(app->thread());
}

TThread::~TThread()
{
    Terminate();
    WaitFor();
}

void TThread::Resume()
{
    std::lock_guard lock(mutex_);
    if (!started_) {
        if (terminated_)
            return;
        // Started under the mutex, so a WaitFor sees started_ only for a thread that exists.
        thread_ = std::thread(&TThread::Run, this);
        started_ = true;
    }
    suspended_ = false;
    workerWake_.notify_all();
}

void TThread::Terminate()
{
    {
        std::lock_guard lock(mutex_);
        terminated_ = true;
    }
    workerWake_.notify_all();
}

void TThread::WaitFor()
{
    {
        std::unique_lock lock(mutex_);
        if (!started_)
            return;
        if (InUiThread()) {
            Q_ASSERT_X(handOver_ != HandOver::Running, "TThread::WaitFor",
                       "called from inside the thread's own Synchronize call");
            for (;;) {
                // Wakes when the worker ends or when there is a hand-over to run here, because the
                // queued Deliver cannot run while this thread blocks.
                uiWake_.wait(lock, [this] {
                    return finished_ || (handOver_ == HandOver::Pending && !terminated_);
                });
                if (finished_)
                    break;
                lock.unlock();
                // Run unlocked, because RunPendingCall takes the mutex itself and the call may
                // take long.
                RunPendingCall();
                lock.lock();
            }
        }
    }
    // joinMutex_ keeps two callers from joining the same std::thread at once.
    std::lock_guard join(joinMutex_);
    if (thread_.joinable())
        thread_.join();
}

bool TThread::Terminated() const
{
    return terminated_;
}

bool TThread::Suspended() const
{
    std::lock_guard lock(mutex_);
    return suspended_;
}

bool TThread::Finished() const
{
    return finished_;
}

void TThread::Suspend()
{
    std::unique_lock lock(mutex_);
    if (terminated_)
        return;
    suspended_ = true;
    // Also returns on Terminate, so suspended_ is cleared here as well as by Resume.
    workerWake_.wait(lock, [this] { return !suspended_ || terminated_; });
    suspended_ = false;
}

bool TThread::Sleep(int milliseconds)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    std::unique_lock lock(mutex_);
    // wait_until returns the predicate's value, so true means terminated, and that is inverted.
    return !workerWake_.wait_until(lock, deadline, [this] { return terminated_.load(); });
}

bool TThread::Synchronize(std::function<void()> call)
{
    if (InUiThread()) {
        call();
        return true;
    }
    if (!QCoreApplication::instance())
        return false;

    std::unique_lock lock(mutex_);
    if (terminated_)
        return false;
    pendingCall_ = std::move(call);
    handOver_ = HandOver::Pending;
    uiWake_.notify_all();  // a WaitFor in the user-interface thread runs it
    lock.unlock();

    QMetaObject::invokeMethod(context_.get(), "Deliver", Qt::QueuedConnection);

    lock.lock();
    // Also ends when Terminate comes while the call is still Pending; once it is Running, only
    // Done ends the wait.
    workerWake_.wait(lock, [this] {
        return handOver_ == HandOver::Done || (handOver_ == HandOver::Pending && terminated_);
    });
    const bool ran = handOver_ == HandOver::Done;
    handOver_ = HandOver::None;
    pendingCall_ = nullptr;  // an abandoned call is dropped here, unrun
    return ran;
}

void TThread::Run()
{
    Execute();
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    uiWake_.notify_all();
}

void TThread::RunPendingCall()
{
    std::function<void()> call;
    {
        std::lock_guard lock(mutex_);
        // Already run by WaitFor, or abandoned by Terminate.
        if (handOver_ != HandOver::Pending || terminated_)
            return;
        handOver_ = HandOver::Running;
        call = std::move(pendingCall_);
        pendingCall_ = nullptr;
    }
    // The worker is released even when the call throws.
    struct ReleaseWorker {
        TThread* self;
        ~ReleaseWorker()
        {
            std::lock_guard lock(self->mutex_);
            self->handOver_ = HandOver::Done;
            self->workerWake_.notify_all();
        }
    } release{this};
    call();
}

#include "tthread.moc"
