#pragma once

#include "contacts/IContactsHost.h"

#include <functional>

class QTimer;

namespace quorvel::ui {

class ContactChooserDrawer;
class ContactToolsDrawer;
class ContactsPage;
class MainWindow;
class ShareContactsPage;
class SlideStack;

// The main window as the contacts screen sees it.
class WindowContactsHost final : public IContactsHost
{
public:
    // The window's pages and drawers the contacts screen works with.
    struct Parts
    {
        MainWindow& window;
        SlideStack& pages;
        QWidget& startPage;
        QTimer& passwordTimer;
        ContactsPage& contactsPage;
        ShareContactsPage& exportUserPage;
        ContactToolsDrawer& contactTools;
        ContactChooserDrawer& contactChooser;
    };

    explicit WindowContactsHost(const Parts& parts);

    // Replaces the file manager (tests watch what would be revealed).
    void setFileRevealer(std::function<void(const QString& path)> reveal) { m_reveal = std::move(reveal); }

    bool openContactDatabase() override;
    data::ContactOutcome importCompanyList(const QString& path) override;
    DatabaseLogin* login() override;
    void resetWorkScreens() override;
    void showScreen(QWidget* page) override;
    void showStartScreen() override;
    bool isScreenShowing(const QWidget* page) const override;
    void stopPasswordTimeout() override;
    void revealFile(const QString& path) override;
    QWidget* dialogParent() override;
    ContactChooserDrawer& contactChooser() override;

    // Binds the contacts screen, the share screen and the contact tools to this host and connects what each of them
    // asks of the others.
    void connectPages();

private:
    Parts m_parts;
    MainWindow& m_window;
    std::function<void(const QString& path)> m_reveal;
};

} // namespace quorvel::ui
