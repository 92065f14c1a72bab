/*
 * Runs the frame loop on its own thread; the destructor stops and joins it, so the callback and
 * both counters must outlive the object.
 */
#include "run/animate.h"

namespace {

constexpr int Frame_Pause_Ms = 30;

} // namespace

Animate::Animate(std::function<void(int frame)> show_frame, const std::atomic<int>& first_frame,
                 const std::atomic<int>& last_frame)
    : show_frame_(std::move(show_frame)), first_frame_(first_frame), last_frame_(last_frame)
{
}

Animate::~Animate()
{
    Terminate();
    WaitFor();
}

void Animate::Execute()
{
    while (!Terminated()) {
        // The last frame is read once per pass, so a change during a pass applies from the next
        // resume.
        const int last = last_frame_;
        for (int frame = first_frame_; frame <= last && !Terminated(); ++frame) {
            Synchronize([this, frame] { show_frame_(frame); });
            Sleep(Frame_Pause_Ms);
        }
        if (!Terminated())
            Suspend();
    }
}
