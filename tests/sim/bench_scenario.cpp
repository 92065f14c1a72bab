/*
 * Builds the default bench from the default profile, a twelve-row pattern of ten samples and two
 * background tubes, and an empty carousel taken from that profile's dark values. empty_carousel
 * adds Dirt to each dark value when asked.
 */
#include "tests/sim/bench_scenario.h"

namespace sim {

Scenario bench_scenario()
{
    constexpr int64_t P = Positive, N = Negative, D = Doubtful, IC = Internal_Control, B = Background;
    Scenario s;
    // Fam, Rox and Cy5 each hold every reading; Hex is the internal control.
    s.repeating = {
        {P, IC, N, D}, {N, IC, D, P}, {D, IC, P, N}, {P, IC, P, N}, {N, IC, N, N}, {D, IC, N, P},
        {P, IC, D, D}, {N, IC, P, P}, {N, IC, N, D}, {P, IC, N, N}, {B, B, B, B},   {B, B, B, B},
    };
    s.empty_carousel = empty_carousel(s.profile, false);
    s.key_press_after = std::chrono::seconds(1);
    s.cover_closed_after_unload = true;
    return s;
}

Tube_Readings empty_carousel(const Profile& profile, bool dirty)
{
    // A copy of the dark values, so adding Dirt leaves the profile itself unchanged.
    Tube_Readings readings = profile.dark;
    if (dirty)
        for (int64_t& r : readings)
            r += Dirt;
    return readings;
}

} // namespace sim
