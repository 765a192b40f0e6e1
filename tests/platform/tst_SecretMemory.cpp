#include "SecretMemory.h"

#include <QString>
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In a child process, so that this test program keeps its own settings.
TEST(SecretMemory, CoreDumpsAreOffAfterwards)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool disabled = quorvel::platform::disableCoreDumps();
        rlimit core {};
        ::getrlimit(RLIMIT_CORE, &core);
        const bool ok = disabled && ::prctl(PR_GET_DUMPABLE) == 0 && core.rlim_cur == 0 && core.rlim_max == 0;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Every copy that shares the buffer reads zeros afterwards: the engine's copies of a password go with the
// program's own.
TEST(SecretMemory, ZeroingReachesEveryCopyOfTheBuffer)
{
    QString password = QString::fromUtf8("geheim-ß");
    const QString engineCopy = password;
    const void* buffer = engineCopy.constData();
    quorvel::platform::lockInMemory(buffer, 16); // best effort: a small locked-memory limit refuses it
    quorvel::platform::zeroSharedString(password);
    EXPECT_TRUE(password.isEmpty());
    for (qsizetype i = 0; i < engineCopy.size(); ++i)
        EXPECT_EQ(engineCopy.at(i).unicode(), 0) << i;
    quorvel::platform::unlockFromMemory(buffer, 16);

    QString literal = QStringLiteral("not a secret");
    quorvel::platform::zeroSharedString(literal); // read-only storage is left alone
    EXPECT_TRUE(literal.isEmpty());
}

} // namespace
