#pragma once
// A wait of the calling thread that the process clock cannot stretch: it is
// measured on the steady clock, so it ends on time while the program sleeps.
#include <chrono>
#include <thread>

inline void sleep_steady(std::chrono::milliseconds duration)
{
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_until(deadline);
}
