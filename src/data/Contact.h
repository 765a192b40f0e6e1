#pragma once

#include <QString>

namespace quorvel::data {

// Contact types (column t).
namespace ContactType {
constexpr int Person = 0;
constexpr int Group = 1;
constexpr int CompanyEntry = 2;
constexpr int ServiceKey = 3;
constexpr int GlobalTestKey = 4;
} // namespace ContactType

// Where a working-list entry comes from.
namespace ContactSource {
inline const QString Personal = QStringLiteral("p");
inline const QString Company = QStringLiteral("c");
inline const QString BuiltIn = QStringLiteral("L");
} // namespace ContactSource

// The user ID that stands for an unspecified user.
inline const QString kNoSpecifiedUser = QStringLiteral("nsu");

// A contact as it is stored in a pw table: for a group the first name is its name and the company its description.
struct Contact
{
    QString firstName;
    QString lastName;
    QString company;
    QString userId;
    QString password;
    qint64 type = ContactType::Person;

    bool operator==(const Contact&) const = default;
};

// The contact open in the contact editor or chosen on the encrypt and decrypt screens.
struct SelectedContact
{
    QString company;
    QString firstName;
    qint64 id = -1; // list id
    QString lastName;
    qint64 oldId = -1; // id in the source database
    QString password;
    QString source;
    QString userId;
    int contactType = -1;

    void clear();
    // The stored values of the contact.
    Contact contact() const { return {firstName, lastName, company, userId, password, contactType}; }
};

// The contact whose password protects an exported contact file.
struct ExportPassword
{
    QString company;
    QString firstName;
    QString lastName;
    QString password;
    QString userId = kNoSpecifiedUser;

    void clear();
};

} // namespace quorvel::data
