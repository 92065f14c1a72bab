/*
 * Checks how serial ports are listed and numbered from a sysfs-like tty folder and a list of named
 * paths. read_serial_port_list gives each device a Windows-style name and a COM number in blocks
 * by kind: named paths from COM301, ttyS from COM1, ttyUSB from COM101 and ttyACM from COM201.
 * serial_port_device maps a COM number back to a path, and system_serial_port_sources builds the
 * sources from the real system and an environment variable.
 */
#include "platform/serial/serial_port_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A /sys/class/tty of a few devices: `driver` gives the device a driver,
// `type` writes the UART type file.
void add_tty(const QDir& root, const QString& name, bool driver, const char* type = nullptr)
{
    // Creating a driver folder under device is what makes an entry count; the type file is written
    // only when a type is given.
    root.mkpath(name + (driver ? "/device/driver" : "/device"));
    if (type) {
        QFile file(root.filePath(name + "/type"));
        file.open(QIODevice::WriteOnly);
        file.write(type);
    }
}

} // namespace

TEST(SerialPortList, NamedPortsFirstThenSystemPortsWithADriverByKindAndNumber)
{
    QTemporaryDir sys;
    const QDir root(sys.path());
    add_tty(root, "ttyUSB0", true);
    add_tty(root, "ttyS10", true, "4\n");
    add_tty(root, "ttyS0", true, "4\n");
    add_tty(root, "ttyS1", true, "0\n");  // an unused legacy slot
    add_tty(root, "ttyUSB1", false);      // no driver
    add_tty(root, "ttyACM2", true);
    add_tty(root, "tty0", true);          // a console, not a serial port
    add_tty(root, "console", true);

    Serial_Port_Sources sources;
    sources.sys_class_tty = sys.path();
    sources.named = {"/dev/pts/4", "/dev/my_adapter"};
    const auto list = read_serial_port_list(sources);
    ASSERT_TRUE(list);
    // ttyS1 drops out for type 0, ttyUSB1 for lacking a driver, and tty0 and console as not
    // serial. The order is named, ttyS, ttyUSB, ttyACM, each by number, so ttyS10 (COM11) follows
    // ttyS0 (COM1).
    const QList<Serial_Port_Value> expected = {
        {"\\Device\\NamedSerial0", "COM301"}, {"\\Device\\NamedSerial1", "COM302"},
        {"\\Device\\Serial0", "COM1"},        {"\\Device\\Serial10", "COM11"},
        {"\\Device\\VCP0", "COM101"},         {"\\Device\\USBSerial2", "COM203"},
    };
    EXPECT_EQ(*list, expected);
}

TEST(SerialPortList, EveryComNumberNamesOneDevice)
{
    Serial_Port_Sources sources;
    sources.dev = "/dev";
    sources.named = {"/dev/pts/4", "/tmp/port"};
    // Each kind owns a block of a hundred: ttyS n is COM n+1, ttyUSB n is COM 101+n, ttyACM n is
    // COM 201+n, and named path k is COM 301+k. Numbers with no device give an empty path, e.g.
    // COM303 when only two named paths exist.
    const std::pair<int, QString> cases[] = {
        {1, "/dev/ttyS0"},     {11, "/dev/ttyS10"},   {100, "/dev/ttyS99"},     {101, "/dev/ttyUSB0"},
        {200, "/dev/ttyUSB99"}, {203, "/dev/ttyACM2"}, {301, "/dev/pts/4"},     {302, "/tmp/port"},
        {303, ""},             {0, ""},               {-1, ""},                 {401, ""},
    };
    for (const auto& [com, device] : cases)
        EXPECT_EQ(serial_port_device(com, sources), device) << "COM" << com;
}

TEST(SerialPortList, NoTtyFolderAndNoNamedPortMeansNoListAtAll)
{
    Serial_Port_Sources sources;
    sources.sys_class_tty = "/nonexistent/sys/class/tty";
    // Without the tty folder and with no named path the result is absent, not an empty list; a
    // single named path is enough to give a list.
    EXPECT_FALSE(read_serial_port_list(sources));

    sources.named = {"/dev/pts/9"};
    const auto list = read_serial_port_list(sources);
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, QList<Serial_Port_Value>({{"\\Device\\NamedSerial0", "COM301"}}));
}

TEST(SerialPortList, NamedPortsComeFromTheEnvironment)
{
    const QByteArray saved = qgetenv(Named_Ports_Variable);
    // Paths split on ':' with the empty piece dropped, so the double colon yields two paths, and
    // the space stays inside the second.
    qputenv(Named_Ports_Variable, "/dev/pts/7::/tmp/sim port");
    const Serial_Port_Sources sources = system_serial_port_sources();
    // The variable is put back as it was, or unset if it was absent, right after the sources are
    // read.
    if (saved.isNull())
        qunsetenv(Named_Ports_Variable);
    else
        qputenv(Named_Ports_Variable, saved);

    EXPECT_EQ(sources.sys_class_tty, "/sys/class/tty");
    EXPECT_EQ(sources.dev, "/dev");
    EXPECT_EQ(sources.named, QStringList({"/dev/pts/7", "/tmp/sim port"}));
}
