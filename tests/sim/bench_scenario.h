#pragma once
// What the simulated instrument program does when started without options:
// a four-channel instrument on a bench, loaded as a first run lays tubes out
// (ten samples and two background tubes per test, so every load of 12 ends
// with the background tubes), and an operator who presses the key a second
// after each prompt.
#include "tests/sim/scenario.h"

namespace sim {

// The levels the bench's tubes read in each channel: a background tube
// reads Background everywhere; a sample's internal control (Hex) reads
// Internal_Control; its other channels read Positive, Negative or Doubtful.
// Divided by the background, as the judgement does, they stand clearly
// above, below and between the starter tests' limits.
constexpr int64_t Background = 500;
constexpr int64_t Negative = 500;
constexpr int64_t Doubtful = 850;
constexpr int64_t Positive = 2000;
constexpr int64_t Internal_Control = 1500;

Scenario bench_scenario();

} // namespace sim
