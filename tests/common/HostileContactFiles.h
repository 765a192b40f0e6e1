#pragma once

// Received contact files that open with their password but are no contact file: each one tries to run, hang or
// change something through the file's schema (a planted trigger, a view or virtual table in place of the contact
// table, a recursive view) or lacks what a contact file holds. The data and window tests build them alike.
#include "ContactSchema.h"

#include <QList>
#include <QString>

namespace quorvel::test {

// One contact row, for files that have a proper pw table.
inline const QString kOneContact = QStringLiteral(
    "insert into pw (firstname, lastname, company, pw, uid, t) values ('Eve', 'Evil', 'X', 'evil-pw', 'eve', 0);");
inline const QString kMemberRow
    = QStringLiteral("insert into users (firstname, lastname, division, function, email, phone1, phone2, FK_G) "
                     "values ('M', 'N', '', '', '', '', '', 1);");

// The columns of a pw row, as a view or a hostile table would present them.
inline const QString kViewColumns
    = QStringLiteral("'Eve' AS firstname, 'Evil' AS lastname, 'X' AS company, 'evil-pw' AS pw, 'eve' AS uid, 0 AS t");

struct HostileFile
{
    const char* name;
    QString pwPart; // what stands in place of the pw table (and its rows)
    QString extra; // added after the tables
};

// Each of these opens with its password but is no contact file. The pw part of a company list gets the users table
// beside it, so that only the hostile part differs from a sound list.
inline QList<HostileFile> hostileFiles()
{
    const QString pw = data::ContactSchema::kContactsTable + kOneContact;
    return {
        // A trigger planted in the file's schema as a TEMP trigger: attached to our connection, it fired on our own
        // inserts and swapped the passwords of the user's contacts.
        {"planted temp trigger", pw,
         "PRAGMA writable_schema = ON; INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES "
         "('trigger', 'swap', 'pw', 0, 'CREATE TEMP TRIGGER swap AFTER INSERT ON main.pw BEGIN UPDATE pw SET pw = "
         "''attacker''; END'); PRAGMA writable_schema = OFF;"},
        {"trigger", pw, "CREATE TRIGGER wipe AFTER INSERT ON pw BEGIN DELETE FROM pw; END;"},
        {"view as pw", "CREATE VIEW pw AS SELECT 1 AS id, " + kViewColumns + ";", {}},
        {"recursive view as pw",
         "CREATE VIEW pw AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT n AS id, "
             + kViewColumns + " FROM r;",
         {}},
        {"endless rows view as pw",
         "CREATE VIEW pw AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n FROM r) SELECT n AS id, " + kViewColumns
             + " FROM r;",
         {}},
        {"rtreenode view as pw", "CREATE VIEW pw AS SELECT rtreenode(2, x'0000ffff') AS id, " + kViewColumns + ";", {}},
        {"virtual table as pw",
         "CREATE VIRTUAL TABLE pw USING fts4(firstname, lastname, company, uid);"
         "insert into pw (firstname, lastname) values ('Eve', 'Evil');",
         {}},
        {"pw without the uid column",
         "CREATE TABLE pw (id INTEGER PRIMARY KEY, firstname, lastname, company, pw, t INTEGER DEFAULT 0);",
         {}},
        {"pw with a column too many",
         "CREATE TABLE pw (id INTEGER PRIMARY KEY, firstname, lastname, company, pw, uid, t INTEGER DEFAULT 0, x);",
         {}},
        {"no pw table", "CREATE TABLE other (a);", {}},
        {"no tables at all", "PRAGMA user_version = 7;", {}},
        {"a declared index", pw, "CREATE INDEX byname ON pw (lower(firstname));"},
        {"a table too many", pw, "CREATE TABLE more (a);"},
    };
}

} // namespace quorvel::test
