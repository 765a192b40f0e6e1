// Packs a large file through the engine and opens the package again, and does
// the same through the openssl command-line tool, printing throughput and the
// peak memory of each. Every step runs in a child process so that its peak
// resident set is its own.
//
// Usage: quorvel-bench-package [SIZE_MIB] [WORK_DIR]
#include "WorkerThreads.h"
#include "PackageEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace quorvel;

namespace {

const QString Password = QStringLiteral("benchmark password");

PackageResult runEngine(PackageEngine::Operation operation, const PackageRequest& request)
{
    PackageEngine engine;
    const PackageResult result = runAndWait(engine, operation, request);
    WorkerThreads::JoinAll();
    return result;
}

int childPack(const QString& input, const QString& outFolder)
{
    PackageRequest request;
    request.password = Password;
    request.files = {input};
    request.outputFolder = outFolder;
    request.ownUserId = QStringLiteral("bench");
    const PackageResult result = runEngine(&PackageEngine::encryptFiles, request);
    QFile::rename(result.packagePath, QDir(outFolder).filePath(QStringLiteral("package.aes")));
    return result.success ? 0 : 1;
}

int childOpen(const QString& package, const QString& outFolder)
{
    QDir().mkpath(outFolder);
    PackageRequest request;
    request.password = Password;
    request.package = package;
    request.outputFolder = outFolder;
    request.copiesRoot = outFolder + QStringLiteral("-docs");
    return runEngine(&PackageEngine::decryptFile, request).success ? 0 : 1;
}

struct Measurement
{
    double seconds = 0;
    long peakKiB = 0;
    int status = -1;
};

Measurement measure(const std::vector<std::string>& command)
{
    // Start every step with no dirty pages of the one before, so that no
    // step pays for another's write-back.
    ::sync();
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& part : command) {
            argv.push_back(const_cast<char*>(part.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    Measurement m;
    m.seconds = timer.nsecsElapsed() / 1e9;
    m.peakKiB = usage.ru_maxrss;
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

void report(const char* what, qint64 bytes, const Measurement& m)
{
    std::printf("%-34s %8.1f MB/s  %7.2f s  peak RSS %7.1f MiB%s\n", what, bytes / m.seconds / 1e6, m.seconds,
                m.peakKiB / 1024.0, m.status == 0 ? "" : "  (FAILED)");
}

void makeInput(const QString& path, qint64 size)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray block(4 * 1024 * 1024, '\0');
    quint64 x = 88172645463325252ULL;
    for (char& c : block) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        c = static_cast<char>(x);
    }
    for (qint64 written = 0; written < size; written += block.size()) {
        file.write(block.constData(), qMin<qint64>(block.size(), size - written));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--child-pack")) {
        return childPack(args.at(2), args.at(3));
    }
    if (args.size() == 4 && args.at(1) == QLatin1String("--child-open")) {
        return childOpen(args.at(2), args.at(3));
    }
    const qint64 sizeMiB = args.size() > 1 ? args.at(1).toLongLong() : 1024;
    const QString base = args.size() > 2 ? args.at(2) : QDir::tempPath();
    QTemporaryDir work(QDir(base).filePath(QStringLiteral("quorvel-bench-XXXXXX")));
    const QString dir = work.path();
    const qint64 size = sizeMiB * 1024 * 1024;
    const QString input = dir + "/input.bin";
    makeInput(input, size);
    std::printf("input: %lld MiB in %s\n", static_cast<long long>(sizeMiB), qPrintable(dir));

    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    const std::string d = dir.toStdString();
    report("engine: pack", size, measure({self, "--child-pack", d + "/input.bin", d + "/packed"}));
    report("engine: open", size, measure({self, "--child-open", d + "/packed/package.aes", d + "/opened"}));
    const bool same = QFileInfo(d.c_str() + QString("/opened/input.bin")).size() == size;
    std::printf("engine: round trip %s\n", same ? "ok" : "MISMATCH");
    QFile::remove(dir + "/opened/input.bin");

    const std::string key = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
    const std::string iv = "0001020304050607"
                           "0000000000000000";
    report("openssl enc -aes-256-ofb -a -A", size,
           measure({"openssl", "enc", "-aes-256-ofb", "-a", "-A", "-K", key, "-iv", iv, "-in", d + "/input.bin", "-out",
                    d + "/openssl.b64"}));
    report("openssl enc -d -aes-256-ofb -a -A", size,
           measure({"openssl", "enc", "-d", "-aes-256-ofb", "-a", "-A", "-K", key, "-iv", iv, "-in", d + "/openssl.b64",
                    "-out", d + "/openssl.out"}));
    return 0;
}
