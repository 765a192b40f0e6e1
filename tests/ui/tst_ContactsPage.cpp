// The contacts screen, the share screen, the contact tools and the import dialog, driven through their controls by
// object name. Every dialog is answered by the scripted dialogs; every folder lies in a temporary directory.
#include "ContactListModel.h"
#include "ContactSchema.h"
#include "ContactStore.h"
#include "Database.h"
#include "HostileContactFiles.h"
#include "LanguageTexts.h"
#include "QuorvelSettings.h"
#include "ScriptedDialogs.h"
#include "WindowFixture.h"
#include "WorkerThreads.h"
#include "contacts/ContactChooserDrawer.h"
#include "contacts/ContactOutcomeText.h"
#include "contacts/ContactToolsDrawer.h"
#include "contacts/ContactsPage.h"
#include "contacts/ImportContactsDialog.h"
#include "contacts/PasswordGeneratorDialog.h"
#include "contacts/ShareContactsPage.h"
#include "dialogs/UserIdHelpDialog.h"
#include "widgets/PageWidgets.h"
#include "widgets/PasswordStrengthMeter.h"
#include "widgets/Theme.h"
#include "window/MainWindow.h"
#include "window/WindowContactsHost.h"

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

using quorvel::TextId;
using quorvel::data::ContactListModel;
using quorvel::data::ItemObject;
using quorvel::data::LanguageTexts;
using quorvel::ui::ActionButton;
using quorvel::ui::ContactListView;
using quorvel::ui::ContactsPage;
using quorvel::ui::MainWindow;
using quorvel::ui::MainWindowOptions;

namespace {

namespace schema = quorvel::data::ContactSchema;

// Line break the messages under test are expected to use; expected texts are assembled with it so
// they compare character for character, and a plain "\n" in its place would fail those
// comparisons.
const QString kCrLf = QStringLiteral("\r\n");
// Answered as the new database password while the window starts, so contacts.db is created under
// it; storedContacts, the sqlcipher shell checks and the restore tests open the file with it
// again.
const QString kDbPassword = QStringLiteral("secret");

// One row of the pw table, read back from disk. Tests compare whole vectors of these, so a row
// that differs in any column fails. type is the "t" column: the tests write 0 for a person and 1
// for a group, and the company lists written below use 2 for their team entry.
struct Contact
{
    QString firstName;
    QString lastName;
    QString company;
    QString password;
    QString userId;
    qint64 type = 0;
};

// Compares all six columns. Brace initialisers in the tests follow the field order first name,
// last name, company, password, user ID, type, which differs from the store's own contact record.
bool operator==(const Contact& a, const Contact& b)
{
    return a.firstName == b.firstName && a.lastName == b.lastName && a.company == b.company && a.password == b.password
        && a.userId == b.userId && a.type == b.type;
}

// googletest finds this overload by argument-dependent lookup and uses it to print a Contact in a
// failed assertion. Fields are joined by '|' in declaration order, password included, so a
// mismatch in any column is visible.
void PrintTo(const Contact& c, std::ostream* out)
{
    *out << "{" << c.firstName.toStdString() << "|" << c.lastName.toStdString() << "|" << c.company.toStdString() << "|"
         << c.password.toStdString() << "|" << c.userId.toStdString() << "|" << c.type << "}";
}

// Every row of a contact file, in the order of their ids.
std::vector<Contact> readContacts(const QString& file, const QString& password)
{
    // Opens its own connection with the schema's file settings rather than going through the
    // window's store, so the test sees what is actually written in the file under the given
    // password.
    quorvel::data::DbConnection connection(schema::kFileSettings);
    connection.setDatabase(file);
    connection.setPassword(password);
    // Reads every column of pw and maps them by name below. Sorting by id returns rows in the
    // order they were inserted, which the tests that compare whole vectors depend on.
    quorvel::data::DbQuery query(connection, QStringLiteral("select * from pw order by id"));
    query.open();
    std::vector<Contact> rows;
    // On an empty table first() already lands on eof, so the vector stays empty; tests use empty()
    // to prove that nothing was stored.
    for (query.first(); !query.eof(); query.next())
        rows.push_back({query.fieldText("firstname"), query.fieldText("lastname"), query.fieldText("company"),
                        query.fieldText("pw"), query.fieldText("uid"), query.fieldInteger("t")});
    connection.close();
    return rows;
}

// A company list as an organisation hands it out: one team with two members and one person without.
void writeCompanyList(const QString& path, const QString& key)
{
    // The temporary root has no "in" folder yet, and the database file can only be created once
    // its folder exists.
    QDir().mkpath(QFileInfo(path).absolutePath());
    quorvel::data::DbConnection list(schema::kFileSettings);
    list.setDatabase(path);
    // The list is encrypted with this key. Tests pass the e-mail address the fixture's settings
    // hold for the user; WorkingListFollowsTheCompanyListFile shows that once the user's e-mail
    // changes, the installed list no longer opens.
    list.setPassword(key);
    // Both the contact table and the member table are created, so this file passes as a company
    // list; the hostile-list test leaves out the contact table on purpose.
    list.execute(schema::kContactsTable);
    list.execute(schema::kCompanyMembersTable);
    // The team entry gets id 7 and type 2. The last column of each users row below holds that id,
    // which is how the members are tied to the team.
    list.execute(QStringLiteral("insert into pw (id, firstname, lastname, company, pw, uid, t) "
                                "values (7, 'Sales', '', 'ACME', 'group-secret', 'sales', 2)"));
    // The users columns are first name, last name, four detail fields, an empty field and the team
    // id. CompanyEntryShowsItsMembers expects exactly the four filled details, each ending in
    // "\n".
    list.execute(QStringLiteral("insert into users values ('Zoe', 'Zeller', 'North', 'Lead', 'zoe@example.org', "
                                "'+1 555', '', 7)"));
    // This member is inserted last but is expected in row 0 of the members view, so the member
    // order shown is not the insertion order.
    list.execute(QStringLiteral("insert into users values ('Carl', 'Chair', '', '', '', '', '', 7)"));
    list.close();
}

// Drives the main window through controls found by object name. It adds helpers to open the
// contacts screen, type into fields, click list rows by their shown name and read the contact
// database straight from disk.
class ContactsScreenTest : public quorvel::test::WindowFixture
{
protected:
    // Copies the fixture's default options and replaces only the command-line arguments.
    // ContactListGivenAtStartOpensTheImportDialog passes a file path this way.
    MainWindowOptions options(const QStringList& arguments = {}) const
    {
        MainWindowOptions result = WindowFixture::options();
        result.arguments = arguments;
        return result;
    }

    // Settings exist, the contact database is created under "secret" at start-up and the contacts screen shows.
    void startOnContacts(const QStringList& arguments = {})
    {
        // Order matters: settings must exist before the window is built, and the new-password
        // answer has to be queued first, because the window asks for it while it is being
        // constructed.
        writeSettings();
        dialogs.answerNewPassword(kDbPassword);
        form = std::make_unique<MainWindow>(lang, dialogs, options(arguments));
        // Replaces showing a written file in the file manager with recording its path, so the
        // share tests can check which file was produced and how many exports succeeded.
        form->contactsHost().setFileRevealer([this](const QString& path) { revealed << path; });
        // With arguments the window handles them itself at start-up (for example an import), so
        // the screen is not switched and the dialog log is kept for the test to inspect.
        if (arguments.isEmpty()) {
            openContactsScreen();
            // Prints the dialog log on failure, so an unexpected start-up question shows up in the
            // output.
            ASSERT_EQ(currentPage(), "contactsPage") << dialogs.log.join('\n').toStdString();
            // What follows sees only its own dialogs.
            dialogs.log.clear();
        }
    }

    // The contacts button, and the work-screen reset it queues.
    void openContactsScreen()
    {
        click("contactsButton");
        // Runs the queued work-screen reset now. Otherwise it could run in the middle of the
        // test's next clicks and undo them.
        QCoreApplication::processEvents();
    }

    std::string contactsSubPage() const
    {
        // Name of the visible page in the contacts stack: contactListPage, contactFormPage or
        // groupMembersPage in these tests. It is returned as std::string so it compares with
        // literals and prints readably on failure.
        return control<QStackedWidget>("contactPages")->currentWidget()->objectName().toStdString();
    }

    // The database file lives in the fixture's settings folder. Exports and backups are expected
    // under the temporary root's Documents folder, so every file these tests write stays inside
    // the temporary directory.
    QString contactsDb() const { return settingsFolder() + "/contacts.db"; }
    QString exportFolder() const { return m_root.path() + "/Documents/Quorvel/ExportDB"; }
    QString backupFolder() const { return m_root.path() + "/Documents/Quorvel/Backup"; }

    void addContact(const Contact& c)
    {
        // Adds the contact through the store rather than the form. The store's record takes the
        // user ID before the password, the reverse of Contact. The page is refreshed afterwards so
        // the new row appears in the list and in the chooser.
        ASSERT_TRUE(form->store()->contacts().addContact(
            {c.firstName, c.lastName, c.company, c.userId, c.password, int(c.type)}));
        control<quorvel::ui::ContactsPage>("contactsPage")->refreshContactLists();
    }

    // The main contact list on the contacts screen, possibly filtered by its search field.
    ContactListView* list() const { return control<quorvel::ui::ContactListView>("contactList"); }

    // The row of a list whose first text is `name`; -1 when none.
    static int rowNamed(ContactListView* view, const QString& name)
    {
        // A linear scan over whatever the view's model holds, so with a search active only
        // matching rows are seen. NameRole is "first last" for a person and the name alone for a
        // group or company entry. The first match wins.
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (view->model()->index(row, 0).data(ContactListModel::NameRole).toString() == name)
                return row;
        }
        // Tests prove a row's absence with EXPECT_LT(..., 0) on this value.
        return -1;
    }

    void clickRow(ContactListView* view, const QString& name)
    {
        const int row = rowNamed(view, name);
        ASSERT_GE(row, 0) << name.toStdString();
        const QModelIndex index = view->model()->index(row, 0);
        // A row outside the viewport has a visual rectangle outside the visible area, and a click
        // there would miss, so the row is scrolled into view first.
        view->scrollTo(index);
        // A real mouse click at the row's centre, so the view's own click handling opens the
        // contact the same way a user's click does.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    // Opens the form for a new contact and chooses its type.
    void startNewContact(int type)
    {
        click("addContactButton");
        ASSERT_EQ(contactsSubPage(), "contactFormPage");
        // Setting the index has the same effect as choosing an item, including showing the person
        // or group fields: 0 is a person, 1 a group, -1 no type.
        control<QComboBox>("contactTypeCombo")->setCurrentIndex(type);
    }

    void type(const char* field, const QString& value)
    {
        auto* edit = control<QLineEdit>(field);
        // Cleared first, so the value replaces whatever the form put there, such as the generated
        // password or a loaded contact's text.
        edit->clear();
        // Key events carry Latin-1 only; other text goes in as an input method would put it.
        bool latin1 = true;
        // Keys are sent only when every character is below 0x80. A single other character, such as
        // the umlauts in UserIdWithUmlauts, sends the whole value through insert().
        for (const QChar c : value)
            latin1 = latin1 && c.unicode() < 0x80;
        if (latin1)
            QTest::keyClicks(edit, value);
        else
            edit->insert(value);
    }

    // Reads from disk under the database password, so it reports what was written rather than what
    // the list shows.
    std::vector<Contact> storedContacts() { return readContacts(contactsDb(), kDbPassword); }

    void openTools()
    {
        click("contactToolsButton");
        // The tool buttons live in this drawer. Tests open it again before each tool, since after
        // a tool has run the drawer is closed (ImportCommandAsksWithTheImportDialog checks this).
        ASSERT_TRUE(control<quorvel::ui::ContactToolsDrawer>("contactToolsDrawer")->isOpen());
    }

    // Paths handed to the file revealer, in order. Each successful export adds exactly one entry.
    QStringList revealed;
};

// ---------------------------------------------------------------------------------------------------------------
// The form

TEST_F(ContactsScreenTest, NewContactStartsEmptyAfterAnotherContactWasShown)
{
    // A person is loaded into the form and then cancelled. Adding a new contact afterwards must
    // leave every person and group field empty, with nothing carried over from the contact shown
    // before.
    startOnContacts();
    addContact({"Bob", "Builder", "Acme Ltd", "bob-pw", "bob", 0});
    clickRow(list(), QStringLiteral("Bob Builder"));
    // Proves that the form really held the contact's company, so the empty checks below show the
    // form was cleared, not that it was never filled.
    ASSERT_EQ(control<QLineEdit>("companyEdit")->text(), QStringLiteral("Acme Ltd"));
    click("cancelEditButton");
    click("addContactButton");
    for (const char* field : {"firstNameEdit", "lastNameEdit", "companyEdit", "personUserIdEdit", "groupNameEdit",
                              "groupDescriptionEdit", "groupUserIdEdit"})
        EXPECT_TRUE(control<QLineEdit>(field)->text().isEmpty()) << field;
}

TEST_F(ContactsScreenTest, NewContactStartsWithAGeneratedPasswordAndNoType)
{
    startOnContacts();
    // A search term is set first, so the test can see that adding a contact empties the search.
    control<QLineEdit>("contactList_Search")->setText(QStringLiteral("zzz"));
    click("addContactButton");
    EXPECT_EQ(contactsSubPage(), "contactFormPage");
    // While the form is open the list's button bar is disabled, so no list action can run during
    // editing.
    EXPECT_FALSE(control("contactButtonBar")->isEnabled());
    EXPECT_TRUE(control<QLineEdit>("contactList_Search")->text().isEmpty());
    // No type is chosen yet, so both field blocks stay hidden until the user picks one.
    EXPECT_EQ(control<QComboBox>("contactTypeCombo")->currentIndex(), -1);
    EXPECT_FALSE(control("personFields")->isVisibleTo(form.get()));
    EXPECT_FALSE(control("groupFields")->isVisibleTo(form.get()));
    const QString password = control<QLineEdit>("personPasswordEdit")->text();
    // The generated password is between 18 and 24 characters long, both ends included.
    EXPECT_GE(password.size(), 18);
    EXPECT_LE(password.size(), 24);
    // Both password fields start with the same generated value, so switching the type keeps the
    // password.
    EXPECT_EQ(control<QLineEdit>("groupPasswordEdit")->text(), password);
    EXPECT_EQ(control<QLineEdit>("personPasswordEdit")->echoMode(), QLineEdit::Password);
    // An id of -1 means the store has no selected contact, so the form holds a contact that has
    // not been saved.
    EXPECT_EQ(form->store()->contacts().selectedUser().id, -1);

    // Choosing the group type swaps the visible block.
    control<QComboBox>("contactTypeCombo")->setCurrentIndex(1);
    EXPECT_TRUE(control("groupFields")->isVisibleTo(form.get()));
    EXPECT_FALSE(control("personFields")->isVisibleTo(form.get()));
}

TEST_F(ContactsScreenTest, ANewContactIsEnteredWithTheKeyboardAlone)
{
    startOnContacts();
    // Focus checks through QApplication::focusWidget only work in the active window, so the test
    // waits until the window is active.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    click("addContactButton");
    // Add puts the focus on the type combo first.
    ASSERT_EQ(QApplication::focusWidget(), control("contactTypeCombo"));
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    const auto typeHere = [](const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); };
    // Down on a combo with no current item selects index 0, the person type, which shows the
    // person fields.
    press(Qt::Key_Down);
    ASSERT_TRUE(control("personFields")->isVisibleTo(form.get()));
    // The tab order runs type, first name, last name, company, user ID.
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control("firstNameEdit"));
    typeHere("Bob");
    press(Qt::Key_Tab);
    typeHere("Builder");
    press(Qt::Key_Tab);
    typeHere("Acme");
    press(Qt::Key_Tab);
    typeHere("bob");
    // Tab visits the buttons under the form from left to right, as they stand.
    QStringList buttonsVisited;
    // Tabs on until the save button has the focus and records only push buttons, so the password
    // field and the icon buttons on the way are not counted.
    for (QWidget* focus = QApplication::focusWidget(); focus != control("saveContactButton");
         focus = QApplication::focusWidget()) {
        // A null focus would mean focus left the window, and the loop could not continue.
        ASSERT_NE(focus, nullptr);
        press(Qt::Key_Tab);
        if (qobject_cast<QPushButton*>(QApplication::focusWidget()))
            buttonsVisited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(buttonsVisited,
              QStringList({"deleteContactButton", "shareContactButton", "cancelEditButton", "saveContactButton"}));
    const QString password = control<QLineEdit>("personPasswordEdit")->text();
    // Space presses the focused save button, so the contact is saved without the mouse.
    press(Qt::Key_Space);

    const std::vector<Contact> stored = storedContacts();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored.front().firstName, QStringLiteral("Bob"));
    EXPECT_EQ(stored.front().lastName, QStringLiteral("Builder"));
    EXPECT_EQ(stored.front().company, QStringLiteral("Acme"));
    EXPECT_EQ(stored.front().userId, QStringLiteral("bob"));
    // The stored password is the generated one the form showed, untouched by the keyboard walk.
    EXPECT_EQ(stored.front().password, password);
}

// A contact opens with the focus on its first field, and Enter in any field saves the form through the save button's
// own checks.
TEST_F(ContactsScreenTest, EnterInTheFormSavesItWithTheSaveButtonsChecks)
{
    startOnContacts();
    addContact({"Bob", "Builder", "Acme", "bob-pw", "bob", 0});
    // A group is added too, so the test can check where the focus lands for each type.
    addContact({"Team", "", "All of us", "team-pw", "team", 1});
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    clickRow(list(), QStringLiteral("Team"));
    // Opening a group puts the focus on its name field; a person gets it on the first name,
    // checked next.
    EXPECT_EQ(QApplication::focusWidget(), control("groupNameEdit"));
    click("cancelEditButton");
    clickRow(list(), QStringLiteral("Bob Builder"));
    ASSERT_EQ(QApplication::focusWidget(), control("firstNameEdit"));

    // An emptied field: Enter is refused as the button is, the field marked and nothing stored.
    control<QLineEdit>("lastNameEdit")->clear();
    // Return in an emptied required field gives the same single message and error style as the
    // save button. The form stays open and the stored last name is unchanged.
    QTest::keyClick(control("lastNameEdit"), Qt::Key_Return);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(ContactsPage::fieldStyle(control("lastNameEdit")), ContactsPage::kErrorStyle);
    EXPECT_EQ(contactsSubPage(), "contactFormPage");
    EXPECT_EQ(storedContacts().front().lastName, "Builder");

    // Filled in again, Enter on the keypad in another field saves.
    type("lastNameEdit", QStringLiteral("Mason"));
    type("companyEdit", QStringLiteral("Other"));
    // Keypad Enter arrives as Key_Enter with the keypad modifier, a different key from Return, and
    // it must save as well.
    QTest::keyClick(control("companyEdit"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(contactsSubPage(), "contactListPage");
    const std::vector<Contact> stored = storedContacts();
    // Searched among the stored rows because the group is stored too; the edited person keeps its
    // password and user ID.
    EXPECT_NE(std::find(stored.begin(), stored.end(), Contact {"Bob", "Mason", "Other", "bob-pw", "bob", 0}),
              stored.end());
}

TEST_F(ContactsScreenTest, OkWithoutAContactTypeDoesNothing)
{
    startOnContacts();
    click("addContactButton");
    type("firstNameEdit", QStringLiteral("Bob"));
    type("lastNameEdit", QStringLiteral("Builder"));
    // Without a type, save does nothing at all: no message, no page change and no row.
    click("saveContactButton");
    EXPECT_EQ(contactsSubPage(), "contactFormPage");
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.log.join('\n').toStdString();
    EXPECT_TRUE(storedContacts().empty());
}

// One case of the parameterised form check. marked lists the object names expected in the error
// style; an empty list means the save must succeed and store the values exactly as typed.
struct FormCase
{
    const char* name;
    int type; // 0 person, 1 group
    QString first; // first name or group name
    QString last; // last name or description
    QString userId;
    QString password;
    std::vector<const char*> marked; // fields shown in the error style; none: saved
    // When set, the expected message leaves the user ID field out of the missing list and adds the
    // paragraph on allowed characters instead.
    bool badUserId = false; // the user ID is filled in but holds a character it may not
};

// Prints only the case name, so a failure names its case instead of dumping the whole struct.
void PrintTo(const FormCase& formCase, std::ostream* out)
{
    *out << formCase.name;
}

class FormValidationTest : public ContactsScreenTest, public ::testing::WithParamInterface<FormCase>
{
};

TEST_P(FormValidationTest, MarksWhatIsMissingOrSavesAsTyped)
{
    // Copied, so the case's strings stay valid for the whole test.
    const FormCase c = GetParam();
    startOnContacts();
    startNewContact(c.type);
    const bool person = c.type == 0;
    // The same four values fill the person fields or the group fields. For a group, last goes into
    // the description field and is stored in the company column.
    type(person ? "firstNameEdit" : "groupNameEdit", c.first);
    type(person ? "lastNameEdit" : "groupDescriptionEdit", c.last);
    type(person ? "personUserIdEdit" : "groupUserIdEdit", c.userId);
    type(person ? "personPasswordEdit" : "groupPasswordEdit", c.password);
    click("saveContactButton");

    // All eight fields are checked in every case, so a mark on a field that should be clean fails
    // as well.
    const std::vector<const char*> fields
        = {"firstNameEdit", "lastNameEdit",         "personPasswordEdit", "personUserIdEdit",
           "groupNameEdit", "groupDescriptionEdit", "groupPasswordEdit",  "groupUserIdEdit"};
    for (const char* field : fields) {
        // marked holds const char pointers, so the names are compared as strings; comparing the
        // pointers would compare addresses.
        const bool expected = std::find_if(c.marked.begin(), c.marked.end(),
                                           [field](const char* name) { return std::string(name) == field; })
            != c.marked.end();
        // Unmarked fields must have no style sheet at all, not some normal style.
        EXPECT_EQ(ContactsPage::fieldStyle(control(field)), expected ? ContactsPage::kErrorStyle : QString()) << field;
    }
    if (!c.marked.empty()) {
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.first().title, text(TextId::Warning));
        // Each empty field is named; a user ID that is filled in is not called missing but explained.
        QStringList paragraphs;
        QStringList missing;
        // Builds the expected text. For MissingPasswordAndBadUserId only the password is listed,
        // giving MissingInput, CR LF, "- ", the password field's name, a blank line, then the user
        // ID text. Marked fields are named by their accessible names.
        for (const char* field : c.marked) {
            if (!(c.badUserId && QString::fromLatin1(field).endsWith("UserIdEdit")))
                missing << control(field)->accessibleName();
        }
        if (!missing.isEmpty())
            paragraphs << text(TextId::MissingInput) + "\r\n- " + missing.join("\r\n- ");
        if (c.badUserId)
            paragraphs << text(TextId::ContactUserIdCharacters);
        EXPECT_EQ(dialogs.messages.first().text, paragraphs.join("\r\n\r\n"));
        // A single OK button and no cancel text: a notice, not a question.
        EXPECT_EQ(dialogs.messages.first().okText, text(TextId::Ok));
        EXPECT_TRUE(dialogs.messages.first().cancelText.isEmpty());
        EXPECT_EQ(contactsSubPage(), "contactFormPage");
        EXPECT_TRUE(storedContacts().empty());
        // The next attempt starts from the default look.
        control<QComboBox>("contactTypeCombo")->setCurrentIndex(-1);
        click("saveContactButton");
        for (const char* field : fields)
            EXPECT_EQ(ContactsPage::fieldStyle(control(field)), QString()) << field;
        return;
    }
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.log.join('\n').toStdString();
    EXPECT_EQ(contactsSubPage(), "contactListPage");
    EXPECT_TRUE(control("contactButtonBar")->isEnabled());
    // A user ID of blanks only is stored as none; any other value is stored untouched.
    // BlanksAreKept expects the leading and trailing blanks of the names and password to survive
    // as well.
    const QString userId = c.userId.trimmed().isEmpty() ? QString() : c.userId;
    // A group keeps its description in the company column and leaves the last name empty.
    const Contact expected = person ? Contact {c.first, c.last, QString(), c.password, userId, 0}
                                    : Contact {c.first, QString(), c.last, c.password, userId, 1};
    EXPECT_EQ(storedContacts(), std::vector<Contact> {expected});
    // Listed at once, here and in the contact chooser.
    const QString shown = person ? c.first + ' ' + c.last : c.first;
    EXPECT_GE(rowNamed(list(), shown), 0);
    // The chooser lists the new contact without a further refresh, as the main list does.
    EXPECT_GE(rowNamed(chooserList(), shown), 0);
}

// User IDs of letters (non-ASCII letters included), digits, '_' and '-' are accepted; a full stop,
// space, '@' or '|' is refused; blanks alone count as no user ID. Each case's name becomes the
// gtest name and must be a valid, unique identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormValidationTest,
    ::testing::Values(
        FormCase {"PersonWithoutCompany", 0, "Bob", "Builder", "bob", "pw", {}},
        FormCase {"BlanksAreKept", 0, "  Bob ", " Builder  ", "bob", " p w ", {}},
        FormCase {
            "PersonMissingEverything", 0, " ", "", "", "  ", {"firstNameEdit", "lastNameEdit", "personPasswordEdit"}},
        // People without an organisation have no user ID; their contacts are saved without one.
        FormCase {"PersonWithoutUserId", 0, "Ada", "Lovelace", "", "pw", {}},
        FormCase {"GroupWithoutUserId", 1, "Team", "All of us", "", "pw", {}},
        FormCase {"GroupWithoutDescription", 1, "Team", " ", "team", "pw", {"groupDescriptionEdit"}},
        FormCase {"GroupSaved", 1, "Team", "All of us", "team-1_a", "pw", {}},
        FormCase {"UserIdWithFullStop", 0, "Bob", "Builder", "bob.b", "pw", {"personUserIdEdit"}, true},
        FormCase {"UserIdWithSpace", 0, "Bob", "Builder", "bob b", "pw", {"personUserIdEdit"}, true},
        FormCase {"UserIdWithAt", 1, "Team", "x", "team@acme", "pw", {"groupUserIdEdit"}, true},
        FormCase {"UserIdOfBlanksIsNone", 0, "Bob", "Builder", "   ", "pw", {}},
        FormCase {"UserIdWithUmlauts", 0, "Jörg", "Müller", "jörg_müller-2", "pw", {}},
        FormCase {"UserIdBeyondLatin1", 0, "Иван", "Петров", "иван", "pw", {}},
        FormCase {"UserIdWithBar", 0, "Bob", "Builder", "bob|b", "pw", {"personUserIdEdit"}, true},
        FormCase {"MissingPasswordAndBadUserId",
                  0,
                  "Bob",
                  "Builder",
                  "bob.b",
                  "",
                  {"personPasswordEdit", "personUserIdEdit"},
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactsScreenTest, EditingKeepsTheDatabaseIdAndCancelChangesNothing)
{
    startOnContacts();
    // Added through the store, so the form has to load every value from the database row.
    addContact({"Bob", "Builder", "Acme", "bob-pw", "bob", 0});
    clickRow(list(), QStringLiteral("Bob Builder"));
    ASSERT_EQ(contactsSubPage(), "contactFormPage");
    EXPECT_FALSE(control("contactButtonBar")->isEnabled());
    // The combo index follows the stored type, here 0 for a person.
    EXPECT_EQ(control<QComboBox>("contactTypeCombo")->currentIndex(), 0);
    EXPECT_TRUE(control("personFields")->isVisibleTo(form.get()));
    EXPECT_EQ(control<QLineEdit>("companyEdit")->text(), "Acme");
    EXPECT_EQ(control<QLineEdit>("personPasswordEdit")->text(), "bob-pw");
    // A loaded password is masked, just as a generated one is.
    EXPECT_EQ(control<QLineEdit>("personPasswordEdit")->echoMode(), QLineEdit::Password);

    type("companyEdit", QStringLiteral("Other"));
    // Cancel drops the typed company: the page returns to the list and the row on disk still has
    // its old value.
    click("cancelEditButton");
    EXPECT_EQ(contactsSubPage(), "contactListPage");
    EXPECT_TRUE(control("contactButtonBar")->isEnabled());
    EXPECT_EQ(storedContacts().front().company, "Acme");

    clickRow(list(), QStringLiteral("Bob Builder"));
    type("companyEdit", QStringLiteral("Other"));
    click("saveContactButton");
    // Exactly one row after the save, so the edit updated the existing row and did not add a
    // second one.
    EXPECT_EQ(storedContacts(), (std::vector<Contact> {{"Bob", "Builder", "Other", "bob-pw", "bob", 0}}));
}

TEST_F(ContactsScreenTest, DeleteAsksFirstAndANewContactIsOnlyCleared)
{
    startOnContacts();
    addContact({"Team", "", "Everyone", "team-pw", "team", 1});
    clickRow(list(), QStringLiteral("Team"));
    // Clicking a group row shows the group fields.
    ASSERT_TRUE(control("groupFields")->isVisibleTo(form.get()));

    // The next question is answered "no", so the first delete must leave the row in place.
    dialogs.answerMessage(false);
    click("deleteContactButton");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].caption, text(TextId::Delete));
    EXPECT_EQ(dialogs.messages[0].title, text(TextId::DeleteContactQuestion));
    // The question body is the group's name and its description on two lines joined by CR LF.
    EXPECT_EQ(dialogs.messages[0].text, "Team" + kCrLf + "Everyone");
    EXPECT_EQ(storedContacts().size(), 1u);

    dialogs.answerMessage(true);
    click("deleteContactButton");
    // After "yes" the row is gone from disk, the list page shows and the list no longer has the
    // entry.
    EXPECT_TRUE(storedContacts().empty());
    EXPECT_EQ(contactsSubPage(), "contactListPage");
    EXPECT_LT(rowNamed(list(), QStringLiteral("Team")), 0);

    // An unsaved contact: the form is emptied, a new password drawn, nothing asked or stored.
    startNewContact(0);
    type("firstNameEdit", QStringLiteral("Draft"));
    const QString before = control<QLineEdit>("personPasswordEdit")->text();
    click("deleteContactButton");
    // Still the two earlier questions, so deleting an unsaved contact asks nothing.
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(control<QLineEdit>("firstNameEdit")->text().isEmpty());
    // A fresh password is drawn into both fields and the type goes back to none, as for a new
    // contact.
    EXPECT_NE(control<QLineEdit>("personPasswordEdit")->text(), before);
    EXPECT_EQ(control<QLineEdit>("groupPasswordEdit")->text(), control<QLineEdit>("personPasswordEdit")->text());
    EXPECT_EQ(control<QComboBox>("contactTypeCombo")->currentIndex(), -1);
    EXPECT_TRUE(storedContacts().empty());
}

TEST_F(ContactsScreenTest, PasswordIconsShowHideAndGenerate)
{
    startOnContacts();
    startNewContact(0);
    // The eye button switches the echo mode back and forth between plain and masked.
    click("showPersonPasswordButton");
    EXPECT_EQ(control<QLineEdit>("personPasswordEdit")->echoMode(), QLineEdit::Normal);
    click("showPersonPasswordButton");
    EXPECT_EQ(control<QLineEdit>("personPasswordEdit")->echoMode(), QLineEdit::Password);

    const QString first = control<QLineEdit>("personPasswordEdit")->text();
    // The generator dialog is scripted to cancel. Its request records the current password,
    // caption and title, and the field keeps its old value.
    dialogs.cancelGeneratedPassword();
    click("generatePersonPasswordButton");
    ASSERT_EQ(dialogs.generateRequests.size(), 1);
    EXPECT_EQ(dialogs.generateRequests[0].password, first);
    EXPECT_EQ(dialogs.generateRequests[0].caption, text(TextId::Password));
    EXPECT_EQ(dialogs.generateRequests[0].title, text(TextId::GenerateNewPassword));
    EXPECT_EQ(control<QLineEdit>("personPasswordEdit")->text(), first);

    control<QComboBox>("contactTypeCombo")->setCurrentIndex(1);
    // A password accepted in the generator fills both password fields, whichever type's button was
    // used.
    dialogs.answerGeneratedPassword(QStringLiteral("chosen-one"));
    click("generateGroupPasswordButton");
    EXPECT_EQ(control<QLineEdit>("personPasswordEdit")->text(), "chosen-one");
    EXPECT_EQ(control<QLineEdit>("groupPasswordEdit")->text(), "chosen-one");

    // The user ID help button asks for the help dialog with the About caption, the user ID heading
    // and an OK text.
    click("groupUserIdHelp");
    ASSERT_EQ(dialogs.userIdHelpRequests.size(), 1);
    EXPECT_EQ(dialogs.userIdHelpRequests[0].caption, text(TextId::About));
    EXPECT_EQ(dialogs.userIdHelpRequests[0].heading, text(TextId::UserId));
    EXPECT_EQ(dialogs.userIdHelpRequests[0].okText, text(TextId::Ok));
}

TEST_F(ContactsScreenTest, FieldsAreNamedByTheirLabels)
{
    startOnContacts();
    startNewContact(0);
    // Each field's accessible name must equal the text its label shows, looked up by text number.
    // Person and group fields for the user ID and the password share a number because they share a
    // label text.
    for (const auto& [field, number] :
         std::initializer_list<std::pair<const char*, int>> {{"firstNameEdit", 2},
                                                             {"lastNameEdit", 3},
                                                             {"companyEdit", 5},
                                                             {"personUserIdEdit", 4},
                                                             {"personPasswordEdit", 38},
                                                             {"groupNameEdit", 45},
                                                             {"groupDescriptionEdit", 119},
                                                             {"groupUserIdEdit", 4},
                                                             {"groupPasswordEdit", 38}}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control(field));
        ASSERT_NE(accessible, nullptr) << field;
        EXPECT_EQ(accessible->text(QAccessible::Name), text(number)) << field;
    }
    // A combo box is named by its current item; its label is announced through the label relation.
    QAccessibleInterface* types = QAccessible::queryAccessibleInterface(control("contactTypeCombo"));
    // The type combo's label is found through the Label relation; its name must be the contact
    // type text.
    const auto labels = types->relations(QAccessible::Label);
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.first().first->text(QAccessible::Name), text(TextId::ContactType));
    // The icon buttons, save and delete must accept Tab focus, so keyboard users can reach them.
    for (const char* clickable : {"showPersonPasswordButton", "generatePersonPasswordButton", "personUserIdHelp",
                                  "saveContactButton", "deleteContactButton"})
        EXPECT_NE(control(clickable)->focusPolicy() & Qt::TabFocus, 0) << clickable;
}

// ---------------------------------------------------------------------------------------------------------------
// Company entries, built-in contacts

TEST_F(ContactsScreenTest, CompanyEntryShowsItsMembersAndBuiltInContactsDoNotOpen)
{
    startOnContacts();
    const QString listFile = m_root.path() + "/in/acme.cpwl";
    // The key is the fixture user's e-mail address, so the installed list opens on every refresh.
    writeCompanyList(listFile, QStringLiteral("ada@example.org"));
    ASSERT_TRUE(form->importCompanyList(listFile));

    // Clicking the built-in entry opens nothing: the list page stays and the buttons stay enabled.
    clickRow(list(), QStringLiteral("quorvel 256"));
    EXPECT_EQ(contactsSubPage(), "contactListPage");
    EXPECT_TRUE(control("contactButtonBar")->isEnabled());

    // A team entry from the company list opens its member page instead of the form, and the list
    // buttons are disabled there.
    clickRow(list(), QStringLiteral("Sales"));
    ASSERT_EQ(contactsSubPage(), "groupMembersPage");
    EXPECT_FALSE(control("contactButtonBar")->isEnabled());
    // The title is the members text, a space and the team's name.
    EXPECT_EQ(control<QLabel>("groupMembersTitle")->text(), text(TextId::GroupMembers) + " Sales");
    ContactListView* members = control<ContactListView>("groupMembers");
    ASSERT_EQ(members->model()->rowCount(), 2);
    // A member's name ends with "\n". Details are the four filled fields, each ending with "\n";
    // empty fields add nothing.
    EXPECT_EQ(members->model()->index(0, 0).data(ContactListModel::NameRole).toString(), "Carl Chair\n");
    EXPECT_EQ(members->model()->index(1, 0).data(ContactListModel::DetailRole).toString(),
              "North\nLead\nzoe@example.org\n+1 555\n");

    click("membersBackButton");
    EXPECT_EQ(contactsSubPage(), "contactListPage");
    // Back empties the members model, so a later team never shows rows from an earlier one.
    EXPECT_EQ(members->model()->rowCount(), 0);
    EXPECT_TRUE(control("contactButtonBar")->isEnabled());
}

TEST_F(ContactsScreenTest, SearchFindsNamesAndCompaniesWhateverTheirCase)
{
    startOnContacts();
    addContact({"Bob", "Builder", "Acme Ltd", "bob-pw", "bob", 0});
    // The second contact's name and company hold non-ASCII letters, to check case folding beyond
    // ASCII.
    addContact({"Jörg", "Müller", "Zeta", "j-pw", "joerg", 0});
    auto* search = control<QLineEdit>("contactList_Search");
    const auto shownNames = [this] {
        QStringList names;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            names << list()->model()->index(row, 0).data(ContactListModel::NameRole).toString();
        return names;
    };
    // The blanks around the term are ignored and case does not matter; the term matches the
    // company here, not a name.
    search->setText(QStringLiteral(" aCME "));
    EXPECT_EQ(shownNames(), QStringList {"Bob Builder"});
    // An upper-case umlaut finds the lower-case one in the last name.
    search->setText(QStringLiteral("MÜLLER"));
    EXPECT_EQ(shownNames(), QStringList {"Jörg Müller"});
    // A refill empties the search, so no filter hides the new rows.
    control<quorvel::ui::ContactsPage>("contactsPage")->refreshContactLists();
    EXPECT_TRUE(search->text().isEmpty());
    // Three rows: the two added contacts and the built-in test contact.
    EXPECT_EQ(shownNames().size(), 3);
    // A click on a filtered row opens that contact.
    search->setText(QStringLiteral("zeta"));
    // rowNamed looks in the filtered model, so the clicked row's index is a filtered index, and
    // the right contact must still open.
    clickRow(list(), QStringLiteral("Jörg Müller"));
    EXPECT_EQ(control<QLineEdit>("companyEdit")->text(), "Zeta");
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array. Tests assert a non-empty snapshot first,
    // so a missing file is not taken for an unchanged one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A company list is a stranger's database: one whose "pw" is a view (or that has no contact tables at all) is
// refused with its reason when it is opened from the file manager, and what the user had stays as it was.
TEST_F(ContactsScreenTest, AHostileCompanyListIsRefusedAndChangesNothing)
{
    startOnContacts();
    const QString key = QStringLiteral("ada@example.org");
    const QString good = m_root.path() + "/in/acme.cpwl";
    writeCompanyList(good, key);
    ASSERT_TRUE(form->importCompanyList(good));
    // Snapshots of the installed list and the contact database, compared byte for byte after each
    // refused file.
    const QByteArray installed = fileBytes(settingsFolder() + "/company.db");
    const QByteArray contacts = fileBytes(settingsFolder() + "/contacts.db");
    ASSERT_FALSE(installed.isEmpty());

    const QString viewAsPw = m_root.path() + "/in/view.cpwl";
    {
        // Encrypted with the right key and holding a member table, so the file opens, but pw is a
        // view that would offer a foreign row.
        quorvel::data::DbConnection db(schema::kFileSettings);
        db.setDatabase(viewAsPw);
        db.setPassword(key);
        db.execute(schema::kCompanyMembersTable);
        db.execute(QStringLiteral("create view pw as select 1 as id, 'Mallory' as firstname, '' as lastname, "
                                  "'' as company, 'evil' as pw, 'bob' as uid, 2 as t"));
        db.close();
    }
    const QString empty = m_root.path() + "/in/empty.cpwl";
    {
        // A zero-byte file: no database at all.
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Both files go through openFileByType, the route taken when a file is opened by its type.
    // Each must produce exactly one message that is not the success text and must leave both
    // databases unchanged.
    for (const QString& file : {viewAsPw, empty}) {
        SCOPED_TRACE(file.toStdString());
        dialogs.plainMessages.clear();
        form->openFileByType(file);
        ASSERT_EQ(dialogs.plainMessages.size(), 1);
        EXPECT_NE(dialogs.plainMessages.first(), text(TextId::DataImported)) << "no success for a refused list";
        EXPECT_EQ(fileBytes(settingsFolder() + "/company.db"), installed);
        EXPECT_EQ(fileBytes(settingsFolder() + "/contacts.db"), contacts);
        EXPECT_LT(rowNamed(list(), QStringLiteral("Mallory")), 0);
        // The team from the list installed earlier is still listed, so a refused list does not
        // remove the one in place.
        EXPECT_GE(rowNamed(list(), QStringLiteral("Sales")), 0);
    }
    // After the loop the first message belongs to the zero-byte file, which must also start with
    // the not-a-contact-file text.
    EXPECT_TRUE(dialogs.plainMessages.first().startsWith(text(TextId::NotAContactFile)))
        << dialogs.plainMessages.first().toStdString();
}

// A stranger's contact file that opens with its password but is no contact file: the import dialog and both
// restores say why (text 420 and the file) instead of claiming a wrong password, and the user's contacts and the
// installed company list stay byte for byte as they were.
TEST_F(ContactsScreenTest, HostileContactFilesAreRefusedWithTheirReasonByImportAndRestore)
{
    startOnContacts();
    addContact({"Bob", "Smith", "ACME", "bobs-secret", "bob", 0});
    const QString listFile = m_root.path() + "/in/acme.cpwl";
    writeCompanyList(listFile, QStringLiteral("ada@example.org"));
    ASSERT_TRUE(form->importCompanyList(listFile));
    // Closed before the snapshot and again before each comparison, so both sides are read with the
    // store's connection in the same closed state.
    form->store()->contacts().localConnection().close();
    const QByteArray contacts = fileBytes(contactsDb());
    const QByteArray installed = fileBytes(settingsFolder() + "/company.db");
    ASSERT_FALSE(installed.isEmpty());

    const QString sharePassword = QStringLiteral("share pw");
    const QString file = m_root.path() + "/in/hostile.pwl";
    // Removing the file first keeps the previous case's contents from lingering. The file is built
    // from the case's pw part plus its extra statements under the password given.
    const auto build = [&file](const quorvel::test::HostileFile& hostile, const QString& password) {
        QFile::remove(file);
        quorvel::data::DbConnection db(schema::kFileSettings);
        db.setDatabase(file);
        db.setPassword(password);
        db.execute(hostile.pwPart + hostile.extra);
        db.close();
    };
    const auto expectRefusedAndUnchanged = [&](const QString& shown) {
        // A refusal starts with the not-a-contact-file text and a newline, and names the file, so
        // the user learns why and where.
        EXPECT_TRUE(shown.startsWith(text(TextId::NotAContactFile) + '\n')) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("hostile.pwl"))) << shown.toStdString();
        form->store()->contacts().localConnection().close();
        EXPECT_EQ(fileBytes(contactsDb()), contacts);
        EXPECT_EQ(fileBytes(settingsFolder() + "/company.db"), installed);
    };
    // Each hostile file is tried by three routes: import, restore under the file's own password,
    // and restore under the password held.
    for (const quorvel::test::HostileFile& hostile : quorvel::test::hostileFiles()) {
        SCOPED_TRACE(hostile.name);
        build(hostile, sharePassword);

        // Import: the dialog's show says why; the user gives up.
        dialogs.plainMessages.clear();
        openTools();
        // Queued in the order asked: the file chooser, the password for the import dialog's show,
        // then cancelling the dialog.
        dialogs.answerFile(file);
        dialogs.answerImport(sharePassword);
        dialogs.cancelImport();
        click("importContactsButton");
        ASSERT_EQ(dialogs.plainMessages.size(), 1);
        expectRefusedAndUnchanged(dialogs.plainMessages.first());

        // Restore under the file's own password, which is asked for since the one held does not open it.
        dialogs.messages.clear();
        openTools();
        dialogs.answerFile(file);
        dialogs.answerImport(sharePassword);
        // The held password does not open this file, so the restore asks for one with the import
        // dialog and then reports an error.
        click("restoreContactsButton");
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages.first().isError);
        expectRefusedAndUnchanged(dialogs.messages.first().text);

        // Restore of a file under the password held: refused at once, no other password is asked for.
        build(hostile, kDbPassword);
        dialogs.messages.clear();
        const qsizetype asked = dialogs.importRequests.size();
        openTools();
        dialogs.answerFile(file);
        click("restoreContactsButton");
        // Refused at once: the number of password requests did not grow.
        EXPECT_EQ(dialogs.importRequests.size(), asked);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages.first().isError);
        expectRefusedAndUnchanged(dialogs.messages.first().text);
    }
    // After all cases the user's single contact is intact.
    EXPECT_EQ(storedContacts(), (std::vector<Contact> {{"Bob", "Smith", "ACME", "bobs-secret", "bob", 0}}));
    // The scripted dialogs report nothing left unanswered.
    EXPECT_EQ(dialogs.unanswered(), QStringList());
}

// The import dialog itself: a wrong password shows the failure text, a file that opened but was refused shows the
// refusal, and OK stays disabled.
TEST_F(ContactsScreenTest, ImportDialogShowsTheRefusalOfAFileThatOpened)
{
    startOnContacts();
    const QString file = m_root.path() + "/in/view.pwl";
    QDir().mkpath(QFileInfo(file).absolutePath());
    {
        quorvel::data::DbConnection db(schema::kFileSettings);
        db.setDatabase(file);
        db.setPassword(QStringLiteral("file-pw"));
        db.execute(QStringLiteral("create view pw as select 1 as id, 'Mallory' as firstname, '' as lastname, "
                                  "'' as company, 'evil' as pw, 'm' as uid, 0 as t"));
        db.close();
    }
    quorvel::ui::ImportContactsRequest request;
    request.file = file;
    request.failureText = text(TextId::DatabaseNotDecrypted);
    // Fills the request's show function and refusal text for this file from the store, the same
    // way the window prepares the dialog; the fields are then copied into a dialog built here.
    quorvel::ui::listReceivedFileThrough(
        *form->store(), [this](TextId number) { return text(number); }, request);
    quorvel::ui::ImportContactsDialog dialog(dialogs);
    dialog.fileName = file;
    dialog.failureText = request.failureText;
    dialog.showContents = request.showContents;
    dialog.refusalText = request.refusalText;
    // OK starts disabled, as it does when the window opens the import dialog.
    dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->setEnabled(false);

    // The first show uses a wrong password and gets the failure text. The second opens the file,
    // but the view is refused with the not-a-contact-file text.
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("passwordEdit")), QStringLiteral("wrong"));
    QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("showContentsButton")), Qt::LeftButton);
    dialog.findChild<QLineEdit*>(QStringLiteral("passwordEdit"))->setText(QStringLiteral("file-pw"));
    QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("showContentsButton")), Qt::LeftButton);
    ASSERT_EQ(dialogs.plainMessages.size(), 2);
    EXPECT_EQ(dialogs.plainMessages[0], text(TextId::DatabaseNotDecrypted));
    EXPECT_TRUE(dialogs.plainMessages[1].startsWith(text(TextId::NotAContactFile) + '\n'))
        << dialogs.plainMessages[1].toStdString();
    // Neither show succeeded, so OK stays disabled and the file list stays empty.
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->isEnabled());
    EXPECT_EQ(dialog.findChild<ContactListView*>(QStringLiteral("fileContactList"))->model()->rowCount(), 0);
}

// The company rows are copied from "company.db" once and kept while the file stays the same; a new list, a
// removed list or another key is noticed on the next rebuild.
TEST_F(ContactsScreenTest, WorkingListFollowsTheCompanyListFile)
{
    startOnContacts();
    quorvel::data::ContactStore* store = form->store();
    const QString key = QStringLiteral("ada@example.org");
    const QString first = m_root.path() + "/in/first.cpwl";
    writeCompanyList(first, key);
    // The first list installs the team that is checked next.
    ASSERT_TRUE(form->importCompanyList(first));
    EXPECT_GE(rowNamed(list(), QStringLiteral("Sales")), 0);

    // The same size and the same second: a different team in place of the first.
    const QString second = m_root.path() + "/in/second.cpwl";
    // Inserted as text values, type and team id still identify the new team and its member.
    QDir().mkpath(QFileInfo(second).absolutePath());
    {
        quorvel::data::DbConnection db(schema::kFileSettings);
        db.setDatabase(second);
        db.setPassword(key);
        db.execute(schema::kContactsTable);
        db.execute(schema::kCompanyMembersTable);
        db.execute(QStringLiteral("insert into pw (id, firstname, lastname, company, pw, uid, t) "
                                  "values (9, 'Board', '', 'ACME', 'board-pw', 'board', '2')"));
        db.execute(QStringLiteral("insert into users values ('Bea', 'Berg', '', '', '', '', '', '9')"));
        db.close();
    }
    // The old team is gone and the new one is listed, so the rows copied from the first list were
    // replaced, not kept because the file looked the same.
    ASSERT_TRUE(form->importCompanyList(second));
    EXPECT_LT(rowNamed(list(), QStringLiteral("Sales")), 0);
    ASSERT_GE(rowNamed(list(), QStringLiteral("Board")), 0);
    ContactListModel members;
    // Members are found by the team id 9 from the second list.
    ASSERT_TRUE(store->contacts().fillGroupMembers(9, members));
    ASSERT_EQ(members.rowCount(), 1);
    EXPECT_EQ(members.item(0).text(ItemObject::Name), "Bea Berg\n");

    // Another e-mail address: the list no longer opens, is moved aside and its rows go.
    form->settings()->user().setEmail(QStringLiteral("other@example.org"));
    // After the e-mail change the refresh cannot open company.db. It shows one message built from
    // the error, not-loaded and deleted texts, and removes the file.
    control<quorvel::ui::ContactsPage>("contactsPage")->refreshContactLists();
    ASSERT_EQ(dialogs.plainMessages.size(), 1);
    EXPECT_EQ(dialogs.plainMessages.first(),
              text(TextId::Error) + "\n\n" + text(TextId::CompanyDbNotLoaded) + "\n"
                  + text(TextId::IncorrectDbDeleted));
    EXPECT_FALSE(QFileInfo::exists(settingsFolder() + "/company.db"));
    ContactListModel rows;
    store->contacts().fillContactList(rows);
    // Only the built-in test contact is left, so the company rows went with the file.
    EXPECT_EQ(rows.rowCount(), 1) << "only the built-in test contact";
    members.clear();
    // With no list, asking for members still succeeds and just returns none.
    ASSERT_TRUE(store->contacts().fillGroupMembers(9, members));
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
    ASSERT_TRUE(form->importCompanyList(listFile));
    ContactListModel earlier;
    // The list is filled first, then a second model is rebuilt. Ids handed out to the first must
    // still select the right contacts after the rebuild.
    ASSERT_TRUE(form->store()->contacts().fillContactList(earlier));
    ContactListModel later;
    ASSERT_TRUE(form->store()->contacts().refreshContactList(later));
    for (int row = 0; row < earlier.rowCount(); ++row) {
        // The list id is kept as a string item object and converted to a 64-bit id for the store.
        ASSERT_TRUE(form->store()->contacts().selectContact(earlier.itemObject(row, "listId").toString().toLongLong()));
        const quorvel::data::SelectedContact& selected = form->store()->contacts().selectedUser();
        // The name is rebuilt the way the list shows it, for comparison with the row's name.
        const QString name
            = selected.contactType == 0 ? selected.firstName + ' ' + selected.lastName : selected.firstName;
        EXPECT_EQ(name, earlier.itemObject(row, "name").toString());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Sharing

TEST_F(ContactsScreenTest, GroupShareNamesTheFileAfterTheReceiverTag)
{
    startOnContacts();
    addContact({"Team", "", "Everyone", "team-pw", "team", 1});
    addContact({"Carol", "Chooser", "", "carol-pw", "carol", 0});
    // The chooser lists the person at once, so it can be picked later.
    const int chooserRow = rowNamed(chooserList(), QStringLiteral("Carol Chooser"));
    ASSERT_GE(chooserRow, 0);

    // Opens the group and shares it, landing on the share page in single-group mode with the list
    // buttons enabled again.
    const auto share = [this]() {
        clickRow(list(), QStringLiteral("Team"));
        click("shareContactButton");
        EXPECT_EQ(currentPage(), "exportUserPage");
        EXPECT_EQ(control<quorvel::ui::ShareContactsPage>("exportUserPage")->shareMode(),
                  quorvel::ui::ShareContactsPage::SingleGroup);
        EXPECT_TRUE(control("contactButtonBar")->isEnabled());
    };

    share();
    // The heading is the share-group text, a colon, the name and a trailing space.
    EXPECT_EQ(control<QLabel>("shareHeading")->text(), text(TextId::ShareGroupPassword) + ": Team ");
    // The contact block is only for single contacts and stays hidden for a group.
    EXPECT_FALSE(control("sharedContactBlock")->isVisibleTo(form.get()));
    EXPECT_EQ(control<QLineEdit>("recordPassword")->text(), "team-pw");
    // With no password chosen yet, the owner label shows the unknown-password text and the
    // fallback tag used in file names.
    EXPECT_EQ(control<QLabel>("sharePasswordOwner")->text(), text(TextId::UnknownPassword) + " (nsu)");

    // An empty password is refused with text 60.
    click("exportButton");
    // Export with an empty password gives one error message and stays on the share page.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, text(TextId::Error));
    EXPECT_EQ(currentPage(), "exportUserPage");

    // Typed by hand: "nsu".
    control<QLineEdit>("sharePasswordEdit")->setText(QStringLiteral("typed"));
    click("exportButton");
    // The file name joins the group's user ID with the fallback tag, because the password was
    // typed and has no known owner.
    const QString typedFile = exportFolder() + "/Group_team_nsu.pwl";
    ASSERT_TRUE(QFileInfo::exists(typedFile)) << dialogs.log.join('\n').toStdString();
    // The file opens with the typed password and holds just the group's row.
    EXPECT_EQ(readContacts(typedFile, QStringLiteral("typed")),
              (std::vector<Contact> {{"Team", "", "Everyone", "team-pw", "team", 1}}));
    EXPECT_EQ(dialogs.messages.last().caption, text(TextId::ShareGroupPassword));
    // Success shows the group's name and description, an arrow with the file name, a blank line
    // and the done text; the file is revealed and the start page comes back.
    EXPECT_EQ(dialogs.messages.last().text,
              "Team Everyone" + kCrLf + "-> Group_team_nsu.pwl" + kCrLf + kCrLf + text(TextId::ExportDone));
    EXPECT_EQ(revealed, QStringList {typedFile});
    EXPECT_EQ(currentPage(), "startPage");

    // Taken from the chooser unchanged: the picked contact's user ID.
    openContactsScreen();
    share();
    // Picking from the chooser closes the drawer, fills in that contact's password and labels the
    // owner as name and user ID in brackets.
    click("shareContactChooserButton");
    ASSERT_TRUE(control<quorvel::ui::ContactChooserDrawer>("contactChooserDrawer")->isOpen());
    clickRow(chooserList(), QStringLiteral("Carol Chooser"));
    EXPECT_FALSE(control<quorvel::ui::ContactChooserDrawer>("contactChooserDrawer")->isOpen());
    EXPECT_EQ(control<QLineEdit>("sharePasswordEdit")->text(), "carol-pw");
    EXPECT_EQ(control<QLabel>("sharePasswordOwner")->text(), "Carol Chooser (carol)");
    click("exportButton");
    // An unchanged chosen password puts the contact's user ID in the file name instead of the
    // fallback tag.
    EXPECT_TRUE(QFileInfo::exists(exportFolder() + "/Group_team_carol.pwl"));

    // One character changed: "nsu" again, replacing the earlier file.
    openContactsScreen();
    share();
    click("shareContactChooserButton");
    clickRow(chooserList(), QStringLiteral("Carol Chooser"));
    control<QLineEdit>("sharePasswordEdit")->setText(QStringLiteral("carol-pX"));
    click("exportButton");
    // The edited password no longer matches any contact, so the fallback name is used again. The
    // earlier file is overwritten: it now opens with the new password.
    EXPECT_EQ(readContacts(typedFile, QStringLiteral("carol-pX")).size(), 1u);
}

TEST_F(ContactsScreenTest, PersonShareGivesOwnCardOrTheContactsCard)
{
    startOnContacts();
    addContact({"Bob", "Builder", "Acme", "bob-pw", "bob", 0});
    // Sets the user's organisation and user ID, which the user's own card carries.
    form->settings()->setOrganisationValues(QStringLiteral("Analytical"), QStringLiteral("ada"), QString(), QString(),
                                            QString());
    clickRow(list(), QStringLiteral("Bob Builder"));
    click("shareContactButton");
    ASSERT_EQ(currentPage(), "exportUserPage");
    // Sharing a person opens the page in single-contact mode, headed by the share text and the
    // contact's name.
    EXPECT_EQ(control<quorvel::ui::ShareContactsPage>("exportUserPage")->shareMode(),
              quorvel::ui::ShareContactsPage::SingleContact);
    EXPECT_EQ(control<QLabel>("shareHeading")->text(), text(TextId::Share) + ": Bob Builder");
    // By default the contact receives the user's own card, with the user's name and user ID,
    // protected by the contact's password.
    EXPECT_TRUE(control<QRadioButton>("shareWithContactRadio")->isChecked());
    EXPECT_EQ(control<QRadioButton>("shareWithContactRadio")->text(), "Bob Builder");
    EXPECT_EQ(control<QLineEdit>("recordFirstName")->text(), "Ada");
    EXPECT_EQ(control<QLineEdit>("recordUserId")->text(), "ada");
    EXPECT_EQ(control<QLineEdit>("recordPassword")->text(), "bob-pw");

    // The other choice shows the contact's own card, previewed as one row under the contact's
    // name.
    control<QRadioButton>("shareWithOtherRadio")->setChecked(true);
    EXPECT_EQ(control<QLineEdit>("recordFirstName")->text(), "Bob");
    EXPECT_EQ(control<QLineEdit>("recordUserId")->text(), "bob");
    ContactListView* preview = control<ContactListView>("recordPreview");
    ASSERT_EQ(preview->model()->rowCount(), 1);
    EXPECT_EQ(preview->model()->index(0, 0).data(ContactListModel::NameRole).toString(), "Bob Builder");

    control<QRadioButton>("shareWithContactRadio")->setChecked(true);
    control<QLineEdit>("sharePasswordEdit")->setText(QStringLiteral("share"));
    click("exportButton");
    // Exported with the default choice: the user's own card, with the organisation as company and
    // the contact's password, in a file named after the contact's user ID and the fallback tag.
    EXPECT_EQ(readContacts(exportFolder() + "/Contact_bob_nsu.pwl", QStringLiteral("share")),
              (std::vector<Contact> {{"Ada", "Lovelace", "Analytical", "bob-pw", "ada", 0}}));
}

// Whether the sqlcipher shell opens a file with a password: it reads the contact count, or fails on the key.
std::optional<int> countWithSqlcipherShell(const QString& file, const QString& password)
{
    // A separate check with the sqlcipher command-line shell. A missing shell counts as a test
    // failure and gives no number.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (shell.isEmpty()) {
        ADD_FAILURE() << "the sqlcipher shell is missing (scripts/ensure-deps.sh installs it)";
        return std::nullopt;
    }
    QProcess process;
    // -batch reads the commands from standard input without prompts.
    process.start(shell, {QStringLiteral("-batch"), file});
    QString quoted = password;
    // Single quotes are doubled, so the password forms one SQL string literal.
    quoted.replace('\'', QStringLiteral("''"));
    // Under a wrong key the count fails, and the check below turns that failure into no number.
    process.write(QStringLiteral("PRAGMA key = '%1';\nselect count(*) from pw;\n").arg(quoted).toUtf8());
    process.closeWriteChannel();
    // Allows the shell up to thirty seconds to finish.
    EXPECT_TRUE(process.waitForFinished(30000));
    bool number = false;
    // Only a clean exit with a number on output counts as an opened file.
    const int count = QString::fromUtf8(process.readAllStandardOutput()).trimmed().toInt(&number);
    if (process.exitCode() != 0 || !number)
        return std::nullopt;
    return count;
}

TEST_F(ContactsScreenTest, WholeListExportsGetCountersAndOpenOnlyWithTheSharePassword)
{
    startOnContacts();
    addContact({"Bob", "Builder", "Acme", "bob-pw", "bob", 0});
    addContact({"Team", "", "Everyone", "team-pw", "team", 1});
    // Only the user ID is set; it becomes part of every whole-list file name.
    form->settings()->setOrganisationValues(QString(), QStringLiteral("ada"), QString(), QString(), QString());

    QStringList names;
    // Three exports on the same day test the counter that keeps file names apart.
    for (int run = 0; run < 3; ++run) {
        openContactsScreen();
        openTools();
        click("exportListButton");
        ASSERT_EQ(currentPage(), "exportUserPage");
        EXPECT_EQ(control<quorvel::ui::ShareContactsPage>("exportUserPage")->shareMode(),
                  quorvel::ui::ShareContactsPage::WholeList);
        // The share card is hidden for a whole-list export.
        EXPECT_FALSE(control("shareCard")->isVisibleTo(form.get()));
        // The heading counts the two added contacts; the built-in test contact is not counted.
        EXPECT_EQ(control<QLabel>("shareHeading")->text(), text(TextId::ExportDatabase) + " (2)");
        EXPECT_FALSE(control("contactButtonBar")->isEnabled());
        control<QLineEdit>("sharePasswordEdit")->setText(QStringLiteral("share it"));
        click("exportButton");
        // One new revealed path per run shows each export succeeded.
        ASSERT_EQ(revealed.size(), run + 1) << dialogs.log.join('\n').toStdString();
        names << QFileInfo(revealed.last()).fileName();
        EXPECT_EQ(dialogs.messages.last().caption, text(TextId::ExportDb));
    }
    // The names are DB_, the user ID, today's date, the fallback tag, then a counter before the
    // extension: none for the first run, then 1 and 2.
    const QString stem = "DB_ada_" + QDate::currentDate().toString("yyyy-MM-dd") + "_nsu";
    EXPECT_EQ(names, (QStringList {stem + ".pwl", stem + "1.pwl", stem + "2.pwl"}));

    const QString exported = exportFolder() + "/" + names.first();
    // The export opens with the share password and holds both contacts, but not with the database
    // password, so it carries its own key.
    EXPECT_EQ(countWithSqlcipherShell(exported, QStringLiteral("share it")), std::optional<int>(2));
    EXPECT_EQ(countWithSqlcipherShell(exported, kDbPassword), std::nullopt);
    // The contact database itself still opens with its own password only.
    EXPECT_EQ(countWithSqlcipherShell(contactsDb(), kDbPassword), std::optional<int>(2));
}

// An export without a password gets one message that names the empty field, which is marked; nothing is written.
TEST_F(ContactsScreenTest, ExportWithoutAPasswordNamesAndMarksTheField)
{
    startOnContacts();
    addContact({"Bob", "Builder", "Acme", "bob-pw", "bob", 0});
    openTools();
    click("exportListButton");
    ASSERT_EQ(currentPage(), "exportUserPage");
    // A password of blanks counts as missing.
    control<QLineEdit>("sharePasswordEdit")->setText(QStringLiteral("  "));
    click("exportButton");
    ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.log.join('\n').toStdString();
    const quorvel::ui::MessageRequest& shown = dialogs.messages.first();
    EXPECT_EQ(shown.title, text(TextId::Error));
    // This message puts two CR LF after the heading before "- Password", unlike the form's
    // message, which uses one.
    EXPECT_EQ(shown.text, text(TextId::MissingInput) + kCrLf + kCrLf + "- " + text(TextId::Password));
    EXPECT_NE(shown.caption, shown.title);
    // The field is marked and nothing is written or revealed.
    EXPECT_TRUE(quorvel::ui::Theme::hasInputProblem(control("sharePasswordEdit")));
    EXPECT_TRUE(revealed.isEmpty());
    EXPECT_EQ(QDir(exportFolder()).entryList(QDir::Files), QStringList());
    // A password filled in, here as the contact chooser fills it, takes the mark away.
    control<QLineEdit>("sharePasswordEdit")->setText(QStringLiteral("from a contact"));
    // The mark goes as soon as text arrives, without a new export attempt.
    EXPECT_FALSE(quorvel::ui::Theme::hasInputProblem(control("sharePasswordEdit")));
}

TEST(UniqueFilePath, MakesTheFolderAndCountsBeforeTheExtension)
{
    QTemporaryDir root;
    const QString folder = root.path() + "/new/folder";
    // Missing folders are created, and a free name is returned unchanged.
    EXPECT_EQ(quorvel::ui::uniqueFilePath(folder, "a.pwl", ".pwl"), folder + "/a.pwl");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    for (const char* name : {"a.pwl", "a1.pwl", "a3.pwl"}) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // With a.pwl, a1.pwl and a3.pwl present, the smallest free counter, 2, goes before the
    // extension.
    EXPECT_EQ(quorvel::ui::uniqueFilePath(folder, "a.pwl", ".pwl"), folder + "/a2.pwl");
}

// ---------------------------------------------------------------------------------------------------------------
// Importing

TEST_F(ContactsScreenTest, DroppedCompanyListInCapitalsIsInstalledAndAPersonalListOpensTheDialogAfterTheDrop)
{
    startOnContacts();
    // Upper-case extension: the list must still be recognised as a company list.
    const QString listFile = m_root.path() + "/in/ACME.CPWL";
    writeCompanyList(listFile, QStringLiteral("ada@example.org"));
    // Sends drag-enter and then drop to the drop zone as a real drag would. A drag-enter that is
    // not accepted would stop a real drop from ever arriving.
    const auto drop = [this](const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QWidget* panel = control("importDropZone");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(panel, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(panel, &dropEvent);
    };
    drop(listFile);
    // Installing a company list gives one success message and no import dialog.
    ASSERT_EQ(dialogs.plainMessages, QStringList {text(TextId::DataImported)});
    EXPECT_TRUE(QFileInfo::exists(settingsFolder() + "/company.db"));
    EXPECT_GE(rowNamed(list(), QStringLiteral("Sales")), 0);
    EXPECT_TRUE(dialogs.importRequests.isEmpty());

    // A personal list: the dialog comes only after the drop has been handled.
    const QString personal = m_root.path() + "/in/friends.pwl";
    QDir().mkpath(m_root.path() + "/in");
    // The store's record takes the user ID before the password.
    ASSERT_TRUE(form->store()->exchange().exportContact(personal, QStringLiteral("file-pw"),
                                                        {"Fred", "Friend", "", "fred", "fred-pw", 0}));
    dialogs.answerImport(QStringLiteral("file-pw"));
    drop(personal);
    // No request right after the drop: the import dialog opens only after the drop event has been
    // handled. QTRY processes events for up to five seconds until it comes.
    EXPECT_TRUE(dialogs.importRequests.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.importRequests.size(), 1, 5000);
    // The dialog's listing shows the file's single contact before it is imported.
    EXPECT_EQ(dialogs.importListings.first(), QStringList {"Fred Friend"});
    EXPECT_GE(rowNamed(list(), QStringLiteral("Fred Friend")), 0);
}

TEST_F(ContactsScreenTest, ImportCommandAsksWithTheImportDialogAndAWrongPasswordShowsText72)
{
    startOnContacts();
    // A contact whose password is the file's, for the dialog's chooser.
    addContact({"Carol", "Chooser", "", "file-pw", "carol", 0});
    const QString personal = m_root.path() + "/in/friends.pwl";
    QDir().mkpath(m_root.path() + "/in");
    ASSERT_TRUE(form->store()->exchange().exportContact(personal, QStringLiteral("file-pw"),
                                                        {"Fred", "Friend", "", "fred", "fred-pw", 0}));
    openTools();
    dialogs.answerFile(personal);
    // The two answers go to one dialog: the wrong password fails a show with the not-decrypted
    // text, then the right one succeeds.
    dialogs.answerImport(QStringLiteral("wrong"));
    dialogs.answerImport(QStringLiteral("file-pw"));
    click("importContactsButton");
    // Running the import closes the tools drawer.
    EXPECT_FALSE(control<quorvel::ui::ContactToolsDrawer>("contactToolsDrawer")->isOpen());
    EXPECT_EQ(dialogs.chooserTitles, QStringList {text(TextId::ImportContacts)});
    ASSERT_EQ(dialogs.importRequests.size(), 1);
    const quorvel::ui::ImportContactsRequest& request = dialogs.importRequests.first();
    // The caption is the program name, an en dash and the import text; OK starts disabled.
    EXPECT_EQ(request.caption, "quorvel 256 – " + text(TextId::ImportContacts));
    EXPECT_EQ(request.okText, text(TextId::ImportContacts));
    EXPECT_FALSE(request.okEnabled);
    EXPECT_EQ(request.file, personal);
    EXPECT_EQ(dialogs.plainMessages, QStringList {text(TextId::DatabaseNotDecrypted)});
    EXPECT_EQ(storedContacts().size(), 2u);
    // The imported row comes last, after the existing contact, with its password and user ID.
    EXPECT_EQ(storedContacts().back(), (Contact {"Fred", "Friend", "", "fred-pw", "fred", 0}));
    EXPECT_EQ(contactsSubPage(), "contactListPage");
}

// The contact card of a user without an organisation carries no user ID. The receiver imports it, saves it unchanged
// and may add an ID later; the chooser names it without empty brackets.
TEST_F(ContactsScreenTest, AContactImportedWithoutAUserIdIsSavedAndCanBeGivenOne)
{
    startOnContacts();
    const QString card = m_root.path() + "/in/Contact_nsu.pwl";
    QDir().mkpath(m_root.path() + "/in");
    // The card is exported with an empty user ID.
    ASSERT_TRUE(form->store()->exchange().exportContact(card, QStringLiteral("card-pw"),
                                                        {"Grace", "Hopper", "", "", "grace-pw", 0}));
    openTools();
    dialogs.answerFile(card);
    dialogs.answerImport(QStringLiteral("card-pw"));
    click("importContactsButton");
    // The import stores the card without a user ID.
    ASSERT_EQ(storedContacts(), (std::vector<Contact> {{"Grace", "Hopper", "", "grace-pw", "", 0}}))
        << dialogs.log.join('\n').toStdString();
    dialogs.log.clear();

    clickRow(list(), QStringLiteral("Grace Hopper"));
    click("editContactButton");
    ASSERT_EQ(contactsSubPage(), "contactFormPage");
    EXPECT_TRUE(control<QLineEdit>("personUserIdEdit")->text().isEmpty());
    // Saving with the user ID still empty raises no message and sets no mark.
    click("saveContactButton");
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.log.join('\n').toStdString();
    EXPECT_EQ(ContactsPage::fieldStyle(control("personUserIdEdit")), QString());
    EXPECT_EQ(contactsSubPage(), "contactListPage");

    clickRow(list(), QStringLiteral("Grace Hopper"));
    click("editContactButton");
    type("personUserIdEdit", QStringLiteral("grace_h"));
    click("saveContactButton");
    // A user ID added later is stored on the same row.
    EXPECT_EQ(storedContacts(), (std::vector<Contact> {{"Grace", "Hopper", "", "grace-pw", "grace_h", 0}}));
}

// Files shared by a user without a user ID, for a contact without one: no "__", no "()" in what is shown or written.
TEST_F(ContactsScreenTest, SharingWithoutUserIdsLeavesNoEmptyPlacesInNames)
{
    startOnContacts();
    // The fixture user has no user ID, so no part of any name may be left empty.
    ASSERT_TRUE(form->settings()->user().userId().isEmpty());
    addContact({"Grace", "Hopper", "", "grace-pw", "", 0});

    clickRow(list(), QStringLiteral("Grace Hopper"));
    click("shareContactButton");
    ASSERT_EQ(currentPage(), "exportUserPage");
    click("shareContactChooserButton");
    clickRow(chooserList(), QStringLiteral("Grace Hopper"));
    // No brackets after the name when the contact has no user ID.
    EXPECT_EQ(control<QLabel>("sharePasswordOwner")->text(), "Grace Hopper");
    click("exportButton");
    // Neither user ID fills a place in the file name, so only the fallback tag remains.
    EXPECT_EQ(revealed, QStringList {exportFolder() + "/Contact_nsu.pwl"}) << dialogs.log.join('\n').toStdString();
    // The user's own card without a user ID, locked with the contact's password.
    EXPECT_EQ(readContacts(exportFolder() + "/Contact_nsu.pwl", QStringLiteral("grace-pw")),
              (std::vector<Contact> {{"Ada", "Lovelace", "", "grace-pw", "", 0}}));

    openContactsScreen();
    openTools();
    click("exportListButton");
    control<QLineEdit>("sharePasswordEdit")->setText(QStringLiteral("share it"));
    click("exportButton");
    ASSERT_EQ(revealed.size(), 2);
    // The whole-list name also leaves out the missing user ID: no doubled underscore.
    EXPECT_EQ(QFileInfo(revealed.last()).fileName(), "DB_" + QDate::currentDate().toString("yyyy-MM-dd") + "_nsu.pwl");
}

TEST_F(ContactsScreenTest, ImportDialogKeepsOkDisabledUntilAShowSucceeds)
{
    startOnContacts();
    addContact({"Carol", "Chooser", "", "file-pw", "carol", 0});
    const QString personal = m_root.path() + "/in/friends.pwl";
    QDir().mkpath(m_root.path() + "/in");
    ASSERT_TRUE(form->store()->exchange().exportContact(personal, QStringLiteral("file-pw"),
                                                        {"Fred", "Friend", "Acme", "fred", "fred-pw", 0}));
    quorvel::data::ContactStore* store = form->store();
    quorvel::ui::ImportContactsDialog dialog(dialogs);
    dialog.fileName = personal;
    dialog.failureText = text(TextId::DatabaseNotDecrypted);
    // canOpen runs first, so a wrong password never reaches the fill; either failing counts as a
    // failed show.
    dialog.showContents = [store, personal](const QString& password, ContactListModel& files) {
        return store->contacts().canOpen(personal, password)
            && store->exchange().fillListFromFile(personal, password, files);
    };
    dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->setEnabled(false);
    // Fills the dialog's chooser with the user's contacts.
    store->contacts().refreshContactList(
        *dialog.findChild<ContactListView*>(QStringLiteral("chooserList"))->contactModel());

    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("passwordEdit")), QStringLiteral("wrong"));
    QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("showContentsButton")), Qt::LeftButton);
    // A failed show shows the failure text once, leaves OK disabled and the file list empty.
    EXPECT_EQ(dialogs.plainMessages, QStringList {text(TextId::DatabaseNotDecrypted)});
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->isEnabled());
    EXPECT_EQ(dialog.findChild<ContactListView*>(QStringLiteral("fileContactList"))->model()->rowCount(), 0);

    // Picking a contact fills the password without showing the file.
    QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("contactChooserButton")), Qt::LeftButton);
    // The chooser button opens the drawer of contacts.
    EXPECT_TRUE(dialog.findChild<quorvel::ui::Drawer*>(QStringLiteral("chooserDrawer"))->isOpen());
    const int row
        = rowNamed(dialog.findChild<ContactListView*>(QStringLiteral("chooserList")), QStringLiteral("Carol Chooser"));
    ASSERT_GE(row, 0);
    // Called with the row's index, as the chooser's click handler receives it.
    dialog.onChooserContactClicked(
        dialog.findChild<ContactListView*>(QStringLiteral("chooserList"))->model()->index(row, 0));
    // Picking a contact fills in its password and closes the drawer, but neither shows the file
    // nor enables OK.
    EXPECT_EQ(dialog.password(), "file-pw");
    EXPECT_FALSE(dialog.findChild<quorvel::ui::Drawer*>(QStringLiteral("chooserDrawer"))->isOpen());
    EXPECT_EQ(dialog.findChild<ContactListView*>(QStringLiteral("fileContactList"))->model()->rowCount(), 0);
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->isEnabled());

    QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("showContentsButton")), Qt::LeftButton);
    // A successful show enables OK and lists the file's contact.
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->isEnabled());
    ASSERT_EQ(dialog.findChild<ContactListView*>(QStringLiteral("fileContactList"))->model()->rowCount(), 1);
    EXPECT_EQ(dialog.findChild<ContactListView*>(QStringLiteral("fileContactList"))
                  ->model()
                  ->index(0, 0)
                  .data(ContactListModel::NameRole)
                  .toString(),
              "Fred Friend");
    // The file's passwords are not shown.
    EXPECT_TRUE(dialog.findChild<ContactListView*>(QStringLiteral("fileContactList"))
                    ->model()
                    ->index(0, 0)
                    .data(ContactListModel::PasswordRole)
                    .toString()
                    .isEmpty());
    // Changing the password afterwards does not disable OK again.
    QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("passwordEdit")), Qt::Key_Backspace);
    // Editing the password after a successful show leaves OK enabled; nothing shown here turns it
    // off again.
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->isEnabled());
}

TEST_F(ContactsScreenTest, ContactListGivenAtStartOpensTheImportDialog)
{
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
    // Upper-case extension, and the inserted row gets its id from the table itself.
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
    // Queued in the order the start asks: the database password, then the import dialog's
    // password.
    dialogs.answerPassword(kDbPassword);
    dialogs.answerImport(QStringLiteral("file-pw"));
    // A file given as argument opens the import dialog during start-up and ends on the contacts
    // screen with the file's contact stored and listed.
    form = std::make_unique<MainWindow>(lang, dialogs, options({personal}));
    EXPECT_EQ(currentPage(), "contactsPage");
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
    // Without company.db the delete entry is hidden.
    EXPECT_FALSE(control("deleteCompanyListButton")->isVisibleTo(form.get()));
    control<quorvel::ui::ContactToolsDrawer>("contactToolsDrawer")->hideDrawer();
    // A hidden drawer is disabled as well.
    EXPECT_FALSE(control<quorvel::ui::ContactToolsDrawer>("contactToolsDrawer")->isEnabled());

    const QString listFile = m_root.path() + "/in/acme.cpwl";
    writeCompanyList(listFile, QStringLiteral("ada@example.org"));
    ASSERT_TRUE(form->importCompanyList(listFile));
    openTools();
    EXPECT_TRUE(control("deleteCompanyListButton")->isVisibleTo(form.get()));

    // Yes removes company.db, returns to the start page and drops the team, while the built-in
    // test contact remains.
    dialogs.answerMessage(true);
    click("deleteCompanyListButton");
    EXPECT_EQ(dialogs.messages.last().title, text(TextId::DeleteCompanyDb));
    EXPECT_EQ(dialogs.messages.last().text, text(TextId::DeleteCompanyDbQuestion));
    EXPECT_FALSE(QFileInfo::exists(settingsFolder() + "/company.db"));
    EXPECT_EQ(currentPage(), "startPage");
    EXPECT_LT(rowNamed(list(), QStringLiteral("Sales")), 0);
    EXPECT_GE(rowNamed(list(), QStringLiteral("quorvel 256")), 0);
}

TEST_F(ContactsScreenTest, DuplicatesAreCountedAndRemovedOnYes)
{
    startOnContacts();
    // Three identical rows.
    for (int i = 0; i < 3; ++i)
        addContact({"Bob", "Builder", "Acme", "bob-pw", "bob", 0});
    openTools();
    dialogs.answerMessage(true);
    click("searchDuplicatesButton");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].caption, "quorvel 256 – " + text(TextId::SearchDuplicates));
    // For three identical rows the message reports 1 and, after yes, two rows are removed and one
    // is kept.
    EXPECT_EQ(dialogs.messages[0].text,
              QString(text(TextId::DuplicatesFound)).replace("%d", "1") + kCrLf
                  + text(TextId::DeleteDuplicatesQuestion));
    EXPECT_EQ(dialogs.messages[0].okText, text(TextId::Yes));
    EXPECT_EQ(storedContacts().size(), 1u);
    // Bob and the built-in test contact.
    EXPECT_EQ(list()->model()->rowCount(), 2); // Bob and the built-in test contact

    openTools();
    click("searchDuplicatesButton");
    // A second search finds nothing and shows a notice with no cancel button.
    EXPECT_EQ(dialogs.messages.last().text, QString(text(TextId::DuplicatesFound)).replace("%d", "0"));
    EXPECT_TRUE(dialogs.messages.last().cancelText.isEmpty());
}

TEST_F(ContactsScreenTest, BackupThenChangeThenRestoreBringsTheOldContactBack)
{
    startOnContacts();
    addContact({"Bob", "Builder", "Acme", "bob-pw", "bob", 0});
    openTools();
    click("backupContactsButton");
    // The expected backup name is the store's own name for today, inside the backup folder.
    const QString backup = backupFolder() + "/" + quorvel::data::ContactExchange::backupFileName(QDate::currentDate());
    ASSERT_TRUE(QFileInfo::exists(backup));
    EXPECT_EQ(dialogs.messages.last().title, text(TextId::BackupDatabase));
    // Success: the done text, a blank line and the backup's file name in brackets.
    EXPECT_EQ(dialogs.messages.last().text,
              text(TextId::ProcessDone) + kCrLf + kCrLf + "(" + QFileInfo(backup).fileName() + ")");

    clickRow(list(), QStringLiteral("Bob Builder"));
    type("companyEdit", QStringLiteral("Changed"));
    click("saveContactButton");
    // A changed company after the backup is stored before the restore.
    ASSERT_EQ(storedContacts().front().company, "Changed");

    openTools();
    dialogs.answerFile(backup);
    // A backup under the current password is restored without asking for one, and the old company
    // comes back.
    click("restoreContactsButton");
    EXPECT_EQ(dialogs.messages.last().title, text(TextId::RestoreDatabase));
    EXPECT_EQ(dialogs.messages.last().text, text(TextId::ProcessDone));
    EXPECT_FALSE(dialogs.messages.last().isError);
    EXPECT_EQ(storedContacts(), (std::vector<Contact> {{"Bob", "Builder", "Acme", "bob-pw", "bob", 0}}));
    EXPECT_TRUE(dialogs.importRequests.isEmpty());
    clickRow(list(), QStringLiteral("Bob Builder"));
    EXPECT_EQ(control<QLineEdit>("companyEdit")->text(), "Acme");
}

TEST_F(ContactsScreenTest, RestoreOfABackupUnderAnotherPasswordAsksForItAndKeepsTheCurrentOne)
{
    startOnContacts();
    // Written outside the backup folder under a password that is not the database's.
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
    dialogs.answerFile(backup);
    dialogs.answerImport(QStringLiteral("wrong"));
    click("restoreContactsButton");
    // OK is enabled from the start for a restore: a wrong password fails in the restore and keeps the database.
    ASSERT_EQ(dialogs.importRequests.size(), 1);
    EXPECT_TRUE(dialogs.importRequests[0].okEnabled);
    EXPECT_EQ(dialogs.importRequests[0].okText, text(TextId::Restore));
    EXPECT_TRUE(dialogs.messages.last().isError);
    // The error message names the failing step and the file.
    EXPECT_EQ(dialogs.messages.last().text,
              text(TextId::ProcessFailed) + kCrLf + text(TextId::ContactFileDoesNotOpen).arg(backup))
        << "says which file and why";
    // The failed restore left the database as it was: still empty.
    EXPECT_TRUE(storedContacts().empty());

    openTools();
    dialogs.answerFile(backup);
    dialogs.answerImport(QStringLiteral("old password"));
    click("restoreContactsButton");
    EXPECT_FALSE(dialogs.messages.last().isError);
    // Which password opens the contacts now, in words: no password and no row of dots.
    EXPECT_EQ(dialogs.messages.last().text,
              text(TextId::ProcessDone) + kCrLf + kCrLf + text(TextId::RestoredWithCurrentPassword));
    EXPECT_FALSE(dialogs.messages.last().text.contains(kDbPassword)) << "a password is never shown";
    EXPECT_EQ(storedContacts(), (std::vector<Contact> {{"Olga", "Old", "", "olga-pw", "olga", 0}}));
    // The restored contents are read under the database password, and the store still holds it.
    EXPECT_EQ(form->store()->contacts().contactsPassword(), kDbPassword);
    EXPECT_GE(rowNamed(list(), QStringLiteral("Olga Old")), 0);
}

TEST_F(ContactsScreenTest, MissingDatabaseIsRestoredFromABackupUnderItsOwnPassword)
{
    startOnContacts();
    addContact({"Bob", "Builder", "Acme", "bob-pw", "bob", 0});
    openTools();
    click("backupContactsButton");
    const QString backup = backupFolder() + "/" + quorvel::data::ContactExchange::backupFileName(QDate::currentDate());
    ASSERT_TRUE(QFileInfo::exists(backup));

    click("homeButton");
    // The held password is cleared and the file deleted, so the contacts tool finds no database.
    form->store()->contacts().setContactsPassword(QString());
    ASSERT_TRUE(QFile::remove(contactsDb()));
    // Queued in the order asked: restore chosen at the missing-database question, then the backup
    // file, then its password.
    dialogs.answerDatabaseMissing(quorvel::ui::DatabaseMissingChoice::Restore);
    dialogs.answerFile(backup);
    dialogs.answerImport(kDbPassword);
    click("contactsToolButton");
    EXPECT_EQ(dialogs.missingRequests.size(), 1);
    // The file is back with the backup's row, and the password that opened the backup is now held.
    ASSERT_TRUE(QFileInfo::exists(contactsDb())) << dialogs.log.join('\n').toStdString();
    EXPECT_EQ(storedContacts(), (std::vector<Contact> {{"Bob", "Builder", "Acme", "bob-pw", "bob", 0}}));
    EXPECT_EQ(form->store()->contacts().contactsPassword(), kDbPassword);

    // A second click finds the database and opens the contacts screen.
    click("contactsToolButton");
    EXPECT_EQ(currentPage(), "contactsPage");
    EXPECT_GE(rowNamed(list(), QStringLiteral("Bob Builder")), 0);
}

TEST_F(ContactsScreenTest, ChangeLoginAndNewDatabaseFromTheDrawer)
{
    startOnContacts();
    addContact({"Bob", "Builder", "Acme", "bob-pw", "bob", 0});
    openTools();
    dialogs.answerNewPassword(QStringLiteral("new secret"));
    // Change login re-keys the database: the existing row is read under the new password.
    click("changeLoginButton");
    EXPECT_EQ(dialogs.infos, QStringList {text(TextId::PasswordChanged)});
    EXPECT_EQ(readContacts(contactsDb(), QStringLiteral("new secret")).size(), 1u);

    openTools();
    dialogs.answerMessage(true);
    // After yes the new, empty database is under the same password, and the old contact leaves the
    // list.
    click("newContactDatabaseButton");
    EXPECT_TRUE(readContacts(contactsDb(), QStringLiteral("new secret")).empty());
    EXPECT_LT(rowNamed(list(), QStringLiteral("Bob Builder")), 0);
}

// The contact database holds every contact's password: a weak new password is used only after a warning, and the
// dialog comes again when the user chooses another; a strong one is taken without a question.
TEST_F(ContactsScreenTest, AWeakDatabasePasswordAsksFirstAndAStrongOneDoesNot)
{
    startOnContacts();
    addContact({"Bob", "Builder", "Acme", "bob-pw", "bob", 0});
    const QString strong = QStringLiteral("pK7#Vw2-Rn9*Lx4%Tb6+Qm8");
    // The database made at the first start under "secret" was warned about, too (and the fixture kept it).
    EXPECT_EQ(dialogs.weakPasswordWarnings.size(), 1);
    dialogs.weakPasswordWarnings.clear();
    dialogs.newPasswordRequests.clear();

    openTools();
    // Queued in order: a weak password, choose-another at the warning, then a strong password. The
    // dialog comes twice and warns once.
    dialogs.answerNewPassword(QStringLiteral("lovelace1"));
    dialogs.answerWeakPassword(false);
    dialogs.answerNewPassword(strong);
    click("changeLoginButton");
    ASSERT_EQ(dialogs.weakPasswordWarnings.size(), 1);
    const quorvel::ui::MessageRequest& warning = dialogs.weakPasswordWarnings.first();
    EXPECT_EQ(warning.title, text(TextId::WeakPasswordTitle));
    // The question names how fast such a password falls; OK means use it anyway, cancel means
    // choose another.
    EXPECT_EQ(warning.text, text(TextId::WeakPasswordQuestion).arg(text(TextId::CrackInstantly)));
    EXPECT_EQ(warning.okText, text(TextId::UseAnyway));
    EXPECT_EQ(warning.cancelText, text(TextId::ChooseAnother));
    EXPECT_EQ(dialogs.newPasswordRequests.size(), 2);
    EXPECT_EQ(dialogs.infos, QStringList {text(TextId::PasswordChanged)});
    EXPECT_EQ(readContacts(contactsDb(), strong).size(), 1u);
    // Every queued answer was used.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);

    // Strong: no question.
    openTools();
    // A strong password is taken with no warning.
    dialogs.answerNewPassword(strong + "!");
    click("changeLoginButton");
    EXPECT_EQ(dialogs.weakPasswordWarnings.size(), 1);
    EXPECT_EQ(readContacts(contactsDb(), strong + "!").size(), 1u);

    // Weak and kept on purpose.
    openTools();
    dialogs.answerNewPassword(QStringLiteral("qwerty"));
    // A weak password kept on purpose is used after one more warning.
    dialogs.answerWeakPassword(true);
    click("changeLoginButton");
    EXPECT_EQ(dialogs.weakPasswordWarnings.size(), 2);
    EXPECT_EQ(readContacts(contactsDb(), QStringLiteral("qwerty")).size(), 1u);
    // The dialog's meter speaks the window's language.
    ASSERT_TRUE(dialogs.newPasswordRequests.last().texts);
    EXPECT_EQ(dialogs.newPasswordRequests.last().texts(TextId::StrengthVeryWeak), text(TextId::StrengthVeryWeak));
    // The user's own name is among the words the meter is given.
    EXPECT_TRUE(dialogs.newPasswordRequests.last().userWords.contains("Lovelace"));
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Pictures of the contacts screen, for looking at them: set QUORVEL_SHOTS_DIR and run under a display.

namespace {

// The screen fixture under another suite name.
class ContactsPicturesTest : public ContactsScreenTest
{
};

TEST_F(ContactsPicturesTest, PicturesOfTheContactsScreen)
{
    const QString folder = qEnvironmentVariable("QUORVEL_SHOTS_DIR");
    // Skipped unless a folder for the pictures is given.
    if (folder.isEmpty())
        GTEST_SKIP() << "QUORVEL_SHOTS_DIR not set";
    QDir().mkpath(folder);
    // Applies the theme to the whole application, so the pictures show the styled look.
    quorvel::ui::Theme::applyTo(*qApp);
    // Each language starts with fresh settings and a new window; the end of the pass removes the
    // window and its files, so the next one starts anew.
    for (const char* language : {"english", "deutsch"}) {
        const QString prefix = QString::fromUtf8(language);
        const auto save = [&](QWidget* widget, const QString& name) {
            // Gives the event loop time to lay out and paint before the widget is grabbed.
            QTest::qWait(300);
            widget->grab().save(folder + "/" + prefix + "_" + name + ".png");
        };
        writeSettings({prefix});
        dialogs.answerNewPassword(kDbPassword);
        form = std::make_unique<MainWindow>(lang, dialogs, options());
        form->contactsHost().setFileRevealer([](const QString&) {});
        openContactsScreen();
        addContact({"Bob", "Builder", "Acme Ltd", "bob-pw", "bob", 0});
        addContact({"Team Rocket", "", "Everyone in the launch team", "team-pw", "team", 1});
        const QString listFile = m_root.path() + "/in/acme.cpwl";
        writeCompanyList(listFile, QStringLiteral("ada@example.org"));
        // The result is not checked here; the list only has to appear in the picture.
        form->importCompanyList(listFile);
        save(form.get(), "01_list");

        startNewContact(0);
        save(form.get(), "02_new_person");
        type("firstNameEdit", QStringLiteral("Ann"));
        // A user ID with a full stop is refused, so the picture shows the error state.
        type("personUserIdEdit", QStringLiteral("ann.b"));
        click("saveContactButton");
        save(form.get(), "03_error_state");
        click("cancelEditButton");
        clickRow(list(), QStringLiteral("Team Rocket"));
        save(form.get(), "04_edit_group");
        click("cancelEditButton");
        clickRow(list(), QStringLiteral("Sales"));
        save(form.get(), "05_members");
        click("membersBackButton");
        clickRow(list(), QStringLiteral("Bob Builder"));
        click("shareContactButton");
        save(form.get(), "06_share_person");
        openContactsScreen();
        clickRow(list(), QStringLiteral("Team Rocket"));
        click("shareContactButton");
        save(form.get(), "07_share_group");
        openContactsScreen();
        click("contactToolsButton");
        save(form.get(), "08_tools_drawer");
        click("exportListButton");
        save(form.get(), "09_share_whole_list");

        // Wraps the fixture's text function as a lookup the dialogs accept; this-> is needed
        // because the lambda's own name shadows the member.
        const auto text = [this](TextId n) { return this->text(n); };
        {
            // Dialogs built on their own, with texts set here by hand; renewPassword draws a
            // password for the meter to rate.
            quorvel::ui::PasswordGeneratorDialog generator(form.get());
            generator.setWindowTitle(text(TextId::Password));
            generator.findChild<QLabel*>(QStringLiteral("titleLabel"))->setText(text(TextId::GenerateNewPassword));
            generator.findChild<quorvel::ui::PasswordStrengthMeter*>(QStringLiteral("passwordStrengthMeter"))
                ->setTexts(text);
            generator.renewPassword();
            generator.findChild<QPushButton*>(QStringLiteral("okButton"))->setText(text(TextId::Ok));
            generator.findChild<QPushButton*>(QStringLiteral("cancelButton"))->setText(text(TextId::Cancel));
            generator.show();
            save(&generator, "10_generator");

            quorvel::ui::ImportContactsDialog import(dialogs, form.get());
            import.setWindowTitle(quorvel::ui::dialogCaption(text(TextId::ImportContacts)));
            import.findChild<QLabel*>(QStringLiteral("titleLabel"))->setText(text(TextId::ImportContacts));
            import.findChild<QLabel*>(QStringLiteral("contactChooserLabel"))->setText(text(TextId::Password));
            import.findChild<QPushButton*>(QStringLiteral("okButton"))->setText(text(TextId::ImportContacts));
            import.findChild<QPushButton*>(QStringLiteral("cancelButton"))->setText(text(TextId::Cancel));
            import.findChild<QPushButton*>(QStringLiteral("okButton"))->setFixedWidth(150);
            import.findChild<QPushButton*>(QStringLiteral("cancelButton"))->setFixedWidth(150);
            import.findChild<QLabel*>(QStringLiteral("fileNameLabel"))->setText(QStringLiteral("friends.pwl"));
            // Fills the file list with the user's own contacts as sample rows for the picture.
            form->store()->contacts().fillPersonalList(
                *import.findChild<ContactListView*>(QStringLiteral("fileContactList"))->contactModel());
            form->store()->contacts().refreshContactList(
                *import.findChild<ContactListView*>(QStringLiteral("chooserList"))->contactModel());
            import.show();
            save(&import, "11_import");
            import.chooseContactPassword();
            save(&import, "12_import_drawer");

            quorvel::ui::UserIdHelpDialog help(form.get());
            help.setWindowTitle(text(TextId::About));
            help.setTexts(text(TextId::UserId), text(TextId::Ok));
            help.show();
            save(&help, "13_user_id_help");
        }
        // The window goes first, then the files it used.
        form.reset();
        QFile::remove(contactsDb());
        QFile::remove(settingsFolder() + "/company.db");
        QFile::remove(listFile);
    }
}

// Every failure of a contact operation is put into words that say what failed, on which file and why.
TEST(ContactOutcomeText, SaysWhatFailedWhereAndWhy)
{
    using quorvel::data::ContactOutcome;
    using Kind = ContactOutcome::Kind;
    // Renders each id as its number followed by the raw placeholders, so the expected words show
    // which text was chosen and which placeholders were filled with the file or the reason.
    const quorvel::ui::TextLookup text
        = [](TextId number) { return QString::number(static_cast<int>(number)) + QStringLiteral(": %1 | %2"); };
    // A sample path only; nothing is read.
    const QString file = QStringLiteral("/home/anna/friends.pwl");
    const struct
    {
        ContactOutcome outcome;
        QString words;
    } cases[] = {
        {ContactOutcome::done(), QString()},
        {ContactOutcome::failed(Kind::NotLoggedIn, file), "612: %1 | %2"},
        {ContactOutcome::failed(Kind::FileMissing, file), "610: " + file + " | %2"},
        {ContactOutcome::failed(Kind::DoesNotOpen, file, "file is not a database"), "611: " + file + " | %2"},
        {ContactOutcome::failed(Kind::NotAContactFile, file, "a view named pw"),
         "420: %1 | %2\n" + file + ": a view named pw"},
        {ContactOutcome::failed(Kind::PasswordRequired, file), "613: %1 | %2"},
        {ContactOutcome::failed(Kind::FileStep, file, "No space left on device"),
         "614: " + file + " | No space left on device"},
        {ContactOutcome::failed(Kind::Statement, file, "database is locked"), "615: " + file + " | database is locked"},
        {ContactOutcome::failed(Kind::CompanyListUnreadable, file, "wrong key"),
         "60: %1 | %2\n\n242: %1 | %2\n243: %1 | %2"},
    };
    // Every case is also checked with ok(), which must be true only for Done.
    for (const auto& [outcome, words] : cases) {
        SCOPED_TRACE(int(outcome.kind));
        EXPECT_EQ(quorvel::ui::contactOutcomeText(outcome, text), words);
        EXPECT_EQ(outcome.ok(), outcome.kind == Kind::Done);
    }
}

} // namespace
