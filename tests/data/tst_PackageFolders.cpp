// Where packages and texts are kept below the documents folder, and what new packages are called: the places the
// program has always used, path for path.
#include "PackageFolders.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using quorvel::data::PackageFolders;

namespace {

// Each folder is the peer ID appended to a fixed path below the documents root. An empty ID
// becomes nsu, and the '/' in ../x becomes '_', so the folder is .._x inside Incoming.
TEST(PackageFolders, EachFolderIsNamedAfterThePeer)
{
    const PackageFolders folders("/docs");
    struct Case
    {
        const char* name;
        QString folder;
        QString expected;
    };
    const Case cases[] = {
        {"packages sent", folders.sentPackages("bob"), "/docs/Encrypted/bob"},
        {"copies of texts sent", folders.sentTextCopies("bob"), "/docs/Encrypted/Encrypted/bob/Plaintextmsg"},
        {"messages of texts opened", folders.receivedTextMessages("bob"), "/docs/Decrypted/bob/Plaintextmsg"},
        {"copies of packages opened", folders.receivedPackages("bob"), "/docs/Incoming/bob"},
        {"copies of texts opened", folders.receivedTexts("bob"), "/docs/Incoming/bob/Plaintextmsg"},
        {"nobody in particular", folders.sentPackages(""), "/docs/Encrypted/nsu"},
        {"a peer ID with separators", folders.receivedPackages("../x"), "/docs/Incoming/.._x"},
        {"a package folder elsewhere", PackageFolders::peerFolder("/out", "bob"), "/out/bob"},
    };
    // SCOPED_TRACE tags any failure with the case's name, so a failing case can be told apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.folder, c.expected);
    }
}

// The name is the date and time as yyyy-MM-dd-HHmm. While a folder of that name exists, -1, -2 and
// so on are appended. The test creates each returned folder to take its name before asking again.
TEST(PackageFolders, ANewDecryptedFolderTakesTheNextFreeName)
{
    QTemporaryDir root;
    const PackageFolders folders(root.path());
    const QDateTime noon(QDate(2026, 3, 7), QTime(12, 30));
    const QString first = root.path() + "/Decrypted/bob/2026-03-07-1230";
    EXPECT_EQ(folders.newDecryptedFolder("bob", noon), first);
    QDir().mkpath(first);
    EXPECT_EQ(folders.newDecryptedFolder("bob", noon), first + "-1");
    QDir().mkpath(first + "-1");
    EXPECT_EQ(folders.newDecryptedFolder("bob", noon), first + "-2");
}

// A package name is the current date, both user IDs and msg. A number is appended only when it is
// not 0, so 0 gives msg.aes and 2 gives msg2.aes. An empty peer in a text request becomes nsu, as
// it does for the folders.
TEST(PackageFolders, RequestsCarryTheirFoldersAndTheNameOfTheDay)
{
    const PackageFolders folders("/docs");
    const auto files = folders.encryptFiles("U1", "U2");
    EXPECT_EQ(files.packageFolder, "/docs/Encrypted/U2");
    const QString day = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_EQ(files.packageName(0), day + "_U1-U2_msg.aes");
    EXPECT_EQ(files.packageName(2), day + "_U1-U2_msg2.aes");
    EXPECT_EQ(folders.encryptText("U2").copyFolder, "/docs/Encrypted/Encrypted/U2/Plaintextmsg");
    const auto text = folders.decryptText("");
    EXPECT_EQ(text.messageCopyFolder, "/docs/Decrypted/nsu/Plaintextmsg");
    EXPECT_EQ(text.textCopyFolder, "/docs/Incoming/nsu/Plaintextmsg");
    const auto package = folders.decryptFile("/in/p.aes", "/docs/Decrypted/nsu/x", "");
    EXPECT_EQ(package.package, "/in/p.aes");
    EXPECT_EQ(package.outputFolder, "/docs/Decrypted/nsu/x");
    // A file request also carries an archive object, which must be created with it.
    EXPECT_NE(package.archive, nullptr);
}

} // namespace
