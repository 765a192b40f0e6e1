// Packs a large file through the engine and opens the package again, sealed
// and unsealed, and does the same through the openssl command-line tool,
// printing throughput and the peak memory of each. Every step runs in a child
// process so that its peak resident set is its own.
//
// Each engine step is set beside the format's floor, measured in the same run:
// the slower of one AES-256-OFB stream over the bytes (the cipher is serial)
// and writing plus fdatasync of the bytes the step leaves on disk (the package;
// on opening the file and the archived copy of the package).
//
// Usage: quorvel-bench-package [SIZE_MIB] [WORK_DIR] [RUNS]
#include "PackageEngine.h"
#include "PackageFolders.h"
#include "PasswordCodec.h"
#include "WorkerThreads.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace quorvel;

namespace {

const QString Password = QStringLiteral("benchmark password");

template <typename Request>
PackageResult runEngine(void (PackageEngine::*operation)(const Request&), const Request& request)
{
    PackageEngine engine;
    const PackageResult result = runAndWait(engine, operation, request);
    WorkerThreads::joinAll();
    return result;
}

int childPack(const QString& input, const QString& outFolder, bool seal)
{
    EncryptFilesRequest request;
    request.password = Password;
    request.files = {input};
    request.packageFolder = data::PackageFolders::peerFolder(outFolder, QString());
    request.packageName = data::PackageFolders::packageNamer(QStringLiteral("bench"), QString());
    request.seal = seal;
    const PackageResult result = runEngine(&PackageEngine::encryptFiles, request);
    QFile::rename(result.packagePath, QDir(outFolder).filePath(QStringLiteral("package.aes")));
    return result.success ? 0 : 1;
}

int childOpen(const QString& package, const QString& outFolder)
{
    QDir().mkpath(outFolder);
    DecryptFileRequest request
        = data::PackageFolders(outFolder + QStringLiteral("-docs")).decryptFile(package, outFolder, QString());
    request.password = Password;
    const PackageResult result = runEngine(&PackageEngine::decryptFile, request);
    if (result.success && result.seal != SealStatus::Verified && result.seal != SealStatus::NotVerified) {
        return 3;
    }
    return result.success ? 0 : 1;
}

struct Measurement
{
    double seconds = 0;
    double cpuSeconds = 0; // user and system time of all its threads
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
    m.cpuSeconds
        = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

void report(const char* what, qint64 bytes, const Measurement& m, double floorSeconds = 0)
{
    std::printf("%-34s %8.1f MB/s  %7.2f s  CPU %5.2f s  peak RSS %7.1f MiB", what, bytes / m.seconds / 1e6, m.seconds,
                m.cpuSeconds, m.peakKiB / 1024.0);
    if (floorSeconds > 0) {
        std::printf("  %.2fx the floor", m.seconds / floorSeconds);
    }
    std::printf("%s\n", m.status == 0 ? "" : "  (FAILED)");
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The run of median time, with the largest peak memory of all runs and the first failure.
Measurement median(std::vector<Measurement> runs)
{
    std::sort(runs.begin(), runs.end(),
              [](const Measurement& a, const Measurement& b) { return a.seconds < b.seconds; });
    Measurement m = runs.at(runs.size() / 2);
    for (const Measurement& run : runs) {
        m.peakKiB = std::max(m.peakKiB, run.peakKiB);
        m.status = m.status != 0 ? m.status : run.status;
    }
    return m;
}

// Seconds of one AES-256-OFB stream over this many bytes, in pieces that stay in the caches (the best of three).
double cipherSeconds(qint64 bytes)
{
    PasswordCodec codec;
    codec.setPassword(Password);
    QByteArray buffer(1024 * 1024, 'x');
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        const auto stream = codec.createStream(QByteArray(8, '\1'));
        QElapsedTimer timer;
        timer.start();
        for (qint64 done = 0; done < bytes; done += buffer.size()) {
            stream->process(buffer.constData(), buffer.data(), qMin<qint64>(buffer.size(), bytes - done));
        }
        best = qMin(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

// Seconds to write this many bytes to a new file and fdatasync it (one run, after a sync as every step),
// each 8 MiB handed to the disk at once, as the fastest writer would.
double diskSeconds(const QString& path, qint64 bytes)
{
    const QByteArray file = path.toLocal8Bit();
    QByteArray block(8 * 1024 * 1024, 'A');
    ::sync();
    QElapsedTimer timer;
    timer.start();
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    for (qint64 done = 0; fd >= 0 && done < bytes; done += block.size()) {
        const qint64 piece = qMin<qint64>(block.size(), bytes - done);
        if (::write(fd, block.constData(), piece) != piece) {
            break;
        }
        ::sync_file_range(fd, done, piece, SYNC_FILE_RANGE_WRITE);
    }
    if (fd >= 0) {
        ::fdatasync(fd);
        ::close(fd);
    }
    return timer.nsecsElapsed() / 1e9;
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
    if (args.size() >= 4 && args.at(1) == QLatin1String("--child-pack")) {
        return childPack(args.at(2), args.at(3), !args.contains(QLatin1String("--no-seal")));
    }
    if (args.size() == 4 && args.at(1) == QLatin1String("--child-open")) {
        return childOpen(args.at(2), args.at(3));
    }
    const qint64 sizeMiB = args.size() > 1 ? args.at(1).toLongLong() : 1024;
    const QString base = args.size() > 2 ? args.at(2) : QDir::tempPath();
    const int runs = args.size() > 3 ? qMax(1, args.at(3).toInt()) : 3;
    QTemporaryDir work(QDir(base).filePath(QStringLiteral("quorvel-bench-XXXXXX")));
    const QString dir = work.path();
    const qint64 size = sizeMiB * 1024 * 1024;
    const QString input = dir + "/input.bin";
    makeInput(input, size);
    std::printf("input: %lld MiB in %s\n", static_cast<long long>(sizeMiB), qPrintable(dir));

    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    const std::string d = dir.toStdString();
    // The package is the armour of the file plus a few dozen bytes of container.
    const qint64 armour = 4 * ((size + 8 + 2) / 3);
    // The machine may be shared: every figure is the median of several runs, taken in turn, so that a busy moment
    // weighs on one run of each rather than on all runs of one.
    std::vector<double> cipher, packDisk, openDisk;
    std::vector<Measurement> steps[4];
    const char* names[4]
        = {"engine: pack, sealed", "engine: open, sealed", "engine: pack, unsealed", "engine: open, unsealed"};
    bool roundTrips = true;
    // Nothing is removed before the end: on a file system mounted with online discard, removing a large file
    // keeps the disk busy while the next step is measured.
    for (int run = 0; run < runs; ++run) {
        const QString runDir = QStringLiteral("%1/run%2").arg(dir).arg(run);
        QDir().mkpath(runDir);
        cipher.push_back(cipherSeconds(size));
        packDisk.push_back(diskSeconds(runDir + "/floor-pack", armour));
        openDisk.push_back(diskSeconds(runDir + "/floor-open", size + armour));
        for (const bool seal : {true, false}) {
            const std::string packed = runDir.toStdString() + (seal ? "/sealed" : "/unsealed");
            const std::string opened = packed + "-opened";
            std::vector<std::string> pack = {self, "--child-pack", d + "/input.bin", packed};
            if (!seal) {
                pack.push_back("--no-seal");
            }
            steps[seal ? 0 : 2].push_back(measure(pack));
            steps[seal ? 1 : 3].push_back(measure({self, "--child-open", packed + "/package.aes", opened}));
            roundTrips = roundTrips && QFileInfo(QString::fromStdString(opened + "/input.bin")).size() == size;
        }
    }
    const double packFloor = qMax(median(cipher), median(packDisk));
    const double openFloor = qMax(median(cipher), median(openDisk));
    std::printf("floor (median of %d): one AES-256-OFB stream %.2f s (%.1f MB/s); write + fdatasync %.2f s for "
                "packing, %.2f s for opening (file and archived package)\n",
                runs, median(cipher), size / median(cipher) / 1e6, median(packDisk), median(openDisk));
    std::printf("floor: packing %.2f s, opening %.2f s\n", packFloor, openFloor);
    for (int i = 0; i < 4; ++i) {
        report(names[i], size, median(steps[i]), i % 2 == 0 ? packFloor : openFloor);
    }
    std::printf("engine: round trips %s\n", roundTrips ? "ok" : "MISMATCH");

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
