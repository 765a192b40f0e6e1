#include "Database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using quorvel::data::DbConnection;
using quorvel::data::DbError;
using quorvel::data::DbQuery;

namespace {

// Shared by every file-backed connection of the fixture; with an empty password the same settings
// still give a plain file, as the encryption test shows.
const QStringList kContactSettings {"DriverID=SQLite",     "Encrypt=aes-256",    "StringFormat=Unicode",
                                    "OpenMode=CreateUTF8", "JournalMode=Delete", "SharedCache=False",
                                    "LockingMode=Normal"};

// Non-ASCII letters make the UTF-8 search of raw file bytes meaningful; its size() is 20 UTF-16
// units, which becomes the row's t value.
const QString kSecretName = QStringLiteral("Zoë Ünterwald-Łukasz");

// The QTemporaryDir member gives each test an empty folder of its own, removed when the fixture is
// destroyed.
class DatabaseTest : public ::testing::Test
{
protected:
    QString path(const QString& name = QStringLiteral("contacts.db")) const { return m_dir.filePath(name); }

    // Values are set before any open, since changing one on an open connection closes it (see the
    // last test).
    void configure(DbConnection& connection, const QString& file, const QString& password)
    {
        connection.setSettings(kContactSettings);
        connection.setDatabase(file);
        connection.setPassword(password);
    }

    // A small contact table with an AUTOINCREMENT key, so re-encryption must also carry the sequence over.
    void createContacts(const QString& file, const QString& password)
    {
        DbConnection connection;
        configure(connection, file, password);
        // user_version 7 is read back after re-encryption to show that the header value survives.
        connection.execute("CREATE TABLE pw (id INTEGER PRIMARY KEY AUTOINCREMENT, firstname TEXT, t INTEGER);"
                           "PRAGMA user_version = 7;");
        // Prepared once and rebound for each row.
        DbQuery insert(connection, "INSERT INTO pw (firstname, t) VALUES (:fn, :t)");
        // Rows get ids 1, 2 and 3 with t = 20, 3 ("bob") and 4 ("Carl").
        for (const QString& name : {kSecretName, QStringLiteral("bob"), QStringLiteral("Carl")}) {
            insert.bindText(":fn", name);
            insert.bindInteger("t", name.size());
            // execSql returns the number of changed rows, so each insert must report exactly 1.
            EXPECT_EQ(insert.execSql(), 1);
        }
    }

    // Reads every row in id order with the first/eof/next loop also used by the tests.
    QStringList firstNames(DbConnection& connection)
    {
        DbQuery query(connection, "SELECT firstname FROM pw ORDER BY id");
        query.open();
        QStringList names;
        for (query.first(); !query.eof(); query.next())
            names << query.fieldText("firstname");
        return names;
    }

    // Only DbError counts as "does not open"; any other exception still fails the test.
    bool opensWith(const QString& file, const QString& password)
    {
        DbConnection connection;
        configure(connection, file, password);
        try {
            connection.open();
            return true;
        } catch (const DbError&) {
            return false;
        }
    }

    // An unreadable file gives an empty array, so callers that need bytes assert a non-zero size.
    QByteArray fileBytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(DatabaseTest, NamedParametersRowsAndColumnsByName)
{
    createContacts(path(), QString());
    DbConnection connection;
    configure(connection, path(), QString());

    // Both conditions together match rows 1 (by name) and 2 (t = 3), but not Carl with t = 4.
    DbQuery query(connection, "SELECT id, firstname, t FROM pw WHERE firstname = :fn OR t = :len");
    query.bindText(":fn", kSecretName);
    query.bindText(":len", "3"); // numbers may be passed as text, as the language lookup does
    query.open();
    ASSERT_EQ(query.rowCount(), 2);
    // Column names are matched without regard to case.
    EXPECT_EQ(query.fieldText("FirstName"), kSecretName);
    EXPECT_EQ(query.fieldInteger("t"), kSecretName.size());
    // An integer column can also be read as text.
    EXPECT_EQ(query.fieldText("id"), "1");
    query.next();
    EXPECT_EQ(query.fieldText("firstname"), "bob");
    query.next();
    EXPECT_TRUE(query.eof());
    // Reading a field past the last row throws instead of returning an empty value.
    EXPECT_THROW(query.fieldText("firstname"), DbError);
    // first() rewinds even after eof was reached.
    query.first();
    EXPECT_EQ(query.fieldInteger("id"), 1);
    EXPECT_THROW(query.fieldText("nosuchcolumn"), DbError);
}

// Both mistakes surface at open, not at bind: binding a name the statement lacks does not throw by
// itself.
TEST_F(DatabaseTest, ParameterMistakesAreErrors)
{
    DbConnection connection;
    connection.execute("CREATE TABLE t (a TEXT)");
    DbQuery unbound(connection, "SELECT * FROM t WHERE a = :a");
    EXPECT_THROW(unbound.open(), DbError);
    DbQuery unknown(connection, "SELECT * FROM t");
    unknown.bindText(":a", "x");
    EXPECT_THROW(unknown.open(), DbError);
}

TEST_F(DatabaseTest, ScriptRunsEveryStatement)
{
    DbConnection connection;
    // The semicolon inside a quoted literal must not split the script, a doubled quote is an
    // escaped quote, and both \n and \r\n separate statements.
    connection.execute("CREATE TABLE t (a TEXT);\nINSERT INTO t VALUES ('x; y');\r\nINSERT INTO t VALUES ('it''s');");
    DbQuery query(connection, "SELECT a FROM t ORDER BY rowid");
    query.open();
    ASSERT_EQ(query.rowCount(), 2);
    EXPECT_EQ(query.fieldText("a"), "x; y");
    query.next();
    EXPECT_EQ(query.fieldText("a"), "it's");
    // A failing statement in a script throws DbError.
    EXPECT_THROW(connection.execute("INSERT INTO missing VALUES (1)"), DbError);
}

// Both an empty name and ":memory:" give each connection its own database, which is gone after
// close; nothing is written to the temporary folder.
TEST_F(DatabaseTest, InMemoryDatabasesArePrivateAndLiveWhileOpen)
{
    for (const QString& name : {QString(), QStringLiteral(":memory:")}) {
        DbConnection first;
        DbConnection second;
        first.setDatabase(name);
        second.setDatabase(name);
        first.execute("CREATE TABLE only_here (a)");
        EXPECT_NO_THROW(first.execute("SELECT * FROM only_here"));
        EXPECT_THROW(second.execute("SELECT * FROM only_here"), DbError);
        first.close();
        EXPECT_THROW(first.execute("SELECT * FROM only_here"), DbError);
    }
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

// Expected order traced: Anna(2), anna(5), bob(1), Bob(4), carl(3); names equal without case keep
// their insertion order.
TEST_F(DatabaseTest, ClientSideSortIsCaseInsensitiveAndStable)
{
    DbConnection connection;
    connection.execute("CREATE TABLE pw (firstname TEXT, n INTEGER);"
                       "INSERT INTO pw VALUES ('bob', 1), ('Anna', 2), ('carl', 3), ('Bob', 4), ('anna', 5)");
    DbQuery query(connection, "SELECT * FROM pw");
    query.open();
    query.sortBy("firstname");
    QList<qint64> order;
    for (query.first(); !query.eof(); query.next())
        order << query.fieldInteger("n");
    EXPECT_EQ(order, (QList<qint64> {2, 5, 1, 4, 3}));
}

// Each case gets a fresh file because SQLite fixes a file's encoding only when the file is
// created.
TEST_F(DatabaseTest, SettingsReachTheConnection)
{
    struct Case
    {
        QString setting;
        QString pragma;
        QString expected;
    };
    const QList<Case> cases {
        {"JournalMode=Delete", "journal_mode", "delete"}, {"JournalMode=Truncate", "journal_mode", "truncate"},
        {"LockingMode=Normal", "locking_mode", "normal"}, {"LockingMode=Exclusive", "locking_mode", "exclusive"},
        {"ForeignKeys=Off", "foreign_keys", "0"},         {"ForeignKeys=On", "foreign_keys", "1"},
        {"OpenMode=CreateUTF16", "encoding", "UTF-16le"}, {"OpenMode=CreateUTF8", "encoding", "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        QFile::remove(path("settings.db"));
        DbConnection connection(QStringList {"DriverID=SQLite", c.setting});
        connection.setDatabase(path("settings.db"));
        DbQuery query(connection, "PRAGMA " + c.pragma);
        query.open();
        EXPECT_EQ(query.fieldText(c.pragma), c.expected);
    }
}

// Bad values are accepted by the constructor and rejected at open; a value carrying SQL text is
// refused rather than run.
TEST_F(DatabaseTest, UnsupportedSettingValuesAreRejected)
{
    for (const char* setting : {"DriverID=MSSQL", "Encrypt=blowfish", "JournalMode=sideways", "OpenMode=Append",
                                "LockingMode=;DROP TABLE x"}) {
        SCOPED_TRACE(setting);
        DbConnection connection(QStringList {QString::fromUtf8(setting)});
        EXPECT_THROW(connection.open(), DbError);
    }
}

TEST_F(DatabaseTest, OpeningFailsAtOpenTime)
{
    createContacts(path("enc.db"), "right horse");
    createContacts(path("plain.db"), QString());
    // 4096 bytes without an SQLite header, which must fail at open and not later.
    QFile garbage(path("garbage.db"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();

    struct Case
    {
        const char* what;
        QString file;
        QString password;
        bool opens;
    };
    // A password on a plain file fails as well, so a password is never silently ignored.
    const QList<Case> cases {
        {"right password", path("enc.db"), "right horse", true},
        {"wrong password", path("enc.db"), "wrong horse", false},
        {"no password on an encrypted file", path("enc.db"), QString(), false},
        {"plain file without password", path("plain.db"), QString(), true},
        {"password on a plain file", path("plain.db"), "right horse", false},
        {"no database at all", path("garbage.db"), QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(opensWith(c.file, c.password), c.opens);
    }

    // OpenMode=ReadWrite must not create a missing file.
    DbConnection readOnly(QStringList {"OpenMode=ReadWrite"});
    readOnly.setDatabase(path("missing.db"));
    EXPECT_THROW(readOnly.open(), DbError);
    EXPECT_FALSE(QFile::exists(path("missing.db")));
}

TEST_F(DatabaseTest, EncryptedFileShowsNothingInTheClear)
{
    createContacts(path("enc.db"), "right horse");
    createContacts(path("plain.db"), QString());
    const QByteArray secret = kSecretName.toUtf8();

    const QByteArray plain = fileBytes(path("plain.db"));
    ASSERT_TRUE(plain.startsWith("SQLite format 3")); // the probe itself works
    ASSERT_TRUE(plain.contains(secret));

    const QByteArray encrypted = fileBytes(path("enc.db"));
    ASSERT_GT(encrypted.size(), 0);
    // The SQLite header is hidden too, not only the row data.
    EXPECT_FALSE(encrypted.startsWith("SQLite format 3"));
    EXPECT_FALSE(encrypted.contains(secret));
    EXPECT_FALSE(encrypted.contains("CREATE TABLE"));
    // The encrypted file must carry neither group nor other read permission.
    EXPECT_EQ(QFile::permissions(path("enc.db")) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST_F(DatabaseTest, ChangingThePasswordReencryptsInEveryDirection)
{
    struct Case
    {
        const char* what;
        QString oldPassword;
        QString newPassword;
    };
    // Each direction starts from a newly created file holding the old password.
    const QList<Case> cases {
        {"encrypted to encrypted", "old secret", "new secret"},
        {"plain to encrypted", QString(), "new secret"},
        {"encrypted to plain", "old secret", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(QStringLiteral("rekey.db"));
        // Removing the file keeps cases independent; createContacts would otherwise hit the
        // existing table.
        QFile::remove(file);
        createContacts(file, c.oldPassword);

        DbConnection connection;
        configure(connection, file, c.oldPassword);
        // The new password is applied during open; afterwards hasNewPassword is false.
        connection.setNewPassword(c.newPassword);
        connection.open();
        EXPECT_TRUE(connection.isOpen());
        EXPECT_FALSE(connection.hasNewPassword());
        EXPECT_EQ(firstNames(connection), (QStringList {kSecretName, "bob", "Carl"}));
        connection.execute("INSERT INTO pw (firstname) VALUES ('dave')");
        DbQuery last(connection, "SELECT max(id) AS id FROM pw");
        last.open();
        // 4 and not a reused id: the AUTOINCREMENT sequence of rows 1 to 3 was carried into the
        // re-encrypted file.
        EXPECT_EQ(last.fieldInteger("id"), 4);
        DbQuery version(connection, "PRAGMA user_version");
        version.open();
        EXPECT_EQ(version.fieldInteger("user_version"), 7);
        connection.close();

        EXPECT_TRUE(opensWith(file, c.newPassword));
        EXPECT_FALSE(opensWith(file, c.oldPassword));
        // The name is readable in the raw bytes exactly when the new password is empty.
        EXPECT_EQ(fileBytes(file).contains(kSecretName.toUtf8()), c.newPassword.isEmpty());
        // No temporary or leftover copy may stay beside the file.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList {"rekey.db"});
    }
}

// A wrong old password must fail before anything is written: same bytes, no extra file.
TEST_F(DatabaseTest, ReencryptingWithTheWrongPasswordChangesNothing)
{
    createContacts(path(), "old secret");
    const QByteArray before = fileBytes(path());
    DbConnection connection;
    configure(connection, path(), "not the password");
    connection.setNewPassword("new secret");
    EXPECT_THROW(connection.open(), DbError);
    EXPECT_EQ(fileBytes(path()), before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList {"contacts.db"});
}

TEST_F(DatabaseTest, ChangingAValueClosesAnOpenConnection)
{
    createContacts(path(), "old secret");
    DbConnection connection;
    configure(connection, path(), "old secret");
    connection.open();
    // Setting a new password on an open connection closes it.
    connection.setNewPassword("new secret");
    EXPECT_FALSE(connection.isOpen());

    DbConnection copy; // carries settings, file and both passwords
    copy.copyFrom(connection);
    copy.open();
    EXPECT_EQ(firstNames(copy).size(), 3);
    copy.close();
    // The copy's open applied the new password to the file.
    EXPECT_TRUE(opensWith(path(), "new secret"));
}

} // namespace
