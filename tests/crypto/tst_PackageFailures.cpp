// Every kind of failure the engine reports, each produced for real: the kind is set where the failure happens and
// names the file or folder concerned.
#include "EngineTestSupport.h"
#include "PackageEngine.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Kind = PackageFailure::Kind;

// One Base64 character exchanged for another of the alphabet: six bits of the ciphertext change, and so (OFB) the
// same six bits of the plaintext, nothing else.
QByteArray withCharacterFlipped(QByteArray armour, qsizetype at, int bits)
{
    static const QByteArray alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    armour[at] = alphabet.at(alphabet.indexOf(armour.at(at)) ^ bits);
    return armour;
}

class PackageFailureTest : public ::testing::Test
{
protected:
    QString path(const QString& relative) const { return m_root.path() + "/" + relative; }

    QString source(const QString& name, const QByteArray& content)
    {
        QDir().mkpath(path("src"));
        writeAll(path("src/" + name), content);
        return path("src/" + name);
    }

    // Packs one small file under password into packages/nsu/.
    QString pack(bool seal, const QString& packageParent = {})
    {
        EngineRun engine;
        engine.request.password = "pw";
        engine.request.files = {source("a.txt", "content")};
        engine.request.packageParent = packageParent.isEmpty() ? path("packages") : packageParent;
        engine.request.ownUserId = "U1";
        engine.request.sealNewOutput = seal;
        engine.run(&PackageEngine::encryptFiles);
        return engine.result.packagePath;
    }

    // A copy of a package with one character exchanged.
    QString flipped(const QString& package, qsizetype at, int bits)
    {
        const QString copy = path("flipped.aes");
        QFile::remove(copy);
        writeAll(copy, withCharacterFlipped(readAll(package), at, bits));
        return copy;
    }

    PackageResult open(const QString& package, const QString& password = "pw", bool requireSeal = false,
                       const QString& output = {})
    {
        const QString folder = output.isEmpty() ? path("out") : output;
        QDir().mkpath(folder);
        EngineRun engine;
        engine.request.password = password;
        engine.request.package = package;
        engine.request.outputFolder = folder;
        engine.request.documentsRoot = path("docs");
        engine.request.requireSeal = requireSeal;
        engine.run(&PackageEngine::decryptFile);
        return engine.result;
    }

    QTemporaryDir m_root;
};

TEST_F(PackageFailureTest, EachKindIsSetWhereTheFailureHappens)
{
    struct Case
    {
        const char* name;
        std::function<PackageResult()> produce;
        Kind kind;
        // The path the failure names, empty when it names none.
        std::function<QString()> where;
    };
    const QList<Case> cases {
        {"wrong password",
         [this] { return open(pack(true), "not the password"); },
         Kind::WrongPasswordOrNotPackage,
         {}},
        {"not a package",
         [this] { return open(source("letter.txt", "Dear Bob, this is no package.")); },
         Kind::WrongPasswordOrNotPackage,
         {}},
        // Character 32 carries the top bits of the type entry's value ("3"): the key check before it passes.
        {"a flipped character inside the first entry",
         [this] { return open(flipped(pack(false), 32, 0x10)); },
         Kind::Damaged,
         {}},
        {"a flipped character in a sealed package",
         [this] {
             const QString package = pack(true);
             return open(flipped(package, QFileInfo(package).size() / 2, 0x01));
         },
         Kind::SealBroken,
         {}},
        {"no seal where one is required", [this] { return open(pack(false), "pw", true); }, Kind::SealMissing, {}},
        {"the package is missing", [this] { return open(path("gone.aes")); }, Kind::CannotRead,
         [this] { return path("gone.aes"); }},
        {"a file to pack is missing",
         [this] {
             EngineRun engine;
             engine.request.password = "pw";
             engine.request.files = {path("src/vanished.txt")};
             engine.request.packageParent = path("packages");
             engine.run(&PackageEngine::encryptFiles);
             return engine.result;
         },
         Kind::CannotRead, [this] { return path("src/vanished.txt"); }},
        {"nothing to pack",
         [this] {
             EngineRun engine;
             engine.request.password = "pw";
             engine.request.packageParent = path("packages");
             engine.run(&PackageEngine::encryptFiles);
             return engine.result;
         },
         Kind::NothingToDo,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PackageResult result = c.produce();
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.failure.kind, c.kind) << failureSummary(result.failure).toStdString();
        EXPECT_EQ(result.failure.path, c.where ? c.where() : QString());
    }
}

// The file system's own refusals: a read-only folder and a full one are told apart, and each names the folder.
TEST_F(PackageFailureTest, AReadOnlyOrFullFolderIsNamedWithTheSystemsReason)
{
    FullDisk disk(256 * 1024);
    const QString package = pack(true);
    ASSERT_FALSE(package.isEmpty());
    QDir().mkpath(disk.path() + "/nsu");

    disk.setReadOnly(true);
    EngineRun packing;
    packing.request.password = "pw";
    packing.request.files = {source("b.txt", "more")};
    packing.request.packageParent = disk.path();
    packing.run(&PackageEngine::encryptFiles);
    disk.setReadOnly(false);
    EXPECT_FALSE(packing.result.success);
    EXPECT_EQ(packing.result.failure.kind, Kind::CannotWrite) << failureSummary(packing.result.failure).toStdString();
    EXPECT_EQ(packing.result.failure.path, disk.path() + "/nsu");
    EXPECT_TRUE(packing.result.failure.pathIsFolder);
    EXPECT_FALSE(packing.result.failure.systemReason.isEmpty());

    disk.fill();
    const PackageResult opened = open(package, "pw", false, disk.path() + "/nsu");
    disk.drain();
    EXPECT_FALSE(opened.success);
    if (disk.isTmpfs())
        EXPECT_EQ(opened.failure.kind, Kind::NoSpace) << failureSummary(opened.failure).toStdString();
    else // the file-size limit stands in for the full disk: the system says "file too large"
        EXPECT_EQ(opened.failure.limit, PackageFailure::Limit::FileSystemFileSize);
    EXPECT_EQ(opened.failure.path, disk.path() + "/nsu");
}

} // namespace
