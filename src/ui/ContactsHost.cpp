/*
 * Adapts the main window TForm1 to IContactsHost: each call forwards to a window method or member.
 * Screens change by sliding TabControl1, and the pages and drawers are handed out as references to
 * the window's members. The only state of its own is the reveal function, which defaults to
 * platform::ShowInExplorer and can be replaced.
 */
#include "ContactsHost.h"

#include "FileUtils.h"
#include "main.h"
#include "pages/PageWidgets.h"
#include "pages/StartPage.h"

#include <QTimer>

namespace quorvel::ui {

TWindowContactsHost::TWindowContactsHost(TForm1& window)
    : m_window(window)
    , m_reveal([](const QString& path) { platform::ShowInExplorer(path); })
{
}

bool TWindowContactsHost::OpenContactDatabase()
{
    return m_window.OpenContactDatabase();
}

bool TWindowContactsHost::ImportCompanyList(const QString& path)
{
    return m_window.ImportCompanyList(path);
}

DatabaseLogin* TWindowContactsHost::Login()
{
    return m_window.Login();
}

void TWindowContactsHost::ResetWorkScreens()
{
    m_window.ResetWorkScreens();
}

void TWindowContactsHost::ShowScreen(QWidget* page)
{
    m_window.TabControl1->slideTo(page);
}

void TWindowContactsHost::ShowStartScreen()
{
    m_window.TabControl1->slideTo(m_window.Tab_Start, true);
}

bool TWindowContactsHost::IsScreenShowing(const QWidget* page) const
{
    return m_window.TabControl1->currentWidget() == page;
}

void TWindowContactsHost::StopPasswordTimeout()
{
    // The password timeout is Timer1 on the window, so stopping that timer is how it ends.
    m_window.Timer1->stop();
}

void TWindowContactsHost::RevealFile(const QString& path)
{
    // A revealer replaced by an empty function turns RevealFile into a no-op.
    if (m_reveal)
        m_reveal(path);
}

QWidget* TWindowContactsHost::Window()
{
    return &m_window;
}

TContactsPage& TWindowContactsHost::ContactsPage()
{
    // The window's member pointers are dereferenced without checks, so they must be set before any
    // page or drawer is requested.
    return *m_window.Tab_Contacts;
}

TExportUserPage& TWindowContactsHost::ExportUserPage()
{
    return *m_window.Tab_ExportUser;
}

TContactToolsDrawer& TWindowContactsHost::ContactTools()
{
    return *m_window.MV_ContactTools;
}

TContactChooserDrawer& TWindowContactsHost::ContactChooser()
{
    return *m_window.MultiView2;
}

} // namespace quorvel::ui
