/*
 * Tests QuorvelSettings inside a temporary home: a fake set of known folders points documents,
 * configuration and the program folder into a QTemporaryDir. A RecordingView keeps what the
 * settings show, and LanguageTexts serves the language lookups. Each test writes settings or
 * organisation files by hand, then calls loadSettings, saveSettings, readSettingsFile or
 * setupFolders and checks the values read, the bytes written or the error thrown. The installed
 * copy lies under the configuration folder and the portable copy under the program folder, and
 * loading prefers a complete portable copy. The key table is also driven directly, to check that
 * every key is written, read and ordered as listed.
 */
#include "FakeKnownFolders.h"
#include "IniFile.h"
#include "KnownFolders.h"
#include "LanguageTexts.h"
#include "QuorvelSettings.h"
#include "SettingsKeys.h"
#include "SqlcipherShell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using quorvel::TextId;

using namespace quorvel::data;

namespace {

// Stands in for the settings window: each call the settings make is stored in a public field, so a
// test can compare what would have been shown.
class RecordingView final : public ISettingsView
{
public:
    void setCopyToPcVisible(bool visible) override { copyToPcVisible = visible; }
    void showIdentity(const QString& first, const QString& last, const QString& email, bool portable) override
    {
        identity = QStringList {first, last, email};
        shownPortable = portable;
    }
    void showDocumentsFolder(const QString& folder) override { documentsCaption = folder; }
    void setLanguageList(const QStringList& languages) override { languageList = languages; }
    // The first-run box and the settings box are kept apart, so a test can tell which one the
    // settings chose.
    void selectLanguage(LanguageBox box, const QString& language) override
    {
        (box == LanguageBox::FirstRun ? firstRunLanguage : settingsLanguage) = language;
    }

    bool copyToPcVisible = false;
    QStringList identity;
    bool shownPortable = false;
    QString documentsCaption;
    QStringList languageList;
    QString firstRunLanguage;
    QString settingsLanguage;
};

// A complete [User] section, appended after an [App] section so that each hand-written file has an
// identity that loading accepts.
const QString kIdentity = "[User]\nFirstname=Anna\nLastname=Kovač\nEmail=anna@example.org\n";

// Members are built in declaration order. The temporary folder comes first, so its path exists for
// the fake folders. The settings come last, because they take the language texts, the folders and
// the view, which must already exist.
class SettingsTest : public ::testing::Test
{
protected:
    // The fake maps documents to home/Documents, configuration to home/.config and the program
    // folder to stick, all under the temporary folder.
    SettingsTest()
        : m_folders(m_dir.path() + "/home/Documents", m_dir.path() + "/home/.config", m_dir.path() + "/stick")
        , m_settings(m_lang, m_folders, &m_view)
    {
    }

    QString root() const { return m_dir.path(); }
    // The portable copy lies in the program folder's Settings folder; the installed one lies in
    // the configuration folder under Quorvel/Settings.
    QString portableIni() const { return root() + "/stick/Settings/localsettings.ini"; }
    QString installedIni() const { return root() + "/home/.config/Quorvel/Settings/localsettings.ini"; }
    QString defaultDocuments() const { return root() + "/home/Documents/Quorvel"; }

    // Creates the parent folders first and then truncates, so a case can replace a file left
    // behind by the case before it.
    static void writeFile(const QString& path, const QString& text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    // A missing or unopenable file reads as empty bytes, so the comparisons that follow fail
    // rather than throw.
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    quorvel::test::FakeKnownFolders m_folders;
    RecordingView m_view;
    LanguageTexts m_lang;
    QuorvelSettings m_settings;
};

// With no settings file, loadSettings reports false. It still creates the language database in the
// installed Settings folder, offers the five languages in this order and preselects english for
// the first run.
TEST_F(SettingsTest, FirstRunFindsNothingButLeavesALanguageDatabase)
{
    EXPECT_FALSE(m_settings.loadSettings());
    EXPECT_TRUE(QFile::exists(root() + "/home/.config/Quorvel/Settings/language.db"));
    EXPECT_EQ(m_view.languageList, (QStringList {"deutsch", "english", "español", "italiano", "русский"}));
    EXPECT_EQ(m_view.firstRunLanguage, "english");
    EXPECT_EQ(m_lang.getText(m_settings.language(), TextId::Decrypt), "Decrypt");
}

// Each case saves twice. The expected text fixes the keys and their order, and the second save
// must give the same bytes. No *.ini.* or *.tmp file may be left beside it. The portable file has
// USB=1 and no Root line. The language version 23010 is written as langv=2.301.
TEST_F(SettingsTest, SavedFileHasTheFixedKeysInOrderAndIsStable)
{
    struct Case
    {
        bool portable;
        QString file;
        QString expected;
    };
    const QList<Case> cases {
        {false, installedIni(),
         "[App]\nlanguage=italiano\nUSB=0\nVers=2.3.0.2\nDate=2022-05-04\nlangv=2.301\nRoot=" + defaultDocuments()
             + "\nDeleteAtStartup=1\nDeleteAtExit=0\nSealOutput=0\nRequireSeal=1\nAppearance=dark\n\n[User]\nFirstname="
               "Anna\n"
               "Lastname=Kovač\n"
               "Email=anna@example.org\n"},
        {true, portableIni(),
         "[App]\nlanguage=italiano\nUSB=1\nVers=2.3.0.2\nDate=2022-05-04\nlangv=2.301\nDeleteAtStartup=1\n"
         "DeleteAtExit=0\nSealOutput=0\nRequireSeal=1\nAppearance=dark\n\n[User]\nFirstname=Anna\nLastname=Kovač\n"
         "Email=anna@example.org\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portable ? "portable" : "installed");
        // A key of another program must not survive the save.
        writeFile(c.file, "[App]\nforeign=1\n");
        // The portable case gets the program folder, while the installed case gets an empty
        // string, which leads to the default documents folder seen in Root.
        m_settings.paths().setupFolders(c.portable ? m_folders.programFolder() : QString(), c.portable);
        m_settings.setPortable(c.portable);
        m_settings.setLanguage("italiano");
        m_settings.setLanguageVersion(23010);
        m_settings.setDeleteAtStartup(true);
        m_settings.setSealOutput(false);
        m_settings.setRequireSeal(true);
        m_settings.setAppearance(Appearance::Dark);
        m_settings.user().setFirstName("Anna");
        m_settings.user().setLastName("Kovač");
        m_settings.user().setEmail("anna@example.org");

        m_settings.saveSettings();
        EXPECT_EQ(m_settings.paths().settingsFile(), c.file);
        const QByteArray first = readFile(c.file);
        EXPECT_EQ(QString::fromUtf8(first), c.expected);
        m_settings.saveSettings();
        EXPECT_EQ(readFile(c.file), first);
        EXPECT_TRUE(QDir(QFileInfo(c.file).absolutePath()).entryList({"*.ini.*", "*.tmp"}, QDir::Files).isEmpty());
    }
}

// The saved file is read by a new settings object with its own language texts and view, so nothing
// carries over in memory. The new view must receive the identity and the documents folder, and the
// Russian texts must be found.
TEST_F(SettingsTest, SaveAndLoadRoundTrip)
{
    m_settings.paths().setupFolders(root() + "/elsewhere/docs", false);
    m_settings.setLanguage("русский");
    m_settings.setDeleteAtExit(true);
    m_settings.user().setFirstName("Jörg");
    m_settings.user().setLastName("Ōta");
    m_settings.user().setEmail("j@example.org");
    m_settings.saveSettings();

    LanguageTexts lang;
    RecordingView view;
    QuorvelSettings loaded(lang, m_folders, &view);
    ASSERT_TRUE(loaded.loadSettings());
    EXPECT_EQ(loaded.language(), "русский");
    EXPECT_TRUE(loaded.deleteAtExit());
    EXPECT_FALSE(loaded.deleteAtStartup());
    EXPECT_FALSE(loaded.portable());
    EXPECT_EQ(loaded.user().firstName(), "Jörg");
    EXPECT_EQ(loaded.paths().documentsDir(), root() + "/elsewhere/docs");
    EXPECT_EQ(view.identity, (QStringList {"Jörg", "Ōta", "j@example.org"}));
    EXPECT_EQ(view.documentsCaption, root() + "/elsewhere/docs");
    EXPECT_EQ(view.languageList.size(), 5);
    EXPECT_EQ(lang.getText(loaded.language(), TextId::Version), "Версия");
}

// Every key of the table, set away from its default, is written and read back as the same value; every key appears
// once, in the table's order; and an empty file reads as the table's defaults.
TEST_F(SettingsTest, EveryKeyOfTheTableRoundTrips)
{
    // Visitor for the variant of member pointers that each SettingKey holds. Each overload handles
    // one field type and sets a value away from its default, using the key's name where the field
    // is text. For example, a bool that defaults to true becomes false.
    struct Sample
    {
        void operator()(QString StoredSettings::*member) const { values.*member = "value of " + key; }
        void operator()(std::optional<QString> StoredSettings::*member) const { values.*member = "/root/" + key; }
        void operator()(bool StoredSettings::*member) const { values.*member = !(values.*member); }
        void operator()(std::optional<qint64> StoredSettings::*member) const { values.*member = 23010; }
        void operator()(Appearance StoredSettings::*member) const { values.*member = Appearance::Dark; }
        StoredSettings& values;
        QString key;
    };
    // Parsing an empty text gives each key its default.
    const StoredSettings defaults = readStoredSettings(IniFile::parse(QString()));
    // A settings object always has a language version and a documents folder to write.
    StoredSettings plain = defaults;
    plain.languageVersion = 0;
    plain.documentsRoot = QString();
    StoredSettings changed = plain;
    // Each key changes its own field, so changed differs from plain in every field the table
    // names.
    for (const SettingKey& key : settingKeys())
        std::visit(Sample {changed, key.name}, key.field);

    const QString file = root() + "/roundtrip.ini";
    // The plain and the changed values go through the same write, read and checks.
    for (const StoredSettings& written : {plain, changed}) {
        writeIniFile(file, storedSettingsEntries(written));
        const std::optional<IniFile> ini = IniFile::read(file);
        ASSERT_TRUE(ini);
        const StoredSettings read = readStoredSettings(*ini);
        QStringList order;
        for (const SettingKey& key : settingKeys()) {
            SCOPED_TRACE(key.name.toStdString());
            // A key without a writtenWhen condition must always appear; a key with one appears
            // only when the condition holds for the values written.
            const bool expected = !key.writtenWhen || key.writtenWhen(written);
            EXPECT_EQ(ini->contains(key.section, key.name), expected);
            if (expected)
                order << key.name;
            // Keys that have no read step, or were not written, are checked for presence only.
            if (!key.read || !expected)
                continue;
            // The generic lambda takes whichever member pointer the variant holds and compares
            // that field in the values read and the values written.
            std::visit([&](auto member) { EXPECT_TRUE(read.*member == written.*member); }, key.field);
        }
        QStringList fileOrder;
        // Each line with '=' contributes the text before its first '='. Section headers and blank
        // lines contribute nothing, so the list must equal the table's order of written keys.
        for (const QString& line : QString::fromUtf8(readFile(file)).split('\n')) {
            if (line.contains('='))
                fileOrder << line.section('=', 0, 0);
        }
        EXPECT_EQ(fileOrder, order);
    }

    // The defaults as the file table gives them.
    EXPECT_EQ(defaults.language, "english");
    EXPECT_FALSE(defaults.portable);
    EXPECT_FALSE(defaults.languageVersion);
    EXPECT_FALSE(defaults.documentsRoot);
    EXPECT_TRUE(defaults.sealOutput);
    EXPECT_FALSE(defaults.requireSeal);
    EXPECT_EQ(defaults.appearance, Appearance::FollowDesktop);
    EXPECT_TRUE(defaults.firstName.isEmpty());
}

// A settings file that is there but cannot be read is an error that names it, never a first run whose save would
// replace it.
TEST_F(SettingsTest, UnreadableSettingsFileIsAnErrorNotAFirstRun)
{
    // Making a folder at the settings file's own path leaves something there that cannot be read
    // as a file.
    QDir().mkpath(installedIni());
    try {
        m_settings.loadSettings();
        // Reached only when loadSettings returns normally, whatever it returns.
        ADD_FAILURE() << "no error";
    } catch (const SettingsFileError& error) {
        EXPECT_TRUE(
            QString::fromUtf8(error.what()).startsWith("cannot read the settings file " + installedIni() + ": "))
            << error.what();
    }
}

// The portable copy is used whether or not an installed copy exists. Copying to the PC is offered
// only when there is no installed copy.
TEST_F(SettingsTest, PortableCopyWinsOverInstalledCopy)
{
    struct Case
    {
        const char* what;
        bool installedPresent;
        bool copyToPcOffered;
    };
    for (const Case& c : {Case {"with installed copy", true, false}, Case {"stick only", false, true}}) {
        SCOPED_TRACE(c.what);
        // Both trees are removed before each case, so files and folders from the previous case
        // cannot decide the outcome.
        QDir(root() + "/home").removeRecursively();
        QDir(root() + "/stick").removeRecursively();
        writeFile(portableIni(), "[App]\nUSB=1\nlanguage=deutsch\n[User]\nFirstname=Stick\nLastname=S\nEmail=s@x\n");
        if (c.installedPresent)
            writeFile(installedIni(), "[App]\nUSB=0\n" + kIdentity);

        EXPECT_TRUE(m_settings.loadSettings());
        EXPECT_TRUE(m_settings.portable());
        EXPECT_EQ(m_settings.user().firstName(), "Stick");
        EXPECT_EQ(m_settings.language(), "deutsch");
        // A portable run keeps its documents in the program folder's Documents folder and creates
        // Temp there. Its language database lies beside the portable settings file.
        EXPECT_EQ(m_settings.paths().documentsDir(), root() + "/stick/Documents");
        EXPECT_EQ(m_settings.paths().settingsFile(), portableIni());
        EXPECT_TRUE(QFileInfo(root() + "/stick/Documents/Temp").isDir());
        EXPECT_TRUE(QFile::exists(root() + "/stick/Settings/language.db"));
        EXPECT_EQ(m_view.copyToPcVisible, c.copyToPcOffered);
        EXPECT_TRUE(m_view.shownPortable);
    }
}

// A last name of only spaces and a tab counts as missing. The portable copy is therefore passed
// over, and the installed copy is loaded with its language and the default documents folder.
TEST_F(SettingsTest, IncompleteIdentityFallsThroughToTheInstalledCopy)
{
    writeFile(portableIni(), "[App]\nUSB=1\nlanguage=deutsch\n[User]\nFirstname=Stick\nLastname= \t \nEmail=s@x\n");
    writeFile(installedIni(), "[App]\nlanguage=español\n" + kIdentity);

    EXPECT_TRUE(m_settings.loadSettings());
    EXPECT_FALSE(m_settings.portable());
    EXPECT_EQ(m_settings.user().firstName(), "Anna");
    EXPECT_EQ(m_settings.language(), "español");
    EXPECT_EQ(m_settings.paths().documentsDir(), defaultDocuments());

    // With no usable copy left, loading reports false and must not touch the identity already held
    // in memory.
    QFile::remove(installedIni());
    m_settings.user().setFirstName("before");
    EXPECT_FALSE(m_settings.loadSettings());
    EXPECT_EQ(m_settings.user().firstName(), "before"); // an incomplete file leaves the identity alone
}

// Root is used only when it is an absolute path, and a trailing slash is dropped. A missing, empty
// or relative value gives the default folder. ExportDB and Decrypted follow from whichever folder
// is chosen.
TEST_F(SettingsTest, RootKeyChoosesTheDocumentsFolderOnlyWhenInstalled)
{
    struct Case
    {
        const char* what;
        QString app;
        QString documents;
    };
    const QList<Case> cases {
        {"no Root key", "USB=0\n", defaultDocuments()},
        {"empty Root", "Root=\n", defaultDocuments()},
        {"relative Root", "Root=docs\n", defaultDocuments()},
        {"custom Root", "Root=" + root() + "/mine/q/\n", root() + "/mine/q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(installedIni(), "[App]\n" + c.app + kIdentity);
        ASSERT_TRUE(m_settings.loadSettings());
        EXPECT_EQ(m_settings.paths().documentsDir(), c.documents);
        EXPECT_EQ(m_settings.paths().decryptedDir(), c.documents + "/Decrypted");
        EXPECT_TRUE(QFileInfo(c.documents + "/ExportDB").isDir());
    }

    // A portable copy ignores Root and always uses the program folder's Documents folder.
    QFile::remove(installedIni());
    writeFile(portableIni(), "[App]\nUSB=1\nRoot=" + root() + "/mine/q\n" + kIdentity);
    ASSERT_TRUE(m_settings.loadSettings());
    EXPECT_EQ(m_settings.paths().documentsDir(), root() + "/stick/Documents");
}

// langv is read as a decimal with a point or a comma and stored times 10000, so 2.321 gives 23210
// and 2,32 gives 23200. A missing key or text that is not a number gives 0. In these cases, 23180
// to 23220 count as current, while 23170, 23300, 23000 and 0 are outdated.
TEST_F(SettingsTest, LanguageVersionDecidesAboutARebuild)
{
    struct Case
    {
        QString langv;
        qint64 stored;
        bool outdated;
    };
    const QList<Case> cases {
        {"2.321", 23210, false}, {"2.322", 23220, false}, {"2.318", 23180, false},
        {"2,32", 23200, false},  {"2.33", 23300, true},   {"2.317", 23170, true},
        {"2.3", 23000, true},    {"", 0, true},           {"none", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.langv.toStdString());
        // Reset first, so a case without the key is not judged by the version the previous case
        // loaded.
        m_settings.setLanguageVersion(0);
        writeFile(installedIni(),
                  (c.langv.isEmpty() ? QString("[App]\n") : "[App]\nlangv=" + c.langv + "\n") + kIdentity);
        ASSERT_TRUE(m_settings.loadSettings());
        EXPECT_EQ(m_settings.languageVersion(), c.stored);
        EXPECT_EQ(m_settings.languageDataOutdated(), c.outdated);
    }

    // Changing a stored text makes the database differ from the built-in data. updateLanguageData
    // must bring back the shipped text, mark the data current and save langv=2.32, which is 23200.
    m_lang.connection().execute("UPDATE english SET text = 'stale' WHERE id = 22");
    m_settings.updateLanguageData();
    EXPECT_EQ(m_lang.getText("english", TextId::Decrypt), "Decrypt");
    EXPECT_FALSE(m_settings.languageDataOutdated());
    EXPECT_TRUE(QString::fromUtf8(readFile(installedIni())).contains("\nlangv=2.32\n"));
}

// The reader skips a UTF-8 byte order mark and ';' comments, accepts CRLF line ends, matches
// section and key names regardless of case and trims values. 2 counts as true, yes keeps the
// default false, and the email keeps everything after the first '=', giving a=b@x. With no
// language key, the language is english.
TEST_F(SettingsTest, ValuesReadBackAsTheirTypes)
{
    writeFile(installedIni(),
              "\xEF\xBB\xBF; comment\r\n[app]\r\nusb=0\r\nDELETEATSTARTUP=2\r\nDeleteAtExit=yes\r\n"
              "[User]\r\nFirstname = Anna \r\nLastname=K\r\nEmail=a=b@x\r\n");
    ASSERT_TRUE(m_settings.loadSettings());
    EXPECT_TRUE(m_settings.deleteAtStartup());
    EXPECT_FALSE(m_settings.deleteAtExit());
    EXPECT_EQ(m_settings.language(), "english");
    EXPECT_EQ(m_settings.user().firstName(), "Anna");
    EXPECT_EQ(m_settings.user().email(), "a=b@x");
}

// Sealing is on and unsealed input accepted unless the file says otherwise; what is saved reads back.
TEST_F(SettingsTest, SealSwitchesDefaultAndReadBack)
{
    struct Case
    {
        const char* app;
        bool sealOutput;
        bool requireSeal;
    };
    const Case cases[] = {
        {"", true, false},
        {"SealOutput=0\nRequireSeal=1\n", false, true},
        {"sealoutput=1\nrequireseal=0\n", true, false},
        {"SealOutput=yes\nRequireSeal=2\n", true, true}, // a word keeps the default, any number but 0 is on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.app);
        writeFile(installedIni(), QString("[App]\n") + c.app + kIdentity);
        ASSERT_TRUE(m_settings.loadSettings());
        EXPECT_EQ(m_settings.sealOutput(), c.sealOutput);
        EXPECT_EQ(m_settings.requireSeal(), c.requireSeal);
        // Each case then saves the opposite of both values and reloads, so both states of each
        // switch are written and read back.
        m_settings.setSealOutput(!c.sealOutput);
        m_settings.setRequireSeal(!c.requireSeal);
        m_settings.saveSettings();
        ASSERT_TRUE(m_settings.loadSettings());
        EXPECT_EQ(m_settings.sealOutput(), !c.sealOutput);
        EXPECT_EQ(m_settings.requireSeal(), !c.requireSeal);
    }
}

// A file from before the appearance setting, or with a word we do not know, follows the desktop; each choice saved
// reads back as itself.
TEST_F(SettingsTest, AppearanceDefaultAndReadBack)
{
    struct Case
    {
        const char* app;
        Appearance read;
    };
    const Case cases[] = {
        {"", Appearance::FollowDesktop},
        {"Appearance=dark\n", Appearance::Dark},
        {"appearance= Light \n", Appearance::Light},
        {"Appearance=desktop\n", Appearance::FollowDesktop},
        {"Appearance=purple\n", Appearance::FollowDesktop},
        {"Appearance=\n", Appearance::FollowDesktop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.app);
        writeFile(installedIni(), QString("[App]\n") + c.app + kIdentity);
        ASSERT_TRUE(m_settings.loadSettings());
        EXPECT_EQ(m_settings.appearance(), c.read);
    }
    // Before reloading, the value in memory is set to a different choice, so only the file can
    // bring back the saved one.
    for (const Appearance chosen : {Appearance::Dark, Appearance::Light, Appearance::FollowDesktop}) {
        m_settings.setAppearance(chosen);
        m_settings.saveSettings();
        m_settings.setAppearance(chosen == Appearance::Dark ? Appearance::Light : Appearance::Dark);
        ASSERT_TRUE(m_settings.loadSettings());
        EXPECT_EQ(m_settings.appearance(), chosen) << int(chosen);
    }
}

// Line breaks typed into a name, both \n and \r, are saved as spaces. The text therefore stays a
// single Firstname value, and the section and keys inside it are never read as settings.
TEST_F(SettingsTest, EnteredTextCannotAddKeysToTheFile)
{
    m_settings.paths().setupFolders(QString(), false);
    m_settings.user().setFirstName("Eve\n[App]\nUSB=1\rRoot=/tmp/evil");
    m_settings.user().setLastName("E");
    m_settings.user().setEmail("e@x");
    m_settings.saveSettings();

    ASSERT_TRUE(m_settings.loadSettings());
    EXPECT_FALSE(m_settings.portable());
    EXPECT_EQ(m_settings.paths().documentsDir(), defaultDocuments());
    EXPECT_EQ(m_settings.user().firstName(), "Eve [App] USB=1 Root=/tmp/evil");
}

// A file standing where the documents folder should go makes setupFolders throw, and the documents
// folder stays empty.
TEST_F(SettingsTest, FolderThatCannotBeCreatedIsAnError)
{
    writeFile(root() + "/blocked", "a file, not a folder");
    EXPECT_THROW(m_settings.paths().setupFolders(root() + "/blocked/docs", false), SettingsError);
    EXPECT_TRUE(m_settings.paths().documentsDir().isEmpty());
}

// A documents root that cannot be reached (a stick that is not plugged in, a file, a path too long) is an error that
// says what failed, where and why; the settings that name it raise it as well.
TEST_F(SettingsTest, UnreachableDocumentsRootSaysWhatWhereAndWhy)
{
    writeFile(root() + "/blocked", "a file, not a folder");
    struct Case
    {
        const char* name;
        QString root;
        QString why;
    };
    // 300 characters exceed what the file system allows for a single name, and ten characters
    // repeated 500 times make a 5000-character path.
    const Case cases[] = {
        {"a file", root() + "/blocked", "Not a directory"},
        {"below a file", root() + "/blocked/docs", "Not a directory"},
        {"a name too long", root() + "/" + QString(300, 'n'), "File name too long"},
        {"a path too long", root() + QString("/abcdefghi").repeated(500), "File name too long"},
    };
    // Each message names the folder from an absolute path and ends with the system's reason.
    for (const Case& c : cases) {
        try {
            m_settings.paths().setupFolders(c.root, false);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const SettingsError& error) {
            const QString message = QString::fromUtf8(error.what());
            EXPECT_TRUE(message.startsWith("cannot create the folder /")) << c.name << ": " << error.what();
            EXPECT_TRUE(message.endsWith(c.why)) << c.name << ": " << error.what();
        }
    }
    // A settings file whose Root names such a place makes loadSettings throw the same error.
    writeFile(installedIni(), "[App]\nRoot=" + root() + "/blocked\n" + kIdentity);
    EXPECT_THROW(m_settings.loadSettings(), SettingsError);
}

// An empty language file (a full disk while it was written), a damaged one or one from other scripts is rebuilt at
// the next start, not kept because it exists.
TEST_F(SettingsTest, EmptyOrDamagedLanguageFileIsRebuiltAtTheNextStart)
{
    const QString languageFile = root() + "/home/.config/Quorvel/Settings/language.db";
    // Empty bytes, 4096 bytes of junk and the bare SQLite header text each replace the database in
    // turn. Each load must rebuild it, so that isCurrent holds and the German texts and the five
    // languages come back.
    for (const QByteArray& bytes : {QByteArray(), QByteArray(4096, 'x'), QByteArray("SQLite format 3")}) {
        writeFile(installedIni(), "[App]\nlanguage=deutsch\n" + kIdentity);
        writeFile(languageFile, QString::fromLatin1(bytes));
        ASSERT_TRUE(m_settings.loadSettings());
        EXPECT_TRUE(LanguageTexts::isCurrent(languageFile));
        EXPECT_EQ(m_lang.getText("deutsch", TextId::Ok), "OK");
        EXPECT_EQ(m_view.languageList.size(), 5);
    }
}

// A language file whose stored schema holds a table made from a query (the engine of our own databases crashed on
// it while loading the schema, at every start) is unreadable, and rebuilt from the built-in scripts as a missing one.
TEST_F(SettingsTest, LanguageFileWithATableMadeFromAQueryIsRebuilt)
{
    const QString languageFile = root() + "/home/.config/Quorvel/Settings/language.db";
    writeFile(installedIni(), "[App]\nlanguage=deutsch\n" + kIdentity);
    QFile::remove(languageFile);
    // The built-in table script, with its double quotes removed, goes to the shell to make a file
    // whose english table is created from a query.
    const QString tables = LanguageTexts::scriptText("createTables.sql").remove('"');
    ASSERT_TRUE(quorvel::test::runSqlcipherShell(
        languageFile, {}, quorvel::test::tableFromQueryScript("english", tables, "29 AS id, ''OK'' AS text")));
    // isCurrent must reject such a file before loading replaces it.
    EXPECT_FALSE(LanguageTexts::isCurrent(languageFile));
    ASSERT_TRUE(m_settings.loadSettings());
    EXPECT_TRUE(LanguageTexts::isCurrent(languageFile));
    EXPECT_EQ(m_lang.getText("deutsch", TextId::Ok), "OK");
    EXPECT_EQ(m_view.languageList.size(), 5);
}

// Letters from any script, digits and some punctuation are valid here. Whitespace, the empty text
// and each character of the list below are rejected. Each forbidden character is placed inside
// abc, for example ab!c.
TEST(UserId, ForbiddenCharactersAndBlankTexts)
{
    struct Case
    {
        QString userId;
        bool valid;
    };
    QList<Case> cases {
        {"anna_k-1", true},      {"anna.k", false}, {"   ", false},   {"", false},
        {"\t\r\n", false},       {"Jürgen", true},  {"Ünal_ß", true}, {"東京", true},
        {"+-_=?<>\\{}~`", true}, {"a b", false},
    };
    for (const QChar forbidden : QStringLiteral(" !\"#$%&'()*,./:;@[]^|"))
        cases.append({QStringLiteral("ab") + forbidden + "c", false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userId.toStdString());
        EXPECT_EQ(QuorvelSettings::isValidUserId(c.userId), c.valid);
    }
}

// With no organisation file, the company values are empty and the keys built into the program
// apply.
TEST_F(SettingsTest, DeploymentFileSuppliesOrganisationValuesAndBuiltInKeys)
{
    const DeploymentConfig defaults = DeploymentConfig::load(m_folders);
    EXPECT_TRUE(defaults.company.isEmpty());
    EXPECT_TRUE(defaults.companyKey.isEmpty());
    EXPECT_EQ(defaults.globalTestKey, "Zq4!mK8-tP=w3#Lr7*vN2%hB9+cX5-jD6,yTa");
    EXPECT_EQ(defaults.resetContactKey, "pK7#Vw2-Rn9*Lx4%Tb6+Qm8");

    // The company read is ACME, so the file in the program folder wins over the one in the
    // settings folder. The empty GlobalTestKey keeps the built-in key, and a missing update server
    // keeps the default.
    writeFile(root() + "/home/.config/Quorvel/Settings/organisation.ini", "[Organisation]\nCompany=Settings folder\n");
    writeFile(root() + "/stick/organisation.ini",
              "[Organisation]\nCompany=ACME\nUserId=acme-anna\nCompanyKey=ck=1\nServiceKey=sk\n"
              "ServiceKeyCaption=Help desk\n[Contacts]\nGlobalTestKey=\nResetContactKey=r3set\n"
              "[Maker]\nWeb=https://maker.example\n");
    m_settings.applyDeployment(DeploymentConfig::load(m_folders));
    EXPECT_EQ(m_settings.user().company(), "ACME");
    EXPECT_EQ(m_settings.user().userId(), "acme-anna");
    EXPECT_EQ(m_settings.companyKey(), "ck=1");
    EXPECT_EQ(m_settings.serviceKey(), "sk");
    EXPECT_EQ(m_settings.serviceKeyCaption(), "Help desk");
    EXPECT_EQ(m_settings.globalTestKey(), defaults.globalTestKey);
    EXPECT_EQ(m_settings.resetContactKey(), "r3set");
    EXPECT_EQ(m_settings.makerWeb(), "https://maker.example");
    EXPECT_EQ(m_settings.updateServer(), defaults.updateServer);

    // Organisation values never reach the settings file.
    m_settings.paths().setupFolders(QString(), false);
    m_settings.saveSettings();
    const QByteArray saved = readFile(installedIni());
    EXPECT_FALSE(saved.contains("ACME"));
    EXPECT_FALSE(saved.contains("ck=1"));
}

// A user without an organisation chooses a user ID; it is kept in the settings file and read back. An ID the
// organisation assigns wins and never reaches the file.
TEST_F(SettingsTest, OwnUserIdIsKeptUnlessTheOrganisationAssignsOne)
{
    struct Case
    {
        const char* name;
        QString organisationId;
        QString ownId;
        QString effective;
        bool inFile;
    };
    const QList<Case> cases {
        {"no organisation, no ID", "", "", "", false},
        {"no organisation, own ID", "", "ada_l", "ada_l", true},
        {"organisation ID wins", "acme-ada", "ada_l", "acme-ada", true},
        {"organisation ID only", "acme-ada", "", "acme-ada", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the second organisation value is set, the ID the organisation assigns; the others
        // stay empty.
        m_settings.setOrganisationValues(QString(), c.organisationId, QString(), QString(), QString());
        m_settings.paths().setupFolders(QString(), false);
        m_settings.setPortable(false);
        m_settings.user().setFirstName("Ada");
        m_settings.user().setLastName("Lovelace");
        m_settings.user().setEmail("ada@example.org");
        m_settings.user().setOwnUserId(c.ownId);
        m_settings.saveSettings();
        const QString saved = QString::fromUtf8(readFile(installedIni()));
        // The own ID is written as a UserId line only when it is not empty, and the organisation's
        // ID is never written.
        EXPECT_EQ(saved.contains("\nUserId=" + c.ownId + "\n"), c.inFile) << saved.toStdString();
        EXPECT_FALSE(saved.contains("acme-ada"));

        // On reading, stale must be replaced by the file's value, even when that value is empty.
        m_settings.user().setOwnUserId("stale");
        ASSERT_TRUE(m_settings.readSettingsFile(installedIni()));
        EXPECT_EQ(m_settings.user().ownUserId(), c.ownId);
        // The effective ID is the organisation's when there is one; otherwise it is the user's
        // own.
        EXPECT_EQ(m_settings.user().userId(), c.effective);
        EXPECT_EQ(m_settings.user().userIdFromOrganisation(), !c.organisationId.isEmpty());
    }
}

// The deployment file of each layout the program runs in: build tree, installed prefix and portable folder.
TEST_F(SettingsTest, DeploymentFileIsFoundInEveryLayout)
{
    // Each case rebuilds its layout from nothing and makes a new fake with its own program folder.
    // Each file names itself as its Company, so the company read shows which file was loaded.
    struct Case
    {
        const char* layout;
        QString programFolder;
        QStringList files; // the first one is the file that must be found
    };
    const QString base = root() + "/layouts";
    const QString home = base + "/home/.config/Quorvel/Settings/organisation.ini";
    // A program folder named bin makes its parent a prefix holding share/quorvel. The user's
    // Settings folder and the program folder itself both come before the prefix.
    const QList<Case> cases {
        {"build tree", base + "/build/app", {base + "/build/app/organisation.ini"}},
        {"installed prefix", base + "/usr/bin", {base + "/usr/share/quorvel/organisation.ini"}},
        {"portable folder", base + "/stick", {base + "/stick/Settings/organisation.ini"}},
        {"user's file before the prefix's", base + "/opt/bin", {home, base + "/opt/share/quorvel/organisation.ini"}},
        {"beside the program before the prefix's",
         base + "/local/bin",
         {base + "/local/bin/organisation.ini", base + "/local/share/quorvel/organisation.ini"}},
        // A folder not called bin is no prefix: a stick must not read what lies next to it.
        {"portable folder beside a share folder",
         base + "/media/stick",
         {QString(), base + "/media/share/quorvel/organisation.ini"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        QDir(base).removeRecursively();
        for (const QString& file : c.files) {
            if (!file.isEmpty())
                writeFile(file, "[Organisation]\nCompany=" + file + "\n");
        }
        const quorvel::test::FakeKnownFolders folders(base + "/home/Documents", base + "/home/.config",
                                                      c.programFolder);
        // An empty first entry means no file is found, so the company read is empty too.
        EXPECT_EQ(DeploymentConfig::locate(folders), c.files.first());
        EXPECT_EQ(DeploymentConfig::load(folders).company, c.files.first());
    }
}

// The lookup for an unknown language is made before any settings were loaded. It returns an empty
// text, yet afterwards the settings hold the identity from the file, so the failed lookup loaded
// them, and english then works.
TEST_F(SettingsTest, FailedLookupReloadsTheSettings)
{
    writeFile(installedIni(), "[App]\nlanguage=klingon\n" + kIdentity);
    EXPECT_EQ(m_lang.getText("klingon", TextId::Decrypt),
              ""); // no file yet: the settings choose one, then the lookup fails
    EXPECT_EQ(m_settings.user().firstName(), "Anna");
    EXPECT_EQ(m_lang.getText("english", TextId::Decrypt), "Decrypt");
}

} // namespace
