// quorvel-read-db: reads one received database for the programs, in a process of its own. It gets the file's bytes
// and its password on stdin and answers with the rows of the expected tables on stdout (ReadDbProtocol.h). Before it
// reads a byte it takes away what it does not need: no new privileges, a cap on its memory and CPU time, no core
// dumps, and a system-call filter that leaves reading stdin, writing stdout and stderr, memory and exiting. What a
// hostile file can reach in the database library stays in here; the caller turns a crash, a limit or a timeout into
// a refusal of the file.
#include "ImageReader.h"
#include "PageDecryption.h"
#include "ReadDbProtocol.h"

#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#ifdef QUORVEL_READER_SANITIZED
// The leak check at exit starts a tracer thread, which the system-call filter does not allow. (The sanitizers' shadow
// memory leaves no room for an address-space limit either: those builds run without one.)
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
#endif

namespace {

using namespace quorvel::readdb;

// Test hook: makes the reader fail in one of the ways the caller must survive.
constexpr const char* kFaultVariable = "QUORVEL_READ_DB_FAULT";

struct Options
{
    unsigned long memoryMib = 1024;
    unsigned long cpuSeconds = 60;
};

bool parseNumber(const char* text, unsigned long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtoul(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value > 0;
}

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        if (i + 1 < argc && std::strcmp(argv[i], kMemoryOption) == 0 && parseNumber(argv[i + 1], options.memoryMib))
            ++i;
        else if (i + 1 < argc && std::strcmp(argv[i], kCpuOption) == 0 && parseNumber(argv[i + 1], options.cpuSeconds))
            ++i;
        else
            return false;
    }
    return true;
}

bool limit(int resource, rlim_t value, rlim_t hard)
{
    const rlimit bound {value, hard};
    return setrlimit(resource, &bound) == 0;
}

bool limit(int resource, rlim_t value)
{
    return limit(resource, value, value);
}

bool allow(scmp_filter_ctx filter, int call)
{
    return seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) == 0;
}

// Reading stdin, writing stdout and stderr, memory without executable pages, signals to itself (abort), exit.
bool installSystemCallFilter()
{
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (!filter)
        return false;
    bool ok = seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(read), 1, SCMP_A0(SCMP_CMP_EQ, STDIN_FILENO)) == 0
        && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(write), 1, SCMP_A0(SCMP_CMP_EQ, STDOUT_FILENO)) == 0
        && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(write), 1, SCMP_A0(SCMP_CMP_EQ, STDERR_FILENO)) == 0
        && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(mmap), 1, SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0)) == 0
        && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(mprotect), 1, SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0))
            == 0;
    for (const int call : {SCMP_SYS(brk), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(madvise), SCMP_SYS(futex),
                           SCMP_SYS(rt_sigreturn), SCMP_SYS(rt_sigprocmask), SCMP_SYS(getpid), SCMP_SYS(gettid),
                           SCMP_SYS(tgkill), SCMP_SYS(clock_gettime), SCMP_SYS(exit), SCMP_SYS(exit_group)})
        ok = ok && allow(filter, call);
#ifdef QUORVEL_READER_SANITIZED
    // The sanitizers' runtime checks its signal stack and yields in its allocator's locks.
    for (const int call : {SCMP_SYS(sigaltstack), SCMP_SYS(sched_yield), SCMP_SYS(nanosleep), SCMP_SYS(clock_nanosleep),
                           SCMP_SYS(rt_sigaction), SCMP_SYS(prctl), SCMP_SYS(getrlimit), SCMP_SYS(prlimit64)})
        ok = ok && allow(filter, call);
#endif
    ok = ok && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return ok;
}

// At the CPU limit the kernel sends SIGXCPU, which ends the reader; a second later SIGKILL.
bool enterSandbox(const Options& options)
{
    const rlim_t memory = rlim_t(options.memoryMib) << 20;
    bool ok = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && limit(RLIMIT_CPU, rlim_t(options.cpuSeconds), rlim_t(options.cpuSeconds) + 1) && limit(RLIMIT_CORE, 0)
        && limit(RLIMIT_FSIZE, 0) && limit(RLIMIT_NOFILE, 3);
#ifndef QUORVEL_READER_SANITIZED
    // The sanitizers reserve terabytes of address space for their shadow memory.
    ok = ok && limit(RLIMIT_AS, memory);
#else
    (void)memory;
#endif
    return ok && installSystemCallFilter();
}

bool writeAll(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

bool readExactly(std::string& into, std::size_t size)
{
    const std::size_t start = into.size();
    into.resize(start + size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(STDIN_FILENO, into.data() + start + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += std::size_t(got);
    }
    return true;
}

struct Request
{
    std::string password;
    Limits limits;
    std::vector<ExpectedTable> schema;
    std::string file;
};

// The request up to the file's size is small; it is read in pieces, each checked before the next is asked for.
bool readRequest(Request& request, std::size_t memoryLimit)
{
    std::string head;
    std::size_t at = 0;
    const auto need = [&](std::size_t size) { return readExactly(head, size); };
    const auto u32 = [&](std::uint32_t& value) {
        if (!need(4))
            return false;
        Reader reader(head.data() + at, 4);
        value = reader.u32();
        at += 4;
        return true;
    };
    const auto u64 = [&](std::uint64_t& value) {
        if (!need(8))
            return false;
        Reader reader(head.data() + at, 8);
        value = reader.u64();
        at += 8;
        return true;
    };
    constexpr std::uint32_t kLongestName = 4096;
    const auto string = [&](std::string& value) {
        std::uint32_t size = 0;
        if (!u32(size) || size > kLongestName || !need(size))
            return false;
        value.assign(head, at, size);
        at += size;
        return true;
    };
    std::uint32_t magic = 0, version = 0, tables = 0;
    std::uint64_t fileSize = 0;
    if (!u32(magic) || magic != kMagic || !u32(version) || version != kVersion || !string(request.password)
        || !u32(request.limits.maxValueBytes) || !u64(request.limits.maxRowsPerTable) || !u64(request.limits.maxEntries)
        || !u64(request.limits.baseWork) || !u64(request.limits.workPerFileByte) || !u32(tables) || tables > 64)
        return false;
    for (std::uint32_t t = 0; t < tables; ++t) {
        ExpectedTable table;
        std::uint32_t columns = 0;
        if (!string(table.name) || !need(1))
            return false;
        table.optional = head[at++] != 0;
        if (!u32(columns) || columns > 100)
            return false;
        table.columns.resize(columns);
        for (std::string& column : table.columns) {
            if (!string(column))
                return false;
        }
        request.schema.push_back(std::move(table));
    }
    if (!u64(fileSize) || fileSize > memoryLimit)
        return false;
    request.file.reserve(std::size_t(fileSize));
    return readExactly(request.file, std::size_t(fileSize));
}

void applyFault(const std::string& fault)
{
    if (fault == "abort")
        std::abort();
    if (fault == "kill")
        std::raise(SIGKILL);
    if (fault == "hang") {
        volatile bool spinning = true;
        while (spinning) { }
    }
    if (fault == "memory") {
        std::vector<std::string> hoard;
        for (;;)
            hoard.emplace_back(std::size_t(1) << 20, 'm');
    }
    if (fault == "garbage") {
        const char junk[] = "R\x07\x00\x00\x00garbage that is no answer";
        writeAll(junk, sizeof junk);
        std::exit(0);
    }
    if (fault == "flood") {
        const std::string row(1 << 16, 'R');
        while (writeAll(row.data(), row.size())) { }
        std::exit(0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [%s N] [%s N] < request\n", argv[0], kMemoryOption, kCpuOption);
        return kExitBadRequest;
    }
    const char* faultSetting = std::getenv(kFaultVariable);
    const std::string fault = faultSetting ? faultSetting : "";
    try {
        prepareDecryption();
        prepareReading();
    } catch (const Refusal&) {
        return kExitSandbox;
    }
    if (!enterSandbox(options))
        return kExitSandbox;
    try {
        applyFault(fault);
        Request request;
        if (!readRequest(request, std::size_t(options.memoryMib) << 20))
            return kExitBadRequest;
        bool written = true;
        readFile(request.file, request.password, request.schema, request.limits,
                 [&written](const std::string& bytes) { written = written && writeAll(bytes.data(), bytes.size()); });
        return written ? 0 : kExitBadRequest;
    } catch (const std::bad_alloc&) {
        return kExitOutOfMemory;
    }
}
