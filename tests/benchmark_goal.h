#pragma once
// A benchmark's figure beside its goal, one line each, in the form that
// scripts/startup_benchmark.sh prints too.
#include <cstdio>

enum class Goal { At_Most, Exactly };

// Prints the figure, the goal and whether the figure meets it; true when it does.
inline bool print_goal(const char* what, double figure, const char* unit, double goal, Goal kind = Goal::At_Most,
                       int decimals = 2)
{
    const bool met = kind == Goal::Exactly ? figure == goal : figure <= goal;
    std::printf("goal  %-46s %9.*f %-2s  %s %g%s%s: %s\n", what, decimals, figure, unit,
                kind == Goal::Exactly ? "exactly" : "at most", goal, *unit ? " " : "", unit, met ? "met" : "NOT MET");
    return met;
}
