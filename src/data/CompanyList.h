#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace quorvel::data {

// One entry of a company list: a person or group with the password the organisation gives it.
struct CompanyEntry
{
    qint64 id = 0;
    QString firstName;
    QString lastName;
    QString company;
    QString password;
    QString userId;
    qint64 type = 2; // a company entry
};

// A member of an entry (its group), listed on the members page.
struct CompanyMember
{
    QString firstName;
    QString lastName;
    QString division;
    QString function;
    QString email;
    QString phone1;
    QString phone2;
    qint64 groupId = 0; // id of its entry
};

struct CompanyListContent
{
    QList<CompanyEntry> entries;
    QList<CompanyMember> members;
};

// Input that cannot become a company list; problems() names file and line of each bad row.
class CompanyListError : public std::runtime_error
{
public:
    explicit CompanyListError(const QStringList& problems);
    QStringList problems() const { return m_problems; }

private:
    QStringList m_problems;
};

// The password of a company list: the user's e-mail address followed by the company key.
QString companyListPassword(const QString& email, const QString& companyKey);

// The columns of the two CSV files (UTF-8, RFC 4180, a header row naming the columns in any order).
QStringList companyEntryColumns(); // id,firstname,lastname,company,pw,uid,t
QStringList companyMemberColumns(); // firstname,lastname,division,function,email,phone1,phone2,FK_G

// Reads and checks the entries and members files. Raises CompanyListError listing every bad row.
//   entries: id a unique whole number above 0; firstname and pw not blank; uid empty or a valid user ID;
//            t empty (2) or 0 to 4
//   members: FK_G the id of an entry; firstname or lastname not blank
CompanyListContent readCompanyListCsv(const QString& entriesFile, const QString& membersFile);

// Writes a company list (".cpwl": tables pw and users) encrypted under the password. The file appears complete or
// not at all: it is written beside its target and renamed into place once it opens. Raises std::runtime_error.
void writeCompanyList(const CompanyListContent& content, const QString& listFile, const QString& password);

} // namespace quorvel::data
