// Contact store at organisation scale: a company list of 50,000 entries with 200,000 members plus 5,000 personal
// contacts. Measures the rebuild of the working list with the fill of the contact list, the members of the largest
// group, typing into the list's search box, and opening the contacts screen of the window with them.
// Usage: quorvel-bench-contacts [WORK_DIR]
#include "CompanyList.h"
#include "ContactListModel.h"
#include "ContactSchema.h"
#include "ContactStore.h"

#include "Database.h"
#include "KnownFolders.h"
#include "LanguageTexts.h"
#include "QuorvelSettings.h"
#include "ScriptedDialogs.h"
#include "contacts/ContactsPage.h"
#include "widgets/PageWidgets.h"
#include "window/MainWindow.h"
#include "window/StartPage.h"
#include <QStackedWidget>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace quorvel::data;

namespace {

// The row count every check expects is kEntries + kPersonal + 2, that is 50,000 + 5,000 + 2 =
// 55,002, the figure named in the search report; it is compared in benchmarkContactsScreen and at
// the end of main.
constexpr int kEntries = 50000;
constexpr int kMembers = 200000;
constexpr int kPersonal = 5000;
constexpr int kLargestGroupMembers = 20000; // the rest spread evenly over the other entries
constexpr int kRuns = 5;

// kEmail and kCompanyKey go into companyListPassword both when the list is written and when it is
// installed, so the two must stay equal for the install to succeed.
const QString kEmail = QStringLiteral("bench@example.org");
const QString kCompanyKey = QStringLiteral("bench-company-key");
const QString kPassword = QStringLiteral("bench database password");

// Every folder lies under one temporary root, so nothing is written to the user's real documents,
// settings or program folders.
class BenchFolders final : public quorvel::platform::IKnownFolders
{
public:
    explicit BenchFolders(const QString& root)
        : m_root(root)
    {
    }
    QString documentsFolder() const override { return m_root + "/Documents"; }
    QString appDataFolder() const override { return m_root + "/config"; }
    QString programFolder() const override { return m_root + "/program"; }

private:
    QString m_root;
};

// Each entry gets a display name that does not follow its id, so the list must really be sorted
// rather than kept in insertion order.
CompanyListContent companyList()
{
    CompanyListContent content;
    content.entries.reserve(kEntries);
    for (int id = 1; id <= kEntries; ++id) {
        // 7919 shares no factor with 50,000, so (id * 7919) % kEntries runs over every value from
        // 0 to 49,999 once and all names stay distinct: id 1 gives "Entry 07919", id 7 gives
        // 55,433 % 50,000 = "Entry 05433", and id 50,000 gives "Entry 00000".
        content.entries.append({id, QStringLiteral("Entry %1").arg((id * 7919) % kEntries, 5, 10, QLatin1Char('0')),
                                QString(), QStringLiteral("Example Ltd"), QStringLiteral("pw-%1-x9!").arg(id),
                                QStringLiteral("entry%1").arg(id), 2});
    }
    content.members.reserve(kMembers);
    for (int n = 0; n < kMembers; ++n) {
        // Members 0 to 19,999 go to group 1; member 20,000 goes to 2 + 20,000 % 49,999 = 20,002,
        // so the rest spread over groups 2 to 50,000 and group 1 ends with exactly
        // kLargestGroupMembers, which main checks.
        const qint64 group = n < kLargestGroupMembers ? 1 : 2 + (n % (kEntries - 1));
        content.members.append({QStringLiteral("First%1").arg(n), QStringLiteral("Last%1").arg(n),
                                QStringLiteral("Division %1").arg(n % 40), QStringLiteral("Function"),
                                QStringLiteral("m%1@example.org").arg(n), QStringLiteral("+1 555 %1").arg(n), QString(),
                                group});
    }
    return content;
}

void createPersonalContacts(const QString& file)
{
    // The personal contacts are written straight into an encrypted contacts database with the same
    // password the store is later given.
    DbConnection connection(ContactSchema::kFileSettings);
    connection.setDatabase(file);
    connection.setPassword(kPassword);
    connection.execute(ContactSchema::kContactsTable);
    // One transaction around all 5,000 inserts, so the file is committed once rather than once per
    // row.
    connection.execute(QStringLiteral("BEGIN"));
    DbQuery insert(connection, ContactSchema::kInsertContact);
    for (int n = 0; n < kPersonal; ++n) {
        // 31 shares no factor with 5,000, so the names are a shuffled permutation of "Person 0" to
        // "Person 4999".
        insert.bindText(QStringLiteral("fn"), QStringLiteral("Person %1").arg((n * 31) % kPersonal));
        insert.bindText(QStringLiteral("ln"), QStringLiteral("Personal"));
        insert.bindText(QStringLiteral("pw"), QStringLiteral("secret-%1").arg(n));
        insert.bindText(QStringLiteral("company"), QStringLiteral("Company %1").arg(n % 100));
        // Every tenth contact, n = 0, 10, 20 and so on, gets t = 1, the others 0.
        insert.bindInteger(QStringLiteral("t"), n % 10 == 0 ? 1 : 0);
        insert.bindText(QStringLiteral("uid"), QStringLiteral("person%1").arg(n));
        insert.execSql();
    }
    connection.execute(QStringLiteral("COMMIT"));
}

// Process CPU time adds up every thread of the process, so work moved onto worker threads still
// counts.
double cpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Times
{
    std::vector<double> wall;
    std::vector<double> cpu; // less disturbed by other work on the machine
};

// Milliseconds of each run; `prepare` runs before each and is not timed.
Times timeRuns(int runs, const std::function<void()>& work, const std::function<void()>& prepare = {})
{
    Times times;
    for (int run = 0; run < runs; ++run) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        const double cpuStart = cpuMilliseconds();
        timer.start();
        work();
        times.wall.push_back(timer.nsecsElapsed() / 1e6);
        times.cpu.push_back(cpuMilliseconds() - cpuStart);
    }
    return times;
}

// Takes the vector by value so sorting leaves the caller's order intact; with kRuns = 5 it returns
// the third smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char* what, const Times& times)
{
    // "first" keeps the cold run apart, since it may pay for caches and allocations the later runs
    // reuse; "best" is the least disturbed run.
    std::printf("%-50s wall: first %7.1f  median %7.1f  best %7.1f ms   cpu: median %7.1f ms\n", what,
                times.wall.front(), median(times.wall), *std::min_element(times.wall.begin(), times.wall.end()),
                median(times.cpu));
}

long peakRssMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in KiB on Linux; the integer division rounds down to whole MiB.
    return usage.ru_maxrss / 1024;
}

} // namespace

// Typing into the search box of a contact list of every row, until the view has painted.
void benchmarkSearch(ContactStore& store, bool& ok)
{
    quorvel::ui::ContactListView view(QStringLiteral("contactList"), true);
    view.resize(800, 600);
    // The "&& ok" keeps a failure from any earlier step, so one false result stays false to the
    // end.
    ok = store.contacts().fillContactList(*view.contactModel()) && ok;
    view.show();
    QCoreApplication::processEvents();
    QLineEdit* search = view.searchBox();
    const auto typeAndPaint = [&](const QString& text) {
        search->setText(text);
        view.viewport()->repaint();
    };
    const auto emptySearch = [&] { typeAndPaint(QString()); };
    // Emptying the search before each run makes every timed run type "7" into the full list.
    report("type one character into the search (55,002 rows)",
           timeRuns(
               kRuns, [&] { typeAndPaint(QStringLiteral("7")); }, emptySearch));
    std::printf("  rows shown for \"7\": %d\n", view.model()->rowCount());
    // Refilling the model in the untimed step hands each run a fresh fill, so the timed search
    // pays for the first pass over every row.
    report("  the first search of a new fill (folds every row once)",
           timeRuns(
               kRuns, [&] { typeAndPaint(QStringLiteral("7")); },
               [&] {
                   emptySearch();
                   store.contacts().fillContactList(*view.contactModel());
               }));
    // Typing "7" first makes the timed step narrow an existing result instead of searching the
    // full list.
    report("  a second character (\"72\")",
           timeRuns(
               kRuns, [&] { typeAndPaint(QStringLiteral("72")); }, [&] { typeAndPaint(QStringLiteral("7")); }));
    report("  emptying the search", timeRuns(kRuns, emptySearch, [&] { typeAndPaint(QStringLiteral("7")); }));
}

// The window starts logged out; the contacts button asks for the password, fills the contact list and the
// contact chooser and shows the screen.
void benchmarkContactsScreen(LanguageTexts& lang, const BenchFolders& folders, bool& ok)
{
    // The scripted dialogs answer the password prompt the window raises, so the runs need no user.
    quorvel::test::ScriptedDialogs dialogs;
    quorvel::ui::MainWindowOptions options;
    options.folders = &folders;
    options.animations = false;
    options.isFileTypeRegistered = [](const QString&) { return false; };
    quorvel::ui::MainWindow form(lang, dialogs, options);
    form.resize(1024, 700);
    auto* pages = form.findChild<QStackedWidget*>(QStringLiteral("pages"));
    QWidget* startPage = form.findChild<QWidget*>(QStringLiteral("startPage"));
    QWidget* contactsPage = form.findChild<QWidget*>(QStringLiteral("contactsPage"));
    QCoreApplication::processEvents();
    const auto openScreen = [&] {
        QTest::mouseClick(form.findChild<QWidget*>(QStringLiteral("contactsToolButton")), Qt::LeftButton);
        QCoreApplication::processEvents();
        form.repaint();
    };
    // Clearing the password logs the window out and going back to the start page undoes the last
    // run, so each run passes through the login; the answer is queued before the click that asks
    // for it.
    report("open the contacts screen: login, both lists filled", timeRuns(kRuns, [&] {
               form.store()->contacts().setContactsPassword(QString());
               pages->setCurrentWidget(startPage);
               dialogs.answerPassword(kPassword);
               openScreen();
           }));
    // The password stays set here, so these runs measure only showing the screen and refilling it.
    report("open the contacts screen again while logged in", timeRuns(kRuns, [&] {
               pages->setCurrentWidget(startPage);
               openScreen();
           }));
    const int rows = contactsPage->findChild<QAbstractItemView*>(QStringLiteral("contactList"))->model()->rowCount();
    std::printf("  rows in the list: %d\n", rows);
    // The screen must be showing and its list must hold all 55,002 rows.
    ok = ok && pages->currentWidget() == contactsPage && rows == kEntries + kPersonal + 2;
}

int main(int argc, char** argv)
{
    // Measured without a display as well.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // An optional first argument picks the disk to work on; QTemporaryDir removes the folder and
    // everything in it when main returns.
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QTemporaryDir work(base + QStringLiteral("/quorvel-bench-contacts-XXXXXX"));
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot create a work folder in %s\n", qPrintable(base));
        return 2;
    }

    BenchFolders folders(work.path());
    LanguageTexts lang;
    lang.setDatabaseFile(work.filePath(QStringLiteral("language.db")));
    lang.createLanguageDatabase();
    QuorvelSettings settings(lang, folders);
    // The settings folder is created by hand, since both contacts.db and company.db are written
    // into it before any store exists.
    settings.paths().setupFolders(QString(), false);
    const QString settingsFolder = settings.installedSettingsFolder();
    QDir().mkpath(settingsFolder);
    settings.user().setEmail(kEmail);
    settings.setOrganisationValues(QStringLiteral("Example Ltd"), QStringLiteral("bench"), kCompanyKey,
                                   QStringLiteral("service"), QStringLiteral("Help Desk"));

    std::printf("quorvel contact store: %d company entries, %d members (largest group %d), %d personal contacts\n",
                kEntries, kMembers, kLargestGroupMembers, kPersonal);

    QElapsedTimer setup;
    setup.start();
    const QString listFile = work.filePath(QStringLiteral("company.cpwl"));
    // The company list is written with the same password derived from kEmail and kCompanyKey that
    // installCompanyList receives below.
    writeCompanyList(companyList(), listFile, companyListPassword(kEmail, kCompanyKey));
    std::printf("%-52s %8.1f ms\n", "write the company list (company-list tool)", setup.nsecsElapsed() / 1e6);
    const QString contactsDb = settingsFolder + QStringLiteral("/contacts.db");
    createPersonalContacts(contactsDb);

    // The store starts with no contacts file or password; both are set just after, once the
    // personal database exists.
    auto store = ContactStore::create(QString(), QString(), settings, lang);
    if (!store)
        return 1;
    store->contacts().setContactsDatabase(contactsDb);
    store->contacts().setContactsPassword(kPassword);
    const QString companyDb = settingsFolder + QStringLiteral("/company.db");
    store->contacts().setCompanyDatabase(companyDb);
    setup.restart();
    if (!store->exchange().installCompanyList(listFile, companyListPassword(kEmail, kCompanyKey), companyDb)) {
        std::fprintf(stderr, "the company list did not install\n");
        return 1;
    }
    std::printf("%-52s %8.1f ms\n", "install the company list", setup.nsecsElapsed() / 1e6);

    ContactListModel list;
    bool ok = true;
    // Each run opens the encrypted contacts file with its password, so the time is mostly deriving
    // the key.
    report("open an encrypted file (key derivation)",
           timeRuns(kRuns, [&] { ok = store->contacts().canOpen(contactsDb, kPassword) && ok; }));
    {
        // Released after the timing, as a store lives as long as the window.
        std::vector<std::unique_ptr<ContactStore>> fresh;
        std::vector<std::unique_ptr<ContactListModel>> freshLists;
        // Every run builds a new store and model and keeps both, so each run is a first load
        // rather than a reload of a store already filled.
        report("first rebuild + fill of a new store (copies the list)", timeRuns(kRuns, [&] {
                   fresh.push_back(ContactStore::create(contactsDb, kPassword, settings, lang));
                   freshLists.push_back(std::make_unique<ContactListModel>());
                   ContactDatabase& contacts = fresh.back()->contacts();
                   contacts.setCompanyDatabase(companyDb);
                   ok = contacts.loadContactList() && contacts.fillContactList(*freshLists.back()) && ok;
               }));
    }
    // The same store and model are reused, so these runs show the warm cost next to the cold one
    // above.
    report("LoadContactList + FillContactList", timeRuns(kRuns, [&] {
               ok = store->contacts().loadContactList() && store->contacts().fillContactList(list) && ok;
           }));
    std::printf("  rows in the contact list: %lld\n", static_cast<long long>(list.rowCount()));
    report("  of which LoadContactList", timeRuns(kRuns, [&] { ok = store->contacts().loadContactList() && ok; }));
    report("  of which FillContactList", timeRuns(kRuns, [&] { ok = store->contacts().fillContactList(list) && ok; }));
    report("RefreshContactList (also re-opens contacts.db)",
           timeRuns(kRuns, [&] { ok = store->contacts().refreshContactList(list) && ok; }));

    ContactListModel members;
    report("FillGroupMembers of the largest group", timeRuns(kRuns, [&] {
               // The model is cleared before each fill so the rows do not pile up over the runs
               // and the count checked at the end stays 20,000.
               members.clear();
               ok = store->contacts().fillGroupMembers(1, members) && ok;
           }));
    std::printf("  members listed: %lld\n", static_cast<long long>(members.rowCount()));

    benchmarkSearch(*store, ok);
    // The user, language and language version are saved so the window opened below starts with a
    // complete profile.
    settings.user().setFirstName(QStringLiteral("Bench"));
    settings.user().setLastName(QStringLiteral("Mark"));
    settings.setLanguage(QStringLiteral("english"));
    settings.setLanguageVersion(QuorvelSettings::kBuiltInLanguageVersion);
    settings.saveSettings();
    {
        // The window reads the organisation values from the deployment file beside the program.
        QDir().mkpath(folders.programFolder());
        QFile ini(folders.programFolder() + QStringLiteral("/organisation.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return 2;
        // These are the same organisation values set through setOrganisationValues, with the same
        // company key used for the list's password.
        ini.write("[Organisation]\nCompany=Example Ltd\nUserId=bench\nCompanyKey=" + kCompanyKey.toUtf8()
                  + "\nServiceKey=service\nServiceKeyCaption=Help Desk\n");
    }
    // The measured store is freed before the window, which opens the same databases through a
    // store of its own.
    store.reset();
    benchmarkContactsScreen(lang, folders, ok);
    std::printf("peak resident memory: %ld MiB\n", peakRssMiB());
    // The final check needs every step to have succeeded, the working list to hold 55,002 rows and
    // the largest group to list all 20,000 members.
    if (!ok || list.rowCount() != kEntries + kPersonal + 2 || members.rowCount() != kLargestGroupMembers) {
        std::fprintf(stderr, "unexpected result\n");
        return 1;
    }
    return 0;
}
