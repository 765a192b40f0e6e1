// The contacts screen, the share screen, the contact tools and the import dialog, driven through their controls by
// object name. Every dialog is answered by the scripted dialogs; every folder lies in a temporary directory.
#include "QuorvelSettings.h"
#include "ContactListModel.h"
#include "ContactSchema.h"
#include "ContactsHost.h"
#include "Database.h"
#include "ScriptedDialogs.h"
#include "Theme.h"
#include "WindowFixture.h"
#include "WorkerThreads.h"
#include "importcontacts.h"
#include "LanguageTexts.h"
#include "main.h"
#include "pages/ContactsPage.h"
#include "pages/Drawers.h"
#include "pages/ExportUserPage.h"
#include "pages/PageWidgets.h"
#include "passwordgenerator.h"
#include "ContactStore.h"
#include "useridhelp.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using quorvel::data::ContactListModel;
using quorvel::data::ItemObject;
using quorvel::data::LanguageTexts;
using quorvel::ui::TActionRect;
using quorvel::ui::TContactListView;
using quorvel::ui::TContactsPage;
using quorvel::ui::TForm1;
using quorvel::ui::TForm1Options;

namespace {

namespace schema = quorvel::data::ContactSchema;

// Dialog texts join their lines with carriage return and line feed, so expected message texts are
// built with this.
const QString kCrLf = QStringLiteral("\r\n");
// The password answered when the window creates the contact database at start-up; storedContacts
// and the sqlcipher shell check open the file with it.
const QString kDbPassword = QStringLiteral("secret");

// One row of the pw table as read back; type holds the t column, 0 for a person and 1 for a group
// as typed in the form, and company lists use 2.
struct Contact
{
    QString firstName;
    QString lastName;
    QString company;
    QString password;
    QString userId;
    qint64 type = 0;
};

// Compares all six fields, so EXPECT_EQ on vectors of rows fails on any difference, including
// blanks kept in a name.
bool operator==(const Contact& a, const Contact& b)
{
    return a.firstName == b.firstName && a.lastName == b.lastName && a.company == b.company && a.password == b.password
        && a.userId == b.userId && a.type == b.type;
}

// GoogleTest calls this to print a Contact in failure output; fields are separated by '|' so empty
// fields stay visible.
void PrintTo(const Contact& c, std::ostream* out)
{
    *out << "{" << c.firstName.toStdString() << "|" << c.lastName.toStdString() << "|" << c.company.toStdString() << "|"
         << c.password.toStdString() << "|" << c.userId.toStdString() << "|" << c.type << "}";
}

// Every row of a contact file, in the order of their ids.
std::vector<Contact> readContacts(const QString& file, const QString& password)
{
    quorvel::data::DbConnection connection(schema::kFileSettings);
    connection.setDatabase(file);
    connection.setPassword(password);
    // Ordering by id makes the vector follow insertion order, which the tests rely on when they
    // compare whole vectors or use front() and back().
    quorvel::data::DbQuery query(connection, QStringLiteral("select * from pw order by id"));
    query.open();
    std::vector<Contact> rows;
    for (query.first(); !query.eof(); query.next())
        rows.push_back({query.fieldText("firstname"), query.fieldText("lastname"), query.fieldText("company"),
                        query.fieldText("pw"), query.fieldText("uid"), query.fieldInteger("t")});
    connection.close();
    return rows;
}

// A company list as an organisation hands it out: one team with two members and one person without.
void writeCompanyList(const QString& path, const QString& key)
{
    // The file may be written into a folder that does not exist yet, so the parent path is created
    // first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    quorvel::data::DbConnection list(schema::kFileSettings);
    list.setDatabase(path);
    // The list is encrypted with the given key; the tests pass the user's e-mail address, and
    // WorkingListFollowsTheCompanyListFile shows that another address no longer opens the file.
    list.setPassword(key);
    list.execute(schema::kContactsTable);
    list.execute(schema::kCompanyMembersTable);
    // The team row has id 7 and type 2; both member rows below end with 7, which ties them to this
    // team when its members are listed.
    list.execute(QStringLiteral("insert into pw (id, firstname, lastname, company, pw, uid, t) "
                                "values (7, 'Sales', '', 'ACME', 'group-secret', 'sales', 2)"));
    list.execute(QStringLiteral("insert into users values ('Zoe', 'Zeller', 'North', 'Lead', 'zoe@example.org', "
                                "'+1 555', '', 7)"));
    list.execute(QStringLiteral("insert into users values ('Carl', 'Chair', '', '', '', '', '', 7)"));
    list.close();
}

class ContactsScreenTest : public quorvel::test::WindowFixture
{
protected:
    // The arguments reach the window as its command line; a contact file among them opens the
    // import dialog at start-up.
    TForm1Options options(const QStringList& arguments = {}) const
    {
        TForm1Options result = WindowFixture::options();
        result.arguments = arguments;
        return result;
    }

    // Settings exist, the contact database is created under "secret" at start-up and the contacts screen shows.
    void startOnContacts(const QStringList& arguments = {})
    {
        writeSettings();
        dialogs.AnswerNewPassword(kDbPassword);
        form = std::make_unique<TForm1>(lang, dialogs, options(arguments));
        // Records each path instead of opening it in a file manager, so share and export tests can
        // check which file was produced.
        form->ContactsHost().SetFileRevealer([this](const QString& path) { revealed << path; });
        // With arguments the start page is left to them, so the contacts screen is neither opened
        // nor asserted.
        if (arguments.isEmpty()) {
            openContactsScreen();
            ASSERT_EQ(currentPage(), "Tab_Contacts") << dialogs.log.join('\n').toStdString();
            // What follows sees only its own dialogs.
            dialogs.log.clear();
        }
    }

    // The contacts button, and the work-screen reset it queues.
    void openContactsScreen()
    {
        click("BT_Contacts");
        // The reset the button queues must run before the next check sees the screen.
        QCoreApplication::processEvents();
    }

    std::string contactsSubPage() const
    {
        // The page of the stacked widget inside the contacts tab: the list, the edit form or the
        // group members.
        return form->Tab_Contacts->TabContacts->currentWidget()->objectName().toStdString();
    }

    QString contactsDb() const { return settingsFolder() + "/contacts.db"; }
    QString exportFolder() const { return m_root.path() + "/Documents/Quorvel/ExportDB"; }
    QString backupFolder() const { return m_root.path() + "/Documents/Quorvel/Backup"; }

    // Writes the contact through the store, not through the form, then refreshes both lists so the
    // new row can be clicked.
    void addContact(const Contact& c)
    {
        ASSERT_TRUE(form->Store()->AddContact(c.firstName, c.lastName, c.company, c.userId, int(c.type), c.password));
        form->Tab_Contacts->RefreshContactLists();
    }

    TContactListView* list() const { return form->Tab_Contacts->ListView1; }

    // The row of a list whose first text is `name`; -1 when none.
    static int rowNamed(TContactListView* view, const QString& name)
    {
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (view->model()->index(row, 0).data(ContactListModel::Text1Role).toString() == name)
                return row;
        }
        return -1;
    }

    void clickRow(TContactListView* view, const QString& name)
    {
        const int row = rowNamed(view, name);
        ASSERT_GE(row, 0) << name.toStdString();
        const QModelIndex index = view->model()->index(row, 0);
        // Scrolls first so that visualRect gives a rectangle inside the viewport; a row out of
        // view would take the click somewhere else.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    // Opens the form for a new contact and chooses its type.
    void startNewContact(int type)
    {
        click("AddNeContact");
        ASSERT_EQ(contactsSubPage(), "Tab_Contact_edit");
        control<QComboBox>("cb_usertype")->setCurrentIndex(type);
    }

    void type(const char* field, const QString& value)
    {
        auto* edit = control<QLineEdit>(field);
        // Cleared first, so the typed value replaces a generated or earlier value instead of being
        // appended.
        edit->clear();
        // Key events carry Latin-1 only; other text goes in as an input method would put it.
        bool latin1 = true;
        // Only code points below 0x80 are sent as key clicks; a value such as a name with an
        // umlaut goes in through insert, while a user ID like "bob" is typed key by key.
        for (const QChar c : value)
            latin1 = latin1 && c.unicode() < 0x80;
        if (latin1)
            QTest::keyClicks(edit, value);
        else
            edit->insert(value);
    }

    std::vector<Contact> storedContacts() { return readContacts(contactsDb(), kDbPassword); }

    // RoundRect10 opens the contact tools drawer; the assertion stops a test whose later clicks
    // would otherwise miss drawer entries.
    void openTools()
    {
        click("RoundRect10");
        ASSERT_TRUE(form->MV_ContactTools->isOpen());
    }

    QStringList revealed;
};

// ---------------------------------------------------------------------------------------------------------------
// The form

TEST_F(ContactsScreenTest, NewContactStartsEmptyAfterAnotherContactWasShown)
{
    startOnContacts();
    addContact({"Bob", "Builder", "Acme Ltd", "bob-pw", "bob", 0});
    clickRow(list(), QStringLiteral("Bob Builder"));
    ASSERT_EQ(control<QLineEdit>("ED_Company")->text(), QStringLiteral("Acme Ltd"));
    click("BTN_Cancel");
    click("AddNeContact");
    // Every field of both layouts is checked, so nothing left from the contact shown before may
    // leak into the new form.
    for (const char* field : {"ed_firstname", "Ed_Lastname", "ED_Company", "EDUserIDSingle", "ED_Group",
                              "Ed_Description", "Ed_UserIDGroup"})
        EXPECT_TRUE(control<QLineEdit>(field)->text().isEmpty()) << field;
}

TEST_F(ContactsScreenTest, NewContactStartsWithAGeneratedPasswordAndNoType)
{
    startOnContacts();
    // A search text is set first to show that starting a new contact empties it.
    control<QLineEdit>("ListView1_Search")->setText(QStringLiteral("zzz"));
    click("AddNeContact");
    EXPECT_EQ(contactsSubPage(), "Tab_Contact_edit");
    // Rectangle19 stays disabled while the form is open and is enabled again once the list shows.
    EXPECT_FALSE(control("Rectangle19")->isEnabled());
    EXPECT_TRUE(control<QLineEdit>("ListView1_Search")->text().isEmpty());
    // Index -1 means no type is chosen yet, which is why neither the person nor the group layout
    // is visible.
    EXPECT_EQ(control<QComboBox>("cb_usertype")->currentIndex(), -1);
    EXPECT_FALSE(control("LY_SingleUser")->isVisibleTo(form.get()));
    EXPECT_FALSE(control("LY_Group")->isVisibleTo(form.get()));
    const QString password = control<QLineEdit>("pw1")->text();
    // The generated password must be between 18 and 24 characters and is copied into both password
    // fields.
    EXPECT_GE(password.size(), 18);
    EXPECT_LE(password.size(), 24);
    EXPECT_EQ(control<QLineEdit>("pw2")->text(), password);
    EXPECT_EQ(control<QLineEdit>("pw1")->echoMode(), QLineEdit::Password);
    // An unsaved contact has no database id, shown as -1.
    EXPECT_EQ(form->Store()->SelectedUser().Id, -1);

    control<QComboBox>("cb_usertype")->setCurrentIndex(1);
    EXPECT_TRUE(control("LY_Group")->isVisibleTo(form.get()));
    EXPECT_FALSE(control("LY_SingleUser")->isVisibleTo(form.get()));
}

TEST_F(ContactsScreenTest, ANewContactIsEnteredWithTheKeyboardAlone)
{
    startOnContacts();
    form->activateWindow();
    // Focus and key events go only to the active window, so the test waits until it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    click("AddNeContact");
    ASSERT_EQ(QApplication::focusWidget(), control("cb_usertype"));
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    const auto typeHere = [](const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); };
    // From index -1, Down selects index 0, the person type, which makes the person layout visible.
    press(Qt::Key_Down);
    ASSERT_TRUE(control("LY_SingleUser")->isVisibleTo(form.get()));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control("ed_firstname"));
    typeHere("Bob");
    press(Qt::Key_Tab);
    typeHere("Builder");
    press(Qt::Key_Tab);
    typeHere("Acme");
    press(Qt::Key_Tab);
    typeHere("bob");
    // Tab visits the buttons under the form from left to right, as they stand.
    QStringList buttonsVisited;
    // Presses Tab until BTN_Save has focus and records every push button passed on the way, so the
    // expected list fixes their tab order; the null check stops the loop if focus leaves the
    // window.
    for (QWidget* focus = QApplication::focusWidget(); focus != control("BTN_Save");
         focus = QApplication::focusWidget()) {
        ASSERT_NE(focus, nullptr);
        press(Qt::Key_Tab);
        if (qobject_cast<QPushButton*>(QApplication::focusWidget()))
            buttonsVisited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(buttonsVisited, QStringList({"Btn_DeleteContact", "Btn_ShareContact", "BTN_Cancel", "BTN_Save"}));
    const QString password = control<QLineEdit>("pw1")->text();
    // Space activates the focused BTN_Save.
    press(Qt::Key_Space);

    const std::vector<Contact> stored = storedContacts();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored.front().firstName, QStringLiteral("Bob"));
    EXPECT_EQ(stored.front().lastName, QStringLiteral("Builder"));
    EXPECT_EQ(stored.front().company, QStringLiteral("Acme"));
    EXPECT_EQ(stored.front().userId, QStringLiteral("bob"));
    // The generated password is stored unchanged, since the keyboard path never touched it.
    EXPECT_EQ(stored.front().password, password);
}

TEST_F(ContactsScreenTest, OkWithoutAContactTypeDoesNothing)
{
    startOnContacts();
    click("AddNeContact");
    type("ed_firstname", QStringLiteral("Bob"));
    type("Ed_Lastname", QStringLiteral("Builder"));
    click("BTN_Save");
    // Without a type nothing is validated or asked: no dialog appears, the form stays and nothing
    // is stored.
    EXPECT_EQ(contactsSubPage(), "Tab_Contact_edit");
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.log.join('\n').toStdString();
    EXPECT_TRUE(storedContacts().empty());
}

struct FormCase
{
    const char* name;
    // Also the index chosen in the type combo box.
    int type; // 0 person, 1 group
    QString first; // first name or group name
    QString last; // last name or description
    QString userId;
    QString password;
    // Each field listed here must show the error style after Save; an empty list means the contact
    // is saved.
    std::vector<const char*> marked; // fields shown in the error style; none: saved
};

// Prints only the case name, which also names the instantiated tests.
void PrintTo(const FormCase& formCase, std::ostream* out)
{
    *out << formCase.name;
}

class FormValidationTest : public ContactsScreenTest, public ::testing::WithParamInterface<FormCase>
{
};

TEST_P(FormValidationTest, MarksWhatIsMissingOrSavesAsTyped)
{
    const FormCase c = GetParam();
    startOnContacts();
    startNewContact(c.type);
    // The same four values go into the person fields or the group fields; the password goes to pw1
    // for a person and pw2 for a group.
    const bool person = c.type == 0;
    type(person ? "ed_firstname" : "ED_Group", c.first);
    type(person ? "Ed_Lastname" : "Ed_Description", c.last);
    type(person ? "EDUserIDSingle" : "Ed_UserIDGroup", c.userId);
    type(person ? "pw1" : "pw2", c.password);
    click("BTN_Save");

    // All eight fields are checked in every case, so an error style on a field of the other layout
    // fails too.
    const std::vector<const char*> fields = {"ed_firstname", "Ed_Lastname",    "pw1", "EDUserIDSingle",
                                             "ED_Group",     "Ed_Description", "pw2", "Ed_UserIDGroup"};
    for (const char* field : fields) {
        // The names are compared as strings, since comparing the char pointers would compare
        // addresses.
        const bool expected = std::find_if(c.marked.begin(), c.marked.end(),
                                           [field](const char* name) { return std::string(name) == field; })
            != c.marked.end();
        EXPECT_EQ(TContactsPage::FieldStyle(control(field)), expected ? TContactsPage::kErrorStyle : QString())
            << field;
    }
    if (!c.marked.empty()) {
        // A failed save shows exactly one message with texts 169, 8 and 29 and no cancel button,
        // and stores nothing.
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.first().title, text(169));
        EXPECT_EQ(dialogs.messages.first().text, text(8));
        EXPECT_EQ(dialogs.messages.first().okText, text(29));
        EXPECT_TRUE(dialogs.messages.first().cancelText.isEmpty());
        EXPECT_EQ(contactsSubPage(), "Tab_Contact_edit");
        EXPECT_TRUE(storedContacts().empty());
        // The next attempt starts from the default look.
        control<QComboBox>("cb_usertype")->setCurrentIndex(-1);
        click("BTN_Save");
        for (const char* field : fields)
            EXPECT_EQ(TContactsPage::FieldStyle(control(field)), QString()) << field;
        return;
    }
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.log.join('\n').toStdString();
    EXPECT_EQ(contactsSubPage(), "Tab_Contact_List");
    EXPECT_TRUE(control("Rectangle19")->isEnabled());
    // A group keeps its name in the first-name column and its description in the company column,
    // with type 1; a person saved from this form has an empty company and type 0.
    const Contact expected = person ? Contact {c.first, c.last, QString(), c.password, c.userId, 0}
                                    : Contact {c.first, QString(), c.last, c.password, c.userId, 1};
    EXPECT_EQ(storedContacts(), std::vector<Contact> {expected});
    // Listed at once, here and in the contact chooser.
    const QString shown = person ? c.first + ' ' + c.last : c.first;
    EXPECT_GE(rowNamed(list(), shown), 0);
    // ListView5 is the contact chooser; a saved contact must appear there as well as in the list.
    EXPECT_GE(rowNamed(form->MultiView2->ListView5, shown), 0);
}

// Worked cases: "  Bob " is stored with its blanks; a first name of one blank counts as missing; a
// user ID with '.', ' ', '@' or '|' is marked, while "team-1_a" and IDs with umlauts or Cyrillic
// letters are accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormValidationTest,
    ::testing::Values(
        FormCase {"PersonWithoutCompany", 0, "Bob", "Builder", "bob", "pw", {}},
        FormCase {"BlanksAreKept", 0, "  Bob ", " Builder  ", "bob", " p w ", {}},
        FormCase {
            "PersonMissingEverything", 0, " ", "", "", "  ", {"ed_firstname", "Ed_Lastname", "pw1", "EDUserIDSingle"}},
        FormCase {"GroupWithoutDescription", 1, "Team", " ", "team", "pw", {"Ed_Description"}},
        FormCase {"GroupSaved", 1, "Team", "All of us", "team-1_a", "pw", {}},
        FormCase {"UserIdWithFullStop", 0, "Bob", "Builder", "bob.b", "pw", {"EDUserIDSingle"}},
        FormCase {"UserIdWithSpace", 0, "Bob", "Builder", "bob b", "pw", {"EDUserIDSingle"}},
        FormCase {"UserIdWithAt", 1, "Team", "x", "team@acme", "pw", {"Ed_UserIDGroup"}},
        FormCase {"UserIdOfBlanks", 0, "Bob", "Builder", "   ", "pw", {"EDUserIDSingle"}},
        FormCase {"UserIdWithUmlauts", 0, "Jörg", "Müller", "jörg_müller-2", "pw", {}},
        FormCase {"UserIdBeyondLatin1", 0, "Иван", "Петров", "иван", "pw", {}},
        FormCase {"UserIdWithBar", 0, "Bob", "Builder", "bob|b", "pw", {"EDUserIDSingle"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening a stored contact must not give it a new id: after Cancel the stored company is
// unchanged, and after Save there is still exactly one row, with the new company.
TEST_F(ContactsScreenTest, EditingKeepsTheDatabaseIdAndCancelChangesNothing)
{
    startOnContacts();
    addContact({"Bob", "Builder", "Acme", "bob-pw", "bob", 0});
    clickRow(list(), QStringLiteral("Bob Builder"));
    ASSERT_EQ(contactsSubPage(), "Tab_Contact_edit");
    EXPECT_FALSE(control("Rectangle19")->isEnabled());
    EXPECT_EQ(control<QComboBox>("cb_usertype")->currentIndex(), 0);
    EXPECT_TRUE(control("LY_SingleUser")->isVisibleTo(form.get()));
    EXPECT_EQ(control<QLineEdit>("ED_Company")->text(), "Acme");
    EXPECT_EQ(control<QLineEdit>("pw1")->text(), "bob-pw");
    EXPECT_EQ(control<QLineEdit>("pw1")->echoMode(), QLineEdit::Password);

    type("ED_Company", QStringLiteral("Other"));
    click("BTN_Cancel");
    EXPECT_EQ(contactsSubPage(), "Tab_Contact_List");
    EXPECT_TRUE(control("Rectangle19")->isEnabled());
    EXPECT_EQ(storedContacts().front().company, "Acme");

    clickRow(list(), QStringLiteral("Bob Builder"));
    type("ED_Company", QStringLiteral("Other"));
    click("BTN_Save");
    EXPECT_EQ(storedContacts(), (std::vector<Contact> {{"Bob", "Builder", "Other", "bob-pw", "bob", 0}}));
}

TEST_F(ContactsScreenTest, DeleteAsksFirstAndANewContactIsOnlyCleared)
{
    startOnContacts();
    addContact({"Team", "", "Everyone", "team-pw", "team", 1});
    clickRow(list(), QStringLiteral("Team"));
    ASSERT_TRUE(control("LY_Group")->isVisibleTo(form.get()));

    // Queues a No for the delete question, so the first delete must ask and keep the row.
    dialogs.AnswerMessage(false);
    click("Btn_DeleteContact");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].caption, text(78));
    EXPECT_EQ(dialogs.messages[0].title, text(77));
    // The question names the group and its description, which is stored in the company column,
    // separated by CR LF.
    EXPECT_EQ(dialogs.messages[0].text, "Team" + kCrLf + "Everyone");
    EXPECT_EQ(storedContacts().size(), 1u);

    dialogs.AnswerMessage(true);
    click("Btn_DeleteContact");
    EXPECT_TRUE(storedContacts().empty());
    EXPECT_EQ(contactsSubPage(), "Tab_Contact_List");
    EXPECT_LT(rowNamed(list(), QStringLiteral("Team")), 0);

    // An unsaved contact: the form is emptied, a new password drawn, nothing asked or stored.
    startNewContact(0);
    type("ed_firstname", QStringLiteral("Draft"));
    const QString before = control<QLineEdit>("pw1")->text();
    click("Btn_DeleteContact");
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(control<QLineEdit>("ed_firstname")->text().isEmpty());
    EXPECT_NE(control<QLineEdit>("pw1")->text(), before);
    EXPECT_EQ(control<QLineEdit>("pw2")->text(), control<QLineEdit>("pw1")->text());
    EXPECT_EQ(control<QComboBox>("cb_usertype")->currentIndex(), -1);
    EXPECT_TRUE(storedContacts().empty());
}

TEST_F(ContactsScreenTest, PasswordIconsShowHideAndGenerate)
{
    startOnContacts();
    startNewContact(0);
    click("img_showpw1");
    EXPECT_EQ(control<QLineEdit>("pw1")->echoMode(), QLineEdit::Normal);
    click("img_showpw1");
    EXPECT_EQ(control<QLineEdit>("pw1")->echoMode(), QLineEdit::Password);

    const QString first = control<QLineEdit>("pw1")->text();
    // The generator is cancelled, so pw1 keeps the value the request was opened with.
    dialogs.CancelGeneratedPassword();
    click("img_changepw1");
    ASSERT_EQ(dialogs.generateRequests.size(), 1);
    EXPECT_EQ(dialogs.generateRequests[0].password, first);
    EXPECT_EQ(dialogs.generateRequests[0].caption, text(38));
    EXPECT_EQ(dialogs.generateRequests[0].title, text(184));
    EXPECT_EQ(control<QLineEdit>("pw1")->text(), first);

    // Image6 is the generator icon of the group layout; the chosen password goes into both pw1 and
    // pw2.
    control<QComboBox>("cb_usertype")->setCurrentIndex(1);
    dialogs.AnswerGeneratedPassword(QStringLiteral("chosen-one"));
    click("Image6");
    EXPECT_EQ(control<QLineEdit>("pw1")->text(), "chosen-one");
    EXPECT_EQ(control<QLineEdit>("pw2")->text(), "chosen-one");

    // Label6 opens the user ID help, with texts 121, 4 and 29.
    click("Label6");
    ASSERT_EQ(dialogs.userIdHelpRequests.size(), 1);
    EXPECT_EQ(dialogs.userIdHelpRequests[0].caption, text(121));
    EXPECT_EQ(dialogs.userIdHelpRequests[0].heading, text(4));
    EXPECT_EQ(dialogs.userIdHelpRequests[0].okText, text(29));
}

TEST_F(ContactsScreenTest, FieldsAreNamedByTheirLabels)
{
    startOnContacts();
    startNewContact(0);
    // Each field is paired with the number of the language text its label shows; text 4 and text
    // 38 name the fields of both layouts.
    for (const auto& [field, number] : std::initializer_list<std::pair<const char*, int>> {{"ed_firstname", 2},
                                                                                           {"Ed_Lastname", 3},
                                                                                           {"ED_Company", 5},
                                                                                           {"EDUserIDSingle", 4},
                                                                                           {"pw1", 38},
                                                                                           {"ED_Group", 45},
                                                                                           {"Ed_Description", 119},
                                                                                           {"Ed_UserIDGroup", 4},
                                                                                           {"pw2", 38}}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control(field));
        ASSERT_NE(accessible, nullptr) << field;
        EXPECT_EQ(accessible->text(QAccessible::Name), text(number)) << field;
    }
    // A combo box is named by its current item; its label is announced through the label relation.
    QAccessibleInterface* types = QAccessible::queryAccessibleInterface(control("cb_usertype"));
    // Only the first labelled-by relation is checked, and it must carry text 43.
    const auto labels = types->relations(QAccessible::Label);
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.first().first->text(QAccessible::Name), text(43));
    // The icons and buttons of the form must be reachable with Tab, not only by mouse.
    for (const char* clickable : {"img_showpw1", "img_changepw1", "Label5", "BTN_Save", "Btn_DeleteContact"})
        EXPECT_NE(control(clickable)->focusPolicy() & Qt::TabFocus, 0) << clickable;
}

// ---------------------------------------------------------------------------------------------------------------
// Company entries, built-in contacts

TEST_F(ContactsScreenTest, CompanyEntryShowsItsMembersAndBuiltInContactsDoNotOpen)
{
    startOnContacts();
    const QString listFile = m_root.path() + "/in/acme.cpwl";
    // The key must match the user's e-mail address in the written settings, otherwise the import
    // cannot open the list.
    writeCompanyList(listFile, QStringLiteral("ada@example.org"));
    ASSERT_TRUE(form->ImportCompanyList(listFile));

    // The built-in contact is listed but has nothing to edit; a click leaves the list showing and
    // Rectangle19 enabled.
    clickRow(list(), QStringLiteral("quorvel 256"));
    EXPECT_EQ(contactsSubPage(), "Tab_Contact_List");
    EXPECT_TRUE(control("Rectangle19")->isEnabled());

    clickRow(list(), QStringLiteral("Sales"));
    ASSERT_EQ(contactsSubPage(), "Tab_GroupMembers");
    EXPECT_FALSE(control("Rectangle19")->isEnabled());
    // The heading is text 206 followed by a space and the team name.
    EXPECT_EQ(control<QLabel>("lbl_GroupMembers")->text(), text(206) + " Sales");
    TContactListView* members = control<TContactListView>("lv_members");
    ASSERT_EQ(members->model()->rowCount(), 2);
    // The member inserted last comes first, so members are listed by name, not in insertion order;
    // the first text ends with a newline.
    EXPECT_EQ(members->model()->index(0, 0).data(ContactListModel::Text1Role).toString(), "Carl Chair\n");
    // The member's details follow one another in the second text, each ended by a newline.
    EXPECT_EQ(members->model()->index(1, 0).data(ContactListModel::Text2Role).toString(),
              "North\nLead\nzoe@example.org\n+1 555\n");

    click("Button4");
    EXPECT_EQ(contactsSubPage(), "Tab_Contact_List");
    // Going back empties the members model.
    EXPECT_EQ(members->model()->rowCount(), 0);
    EXPECT_TRUE(control("Rectangle19")->isEnabled());
}

TEST_F(ContactsScreenTest, SearchFindsNamesAndCompaniesWhateverTheirCase)
{
    startOnContacts();
    addContact({"Bob", "Builder", "Acme Ltd", "bob-pw", "bob", 0});
    addContact({"Jörg", "Müller", "Zeta", "j-pw", "joerg", 0});
    auto* search = control<QLineEdit>("ListView1_Search");
    const auto shownNames = [this] {
        QStringList names;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            names << list()->model()->index(row, 0).data(ContactListModel::Text1Role).toString();
        return names;
    };
    // Leading and trailing blanks are ignored, case does not matter, and the company is searched
    // as well as the name.
    search->setText(QStringLiteral(" aCME "));
    EXPECT_EQ(shownNames(), QStringList {"Bob Builder"});
    // Case folding must also cover non-ASCII letters such as Ü.
    search->setText(QStringLiteral("MÜLLER"));
    EXPECT_EQ(shownNames(), QStringList {"Jörg Müller"});
    // A refill empties the search, so no filter hides the new rows.
    form->Tab_Contacts->RefreshContactLists();
    EXPECT_TRUE(search->text().isEmpty());
    // Three rows: the two added contacts and the built-in one.
    EXPECT_EQ(shownNames().size(), 3);
    // A click on a filtered row opens that contact.
    search->setText(QStringLiteral("zeta"));
    // The clicked row belongs to the filtered model, and it must still open the matching contact.
    clickRow(list(), QStringLiteral("Jörg Müller"));
    EXPECT_EQ(control<QLineEdit>("ED_Company")->text(), "Zeta");
}

// The company rows are copied from "company.db" once and kept while the file stays the same; a new list, a
// removed list or another key is noticed on the next rebuild.
TEST_F(ContactsScreenTest, WorkingListFollowsTheCompanyListFile)
{
    startOnContacts();
    quorvel::data::ContactStore* store = form->Store();
    const QString key = QStringLiteral("ada@example.org");
    const QString first = m_root.path() + "/in/first.cpwl";
    writeCompanyList(first, key);
    ASSERT_TRUE(form->ImportCompanyList(first));
    EXPECT_GE(rowNamed(list(), QStringLiteral("Sales")), 0);

    // The same size and the same second: a different team in place of the first.
    const QString second = m_root.path() + "/in/second.cpwl";
    QDir().mkpath(QFileInfo(second).absolutePath());
    {
        quorvel::data::DbConnection db(schema::kFileSettings);
        db.setDatabase(second);
        db.setPassword(key);
        db.execute(schema::kContactsTable);
        db.execute(schema::kCompanyMembersTable);
        // Another team under another id replaces the first list, so the old team must disappear
        // and only the new one's members be found.
        db.execute(QStringLiteral("insert into pw (id, firstname, lastname, company, pw, uid, t) "
                                  "values (9, 'Board', '', 'ACME', 'board-pw', 'board', '2')"));
        db.execute(QStringLiteral("insert into users values ('Bea', 'Berg', '', '', '', '', '', '9')"));
        db.close();
    }
    ASSERT_TRUE(form->ImportCompanyList(second));
    EXPECT_LT(rowNamed(list(), QStringLiteral("Sales")), 0);
    ASSERT_GE(rowNamed(list(), QStringLiteral("Board")), 0);
    ContactListModel members;
    ASSERT_TRUE(store->FillGroupMembers(9, members));
    ASSERT_EQ(members.rowCount(), 1);
    EXPECT_EQ(members.item(0).text(ItemObject::Text1), "Bea Berg\n");

    // Another e-mail address: the list no longer opens, is moved aside and its rows go.
    form->Settings()->User().SetEmail(QStringLiteral("other@example.org"));
    ASSERT_TRUE(store->LoadContactList());
    EXPECT_EQ(dialogs.plainMessages.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(settingsFolder() + "/company.db"));
    ContactListModel rows;
    store->FillContactList(rows);
    EXPECT_EQ(rows.rowCount(), 1) << "only the built-in test contact";
    members.clear();
    // The query for the old team's members still succeeds but finds none.
    ASSERT_TRUE(store->FillGroupMembers(9, members));
    EXPECT_EQ(members.rowCount(), 0);
}

// The contact list and the chooser are filled one after the other; each rebuild keeps the list ids, so a row of
// the list filled first still opens its own contact.
TEST_F(ContactsScreenTest, ListIdsStayValidAcrossRebuilds)
{
    startOnContacts();
    addContact({"Bob", "Builder", "Acme", "bob-pw", "bob", 0});
    const QString listFile = m_root.path() + "/in/acme.cpwl";
    writeCompanyList(listFile, QStringLiteral("ada@example.org"));
    ASSERT_TRUE(form->ImportCompanyList(listFile));
    ContactListModel earlier;
    // Fills one model and then rebuilds the contact list into a second one; the ids in the first
    // model's Text4 must still select the same contacts.
    ASSERT_TRUE(form->Store()->FillContactList(earlier));
    ContactListModel later;
    ASSERT_TRUE(form->Store()->RefreshContactList(later));
    for (int row = 0; row < earlier.rowCount(); ++row) {
        ASSERT_TRUE(form->Store()->SelectContact(earlier.itemObject(row, "Text4").toString().toLongLong()));
        const quorvel::data::SelectedContact& selected = form->Store()->SelectedUser();
        // The name is built the way the list shows it: first and last name for a person, the first
        // name alone otherwise.
        const QString name
            = selected.ContactType == 0 ? selected.FirstName + ' ' + selected.LastName : selected.FirstName;
        EXPECT_EQ(name, earlier.itemObject(row, "Text1").toString());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Sharing

TEST_F(ContactsScreenTest, GroupShareNamesTheFileAfterTheReceiverTag)
{
    startOnContacts();
    addContact({"Team", "", "Everyone", "team-pw", "team", 1});
    addContact({"Carol", "Chooser", "", "carol-pw", "carol", 0});
    const int chooserRow = rowNamed(form->MultiView2->ListView5, QStringLiteral("Carol Chooser"));
    ASSERT_GE(chooserRow, 0);

    // Each share starts again from the list: select the group, press share, and expect the export
    // page in SingleGroup mode with Rectangle19 enabled.
    const auto share = [this]() {
        clickRow(list(), QStringLiteral("Team"));
        click("Btn_ShareContact");
        EXPECT_EQ(currentPage(), "Tab_ExportUser");
        EXPECT_EQ(form->Tab_ExportUser->Mode(), quorvel::ui::TExportUserPage::SingleGroup);
        EXPECT_TRUE(control("Rectangle19")->isEnabled());
    };

    share();
    // The title ends in a space because the group's last name is empty.
    EXPECT_EQ(control<QLabel>("lbl_shareDB_titel")->text(), text(114) + ": Team ");
    EXPECT_FALSE(control("LY_User_toshare")->isVisibleTo(form.get()));
    EXPECT_EQ(control<QLineEdit>("ED_pw_t")->text(), "team-pw");
    // A password not taken from a contact is tagged "nsu"; the same tag ends up in the file name.
    EXPECT_EQ(control<QLabel>("lbl_ShareContact_Pwinfo")->text(), text(74) + " (nsu)");

    // An empty password is refused with text 60.
    click("Button2");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, text(60));
    EXPECT_EQ(currentPage(), "Tab_ExportUser");

    // Typed by hand: "nsu".
    control<QLineEdit>("ed_pw_shareContact")->setText(QStringLiteral("typed"));
    click("Button2");
    // A group file is named Group_, the group's user ID, an underscore and the password tag.
    const QString typedFile = exportFolder() + "/Group_team_nsu.pwl";
    ASSERT_TRUE(QFileInfo::exists(typedFile)) << dialogs.log.join('\n').toStdString();
    // The file opens with the share password and holds exactly the group row.
    EXPECT_EQ(readContacts(typedFile, QStringLiteral("typed")),
              (std::vector<Contact> {{"Team", "", "Everyone", "team-pw", "team", 1}}));
    EXPECT_EQ(dialogs.messages.last().caption, text(114));
    EXPECT_EQ(dialogs.messages.last().text,
              "Team Everyone" + kCrLf + "-> Group_team_nsu.pwl" + kCrLf + kCrLf + text(208));
    EXPECT_EQ(revealed, QStringList {typedFile});
    EXPECT_EQ(currentPage(), "Tab_Start");

    // Taken from the chooser unchanged: the picked contact's user ID.
    openContactsScreen();
    share();
    // Taking the password from the chooser fills in that contact's password and changes the tag to
    // its user ID, so the file becomes Group_team_carol.pwl.
    click("BTN_PWShareContact");
    ASSERT_TRUE(form->MultiView2->isOpen());
    clickRow(form->MultiView2->ListView5, QStringLiteral("Carol Chooser"));
    EXPECT_FALSE(form->MultiView2->isOpen());
    EXPECT_EQ(control<QLineEdit>("ed_pw_shareContact")->text(), "carol-pw");
    EXPECT_EQ(control<QLabel>("lbl_ShareContact_Pwinfo")->text(), "Carol Chooser (carol)");
    click("Button2");
    EXPECT_TRUE(QFileInfo::exists(exportFolder() + "/Group_team_carol.pwl"));

    // One character changed: "nsu" again, replacing the earlier file.
    openContactsScreen();
    share();
    click("BTN_PWShareContact");
    clickRow(form->MultiView2->ListView5, QStringLiteral("Carol Chooser"));
    // Changing one character makes the password no longer the contact's, so the tag falls back to
    // "nsu" and the first file is written again; it opens with the new password and holds one row.
    control<QLineEdit>("ed_pw_shareContact")->setText(QStringLiteral("carol-pX"));
    click("Button2");
    EXPECT_EQ(readContacts(typedFile, QStringLiteral("carol-pX")).size(), 1u);
}

TEST_F(ContactsScreenTest, PersonShareGivesOwnCardOrTheContactsCard)
{
    startOnContacts();
    addContact({"Bob", "Builder", "Acme", "bob-pw", "bob", 0});
    // Sets the user's own company and user ID, which go into the user's own card.
    form->Settings()->SetOrganisationValues(QStringLiteral("Analytical"), QStringLiteral("ada"), QString(), QString(),
                                            QString());
    clickRow(list(), QStringLiteral("Bob Builder"));
    click("Btn_ShareContact");
    ASSERT_EQ(currentPage(), "Tab_ExportUser");
    EXPECT_EQ(form->Tab_ExportUser->Mode(), quorvel::ui::TExportUserPage::SingleContact);
    EXPECT_EQ(control<QLabel>("lbl_shareDB_titel")->text(), text(154) + ": Bob Builder");
    // The first option shares the user's own card, so the editable fields show the user's own
    // first name and user ID.
    EXPECT_TRUE(control<QRadioButton>("Checkbox1")->isChecked());
    EXPECT_EQ(control<QRadioButton>("Checkbox1")->text(), "Bob Builder");
    EXPECT_EQ(control<QLineEdit>("Ed_fn_t")->text(), "Ada");
    EXPECT_EQ(control<QLineEdit>("ED_UID_t")->text(), "ada");
    EXPECT_EQ(control<QLineEdit>("ED_pw_t")->text(), "bob-pw");

    // The second option switches the fields and the preview to the chosen contact's card.
    control<QRadioButton>("Checkbox2")->setChecked(true);
    EXPECT_EQ(control<QLineEdit>("Ed_fn_t")->text(), "Bob");
    EXPECT_EQ(control<QLineEdit>("ED_UID_t")->text(), "bob");
    TContactListView* preview = control<TContactListView>("LV_Preview");
    ASSERT_EQ(preview->model()->rowCount(), 1);
    EXPECT_EQ(preview->model()->index(0, 0).data(ContactListModel::Text1Role).toString(), "Bob Builder");

    control<QRadioButton>("Checkbox1")->setChecked(true);
    control<QLineEdit>("ed_pw_shareContact")->setText(QStringLiteral("share"));
    click("Button2");
    // The file is named after the chosen contact's user ID but holds the user's own card with that
    // contact's password.
    EXPECT_EQ(readContacts(exportFolder() + "/Contact_bob_nsu.pwl", QStringLiteral("share")),
              (std::vector<Contact> {{"Ada", "Lovelace", "Analytical", "bob-pw", "ada", 0}}));
}

// Whether the sqlcipher shell opens a file with a password: it reads the contact count, or fails on the key.
std::optional<int> countWithSqlcipherShell(const QString& file, const QString& password)
{
    // Looks the shell up on PATH; a missing shell counts as a failure, not a skip.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (shell.isEmpty()) {
        ADD_FAILURE() << "the sqlcipher shell is missing (scripts/ensure-deps.sh installs it)";
        return std::nullopt;
    }
    QProcess process;
    // In batch mode the shell reads its commands from standard input.
    process.start(shell, {QStringLiteral("-batch"), file});
    QString quoted = password;
    // Single quotes are doubled so the password can stand inside the SQL string literal.
    quoted.replace('\'', QStringLiteral("''"));
    process.write(QStringLiteral("PRAGMA key = '%1';\nselect count(*) from pw;\n").arg(quoted).toUtf8());
    // Closing standard input ends the script, so the shell exits after the count.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    bool number = false;
    const int count = QString::fromUtf8(process.readAllStandardOutput()).trimmed().toInt(&number);
    // A wrong key makes the shell print an error instead of a number or exit with a non-zero code;
    // either way the result is empty. Output "2\n" trims to 2.
    if (process.exitCode() != 0 || !number)
        return std::nullopt;
    return count;
}

TEST_F(ContactsScreenTest, WholeListExportsGetCountersAndOpenOnlyWithTheSharePassword)
{
    startOnContacts();
    addContact({"Bob", "Builder", "Acme", "bob-pw", "bob", 0});
    addContact({"Team", "", "Everyone", "team-pw", "team", 1});
    // Only the user ID is set; it appears in the export file name.
    form->Settings()->SetOrganisationValues(QString(), QStringLiteral("ada"), QString(), QString(), QString());

    QStringList names;
    for (int run = 0; run < 3; ++run) {
        openContactsScreen();
        openTools();
        click("Rectangle10");
        ASSERT_EQ(currentPage(), "Tab_ExportUser");
        EXPECT_EQ(form->Tab_ExportUser->Mode(), quorvel::ui::TExportUserPage::WholeList);
        EXPECT_FALSE(control("RectShareContacts")->isVisibleTo(form.get()));
        // The title counts the two added contacts; the built-in one is not counted, and the
        // exported file later holds 2 rows.
        EXPECT_EQ(control<QLabel>("lbl_shareDB_titel")->text(), text(95) + " (2)");
        EXPECT_FALSE(control("Rectangle19")->isEnabled());
        control<QLineEdit>("ed_pw_shareContact")->setText(QStringLiteral("share it"));
        click("Button2");
        // Each export reveals exactly one new file, so the revealed list grows by one per run.
        ASSERT_EQ(revealed.size(), run + 1) << dialogs.log.join('\n').toStdString();
        names << QFileInfo(revealed.last()).fileName();
        EXPECT_EQ(dialogs.messages.last().caption, text(50));
    }
    // The stem is DB_, the user ID, today's date as yyyy-MM-dd and the tag; later exports on the
    // same day get a counter before the extension.
    const QString stem = "DB_ada_" + QDate::currentDate().toString("yyyy-MM-dd") + "_nsu";
    EXPECT_EQ(names, (QStringList {stem + ".pwl", stem + "1.pwl", stem + "2.pwl"}));

    const QString exported = exportFolder() + "/" + names.first();
    // Only the share password opens the export; the database password must not.
    EXPECT_EQ(countWithSqlcipherShell(exported, QStringLiteral("share it")), std::optional<int>(2));
    EXPECT_EQ(countWithSqlcipherShell(exported, kDbPassword), std::nullopt);
    // The contact database itself still opens with its own password only.
    EXPECT_EQ(countWithSqlcipherShell(contactsDb(), kDbPassword), std::optional<int>(2));
}

TEST(UniqueFilePath, MakesTheFolderAndCountsBeforeTheExtension)
{
    QTemporaryDir root;
    const QString folder = root.path() + "/new/folder";
    // The folder is created when missing, and a free name is returned unchanged.
    EXPECT_EQ(quorvel::ui::UniqueFilePath(folder, "a.pwl", ".pwl"), folder + "/a.pwl");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // With a.pwl, a1.pwl and a3.pwl taken, counting stops at the first free name, a2.pwl.
    for (const char* name : {"a.pwl", "a1.pwl", "a3.pwl"}) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(quorvel::ui::UniqueFilePath(folder, "a.pwl", ".pwl"), folder + "/a2.pwl");
}

// ---------------------------------------------------------------------------------------------------------------
// Importing

TEST_F(ContactsScreenTest, DroppedCompanyListInCapitalsIsInstalledAndAPersonalListOpensTheDialogAfterTheDrop)
{
    startOnContacts();
    // The extension is in capitals; the list must still be recognised as a company list.
    const QString listFile = m_root.path() + "/in/ACME.CPWL";
    writeCompanyList(listFile, QStringLiteral("ada@example.org"));
    // Sends a drag enter and then a drop to the import panel, as a real drag would; the enter
    // event must be accepted, or a real drop would never arrive.
    const auto drop = [this](const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QWidget* panel = control("P_ImportUsers");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(panel, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(panel, &dropEvent);
    };
    drop(listFile);
    // A company list is installed with one plain message, text 83, and no import dialog.
    ASSERT_EQ(dialogs.plainMessages, QStringList {text(83)});
    EXPECT_TRUE(QFileInfo::exists(settingsFolder() + "/company.db"));
    EXPECT_GE(rowNamed(list(), QStringLiteral("Sales")), 0);
    EXPECT_TRUE(dialogs.importRequests.isEmpty());

    // A personal list: the dialog comes only after the drop has been handled.
    const QString personal = m_root.path() + "/in/friends.pwl";
    QDir().mkpath(m_root.path() + "/in");
    ASSERT_TRUE(
        form->Store()->ExportContact(personal, QStringLiteral("file-pw"), "Fred", "Friend", "", "fred", 0, "fred-pw"));
    dialogs.AnswerImport(QStringLiteral("file-pw"));
    drop(personal);
    // Right after the drop the dialog has not been shown yet; QTRY polls for up to five seconds
    // until the deferred dialog has been asked for.
    EXPECT_TRUE(dialogs.importRequests.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.importRequests.size(), 1, 5000);
    EXPECT_EQ(dialogs.importListings.first(), QStringList {"Fred Friend"});
    EXPECT_GE(rowNamed(list(), QStringLiteral("Fred Friend")), 0);
}

TEST_F(ContactsScreenTest, ImportCommandAsksWithTheImportDialogAndAWrongPasswordShowsText72)
{
    startOnContacts();
    addContact({"Carol", "Chooser", "", "file-pw", "carol", 0});
    const QString personal = m_root.path() + "/in/friends.pwl";
    QDir().mkpath(m_root.path() + "/in");
    ASSERT_TRUE(
        form->Store()->ExportContact(personal, QStringLiteral("file-pw"), "Fred", "Friend", "", "fred", 0, "fred-pw"));
    openTools();
    // Answers are used in order: the file, then a wrong password, then the right one.
    dialogs.AnswerFile(personal);
    dialogs.AnswerImport(QStringLiteral("wrong"));
    dialogs.AnswerImport(QStringLiteral("file-pw"));
    click("Rectangle37");
    EXPECT_FALSE(form->MV_ContactTools->isOpen());
    EXPECT_EQ(dialogs.chooserTitles, QStringList {text(42)});
    // Both passwords go to one import request: the wrong one yields text 72 and the second one is
    // accepted, leaving the existing contact and the imported one.
    ASSERT_EQ(dialogs.importRequests.size(), 1);
    const quorvel::ui::ImportContactsRequest& request = dialogs.importRequests.first();
    // The caption is the program title followed directly by text 42.
    EXPECT_EQ(request.caption, "quorvel 256" + text(42));
    EXPECT_EQ(request.okText, text(42));
    // OK starts disabled for an import; the dialog enables it only after the contents have been
    // shown.
    EXPECT_FALSE(request.okEnabled);
    EXPECT_EQ(request.file, personal);
    EXPECT_EQ(dialogs.plainMessages, QStringList {text(72)});
    EXPECT_EQ(storedContacts().size(), 2u);
    EXPECT_EQ(storedContacts().back(), (Contact {"Fred", "Friend", "", "fred-pw", "fred", 0}));
    EXPECT_EQ(contactsSubPage(), "Tab_Contact_List");
}

TEST_F(ContactsScreenTest, ImportDialogKeepsOkDisabledUntilAShowSucceeds)
{
    startOnContacts();
    addContact({"Carol", "Chooser", "", "file-pw", "carol", 0});
    const QString personal = m_root.path() + "/in/friends.pwl";
    QDir().mkpath(m_root.path() + "/in");
    ASSERT_TRUE(form->Store()->ExportContact(personal, QStringLiteral("file-pw"), "Fred", "Friend", "Acme", "fred", 0,
                                             "fred-pw"));
    quorvel::data::ContactStore* store = form->Store();
    quorvel::ui::TImportUser dialog(dialogs);
    dialog.FileName = personal;
    dialog.failureText = text(72);
    // Shows the file only when the store can open it with the password and then fill the list from
    // it.
    dialog.showContents = [store, personal](const QString& password, ContactListModel& files) {
        return store->CanOpen(personal, password) && store->FillListFromFile(personal, password, files);
    };
    dialog.Bt_MsgOK->setEnabled(false);
    // Fills the dialog's contact chooser, from which a password can be picked.
    store->RefreshContactList(*dialog.ListView5->contactModel());

    QTest::keyClicks(dialog.ED_PW, QStringLiteral("wrong"));
    // Button7 tries to show the file; with a wrong password it shows text 72, keeps OK disabled
    // and leaves the list empty.
    QTest::mouseClick(dialog.Button7, Qt::LeftButton);
    EXPECT_EQ(dialogs.plainMessages, QStringList {text(72)});
    EXPECT_FALSE(dialog.Bt_MsgOK->isEnabled());
    EXPECT_EQ(dialog.ListView1->model()->rowCount(), 0);

    // Picking a contact fills the password without showing the file.
    QTest::mouseClick(dialog.BTN_DecryptPw, Qt::LeftButton);
    EXPECT_TRUE(dialog.MultiView1->isOpen());
    const int row = rowNamed(dialog.ListView5, QStringLiteral("Carol Chooser"));
    ASSERT_GE(row, 0);
    // Called directly with the model index, as a click on the chooser row would.
    dialog.ListView5ItemClick(dialog.ListView5->model()->index(row, 0));
    EXPECT_EQ(dialog.Password(), "file-pw");
    EXPECT_FALSE(dialog.MultiView1->isOpen());
    EXPECT_EQ(dialog.ListView1->model()->rowCount(), 0);
    EXPECT_FALSE(dialog.Bt_MsgOK->isEnabled());

    // The picked password is right, so the contents appear and OK is enabled.
    QTest::mouseClick(dialog.Button7, Qt::LeftButton);
    EXPECT_TRUE(dialog.Bt_MsgOK->isEnabled());
    ASSERT_EQ(dialog.ListView1->model()->rowCount(), 1);
    EXPECT_EQ(dialog.ListView1->model()->index(0, 0).data(ContactListModel::Text1Role).toString(), "Fred Friend");
    // The file's passwords are not shown.
    EXPECT_TRUE(dialog.ListView1->model()->index(0, 0).data(ContactListModel::Text3Role).toString().isEmpty());
    // Changing the password afterwards does not disable OK again.
    QTest::keyClick(dialog.ED_PW, Qt::Key_Backspace);
    // Once the contents were shown, editing the password leaves OK enabled.
    EXPECT_TRUE(dialog.Bt_MsgOK->isEnabled());
}

TEST_F(ContactsScreenTest, ContactListGivenAtStartOpensTheImportDialog)
{
    // Settings exist and the database is created beforehand, so the start asks for the existing
    // password instead of a new one.
    writeSettings();
    // The database exists already: the start asks for its password.
    {
        LanguageTexts otherLang;
        QDir().mkpath(settingsFolder());
        quorvel::data::DbConnection db(schema::kFileSettings);
        db.setDatabase(contactsDb());
        db.setPassword(kDbPassword);
        db.execute(schema::kContactsTable);
        db.close();
    }
    // Mixed-case extension; it must still be taken as a personal contact list.
    const QString personal = m_root.path() + "/in/Friends.PWL";
    {
        quorvel::data::DbConnection file(schema::kFileSettings);
        QDir().mkpath(QFileInfo(personal).absolutePath());
        file.setDatabase(personal);
        file.setPassword(QStringLiteral("file-pw"));
        file.execute(schema::kContactsTable);
        file.execute(QStringLiteral("insert into pw (firstname, lastname, company, pw, uid, t) "
                                    "values ('Fred', 'Friend', '', 'fred-pw', 'fred', 0)"));
        file.close();
    }
    dialogs.AnswerPassword(kDbPassword);
    dialogs.AnswerImport(QStringLiteral("file-pw"));
    // The file is passed as a start argument, which opens the contacts screen and the import
    // dialog.
    form = std::make_unique<TForm1>(lang, dialogs, options({personal}));
    EXPECT_EQ(currentPage(), "Tab_Contacts");
    ASSERT_EQ(dialogs.importRequests.size(), 1) << dialogs.log.join('\n').toStdString();
    EXPECT_EQ(storedContacts(), (std::vector<Contact> {{"Fred", "Friend", "", "fred-pw", "fred", 0}}));
    EXPECT_GE(rowNamed(list(), QStringLiteral("Fred Friend")), 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Contact tools

TEST_F(ContactsScreenTest, DeleteCompanyListEntryShowsOnlyWhileTheListIsInstalled)
{
    startOnContacts();
    openTools();
    // The entry for deleting the company list is hidden while no list is installed.
    EXPECT_FALSE(control("Rectangle36")->isVisibleTo(form.get()));
    form->MV_ContactTools->HideDrawer();
    // A hidden drawer is also disabled, so its entries cannot be reached.
    EXPECT_FALSE(form->MV_ContactTools->isEnabled());

    const QString listFile = m_root.path() + "/in/acme.cpwl";
    writeCompanyList(listFile, QStringLiteral("ada@example.org"));
    ASSERT_TRUE(form->ImportCompanyList(listFile));
    openTools();
    EXPECT_TRUE(control("Rectangle36")->isVisibleTo(form.get()));

    dialogs.AnswerMessage(true);
    click("Rectangle36");
    EXPECT_EQ(dialogs.messages.last().title, text(217));
    EXPECT_EQ(dialogs.messages.last().text, text(239));
    // After the confirmation, company.db is removed, the start page shows and only the company
    // rows leave the list.
    EXPECT_FALSE(QFileInfo::exists(settingsFolder() + "/company.db"));
    EXPECT_EQ(currentPage(), "Tab_Start");
    EXPECT_LT(rowNamed(list(), QStringLiteral("Sales")), 0);
    EXPECT_GE(rowNamed(list(), QStringLiteral("quorvel 256")), 0);
}

TEST_F(ContactsScreenTest, DuplicatesAreCountedAndRemovedOnYes)
{
    startOnContacts();
    for (int i = 0; i < 3; ++i)
        addContact({"Bob", "Builder", "Acme", "bob-pw", "bob", 0});
    openTools();
    dialogs.AnswerMessage(true);
    click("Rectangle4");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].caption, "quorvel 256 " + text(135));
    // Three identical rows are reported as the count 1 in text 133, followed by text 134; after
    // Yes one stored row remains.
    EXPECT_EQ(dialogs.messages[0].text, QString(text(133)).replace("%d", "1") + kCrLf + text(134));
    EXPECT_EQ(dialogs.messages[0].okText, text(110));
    EXPECT_EQ(storedContacts().size(), 1u);
    EXPECT_EQ(list()->model()->rowCount(), 2); // Bob and the built-in test contact

    openTools();
    click("Rectangle4");
    // With nothing to remove, the count is 0 and there is no cancel button.
    EXPECT_EQ(dialogs.messages.last().text, QString(text(133)).replace("%d", "0"));
    EXPECT_TRUE(dialogs.messages.last().cancelText.isEmpty());
}

TEST_F(ContactsScreenTest, BackupThenChangeThenRestoreBringsTheOldContactBack)
{
    startOnContacts();
    addContact({"Bob", "Builder", "Acme", "bob-pw", "bob", 0});
    openTools();
    click("Rectangle12");
    // The backup goes to the backup folder under the name the store derives from today's date.
    const QString backup = backupFolder() + "/" + quorvel::data::ContactStore::BackupFileName(QDate::currentDate());
    ASSERT_TRUE(QFileInfo::exists(backup));
    EXPECT_EQ(dialogs.messages.last().title, text(103));
    EXPECT_EQ(dialogs.messages.last().text, text(210) + kCrLf + kCrLf + "(" + QFileInfo(backup).fileName() + ")");

    clickRow(list(), QStringLiteral("Bob Builder"));
    type("ED_Company", QStringLiteral("Changed"));
    click("BTN_Save");
    ASSERT_EQ(storedContacts().front().company, "Changed");

    openTools();
    dialogs.AnswerFile(backup);
    // The backup is under the current password, so the restore asks for no password and brings
    // back the saved company.
    click("Rectangle13");
    EXPECT_EQ(dialogs.messages.last().title, text(99));
    EXPECT_EQ(dialogs.messages.last().text, text(210));
    EXPECT_FALSE(dialogs.messages.last().isError);
    EXPECT_EQ(storedContacts(), (std::vector<Contact> {{"Bob", "Builder", "Acme", "bob-pw", "bob", 0}}));
    EXPECT_TRUE(dialogs.importRequests.isEmpty());
    clickRow(list(), QStringLiteral("Bob Builder"));
    EXPECT_EQ(control<QLineEdit>("ED_Company")->text(), "Acme");
}

TEST_F(ContactsScreenTest, RestoreOfABackupUnderAnotherPasswordAsksForItAndKeepsTheCurrentOne)
{
    startOnContacts();
    const QString backup = m_root.path() + "/elsewhere/old.bak";
    {
        QDir().mkpath(QFileInfo(backup).absolutePath());
        quorvel::data::DbConnection file(schema::kFileSettings);
        file.setDatabase(backup);
        file.setPassword(QStringLiteral("old password"));
        file.execute(schema::kContactsTable);
        file.execute(QStringLiteral("insert into pw (firstname, lastname, company, pw, uid, t) "
                                    "values ('Olga', 'Old', '', 'olga-pw', 'olga', 0)"));
        file.close();
    }
    openTools();
    dialogs.AnswerFile(backup);
    dialogs.AnswerImport(QStringLiteral("wrong"));
    click("Rectangle13");
    // OK is enabled from the start for a restore: a wrong password fails in the restore and keeps the database.
    ASSERT_EQ(dialogs.importRequests.size(), 1);
    // Unlike an import, the restore dialog starts with OK enabled; a wrong password fails only in
    // the restore itself.
    EXPECT_TRUE(dialogs.importRequests[0].okEnabled);
    EXPECT_EQ(dialogs.importRequests[0].okText, text(156));
    EXPECT_TRUE(dialogs.messages.last().isError);
    EXPECT_EQ(dialogs.messages.last().text, text(211));
    // After the failed restore the current database is unchanged and still empty.
    EXPECT_TRUE(storedContacts().empty());

    openTools();
    dialogs.AnswerFile(backup);
    dialogs.AnswerImport(QStringLiteral("old password"));
    click("Rectangle13");
    EXPECT_FALSE(dialogs.messages.last().isError);
    // The success message is texts 210 and 166 followed by a colon and a space, and must not
    // contain the database password.
    EXPECT_TRUE(dialogs.messages.last().text.startsWith(text(210) + kCrLf + kCrLf + text(166) + ": "));
    EXPECT_FALSE(dialogs.messages.last().text.contains(kDbPassword)) << "a password is never shown";
    EXPECT_EQ(storedContacts(), (std::vector<Contact> {{"Olga", "Old", "", "olga-pw", "olga", 0}}));
    // The restored contacts are kept under the current database password, not the backup's.
    EXPECT_EQ(form->Store()->ContactsPassword(), kDbPassword);
    EXPECT_GE(rowNamed(list(), QStringLiteral("Olga Old")), 0);
}

TEST_F(ContactsScreenTest, MissingDatabaseIsRestoredFromABackupUnderItsOwnPassword)
{
    startOnContacts();
    addContact({"Bob", "Builder", "Acme", "bob-pw", "bob", 0});
    openTools();
    click("Rectangle12");
    const QString backup = backupFolder() + "/" + quorvel::data::ContactStore::BackupFileName(QDate::currentDate());
    ASSERT_TRUE(QFileInfo::exists(backup));

    click("BTN_Home");
    // Clears the remembered password and removes the file, so opening the contacts must find the
    // database missing.
    form->Store()->SetContactsPassword(QString());
    ASSERT_TRUE(QFile::remove(contactsDb()));
    dialogs.AnswerDatabaseMissing(quorvel::ui::DatabaseMissingChoice::Restore);
    dialogs.AnswerFile(backup);
    dialogs.AnswerImport(kDbPassword);
    // Opening the contacts now asks what to do about the missing database; the queued answers
    // choose restore, pick the backup and give its password.
    click("BT_ContactsMenue");
    EXPECT_EQ(dialogs.missingRequests.size(), 1);
    ASSERT_TRUE(QFileInfo::exists(contactsDb())) << dialogs.log.join('\n').toStdString();
    EXPECT_EQ(storedContacts(), (std::vector<Contact> {{"Bob", "Builder", "Acme", "bob-pw", "bob", 0}}));
    EXPECT_EQ(form->Store()->ContactsPassword(), kDbPassword);

    // A second click opens the contacts screen from the restored database.
    click("BT_ContactsMenue");
    EXPECT_EQ(currentPage(), "Tab_Contacts");
    EXPECT_GE(rowNamed(list(), QStringLiteral("Bob Builder")), 0);
}

TEST_F(ContactsScreenTest, ChangeLoginAndNewDatabaseFromTheDrawer)
{
    startOnContacts();
    addContact({"Bob", "Builder", "Acme", "bob-pw", "bob", 0});
    openTools();
    dialogs.AnswerNewPassword(QStringLiteral("new secret"));
    // Changing the login re-encrypts the database: afterwards it opens with the new password and
    // still holds its row.
    click("Rectangle11");
    EXPECT_EQ(dialogs.infos, QStringList {text(172)});
    EXPECT_EQ(readContacts(contactsDb(), QStringLiteral("new secret")).size(), 1u);

    openTools();
    dialogs.AnswerMessage(true);
    // A new database keeps the new password but holds no contacts.
    click("Rectangle14");
    EXPECT_TRUE(readContacts(contactsDb(), QStringLiteral("new secret")).empty());
    EXPECT_LT(rowNamed(list(), QStringLiteral("Bob Builder")), 0);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Pictures of the contacts screen, for looking at them: set QUORVEL_SHOTS_DIR and run under a display.

namespace {

class ContactsPicturesTest : public ContactsScreenTest
{
};

TEST_F(ContactsPicturesTest, PicturesOfTheContactsScreen)
{
    // Without the variable the test is skipped, so ordinary runs produce no pictures.
    const QString folder = qEnvironmentVariable("QUORVEL_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "QUORVEL_SHOTS_DIR not set";
    QDir().mkpath(folder);
    quorvel::ui::Theme::Apply(*qApp);
    // The same screens are saved once per language; each file name starts with the language.
    for (const char* language : {"english", "deutsch"}) {
        const QString prefix = QString::fromUtf8(language);
        const auto save = [&](QWidget* widget, const QString& name) {
            // Waits so that layout and drawer movements settle before the widget is grabbed.
            QTest::qWait(300);
            widget->grab().save(folder + "/" + prefix + "_" + name + ".png");
        };
        // The language name is passed to the settings, so the window starts in that language.
        writeSettings({prefix});
        dialogs.AnswerNewPassword(kDbPassword);
        form = std::make_unique<TForm1>(lang, dialogs, options());
        form->ContactsHost().SetFileRevealer([](const QString&) {});
        openContactsScreen();
        addContact({"Bob", "Builder", "Acme Ltd", "bob-pw", "bob", 0});
        addContact({"Team Rocket", "", "Everyone in the launch team", "team-pw", "team", 1});
        const QString listFile = m_root.path() + "/in/acme.cpwl";
        writeCompanyList(listFile, QStringLiteral("ada@example.org"));
        form->ImportCompanyList(listFile);
        save(form.get(), "01_list");

        startNewContact(0);
        save(form.get(), "02_new_person");
        type("ed_firstname", QStringLiteral("Ann"));
        // A user ID with a full stop is refused, so the next picture shows the error style.
        type("EDUserIDSingle", QStringLiteral("ann.b"));
        click("BTN_Save");
        save(form.get(), "03_error_state");
        click("BTN_Cancel");
        clickRow(list(), QStringLiteral("Team Rocket"));
        save(form.get(), "04_edit_group");
        click("BTN_Cancel");
        clickRow(list(), QStringLiteral("Sales"));
        save(form.get(), "05_members");
        click("Button4");
        clickRow(list(), QStringLiteral("Bob Builder"));
        click("Btn_ShareContact");
        save(form.get(), "06_share_person");
        openContactsScreen();
        clickRow(list(), QStringLiteral("Team Rocket"));
        click("Btn_ShareContact");
        save(form.get(), "07_share_group");
        openContactsScreen();
        click("RoundRect10");
        save(form.get(), "08_tools_drawer");
        click("Rectangle10");
        save(form.get(), "09_share_whole_list");

        // Lets the dialogs below use the fixture's language texts without repeating this->.
        const auto text = [this](int n) { return this->text(n); };
        {
            quorvel::ui::TF_GeneratePw generator(form.get());
            generator.setWindowTitle(text(38));
            generator.lbl_MsgTitle->setText(text(184));
            generator.Image1Click();
            generator.Bt_MsgOK->setText(text(29));
            generator.Bt_MsgCancel->setText(text(26));
            generator.show();
            save(&generator, "10_generator");

            quorvel::ui::TImportUser import(dialogs, form.get());
            import.setWindowTitle("quorvel 256" + text(42));
            import.lbl_MsgTitle->setText(text(42));
            import.lbl_decryptpw->setText(text(38));
            import.Bt_MsgOK->setText(text(42));
            import.Bt_MsgCancel->setText(text(26));
            import.Bt_MsgOK->setFixedWidth(150);
            import.Bt_MsgCancel->setFixedWidth(150);
            import.lbl_Filename->setText(QStringLiteral("friends.pwl"));
            // Fills the import dialog's list from the store, so the picture shows rows without a
            // file being opened.
            form->Store()->FillPersonalList(*import.ListView1->contactModel());
            form->Store()->RefreshContactList(*import.ListView5->contactModel());
            import.show();
            save(&import, "11_import");
            import.BTN_DecryptPwClick();
            save(&import, "12_import_drawer");

            quorvel::ui::TF_InfoUserID help(form.get());
            help.setWindowTitle(text(121));
            help.Label1->setText(text(4));
            help.Bt_MsgOK->setText(text(29));
            help.show();
            save(&help, "13_user_id_help");
        }
        // The window is closed and its files removed, so the next language starts with a new
        // database and no company list.
        form.reset();
        QFile::remove(contactsDb());
        QFile::remove(settingsFolder() + "/company.db");
        QFile::remove(listFile);
    }
}

} // namespace
