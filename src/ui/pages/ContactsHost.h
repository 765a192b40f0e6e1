#pragma once

#include <QString>

class QWidget;

namespace quorvel::ui {

class DatabaseLogin;
class TContactChooserDrawer;
class TContactToolsDrawer;
class TContactsPage;
class TExportUserPage;

// What the contacts screen, the share screen and the contact tools need from the window around them: its
// navigation, the database login, the company-list install and the pages they hand work to.
class IContactsHost
{
public:
    virtual ~IContactsHost() = default;

    virtual bool OpenContactDatabase() = 0;
    virtual bool ImportCompanyList(const QString& path) = 0;
    virtual DatabaseLogin* Login() = 0;
    virtual void ResetWorkScreens() = 0;
    // Slides the window's page control to one of its pages.
    virtual void ShowScreen(QWidget* page) = 0;
    virtual void ShowStartScreen() = 0;
    virtual bool IsScreenShowing(const QWidget* page) const = 0;
    // Keeps the contact-database password held while the contacts screen is used.
    virtual void StopPasswordTimeout() = 0;
    // Opens the file manager with the file selected.
    virtual void RevealFile(const QString& path) = 0;
    // The window dialogs are centred on.
    virtual QWidget* Window() = 0;

    virtual TContactsPage& ContactsPage() = 0;
    virtual TExportUserPage& ExportUserPage() = 0;
    virtual TContactToolsDrawer& ContactTools() = 0;
    virtual TContactChooserDrawer& ContactChooser() = 0;
};

} // namespace quorvel::ui
