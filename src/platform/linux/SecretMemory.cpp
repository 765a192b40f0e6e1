#include "SecretMemory.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <string.h>

namespace quorvel::platform {

bool disableCoreDumps()
{
    const rlimit none {0, 0};
    const bool noCore = ::setrlimit(RLIMIT_CORE, &none) == 0;
    // Also covers a core pattern that pipes to a program (which ignores the size limit) and ptrace by the user's
    // other processes.
    const bool notDumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return noCore && notDumpable;
}

bool lockInMemory(const void* data, std::size_t size)
{
    return size == 0 || ::mlock(data, size) == 0;
}

void unlockFromMemory(const void* data, std::size_t size)
{
    if (size > 0)
        ::munlock(data, size);
}

void zeroSharedString(QString& text)
{
    // Strings from literals live in read-only memory and hold no secret; they have no buffer of their own.
    if (!text.isEmpty() && text.data_ptr().isMutable()) {
        void* characters = const_cast<QChar*>(text.constData());
        ::explicit_bzero(characters, std::size_t(text.size()) * sizeof(QChar));
    }
    text.clear();
}

} // namespace quorvel::platform
