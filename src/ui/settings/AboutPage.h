#pragma once

#include <QList>
#include <QWidget>

class QFrame;
class QLabel;

namespace quorvel::ui {

class IWindowContext;
class ActionButton;
class ClickableLabel;

// About the program: the cipher, updates, the program line and the maker's details.
class AboutPage : public QWidget
{
    Q_OBJECT

public:
    explicit AboutPage(IWindowContext& context, QWidget* parent = nullptr);

    // The texts in the current language with the program line, the maker's links and the update page as the
    // deployment configured them (nothing else is offered), and the accessible names of the links.
    void applyTexts(const QString& programLine);

public slots:
    void openUpdatePage();
    void onUpdatesInfoClicked();
    void visitMakerWeb();
    void writeMakerMail();

private:
    QWidget* buildShortcutsCard(QWidget* parent);
    void applyShortcutTexts();

    IWindowContext& m_context;
    QLabel* m_aboutTitle;
    QLabel* m_versionInfoLabel;
    ActionButton* m_checkUpdateButton;
    QLabel* m_checkUpdateLabel;
    QLabel* m_cipherTitle;
    QLabel* m_cipherInfo;
    // What the opener page is, when this build carries it.
    QLabel* m_openerPageInfo;
    QLabel* m_updatesTitle;
    ClickableLabel* m_updatesInfoLink;
    // Shown in place of the link when the deployment configured no update page.
    QLabel* m_updatesNote;
    QFrame* m_makerCard;
    QLabel* m_makerName;
    QLabel* m_makerAddress;
    ClickableLabel* m_makerWebLink;
    ClickableLabel* m_makerMailLink;
    // The keyboard shortcuts: a heading over two columns, the keys and what they do, one row per shortcut.
    QLabel* m_shortcutsTitle;
    QList<QLabel*> m_shortcutKeys;
    QList<QLabel*> m_shortcutActions;
};

} // namespace quorvel::ui
