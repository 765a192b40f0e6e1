#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace quorvel::data {

// How an operation of the contact database or its files ended. The data layer only reports; the window turns an
// outcome into words.
struct ContactOutcome
{
    enum class Kind {
        Done,
        // No contact database is open: no password is held, or "contacts.db" is missing or does not open.
        NotLoggedIn,
        // `path` does not exist.
        FileMissing,
        // `path` does not open with the password given: a wrong password or a damaged file.
        DoesNotOpen,
        // `path` opens but is not a contact file of the kind expected; `reason` says what is wrong with it.
        NotAContactFile,
        // An empty password would leave contacts unencrypted on disk.
        PasswordRequired,
        // Copying, renaming, removing or writing `path` failed; `reason` is the system's reason.
        FileStep,
        // A statement on `path` failed; `reason` is the database's message.
        Statement,
        // The installed company list `path` did not open and was taken out of use (kept in the backup folder as
        // "err_company.cpwl" when that copy could be made); `reason` says why it did not open.
        CompanyListUnreadable,
    };

    Kind kind = Kind::Done;
    QString path;
    QString reason;

    static ContactOutcome done() { return {}; }
    static ContactOutcome failed(Kind kind, const QString& path = QString(), const QString& reason = QString())
    {
        return {kind, path, reason};
    }

    bool ok() const { return kind == Kind::Done; }
    explicit operator bool() const { return ok(); }
};

// A rebuild of the working list: whether it succeeded, and the company list it had to drop on the way (a rebuild
// without the company list still succeeds).
struct ListRebuild
{
    ContactOutcome outcome;
    std::optional<ContactOutcome> droppedCompanyList;

    bool ok() const { return outcome.ok(); }
    explicit operator bool() const { return ok(); }
};

// Raised inside the contact operations and turned into their outcome where they return.
class ContactFailure : public std::runtime_error
{
public:
    explicit ContactFailure(ContactOutcome outcome)
        : std::runtime_error((outcome.path + QStringLiteral(": ") + outcome.reason).toStdString())
        , m_outcome(std::move(outcome))
    {
    }
    const ContactOutcome& outcome() const { return m_outcome; }

private:
    ContactOutcome m_outcome;
};

} // namespace quorvel::data
