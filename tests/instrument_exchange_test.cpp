// The exchange rules against the simulated instrument.
#include "run/instrument_exchange.h"
#include "run/instrument_protocol.h"
#include "tests/sim_ports.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The second value is the time limit the silence test measures against, and the third whether
// self-test replies are dropped, as the self-test case varies it.
constexpr Exchange_Timing Quick{10ms, 400ms, false};

// One simulated instrument on an open port.
struct Line {
    explicit Line(sim::Scenario scenario = {})
        : instrument(std::move(scenario)), ports({&instrument})
    {
        port.Set_CommPort(Sim_Ports::first_com);
        port.Set_PortOpen(true);
    }
    // Declared before ports, which is given its address, so it is built first.
    sim::Simulated_Instrument instrument;
    Sim_Ports ports;
    TMSComm port;
};

} // namespace

TEST(InstrumentExchange, ReplyInPiecesIsJoinedAndTextAfterTheMarkerStays)
{
    sim::Scenario s;
    // The identity reply arrives in four pieces 30 ms apart and must come back whole; the key
    // reply is followed by extra text after its marker.
    s.on("V").split(4, 30ms);
    s.on("K").trailing("xyz");
    Line line(s);

    const Exchange_Result identity = exchange(line.port, command_text("V"), Quick);
    EXPECT_FALSE(identity.timed_out);
    // The reply keeps the echoed command letter in front.
    EXPECT_EQ(identity.reply, "V ZUNA V4.4 SN00001 1");

    const Exchange_Result key = exchange(line.port, command_text("K"), Quick);
    EXPECT_EQ(key.reply, "K 1xyz");
}

TEST(InstrumentExchange, EveryModelIsKnownByItsIdentityReply)
{
    for (const Instrument_Model& model : instrument_models()) {
        sim::Scenario s;
        s.profile = sim::profile(model.identity.toStdString());
        Line line(s);
        const auto found = model_in_reply(exchange(line.port, command_text("V"), Quick).reply);
        ASSERT_TRUE(found) << model.identity.toStdString();
        EXPECT_EQ(found->identity, model.identity);
        // Only V3.0 positions in mode 0, and only V3.4 and V4.4 echo.
        EXPECT_EQ(found->positioning_mode, model.identity == "ZUNA V3.0" ? 0 : 1);
        EXPECT_EQ(found->echoes, model.identity == "ZUNA V3.4" || model.identity == "ZUNA V4.4");
    }
}

TEST(InstrumentExchange, ProgressAboveNinetySevenGoesOutAsNinetySeven)
{
    Line line;
    const QString command = command_text("W", {clamp_percent("100"), clamp_percent("97")});
    const Exchange_Result result = exchange_with_resend(line.port, command, true);
    EXPECT_EQ(result.reply, "W 97 97");
    // One send only: the reply echoes the clamped command in full, so no resend is made.
    EXPECT_EQ(line.instrument.commands(), (std::vector<std::string>{"W 97 97"}));
}

TEST(InstrumentExchange, SilenceTimesOutOnTheSteadyClock)
{
    sim::Scenario s;
    s.on("M").silence();
    Line line(s);
    const auto start = std::chrono::steady_clock::now();
    const Exchange_Result result = exchange(line.port, command_text("M"), Quick);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(result.timed_out);
    EXPECT_EQ(result.reply, "");
    EXPECT_GE(took, Quick.limit);
    // The wait lasts at least the limit and ends within 300 ms after it.
    EXPECT_LT(took, Quick.limit + 300ms);
}

TEST(InstrumentExchange, LateReplyOfAnEarlierCommandIsFlushed)
{
    sim::Scenario s;
    s.on("X").delay(100ms);
    Line line(s);
    // The 30 ms limit is shorter than the 100 ms delay, so X times out and its reply comes late;
    // the next exchange must discard it and return only the reply to K.
    EXPECT_TRUE(exchange(line.port, command_text("X"), {10ms, 30ms, false}).timed_out);
    std::this_thread::sleep_for(200ms);  // "X\n\r" arrives meanwhile
    EXPECT_EQ(exchange(line.port, command_text("K"), Quick).reply, "K 1");
}

TEST(InstrumentExchange, SelfTestRepliesAreDroppedWhereTheRulesSaySo)
{
    for (const bool drop : {false, true}) {
        sim::Scenario s;
        s.self_test_commands = 1;
        Line line(s);
        // The first command is answered with a TEST reply: when dropped, nothing else comes before
        // the limit, and when kept, it is the reply.
        const Exchange_Result result = exchange(line.port, command_text("V"), {10ms, 300ms, drop});
        EXPECT_EQ(result.timed_out, drop);
        EXPECT_EQ(result.reply, drop ? "" : "TEST");
    }
}

TEST(InstrumentExchange, RunResendsOnceAfterNotUnderstoodOrAWrongEcho)
{
    struct Case {
        const char* profile;
        const char* command;
        std::function<void(sim::Override&)> change;
        int occurrence;
        size_t sends;
        const char* reply;
    };
    // Occurrence 1 changes only the first send, so the resend gets the normal reply. With 0 the
    // resend fails as well and its reply is returned, still after only two sends. Where the echo
    // is not checked, no resend happens.
    const Case cases[] = {
        {"ZUNA V4.4", "M", [](sim::Override& o) { o.not_understood(); }, 1, 2, "M 0 0 0 0 0 0 0 0"},
        {"ZUNA V4.4", "M", [](sim::Override& o) { o.not_understood(); }, 0, 2, "?"},
        {"ZUNA V4.4", "K", [](sim::Override& o) { o.wrong_echo(); }, 1, 2, "K 1"},
        {"ZUNA V4.4", "K", [](sim::Override& o) { o.wrong_echo(); }, 0, 2, "# 1"},
        {"ZUNA V3.3", "K", [](sim::Override& o) { o.wrong_echo(); }, 0, 1, "#"},  // no echo to check
        {"ZUNA V4.4", "S", [](sim::Override& o) { o.wrong_echo(); }, 0, 1, "# 10 1"},  // "S" is not compared
    };
    for (const Case& c : cases) {
        sim::Scenario s;
        s.profile = sim::profile(c.profile);
        c.change(s.on(c.command, c.occurrence));
        Line line(s);
        const QString command = QString(c.command) == "S" ? command_text("S", {"10"}) : command_text(c.command);
        const Exchange_Result result =
            exchange_with_resend(line.port, command, model_in_reply(QString(c.profile))->echoes);
        EXPECT_EQ(result.reply, c.reply) << c.profile << " " << c.command;
        EXPECT_EQ(line.instrument.commands().size(), c.sends) << c.profile << " " << c.command;
    }
}

TEST(InstrumentExchange, StoppedWaitEndsAtOnceWithoutAResend)
{
    sim::Scenario s;
    s.on("M").silence();
    Line line(s);
    const Exchange_Result result =
        exchange_with_resend(line.port, command_text("M"), true, [](std::chrono::milliseconds) { return false; });
    EXPECT_TRUE(result.stopped);
    EXPECT_TRUE(result.timed_out);
    // Waiting for the first command and then 50 ms more gives a resend time to show up if one were
    // made.
    ASSERT_TRUE(line.instrument.wait_for_commands(1, 1s));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(line.instrument.commands().size(), 1u);
}

TEST(InstrumentExchange, PortVanishingMidExchangeRaisesAndClosesThePort)
{
    sim::Scenario s;
    s.on("V").vanish();
    Line line(s);
    EXPECT_THROW(exchange(line.port, command_text("V"), Quick), Comm_Error);
    // Once the port vanishes the exchange throws, and the port is left closed.
    EXPECT_FALSE(line.port.PortOpen());
}
