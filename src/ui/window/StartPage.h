#pragma once

#include <QWidget>

class QLabel;

namespace quorvel::data {
class AppFolders;
}

namespace quorvel::ui {

class IWindowContext;
class ActionButton;
class ClickableLabel;
class SvgIcon;

// The start screen: the three big actions, the folder summary, the program line and a short about text.
class StartPage : public QWidget
{
    Q_OBJECT

public:
    explicit StartPage(IWindowContext& context, QWidget* parent = nullptr);

    // The folder summary: the root of the output folders and, for each existing one, its name and file count.
    void showFolderSummary(const data::AppFolders& paths);
    // The texts in the current language, with the program line under the information column.
    void applyTexts(const QString& programLine);
    // The globe leads to the maker's site only where the deployment named one.
    void showMakerWeb(bool shown);
    // The portable-installation mark.
    void showPortable(bool portable);
    void setContactsVisible(bool visible);

signals:
    void encryptRequested();
    void decryptRequested();
    void contactsRequested();
    // The folder summary or the program line was clicked: the encrypted files are shown in the file manager.
    void revealFolderRequested();
    void makerWebRequested();

private:
    IWindowContext& m_context;
    ActionButton* m_encryptButton; // encrypt
    ActionButton* m_decryptButton; // decrypt
    ActionButton* m_contactsButton;
    QLabel* m_startTitleLabel;
    ClickableLabel* m_folderInfoLabel;
    ClickableLabel* m_appInfoLabel;
    QLabel* m_aboutLabel;
    SvgIcon* m_portableIcon; // portable-installation mark
    ActionButton* m_makerWebButton; // the maker's web site
};

} // namespace quorvel::ui
