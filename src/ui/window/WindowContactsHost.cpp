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
#include "window/StartPage.h"

#include <QTimer>

namespace quorvel::ui {

WindowContactsHost::WindowContactsHost(MainWindow& window)
    : m_window(window)
    , m_reveal([&window](const QString& path) {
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
    store->refreshContactList(*m_window.m_contactsPage->m_contactList->contactModel());
    store->refreshContactList(*m_window.m_contactChooserDrawer->m_chooserList->contactModel());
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
    m_window.m_pages->slideTo(page);
}

void WindowContactsHost::showStartScreen()
{
    m_window.m_pages->slideTo(m_window.m_startPage, true);
}

bool WindowContactsHost::isScreenShowing(const QWidget* page) const
{
    return m_window.m_pages->currentWidget() == page;
}

void WindowContactsHost::stopPasswordTimeout()
{
    m_window.m_passwordTimer->stop();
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
    return *m_window.m_contactsPage;
}

ShareContactsPage& WindowContactsHost::exportUserPage()
{
    return *m_window.m_exportUserPage;
}

ContactToolsDrawer& WindowContactsHost::contactTools()
{
    return *m_window.m_contactToolsDrawer;
}

ContactChooserDrawer& WindowContactsHost::contactChooser()
{
    return *m_window.m_contactChooserDrawer;
}

} // namespace quorvel::ui
