#pragma once
// The capabilities that let root read and write whatever a file's
// permissions say, and giving them up for good.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

inline bool holds_file_privileges()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned file_capabilities =
        (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER) | (1u << CAP_CHOWN);
    return (data[0].effective & file_capabilities) != 0;
}

// Gives up every capability; false when they could not all be given up.
inline bool give_up_privileges()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[2]{};
    return ::syscall(SYS_capset, &header, none) == 0 && !holds_file_privileges();
}
