// The company-list tool: reading the two CSV files, writing the list, and the quorvel-cli command around them.
#include "ContactFixture.h"

#include "ContactSchema.h"

#include <QProcess>

using namespace contact_test;

namespace {

const QByteArray kGroupsHeader = "id,firstname,lastname,company,pw,uid,t\n";
const QByteArray kMembersHeader = "firstname,lastname,division,function,email,phone1,phone2,FK_G\n";

// Fixture on top of the contact store fixture. Its helpers write the two CSV inputs into the test
// folder under the fixed names GROUPS.csv and MEMBERS.csv, so the library reader and the
// command-line tool read the same files. Each call overwrites what an earlier call wrote.
class CompanyListTest : public ContactStoreTest
{
protected:
    QString groups(const QByteArray& text)
    {
        writeBytes(path("GROUPS.csv"), text);
        return path("GROUPS.csv");
    }
    QString members(const QByteArray& text)
    {
        writeBytes(path("MEMBERS.csv"), text);
        return path("MEMBERS.csv");
    }

    // Writes both files and runs the reader, returning the problems carried by a thrown
    // CompanyListError. An empty list means nothing was thrown, that is, both files were accepted.
    QStringList problemsOf(const QByteArray& groupsText, const QByteArray& membersText)
    {
        try {
            readCompanyListCsv(groups(groupsText), members(membersText));
        } catch (const CompanyListError& error) {
            return error.problems();
        }
        return {};
    }

    // Result of one run of the command-line tool, with standard output and standard error decoded
    // as UTF-8.
    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // Starts the executable named by the QUORVEL_CLI environment variable with "company-list" as
    // its first argument, then waits up to 60 seconds. If it does not finish in time, the failure
    // is recorded but whatever was read is still returned.
    Run cli(const QStringList& arguments)
    {
        QProcess process;
        process.start(qEnvironmentVariable("QUORVEL_CLI"), QStringList {"company-list"} + arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // The key line ends in CR LF and is followed by a second line. The command tests still expect
    // a list that opens with the company password, so the tool must take only the first line
    // without its line break. The two CSV paths follow the options as positional arguments.
    QStringList cliArguments(const QString& out)
    {
        writeBytes(path("company.key"), kCompanyKey.toUtf8() + "\r\nsecond line is ignored\n");
        return {"--email", kEmail, "--company-key-file", path("company.key"),
                "--out",   out,    path("GROUPS.csv"),   path("MEMBERS.csv")};
    }
};

TEST_F(CompanyListTest, CsvFollowsRfc4180)
{
    // A byte order mark, CR LF, columns in another order, quoted commas, quotes and line breaks, an empty line.
    const QByteArray groupsCsv = "\xEF\xBB\xBFt,id,firstname,lastname,company,pw,uid\r\n"
                                 ",1,\"Sales, North\",,\"The \"\"Best\"\" Co\",\"p,w\"\"1\",sales_n\r\n"
                                 "\r\n"
                                 "1,2,Ünïcode Team,,Ørg,pw2,\r\n";
    // The members file puts FK_G first, holds a quoted last name with a bare LF inside, and its
    // last row has no final line break.
    const QByteArray membersCsv = "FK_G,firstname,lastname,division,function,email,phone1,phone2\n"
                                  "1,Anna,\"Multi\nLine\",,,a@example.org,,\n"
                                  "2,Bo,,,,,,";
    const CompanyListContent content = readCompanyListCsv(groups(groupsCsv), members(membersCsv));
    ASSERT_EQ(content.entries.size(), 2);
    const CompanyEntry& sales = content.entries[0];
    EXPECT_EQ(sales.id, 1);
    EXPECT_EQ(sales.firstName, "Sales, North");
    EXPECT_EQ(sales.company, "The \"Best\" Co");
    EXPECT_EQ(sales.password, "p,w\"1");
    EXPECT_EQ(sales.userId, "sales_n");
    EXPECT_EQ(sales.type, ContactType::CompanyEntry) << "an empty t is a company entry";
    EXPECT_EQ(content.entries[1].firstName, "Ünïcode Team");
    // A t of 1 reads as a group, and an empty uid is accepted. The empty line between the group
    // rows is skipped, so only two entries result.
    EXPECT_EQ(content.entries[1].type, ContactType::Group);
    ASSERT_EQ(content.members.size(), 2);
    EXPECT_EQ(content.members[0].lastName, "Multi\nLine");
    EXPECT_EQ(content.members[0].email, "a@example.org");
    EXPECT_EQ(content.members[0].groupId, 1);
    EXPECT_EQ(content.members[1].groupId, 2);
}

TEST_F(CompanyListTest, BadRowsAreNamedByFileAndLine)
{
    struct Case
    {
        const char* name;
        QByteArray groups;
        QByteArray members;
        QString expected; // a problem that must be reported
    };
    // A valid group with id 1, so member cases can point FK_G at it and only the members file is
    // at fault.
    const QByteArray okGroup = kGroupsHeader + "1,Sales,,Co,pw,sales,2\n";
    const QByteArray okMembers = kMembersHeader + "Anna,A,,,,,,1\n";
    const Case cases[] = {
        {"id not a number", kGroupsHeader + "x,Sales,,Co,pw,s,2\n", kMembersHeader, "GROUPS.csv:2: id \"x\""},
        {"id zero", kGroupsHeader + "0,Sales,,Co,pw,s,2\n", kMembersHeader, "GROUPS.csv:2: id \"0\""},
        {"id twice", okGroup + "1,Board,,Co,pw,b,2\n", kMembersHeader, "GROUPS.csv:3: id 1 is already used in line 2"},
        {"no first name", kGroupsHeader + "1, ,,Co,pw,s,2\n", kMembersHeader, "GROUPS.csv:2: firstname is empty"},
        {"no password", kGroupsHeader + "1,Sales,,Co,,s,2\n", kMembersHeader, "GROUPS.csv:2: pw is empty"},
        {"bad user ID", kGroupsHeader + "1,Sales,,Co,pw,a.b,2\n", kMembersHeader, "GROUPS.csv:2: uid \"a.b\""},
        {"bad type", kGroupsHeader + "1,Sales,,Co,pw,s,9\n", kMembersHeader, "GROUPS.csv:2: t \"9\""},
        {"too few fields", kGroupsHeader + "1,Sales,,Co,pw\n", kMembersHeader,
         "GROUPS.csv:2: 5 fields where the header names 7"},
        {"missing column", "id,firstname,lastname,company,pw,uid\n", kMembersHeader,
         "GROUPS.csv:1: column \"t\" is missing"},
        {"unknown column", "id,firstname,lastname,company,pw,uid,t,extra\n", kMembersHeader,
         "GROUPS.csv:1: unknown column \"extra\""},
        {"quote in a plain field", kGroupsHeader + "1,Sa\"les,,Co,pw,s,2\n", kMembersHeader,
         "GROUPS.csv:2: a double quote inside a field that is not quoted"},
        {"unclosed quote", okGroup, kMembersHeader + "Anna,\"A,,,,,,1\n\nBo,B,,,,,,1\n",
         "MEMBERS.csv:2: a quoted field is not closed"},
        {"text after a quote", okGroup, kMembersHeader + "Anna,\"A\"x,,,,,,1\n",
         "MEMBERS.csv:2: text after the closing quote of a field"},
        {"member of no entry", okGroup, kMembersHeader + "Anna,A,,,,,,7\n",
         "MEMBERS.csv:2: FK_G \"7\" is not the id of an entry"},
        {"member without a name", okGroup, okMembers + " , ,,,,,,1\n",
         "MEMBERS.csv:3: firstname and lastname are both empty"},
        {"empty file", "", okMembers, "GROUPS.csv: has no header row"},
        {"not UTF-8", okGroup, kMembersHeader + "Ann\xE9,A,,,,,,1\n", "MEMBERS.csv: is not UTF-8 text"},
    };
    for (const Case& c : cases) {
        const QStringList problems = problemsOf(c.groups, c.members);
        bool found = false;
        // A case passes only if some problem holds the expected text and also starts with the test
        // folder path. This means every problem must name its file by full path.
        for (const QString& problem : problems)
            found = found || (problem.contains(c.expected) && problem.startsWith(m_dir.path()));
        EXPECT_TRUE(found) << c.name << ": " << qPrintable(problems.join(" | "));
    }
}

TEST_F(CompanyListTest, EveryBadRowIsReported)
{
    // Row 1 lacks pw and row 3 lacks firstname; row 2 is valid. Exactly two problems means reading
    // goes on after a bad row and a good row adds none.
    const QStringList problems
        = problemsOf(kGroupsHeader + "1,Sales,,Co,,s,2\n2,Board,,Co,pw,b,2\n3,,,Co,pw,c,2\n", kMembersHeader);
    EXPECT_EQ(problems.size(), 2) << qPrintable(problems.join(" | "));
}

TEST_F(CompanyListTest, WrittenListHasTheTablesTheStoreReads)
{
    const QString list = writeCompanyList(sampleCompanyList());
    EXPECT_FALSE(opensWith(list, kEmail)) << "the e-mail address alone is not the password";
    ASSERT_TRUE(opensWith(list, companyPassword()));
    DbConnection connection(ContactSchema::kFileSettings);
    connection.setDatabase(list);
    connection.setPassword(companyPassword());
    // Ordered by name, the contacts table comes before the members table. SQLite keeps each CREATE
    // statement without the semicolon the schema constants end with, hence the appended ";".
    DbQuery schema(connection, "select name, sql from sqlite_master where type = 'table' order by name");
    schema.open();
    ASSERT_EQ(schema.rowCount(), 2);
    EXPECT_EQ(schema.fieldText("sql") + ";", ContactSchema::kContactsTable);
    schema.next();
    EXPECT_EQ(schema.fieldText("sql") + ";", ContactSchema::kCompanyMembersTable);
    // With an empty key the writer throws, and the test expects no file at the target afterwards.
    EXPECT_THROW(quorvel::data::writeCompanyList(sampleCompanyList(), path("plain.cpwl"), QString()),
                 std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(path("plain.cpwl")));
}

TEST_F(CompanyListTest, CommandBuildsAListThatInstallsAndLists)
{
    // Sales has an empty t, so it is a company entry; Board has t 2. Each entry gets one member
    // through FK_G.
    groups(kGroupsHeader + "10,Sales,,Example Ltd,sales-pw,sales,\n20,Board,,Example Ltd,board-pw,board,2\n");
    members(kMembersHeader + "Zoe,Zeller,North,Lead,zoe@example.org,,,10\nCarl,Chair,,,,,,20\n");
    const QString out = path("out/example.cpwl");
    QDir().mkpath(path("out"));
    const Run run = cli(cliArguments(out));
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains("2 entries, 2 members")) << qPrintable(run.out);
    // The output folder must hold the list and nothing else, so no side or temporary file may be
    // left.
    EXPECT_EQ(filesIn(path("out")), QStringList({"example.cpwl"}));

    ASSERT_TRUE(m_store->exchange().installCompanyList(out, companyPassword(), companyDb()));
    // The installed entries show next to the built-in "quorvel 256" row, sorted by name. Member
    // names end in a line break.
    EXPECT_EQ(column(refreshedList(), ItemObject::Name), QStringList({"Board", "quorvel 256", "Sales"}));
    ContactListModel membersList;
    ASSERT_TRUE(m_store->contacts().fillGroupMembers(10, membersList));
    EXPECT_EQ(column(membersList, ItemObject::Name), QStringList({"Zoe Zeller\n"}));
}

TEST_F(CompanyListTest, CommandWritesNoListForBadInput)
{
    // Both files are faulty: Sales has no pw, and FK_G 11 names no entry. The run must exit with
    // 2, report each problem with its full path and line, and leave the earlier file at the output
    // path unchanged.
    groups(kGroupsHeader + "10,Sales,,Example Ltd,,sales,\n");
    members(kMembersHeader + "Zoe,Zeller,,,,,,11\n");
    const QString out = path("out.cpwl");
    writeBytes(out, "an earlier list");
    const Run run = cli(cliArguments(out));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(path("GROUPS.csv") + ":2: pw is empty")) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(path("MEMBERS.csv") + ":2: FK_G")) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains("no company list was written"));
    EXPECT_EQ(fileBytes(out), "an earlier list");
}

TEST_F(CompanyListTest, CommandUsage)
{
    groups(kGroupsHeader);
    members(kMembersHeader);
    QStringList arguments = cliArguments(path("x.cpwl"));
    // The value is removed before the option, so the index of "--email" is still right for the
    // second removal.
    arguments.removeAt(arguments.indexOf("--email") + 1);
    arguments.removeAt(arguments.indexOf("--email"));
    EXPECT_EQ(cli(arguments).exitCode, 2);

    // A key file holding only a line break counts as holding no key. The run exits with 2 and
    // writes no output.
    writeBytes(path("empty.key"), "\n");
    arguments = cliArguments(path("x.cpwl"));
    arguments[arguments.indexOf("--company-key-file") + 1] = path("empty.key");
    const Run noKey = cli(arguments);
    EXPECT_EQ(noKey.exitCode, 2);
    EXPECT_TRUE(noKey.err.contains("holds no key"));
    EXPECT_FALSE(QFileInfo::exists(path("x.cpwl")));

    // Help exits with 0 and prints both header rows the reader expects.
    const Run help = cli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("id,firstname,lastname,company,pw,uid,t"));
    EXPECT_TRUE(help.out.contains("firstname,lastname,division,function,email,phone1,phone2,FK_G"));
}

} // namespace
