// The streaming package reader end to end: the input is a package's plaintext, which is encrypted and armoured
// into a package file, read back through armour, cipher and the incremental parser into an output folder, and
// its entries committed under names. Nothing may crash, and nothing may be written outside the output folder.
#include "OutputFolder.h"
#include "PackageStreams.h"
#include "PasswordCodec.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

QTemporaryDir* work = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    work = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/quorvel-fuzz-XXXXXX"));
    QDir(work->path()).mkpath(QStringLiteral("out"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvel;
    QByteArray plain(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer input(&plain);
    input.open(QIODevice::ReadOnly);
    PasswordCodec codec;
    codec.setPassword(QStringLiteral("fuzz"));
    QBuffer cipher;
    cipher.open(QIODevice::ReadWrite);
    codec.encryptStream(input, cipher);
    const QString package = work->filePath(QStringLiteral("package.aes"));
    {
        QFile file(package);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            __builtin_trap();
        }
        file.write(PasswordCodec::base64Encode(cipher).toLatin1());
    }
    const QString out = work->filePath(QStringLiteral("out"));
    try {
        platform::OutputFolder folder(out);
        PackageReader reader(folder);
        codec.setPassword(QStringLiteral("fuzz"));
        reader.readFile(package, codec, {});
        reader.entry("files");
        if (reader.hasImg()) {
            reader.commitImg(QStringLiteral("img.jpg"), platform::CommitMode::Replace);
        }
        for (qint64 index = 0; index < 3; ++index) {
            reader.commitNumbered(index, QString::number(index), platform::CommitMode::Replace);
        }
    } catch (const std::exception&) {
    }
    // Only what was committed stays, and only in the output folder.
    const QStringList left = QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : left) {
        if (platform::isTemporaryName(name)) {
            __builtin_trap();
        }
        QFile::remove(QDir(out).filePath(name));
    }
    if (QDir(work->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() != 2) {
        __builtin_trap();
    }
    return 0;
}
