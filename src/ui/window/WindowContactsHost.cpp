#include "window/WindowContactsHost.h"

#include "ContactListModel.h"
#include "ContactStore.h"
#include "FileUtils.h"
#include "QuorvelSettings.h"
#include "contacts/ContactChooserDrawer.h"
#include "contacts/ContactToolsDrawer.h"
#include "contacts/ContactsPage.h"
#include "widgets/PageWidgets.h"
#include "window/MainWindow.h"

#include <QTimer>

namespace quorvel::ui {

WindowContactsHost::WindowContactsHost(const Parts& parts)
    : m_parts(parts)
    , m_window(parts.window)
    , m_reveal([&window = parts.window](const QString& path) {
        platform::showInExplorer(
            path,
            tellNothingOpened(
                window.userDialogs(), [&window](int number) { return window.languageText(number); }, path));
    })
{
}

bool WindowContactsHost::openContactDatabase()
{
    return m_window.openContactDatabase();
}

bool WindowContactsHost::importCompanyList(const QString& path)
{
    data::QuorvelSettings* settings = m_window.settings();
    data::ContactStore* store = m_window.store();
    if (!settings || !store)
        return false;
    const QString key = settings->user().email() + settings->companyKey();
    if (!store->canOpen(path, key))
        return false;
    if (!store->installCompanyList(path, key, settings->paths().companyDb()))
        return false;
    store->setCompanyPassword(key);
    store->refreshContactList(*m_parts.contactsPage.m_contactList->contactModel());
    store->refreshContactList(*m_parts.contactChooser.m_chooserList->contactModel());
    return true;
}

DatabaseLogin* WindowContactsHost::login()
{
    return m_window.login();
}

void WindowContactsHost::resetWorkScreens()
{
    m_window.resetWorkScreens();
}

void WindowContactsHost::showScreen(QWidget* page)
{
    m_parts.pages.slideTo(page);
}

void WindowContactsHost::showStartScreen()
{
    m_parts.pages.slideTo(&m_parts.startPage, true);
}

bool WindowContactsHost::isScreenShowing(const QWidget* page) const
{
    return m_parts.pages.currentWidget() == page;
}

void WindowContactsHost::stopPasswordTimeout()
{
    m_parts.passwordTimer.stop();
}

void WindowContactsHost::revealFile(const QString& path)
{
    if (m_reveal)
        m_reveal(path);
}

QWidget* WindowContactsHost::dialogParent()
{
    return &m_window;
}

ContactsPage& WindowContactsHost::contactsPage()
{
    return m_parts.contactsPage;
}

ShareContactsPage& WindowContactsHost::exportUserPage()
{
    return m_parts.exportUserPage;
}

ContactToolsDrawer& WindowContactsHost::contactTools()
{
    return m_parts.contactTools;
}

ContactChooserDrawer& WindowContactsHost::contactChooser()
{
    return m_parts.contactChooser;
}

} // namespace quorvel::ui
