/*
 * Declares TWindowContactsHost, which implements IContactsHost over a TForm1 it holds by
 * reference, so the window must outlive the host. SetFileRevealer changes only what RevealFile
 * calls, and every other call stays bound to the window.
 */
#pragma once

#include "pages/ContactsHost.h"

#include <functional>

namespace quorvel::ui {

class TForm1;

// The main window as the contacts screen sees it.
class TWindowContactsHost final : public IContactsHost
{
public:
    explicit TWindowContactsHost(TForm1& window);

    // Replaces the file manager (tests watch what would be revealed).
    void SetFileRevealer(std::function<void(const QString& path)> reveal) { m_reveal = std::move(reveal); }

    bool OpenContactDatabase() override;
    bool ImportCompanyList(const QString& path) override;
    DatabaseLogin* Login() override;
    void ResetWorkScreens() override;
    void ShowScreen(QWidget* page) override;
    void ShowStartScreen() override;
    bool IsScreenShowing(const QWidget* page) const override;
    void StopPasswordTimeout() override;
    void RevealFile(const QString& path) override;
    QWidget* Window() override;
    TContactsPage& ContactsPage() override;
    TExportUserPage& ExportUserPage() override;
    TContactToolsDrawer& ContactTools() override;
    TContactChooserDrawer& ContactChooser() override;

private:
    TForm1& m_window;
    // Starts as the platform file manager; an empty function makes RevealFile do nothing.
    std::function<void(const QString& path)> m_reveal;
};

} // namespace quorvel::ui
