#pragma once

#include "ContactOutcome.h"

#include <QString>

class QWidget;

namespace quorvel::ui {

class DatabaseLogin;
class ContactChooserDrawer;

// What the contacts screen, the share screen and the contact tools need from the window around them: its
// navigation, the database login, the company-list install and the contact chooser. The pages hand work to each
// other by their signals, which the window connects (WindowContactsHost::connectPages).
class IContactsHost
{
public:
    virtual ~IContactsHost() = default;

    virtual bool openContactDatabase() = 0;
    // Installs a company list (".cpwl") under the user's company password and lists it.
    virtual data::ContactOutcome importCompanyList(const QString& path) = 0;
    virtual DatabaseLogin* login() = 0;
    virtual void resetWorkScreens() = 0;
    // Slides the window's page control to one of its pages.
    virtual void showScreen(QWidget* page) = 0;
    virtual void showStartScreen() = 0;
    virtual bool isScreenShowing(const QWidget* page) const = 0;
    // Keeps the contact-database password held while the contacts screen is used.
    virtual void stopPasswordTimeout() = 0;
    // Opens the file manager with the file selected.
    virtual void revealFile(const QString& path) = 0;
    // The window dialogs are centred on.
    virtual QWidget* dialogParent() = 0;

    // The contact chooser the pages list contacts in and take picked contacts from.
    virtual ContactChooserDrawer& contactChooser() = 0;
};

} // namespace quorvel::ui
