#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

/** Root writes into read-only folders regardless of their mode; dropping the override
    capabilities for the scope lets a test see what any other user sees. */
class ScopedNoPermissionOverride
{
public:
    ScopedNoPermissionOverride()
    {
        if (syscall (SYS_capget, &header, saved) != 0)
            return;

        __user_cap_data_struct reduced[2] { saved[0], saved[1] };
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        dropped = syscall (SYS_capset, &header, reduced) == 0;
    }

    ~ScopedNoPermissionOverride()
    {
        if (dropped)
            syscall (SYS_capset, &header, saved);
    }

private:
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct saved[2] {};
    bool dropped = false;
};
