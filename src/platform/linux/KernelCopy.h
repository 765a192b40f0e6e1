#pragma once

// The system calls behind OutputFile::CopyFrom, replaceable so that a test can make the faster ones fail and reach
// every slower way on whatever file system it runs.

#include <sys/types.h>

#include <functional>

namespace quorvel::platform {

struct KernelCopyCalls
{
    // ioctl(FICLONE): the target shares the source's blocks. 0 or -1 with errno.
    std::function<int(int targetFd, int sourceFd)> clone;
    // copy_file_range with explicit offsets, which it advances. Bytes copied, 0 at the end, or -1 with errno.
    std::function<ssize_t(int sourceFd, off_t* sourceOffset, int targetFd, off_t* targetOffset, size_t length)>
        copyRange;
};

// The calls in use; a test replaces members and puts the saved value back afterwards.
KernelCopyCalls& kernelCopySystemCalls();

} // namespace quorvel::platform
