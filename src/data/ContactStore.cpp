/*
 * Owns the contact database together with the exchange built on it, and creates both at once.
 */
#include "ContactStore.h"

#include "ContactFiles.h"

namespace quorvel::data {

ContactStore::ContactStore(const QString& contactsDbPath, const QString& password, const QuorvelSettings& settings,
                           LanguageTexts& lang)
    : m_contacts(contactsDbPath, password, settings, lang)
    , m_exchange(m_contacts)
{
}

std::unique_ptr<ContactStore> ContactStore::create(const QString& contactsDbPath, const QString& password,
                                                   const QuorvelSettings& settings, LanguageTexts& lang)
{
    try {
        return std::make_unique<ContactStore>(contactsDbPath, password, settings, lang);
    } catch (const DbError&) {
        // A database error while constructing gives null instead of an exception; other exceptions
        // pass through.
        return nullptr;
    }
}

void ContactStore::setFileSteps(std::shared_ptr<ContactFiles> files)
{
    // Both parts share one ContactFiles, so a step replaced in a test takes effect in each.
    m_contacts.setFileSteps(files);
    m_exchange.setFileSteps(std::move(files));
}

} // namespace quorvel::data
