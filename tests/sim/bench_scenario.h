#pragma once
// What the simulated instrument program does when started without options:
// a healthy, clean four-channel instrument on a bench, loaded as a first run
// lays tubes out (ten samples and two background tubes per test, so every
// load of 12 ends with the background tubes), and an operator who presses
// the key a second after each prompt and closes the cover again once the
// tubes are out.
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

// What a dirty instrument's empty carousel reads above its dark values in
// every channel: far beyond what the device test allows, whatever the gains.
constexpr int64_t Dirt = 500;

Scenario bench_scenario();

// What the empty carousel of an instrument of `profile` reads: its dark
// values, and Dirt more in every channel when it needs cleaning.
Tube_Readings empty_carousel(const Profile& profile, bool dirty);

} // namespace sim
