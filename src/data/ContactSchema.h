#pragma once

#include "ReceivedDatabase.h"

#include <QString>
#include <QStringList>

// The tables and statements of the contact databases. The table layouts are shared with other installations and
// with company lists made by organisations, so they stay exactly as they are.
namespace quorvel::data::ContactSchema {

// "contacts.db", exchange files and the pw table of a company list.
inline const QString kContactsTable
    = QStringLiteral("CREATE TABLE pw (id\tINTEGER PRIMARY KEY, firstname, lastname, company, pw, uid, t INTEGER "
                     "DEFAULT 0);");

// The working list in memory.
inline const QString kWorkingContactsTable
    = QStringLiteral("CREATE TABLE pw (id\tINTEGER PRIMARY KEY, firstname, lastname, company, pw, uid, t INTEGER "
                     "DEFAULT 0, oldid INTEGER, source);");
inline const QString kWorkingMembersTable = QStringLiteral(
    "CREATE TABLE users (id, firstname, lastname, division, function, email, phone1, phone2, GroupID);");

// The members table of a company list; FK_G is the id of the member's group in its pw table.
inline const QString kCompanyMembersTable = QStringLiteral(
    "CREATE TABLE users (firstname, lastname, division, function, email, phone1, phone2, FK_G INTEGER);");

inline const QString kInsertContact
    = QStringLiteral("insert into pw (firstname, lastname, pw, company, t, uid) values(:fn, :ln, :pw, :company, :t, "
                     ":uid)");
inline const QString kInsertWorkingContact
    = QStringLiteral("insert into pw (firstname, lastname, company, pw, uid, t, oldid, source) values (:fn, :ln, "
                     ":cmpy, :pw, :uid, :t, :oldid, :src)");
// The same with the list id given, so that ids stay the same from one rebuild to the next.
inline const QString kInsertNumberedWorkingContact
    = QStringLiteral("insert into pw (id, firstname, lastname, company, pw, uid, t, oldid, source) values (:id, :fn, "
                     ":ln, :cmpy, :pw, :uid, :t, :oldid, :src)");
inline const QString kInsertWorkingMember
    = QStringLiteral("INSERT into users (firstname, lastname, division, function, email, phone1, phone2, GroupID) "
                     "values(:fn, :ln, :div, :func, :mail, :p1, :p2, :GID)");

// Connection settings of "contacts.db", exchange files and company lists.
inline const QStringList kFileSettings {
    QStringLiteral("DriverID=SQLite"),     QStringLiteral("Encrypt=aes-256"),    QStringLiteral("StringFormat=Unicode"),
    QStringLiteral("OpenMode=CreateUTF8"), QStringLiteral("JournalMode=Delete"), QStringLiteral("SharedCache=False"),
    QStringLiteral("LockingMode=Normal"),
};
// Connection settings of the working list.
inline const QStringList kMemorySettings {
    QStringLiteral("DriverID=SQLite"),
    QStringLiteral("StringFormat=Unicode"),
    QStringLiteral("JournalMode=Delete"),
};

// What a received file has to hold. A contact file (".pwl", a backup, "contacts.db"): the pw table. A company list
// (".cpwl", "company.db"): the pw and users tables. Any of them: the pw table and perhaps the users table.
inline QList<ExpectedTable> contactFileTables()
{
    static const QList<ExpectedTable> tables = ReceivedDatabase::tablesCreatedBy(kContactsTable);
    return tables;
}
inline QList<ExpectedTable> companyListTables()
{
    static const QList<ExpectedTable> tables = ReceivedDatabase::tablesCreatedBy(kContactsTable + kCompanyMembersTable);
    return tables;
}
inline QList<ExpectedTable> anyContactFileTables()
{
    static const QList<ExpectedTable> tables = [] {
        QList<ExpectedTable> any = companyListTables();
        for (ExpectedTable& table : any)
            table.optional = table.name != QStringLiteral("pw");
        return any;
    }();
    return tables;
}

} // namespace quorvel::data::ContactSchema
