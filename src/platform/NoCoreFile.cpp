#include "platform/NoCoreFile.h"

#include <sys/prctl.h>
#include <sys/resource.h>

void TurnOffCoreFiles() {
    // Lowering a limit and giving up dumpability need no privilege: neither fails.
    const struct rlimit none = {0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}
