#pragma once

#include "Contact.h"
#include "ContactDatabase.h"
#include "ContactExchange.h"
#include "ContactOutcome.h"

#include <memory>

namespace quorvel::data {

class ContactFiles;
class QuorvelSettings;
class LanguageTexts;

// What the window keeps of the contacts while it runs: the contact database with its working list, and the
// exchange files, backups and company list that work on it. It has no operations of its own.
class ContactStore
{
public:
    // Opens the connections (an empty path: a private in-memory database); raises DbError.
    ContactStore(const QString& contactsDbPath, const QString& password, const QuorvelSettings& settings,
                 LanguageTexts& lang);
    // As the constructor; no store when the connections cannot be made.
    static std::unique_ptr<ContactStore> create(const QString& contactsDbPath, const QString& password,
                                                const QuorvelSettings& settings, LanguageTexts& lang);

    ContactDatabase& contacts() { return m_contacts; }
    ContactExchange& exchange() { return m_exchange; }

    // The file steps of both (tests replace single steps to make them fail); null restores the real ones.
    void setFileSteps(std::shared_ptr<ContactFiles> files);

private:
    ContactDatabase m_contacts;
    ContactExchange m_exchange;
};

} // namespace quorvel::data
