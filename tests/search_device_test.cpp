// The instrument search and the link check against simulated instruments.
#include "app/main_globals.h"
#include "platform/widgets/message_boxes.h"
#include "run/search_device.h"
#include "tests/sim_ports.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Commands = std::vector<std::string>;

namespace {

class SearchDevice : public ::testing::Test {
protected:
    // Each test starts with no last port, no port list and MSComm closed.
    void SetUp() override
    {
        Com_Port = -1;
        Com_List.clear();
        MSComm.Set_PortOpen(false);
    }
    void TearDown() override
    {
        EXPECT_FALSE(MSComm.PortOpen()) << "the search leaves the port closed";
        // Com_List is cleared again because Search_Device can fill it.
        Com_Port = -1;
        Com_List.clear();
    }

    struct Outcome {
        bool found;
        int port;
        bool self_test;
        std::chrono::milliseconds took;
    };
    // Runs Search_Device once and times it. Port -1 and self_test true are set first, so each test
    // sees both overwritten.
    static Outcome search()
    {
        Outcome o{false, -1, true, {}};
        const auto start = std::chrono::steady_clock::now();
        o.found = Search_Device(o.port, o.self_test);
        o.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        return o;
    }
};

// Builds a scenario whose instrument answers V with the given text instead of its identity.
sim::Scenario answering_v(const std::string& reply)
{
    sim::Scenario s;
    s.on("V").reply(reply);
    return s;
}

} // namespace

TEST_F(SearchDevice, PortListValuesQualifyByNameAndData)
{
    // Here the Modem entry is left out by its name and TTY2 by its data. COMabc stays in the list
    // with port number 0.
    const QList<Serial_Port_Value> list = {
        {"\\Device\\Serial0", "COM1"},    {"\\Device\\VCP0", "COM7"},   {"\\Device\\Serial1", "TTY2"},
        {"\\Device\\Modem0", "COM9"},     {"\\Device\\COMX", "COMabc"}, {"\\Device\\USBSerial3", "COM204"},
        {"\\Device\\NamedSerial0", "COM301"},
    };
    const Port_Candidates candidates = candidate_ports(list);
    EXPECT_EQ(candidates.ports, (std::vector<int>{1, 7, 0, 204, 301}));
    EXPECT_EQ(candidates.names, QStringList({"COM1", "COM7", "COMabc", "COM204", "COM301"}));
}

// There is no cap on the count: all 45 ports are kept in list order.
TEST_F(SearchDevice, MoreThanThirtyPortsAreAllKept)
{
    QList<Serial_Port_Value> list;
    for (int n = 0; n < 45; ++n)
        list.append({"\\Device\\Serial" + QString::number(n), "COM" + QString::number(n + 1)});
    const Port_Candidates candidates = candidate_ports(list);
    ASSERT_EQ(candidates.ports.size(), 45u);
    EXPECT_EQ(candidates.ports.front(), 1);
    EXPECT_EQ(candidates.ports.back(), 45);
}

TEST_F(SearchDevice, NoListAndNoLastPortFailsAtOnce)
{
    // No port source and a Com_Port of -1, so nothing is tried.
    Sim_Ports ports(Sim_Ports::none());
    Com_List = {"COM9"};

    const Outcome o = search();
    EXPECT_FALSE(o.found);
    // A failed search reports port 1 and no self-test, and leaves Com_List as it was.
    EXPECT_EQ(o.port, 1);
    EXPECT_FALSE(o.self_test);
    EXPECT_LT(o.took, 100ms);
    EXPECT_EQ(Com_List, QStringList({"COM9"})) << "without a list Com_List stays";
}

TEST_F(SearchDevice, WithoutAListOnlyTheLastPortIsTriedWithTheShortWait)
{
    sim::Simulated_Instrument instrument;
    QTemporaryDir dev;
    // The simulated port is linked as ttyS4 in a temporary directory, which becomes the only port
    // source.
    ASSERT_TRUE(QFile::link(QString::fromStdString(instrument.port()), dev.filePath("ttyS4")));
    Serial_Port_Sources sources = Sim_Ports::none();
    sources.dev = dev.path();
    Sim_Ports ports(sources);
    Com_Port = 5;  // /dev/ttyS4

    const Outcome o = search();
    EXPECT_TRUE(o.found);
    EXPECT_EQ(o.port, 5);
    EXPECT_FALSE(o.self_test);
    // Trying the last port alone takes the short wait, at least 600 ms and under 1.5 s, and sends
    // a single V.
    EXPECT_GE(o.took, 600ms);
    EXPECT_LT(o.took, 1500ms);
    EXPECT_EQ(instrument.commands(), Commands{"V"});
}

TEST_F(SearchDevice, ListedPortNeedsTheLongWaitAndFillsComList)
{
    sim::Simulated_Instrument instrument;
    Sim_Ports ports({&instrument});

    const Outcome o = search();
    EXPECT_TRUE(o.found);
    EXPECT_EQ(o.port, 301);
    // A port found through the list takes the longer wait, between 2.1 and 3 s, and its name is
    // added to Com_List.
    EXPECT_GE(o.took, 2100ms);
    EXPECT_LT(o.took, 3000ms);
    EXPECT_EQ(Com_List, QStringList({"COM301"}));
    EXPECT_EQ(instrument.commands(), Commands{"V"});
}

TEST_F(SearchDevice, IdentityOrSelfTestReplyCountsAsFound)
{
    struct Case {
        const char* name;
        sim::Scenario scenario;
        bool self_test;
    };
    sim::Scenario in_self_test;
    in_self_test.self_test_commands = 1;
    // Any reply containing ZUNA counts as found, and so does the self-test reply, which also sets
    // self_test.
    const Case cases[] = {
        {"ZUNA V4.4", {}, false},
        {"ZUNA anywhere in the reply", answering_v("xx ZUNA yy"), false},
        {"TEST", in_self_test, true},
    };
    for (const Case& c : cases) {
        sim::Simulated_Instrument instrument(c.scenario);
        Sim_Ports ports({&instrument});
        Com_Port = 301;
        const Outcome o = search();
        EXPECT_TRUE(o.found) << c.name;
        EXPECT_EQ(o.port, 301) << c.name;
        EXPECT_EQ(o.self_test, c.self_test) << c.name;
        // Com_Port 301 is tried first, so each case ends within the short wait.
        EXPECT_LT(o.took, 1500ms) << c.name;
    }
}

// The last port is tried first and again in the list's order; a port that
// answers something else is passed over.
TEST_F(SearchDevice, PortAnsweringSomethingElseIsPassedOver)
{
    sim::Simulated_Instrument modem(answering_v("MODEM READY"));
    sim::Simulated_Instrument zuna;
    Sim_Ports ports({&modem, &zuna});
    Com_Port = 301;

    const Outcome o = search();
    EXPECT_TRUE(o.found);
    // The modem therefore gets two V commands and the instrument at 302 gets one, and both names
    // end up in Com_List.
    EXPECT_EQ(o.port, 302);
    EXPECT_EQ(modem.commands(), (Commands{"V", "V"}));
    EXPECT_EQ(zuna.commands(), Commands{"V"});
    EXPECT_EQ(Com_List, QStringList({"COM301", "COM302"}));
}

TEST_F(SearchDevice, BusyPortIsPassedOver)
{
    sim::Simulated_Instrument held, free;
    Sim_Ports ports({&held, &free});
    // A second TMSComm holds port 301 open, standing for another program. The held port receives
    // nothing and adds no wait.
    TMSComm other_program;
    other_program.Set_CommPort(301);
    other_program.Set_PortOpen(true);

    const Outcome o = search();
    EXPECT_TRUE(o.found);
    EXPECT_EQ(o.port, 302);
    EXPECT_TRUE(held.commands().empty());
    EXPECT_LT(o.took, 3000ms) << "a busy port costs no wait";
}

TEST_F(SearchDevice, PortVanishingDuringTheSearchIsPassedOver)
{
    sim::Scenario unplugged;
    // The first port disappears on V, and the search moves on to the second.
    unplugged.on("V").vanish();
    sim::Simulated_Instrument gone(unplugged), zuna;
    Sim_Ports ports({&gone, &zuna});
    Com_Port = 301;

    const Outcome o = search();
    EXPECT_TRUE(o.found);
    EXPECT_EQ(o.port, 302);
    EXPECT_TRUE(gone.vanished());
    EXPECT_LT(o.took, 5000ms);
}

TEST_F(SearchDevice, NothingAnsweringMeansNotFound)
{
    sim::Simulated_Instrument modem(answering_v("OK"));
    Sim_Ports ports({&modem});
    const Outcome o = search();
    EXPECT_FALSE(o.found);
    // A port that answers OK is not taken for the instrument, so the failure reports port 1 and no
    // self-test.
    EXPECT_EQ(o.port, 1);
    EXPECT_FALSE(o.self_test);
}

TEST_F(SearchDevice, LinkCheckReadsTheNumberOfTheGReply)
{
    struct Case {
        const char* name;
        sim::Scenario scenario;
        Link_State state;
    };
    sim::Scenario bad, silent, wordless;
    bad.link_status = 1;
    silent.on("G").silence();
    wordless.on("G").reply("1");  // "%s %d": the number is the word
    // G 0 is good and G 1 is bad. Silence, or a reply whose number cannot be read, also counts as
    // good.
    const Case cases[] = {
        {"G 0", {}, Link_State::Good},
        {"G 1", bad, Link_State::Bad},
        {"silence", silent, Link_State::Good},
        {"1", wordless, Link_State::Good},
    };
    for (const Case& c : cases) {
        sim::Simulated_Instrument instrument(c.scenario);
        Sim_Ports ports({&instrument});
        Com_Port = 301;
        EXPECT_EQ(Check_Link(false), c.state) << c.name;
        EXPECT_EQ(instrument.commands(), Commands{"G"}) << c.name;
        // The link check closes the port again in every case.
        EXPECT_FALSE(MSComm.PortOpen()) << c.name;
    }
}

TEST_F(SearchDevice, SelfTestWindowComesBeforeTheLinkCheck)
{
    sim::Simulated_Instrument instrument;
    Sim_Ports ports({&instrument});
    Com_Port = 301;
    Dialog_Script script;
    Commands seen_meanwhile;
    bool port_open_meanwhile = false;
    // The self-test window is answered while the check runs. The port is already open but G has
    // not been sent, so the window comes before the command.
    script.answer([&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "TForm_SelfTesting");
        seen_meanwhile = instrument.commands();
        port_open_meanwhile = MSComm.PortOpen();
        return int(QDialog::Accepted);
    });

    EXPECT_EQ(Check_Link(true), Link_State::Good);
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(seen_meanwhile.empty());
    EXPECT_TRUE(port_open_meanwhile);
    EXPECT_EQ(instrument.commands(), Commands{"G"});
}

TEST_F(SearchDevice, LinkCheckOnAVanishingOrBusyPortIsLost)
{
    sim::Scenario unplugged;
    unplugged.on("G").vanish();
    sim::Simulated_Instrument gone(unplugged);
    {
        Sim_Ports ports({&gone});
        Com_Port = 301;
        // A port that vanishes on G, or that another program holds open, gives Lost, and MSComm is
        // left closed either way.
        EXPECT_EQ(Check_Link(false), Link_State::Lost);
        EXPECT_FALSE(MSComm.PortOpen());
    }
    sim::Simulated_Instrument held;
    Sim_Ports ports({&held});
    TMSComm other_program;
    other_program.Set_CommPort(301);
    other_program.Set_PortOpen(true);
    EXPECT_EQ(Check_Link(false), Link_State::Lost);
    EXPECT_FALSE(MSComm.PortOpen());
}
