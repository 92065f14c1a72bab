/*
 * Maps COM numbers to serial device paths and builds the list of present ports as (value name, COM
 * name) pairs. Each mapping goes through a fixed table of three device kinds, each owning a block
 * of 100 COM numbers, plus a block from 301 for paths given by name, so a number's device follows
 * from arithmetic alone. The sources behind the mapping (tty folder, device folder, named paths)
 * are read from the environment on first use and cached under a mutex. set_serial_port_sources
 * replaces them, which points both the list and the lookup at other folders.
 */
#include "platform/serial/serial_port_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <mutex>

namespace {

// Caps each kind's device numbers, so ttyS100 and above, and named paths past the hundredth, get
// no COM number.
constexpr int Ports_Per_Kind = 100;

struct Port_Kind {
    QString device;      // "ttyS"
    QString value_name;  // "\Device\Serial"
    int first_com;
};

const std::array<Port_Kind, 3>& system_kinds()
{
    static const std::array<Port_Kind, 3> kinds = {{
        {"ttyS", "\\Device\\Serial", 1},
        {"ttyUSB", "\\Device\\VCP", 101},
        {"ttyACM", "\\Device\\USBSerial", 201},
    }};
    return kinds;
}

constexpr int First_Named_Com = 301;
const QString Named_Value_Name = "\\Device\\NamedSerial";

// A legacy UART slot without hardware reports type 0.
bool unused_uart(const QString& tty_dir)
{
    QFile type(tty_dir + "/type");
    return type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "0";
}

std::mutex sources_mutex;
std::optional<Serial_Port_Sources> chosen_sources;

} // namespace

Serial_Port_Sources system_serial_port_sources()
{
    Serial_Port_Sources sources;
    // Empty pieces from "::" or a leading or trailing ':' are dropped, so they take no COM number.
    sources.named = qEnvironmentVariable(Named_Ports_Variable).split(u':', Qt::SkipEmptyParts);
    return sources;
}

Serial_Port_Sources serial_port_sources()
{
    std::lock_guard lock(sources_mutex);
    if (!chosen_sources)
        chosen_sources = system_serial_port_sources();
    return *chosen_sources;
}

void set_serial_port_sources(const Serial_Port_Sources& sources)
{
    std::lock_guard lock(sources_mutex);
    chosen_sources = sources;
}

std::optional<QList<Serial_Port_Value>> read_serial_port_list(const Serial_Port_Sources& sources)
{
    const QDir ttys(sources.sys_class_tty);
    // A missing tty folder still gives a list when named paths exist; then only the named ports
    // appear.
    if (!ttys.exists() && sources.named.isEmpty())
        return std::nullopt;

    QList<Serial_Port_Value> ports;
    for (int i = 0; i < sources.named.size() && i < Ports_Per_Kind; ++i)
        ports.append({Named_Value_Name + QString::number(i), "COM" + QString::number(First_Named_Com + i)});

    const QStringList entries = ttys.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const Port_Kind& kind : system_kinds()) {
        // The number must follow the kind's name directly, so the ttyS pattern matches ttyS3 but
        // not ttySAC0.
        const QRegularExpression pattern('^' + kind.device + "(\\d+)$");
        std::vector<int> numbers;
        for (const QString& entry : entries) {
            const auto match = pattern.match(entry);
            if (!match.hasMatch())
                continue;
            const QString dir = ttys.filePath(entry);
            // Entries without a device/driver path are skipped.
            if (!QFileInfo::exists(dir + "/device/driver"))
                continue;
            if (kind.device == "ttyS" && unused_uart(dir))
                continue;
            bool ok = false;
            const int n = match.captured(1).toInt(&ok);
            if (ok && n < Ports_Per_Kind)
                numbers.push_back(n);
        }
        // Directory order is not numeric, so the numbers are sorted to put ttyS2 before ttyS10.
        std::sort(numbers.begin(), numbers.end());
        for (int n : numbers)
            ports.append({kind.value_name + QString::number(n), "COM" + QString::number(kind.first_com + n)});
    }
    return ports;
}

std::optional<QList<Serial_Port_Value>> read_serial_port_list()
{
    return read_serial_port_list(serial_port_sources());
}

QString serial_port_device(int com, const Serial_Port_Sources& sources)
{
    // For example, COM105 falls in the block from 101 and gives dev/ttyUSB4, and COM303 gives the
    // third named path.
    for (const Port_Kind& kind : system_kinds())
        if (com >= kind.first_com && com < kind.first_com + Ports_Per_Kind)
            return sources.dev + '/' + kind.device + QString::number(com - kind.first_com);
    const int named = com - First_Named_Com;
    // The named index must lie within both the given paths and the block of 100.
    if (named >= 0 && named < std::min<int>(sources.named.size(), Ports_Per_Kind))
        return sources.named[named];
    return {};
}

QString serial_port_device(int com)
{
    return serial_port_device(com, serial_port_sources());
}
