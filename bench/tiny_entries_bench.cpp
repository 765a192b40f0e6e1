// Opens packages built to cost the reader as much as possible for their size: a million tiny numbered entries
// (about 25 MB, refused: more entries than a package may hold), twenty thousand tiny named files (each written, all
// brought to the disk at once), and a hundred thousand listed names without entries. Prints the time, the peak
// memory and how many files each left in the output folder. Every opening runs in a child process so that its peak
// is its own.
//
// Usage: quorvel-bench-tiny-entries [WORK_DIR]
#include "NamedValueContainer.h"
#include "PackageEngine.h"
#include "PackageFolders.h"
#include "PasswordCodec.h"
#include "WorkerThreads.h"

#include <QBuffer>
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

using namespace quorvel;

namespace {

// The builder encrypts with this password and each child opens with it, so it never has to travel
// on the child's command line.
const QString Password = QStringLiteral("benchmark password");

// The header container that starts each package's plaintext: a "type" value of 3 and a "version"
// value of 1, each stored as a uchar and saved into an in-memory buffer.
QByteArray head()
{
    NamedValueContainer container;
    container.writeValue(QVariant::fromValue<uchar>(3), "type");
    container.writeValue(QVariant::fromValue<uchar>(1), "version");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    container.saveToStream(buffer);
    return buffer.data();
}

// One stream-typed entry: the container's header for this name and size, followed by the raw
// bytes. For example, name "7" with bytes "x" gives that header plus one byte. The size is
// narrowed to qint32.
QByteArray streamEntry(const QByteArray& name, const QByteArray& bytes)
{
    return NamedValueContainer::entryHeader(name, ValueTypeStream, static_cast<qint32>(bytes.size())) + bytes;
}

// Encrypts the plaintext with the shared password into memory, Base64-armours it and writes the
// text to path. Returns false when the file cannot be opened or is written short.
bool writePackage(const QString& path, QByteArray plain)
{
    PasswordCodec codec;
    codec.setPassword(Password);
    QBuffer input(&plain);
    input.open(QIODevice::ReadOnly);
    QBuffer cipher;
    cipher.open(QIODevice::ReadWrite);
    codec.encryptStream(input, cipher);
    QFile out(path);
    const QByteArray text = PasswordCodec::base64Encode(cipher).toLatin1();
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
}

// Runs in the child. It builds a decrypt request under the given documents root with an empty peer
// ID and runs it to completion. joinAll waits for the worker threads before the exit code is
// returned. The code is 0 on success and 1 on failure, and measure compares it with the expected
// value.
int childOpen(const QString& package, const QString& outFolder, const QString& documents)
{
    DecryptFileRequest request = data::PackageFolders(documents).decryptFile(package, outFolder, QString());
    request.password = Password;
    PackageEngine engine;
    const bool succeeded = runAndWait(engine, &PackageEngine::decryptFile, request).success;
    WorkerThreads::joinAll();
    return succeeded ? 0 : 1;
}

// Times one opening in a child process. When refused is true, an exit code of 1 is the expected
// outcome and is printed as "refused".
void measure(const char* label, const QString& package, const QString& work, bool refused = false)
{
    // Each package gets its own output folder, named after its label, so the files counted are
    // that opening's alone. The folder is removed afterwards.
    const QString out = work + QStringLiteral("/out-") + QString::fromLatin1(label);
    QDir().mkpath(out);
    // Flushed before fork so that the lines printed so far appear before anything the child
    // prints.
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    // A fresh program image, so that the peak is the opening's alone and not the builder's memory as well.
    const QByteArray packageArg = QFile::encodeName(package);
    const QByteArray outArg = QFile::encodeName(out);
    const QByteArray docsArg = QFile::encodeName(work + QStringLiteral("/docs"));
    const pid_t child = ::fork();
    // The child re-runs this program with --open, which main routes to childOpen. If exec fails,
    // _exit(127) makes the run show as FAILED.
    if (child == 0) {
        const char* arguments[] = {"quorvel-bench-tiny-entries", "--open", packageArg.constData(), outArg.constData(),
                                   docsArg.constData(),          nullptr};
        ::execv("/proc/self/exe", const_cast<char* const*>(arguments));
        ::_exit(127);
    }
    int status = 0;
    rusage usage {};
    ::wait4(child, &status, 0, &usage);
    const double seconds = timer.elapsed() / 1000.0;
    // Hidden and system files count too, so nothing the opening wrote goes uncounted.
    const qint64 files = QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System).size();
    std::printf("%-34s %7.1f MB package  %6.2f s  peak %6.1f MiB  %7lld files written  %s\n", label,
                QFileInfo(package).size() / 1e6, seconds, usage.ru_maxrss / 1024.0, static_cast<long long>(files),
                (WIFEXITED(status) && WEXITSTATUS(status) == (refused ? 1 : 0)) ? (refused ? "refused" : "ok")
                                                                                : "FAILED");
    QDir(out).removeRecursively();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Child mode: "--open" followed by the package, the output folder and the documents root.
    if (argc == 5 && QByteArray(argv[1]) == "--open") {
        return childOpen(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]), QFile::decodeName(argv[4]));
    }
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    // The temporary work folder, with its packages and the documents root, is removed when work
    // goes out of scope.
    QTemporaryDir work(base + QStringLiteral("/quorvel-bench-XXXXXX"));

    // Entries named "0" to "999999", each holding one byte, followed by a name list of three
    // files.
    QByteArray tiny = head();
    tiny.reserve(20 * 1000 * 1000);
    for (int i = 0; i < 1000000; ++i) {
        tiny += streamEntry(QByteArray::number(i), "x");
    }
    // Name lists begin with the UTF-8 byte order mark and put one name per CRLF-terminated line.
    tiny += streamEntry("files",
                        "\xEF\xBB\xBF"
                        "first.txt\r\nsecond.txt\r\nthird.txt\r\n");
    const QString tinyPackage = work.filePath(QStringLiteral("tiny.aes"));

    // The names package lists 100,000 names but holds no entry for any of them.
    QByteArray names = "\xEF\xBB\xBF";
    for (int i = 0; i < 100000; ++i) {
        names += "name" + QByteArray::number(i) + ".txt\r\n";
    }
    const QString namesPackage = work.filePath(QStringLiteral("names.aes"));

    constexpr int NamedFiles = 20000;
    QByteArray named = head();
    QByteArray namedList = "\xEF\xBB\xBF";
    // Entry i is paired with line i of the list, "file<i>.txt", so every listed name has one byte
    // to write.
    for (int i = 0; i < NamedFiles; ++i) {
        named += streamEntry(QByteArray::number(i), "x");
        namedList += "file" + QByteArray::number(i) + ".txt\r\n";
    }
    named += streamEntry("files", namedList);
    const QString namedPackage = work.filePath(QStringLiteral("named.aes"));
    // All three packages are written before any is measured; if one fails, nothing is measured.
    if (!writePackage(tinyPackage, tiny) || !writePackage(namesPackage, head() + streamEntry("files", names))
        || !writePackage(namedPackage, named)) {
        std::fprintf(stderr, "cannot write the packages into %s\n", qPrintable(work.path()));
        return 1;
    }
    measure("1,000,000 tiny entries, 3 named", tinyPackage, work.path(), true);
    measure("20,000 tiny named files", namedPackage, work.path());
    measure("100,000 names without entries", namesPackage, work.path());
    return 0;
}
