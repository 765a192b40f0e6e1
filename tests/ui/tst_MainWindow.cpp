// The main window driven through its controls, found by object name; every dialog is answered by the scripted
// dialogs, every folder lies in a temporary directory.
#include "ContactSchema.h"
#include "ContactStore.h"
#include "Database.h"
#include "KnownFolders.h"
#include "LanguageTexts.h"
#include "QuorvelSettings.h"
#include "ScriptedDialogs.h"
#include "WindowFixture.h"
#include "WorkerThreads.h"
#include "contacts/ContactChooserDrawer.h"
#include "contacts/ContactToolsDrawer.h"
#include "contacts/ContactsPage.h"
#include "decrypt/DecryptPage.h"
#include "settings/SettingsPage.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"
#include "window/MainWindow.h"
#include "window/StartPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using quorvel::TextId;
using quorvel::data::LanguageTexts;
using quorvel::data::QuorvelSettings;
using quorvel::test::Identity;
using quorvel::test::ScriptedDialogs;
using quorvel::ui::MainWindow;
using quorvel::ui::MainWindowOptions;

namespace {

// Multi-line texts in the window are joined with CR LF, so expected strings are built with this
// separator and passed through shown() before they are compared with a label.
const QString kCrLf = QStringLiteral("\r\n");

// Labels show CR LF as a single line break.
QString shown(QString text)
{
    // The argument is taken by value, so only the copy changes; for example "a\r\nb" becomes
    // "a\nb".
    return text.replace(kCrLf, QStringLiteral("\n"));
}

// Labels leave out the empty lines a language text may end with.
QString shownLanguageText(QString text)
{
    // Converting first turns trailing CR LF pairs into plain "\n", so the loop below catches them.
    // For example, "Hi\r\n\r\n" becomes "Hi\n\n" and then "Hi". An empty text comes back empty.
    text = shown(text);
    while (text.endsWith('\n'))
        text.chop(1);
    return text;
}

// Parent folders are created first, so nested paths such as decryptedDir() + "/peer/a.txt" work on
// a fresh temporary root. The default content makes the file non-empty.
void writeFile(const QString& path, const QByteArray& content = "content")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Inside a void helper, a failing ASSERT_TRUE only returns from the helper. The calling test
    // goes on running, with the failure recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is flushed and closed when the QFile goes out of scope at the end of the helper.
    file.write(content);
}

// What the settings file of a ready installation holds besides the identity.
class MainWindowTest : public quorvel::test::WindowFixture
{
protected:
    // Start-up runs inside the MainWindow constructor, so the page and the dialogs asked are
    // settled when this returns. The previous window is destroyed only after the new one is built,
    // which is why the loops call form.reset() before starting again.
    void start(MainWindowOptions opts) { form = std::make_unique<MainWindow>(lang, dialogs, std::move(opts)); }

    // Settings exist and the missing contact database is created under "secret" at start-up.
    void startReady(const Identity& identity = Identity(), MainWindowOptions opts = MainWindowOptions(),
                    const std::string& page = "startPage")
    {
        // The answer for the new-password dialog is queued before the window starts, because the
        // contact database is created, and its password asked, during construction.
        writeSettings(identity);
        dialogs.answerNewPassword(QStringLiteral("secret"));
        // When the caller gave no folders, the whole options struct is replaced by options(), so
        // any other field the caller set is dropped as well.
        if (!opts.folders)
            opts = options();
        start(std::move(opts));
        // The dialog log is attached to the message, so an unexpected page shows which dialogs ran
        // on the way there.
        ASSERT_EQ(currentPage(), page) << dialogs.log.join('\n').toStdString();
    }
};

// ---------------------------------------------------------------------------------------------------------------
// First run

TEST_F(MainWindowTest, FirstRunAsksForMissingFieldsThenStartsReady)
{
    // No settings file has been written yet, so the window opens on the first-run page with the
    // toolbar disabled.
    start(options());
    EXPECT_EQ(currentPage(), "firstRunPage");
    EXPECT_FALSE(control("toolBar")->isEnabled());
    EXPECT_EQ(control<QLabel>("userFirstNameLabel")->text(), text(TextId::FirstName));

    // A last name of spaces counts as missing, and so does the cleared email. The expected message
    // lists each missing field as "- " plus its label and CR LF, after the MissingInput text and
    // an empty line.
    control<QLineEdit>("userFirstNameEdit")->setText(QStringLiteral("Ada"));
    control<QLineEdit>("userLastNameEdit")->setText(QStringLiteral("   "));
    control<QLineEdit>("userEmailEdit")->clear();
    control<QPushButton>("firstRunConfirmButton")->click();

    // Exactly one info dialog is allowed: the missing-field report, with nothing shown before or
    // after it.
    ASSERT_EQ(dialogs.infos.size(), 1);
    EXPECT_EQ(dialogs.infos.first(),
              text(TextId::MissingInput) + kCrLf + kCrLf + "- " + text(TextId::LastName) + kCrLf + "- "
                  + text(TextId::Email) + kCrLf);
    EXPECT_EQ(currentPage(), "firstRunPage");
    // While input is missing, the confirm button writes nothing to disk.
    EXPECT_FALSE(QFileInfo::exists(settingsFolder() + "/localsettings.ini"));

    // The surrounding spaces are kept here on purpose; the check on the user's last name further
    // down expects the stored value trimmed to "Lovelace".
    control<QLineEdit>("userLastNameEdit")->setText(QStringLiteral(" Lovelace "));
    control<QLineEdit>("userEmailEdit")->setText(QStringLiteral("ada@example.org"));
    // The password answer is queued only now, because the first, incomplete confirm stops before
    // the contact database step.
    dialogs.answerNewPassword(QStringLiteral("secret"));
    control<QPushButton>("firstRunConfirmButton")->click();

    EXPECT_EQ(currentPage(), "startPage") << dialogs.log.join('\n').toStdString();
    EXPECT_TRUE(control("toolBar")->isEnabled());
    EXPECT_TRUE(control<quorvel::ui::ActionButton>("contactsToolButton")->isVisibleTo(form.get()));
    EXPECT_TRUE(QFileInfo::exists(settingsFolder() + "/localsettings.ini"));
    EXPECT_TRUE(QFileInfo::exists(settingsFolder() + "/contacts.db"));
    EXPECT_EQ(form->settings()->user().lastName(), "Lovelace");
    // The status bar joins the edition, the version and the installation kind with " - ".
    EXPECT_EQ(control<QLabel>("statusBarLabel")->text(), "quorvel 256 2.3.0.2 - " + text(TextId::LocalInstallation));
    // Every answer queued on the scripted dialogs must have been used by the end of the test.
    EXPECT_EQ(dialogs.unanswered(), QStringList());
}

// A documents root that cannot be reached ends the program with the reason instead of leaving it running without a
// window; the path in the message is shortened, so a very long one does not fill the screen.
TEST_F(MainWindowTest, UnreachableDocumentsRootEndsTheStartWithTheReason)
{
    writeSettings();
    // An empty file is put where a folder is expected, so the documents root cannot be created in
    // the first two cases.
    const QString blocked = m_root.path() + "/blocked";
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The written settings are read back as text, so each case can change only their Root= line
    // and keep the rest.
    QFile settings(settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(settings.readAll());
    settings.close();
    // "(?m)" lets ^ and $ match at each line of the file, so exactly the Root line is matched.
    ASSERT_TRUE(written.contains(QRegularExpression("(?m)^Root=.*$")));
    struct Case
    {
        const char* name;
        QString root;
        QString where; // the folder named
        QString why;
    };
    // "/abcdefghi" has 10 characters, so 500 repeats add 5,000 characters after the temporary
    // root.
    const QString longPath = m_root.path() + QString("/abcdefghi").repeated(500);
    const Case cases[] = {
        {"a stick that is not plugged in, a file in its place", blocked, blocked, "Not a directory"},
        {"below a file", blocked + "/Quorvel", blocked, "Not a directory"},
        {"a path of 5,000 characters", longPath, longPath.left(200), "File name too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString changed = written;
        // Only the Root value changes between cases; the identity and the other settings stay as
        // they were written.
        changed.replace(QRegularExpression("(?m)^Root=.*$"), "Root=" + c.root);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(changed.toUtf8());
        settings.close();
        // Messages from the previous case are cleared, so the size check below counts this start
        // alone.
        dialogs.plainMessages.clear();

        start(options());
        EXPECT_TRUE(form->startFailed());
        // A failed start never shows the window.
        EXPECT_FALSE(form->isVisible());
        ASSERT_EQ(dialogs.plainMessages.size(), 1);
        const QString message = dialogs.plainMessages.first();
        EXPECT_TRUE(message.startsWith(text(TextId::DocumentsFolderUnusable) + "\n\n")) << message.toStdString();
        EXPECT_TRUE(message.endsWith(c.why)) << message.toStdString();
        EXPECT_TRUE(message.contains(c.where)) << "says where: " << message.toStdString();
        // Even with the 5,000-character root, the whole message stays under 1,000 characters.
        EXPECT_LT(message.size(), 1000);
        EXPECT_EQ(dialogs.unanswered(), QStringList());
        // The failed window is destroyed before the next case starts a new one.
        form.reset();
    }

    // With the original settings restored, the same start succeeds, so the failures above come
    // from the Root line alone.
    settings.open(QIODevice::WriteOnly | QIODevice::Truncate);
    settings.write(written.toUtf8());
    settings.close();
    dialogs.answerNewPassword(QStringLiteral("secret"));
    start(options());
    EXPECT_FALSE(form->startFailed());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainWindowTest, FolderSummaryListsEachExistingFolderWithItsFileCount)
{
    // Both files lie in the peer subfolder, yet the Decrypted line below counts 2, so files in
    // subfolders are counted too.
    writeFile(decryptedDir() + "/peer/a.txt");
    writeFile(decryptedDir() + "/peer/b.txt");
    startReady();
    // The root line shows the documents folder with a trailing slash.
    const QString documents = m_root.path() + "/Documents/Quorvel/";
    // Each folder line is built as "<text number>: <literal> (<Files text>: <count>)".
    const auto line = [this](int number, const QString& literal, int files) {
        return text(number) + ": " + literal + " (" + text(TextId::Files) + ": " + QString::number(files) + ")";
    };
    // The literals keep their leading spaces exactly as the window writes them. The lines come in
    // the order Encrypted, Decrypted, Backup, ExportDB, Incoming, and are joined by CR LF with
    // none after the last.
    const QString expected = text(TextId::Root) + ": " + documents + kCrLf + line(87, "  /Encrypted", 0) + kCrLf
        + line(88, " /Decrypted", 2) + kCrLf + line(90, " /Backup", 0) + kCrLf + line(89, " /ExportDB", 0) + kCrLf
        + line(183, " /Incoming", 0);
    EXPECT_EQ(control<QLabel>("folderInfoLabel")->text(), shown(expected));

    // Without the incoming folder the last listed line still ends with a line break.
    QDir(documents + "Incoming").removeRecursively();
    // Removing the folder does not refresh the label by itself; updateFolderInfo has to be called
    // to rebuild it.
    form->updateFolderInfo();
    // With Incoming gone, the ExportDB line is last, and the label still ends with its line break.
    EXPECT_TRUE(control<QLabel>("folderInfoLabel")->text().endsWith(shown(line(89, " /ExportDB", 0) + kCrLf)));
}

// ---------------------------------------------------------------------------------------------------------------
// Language texts on every control

struct TextRow
{
    // The object name used to look the control up.
    const char* control;
    // When true, the row is compared with the control's tool tip instead of its text.
    bool hint;
    // The row maps a text lookup to the wanted string, so the same table can be checked in any
    // language.
    std::function<QString(const std::function<QString(TextId)>&)> expected;
};

// A table row's text by its number in the language scripts.
std::function<QString(const std::function<QString(TextId)>&)> number(int n)
{
    // The number is cast straight to TextId, so table numbers are ids in the language scripts.
    return [n](const std::function<QString(TextId)>& text) { return text(static_cast<TextId>(n)); };
}

std::vector<TextRow> languageTable()
{
    // plain rows compare the text property, hint rows compare the tool tip, and noPeer rows append
    // the literal " (nsu)" to the looked-up text.
    const auto plain = [](const char* name, int n) { return TextRow {name, false, number(n)}; };
    const auto hint = [](const char* name, int n) { return TextRow {name, true, number(n)}; };
    const auto noPeer = [](const char* name, int n) {
        return TextRow {name, false, [n](const auto& text) { return text(static_cast<TextId>(n)) + " (nsu)"; }};
    };
    // The test skips any row whose control it cannot find by name; for every other row, both text
    // and hint are checked.
    return {
        plain("encryptLabel", 21),
        plain("encryptTitleLabel", 21),
        plain("decryptLabel", 22),
        plain("decryptTitleLabel", 22),
        plain("contactsLabel", 23),
        plain("contactsTitle", 23),
        plain("contactDatabaseTitle", 23),
        plain("writeTextLabel", 188),
        plain("pasteTextLabel", 188),
        plain("addFilesLabel", 66),
        plain("choosePackageLabel", 66),
        plain("encryptChooserLabel", 38),
        plain("decryptChooserLabel", 38),
        plain("shareContactChooserLabel", 38),
        plain("personPasswordLabel", 38),
        plain("groupPasswordLabel", 38),
        plain("clearAllLabel", 189),
        plain("decryptedTitleLabel", 41),
        plain("browseDecryptedLabel", 193),
        plain("pleaseWaitLabel", 36),
        plain("encryptedTitleLabel", 190),
        plain("revealOrCopyLabel", 191),
        noPeer("recipientLabel", 74),
        noPeer("sharePasswordOwner", 74),
        noPeer("senderLabel", 76),
        plain("addContactLabel", 192),
        TextRow {"editContactLabel", false,
                 [](const auto& text) {
                     // This label combines three texts, joined by " - ".
                     return text(TextId::Show) + " - " + text(TextId::Edit) + " - " + text(TextId::Share);
                 }},
        plain("importContactsLabel", 42),
        plain("contactToolsLabel", 187),
        plain("shareContactButton", 154),
        plain("shareTitle", 154),
        plain("deleteContactButton", 78),
        plain("cancelEditButton", 26),
        plain("saveContactButton", 29),
        plain("contactTypeLabel", 43),
        plain("firstNameLabel", 2),
        plain("userFirstNameLabel", 2),
        plain("lastNameLabel", 3),
        plain("userLastNameLabel", 3),
        plain("companyLabel", 5),
        plain("personUserIdLabel", 4),
        plain("groupUserIdLabel", 4),
        plain("userEmailLabel", 6),
        plain("groupNameLabel", 45),
        plain("groupDescriptionLabel", 119),
        plain("settingsTitle", 25),
        plain("settingsCaption", 25),
        plain("userSettingsButtonLabel", 173),
        plain("userSettingsTitle", 173),
        plain("userDetailsHeading", 173),
        plain("appSettingsButtonLabel", 161),
        plain("userAccountLabel", 231),
        plain("languageLabel", 54),
        plain("firstRunLanguageLabel", 54),
        plain("fileAssociationTitle", 163),
        plain("packageFilesBox", 164),
        plain("contactListFilesBox", 165),
        plain("usbCloneButtonLabel", 194),
        plain("pcCloneButtonLabel", 227),
        plain("storageTitle", 228),
        plain("documentsCaption", 213),
        hint("changeDocumentsFolderButton", 226),
        plain("decryptedFilesTitle", 88),
        plain("deleteAtStartBox", 246),
        plain("deleteAtExitBox", 245),
        hint("wipeButton", 244),
        hint("showDecryptedFilesButton", 203),
        hint("newDatabaseButton", 96),
        plain("newDatabaseLabel", 96),
        plain("newContactDatabaseLabel", 96),
        hint("backupDatabaseButton", 115),
        plain("backupContactsLabel", 115),
        plain("exportListLabel", 95),
        plain("changeLoginLabel", 46),
        plain("restoreContactsLabel", 99),
        plain("searchDuplicatesLabel", 135),
        plain("deleteCompanyListLabel", 217),
        hint("updateButton", 240),
        plain("checkUpdateLabel", 240),
        plain("cipherTitle", 122),
        plain("cipherInfo", 123),
        plain("updatesTitle", 129),
        plain("updatesInfoLink", 130),
    };
}

struct LanguageCase
{
    // The tag becomes the test name and the printed parameter, so it stays ASCII.
    const char* tag; // ASCII, for test names
    // The name must match an entry of the language combo box exactly, which is why non-ASCII names
    // are kept as UTF-8.
    const char* name; // as the language database spells it
};

// gtest uses this to print the parameter in failure output, so only the ASCII tag is printed.
void PrintTo(const LanguageCase& languageCase, std::ostream* out)
{
    *out << languageCase.tag;
}

// Each language runs as its own test, with a fresh ready window from the shared fixture.
class LanguageTest : public MainWindowTest, public ::testing::WithParamInterface<LanguageCase>
{
};

TEST_P(LanguageTest, ChoosingTheLanguagePutsItsTextOnEveryControl)
{
    startReady();
    const QString language = QString::fromUtf8(GetParam().name);
    QComboBox* box = control<QComboBox>("firstRunLanguageBox");
    // A language the combo box does not offer stops the test here, before any index is set.
    const int index = box->findText(language);
    ASSERT_GE(index, 0);
    // Start from another language, so that every text has to change.
    box->setCurrentIndex(box->findText(language == "english" ? QStringLiteral("deutsch") : QStringLiteral("english")));
    box->setCurrentIndex(index);
    // The settings follow the combo box at once, with no confirm step.
    ASSERT_EQ(form->settings()->language(), language);

    // Expected texts are read straight from the language data for the chosen language, not through
    // the window.
    const auto text = [this, &language](TextId n) { return lang.getText(language, n); };
    for (const TextRow& row : languageTable()) {
        QWidget* widget = control(row.control);
        if (!widget)
            continue;
        const QString expected = row.expected(text);
        // An empty expected text would match an empty control and prove nothing, so the test
        // refuses it.
        ASSERT_FALSE(expected.trimmed().isEmpty()) << row.control;
        // Reading the generic "text" property covers labels, buttons and check boxes alike; a
        // widget without that property gives an empty string.
        const QString actual = row.hint ? widget->toolTip() : widget->property("text").toString();
        // Tool tips are compared unchanged, while texts go through shownLanguageText, because
        // labels drop CR LF and trailing empty lines.
        EXPECT_EQ(actual, row.hint ? expected : shownLanguageText(expected)) << row.control << " in " << GetParam().tag;
    }

    // The type box holds exactly the two translated types, and nothing is selected until a contact
    // is chosen.
    QComboBox* types = control<QComboBox>("contactTypeCombo");
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), text(TextId::Person));
    EXPECT_EQ(types->itemText(1), text(TextId::GroupTeam));
    EXPECT_EQ(types->currentIndex(), -1);
    // The file-dialog filter is built as "<description>|*.pwl".
    EXPECT_EQ(form->contactListFilter(), text(TextId::EncryptedContactLists) + "|*.pwl");

    // The edition and the build date in the chosen language, not in English or the desktop's locale.
    const QString programLine = control<QLabel>("appInfoLabel")->text();
    // The BitVersion text gets its placeholder filled with the pointer width in bits; 8-byte
    // pointers give 8 * 8 = 64.
    const QString edition = "quorvel 256 " + text(TextId::BitVersion).arg(QT_POINTER_SIZE * 8);
    EXPECT_TRUE(programLine.startsWith(edition + "\n" + text(TextId::Version) + " 2.3.0.2 ("))
        << programLine.toStdString();
    // The build date is kept as an ISO "yyyy-MM-dd" string, so it is parsed before being formatted
    // per locale.
    const QDate built = QDate::fromString(form->settings()->buildDate(), "yyyy-MM-dd");
    ASSERT_TRUE(built.isValid());
    // The home label shows the date in the locale's short format; the version label on the
    // settings screen, checked below, uses the long format.
    const QLocale locale = quorvel::data::languageLocale(QString::fromUtf8(GetParam().name));
    EXPECT_TRUE(programLine.endsWith("(" + locale.toString(built, QLocale::ShortFormat) + ")"))
        << programLine.toStdString();
    // The version label belongs to the settings screen, so that screen is opened first.
    click("settingsToolButton");
    const QString versionLine = control<QLabel>("versionLabel")->text();
    EXPECT_TRUE(versionLine.endsWith("(" + locale.toString(built, QLocale::LongFormat) + ")"))
        << versionLine.toStdString();
    // The info label on the settings screen repeats the program line from the start page word for
    // word.
    EXPECT_EQ(control<QLabel>("versionInfoLabel")->text(), programLine);
}

// The lambda names each instance by its ASCII tag, because gtest test names may not contain the
// non-ASCII language names.
INSTANTIATE_TEST_SUITE_P(FiveLanguages, LanguageTest,
                         ::testing::Values(LanguageCase {"German", "deutsch"}, LanguageCase {"English", "english"},
                                           LanguageCase {"Italian", "italiano"}, LanguageCase {"Russian", "русский"},
                                           LanguageCase {"Spanish", "español"}),
                         [](const auto& info) { return std::string(info.param.tag); });

// ---------------------------------------------------------------------------------------------------------------
// Navigation

struct NavigationCase
{
    const char* button;
    const char* page;
};

void PrintTo(const NavigationCase& navigationCase, std::ostream* out)
{
    *out << navigationCase.button;
}

class NavigationTest : public MainWindowTest, public ::testing::WithParamInterface<NavigationCase>
{
};

TEST_P(NavigationTest, KeepsTheTypedWorkAndEmptiesTheResults)
{
    startReady();
    // A real file is needed here, since the decrypt page is given this path as a package.
    const QString package = m_root.path() + "/in/message.aes";
    writeFile(package);
    control<QTextEdit>("message")->setPlainText(QStringLiteral("draft"));
    control<QLineEdit>("encryptPasswordEdit")->setText(QStringLiteral("pw"));
    control<QLabel>("recipientLabel")->setText(QStringLiteral("Bob Builder (bob)"));
    control<QLineEdit>("decryptPasswordEdit")->setText(QStringLiteral("pw"));
    control<QLabel>("senderLabel")->setText(QStringLiteral("Bob Builder (bob)"));
    // Adding the package fills packageList, which must still hold one entry after navigation.
    control<quorvel::ui::DecryptPage>("decryptPage")->addPackageToDecrypt(package);
    control<QTextEdit>("armouredText")->setPlainText(QStringLiteral("armoured"));
    control<QTextEdit>("decryptedMessage")->setPlainText(QStringLiteral("plain"));
    control<QListWidget>("decryptedFiles")->addItem(QStringLiteral("file"));
    control<QTextEdit>("encryptedText")->setPlainText(QStringLiteral("armoured"));
    control<QListWidget>("encryptedFiles")->addItem(QStringLiteral("package"));
    control<QLineEdit>("sharePasswordEdit")->setText(QStringLiteral("pw"));
    control<QLineEdit>("recordFirstName")->setText(QStringLiteral("Bob"));
    control<QLineEdit>("contactPassword")->setText(QStringLiteral("pw"));
    // The bar is disabled by hand, so the test can show that navigation enables it again.
    control("contactButtonBar")->setEnabled(false);
    // The selected contact is set directly in the store, so the test can show that navigation
    // clears it.
    form->store()->contacts().selectedUser().firstName = QStringLiteral("Bob");
    form->store()->contacts().selectedUser().id = 3;

    // All input and results are filled in before this single click, so each navigation button is
    // checked against the same state.
    click(GetParam().button);

    EXPECT_EQ(currentPage(), GetParam().page);
    // The share screen's owner label falls back to the unknown-password text with the " (nsu)"
    // suffix.
    const QString unknown = text(TextId::UnknownPassword) + " (nsu)";
    // What the user typed or chose on the encrypt and decrypt screens waits there until it is sent or cleared.
    EXPECT_EQ(control<QTextEdit>("message")->toPlainText(), "draft");
    EXPECT_EQ(control<QLineEdit>("encryptPasswordEdit")->text(), "pw");
    EXPECT_EQ(control<QLabel>("recipientLabel")->text(), "Bob Builder (bob)");
    EXPECT_EQ(control<QLineEdit>("decryptPasswordEdit")->text(), "pw");
    EXPECT_EQ(control<QLabel>("senderLabel")->text(), "Bob Builder (bob)");
    EXPECT_EQ(control<QListWidget>("packageList")->count(), 1);
    EXPECT_EQ(control<QTextEdit>("armouredText")->toPlainText(), "armoured");
    // Results and the share screen start afresh.
    EXPECT_TRUE(control<QTextEdit>("decryptedMessage")->toPlainText().isEmpty());
    EXPECT_EQ(control<QListWidget>("decryptedFiles")->count(), 0);
    EXPECT_TRUE(control<QTextEdit>("encryptedText")->toPlainText().isEmpty());
    EXPECT_EQ(control<QListWidget>("encryptedFiles")->count(), 0);
    EXPECT_TRUE(control<QLineEdit>("sharePasswordEdit")->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>("recordFirstName")->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>("contactPassword")->text().isEmpty());
    EXPECT_EQ(control<QLabel>("sharePasswordOwner")->text(), unknown);
    EXPECT_TRUE(control("contactButtonBar")->isEnabled());
    // The selected contact is reset to id -1 with empty fields.
    EXPECT_EQ(form->store()->contacts().selectedUser().id, -1);
    EXPECT_TRUE(form->store()->contacts().selectedUser().firstName.isEmpty());
}

// encryptToolButton and encryptButton both lead to the encrypt page, and both must keep and clear
// the same things.
INSTANTIATE_TEST_SUITE_P(Buttons, NavigationTest,
                         ::testing::Values(NavigationCase {"homeButton", "startPage"},
                                           NavigationCase {"encryptToolButton", "encryptPage"},
                                           NavigationCase {"encryptButton", "encryptPage"},
                                           NavigationCase {"decryptToolButton", "decryptPage"},
                                           NavigationCase {"settingsToolButton", "settingsPage"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(MainWindowTest, AboutButtonShowsTheInfoPage)
{
    startReady();
    click("aboutToolButton");
    EXPECT_EQ(currentPage(), "infoPage");
}

// ---------------------------------------------------------------------------------------------------------------
// Contact-database password time-out

TEST_F(MainWindowTest, TimeOutForgetsThePasswordAndTheNextContactActionAsksAgain)
{
    // Time is driven: the timer is far too long to run out by itself, and the test makes it run out.
    MainWindowOptions opts = options();
    // One hour never runs out during the test; the timeout is raised by hand instead.
    opts.passwordTimeoutMs = 3600 * 1000;
    startReady({}, opts);
    // The password entered when the database was created stays in the store, so no login is needed
    // yet.
    ASSERT_EQ(form->store()->contacts().contactsPassword(), "secret");
    // The timer takes its interval from the options given to the window.
    EXPECT_EQ(part<QTimer>("passwordTimer")->interval(), opts.passwordTimeoutMs);

    // Logged in since the database was created: the contacts screen opens without a question.
    click("contactsButton");
    EXPECT_EQ(currentPage(), "contactsPage");
    EXPECT_TRUE(dialogs.passwordRequests.isEmpty());
    // On the contacts screen the timer stays off, so the password cannot expire while contacts are
    // in use.
    EXPECT_FALSE(part<QTimer>("passwordTimer")->isActive()) << "the timer must stay off on the contacts screen";

    // Leaving the contacts screen starts the timer, and the password is kept until the timer
    // fires.
    click("homeButton");
    EXPECT_TRUE(part<QTimer>("passwordTimer")->isActive());
    EXPECT_EQ(form->store()->contacts().contactsPassword(), "secret");
    // The timer's timeout signal is called directly, so the connected slot runs at once, as if the
    // hour had passed.
    ASSERT_TRUE(QMetaObject::invokeMethod(part<QTimer>("passwordTimer"), "timeout", Qt::DirectConnection));
    EXPECT_TRUE(form->store()->contacts().contactsPassword().isEmpty());

    // The answer is queued before the click, because opening contacts now asks for the forgotten
    // password.
    dialogs.answerPassword(QStringLiteral("secret"));
    click("contactsToolButton");
    // Exactly one password question, and its answer restores the stored password.
    EXPECT_EQ(dialogs.passwordRequests.size(), 1);
    EXPECT_EQ(currentPage(), "contactsPage");
    EXPECT_EQ(form->store()->contacts().contactsPassword(), "secret");
}

// ---------------------------------------------------------------------------------------------------------------
// Shutdown

struct ExitWipeCase
{
    // How many decrypted files are written before start-up; this decides the inline or worker
    // path.
    int files;
    // Whether the injected wipe throws, standing for a file that cannot be removed.
    bool raises;
};

void PrintTo(const ExitWipeCase& wipeCase, std::ostream* out)
{
    *out << wipeCase.files << " files" << (wipeCase.raises ? ", wipe raises" : "");
}

class ExitWipeTest : public MainWindowTest, public ::testing::WithParamInterface<ExitWipeCase>
{
};

TEST_P(ExitWipeTest, WipesInlineBelowTwoFilesElseBehindTheWaitWindow)
{
    const ExitWipeCase wipeCase = GetParam();
    // The files go in the peer subfolder of the decrypted folder, which is the folder the wipe
    // empties.
    for (int i = 0; i < wipeCase.files; ++i)
        writeFile(decryptedDir() + QStringLiteral("/peer/file%1.txt").arg(i));

    // These are atomics because the wipe may run on a worker thread while the test thread reads
    // them. The -1 marks a wipe that never ran.
    std::atomic<int> calls = 0;
    std::atomic<bool> onGuiThread = false;
    std::atomic<int> openWaitsDuringWipe = -1;
    MainWindowOptions opts = options();
    // The current thread is captured here, so the wipe can tell whether it runs on the GUI thread.
    QThread* gui = QThread::currentThread();
    // The injected wipe records each call, its thread and the number of open wait windows. It then
    // either throws, or empties the folder, recreates it and reports success.
    opts.wipeFolder = [&, gui](const QString& folder) {
        ++calls;
        onGuiThread = QThread::currentThread() == gui;
        openWaitsDuringWipe = dialogs.openWaitWindows;
        if (wipeCase.raises)
            throw std::runtime_error("file held open");
        return QDir(folder).removeRecursively() && QDir().mkpath(folder);
    };
    // deleteAtExit makes closing the window wipe the decrypted files.
    startReady({.deleteAtExit = true}, opts);
    const QString waitFirst = text(TextId::PleaseWait);
    const QString waitSecond = text(TextId::DecryptedFilesBeingDeleted);

    // Closing runs the whole shutdown path: the wipe, then the release of the settings and the
    // store.
    form->close();

    // The wipe runs exactly once, even when it throws.
    EXPECT_EQ(calls, 1);
    // Zero or one file is wiped inline on the GUI thread; from two files on, the wipe runs on a
    // worker thread behind a wait window.
    const bool worker = wipeCase.files >= 2;
    EXPECT_EQ(onGuiThread, !worker);
    if (worker) {
        ASSERT_EQ(dialogs.waits.size(), 1);
        // The wait window shows two texts: the generic please-wait text, then the one saying the
        // decrypted files are being deleted.
        EXPECT_EQ(dialogs.waits.first(), (QStringList {waitFirst, waitSecond}));
        // The wait window was already open while the wipe ran, not just before or after it.
        EXPECT_EQ(openWaitsDuringWipe, 1);
    } else {
        EXPECT_TRUE(dialogs.waits.isEmpty());
    }
    // No wait window is left open afterwards, whether or not the wipe threw.
    EXPECT_EQ(dialogs.openWaitWindows, 0);
    // After close, the window holds neither settings nor store, and the language data has let go
    // of its database file.
    EXPECT_EQ(form->settings(), nullptr);
    EXPECT_EQ(form->store(), nullptr);
    EXPECT_TRUE(lang.databaseFile().isEmpty());
    // The Temp folder below the documents root is removed on exit in every case.
    EXPECT_FALSE(QFileInfo::exists(m_root.path() + "/Documents/Quorvel/Temp"));
}

INSTANTIATE_TEST_SUITE_P(FileCounts, ExitWipeTest,
                         ::testing::Values(ExitWipeCase {0, false}, ExitWipeCase {1, false}, ExitWipeCase {2, false},
                                           ExitWipeCase {1, true}, ExitWipeCase {2, true}),
                         [](const auto& info) {
                             // Names come out as, for example, "2Files" or "1FilesWipeRaises".
                             return std::to_string(info.param.files)
                                 + (info.param.raises ? "FilesWipeRaises" : "Files");
                         });

TEST_F(MainWindowTest, ExitWithTheRealWipeRemovesTwoDecryptedFiles)
{
    writeFile(decryptedDir() + "/peer/a.txt");
    writeFile(decryptedDir() + "/peer/b.txt");
    // Without an injected wipe, the window's own wipe runs; two files take the worker path, hence
    // the one wait window.
    startReady({.deleteAtExit = true});
    form->close();
    EXPECT_EQ(dialogs.waits.size(), 1);
    EXPECT_TRUE(QDir(decryptedDir()).isEmpty());
}

TEST_F(MainWindowTest, ExitSavesTheSettingsOnce)
{
    startReady();
    // This changes a setting after start-up, which has to reach the file on close.
    form->settings()->setDeleteAtStartup(true);
    form->close();
    // A second close must neither fail nor lose the value saved by the first.
    form->close();
    // Rereading through a separate LanguageTexts and settings object shows the value that is on
    // disk, not one held in memory.
    LanguageTexts otherLang;
    QuorvelSettings reread(otherLang, m_folders);
    ASSERT_TRUE(reread.loadSettings());
    EXPECT_TRUE(reread.deleteAtStartup());
}

// ---------------------------------------------------------------------------------------------------------------
// Files named on the command line

TEST_F(MainWindowTest, PackageArgumentInCapitalsOpensTheDecryptScreenWithIt)
{
    // The extension is written in capitals to show that packages are recognised regardless of
    // case.
    const QString package = m_root.path() + "/in/Message.AES";
    writeFile(package);
    MainWindowOptions opts = options();
    opts.arguments = {package};
    // A package on the command line makes start-up finish on the decrypt page instead of the start
    // page.
    startReady({}, opts, "decryptPage");
    auto* list = control<QListWidget>("packageList");
    ASSERT_EQ(list->count(), 1);
    // The item keeps the absolute path in UserRole and shows only the file name.
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toString(), QFileInfo(package).absoluteFilePath());
    EXPECT_EQ(list->item(0)->text(), "Message.AES");
    EXPECT_TRUE(list->isVisibleTo(form.get()));
}

TEST_F(MainWindowTest, MissingArgumentsAreIgnoredAndOtherFilesAttached)
{
    const QString notes = m_root.path() + "/in/notes.txt";
    writeFile(notes);
    struct Case
    {
        QString argument;
        int attachments;
        std::string page;
    };
    // A missing file is dropped without a message and the window stays on the start page. An
    // existing file that is not a package is attached on the encrypt page instead.
    for (const Case& c : {Case {m_root.path() + "/in/missing.aes", 0, "startPage"}, Case {notes, 1, "encryptPage"}}) {
        MainWindowOptions opts = options();
        opts.arguments = {c.argument};
        startReady({}, opts, c.page);
        EXPECT_EQ(control<QListWidget>("packageList")->count(), 0);
        EXPECT_EQ(control<QListWidget>("attachments")->count(), c.attachments);
        EXPECT_TRUE(dialogs.plainMessages.isEmpty());
        // The window is destroyed per case, so the next start sees only its own argument.
        form.reset();
    }
}

TEST_F(MainWindowTest, PackageArgumentIsNotOpenedAtTheFirstRun)
{
    const QString package = m_root.path() + "/in/message.aes";
    writeFile(package);
    MainWindowOptions opts = options();
    opts.arguments = {package};
    // No settings are written, so the first-run page opens and the package argument is left
    // unopened.
    start(opts);
    EXPECT_EQ(currentPage(), "firstRunPage");
    EXPECT_EQ(control<QListWidget>("packageList")->count(), 0);
}

TEST_F(MainWindowTest, ContactListArgumentOpensTheContactList)
{
    // The upper-case ".PWL" extension still counts as a contact list.
    const QString list = m_root.path() + "/in/friends.PWL";
    writeFile(list);
    MainWindowOptions opts = options();
    opts.arguments = {list};
    startReady({}, opts, "contactsPage");
    EXPECT_EQ(control<QStackedWidget>("contactPages")->currentWidget()->objectName(), "contactListPage");
}

// An encrypted company list as an organisation hands it out.
void writeCompanyList(const QString& path, const QString& key)
{
    namespace schema = quorvel::data::ContactSchema;
    // The list is built with the schema's tables, one group row (type 2) is added, and the
    // connection is closed so the window can open the file.
    quorvel::data::DbConnection list(schema::kFileSettings);
    list.setDatabase(path);
    list.setPassword(key);
    list.execute(schema::kContactsTable);
    list.execute(schema::kCompanyMembersTable);
    list.execute(QStringLiteral("insert into pw (firstname, lastname, company, pw, uid, t) "
                                "values ('Sales', '', 'ACME', 'group-secret', 'sales', 2)"));
    list.close();
}

struct CompanyListCase
{
    bool rightKey;
    int message;
};

void PrintTo(const CompanyListCase& listCase, std::ostream* out)
{
    *out << (listCase.rightKey ? "right key" : "wrong key");
}

class CompanyListArgumentTest : public MainWindowTest, public ::testing::WithParamInterface<CompanyListCase>
{
};

TEST_P(CompanyListArgumentTest, InstallsTheListAndReportsInAPlainMessage)
{
    const QString list = m_root.path() + "/in/acme.cpwl";
    QDir().mkpath(QFileInfo(list).absolutePath());
    // The key is the user's email followed by the organisation's company key (none here).
    writeCompanyList(list, GetParam().rightKey ? QStringLiteral("ada@example.org") : QStringLiteral("wrong"));
    MainWindowOptions opts = options();
    opts.arguments = {list};
    startReady({}, opts, "contactsPage");

    EXPECT_EQ(control<QStackedWidget>("contactPages")->currentWidget()->objectName(), "contactListPage");
    ASSERT_EQ(dialogs.plainMessages.size(), 1) << dialogs.log.join('\n').toStdString();
    // The plain message is text 83 with the right key and text 211 with the wrong one.
    EXPECT_EQ(dialogs.plainMessages.first(), text(GetParam().message));
    // The company database is installed only when the list could be read.
    EXPECT_EQ(QFileInfo::exists(settingsFolder() + "/company.db"), GetParam().rightKey);
}

INSTANTIATE_TEST_SUITE_P(Keys, CompanyListArgumentTest,
                         ::testing::Values(CompanyListCase {true, 83}, CompanyListCase {false, 211}),
                         [](const auto& info) { return std::string(info.param.rightKey ? "RightKey" : "WrongKey"); });

// ---------------------------------------------------------------------------------------------------------------
// Hover feedback

TEST_F(MainWindowTest, HighlightFillsRectanglesWithTheAccentAndIgnoresOtherControls)
{
    startReady();
    auto* encrypt = control<quorvel::ui::ActionButton>("encryptButton");
    // Highlighting works on a button passed in, with no window instance needed, and fills it with
    // the accent colour.
    MainWindow::highlightButton(encrypt);
    EXPECT_EQ(encrypt->fill(), QColor(0xE8, 0x66, 0x25));
    MainWindow::unhighlightButton(encrypt);
    // An invalid colour means no fill, the button's normal look.
    EXPECT_FALSE(encrypt->fill().isValid());
    // An edit is no rectangle: nothing happens.
    MainWindow::highlightButton(control("encryptPasswordEdit"));

    // Keyboard focus shows the same highlight as the pointer, and Tab moves along the toolbar.
    form->activateWindow();
    // Focus and key events only take effect in an active window, so the test waits for activation
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* encryptMenu = control<quorvel::ui::ActionButton>("encryptToolButton");
    auto* decryptMenu = control<quorvel::ui::ActionButton>("decryptToolButton");
    encryptMenu->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(encryptMenu->fill(), QColor(0xE8, 0x66, 0x25));
    // The Tab key goes to whichever widget has focus, and focus should move to the next toolbar
    // button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), decryptMenu);
    EXPECT_FALSE(encryptMenu->fill().isValid());
    EXPECT_EQ(decryptMenu->fill(), QColor(0xE8, 0x66, 0x25));
}

// ---------------------------------------------------------------------------------------------------------------
// Window size

TEST_F(MainWindowTest, PagesFillNarrowWindowsAndKeepACentredColumnOf1024InWideOnes)
{
    startReady();
    // The test screen offers 800 × 600, so the window may not become smaller than that.
    EXPECT_EQ(form->minimumSize(), QSize(800, 600));
    struct Case
    {
        int width;
        int pagesWidth;
        int left;
    };
    // Below 1024, the pages take the whole width. Wider windows keep a 1024 column, centred: at
    // 1600 it starts at (1600 - 1024) / 2 = 288.
    for (const Case& sizeCase : {Case {1023, 1023, 0}, Case {1024, 1024, 0}, Case {1600, 1024, 288}}) {
        form->resize(sizeCase.width, 600);
        // Pending events are processed so the layout applies the resize before the widths are
        // read.
        QCoreApplication::processEvents();
        EXPECT_EQ(pages()->width(), sizeCase.pagesWidth) << sizeCase.width;
        EXPECT_EQ(pages()->x(), sizeCase.left) << sizeCase.width;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Pictures of every page, for looking at them: set QUORVEL_SHOTS_DIR and run under a display.

TEST_F(MainWindowTest, PicturesOfEveryPage)
{
    // The pictures are kept for looking at when QUORVEL_SHOTS_DIR names a folder; either way every page must draw
    // a whole picture with more than one colour in it.
    const QString keep = qEnvironmentVariable("QUORVEL_SHOTS_DIR");
    // Without QUORVEL_SHOTS_DIR, pictures go to this scratch folder, which is removed when the
    // test ends.
    QTemporaryDir scratch;
    const QString folder = keep.isEmpty() ? scratch.path() : keep;
    QDir().mkpath(folder);
    // The program's theme is applied, so the pictures look the way the running program does.
    quorvel::ui::Theme::applyTo(*qApp);
    const auto save = [this, &folder, &keep](const QString& name) {
        if (!keep.isEmpty())
            QTest::qWait(350); // let the slide settle for a picture worth looking at
        // The grab must be non-null and the window size times the device pixel ratio. Every 7th
        // pixel in both directions is compared with the top-left pixel, stopping at the first that
        // differs.
        const QImage picture = form->grab().toImage();
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        EXPECT_EQ(picture.size(), form->size() * form->devicePixelRatio()) << name.toStdString();
        const QRgb first = picture.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < picture.height() && !varied; y += 7)
            for (int x = 0; x < picture.width() && !varied; x += 7)
                varied = picture.pixel(x, y) != first;
        EXPECT_TRUE(varied) << name.toStdString() << " is blank";
        EXPECT_TRUE(picture.save(folder + "/" + name + ".png")) << name.toStdString();
    };
    // One decrypted file, so the pages show a non-empty decrypted folder.
    writeFile(decryptedDir() + "/peer/a.txt");
    start(options());
    save(QStringLiteral("english_00_first_run"));
    control<QLineEdit>("userFirstNameEdit")->setText(QStringLiteral("Ada"));
    // Confirming with only a first name puts up the missing-input state for the second picture.
    control<QPushButton>("firstRunConfirmButton")->click();
    save(QStringLiteral("english_00_first_run_missing"));
    // The first-run window is destroyed, so each language below starts from written settings.
    form.reset();

    for (const char* language : {"english", "deutsch", "русский"}) {
        // The Russian name is replaced by an ASCII prefix for the picture file names.
        const QString prefix = language == std::string("русский") ? QStringLiteral("russian") : QString(language);
        writeSettings({.language = QString::fromUtf8(language)});
        dialogs.answerNewPassword(QStringLiteral("secret"));
        start(options());
        // QUORVEL_SHOTS_SIZE=1600x1000 takes the pictures at that window size instead of the smallest one.
        const QStringList size = qEnvironmentVariable("QUORVEL_SHOTS_SIZE").split(QLatin1Char('x'));
        if (size.size() == 2)
            form->resize(size[0].toInt(), size[1].toInt());
        control<quorvel::ui::DecryptPage>("decryptPage")->addPackageToDecrypt(m_root.path() + "/in/message.aes");
        int index = 1;
        // Each page of the stack is pictured in turn, named by the prefix, a two-digit running
        // number and the page's object name, for example "english_01_" followed by the name.
        for (int page = 0; page < pages()->count(); ++page) {
            QWidget* widget = pages()->widget(page);
            pages()->setCurrentWidget(widget);
            save(
                QStringLiteral("%1_%2_%3").arg(prefix).arg(index++, 2, 10, QLatin1Char('0')).arg(widget->objectName()));
        }
        // The pictures from here on show sub-pages and drawers that the stack loop does not reach,
        // each set up by hand first.
        pages()->setCurrentWidget(control<quorvel::ui::SettingsPage>("settingsPage"));
        // The settings page is filled from the settings before it is pictured, so its fields hold
        // real values.
        control<quorvel::ui::SettingsPage>("settingsPage")->fillFromSettings();
        control<QStackedWidget>("settingsPages")->setCurrentWidget(control("appSettingsPage"));
        save(prefix + "_20_Tab_AppSettings");
        pages()->setCurrentWidget(control<quorvel::ui::ContactsPage>("contactsPage"));
        control<QStackedWidget>("contactPages")->setCurrentWidget(control("contactFormPage"));
        control("personFields")->show();
        save(prefix + "_21_Tab_Contact_edit");
        control("personFields")->hide();
        control("groupFields")->show();
        save(prefix + "_22_Tab_Contact_edit_group");
        control<QStackedWidget>("contactPages")->setCurrentWidget(control("groupMembersPage"));
        save(prefix + "_23_Tab_GroupMembers");
        control<QStackedWidget>("contactPages")->setCurrentWidget(control("contactListPage"));
        // The list model is refreshed from the store, so the picture shows the contacts rather
        // than an empty list.
        form->store()->contacts().refreshContactList(
            *control<quorvel::ui::ContactListView>("contactList")->contactModel());
        save(prefix + "_24_Tab_Contact_List");
        // Drawer widths are fixed, so the drawer pictures come out the same on every run.
        control<quorvel::ui::ContactChooserDrawer>("contactChooserDrawer")->setDrawerWidth(320);
        form->store()->contacts().refreshContactList(*chooserList()->contactModel());
        control<quorvel::ui::ContactChooserDrawer>("contactChooserDrawer")->showDrawer();
        save(prefix + "_25_MultiView2");
        control<quorvel::ui::ContactChooserDrawer>("contactChooserDrawer")->hideDrawer();
        control<quorvel::ui::ContactToolsDrawer>("contactToolsDrawer")->setDrawerWidth(270);
        control<quorvel::ui::ContactToolsDrawer>("contactToolsDrawer")->setEnabled(true);
        control<quorvel::ui::ContactToolsDrawer>("contactToolsDrawer")->showDrawer();
        save(prefix + "_26_MV_ContactTools");
        control<quorvel::ui::ContactToolsDrawer>("contactToolsDrawer")->hideDrawer();
        // A wide window shows the centred 1024 column on the start page.
        form->resize(1100, 700);
        pages()->setCurrentWidget(control<quorvel::ui::StartPage>("startPage"));
        save(prefix + "_27_wide_start");
        // The window is destroyed before the next language writes its settings and starts again.
        form.reset();
    }
}

} // namespace
