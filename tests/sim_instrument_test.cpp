// The simulated instrument answers as the instrument does, so the tests that
// lean on it can trust what it says.
#include "platform/serial/serial_port.h"
#include "tests/sim/bench_options.h"
#include "tests/sim/instrument_state.h"
#include "tests/sim/simulated_instrument.h"
#include "tests/sim_ports.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

// Only the plan's text is returned, so a silence and a vanish both show as "(none)".
std::string reply(sim::Instrument_State& state, const std::string& command)
{
    const sim::Reply_Plan plan = state.answer(command);
    return plan.text.value_or("(none)");
}

sim::Scenario with_profile(const std::string& identity)
{
    sim::Scenario s;
    s.profile = sim::profile(identity);
    return s;
}

} // namespace

TEST(SimulatedInstrument, ProfilesAnswerIdentityAndParametersInTheirForm)
{
    auto v44 = with_profile("ZUNA V4.4");
    v44.profile.dark = {11, 12, 13, 14};
    sim::Instrument_State echoing(v44);
    EXPECT_EQ(reply(echoing, "V"), "V ZUNA V4.4 SN00001 1");
    // The long form: serial, six device parameters and the four dark values set above.
    EXPECT_EQ(reply(echoing, "v"), "v SN00001 3000 3000 3000 3000 3000 3000 11 12 13 14");
    EXPECT_EQ(reply(echoing, "S 10"), "S 10 1");
    EXPECT_EQ(reply(echoing, "K"), "K 1");
    // A command that only signals is echoed back alone.
    EXPECT_EQ(reply(echoing, "T 1 12"), "T 1 12");
    EXPECT_EQ(reply(echoing, "W 0 97"), "W 0 97");
    EXPECT_EQ(reply(echoing, "G1"), "G1");
    EXPECT_EQ(reply(echoing, "G"), "G 0");
    // An unknown word gets a bare "?", even from a profile that echoes.
    EXPECT_EQ(reply(echoing, "Q"), "?");

    sim::Instrument_State plain(with_profile("ZUNA V3.3"));
    EXPECT_EQ(reply(plain, "V"), "ZUNA V3.3 SN00001 1");
    // The short form: two device parameters and the first two dark values, both zero by default.
    EXPECT_EQ(reply(plain, "v"), "SN00001 3000 3000 0 0");
    EXPECT_EQ(reply(plain, "S 10"), "1");
    EXPECT_EQ(reply(plain, "T 1 12"), "");
    EXPECT_EQ(reply(plain, "G"), "G 0");

    sim::Instrument_State old(with_profile("ZUNA V3.0"));
    // A model with no parameter form answers "v" with "?".
    EXPECT_EQ(reply(old, "v"), "?");
    EXPECT_THROW(sim::profile("ZUNA V9.9"), std::invalid_argument);
}

TEST(SimulatedInstrument, ChannelsReadTheTubesTheRunPlacesThemAt)
{
    // Four channels: at step n Fam reads position n, Hex n+3, Rox n+6, Cy5 n+9.
    auto four = with_profile("ZUNA V4.4");
    for (int tube = 1; tube <= 24; ++tube)
        four.tubes[tube] = {1000 + tube, 2000 + tube, 3000 + tube, 4000 + tube};
    sim::Instrument_State s4(four);
    // "P" right before "T" marks a fresh load, so load_ stays at 0.
    reply(s4, "P 123");
    reply(s4, "T 1 12");
    // Step 1 reads positions 1, 4, 7 and 10 of load 0, which are rows 1, 4, 7 and 10.
    EXPECT_EQ(reply(s4, "M"), "M 1001 0 2004 0 3007 0 4010 0");
    for (int step = 2; step < 10; ++step)
        reply(s4, "M");
    // At step 10, Hex wraps round to position (9+3)%12+1 = 1.
    EXPECT_EQ(reply(s4, "M"), "M 1010 0 2001 0 3004 0 4007 0");  // step 10
    reply(s4, "M");
    // The 12th "M" raises load_ to 1, so the next load reads from row 13.
    reply(s4, "M");                                              // the 12th ends the load
    reply(s4, "V");
    reply(s4, "T 13 24");
    // Load 1, step 1 reads rows 13, 16, 19 and 22.
    EXPECT_EQ(reply(s4, "M"), "M 1013 0 2016 0 3019 0 4022 0");
    for (int step = 2; step <= 12; ++step)
        reply(s4, "M");
    reply(s4, "V");
    reply(s4, "T 25 36");
    reply(s4, "K");
    // This "T" follows "K" rather than "V", so load_ drops from 2 to 1 and rows 13–24 are read
    // again from step 1.
    reply(s4, "T 13 24");  // back from the key wait: the load before again
    EXPECT_EQ(reply(s4, "M"), "M 1013 0 2016 0 3019 0 4022 0");

    // Two channels: Hex reads six positions ahead; unlisted tubes read other_tubes.
    auto two = with_profile("ZUNA V3.3");
    two.tubes[1] = {501, 601};
    two.tubes[7] = {507, 607};
    two.other_tubes = {5, 6};
    sim::Instrument_State s2(two);
    // There is no "T" and no empty carousel, so the first "M" reads tubes at once: Fam row 1 and
    // Hex row 7.
    EXPECT_EQ(reply(s2, "M"), "501 0 607 0");
    for (int step = 2; step < 7; ++step)
        reply(s2, "M");
    // At step 7, Hex wraps to position (6+6)%12+1 = 1.
    EXPECT_EQ(reply(s2, "M"), "507 0 601 0");  // step 7
    // Step 8 reads rows 8 and 2, neither of them listed, so both come from other_tubes.
    EXPECT_EQ(reply(s2, "M"), "5 0 6 0");
}

TEST(SimulatedInstrument, KeyCoverAndPositionerFollowTheirCounts)
{
    auto s = with_profile("ZUNA V3.3");
    s.key_press_at = 3;
    s.cover_open_at = 2;
    s.positioner_missing = 1;
    sim::Instrument_State state(s);

    reply(state, "T 1 12");
    EXPECT_EQ(reply(state, "K"), "0");
    EXPECT_EQ(reply(state, "K"), "0");
    EXPECT_EQ(reply(state, "K"), "1");
    for (int poll = 0; poll < 4; ++poll)
        EXPECT_EQ(reply(state, "K"), "0");  // once per wait
    // "U" begins a new wait, so the press count starts again.
    reply(state, "U");                      // the cover was open: the operator presses again
    reply(state, "K");
    reply(state, "K");
    EXPECT_EQ(reply(state, "K"), "1");
    // Before any "E", the cover stays closed however often "C" polls it.
    EXPECT_EQ(reply(state, "C"), "0");  // closed during the load
    EXPECT_EQ(reply(state, "B"), "0");
    // The first "B" misses the reference because positioner_missing is 1.
    EXPECT_EQ(reply(state, "B"), "1");
    reply(state, "E");
    EXPECT_EQ(reply(state, "C"), "0");
    // The count of "C" polls starts at "E".
    EXPECT_EQ(reply(state, "C"), "1");  // opened at the 2nd "C" after "E"
    EXPECT_EQ(reply(state, "C"), "1");
    reply(state, "L");                  // "L" starts a new key wait
    // "L" reset the poll count, so this "K" is only the first of the three needed.
    EXPECT_EQ(reply(state, "K"), "0");
    // "T" clears cover_open_.
    reply(state, "T 13 24");            // the cover is closed for the next load
    EXPECT_EQ(reply(state, "C"), "0");
}

TEST(SimulatedInstrument, BenchWithoutOptionsIsClosedAndCleanOutsideItsLoads)
{
    sim::Instrument_State bench(sim::read_bench_options({}).scenario);
    // The default profile echoes and has four zero dark values.
    const std::string empty = "M 0 0 0 0 0 0 0 0";  // the model's dark values
    EXPECT_EQ(reply(bench, "C"), "C 0");
    // Before the first "T" no tubes are in, so the empty carousel reads and no step is counted.
    EXPECT_EQ(reply(bench, "M"), empty);

    reply(bench, "V");
    reply(bench, "T 1 12");
    EXPECT_EQ(reply(bench, "C"), "C 0");
    // Fam reads row 1 (P, 2000), Hex row 4 (IC, 1500), Rox row 7 (D, 850) and Cy5 row 10 (N, 500).
    EXPECT_EQ(reply(bench, "M"), "M 2000 0 1500 0 850 0 500 0");  // the tubes of the load
    reply(bench, "E");
    // cover_open_at keeps its default of 1, so the first "C" after "E" opens the cover.
    EXPECT_EQ(reply(bench, "C"), "C 1");  // open to take the tubes out
    EXPECT_EQ(reply(bench, "C"), "C 1");
    // This "M" is not a "C", so with cover_closed_after_unload it closes the cover. The tubes are
    // out, so the dark values are read.
    EXPECT_EQ(reply(bench, "M"), empty);
    EXPECT_EQ(reply(bench, "C"), "C 0");  // and closed again
    reply(bench, "L");
    EXPECT_EQ(reply(bench, "C"), "C 0");

    reply(bench, "V");
    reply(bench, "T 13 24");
    // Row 13 wraps to repeating[0], so the second load reads like the first.
    EXPECT_EQ(reply(bench, "M"), "M 2000 0 1500 0 850 0 500 0");  // tubes in again
}

TEST(SimulatedInstrument, BenchOptionsGiveAnOpenCoverAndADirtyInstrument)
{
    const struct {
        std::vector<std::string> args;
        const char* cover;
        const char* empty;
    } cases[] = {
        {{"--cover-open"}, "C 1", "M 0 0 0 0 0 0 0 0"},
        {{"--dirty"}, "C 0", "M 500 0 500 0 500 0 500 0"},
        {{"--dirty", "--profile", "ZUNA V3.3"}, "0", "500 0 500 0"},
        {{"--cover-open", "--dirty", "--readings", "7,8,9,10"}, "C 1", "M 500 0 500 0 500 0 500 0"},
    };
    for (const auto& c : cases) {
        const sim::Bench_Options options = sim::read_bench_options(c.args);
        sim::Instrument_State state(options.scenario);
        // The label joins the first argument with the argument count, because two cases share a
        // first option.
        const std::string named = c.args[0] + " " + std::to_string(c.args.size());
        EXPECT_EQ(reply(state, "C"), c.cover) << named;
        // Dirt of 500 on zero dark values gives 500 in every channel. Given readings change only
        // tubes, not the empty carousel.
        EXPECT_EQ(reply(state, "M"), c.empty) << named;
        reply(state, "E");
        reply(state, "C");
        reply(state, "L");
        EXPECT_EQ(reply(state, "C"), c.cover) << named;
    }
    for (const char* option : {"--cover-open", "--dirty"})
        EXPECT_NE(std::string(sim::Bench_Options_Help).find(option), std::string::npos) << option;

    EXPECT_TRUE(sim::read_bench_options({"--help"}).help);
    // Each of these must throw std::invalid_argument, the exception that main catches to print the
    // usage.
    for (const std::vector<std::string>& wrong :
         std::vector<std::vector<std::string>>{{"--clean"}, {"--profile", "ZUNA V9"}, {"--readings", "1,x"}, {"--key-at"}})
        EXPECT_THROW(sim::read_bench_options(wrong), std::invalid_argument) << wrong[0];
}

TEST(SimulatedInstrument, KeyPressedOnceAWhileAfterEachWaitBegan)
{
    auto s = with_profile("ZUNA V4.4");
    s.key_press_after = 300ms;
    sim::Instrument_State state(s);
    for (const char* wait_start : {"T 1 12", "N 3", "L"}) {
        const auto began = std::chrono::steady_clock::now();
        reply(state, wait_start);
        int polls = 0;
        // Polls every 20 ms until the press, giving up after 20 s.
        while (reply(state, "K") != "K 1") {
            ASSERT_LT(std::chrono::steady_clock::now() - began, 20s) << wait_start;
            std::this_thread::sleep_for(20ms);
            ++polls;
        }
        EXPECT_GE(std::chrono::steady_clock::now() - began, 300ms) << wait_start;
        // The first "K" comes right after the wait began, well before the 300 ms have passed.
        EXPECT_GT(polls, 0) << wait_start;  // the first polls found it up
        // The press is reported only once in each wait.
        EXPECT_EQ(reply(state, "K"), "K 0") << wait_start;
    }
}

TEST(SimulatedInstrument, RepeatingReadingsFillTheTubesNotListed)
{
    auto s = with_profile("ZUNA V3.3");
    // Each entry sets only Fam and Hex; the other two channels read zero.
    s.repeating = {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}};
    s.tubes[2] = {500, 600};
    sim::Instrument_State state(s);
    std::vector<std::string> readings;
    for (int step = 1; step <= 12; ++step)
        readings.push_back(reply(state, "M"));
    // Fam reads tube n, Hex tube n + 6 (round the 12 positions).
    EXPECT_EQ(readings[0], "1 0 20 0");
    // Step 2: Fam reads listed row 2, giving 500; Hex reads row 8, which is repeating[7%5], giving
    // 30.
    EXPECT_EQ(readings[1], "500 0 30 0");
    // Step 8: Fam reads row 8, which is repeating[2], giving 3; Hex reads (7+6)%12+1 = 2, the
    // listed 600.
    EXPECT_EQ(readings[7], "3 0 600 0");
    reply(state, "V");
    reply(state, "T 13 24");
    // Row 13 is repeating[12%5] and Hex row 19 is repeating[18%5], which give 3 and 40.
    EXPECT_EQ(reply(state, "M"), "3 0 40 0");  // the pattern runs on through the rows
}

TEST(SimulatedInstrument, OverridesHitTheirCommandAndOccurrence)
{
    auto s = with_profile("ZUNA V4.4");
    // The "TEST" reply still counts as the first "V", so the override for the second "V" hits the
    // next one.
    s.self_test_commands = 1;
    s.link_status = 1;
    s.on("V", 2).reply("HELLO");
    s.on("K", 1).wrong_echo();
    s.on("M").silence();
    s.on("S", 2).not_understood();
    s.on("X").trailing("junk").delay(30ms).split(3, 5ms);
    s.on("E").vanish();
    sim::Instrument_State state(s);

    EXPECT_EQ(reply(state, "V"), "TEST");
    EXPECT_EQ(reply(state, "V"), "HELLO");
    EXPECT_EQ(reply(state, "V"), "V ZUNA V4.4 SN00001 1");
    // No wait has begun, yet key_press_at 1 makes this first "K" find the key down. The wrong echo
    // hides the press, so the next "K" reports it.
    EXPECT_EQ(reply(state, "K"), "# 1");
    EXPECT_EQ(reply(state, "K"), "K 1");
    // The instrument still steps, but nothing goes back on the line.
    EXPECT_EQ(reply(state, "M"), "(none)");
    EXPECT_EQ(reply(state, "S 10"), "S 10 1");
    // The "?" replaces the whole echoed reply of the second "S".
    EXPECT_EQ(reply(state, "S 0"), "?");
    EXPECT_EQ(reply(state, "G"), "G 1");
    const sim::Reply_Plan x = state.answer("X");
    // The reply bytes are the text, then LF and CR, then the trailing bytes.
    EXPECT_EQ(x.bytes, "X\n\rjunk");
    EXPECT_EQ(x.delay, 30ms);
    EXPECT_EQ(x.pieces, 3);
    // A vanishing plan returns before any reply is built.
    EXPECT_TRUE(state.answer("E").vanish);
    EXPECT_EQ(reply(state, ""), "(none)");
}

// Over the line: pieces arrive apart, the transcript keeps commands, replies
// and times, and a vanished port is gone.
TEST(SimulatedInstrument, ServesItsPortAndKeepsATranscript)
{
    sim::Scenario s;
    // Every "V" reply is written in three pieces, 40 ms apart.
    s.on("V").split(3, 40ms);
    sim::Simulated_Instrument instrument(s);
    Sim_Ports ports({&instrument});
    TMSComm port;
    port.Set_CommPort(301);
    port.Set_PortOpen(true);

    port.Output("V\r");
    QString received;
    int reads_with_data = 0;
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (!received.contains("\n\r") && std::chrono::steady_clock::now() < until) {
        const QString piece = port.Input();
        reads_with_data += piece.isEmpty() ? 0 : 1;
        received += piece;
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(received, "V ZUNA V4.4 SN00001 1\n\r");
    // The pieces are written apart, so at least two reads find data.
    EXPECT_GE(reads_with_data, 2);

    port.Output("K\rC\r");
    ASSERT_TRUE(instrument.wait_for_commands(3, 1s));
    const auto transcript = instrument.transcript();
    ASSERT_EQ(transcript.size(), 3u);
    EXPECT_EQ(transcript[0].command, "V");
    EXPECT_EQ(transcript[0].reply, "V ZUNA V4.4 SN00001 1");
    EXPECT_EQ(transcript[1].command, "K");
    EXPECT_EQ(transcript[2].command, "C");
    EXPECT_GE(transcript[0].received, instrument.started());
    // handle returns only after both 40 ms gaps, so the "K" is taken from the line at least 80 ms
    // after the "V".
    EXPECT_GE(transcript[1].received - transcript[0].received, 80ms);  // after the split reply

    instrument.vanish();
    EXPECT_TRUE(instrument.vanished());
    EXPECT_THROW(port.Input(), Comm_Error);
}
