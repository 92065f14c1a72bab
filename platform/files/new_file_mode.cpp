#include "platform/files/new_file_mode.h"

#include "platform/files/access_lists.h"
#include "platform/files/file_bytes.h"
#include "platform/files/named_files.h"

#include <QList>
#include <QtEndian>

#include <optional>

namespace {

constexpr mode_t Owner_Only = 0600;
constexpr mode_t Read_Write_For_All = 0666;

// The kernel's tags for the entries of an access control list.
enum : quint16 { User_Obj = 0x01, Group_Obj = 0x04, Mask = 0x10, Other = 0x20 };

// The mode a default access control list gives a file made with read and
// write for all: its owner, mask (group without one) and other entries,
// narrowed to read and write. None when the folder has no such list.
std::optional<mode_t> mode_from_default_list(const QByteArray& folder)
{
    const std::optional<QByteArray> list = access_list_at(folder, Default_Access_List);
    // A version, then entries of tag, permissions and id.
    constexpr qsizetype Header = 4;
    constexpr qsizetype Entry = 8;
    if (!list || list->size() < Header + Entry || (list->size() - Header) % Entry != 0)
        return std::nullopt;
    mode_t owner = 0, group = 0, mask = 0, other = 0;
    bool has_mask = false;
    for (qsizetype at = Header; at < list->size(); at += Entry) {
        const quint16 tag = qFromLittleEndian<quint16>(list->constData() + at);
        const mode_t permissions = qFromLittleEndian<quint16>(list->constData() + at + 2) & 07;
        if (tag == User_Obj)
            owner = permissions;
        else if (tag == Group_Obj)
            group = permissions;
        else if (tag == Mask) {
            mask = permissions;
            has_mask = true;
        } else if (tag == Other)
            other = permissions;
    }
    return ((owner << 6) | ((has_mask ? mask : group) << 3) | other) & Read_Write_For_All;
}

// The umask as the kernel reports it: reading it through umask() would
// change it for a moment under the program's other threads.
std::optional<mode_t> process_umask()
{
    const Unique_Fd status(::open("/proc/self/status", O_RDONLY | Named_File_Flags));
    const std::optional<QByteArray> bytes = status.valid() ? read_to_end(status.get(), 64 * 1024) : std::nullopt;
    if (!bytes)
        return std::nullopt;
    for (const QByteArray& line : bytes->split('\n')) {
        if (!line.startsWith("Umask:"))
            continue;
        bool octal = false;
        const uint mask = line.mid(6).trimmed().toUInt(&octal, 8);
        return octal ? std::optional(mode_t(mask & 0777)) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

mode_t new_file_mode(const QByteArray& folder)
{
    if (const std::optional<mode_t> mode = mode_from_default_list(folder))
        return *mode;
    const std::optional<mode_t> mask = process_umask();
    return mask ? Read_Write_For_All & ~*mask : Owner_Only;
}
