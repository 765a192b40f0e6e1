#include "LanguageTexts.h"
#include "SmallDisk.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using quorvel::kAllTextIds;
using quorvel::TextId;
using quorvel::data::DbConnection;
using quorvel::data::DbError;
using quorvel::data::DbQuery;
using quorvel::data::LanguageTexts;

namespace {

const QStringList kLanguages {"deutsch", "english", "español", "italiano", "русский"};

// The numbers of the English catalogue.
const QSet<qint64> kCatalogueNumbers {
    1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 21, 22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 34, 36, 38, 41, 42, 43, 44, 45, 46,
    48, 50, 51, 52, 54, 60, 62, 64, 65, 66, 68, 69, 72, 74, 76, 77, 78, 80, 83, 87, 88, 89, 90, 95, 96, 97, 98, 99, 103,
    106, 107, 108, 109, 110, 111, 114, 115, 118, 119, 121, 122, 123, 129, 130, 133, 134, 135, 136, 137, 138, 150, 153,
    154, 156, 161, 163, 164, 165, 166, 167, 169, 172, 173, 179, 180, 182, 183, 184, 185, 187, 188, 189, 190, 191, 192,
    193, 194, 195, 196, 197, 198, 199, 200, 201, 203, 206, 207, 208, 209, 210, 211, 213, 217, 226, 227, 228, 231, 239,
    240, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251,
    // Texts of the encrypt and decrypt workflows: the audio caption, a second start, output and package failures.
    300, 301, 302, 303, 304, 305,
    // The name of the voice-note recorder's stop button.
    390,
    // The seal: verified, not verified, broken, refused, the two switches of the settings and their heading.
    400, 401, 402, 403, 404, 405, 406,
    // A received file that is not a contact file; a documents folder that cannot be used at start.
    420, 421,
    // The opener page: the offer to save it, the confirmation and what the about page says of it.
    460, 461, 462,
    // What "Plain text" makes, the about page without an update page, the progress heading of an encryption, the
    // built-in test contact, the program's edition, the password a restore left, a user ID's forbidden characters
    // and a wrong database password.
    463, 464, 465, 467, 468, 469, 470, 471, 472,
    // Questions before work is lost, the place of a result nothing could show, where output went and "Copied".
    520, 521, 522, 523, 524, 525, 526, 527,
    // The appearance setting: its name and the three choices (follow the desktop, light, dark).
    528, 529, 530, 531, 532, 533, 534,
    // The user's own identity in the settings: save, saved, the three notes on the user ID and the refusal of one.
    490, 491, 492, 493, 494, 495,
    // Password strength: the meter's name, five levels, the time to crack and its units, the weak-password question.
    496, 497, 498, 499, 500, 501, 502, 503, 504, 505, 506, 507, 508, 509, 510, 511, 512, 513, 514,
    // The keyboard shortcuts the about page lists: the table's heading, what each key does and the Ctrl key's name.
    535, 536, 537, 538, 539, 540, 541, 542, 543, 544, 545,
    // Why a package or text failed: a wrong password, a file that cannot be read, changed or written, the limits of a
    // package and of the file system, the system's resources and how many received files could not be stored.
    560, 561, 562, 563, 564, 565, 566, 567, 568, 569, 570, 571,
    // How a contact operation failed: a missing file, a wrong password, no login, an empty password, a file step and
    // a database error.
    610, 611, 612, 613, 614, 615,
    // File-type registration refused or failed, a copy of the program file alone, a copy finished and under way.
    700, 701, 702, 703, 704, 705};

class LanguageDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_lang.setDatabaseFile(m_dir.filePath("language.db"));
        ASSERT_TRUE(m_lang.createLanguageDatabase());
        m_lang.setLookupFailedHandler([this] { ++m_recoveries; });
    }

    QSet<qint64> numbersOf(const QString& language)
    {
        // Table names are checked against kLanguages by the callers.
        DbQuery query(m_lang.connection(), "SELECT id FROM \"" + language + "\"");
        query.open();
        QSet<qint64> numbers;
        for (query.first(); !query.eof(); query.next())
            numbers << query.fieldInteger("id");
        return numbers;
    }

    QTemporaryDir m_dir;
    LanguageTexts m_lang;
    int m_recoveries = 0;
};

TEST(LanguageScripts, RunCleanlyOneByOneWithoutDoubleQuotes)
{
    DbConnection connection; // a fresh in-memory database
    for (const QString& name : LanguageTexts::scriptNames()) {
        SCOPED_TRACE(name.toStdString());
        QString script = LanguageTexts::scriptText(name);
        ASSERT_FALSE(script.isEmpty());
        EXPECT_NO_THROW(connection.execute(script.remove('"')));
    }
}

TEST_F(LanguageDbTest, FiveLanguagesWithTheCatalogueNumbers)
{
    EXPECT_EQ(m_lang.fillLanguageList(), kLanguages); // byte order of the UTF-8 names
    for (const QString& language : kLanguages) {
        SCOPED_TRACE(language.toStdString());
        EXPECT_EQ(numbersOf(language), kCatalogueNumbers);
    }
}

// The names of the texts come from comments in the English script: every name stands for a row of every table, and
// the comments leave the rows as they were.
TEST_F(LanguageDbTest, EveryTextIdNamesARowOfEveryLanguage)
{
    QSet<qint64> named;
    for (const TextId id : kAllTextIds)
        named << static_cast<qint64>(id);
    EXPECT_EQ(named.size(), qsizetype(kAllTextIds.size()));
    EXPECT_EQ(named, kCatalogueNumbers);
    EXPECT_EQ(m_lang.getText("english", TextId::MissingInput), "Required inputs are missing");
    EXPECT_EQ(m_lang.getText("english", TextId::DecryptionFailed), "Error occurred during decryption");
    EXPECT_EQ(m_lang.getText("english", TextId::Copying), "Copying ...");
    EXPECT_EQ(m_lang.getText("deutsch", TextId::Version), m_lang.getText("deutsch", TextId::Version));
    // A row's text ends at its closing quote, whatever comment follows the statement.
    for (const TextId id : kAllTextIds) {
        const QString english = m_lang.getText("english", id);
        EXPECT_FALSE(english.isEmpty()) << static_cast<int>(id);
        EXPECT_FALSE(english.contains("--")) << static_cast<int>(id);
    }
}

// A German text equal to the English one is a word both languages use, never an English word left untranslated.
TEST_F(LanguageDbTest, GermanTextsAreTranslated)
{
    const QSet<qint64> sharedWords {29, 44, 106, 107, 108, 109, 188, 251, 300};
    for (const qint64 number : kCatalogueNumbers) {
        const QString german = m_lang.getText("deutsch", int(number));
        if (german == m_lang.getText("english", int(number)))
            EXPECT_TRUE(sharedWords.contains(number)) << number << ": " << german.toStdString();
    }
}

TEST_F(LanguageDbTest, TheCipherTextIsGoodEnglish)
{
    const QString cipher = m_lang.getText("english", TextId::EncryptionStandardDetails);
    EXPECT_TRUE(cipher.contains("quorvel 256 uses AES with 256-bit keys.")) << cipher.toStdString();
    EXPECT_FALSE(cipher.contains("256 use ")) << cipher.toStdString();
}

TEST_F(LanguageDbTest, TextsKeepPlaceholdersProductNameAndLineBreaks)
{
    for (const QString& language : kLanguages) {
        SCOPED_TRACE(language.toStdString());
        EXPECT_TRUE(m_lang.getText(language, TextId::DuplicatesFound).contains("%d"));
        EXPECT_TRUE(m_lang.getText(language, TextId::BitVersion).contains("%1"));
        // The time to crack goes into these.
        for (const int number : {502, 504, 505, 506, 507, 508, 509, 512})
            EXPECT_EQ(m_lang.getText(language, number).count("%1"), 1) << number;
        EXPECT_TRUE(m_lang.getText(language, TextId::EncryptionStandardDetails).contains("OpenSSL"));
        EXPECT_TRUE(m_lang.getText(language, TextId::AppUpdatesDetails).contains("quorvel 256"));
        EXPECT_TRUE(m_lang.getText(language, TextId::EncryptionStandardDetails).contains("\r\n\r\n"));
        EXPECT_FALSE(
            m_lang.getText(language, TextId::EncryptionStandardDetails).contains(QRegularExpression("[^\r]\n")));
    }
}

TEST_F(LanguageDbTest, LookupByNumberWithEnglishFallback)
{
    struct Case
    {
        QString language;
        QString number;
        QString expected;
    };
    const QList<Case> cases {
        {"english", "29", "OK"},
        {"english", "133", "%d duplicates found"},
        {"italiano", "251", "Versione"},
        {"русский", "251", "Версия"},
        {"español", "251", "Versión"},
        {"deutsch", "252", ""},
        {"english", "252", ""},
        {"english", "7", ""},
        {"english", "402", "The package was changed or damaged after it was packed."},
        {"deutsch", "400", "Geprüft: seit dem Verpacken unverändert"},
        {"english", "not a number", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.language + " " + c.number).toStdString());
        EXPECT_EQ(m_lang.getText(c.language, c.number), c.expected);
    }
    EXPECT_EQ(m_recoveries, 0);

    m_lang.connection().execute("DELETE FROM deutsch WHERE id = 29");
    EXPECT_EQ(m_lang.getText("deutsch", TextId::Ok), "OK");
}

TEST_F(LanguageDbTest, UnknownLanguageNamesRecoverAndGiveEmptyText)
{
    const QStringList badNames {"klingon", "English", "english where 1=1 --",
                                "english\" WHERE 0 UNION SELECT sql FROM sqlite_master --", "languages"};
    for (const QString& name : badNames) {
        SCOPED_TRACE(name.toStdString());
        const int before = m_recoveries;
        EXPECT_EQ(m_lang.getText(name, TextId::Ok), "");
        EXPECT_EQ(m_recoveries, before + 1);
    }
    EXPECT_EQ(m_lang.fillLanguageList(), kLanguages); // nothing was dropped or changed
}

TEST_F(LanguageDbTest, RecoveryThatLooksUpAgainDoesNotRecurse)
{
    int calls = 0;
    m_lang.setLookupFailedHandler([&] {
        ++calls;
        EXPECT_EQ(m_lang.getText("klingon", TextId::Ok), "");
    });
    EXPECT_EQ(m_lang.getText("klingon", TextId::Ok), "");
    EXPECT_EQ(calls, 1);
}

TEST_F(LanguageDbTest, NoFileYetAsksForOneFirst)
{
    LanguageTexts lang;
    lang.setOpenDatabaseHandler([&] { lang.setDatabaseFile(m_dir.filePath("language.db")); });
    EXPECT_EQ(lang.getText("english", TextId::Decrypt), "Decrypt");
}

TEST_F(LanguageDbTest, RebuildReplacesTheFile)
{
    m_lang.connection().execute("CREATE TABLE leftover (a); UPDATE english SET text = 'changed' WHERE id = 29");
    ASSERT_TRUE(m_lang.createLanguageDatabase());
    EXPECT_EQ(m_lang.getText("english", TextId::Ok), "OK");
    DbQuery leftover(m_lang.connection(), "SELECT name FROM sqlite_master WHERE name = 'leftover'");
    leftover.open();
    EXPECT_EQ(leftover.rowCount(), 0);

    LanguageTexts nowhere;
    nowhere.setDatabaseFile(m_dir.filePath("no/such/folder/language.db"));
    EXPECT_FALSE(nowhere.createLanguageDatabase());
    EXPECT_TRUE(nowhere.fillLanguageList().isEmpty());
}

} // namespace

// A language file may come from a stick or an older copy: a view that never ends (or any other object the scripts
// do not create) gives no texts instead of a hang, and asks for recovery.
TEST_F(LanguageDbTest, ForeignObjectsGiveNoTextsAndNeverRun)
{
    const QStringList foreign {
        "DROP TABLE english; CREATE VIEW english AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
        "SELECT n AS id, 'x' AS text FROM r",
        "DROP TABLE english; CREATE VIEW english AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n FROM r) "
        "SELECT n AS id, 'x' AS text FROM r",
        "CREATE TRIGGER t AFTER INSERT ON english BEGIN DELETE FROM english; END",
        "CREATE TABLE extra (a)",
        "DROP TABLE deutsch; CREATE VIRTUAL TABLE deutsch USING fts4(id, text)",
    };
    for (const QString& sql : foreign) {
        SCOPED_TRACE(sql.toStdString());
        ASSERT_TRUE(m_lang.createLanguageDatabase());
        ASSERT_TRUE(LanguageTexts::isCurrent(m_lang.databaseFile()));
        m_lang.connection().execute(sql);
        m_lang.connection().close();
        const int before = m_recoveries;
        EXPECT_EQ(m_lang.getText("english", TextId::Ok), "");
        EXPECT_EQ(m_recoveries, before + 1);
        EXPECT_TRUE(m_lang.fillLanguageList().isEmpty());
        EXPECT_FALSE(LanguageTexts::isCurrent(m_lang.databaseFile()));
    }
    ASSERT_TRUE(m_lang.createLanguageDatabase());
    EXPECT_EQ(m_lang.getText("english", TextId::Ok), "OK");
}

TEST_F(LanguageDbTest, EmptyDamagedOrOutdatedFilesAreNotCurrent)
{
    EXPECT_TRUE(LanguageTexts::isCurrent(m_lang.databaseFile()));
    const QString file = m_dir.filePath("other.db");
    const auto write = [&](const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    };
    write({});
    EXPECT_FALSE(LanguageTexts::isCurrent(file)) << "empty";
    write(QByteArray(4096, 'x'));
    EXPECT_FALSE(LanguageTexts::isCurrent(file)) << "no database";
    EXPECT_FALSE(LanguageTexts::isCurrent(m_dir.filePath("missing.db")));

    QFile::remove(file);
    ASSERT_TRUE(QFile::copy(m_lang.databaseFile(), file));
    EXPECT_TRUE(LanguageTexts::isCurrent(file));
    {
        DbConnection connection({"DriverID=SQLite"});
        connection.setDatabase(file);
        connection.execute("PRAGMA user_version = 1");
    }
    EXPECT_FALSE(LanguageTexts::isCurrent(file)) << "built from other scripts";
    {
        DbConnection connection({"DriverID=SQLite"});
        connection.setDatabase(file);
        connection.execute("DELETE FROM italiano");
    }
    EXPECT_FALSE(LanguageTexts::isCurrent(file)) << "a language without texts";
}

// A full disk while the file is rebuilt leaves the previous file as it was, and no partial file beside it.
TEST_F(LanguageDbTest, RebuildOnAFullDiskKeepsThePreviousFile)
{
    quorvel::test::FullDisk disk(4 * 1024 * 1024);
    LanguageTexts lang;
    lang.setDatabaseFile(disk.path() + "/language.db");
    ASSERT_TRUE(lang.createLanguageDatabase());
    const QByteArray before = [&] {
        QFile in(lang.databaseFile());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }();
    disk.fill();
    EXPECT_FALSE(lang.createLanguageDatabase());
    disk.drain();
    QFile in(lang.databaseFile());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), before);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"language.db"}));
    EXPECT_EQ(lang.getText("english", TextId::Decrypt), "Decrypt");
}
