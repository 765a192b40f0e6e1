// The window program's installation check opens a package the way the window would: with the user's RequireSeal
// setting, saying the seal's verdict and why an opening failed.
#include "ContactSchema.h"
#include "Database.h"
#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace quorvel::data;
using quorvel::test::ProgramRun;
using quorvel::test::runProgram;

// The contacts database and the password file share this password.
const QString kContactsPassword = QStringLiteral("contacts pw");
// The same string is the contact's stored password and the password each package is made with, so
// choosing that contact opens them.
const QString kShared = QStringLiteral("shared with bob");

void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

class InstallationCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // The contact database is created and encrypted before any program run, holding exactly
        // one contact row.
        DbConnection contacts(ContactSchema::kFileSettings);
        contacts.setDatabase(settingsFolder() + "/contacts.db");
        QDir().mkpath(settingsFolder());
        contacts.setPassword(kContactsPassword);
        contacts.execute(ContactSchema::kContactsTable
                         + QStringLiteral("insert into pw (firstname, lastname, pw, t) values ('Bob', 'Builder', '%1', "
                                          "0);")
                               .arg(kShared));
        // The password file is written with a trailing newline, as a text file would be.
        writeText(m_home.filePath("password"), kContactsPassword + '\n');
        writeText(m_home.filePath("note.txt"), "for your eyes only");
    }

    QString settingsFolder() const { return m_home.filePath(".config/Quorvel/Settings"); }

    // A package from Bob, sealed or not.
    QString package(bool sealed)
    {
        // Both packages come from the same note and the same own id. Only --no-seal tells them
        // apart, and each goes to its own output folder.
        QStringList arguments {"encrypt-files", "--out", m_home.filePath(sealed ? "sealed" : "unsealed"),
                               "--own-id",      "bob",   "--message",
                               "hello"};
        if (!sealed)
            arguments << "--no-seal";
        const ProgramRun run
            = runProgram(QStringLiteral(QUORVEL_BUILD_DIR "/cli/quorvel-cli"), arguments << m_home.filePath("note.txt"),
                         m_home.path(), {"QUORVEL_PASSWORD=" + kShared});
        EXPECT_EQ(run.status, 0) << run.output.toStdString();
        // The program prints the package path as its last output line.
        return run.output.trimmed().split('\n').last();
    }

    ProgramRun check(const QString& packageFile, bool requireSeal)
    {
        // The settings file is rewritten before each check, so every run reads its case's
        // RequireSeal and nothing carries over from an earlier run.
        writeText(
            settingsFolder() + "/localsettings.ini",
            QStringLiteral("[App]\nRequireSeal=%1\n[User]\nFirstname=Anna\nLastname=Kovac\nEmail=anna@example.org\n")
                .arg(requireSeal ? 1 : 0));
        return runProgram(QStringLiteral(QUORVEL_BUILD_DIR "/app/quorvel"),
                          {"--check-installation", "--contacts-password-file", m_home.filePath("password"), "--decrypt",
                           packageFile, "--contact", "Bob Builder"},
                          m_home.path());
    }

    QTemporaryDir m_home;
};

TEST_F(InstallationCheckTest, DecryptingFollowsRequireSealAndSaysTheVerdict)
{
    const QString unsealed = package(false);
    const QString sealed = package(true);
    // An unsealed package fails with status 1 when a seal is required and opens without
    // verification when none is. A sealed package is verified and opens.
    const struct
    {
        QString package;
        bool requireSeal;
        int status;
        QString seal;
        QString decrypted;
    } cases[] = {
        {unsealed, true, 1, "seal: refused", "decrypted: failed: Refused: it carries no seal"},
        {unsealed, false, 0, "seal: not verified\n", "decrypted: "},
        {sealed, true, 0, "seal: verified\n", "decrypted: "},
    };
    for (const auto& c : cases) {
        const ProgramRun run = check(c.package, c.requireSeal);
        SCOPED_TRACE(run.output.toStdString());
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.output.contains(c.seal));
        EXPECT_TRUE(run.output.contains(c.decrypted));
        // Every run also names the database reader it used, with an absolute path.
        EXPECT_TRUE(run.output.contains("database-reader: /"));
    }
}

} // namespace
