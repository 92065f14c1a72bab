#pragma once
// The detection dialog's animation thread: each time it is resumed it shows
// the frames First_Frame to Last_Frame, one every 30 ms, then suspends
// itself. It draws nothing itself: each frame goes to the user-interface
// thread, which stays free between frames.
#include "platform/threads/tthread.h"

#include <atomic>
#include <functional>

class Animate : public TThread {
public:
    Animate(std::function<void(int frame)> show_frame, const std::atomic<int>& first_frame,
            const std::atomic<int>& last_frame);
    ~Animate() override;

protected:
    void Execute() override;

private:
    std::function<void(int)> show_frame_;
    const std::atomic<int>& first_frame_;
    const std::atomic<int>& last_frame_;
};
