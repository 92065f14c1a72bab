/*
 * Runs an Instrument_State behind the master side of a pseudo-terminal. The constructor starts a
 * serving thread that polls the master, cuts what arrives into commands at each CR, and hands each
 * to handle. handle records the command in the transcript and writes the planned reply, split into
 * timed pieces when asked. One mutex and condition variable guard the transcript and the stop and
 * vanish flags. Every wait, reply delays included, goes through pause, so a stop or vanish cuts it
 * short; the destructor joins the thread before closing the master.
 */
#include "tests/sim/simulated_instrument.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

// The poll timeout also bounds how long the serving thread takes to notice a stop or vanish
// request.
constexpr int Poll_Ms = 5;

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string("simulated instrument: ") + what + ": " + std::strerror(errno));
}

} // namespace

Simulated_Instrument::Simulated_Instrument(Scenario scenario)
    : state_(std::move(scenario)), started_(std::chrono::steady_clock::now())
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        fail("posix_openpt");
    char name[128];
    // ptsname_r yields the slave's path, which port() hands to the program to open.
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0) {
        close_master();
        fail("pseudo-terminal");
    }
    port_ = name;
    // Raw both ways, so CR and LF cross the terminal unchanged.
    termios line{};
    if (tcgetattr(master_, &line) == 0) {
        cfmakeraw(&line);
        tcsetattr(master_, TCSANOW, &line);
    }
    // Non-blocking, so a read with nothing to take returns at once and the thread goes back to
    // checking its flags.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Started last, once the master, port_ and state are all set up.
    thread_ = std::thread(&Simulated_Instrument::serve, this);
}

Simulated_Instrument::~Simulated_Instrument()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the serving thread's check and pause's predicate both see
        // it; notify_all then wakes any pause.
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
    close_master();
}

std::vector<Transcript_Entry> Simulated_Instrument::transcript() const
{
    std::lock_guard lock(mutex_);
    return transcript_;
}

std::vector<std::string> Simulated_Instrument::commands() const
{
    std::vector<std::string> commands;
    for (const Transcript_Entry& e : transcript())
        commands.push_back(e.command);
    return commands;
}

bool Simulated_Instrument::wait_for_commands(std::size_t count, Milliseconds limit) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return transcript_.size() >= count; });
}

void Simulated_Instrument::vanish()
{
    std::unique_lock lock(mutex_);
    vanish_requested_ = true;
    changed_.notify_all();
    // Waits up to two seconds for the serving thread to close the master. The thread notices the
    // request within a poll round or a pause.
    changed_.wait_for(lock, 2s, [&] { return vanished_.load(); });
}

bool Simulated_Instrument::vanished() const
{
    return vanished_;
}

bool Simulated_Instrument::pause(Milliseconds duration)
{
    std::unique_lock lock(mutex_);
    // wait_for yields its predicate's value, so a stop or vanish makes this return false. A plain
    // timeout returns true.
    return !changed_.wait_for(lock, duration, [&] { return stop_ || vanish_requested_; });
}

void Simulated_Instrument::close_master()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

void Simulated_Instrument::serve()
{
    std::string pending;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (stop_)
                return;
            if (vanish_requested_) {
                close_master();
                vanished_ = true;
                changed_.notify_all();
                return;
            }
        }
        pollfd line{master_, POLLIN, 0};
        // On a timeout or an error, the loop goes back to check the stop and vanish flags.
        if (poll(&line, 1, Poll_Ms) <= 0)
            continue;
        // Without this pause, an event without POLLIN, such as a hang-up, would make poll return
        // at once and spin the loop.
        if (!(line.revents & POLLIN)) {
            // No program has the port open: nothing to read until one does.
            pause(Milliseconds(Poll_Ms));
            continue;
        }
        char buffer[256];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) {
            pause(Milliseconds(Poll_Ms));
            continue;
        }
        pending.append(buffer, size_t(n));
        // Reads may split a command or carry several at once, so pending keeps whatever follows
        // the last CR.
        for (auto end = pending.find('\r'); end != std::string::npos; end = pending.find('\r')) {
            const std::string command = pending.substr(0, end);
            pending.erase(0, end + 1);
            handle(command);
            // Checked after each command, so a vanish planned by one command drops the rest of the
            // batch.
            std::lock_guard lock(mutex_);
            if (vanish_requested_ || stop_)
                break;
        }
    }
}

void Simulated_Instrument::handle(const std::string& command)
{
    const auto received = std::chrono::steady_clock::now();
    const Reply_Plan plan = state_.answer(command);
    {
        std::lock_guard lock(mutex_);
        // Recorded before the reply is written, so wait_for_commands can return while the reply is
        // still delayed.
        transcript_.push_back({received, command, plan.text});
        if (plan.vanish)
            vanish_requested_ = true;
    }
    changed_.notify_all();
    // When there is no text, the plan was a silence or a vanish. When the delay is cut short by a
    // stop or vanish, the reply is dropped.
    if (plan.vanish || !plan.text || !pause(plan.delay))
        return;

    const int pieces = std::max(plan.pieces, 1);
    const size_t size = plan.bytes.size();
    for (int i = 0; i < pieces; ++i) {
        // Integer division splits the bytes evenly, with the remainder in the later pieces: 10
        // bytes in 3 pieces go out as 0–3, 3–6 and 6–10.
        const size_t from = size * size_t(i) / size_t(pieces);
        const size_t to = size * size_t(i + 1) / size_t(pieces);
        if (i > 0 && !pause(plan.piece_gap))
            return;
        // Nobody may be listening any more; the reply is then lost, as on a real line.
        if (to > from && ::write(master_, plan.bytes.data() + from, to - from) < 0)
            return;
    }
}

} // namespace sim
