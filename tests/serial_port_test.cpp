/*
 * Tests TMSComm against a real pseudo-terminal and against the simulated instrument. The
 * pseudo-terminal's slave path is given as the only named port, COM301, so a test can read the
 * line settings and bytes from the master side. The tests cover raw line setup, reads limited by
 * InputLen, and the Comm_Error texts for missing, busy and vanished ports, including a lost port
 * closing itself.
 */
#include "platform/serial/serial_port.h"
#include "tests/sim_ports.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// A bare pseudo-terminal, so that a test sees the line from the far end.
struct Pty {
    // Opens a pseudo-terminal master and looks up its slave path; if any step fails, path stays
    // empty.
    Pty()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        char name[128] = {};
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            ptsname_r(master, name, sizeof name);
        path = name;
    }
    ~Pty() { ::close(master); }
    int master;
    QString path;
};

// Sources holding only the given paths, so the first of them is COM301.
Serial_Port_Sources named_only(const QStringList& paths)
{
    Serial_Port_Sources sources = Sim_Ports::none();
    sources.named = paths;
    return sources;
}

// Polls Input every 5 ms until `wanted` characters have come or `limit` passes, since a single
// read may return only part of what the far end wrote; returns whatever arrived.
QString read_within(TMSComm& port, qsizetype wanted, std::chrono::milliseconds limit = 1s)
{
    QString text;
    const auto until = std::chrono::steady_clock::now() + limit;
    while (text.size() < wanted && std::chrono::steady_clock::now() < until) {
        text += port.Input();
        std::this_thread::sleep_for(5ms);
    }
    return text;
}

::testing::AssertionResult raises(const std::function<void()>& call, const char* text)
{
    // Passes only when the call throws a Comm_Error whose text contains `text`; exceptions of
    // other types are not caught here.
    try {
        call();
    } catch (const Comm_Error& error) {
        if (QString(error.what()).contains(text))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "raised \"" << error.what() << "\"";
    }
    return ::testing::AssertionFailure() << "raised nothing";
}

} // namespace

TEST(SerialPort, OpensRawAt4800Baud8DataBitsNoParityOneStopBit)
{
    Pty far;
    Sim_Ports ports(named_only({far.path}));
    TMSComm port;
    port.Set_CommPort(301);
    port.Set_PortOpen(true);
    ASSERT_TRUE(port.PortOpen());

    // Raw mode: 4800 baud, 8 data bits, no parity, one stop bit, no hardware flow control, and no
    // line editing, echo, signals or CR/LF translation.
    termios line{};
    ASSERT_EQ(tcgetattr(far.master, &line), 0);
    EXPECT_EQ(cfgetospeed(&line), speed_t(B4800));
    EXPECT_EQ(cfgetispeed(&line), speed_t(B4800));
    EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(line.c_cflag & (PARENB | CSTOPB | CRTSCTS));
    EXPECT_FALSE(line.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(line.c_iflag & (ICRNL | INLCR | IXON));
    EXPECT_FALSE(line.c_oflag & OPOST);

    // CR and LF cross unchanged both ways, in code page 1251.
    port.Output("V\r");
    char sent[8] = {};
    // The short sleep lets both bytes reach the master before the single read.
    std::this_thread::sleep_for(20ms);
    ASSERT_EQ(::read(far.master, sent, sizeof sent), 2);
    EXPECT_EQ(std::string(sent, 2), "V\r");
    // Byte 0xC0 is the Cyrillic А in code page 1251; read_within waits until all 8 characters have
    // come.
    ASSERT_EQ(::write(far.master, "ZUNA \xc0\n\r", 8), 8);
    EXPECT_EQ(read_within(port, 8), "ZUNA А\n\r");
}

TEST(SerialPort, InputLenLimitsOneRead)
{
    Pty far;
    Sim_Ports ports(named_only({far.path}));
    TMSComm port;
    port.Set_CommPort(301);
    port.Set_PortOpen(true);
    ASSERT_EQ(::write(far.master, "abcdefgh", 8), 8);
    std::this_thread::sleep_for(20ms);
    // With InputLen 3 a read takes at most three characters; 0 takes everything waiting, and a
    // further read on the emptied line returns an empty string.
    port.Set_InputLen(3);
    EXPECT_EQ(port.Input(), "abc");
    port.Set_InputLen(0);
    EXPECT_EQ(port.Input(), "defgh");
    EXPECT_EQ(port.Input(), "");
}

TEST(SerialPort, MissingPortsRaiseInvalidPortNumber)
{
    QTemporaryDir dir;
    QFile plain(dir.filePath("not_a_tty"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // COM301 names a missing file and COM302 a plain file that is no terminal, while 0, -1, 303
    // and 401 name nothing; all six must fail in the same way and leave the port closed.
    Sim_Ports ports(named_only({dir.filePath("no_such_device"), plain.fileName()}));
    for (int com : {0, -1, 301, 302, 303, 401}) {
        TMSComm port;
        port.Set_CommPort(com);
        EXPECT_TRUE(raises([&] { port.Set_PortOpen(true); }, Comm_Invalid_Port)) << "COM" << com;
        EXPECT_FALSE(port.PortOpen());
        EXPECT_TRUE(raises([&] { port.Input(); }, Comm_Port_Not_Open));
        EXPECT_TRUE(raises([&] { port.Output("V\r"); }, Comm_Port_Not_Open));
    }
}

TEST(SerialPort, PortInUseRaisesPortAlreadyOpenUntilItIsClosed)
{
    sim::Simulated_Instrument instrument;
    Sim_Ports ports({&instrument});
    TMSComm first, second;
    first.Set_CommPort(301);
    second.Set_CommPort(301);
    first.Set_PortOpen(true);

    // Opening a port that another object holds, reopening an open port, or renumbering an open
    // port all raise the same error, and the refused renumbering keeps 301.
    EXPECT_TRUE(raises([&] { second.Set_PortOpen(true); }, Comm_Port_Already_Open));
    EXPECT_TRUE(raises([&] { first.Set_PortOpen(true); }, Comm_Port_Already_Open));
    EXPECT_TRUE(raises([&] { first.Set_CommPort(302); }, Comm_Port_Already_Open));
    EXPECT_EQ(first.CommPort(), 301);

    first.Set_PortOpen(false);
    first.Set_PortOpen(false);  // closing a closed port is no error
    second.Set_PortOpen(true);
    EXPECT_TRUE(second.PortOpen());
}

// A USB adapter pulled out: the first read or write fails, the port is closed,
// and every later call fails at once without touching the line.
TEST(SerialPort, VanishedPortFailsOnceAndIsClosed)
{
    const std::pair<const char*, std::function<void(TMSComm&)>> first_calls[] = {
        {"read", [](TMSComm& p) { p.Input(); }},
        {"write", [](TMSComm& p) { p.Output("V\r"); }},
    };
    for (const auto& [name, first_call] : first_calls) {
        sim::Simulated_Instrument instrument;
        Sim_Ports ports({&instrument});
        TMSComm port;
        port.Set_CommPort(301);
        port.Set_PortOpen(true);
        // The instrument goes away after the open, so the first read or write is the call that
        // discovers the loss.
        instrument.vanish();

        EXPECT_TRUE(raises([&] { first_call(port); }, Comm_Port_Lost)) << name;
        EXPECT_FALSE(port.PortOpen()) << name;
        const auto before = std::chrono::steady_clock::now();
        EXPECT_TRUE(raises([&] { port.Input(); }, Comm_Port_Not_Open)) << name;
        EXPECT_TRUE(raises([&] { port.Output("V\r"); }, Comm_Port_Not_Open)) << name;
        // The later calls must fail without waiting on the line, and 50 ms bounds that.
        EXPECT_LT(std::chrono::steady_clock::now() - before, 50ms);
        // The device is gone, so opening it again finds no valid port.
        EXPECT_TRUE(raises([&] { port.Set_PortOpen(true); }, Comm_Invalid_Port)) << name;
    }
}
