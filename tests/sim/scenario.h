#pragma once
// What the simulated instrument is and does, stated in a few lines:
//
//   sim::Scenario s;                         // "ZUNA V4.4"; every tube reads 0
//   s.profile = sim::profile("ZUNA V3.3");
//   s.tubes[1] = {500, 120, 0, 0};           // tube 1: Fam 500, Hex 120
//   s.key_press_at = 3;                      // each key wait: pressed at the 3rd "K"
//   s.key_press_after = 1s;                  // or: pressed a second after the wait began
//   s.on("G").reply("G 1");                  // every "G": a bad link
//   s.on("V", 2).silence();                  // the second "V": no reply
//
// Replies end with LF CR. An echoing profile begins each reply with the
// command without its CR, then a blank and the data ("S 10 1", "K 1",
// "M a0 ... a7"); a profile that does not echo sends the data alone. "G" is
// always answered "G <link status>".
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

using namespace std::chrono_literals;
using Milliseconds = std::chrono::milliseconds;

enum class Parameters_Form { None, Short, Long };

// What one instrument model answers to "V" and "v" and how it frames replies.
struct Profile {
    std::string identity;  // "ZUNA V4.4": "V" is answered "<identity> <serial> 1"
    bool echo = false;
    int channels = 2;      // readings in the "M" reply: 2 (Fam, Hex) or 4
    Parameters_Form parameters = Parameters_Form::None;  // "v": none answers "?"
    std::string serial = "SN00001";
    std::array<int64_t, 6> device_parameters{3000, 3000, 3000, 3000, 3000, 3000};
    std::array<int64_t, 4> dark{};
};

// The profile of one of the eight identity words "ZUNA V3.0" .. "ZUNA V4.4";
// throws std::invalid_argument for any other word.
Profile profile(const std::string& identity);

// What a tube's channels read (Fam, Hex, Rox, Cy5). The "M" reply carries a
// reading as the pair (reading, 0), so its amplitude is the reading itself.
using Tube_Readings = std::array<int64_t, 4>;

// A change to the replies of one command word ("V", "S", "G1"), at its n-th
// occurrence (from 1) or at every one (0). The instrument's state moves on as
// usual; only what goes back on the line changes.
struct Override {
    std::string command;
    int occurrence = 0;

    std::optional<std::string> reply_text;  // in place of the usual reply
    bool echo_wrong = false;                // first character of the reply changed
    bool no_reply = false;
    Milliseconds delay_by{0};
    int pieces = 1;                         // the reply written in this many writes
    Milliseconds piece_gap{0};
    std::string after_end;                  // bytes sent behind the end marker
    bool vanishes = false;                  // the port disappears, no reply

    Override& reply(std::string text) { reply_text = std::move(text); return *this; }
    Override& not_understood() { return reply("?"); }
    Override& wrong_echo() { echo_wrong = true; return *this; }
    Override& silence() { no_reply = true; return *this; }
    Override& delay(Milliseconds by) { delay_by = by; return *this; }
    Override& split(int count, Milliseconds gap) { pieces = count; piece_gap = gap; return *this; }
    Override& trailing(std::string bytes) { after_end = std::move(bytes); return *this; }
    Override& vanish() { vanishes = true; return *this; }
};

struct Scenario {
    Profile profile = sim::profile("ZUNA V4.4");

    // Readings by tube row of the protocol, from 1. The tube at position p
    // of load L is row 12 L + p. Loads are counted as the run counts them:
    // every 12th "M" ends one, and a "T" that does not follow "V", "v" or
    // "P" (the operator went back) measures the one before again. The n-th
    // "M" after a "T" is step n, and its channels read the tubes the run
    // places them at: four channels at positions n, n+3, n+6, n+9 (Fam, Hex,
    // Rox, Cy5), two channels at n and n+6, counted round the 12 positions.
    std::map<int, Tube_Readings> tubes;
    // Every tube not in `tubes`: row r reads repeating[(r - 1) % its size];
    // when it is empty, other_tubes.
    std::vector<Tube_Readings> repeating;
    Tube_Readings other_tubes{};
    // With a value, what each channel reads while no tubes are in: before
    // the first "T" and from an "E" (the tubes are taken out) to the next
    // "T"; such an "M" counts in no load. Without one, every "M" reads tubes.
    std::optional<Tube_Readings> empty_carousel;

    // The key: a wait for it begins at "T", "N", "L" and "U" (the operator
    // loads tubes, checks a tube, ends the run, closes the cover); in each
    // wait the n-th "K" finds it pressed, once; 0: never. A press stays down
    // until a "K" reply has reported it: an override that changes that reply
    // hides it from the program, and the next "K" finds it still down.
    int key_press_at = 1;
    // Above 0, in place of key_press_at: in each wait the first "K" that comes
    // at least this long after the wait began finds the key pressed, once.
    Milliseconds key_press_after{0};
    // The cover: closed until "E"; then the m-th "C" finds it open, and it
    // stays open until the next "T"; 0: never opened.
    int cover_open_at = 1;
    // The operator closes the cover again once a "C" has found it open after
    // "E" (the tubes are out): the next command that is not "C" finds it
    // closed.
    bool cover_closed_after_unload = false;
    // Every "C" finds the cover open.
    bool cover_always_open = false;
    // The positioner: the first k "B" do not find the reference.
    int positioner_missing = 0;
    // The number of the "G" reply: 0 a good USB link, 1 a bad one.
    int link_status = 0;
    // The first k commands find the instrument in its self-test: "TEST".
    int self_test_commands = 0;
    // Before every reply; the default answers at once.
    Milliseconds reply_delay{0};

    std::vector<Override> overrides;
    Override& on(std::string command, int occurrence = 0);
};

} // namespace sim
