/*
 * Sorts the files handed to the window into one document and a set of attachments, then sends each
 * to its page. openFiles skips paths that are not regular files, keeps the first file with a
 * document suffix as the document, and attaches the others on the encrypt page. It then passes the
 * document to openFileByType, which chooses the page by suffix; both list types need the contact
 * database open before the contacts page is shown.
 */
#include "window/WindowFileOpener.h"

#include "ContactStore.h"
#include "contacts/ContactsPage.h"
#include "decrypt/DecryptPage.h"
#include "encrypt/EncryptPage.h"
#include "window/MainWindow.h"

#include <QFileInfo>

namespace quorvel::ui {
namespace {

// Suffixes are compared lower-cased, so "Report.AES" counts as a package.
const QStringList kDocumentTypes = {QStringLiteral("aes"), QStringLiteral("pwl"), QStringLiteral("cpwl")};

} // namespace

WindowFileOpener::WindowFileOpener(const Parts& parts)
    : m_parts(parts)
    , m_window(parts.window)
{
}

void WindowFileOpener::openFiles(const QStringList& paths)
{
    // A package or a list opens on its screen; any other file is attached to the message being written.
    QStringList attachments;
    QString document;
    for (const QString& path : paths) {
        const QFileInfo file(path);
        // Folders and missing paths are dropped here, before any page is touched.
        if (!file.isFile())
            continue;
        if (kDocumentTypes.contains(file.suffix().toLower()))
            document = document.isEmpty() ? file.absoluteFilePath() : document;
        else
            attachments << file.absoluteFilePath();
    }
    // Without a profile the attachments are dropped, while a document found alongside them still
    // opens below.
    if (!attachments.isEmpty() && m_window.hasProfile()) {
        m_window.showPage(&m_parts.encryptPage);
        for (const QString& attachment : attachments)
            m_parts.encryptPage.addAttachment(attachment);
    }
    if (!document.isEmpty())
        openFileByType(document);
}

void WindowFileOpener::openFileByType(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return;
    const QString extension = file.suffix().toLower();
    // A suffix outside the three does nothing.
    if (extension == QStringLiteral("aes")) {
        // The same preparation as the decrypt button gives, then the package.
        m_window.showPage(&m_parts.decryptPage);
        m_window.resetWorkScreens();
        m_parts.decryptPage.reset();
        m_window.prepareDecryptScreen();
        m_parts.decryptPage.addPackageToDecrypt(file.absoluteFilePath());
    } else if (extension == QStringLiteral("pwl")) {
        // If the database does not open, the list is not imported and the screen stays as it was.
        if (!m_window.openContactDatabase())
            return;
        m_window.refreshContactList();
        m_window.showContactListPage();
        m_window.showPage(&m_parts.contactsPage);
        m_parts.contactsPage.importPersonalList(file.absoluteFilePath());
    } else if (extension == QStringLiteral("cpwl")) {
        if (!m_window.openContactDatabase())
            return;
        m_window.showContactListPage();
        m_window.showPage(&m_parts.contactsPage);
        m_window.refreshContactList();
        m_parts.contactsPage.importCompanyList(file.absoluteFilePath());
    }
}

} // namespace quorvel::ui
