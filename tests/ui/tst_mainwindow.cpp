// The main window driven through its controls, found by object name; every dialog is answered by the scripted
// dialogs, every folder lies in a temporary directory.
#include "QuorvelSettings.h"
#include "ContactSchema.h"
#include "Database.h"
#include "ScriptedDialogs.h"
#include "Theme.h"
#include "WindowFixture.h"
#include "WorkerThreads.h"
#include "KnownFolders.h"
#include "LanguageTexts.h"
#include "main.h"
#include "pages/ContactsPage.h"
#include "pages/DecryptPage.h"
#include "pages/Drawers.h"
#include "pages/PageWidgets.h"
#include "pages/SettingsPage.h"
#include "pages/StartPage.h"
#include "ContactStore.h"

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
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using quorvel::data::QuorvelSettings;
using quorvel::data::LanguageTexts;
using quorvel::test::Identity;
using quorvel::test::ScriptedDialogs;
using quorvel::ui::TForm1;
using quorvel::ui::TForm1Options;

namespace {

// Language texts and composed messages use CR LF line breaks; labels are compared after converting
// them.
const QString kCrLf = QStringLiteral("\r\n");

// Labels show CR LF as a single line break.
QString shown(QString text)
{
    // replace works on the copy taken by value, so the caller's string is left unchanged.
    return text.replace(kCrLf, QStringLiteral("\n"));
}

// Labels leave out the empty lines a language text may end with.
QString shownLanguageText(QString text)
{
    // For example, "A\r\n\r\n" becomes "A\n\n" and then "A" once the trailing newlines are
    // chopped.
    text = shown(text);
    while (text.endsWith('\n'))
        text.chop(1);
    return text;
}

// Parent folders are made first; the ASSERT inside this void helper returns only from the helper,
// and the calling test goes on.
void writeFile(const QString& path, const QByteArray& content = "content")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// What the settings file of a ready installation holds besides the identity.
class MainWindowTest : public quorvel::test::WindowFixture
{
protected:
    // Every answer the window may need while starting must be queued on dialogs before this call,
    // because the constructor can already ask questions.
    void start(TForm1Options opts) { form = std::make_unique<TForm1>(lang, dialogs, std::move(opts)); }

    // Settings exist and the missing contact database is created under "secret" at start-up.
    void startReady(const Identity& identity = Identity(), TForm1Options opts = TForm1Options(),
                    const std::string& page = "Tab_Start")
    {
        // The settings file is written first, so the window starts past the first-run page.
        writeSettings(identity);
        // The missing contact database is created during start-up, which asks for a new password,
        // so the answer is queued before start.
        dialogs.AnswerNewPassword(QStringLiteral("secret"));
        // Options without folders are replaced whole by options(), so any other fields a caller
        // set on them are discarded.
        if (!opts.folders)
            opts = options();
        start(std::move(opts));
        // The dialog log is printed on failure to show which question stopped start-up.
        ASSERT_EQ(currentPage(), page) << dialogs.log.join('\n').toStdString();
    }
};

// ---------------------------------------------------------------------------------------------------------------
// First run

TEST_F(MainWindowTest, FirstRunAsksForMissingFieldsThenStartsReady)
{
    // No settings are written, so the window opens on the first-run page with the toolbar
    // disabled.
    start(options());
    EXPECT_EQ(currentPage(), "Tab_FirstRun");
    EXPECT_FALSE(form->ToolBar1->isEnabled());
    EXPECT_EQ(control<QLabel>("lbl_SUP_Firstename")->text(), text(2));

    control<QLineEdit>("ED_FN1")->setText(QStringLiteral("Ada"));
    // A last name of only spaces counts as missing, like the cleared email.
    control<QLineEdit>("ED_LN1")->setText(QStringLiteral("   "));
    control<QLineEdit>("ED_Email1")->clear();
    control<QPushButton>("BTN_FirstRunConfirm")->click();

    ASSERT_EQ(dialogs.infos.size(), 1);
    // The message is entry 8, a blank line, then one "- " line for each missing field (last name
    // 3, email 6), each ending in CR LF.
    EXPECT_EQ(dialogs.infos.first(), text(8) + kCrLf + kCrLf + "- " + text(3) + kCrLf + "- " + text(6) + kCrLf);
    EXPECT_EQ(currentPage(), "Tab_FirstRun");
    // Nothing is saved while fields are missing.
    EXPECT_FALSE(QFileInfo::exists(settingsFolder() + "/localsettings.ini"));

    // The surrounding spaces are trimmed: the stored last name is "Lovelace".
    control<QLineEdit>("ED_LN1")->setText(QStringLiteral(" Lovelace "));
    control<QLineEdit>("ED_Email1")->setText(QStringLiteral("ada@example.org"));
    // This confirmation creates the contact database, which asks for a new password.
    dialogs.AnswerNewPassword(QStringLiteral("secret"));
    control<QPushButton>("BTN_FirstRunConfirm")->click();

    EXPECT_EQ(currentPage(), "Tab_Start") << dialogs.log.join('\n').toStdString();
    EXPECT_TRUE(form->ToolBar1->isEnabled());
    EXPECT_TRUE(form->BT_ContactsMenue->isVisibleTo(form.get()));
    EXPECT_TRUE(QFileInfo::exists(settingsFolder() + "/localsettings.ini"));
    EXPECT_TRUE(QFileInfo::exists(settingsFolder() + "/contacts.db"));
    EXPECT_EQ(form->Settings()->User().LastName(), "Lovelace");
    EXPECT_EQ(form->Label9->text(), "quorvel 256 2.3.0.2 - " + text(179));
    // Every queued answer must have been used.
    EXPECT_EQ(dialogs.Unanswered(), QStringList());
}

TEST_F(MainWindowTest, FolderSummaryListsEachExistingFolderWithItsFileCount)
{
    // Two files in a peer folder under Decrypted make that line's count 2.
    writeFile(decryptedDir() + "/peer/a.txt");
    writeFile(decryptedDir() + "/peer/b.txt");
    startReady();
    const QString documents = m_root.path() + "/Documents/Quorvel/";
    // Each line reads "<folder text>: <folder> (<entry 182>: <count>)".
    const auto line = [this](int number, const QString& literal, int files) {
        return text(number) + ": " + literal + " (" + text(182) + ": " + QString::number(files) + ")";
    };
    // Order is Encrypted, Decrypted, Backup, ExportDB, Incoming; the literals carry leading spaces
    // (two before /Encrypted), and the last line has no trailing break.
    const QString expected = text(153) + ": " + documents + kCrLf + line(87, "  /Encrypted", 0) + kCrLf
        + line(88, " /Decrypted", 2) + kCrLf + line(90, " /Backup", 0) + kCrLf + line(89, " /ExportDB", 0) + kCrLf
        + line(183, " /Incoming", 0);
    EXPECT_EQ(control<QLabel>("lbl_folderinfo")->text(), shown(expected));

    // Without the incoming folder the last listed line still ends with a line break.
    QDir(documents + "Incoming").removeRecursively();
    // The summary is rebuilt by hand after removing Incoming; ExportDB becomes the last line but
    // keeps its CR LF.
    form->UpdateFolderInfo();
    EXPECT_TRUE(control<QLabel>("lbl_folderinfo")->text().endsWith(shown(line(89, " /ExportDB", 0) + kCrLf)));
}

// ---------------------------------------------------------------------------------------------------------------
// Language texts on every control

struct TextRow
{
    // Each row names a control by object name, tells whether its tooltip rather than its text is
    // checked, and builds the expected text from a lookup.
    const char* control;
    bool hint;
    std::function<QString(const std::function<QString(int)>&)> expected;
};

// Builds an expected-text function that returns just entry n of whatever lookup it is given.
std::function<QString(const std::function<QString(int)>&)> number(int n)
{
    return [n](const std::function<QString(int)>& text) { return text(n); };
}

std::vector<TextRow> languageTable()
{
    // plain rows compare the "text" property, hint rows the tooltip, and noPeer rows expect the
    // entry followed by " (nsu)".
    const auto plain = [](const char* name, int n) { return TextRow {name, false, number(n)}; };
    const auto hint = [](const char* name, int n) { return TextRow {name, true, number(n)}; };
    const auto noPeer = [](const char* name, int n) {
        return TextRow {name, false, [n](const auto& text) { return text(n) + " (nsu)"; }};
    };
    // Several controls share one entry, such as 21 for both encrypt labels; lbl_EditContact joins
    // three entries with " - ".
    return {
        plain("lbl_encrypt", 21),
        plain("lbl_Encrypttitle", 21),
        plain("lbl_decrypt", 22),
        plain("lbl_DecryptTitel", 22),
        plain("lbl_contacts", 23),
        plain("lbl_ContactsTitle", 23),
        plain("Lbl_tools", 23),
        plain("lbl_EncryptText", 188),
        plain("lbl_decrypttext", 188),
        plain("lbl_EncryptFile", 66),
        plain("lbl_DecryptFile", 66),
        plain("lbl_Pwencrypt", 38),
        plain("lbl_Pwdecrypt", 38),
        plain("lbl_PwshareContact", 38),
        plain("lbl_password1", 38),
        plain("lbl_pw2", 38),
        plain("lbl_encryptClearAll", 189),
        plain("LBL_DecryptedContentTitle", 41),
        plain("lbl_BrowseDecrypted", 193),
        plain("lbl_PleaseWait", 36),
        plain("lbl_EncryptedContentTitle", 190),
        plain("lbl_openInExplorer", 191),
        noPeer("lbl_UID_Encrypt", 74),
        noPeer("lbl_ShareContact_Pwinfo", 74),
        noPeer("lbl_DecryptPWInfo", 76),
        plain("lbl_AddContact", 192),
        TextRow {"lbl_EditContact", false,
                 [](const auto& text) { return text(203) + " - " + text(185) + " - " + text(154); }},
        plain("lbl_importContact", 42),
        plain("lbl_contactTools", 187),
        plain("Btn_ShareContact", 154),
        plain("lbl_ShareContact", 154),
        plain("Btn_DeleteContact", 78),
        plain("BTN_Cancel", 26),
        plain("BTN_Save", 29),
        plain("lbl_contacttype", 43),
        plain("lbl_firstname", 2),
        plain("lbl_SUP_Firstename", 2),
        plain("lbl_lastname", 3),
        plain("lbl_SUP_Lastname", 3),
        plain("lbl_company", 5),
        plain("Lbl_UIDC", 4),
        plain("Lbl_UserID", 4),
        plain("lbl_SUP_Email", 6),
        plain("lbl_Group", 45),
        plain("lbl_description", 119),
        plain("lbl_Settings", 25),
        plain("lbl_settingspath", 25),
        plain("lbl_ShowUserSettings", 173),
        plain("lbl_usersettings", 173),
        plain("lbl_Usersttings", 173),
        plain("lbl_ShowAppSettings", 161),
        plain("lbl_useraccount", 231),
        plain("lbl_Language", 54),
        plain("lbl_selectLanguage", 54),
        plain("lbl_FileAssTitle", 163),
        plain("CHKB_AESF", 164),
        plain("CHK_PWLF", 165),
        plain("lbl_USB_Clone", 194),
        plain("lbl_PC_Clone", 227),
        plain("lbl_FileStorage", 228),
        plain("lbl_DocumentsCaption", 213),
        hint("Rectangle44", 226),
        plain("L_Shredder", 88),
        plain("Chk_B_DeleteAtStart", 246),
        plain("Chk_B_DeleteAtEnd", 245),
        hint("B_Wipe", 244),
        hint("RectOpenDecryptedFiles", 203),
        hint("BT_ResetDB", 96),
        plain("lbl_DeleteDB", 96),
        plain("lbl_NewDatabase", 96),
        hint("R_DBBAckup", 115),
        plain("lbl_BackupDatabase", 115),
        plain("lbl_ExportDB", 95),
        plain("lbl_ChangeDBLogin", 46),
        plain("lbl_RestoreDB", 99),
        plain("lbl_SearchDuplicates", 135),
        plain("lbl_deleteCompanyDB", 217),
        hint("Rect_update2", 240),
        plain("lbl_CheckforUpdate", 240),
        plain("lbl_AESHeader", 122),
        plain("lbl_AesInfo", 123),
        plain("lbl_updates", 129),
        plain("lbl_updateinfo", 130),
    };
}

struct LanguageCase
{
    // Google Test names may hold only letters, digits and underscores, so the ASCII tag names the
    // test while name may be UTF-8.
    const char* tag; // ASCII, for test names
    const char* name; // as the language database spells it
};

// Lets failure messages print the tag instead of the struct's raw bytes.
void PrintTo(const LanguageCase& languageCase, std::ostream* out)
{
    *out << languageCase.tag;
}

class LanguageTest : public MainWindowTest, public ::testing::WithParamInterface<LanguageCase>
{
};

TEST_P(LanguageTest, ChoosingTheLanguagePutsItsTextOnEveryControl)
{
    startReady();
    const QString language = QString::fromUtf8(GetParam().name);
    QComboBox* box = control<QComboBox>("CB_Lang_start");
    const int index = box->findText(language);
    // Aborts if the combo box does not list the language at all.
    ASSERT_GE(index, 0);
    // Start from another language, so that every text has to change.
    box->setCurrentIndex(box->findText(language == "english" ? QStringLiteral("deutsch") : QStringLiteral("english")));
    box->setCurrentIndex(index);
    // The choice is written to the settings as soon as the index changes.
    ASSERT_EQ(form->Settings()->Language(), language);

    const auto text = [this, &language](int n) { return lang.GetText(language, n); };
    for (const TextRow& row : languageTable()) {
        // Names this window does not have are skipped, since control() can return null.
        QWidget* widget = control(row.control);
        if (!widget)
            continue;
        const QString expected = row.expected(text);
        // An empty entry would make the comparison meaningless, so it aborts the test.
        ASSERT_FALSE(expected.trimmed().isEmpty()) << row.control;
        const QString actual = row.hint ? widget->toolTip() : widget->property("text").toString();
        // Tooltips are compared raw, CR LF included; shown texts after converting breaks and
        // dropping trailing empty lines.
        EXPECT_EQ(actual, row.hint ? expected : shownLanguageText(expected)) << row.control << " in " << GetParam().tag;
    }

    QComboBox* types = control<QComboBox>("cb_usertype");
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), text(44));
    EXPECT_EQ(types->itemText(1), text(45));
    // Filling the two type entries must leave nothing selected.
    EXPECT_EQ(types->currentIndex(), -1);
    EXPECT_EQ(form->PwlFilter(), text(165) + "|*.pwl");

    const QString programLine = control<QLabel>("lbl_appInfo")->text();
    // QT_POINTER_SIZE * 8 gives 64 on a 64-bit build and 32 on a 32-bit one; only the start of the
    // line is checked.
    EXPECT_TRUE(programLine.startsWith(QStringLiteral("quorvel 256 (%1Bit Version)\n").arg(QT_POINTER_SIZE * 8)
                                       + text(251) + " 2.3.0.2 ("))
        << programLine.toStdString();
    EXPECT_EQ(control<QLabel>("lbl_Versionsinfo")->text(), programLine);
}

// The generator appends the tag, giving names such as
// FiveLanguages/LanguageTest.ChoosingTheLanguagePutsItsTextOnEveryControl/Russian.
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

TEST_P(NavigationTest, ResetsTheWorkScreens)
{
    // Every work screen is filled with input first, then one navigation button must clear it all.
    startReady();
    // The package is written to disk before it is added to the decrypt list.
    const QString package = m_root.path() + "/in/message.aes";
    writeFile(package);
    control<QTextEdit>("Memo1")->setPlainText(QStringLiteral("draft"));
    control<QLineEdit>("EdPW_Encrypt")->setText(QStringLiteral("pw"));
    control<QLabel>("lbl_UID_Encrypt")->setText(QStringLiteral("Bob Builder (bob)"));
    control<QLineEdit>("ED_PWDECR")->setText(QStringLiteral("pw"));
    control<QLabel>("lbl_DecryptPWInfo")->setText(QStringLiteral("Bob Builder (bob)"));
    form->Tab_Decrypt->AddPackageToDecrypt(package);
    control<QTextEdit>("MMO_TextToDecrypt")->setPlainText(QStringLiteral("armoured"));
    control<QTextEdit>("MMo_DecryptedText")->setPlainText(QStringLiteral("plain"));
    control<QListWidget>("LV_DecryptedFiles")->addItem(QStringLiteral("file"));
    control<QTextEdit>("MMo_EncryptedText")->setPlainText(QStringLiteral("armoured"));
    control<QListWidget>("LV_EncryptedFiles")->addItem(QStringLiteral("package"));
    control<QLineEdit>("ed_pw_shareContact")->setText(QStringLiteral("pw"));
    control<QLineEdit>("Ed_fn_t")->setText(QStringLiteral("Bob"));
    control<QLineEdit>("ED_pw_f")->setText(QStringLiteral("pw"));
    // Rectangle19 is disabled so the reset can be seen enabling it again.
    control("Rectangle19")->setEnabled(false);
    // A contact is selected through the store; the reset must set its Id back to -1 and clear its
    // name.
    form->Store()->SelectedUser().FirstName = QStringLiteral("Bob");
    form->Store()->SelectedUser().Id = 3;

    click(GetParam().button);

    EXPECT_EQ(currentPage(), GetParam().page);
    // Peer labels return to entry 74 with " (nsu)" appended.
    const QString unknown = text(74) + " (nsu)";
    EXPECT_TRUE(control<QTextEdit>("Memo1")->toPlainText().isEmpty());
    EXPECT_EQ(control("Memo1")->height(), 42);
    EXPECT_TRUE(control<QLineEdit>("EdPW_Encrypt")->text().isEmpty());
    EXPECT_EQ(control<QLabel>("lbl_UID_Encrypt")->text(), unknown);
    EXPECT_TRUE(control<QLineEdit>("ED_PWDECR")->text().isEmpty());
    EXPECT_EQ(control<QLabel>("lbl_DecryptPWInfo")->text(), unknown);
    EXPECT_EQ(control<QListWidget>("LV_FileToDecrypt")->count(), 0);
    // The emptied file list is also hidden.
    EXPECT_FALSE(control("LV_FileToDecrypt")->isVisibleTo(form.get()));
    EXPECT_TRUE(control<QTextEdit>("MMO_TextToDecrypt")->toPlainText().isEmpty());
    EXPECT_TRUE(control<QTextEdit>("MMo_DecryptedText")->toPlainText().isEmpty());
    EXPECT_EQ(control<QListWidget>("LV_DecryptedFiles")->count(), 0);
    EXPECT_TRUE(control<QTextEdit>("MMo_EncryptedText")->toPlainText().isEmpty());
    EXPECT_EQ(control<QListWidget>("LV_EncryptedFiles")->count(), 0);
    EXPECT_TRUE(control<QLineEdit>("ed_pw_shareContact")->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>("Ed_fn_t")->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>("ED_pw_f")->text().isEmpty());
    EXPECT_EQ(control<QLabel>("lbl_ShareContact_Pwinfo")->text(), unknown);
    EXPECT_TRUE(control("Rectangle19")->isEnabled());
    EXPECT_EQ(form->Store()->SelectedUser().Id, -1);
    EXPECT_TRUE(form->Store()->SelectedUser().FirstName.isEmpty());
    // Only the decrypt screen takes text again after the reset.
    EXPECT_EQ(control("MMO_TextToDecrypt")->isEnabled(), std::string(GetParam().page) == "Tab_Decrypt");
}

// BM_Encrypt and RoundRect1 both lead to the encrypt page, so either path must reset the screens.
INSTANTIATE_TEST_SUITE_P(Buttons, NavigationTest,
                         ::testing::Values(NavigationCase {"BTN_Home", "Tab_Start"},
                                           NavigationCase {"BM_Encrypt", "Tab_Encrypt"},
                                           NavigationCase {"RoundRect1", "Tab_Encrypt"},
                                           NavigationCase {"BM_Decrypt", "Tab_Decrypt"},
                                           NavigationCase {"BTN_AppSettings", "Tab_Settings"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(MainWindowTest, AboutButtonShowsTheInfoPage)
{
    startReady();
    click("BT_About");
    EXPECT_EQ(currentPage(), "Tab_Info");
}

// ---------------------------------------------------------------------------------------------------------------
// Contact-database password time-out

TEST_F(MainWindowTest, TimeOutForgetsThePasswordAndTheNextContactActionAsksAgain)
{
    // Time is driven: the timer is far too long to run out by itself, and the test makes it run out.
    TForm1Options opts = options();
    // An hour is too long to run out during the test, which instead makes the timer fire on its
    // own.
    opts.passwordTimeoutMs = 3600 * 1000;
    startReady({}, opts);
    // startReady created the database with "secret", so the user is already logged in.
    ASSERT_EQ(form->Store()->ContactsPassword(), "secret");
    EXPECT_EQ(form->Timer1->interval(), opts.passwordTimeoutMs);

    // Logged in since the database was created: the contacts screen opens without a question.
    click("BT_Contacts");
    EXPECT_EQ(currentPage(), "Tab_Contacts");
    EXPECT_TRUE(dialogs.passwordRequests.isEmpty());
    // The time-out must not run while the contacts screen is open.
    EXPECT_FALSE(form->Timer1->isActive()) << "the timer must stay off on the contacts screen";

    click("BTN_Home");
    // Leaving the contacts screen starts the timer again, keeping the password until it fires.
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Store()->ContactsPassword(), "secret");
    // Invoking the timeout signal with a direct connection runs its handler before this call
    // returns, as if the hour had passed.
    ASSERT_TRUE(QMetaObject::invokeMethod(form->Timer1, "timeout", Qt::DirectConnection));
    EXPECT_TRUE(form->Store()->ContactsPassword().isEmpty());

    // The answer is queued before the click, which must ask exactly once and open the contacts
    // screen.
    dialogs.AnswerPassword(QStringLiteral("secret"));
    click("BT_ContactsMenue");
    EXPECT_EQ(dialogs.passwordRequests.size(), 1);
    EXPECT_EQ(currentPage(), "Tab_Contacts");
    EXPECT_EQ(form->Store()->ContactsPassword(), "secret");
}

// ---------------------------------------------------------------------------------------------------------------
// Shutdown

struct ExitWipeCase
{
    // Number of decrypted files to create, and whether the injected wipe throws.
    int files;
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
    for (int i = 0; i < wipeCase.files; ++i)
        writeFile(decryptedDir() + QStringLiteral("/peer/file%1.txt").arg(i));

    // Atomics, since the wipe may run on a worker thread while the test thread reads these values.
    std::atomic<int> calls = 0;
    std::atomic<bool> onGuiThread = false;
    std::atomic<int> openWaitsDuringWipe = -1;
    TForm1Options opts = options();
    QThread* gui = QThread::currentThread();
    // The injected wipe records how often and on which thread it runs and how many wait windows
    // are open, then either throws or empties and recreates the folder.
    opts.wipeFolder = [&, gui](const QString& folder) {
        ++calls;
        onGuiThread = QThread::currentThread() == gui;
        openWaitsDuringWipe = dialogs.openWaitWindows;
        if (wipeCase.raises)
            throw std::runtime_error("file held open");
        return QDir(folder).removeRecursively() && QDir().mkpath(folder);
    };
    // deleteAtExit makes closing the window wipe the decrypted folder.
    startReady({.deleteAtExit = true}, opts);
    // The wait texts are read before closing, because closing clears the language database file.
    const QString waitFirst = text(36);
    const QString waitSecond = text(250);

    form->close();

    EXPECT_EQ(calls, 1);
    // With two or more files the wipe runs on a worker behind one wait window; with 0 or 1 it runs
    // inline on the GUI thread. A throwing wipe takes the same path.
    const bool worker = wipeCase.files >= 2;
    EXPECT_EQ(onGuiThread, !worker);
    if (worker) {
        ASSERT_EQ(dialogs.waits.size(), 1);
        EXPECT_EQ(dialogs.waits.first(), (QStringList {waitFirst, waitSecond}));
        EXPECT_EQ(openWaitsDuringWipe, 1);
    } else {
        EXPECT_TRUE(dialogs.waits.isEmpty());
    }
    // The wait window is closed even when the wipe throws.
    EXPECT_EQ(dialogs.openWaitWindows, 0);
    // After closing, settings and store are released, the language database file is cleared and
    // the Temp folder is gone.
    EXPECT_EQ(form->Settings(), nullptr);
    EXPECT_EQ(form->Store(), nullptr);
    EXPECT_TRUE(lang.databaseFile().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_root.path() + "/Documents/Quorvel/Temp"));
}

// The generator gives names such as "0Files" and "2FilesWipeRaises".
INSTANTIATE_TEST_SUITE_P(FileCounts, ExitWipeTest,
                         ::testing::Values(ExitWipeCase {0, false}, ExitWipeCase {1, false}, ExitWipeCase {2, false},
                                           ExitWipeCase {1, true}, ExitWipeCase {2, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.files)
                                 + (info.param.raises ? "FilesWipeRaises" : "Files");
                         });

// Two files reach the worker path, so one wait window is shown while the real wipe empties the
// decrypted folder.
TEST_F(MainWindowTest, ExitWithTheRealWipeRemovesTwoDecryptedFiles)
{
    writeFile(decryptedDir() + "/peer/a.txt");
    writeFile(decryptedDir() + "/peer/b.txt");
    startReady({.deleteAtExit = true});
    form->close();
    EXPECT_EQ(dialogs.waits.size(), 1);
    EXPECT_TRUE(QDir(decryptedDir()).isEmpty());
}

TEST_F(MainWindowTest, ExitSavesTheSettingsOnce)
{
    startReady();
    form->Settings()->SetDeleteAtStartup(true);
    // Closing twice must still leave one valid saved file; after the first close Settings() is
    // already null.
    form->close();
    form->close();
    LanguageTexts otherLang;
    // A separate language object and settings instance read the file from disk, proving the change
    // was saved rather than only held in memory.
    QuorvelSettings reread(otherLang, m_folders);
    ASSERT_TRUE(reread.LoadSettings());
    EXPECT_TRUE(reread.DeleteAtStartup());
}

// ---------------------------------------------------------------------------------------------------------------
// Files named on the command line

TEST_F(MainWindowTest, PackageArgumentInCapitalsOpensTheDecryptScreenWithIt)
{
    // The upper-case extension must still be recognised as a package.
    const QString package = m_root.path() + "/in/Message.AES";
    writeFile(package);
    TForm1Options opts = options();
    opts.arguments = {package};
    startReady({}, opts, "Tab_Decrypt");
    auto* list = control<QListWidget>("LV_FileToDecrypt");
    ASSERT_EQ(list->count(), 1);
    // The list keeps the absolute path in UserRole and shows only the file name.
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toString(), QFileInfo(package).absoluteFilePath());
    EXPECT_EQ(list->item(0)->text(), "Message.AES");
    EXPECT_TRUE(list->isVisibleTo(form.get()));
}

TEST_F(MainWindowTest, ArgumentsThatNameNoKnownFileAreIgnored)
{
    const QString notes = m_root.path() + "/in/notes.txt";
    writeFile(notes);
    // A missing package and an existing file of another type are both ignored without a message.
    for (const QString& argument : {m_root.path() + "/in/missing.aes", notes}) {
        TForm1Options opts = options();
        opts.arguments = {argument};
        startReady({}, opts);
        EXPECT_EQ(control<QListWidget>("LV_FileToDecrypt")->count(), 0);
        EXPECT_TRUE(dialogs.plainMessages.isEmpty());
        // The window is destroyed before the next argument so each run starts fresh.
        form.reset();
    }
}

TEST_F(MainWindowTest, PackageArgumentIsNotOpenedAtTheFirstRun)
{
    const QString package = m_root.path() + "/in/message.aes";
    writeFile(package);
    TForm1Options opts = options();
    opts.arguments = {package};
    start(opts);
    EXPECT_EQ(currentPage(), "Tab_FirstRun");
    // At the first run the package is not added to the list.
    EXPECT_EQ(control<QListWidget>("LV_FileToDecrypt")->count(), 0);
}

TEST_F(MainWindowTest, ContactListArgumentOpensTheContactList)
{
    // The upper-case .PWL extension must still open the contact list.
    const QString list = m_root.path() + "/in/friends.PWL";
    writeFile(list);
    TForm1Options opts = options();
    opts.arguments = {list};
    startReady({}, opts, "Tab_Contacts");
    EXPECT_EQ(form->Tab_Contacts->TabContacts->currentWidget()->objectName(), "Tab_Contact_List");
}

// An encrypted company list as an organisation hands it out.
void writeCompanyList(const QString& path, const QString& key)
{
    namespace schema = quorvel::data::ContactSchema;
    // Builds an encrypted database at path under key, with the contact and company member tables
    // and one group row of type 2.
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
    // Whether the list is encrypted with the expected key, and the text entry the resulting
    // message must show.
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
    TForm1Options opts = options();
    opts.arguments = {list};
    startReady({}, opts, "Tab_Contacts");

    EXPECT_EQ(form->Tab_Contacts->TabContacts->currentWidget()->objectName(), "Tab_Contact_List");
    ASSERT_EQ(dialogs.plainMessages.size(), 1) << dialogs.log.join('\n').toStdString();
    EXPECT_EQ(dialogs.plainMessages.first(), text(GetParam().message));
    // The company database is installed only when the key matches.
    EXPECT_EQ(QFileInfo::exists(settingsFolder() + "/company.db"), GetParam().rightKey);
}

// The right key reports entry 83, a wrong key entry 211.
INSTANTIATE_TEST_SUITE_P(Keys, CompanyListArgumentTest,
                         ::testing::Values(CompanyListCase {true, 83}, CompanyListCase {false, 211}),
                         [](const auto& info) { return std::string(info.param.rightKey ? "RightKey" : "WrongKey"); });

// ---------------------------------------------------------------------------------------------------------------
// Hover feedback

TEST_F(MainWindowTest, HighlightFillsRectanglesWithTheAccentAndIgnoresOtherControls)
{
    startReady();
    auto* encrypt = control<quorvel::ui::TActionRect>("RoundRect1");
    // Highlighting fills the rectangle with the accent colour; unhighlighting leaves an invalid
    // colour, meaning no fill.
    TForm1::HighlightButton(encrypt);
    EXPECT_EQ(encrypt->fill(), QColor(0xE8, 0x66, 0x25));
    TForm1::UnhighlightButton(encrypt);
    EXPECT_FALSE(encrypt->fill().isValid());
    // An edit is no rectangle: nothing happens.
    TForm1::HighlightButton(control("EdPW_Encrypt"));

    // Keyboard focus shows the same highlight as the pointer, and Tab moves along the toolbar.
    form->activateWindow();
    // Focus changes and key events reach widgets only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* encryptMenu = control<quorvel::ui::TActionRect>("BM_Encrypt");
    auto* decryptMenu = control<quorvel::ui::TActionRect>("BM_Decrypt");
    encryptMenu->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(encryptMenu->fill(), QColor(0xE8, 0x66, 0x25));
    // Tab is sent to whatever has focus and must move on to BM_Decrypt, moving the highlight with
    // it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), decryptMenu);
    EXPECT_FALSE(encryptMenu->fill().isValid());
    EXPECT_EQ(decryptMenu->fill(), QColor(0xE8, 0x66, 0x25));
}

// ---------------------------------------------------------------------------------------------------------------
// Window size

TEST_F(MainWindowTest, PagesFillNarrowWindowsAndKeepAColumnOf1024InWideOnes)
{
    startReady();
    // The test screen offers 800 × 600, so the window may not become smaller than that.
    EXPECT_EQ(form->minimumSize(), QSize(800, 600));
    struct Case
    {
        int width;
        int pagesWidth;
    };
    // 1023 and 1024 are filled; 1400 keeps the 1024 column, and x stays 0 in every case, so the
    // column sits at the left edge.
    for (const Case& sizeCase : {Case {1023, 1023}, Case {1024, 1024}, Case {1400, 1024}}) {
        form->resize(sizeCase.width, 600);
        // Processing events lets the resize reach the layout before measuring.
        QCoreApplication::processEvents();
        EXPECT_EQ(form->TabControl1->width(), sizeCase.pagesWidth) << sizeCase.width;
        EXPECT_EQ(form->TabControl1->x(), 0) << sizeCase.width;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Pictures of every page, for looking at them: set QUORVEL_SHOTS_DIR and run under a display.

TEST_F(MainWindowTest, PicturesOfEveryPage)
{
    // The pictures are kept for looking at when QUORVEL_SHOTS_DIR names a folder; either way every page must draw
    // a whole picture with more than one colour in it.
    const QString keep = qEnvironmentVariable("QUORVEL_SHOTS_DIR");
    // The scratch folder is removed at the end when no keep folder is named.
    QTemporaryDir scratch;
    const QString folder = keep.isEmpty() ? scratch.path() : keep;
    QDir().mkpath(folder);
    // The theme is applied to the whole application before any picture is taken.
    quorvel::ui::Theme::Apply(*qApp);
    const auto save = [this, &folder, &keep](const QString& name) {
        if (!keep.isEmpty())
            QTest::qWait(350); // let the slide settle for a picture worth looking at
        const QImage picture = form->grab().toImage();
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        // The grabbed image is in device pixels, so its size is the window size times the pixel
        // ratio.
        EXPECT_EQ(picture.size(), form->size() * form->devicePixelRatio()) << name.toStdString();
        const QRgb first = picture.pixel(0, 0);
        bool varied = false;
        // Every seventh pixel in each direction is compared with the corner one, stopping at the
        // first that differs.
        for (int y = 0; y < picture.height() && !varied; y += 7)
            for (int x = 0; x < picture.width() && !varied; x += 7)
                varied = picture.pixel(x, y) != first;
        EXPECT_TRUE(varied) << name.toStdString() << " is blank";
        EXPECT_TRUE(picture.save(folder + "/" + name + ".png")) << name.toStdString();
    };
    // Gives the folder summary one decrypted file to count.
    writeFile(decryptedDir() + "/peer/a.txt");
    start(options());
    save(QStringLiteral("english_00_first_run"));
    control<QLineEdit>("ED_FN1")->setText(QStringLiteral("Ada"));
    control<QPushButton>("BTN_FirstRunConfirm")->click();
    save(QStringLiteral("english_00_first_run_missing"));
    // The first-run window is destroyed before the ready windows are started.
    form.reset();

    for (const char* language : {"english", "русский"}) {
        const QString prefix
            = language == std::string("english") ? QStringLiteral("english") : QStringLiteral("russian");
        // The settings carry the language being pictured, so the window starts in it.
        writeSettings({.language = QString::fromUtf8(language)});
        dialogs.AnswerNewPassword(QStringLiteral("secret"));
        start(options());
        form->Tab_Decrypt->AddPackageToDecrypt(m_root.path() + "/in/message.aes");
        // Pictures are numbered from 01 with two digits, e.g. "russian_01_" followed by the page's
        // object name.
        int index = 1;
        for (int page = 0; page < form->TabControl1->count(); ++page) {
            QWidget* widget = form->TabControl1->widget(page);
            form->TabControl1->setCurrentWidget(widget);
            save(
                QStringLiteral("%1_%2_%3").arg(prefix).arg(index++, 2, 10, QLatin1Char('0')).arg(widget->objectName()));
        }
        form->TabControl1->setCurrentWidget(form->Tab_Settings);
        // The settings screen is filled before its picture.
        form->Tab_Settings->FillSettingsScreen();
        form->Tab_Settings->TabControl2->setCurrentWidget(form->Tab_Settings->Tab_AppSettings);
        save(prefix + "_20_Tab_AppSettings");
        form->TabControl1->setCurrentWidget(form->Tab_Contacts);
        // The edit page is pictured twice, once with the single-contact layout and once with the
        // group layout.
        form->Tab_Contacts->TabContacts->setCurrentWidget(form->Tab_Contacts->Tab_Contact_edit);
        form->Tab_Contacts->LY_SingleUser->show();
        save(prefix + "_21_Tab_Contact_edit");
        form->Tab_Contacts->LY_SingleUser->hide();
        form->Tab_Contacts->LY_Group->show();
        save(prefix + "_22_Tab_Contact_edit_group");
        form->Tab_Contacts->TabContacts->setCurrentWidget(form->Tab_Contacts->Tab_GroupMembers);
        save(prefix + "_23_Tab_GroupMembers");
        form->Tab_Contacts->TabContacts->setCurrentWidget(form->Tab_Contacts->Tab_Contact_List);
        // The contact list is refreshed into its model before its picture.
        form->Store()->RefreshContactList(*form->Tab_Contacts->ListView1->contactModel());
        save(prefix + "_24_Tab_Contact_List");
        // The drawer width is set before the drawer slides out.
        form->MultiView2->setDrawerWidth(320);
        form->Store()->RefreshContactList(*form->MultiView2->ListView5->contactModel());
        form->MultiView2->ShowDrawer();
        save(prefix + "_25_MultiView2");
        form->MultiView2->HideDrawer();
        form->MV_ContactTools->setDrawerWidth(270);
        form->MV_ContactTools->setEnabled(true);
        form->MV_ContactTools->ShowDrawer();
        save(prefix + "_26_MV_ContactTools");
        form->MV_ContactTools->HideDrawer();
        // 1100×700 is wider than the 1024 column, showing the start page in a wide window.
        form->resize(1100, 700);
        form->TabControl1->setCurrentWidget(form->Tab_Start);
        save(prefix + "_27_wide_start");
        // The window is destroyed before the next language writes its settings.
        form.reset();
    }
}

} // namespace
