#include "window/WindowFileOpener.h"

#include "ContactStore.h"
#include "contacts/ContactsPage.h"
#include "decrypt/DecryptPage.h"
#include "encrypt/EncryptPage.h"
#include "widgets/SlideStack.h"
#include "window/MainWindow.h"

#include <QFileInfo>
#include <QStackedWidget>

namespace quorvel::ui {
namespace {

const QStringList kDocumentTypes = {QStringLiteral("aes"), QStringLiteral("pwl"), QStringLiteral("cpwl")};

} // namespace

WindowFileOpener::WindowFileOpener(MainWindow& window)
    : m_window(window)
{
}

void WindowFileOpener::openFiles(const QStringList& paths)
{
    // A package or a list opens on its screen; any other file is attached to the message being written.
    QStringList attachments;
    QString document;
    for (const QString& path : paths) {
        const QFileInfo file(path);
        if (!file.isFile())
            continue;
        if (kDocumentTypes.contains(file.suffix().toLower()))
            document = document.isEmpty() ? file.absoluteFilePath() : document;
        else
            attachments << file.absoluteFilePath();
    }
    if (!attachments.isEmpty() && m_window.m_settingsFound) {
        m_window.m_pages->setCurrentWidget(m_window.m_encryptPage);
        for (const QString& attachment : attachments)
            m_window.m_encryptPage->addAttachment(attachment);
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
    if (extension == QStringLiteral("aes")) {
        // The same preparation as the decrypt button gives, then the package.
        m_window.m_pages->setCurrentWidget(m_window.m_decryptPage);
        m_window.resetWorkScreens();
        m_window.m_decryptPage->reset();
        m_window.prepareDecryptScreen();
        m_window.m_decryptPage->addPackageToDecrypt(file.absoluteFilePath());
    } else if (extension == QStringLiteral("pwl")) {
        if (!m_window.openContactDatabase())
            return;
        m_window.m_contactsPage->refreshContactLists();
        m_window.m_contactsPage->showContactList();
        m_window.m_pages->setCurrentWidget(m_window.m_contactsPage);
        m_window.m_contactsPage->importPersonalList(file.absoluteFilePath());
    } else if (extension == QStringLiteral("cpwl")) {
        if (!m_window.openContactDatabase())
            return;
        m_window.m_contactsPage->showContactList();
        m_window.m_pages->setCurrentWidget(m_window.m_contactsPage);
        m_window.m_contactsPage->refreshContactLists();
        m_window.m_contactsPage->importCompanyList(file.absoluteFilePath());
    }
}

} // namespace quorvel::ui
