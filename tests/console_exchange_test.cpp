// The console's exchange with the instrument: time limits, replies in
// pieces, self-test replies, refusals, a vanished port and its re-opening.
#include "service/console_exchange.h"
#include "tests/sim_ports.h"
#include "tests/sim_usb_port.h"

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Commands = std::vector<std::string>;

namespace {

// Port_Error and Link_Error are globals that make Send_Command refuse. They are cleared before and
// after each test so one test's failure state cannot leak into another.
class ConsoleExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        Port_Error = 0;
        Link_Error = 0;
    }
    void TearDown() override
    {
        Port_Error = 0;
        Link_Error = 0;
    }

    // Sets the port number first, then opens the port.
    static void open(TMSComm& comm, int port)
    {
        comm.Set_CommPort(port);
        comm.Set_PortOpen(true);
    }
};

} // namespace

// Each reply must arrive inside its own time window. Three pieces sent 250 ms apart cannot all
// arrive before 500 ms. A reply that is 2500 ms late is dropped at about 2 s, leaving "\n\r". G1
// waits for its reply; G2 does not. A leading "TEST" reply is discarded and what follows is
// returned. With self_test_commands = 1, nothing else comes and the wait times out.
TEST_F(ConsoleExchange, RepliesArriveWithinTheirTimeLimits)
{
    const struct {
        const char* name;
        std::function<void(sim::Scenario&)> scenario;
        const char* command;
        QString reply;
        std::chrono::milliseconds at_least, at_most;
    } cases[] = {
        {"whole", [](sim::Scenario&) {}, "V\r", "V ZUNA V4.4 SN00001 1", 0ms, 700ms},
        {"in pieces", [](sim::Scenario& s) { s.on("V").split(3, 250ms); }, "V\r", "V ZUNA V4.4 SN00001 1", 500ms, 1500ms},
        {"what follows the end stays", [](sim::Scenario& s) { s.on("K").trailing("xy"); }, "K\r", "K 1xy", 0ms, 700ms},
        {"too late", [](sim::Scenario& s) { s.on("V").delay(2500ms); }, "V\r", "\n\r", 1700ms, 2300ms},
        {"self-test waits a minute", [](sim::Scenario& s) { s.on("G1").delay(2500ms); }, "G1\r", "G1", 2500ms, 3300ms},
        {"G2 does not", [](sim::Scenario& s) { s.on("G2").delay(2500ms); }, "G2\r", "\n\r", 1700ms, 2300ms},
        {"a self-test reply is dropped",
         [](sim::Scenario& s) { s.on("V").reply("TEST").trailing("ABCD\n\r").split(2, 400ms); }, "V\r", "ABCD", 400ms,
         1200ms},
        {"and nothing else comes", [](sim::Scenario& s) { s.self_test_commands = 1; }, "V\r", "\n\r", 1700ms, 2300ms},
    };
    for (const auto& c : cases) {
        sim::Scenario scenario;
        c.scenario(scenario);
        sim::Simulated_Instrument instrument(scenario);
        Sim_Ports ports({&instrument});
        TMSComm comm;
        open(comm, Sim_Ports::first_com);

        // Starting from "old" shows that every case overwrites the reply, a timeout included.
        QString reply = "old";
        const auto start = Clock::now();
        EXPECT_TRUE(Send_Command(comm, c.command, reply)) << c.name;
        const auto took = Clock::now() - start;
        EXPECT_EQ(reply, c.reply) << c.name;
        EXPECT_GE(took, c.at_least) << c.name;
        EXPECT_LE(took, c.at_most) << c.name;
        EXPECT_EQ(Link_Error, 0) << c.name;
        // The instrument records each command without its "\r", exactly once.
        EXPECT_EQ(instrument.commands().size(), 1u) << c.name;
    }
}

// While either error flag is set, ordinary commands fail and set Link_Error to 1. G1 and G2 return
// true and clear it. In every case nothing reaches the instrument and the reply stays as it was.
TEST_F(ConsoleExchange, FailedLinksRefuseEverythingButTheSelfTest)
{
    sim::Simulated_Instrument instrument;
    Sim_Ports ports({&instrument});
    TMSComm comm;
    open(comm, Sim_Ports::first_com);
    const struct {
        uint8_t port_error;
        int32_t link_error;
        const char* command;
        bool result;
    } cases[] = {
        {1, 0, "V\r", false}, {1, 0, "G1\r", true}, {1, 0, "G2\r", true},
        {0, 1, "M\r", false}, {0, 1, "G1\r", true}, {1, 1, "G2\r", true},
    };
    for (const auto& c : cases) {
        Port_Error = c.port_error;
        Link_Error = c.link_error;
        QString reply = "old";
        EXPECT_EQ(Send_Command(comm, c.command, reply), c.result) << c.command;
        EXPECT_EQ(reply, "old") << "nothing is sent, the reply stays";
        EXPECT_EQ(Link_Error, c.result ? 0 : 1) << c.command;
    }
    EXPECT_TRUE(instrument.commands().empty());
}

// A port that vanishes during M fails that exchange and is closed.
TEST_F(ConsoleExchange, AVanishedPortFailsOnceAndStaysClosed)
{
    sim::Scenario scenario;
    scenario.on("M").vanish();
    sim::Simulated_Instrument instrument(scenario);
    Sim_Ports ports({&instrument});
    TMSComm comm;
    open(comm, Sim_Ports::first_com);

    QString reply;
    EXPECT_FALSE(Send_Command(comm, "M\r", reply));
    EXPECT_EQ(Link_Error, 1) << "a vanished port is a failed exchange";
    EXPECT_FALSE(comm.PortOpen());
    // Link_Error is cleared so the fast failure of V can only come from the closed port, not from
    // the refusal rule.
    Link_Error = 0;
    const auto start = Clock::now();
    EXPECT_FALSE(Send_Command(comm, "V\r", reply));
    EXPECT_LT(Clock::now() - start, 100ms);
    EXPECT_EQ(instrument.commands(), Commands{"M"});
}

// The wait callback is handed 250 ms or 100 ms. The port reappears during the third poll, and a
// fourth wait is the pause before opening. The reopened port sends "B" to the new instrument and
// clears both error flags.
TEST_F(ConsoleExchange, ReopenWaitsForThePortToComeBack)
{
    Sim_Usb_Port usb;
    auto first = std::make_unique<sim::Simulated_Instrument>();
    usb.plug(*first);
    TMSComm comm;
    open(comm, Sim_Usb_Port::com);
    usb.unplug();
    // Vanishing after the unplug makes sure the first instrument cannot answer the reopened port.
    first->vanish();

    sim::Simulated_Instrument second;
    int polls = 0;
    const auto wait = [&](std::chrono::milliseconds poll) {
        EXPECT_TRUE(poll == 250ms || poll == 100ms) << poll.count();
        if (++polls == 3)
            usb.plug(second);  // plugged in again during the third poll
        return true;
    };
    Port_Error = 1;
    Link_Error = 1;
    EXPECT_TRUE(Reopen_Port(comm, wait));
    EXPECT_EQ(polls, 4) << "three polls of the list, the pause before opening";
    EXPECT_TRUE(comm.PortOpen());
    EXPECT_EQ(comm.CommPort(), Sim_Usb_Port::com);
    EXPECT_EQ(second.commands(), Commands{"B"});
    EXPECT_EQ(Port_Error, 0);
    EXPECT_EQ(Link_Error, 0);
}

// The callback returning false on its second call stops Reopen_Port, which then fails and leaves
// the port closed.
TEST_F(ConsoleExchange, ReopenStopsWhenAskedAndFailsWhenThePortCannotOpen)
{
    Sim_Usb_Port usb;
    TMSComm comm;
    comm.Set_CommPort(Sim_Usb_Port::com);
    int polls = 0;
    EXPECT_FALSE(Reopen_Port(comm, [&](std::chrono::milliseconds) { return ++polls < 2; }));
    EXPECT_EQ(polls, 2);
    EXPECT_FALSE(comm.PortOpen());

    // The port stays away all ten seconds: it is opened all the same, and fails.
    const auto start = Clock::now();
    // With real sleeps and no port, polling lasts ten seconds before the open is tried anyway and
    // fails, so the total falls between 10 s and 11 s.
    EXPECT_FALSE(Reopen_Port(comm, [](std::chrono::milliseconds poll) {
        std::this_thread::sleep_for(poll);
        return true;
    }));
    const auto took = Clock::now() - start;
    EXPECT_GE(took, 10s);
    EXPECT_LT(took, 11s);
    EXPECT_FALSE(comm.PortOpen());
}
