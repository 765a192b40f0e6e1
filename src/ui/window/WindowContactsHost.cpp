/*
 * Adapts the main window to the interface that the contact pages and drawers bind to. Most calls
 * forward to the window or to the page stack, password timer, chooser or pages held in Parts.
 * connectPages binds the contacts page, share page and tools drawer to this host, then wires their
 * signals to one another. importCompanyList needs a logged-in user. It checks and installs the
 * company list with a key built from the user's email and the company key, then refreshes both
 * contact lists.
 */
#include "window/WindowContactsHost.h"

#include "ContactListModel.h"
#include "ContactStore.h"
#include "FileUtils.h"
#include "QuorvelSettings.h"
#include "contacts/ContactChooserDrawer.h"
#include "contacts/ContactOutcomeText.h"
#include "contacts/ContactToolsDrawer.h"
#include "contacts/ContactsPage.h"
#include "contacts/ShareContactsPage.h"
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
                window.userDialogs(), [&window](TextId number) { return window.languageText(number); }, path));
    })
{
}

bool WindowContactsHost::openContactDatabase()
{
    return m_window.openContactDatabase();
}

data::ContactOutcome WindowContactsHost::importCompanyList(const QString& path)
{
    data::QuorvelSettings* settings = m_window.settings();
    data::ContactStore* store = m_window.store();
    if (!settings || !store)
        return data::ContactOutcome::failed(data::ContactOutcome::Kind::NotLoggedIn);
    // The key is the user's email followed by the company key, so a different email gives a
    // different key.
    const QString key = settings->user().email() + settings->companyKey();
    // Each step returns its own failed outcome at once. The company password is set only after the
    // list has been checked and installed.
    if (const data::ContactOutcome opens = store->contacts().canOpen(path, key); !opens)
        return opens;
    if (const data::ContactOutcome installed
        = store->exchange().installCompanyList(path, key, settings->paths().companyDb());
        !installed)
        return installed;
    store->contacts().setCompanyPassword(key);
    const TextLookup texts = [this](TextId number) { return m_window.languageText(number); };
    // The contacts page's model and the chooser's model are refreshed separately, and each rebuild
    // is reported on its own.
    reportRebuild(store->contacts().refreshContactList(m_parts.contactsPage.contactListModel()), m_window.userDialogs(),
                  texts);
    reportRebuild(store->contacts().refreshContactList(m_parts.contactChooser.contactModel()), m_window.userDialogs(),
                  texts);
    return data::ContactOutcome::done();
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
    // m_reveal is set in the constructor; the check only guards against an empty function.
    if (m_reveal)
        m_reveal(path);
}

QWidget* WindowContactsHost::dialogParent()
{
    return &m_window;
}

ContactChooserDrawer& WindowContactsHost::contactChooser()
{
    return m_parts.contactChooser;
}

void WindowContactsHost::connectPages()
{
    ContactsPage* contacts = &m_parts.contactsPage;
    ShareContactsPage* share = &m_parts.exportUserPage;
    ContactToolsDrawer* tools = &m_parts.contactTools;
    // All three bind to this host. The connections then let the tools drawer reach the contacts
    // and share pages, and let the share page switch the contacts page's button bar on or off.
    contacts->bind(*this);
    share->bind(*this);
    tools->bind(*this);
    QObject::connect(contacts, &ContactsPage::shareRequested, share, &ShareContactsPage::openForSelectedContact);
    QObject::connect(contacts, &ContactsPage::toolsRequested, tools, &ContactToolsDrawer::open);
    QObject::connect(share, &ShareContactsPage::contactButtonsEnabled, contacts, &ContactsPage::setButtonBarEnabled);
    QObject::connect(tools, &ContactToolsDrawer::importRequested, contacts, &ContactsPage::importContacts);
    QObject::connect(tools, &ContactToolsDrawer::wholeListExportRequested, share, &ShareContactsPage::openForWholeList);
    QObject::connect(tools, &ContactToolsDrawer::contactsChanged, contacts, &ContactsPage::refreshContactLists);
    QObject::connect(tools, &ContactToolsDrawer::contactListsOutdated, contacts, &ContactsPage::reloadContactLists);
}

} // namespace quorvel::ui
