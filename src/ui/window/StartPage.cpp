/*
 * Builds the start screen from two columns. On the left is a fixed-policy column with the encrypt,
 * decrypt and contacts buttons. On the right is a scrolling column with a title, an about card, a
 * folder card and a program line. Clicks on the buttons, the two clickable labels and the globe
 * button are only passed on as the page's own signals; the page opens nothing itself. Texts arrive
 * later through applyTexts. The folder card is filled by showFolderSummary, and the remaining
 * setters only toggle visibility.
 */
#include "window/StartPage.h"

#include "QuorvelSettings.h"
#include "SecureWipe.h"

#include "widgets/DialogLook.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"
#include "window/IWindowContext.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QScrollArea>

#include <utility>

namespace quorvel::ui {

StartPage::StartPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("startPage"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The action column on the left.
    auto* menu = new QWidget(this);
    menu->setObjectName(QStringLiteral("startMenu"));
    menu->setAttribute(Qt::WA_StyledBackground);
    // At least this wide; a longer word in another language widens the column rather than being cut.
    menu->setMinimumWidth(250);
    // A fixed horizontal policy keeps the column at its size hint, so the scroll area added with
    // stretch 1 takes the remaining width.
    menu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* menuLayout = new QVBoxLayout(menu);
    menuLayout->setContentsMargins(12, 20, 12, 20);
    menuLayout->setSpacing(10);
    m_encryptButton = makeIconTextButton(QStringLiteral("encryptButton"), QStringLiteral("lock"),
                                         QStringLiteral("encryptLabel"), menu);
    m_decryptButton = makeIconTextButton(QStringLiteral("decryptButton"), QStringLiteral("lock-open"),
                                         QStringLiteral("decryptLabel"), menu);
    m_contactsButton = makeIconTextButton(QStringLiteral("contactsButton"), QStringLiteral("users"),
                                          QStringLiteral("contactsLabel"), menu);
    // findChild takes the QLabel inside each button built by makeIconTextButton, and applyTexts
    // finds it again the same way. With word wrap off, each label stays on one line.
    for (ActionButton* button : {m_encryptButton, m_decryptButton, m_contactsButton}) {
        button->setMinimumHeight(56);
        button->setBorderColour(QColor(255, 255, 255, 90));
        auto* label = button->findChild<QLabel*>();
        label->setProperty("role", QStringLiteral("big"));
        label->setWordWrap(false);
        Theme::installHover(button, Theme::Hover::Fill);
    }
    menuLayout->addWidget(m_encryptButton);
    menuLayout->addWidget(m_decryptButton);
    // The stretch pushes the contacts button to the bottom of the column, away from the two main
    // actions.
    menuLayout->addStretch(1);
    menuLayout->addWidget(m_contactsButton);
    layout->addWidget(menu);

    // The information column.
    QScrollArea* scroll = makeScrollArea(QStringLiteral("startScroll"), this);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);
    column->setSpacing(Theme::kSpacing + 2);

    m_startTitleLabel
        = makeTitle(QStringLiteral("startTitleLabel"), content, QStringLiteral("QUORVEL 256 AES ENCRYPTION"));
    column->addWidget(m_startTitleLabel);

    auto* message = new QFrame(content);
    message->setObjectName(QStringLiteral("aboutCard"));
    message->setProperty("role", QStringLiteral("card"));
    auto* messageLayout = new QHBoxLayout(message);
    messageLayout->setContentsMargins(14, 12, 14, 12);
    messageLayout->setSpacing(12);
    m_makerWebButton = makeIconButton(QStringLiteral("makerWebButton"), QStringLiteral("globe"), message);
    m_makerWebButton->setFixedSize(44, 44);
    Theme::installHover(m_makerWebButton, Theme::Hover::IconColour);
    auto* messageColumn = new QVBoxLayout();
    m_aboutLabel = makeLabel(QStringLiteral("aboutLabel"), message);
    // The about text can be selected with the mouse, for example to copy it.
    m_aboutLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    messageColumn->addWidget(m_aboutLabel);
    auto* portableRow = new QHBoxLayout();
    m_portableIcon = new SvgIcon(QStringLiteral("usb"), QColor(Theme::kAccent), 22, message);
    m_portableIcon->setObjectName(QStringLiteral("portableIcon"));
    // Stays hidden until showPortable reports a portable installation.
    m_portableIcon->hide();
    portableRow->addWidget(m_portableIcon);
    portableRow->addStretch(1);
    messageColumn->addLayout(portableRow);
    messageLayout->addWidget(m_makerWebButton, 0, Qt::AlignTop);
    messageLayout->addLayout(messageColumn, 1);
    column->addWidget(message);

    auto* folders = new QFrame(content);
    folders->setObjectName(QStringLiteral("folderInfoCard"));
    folders->setProperty("role", QStringLiteral("card"));
    auto* foldersLayout = new QVBoxLayout(folders);
    foldersLayout->setContentsMargins(14, 12, 14, 12);
    m_folderInfoLabel = new ClickableLabel(QStringLiteral("folderInfoLabel"), folders);
    m_folderInfoLabel->setWordWrap(true);
    Theme::installHover(m_folderInfoLabel, Theme::Hover::Link);
    foldersLayout->addWidget(m_folderInfoLabel);
    column->addWidget(folders);

    // The stretch keeps the program line at the bottom of the information column when the cards
    // are short.
    column->addStretch(1);
    m_appInfoLabel = new ClickableLabel(QStringLiteral("appInfoLabel"), content);
    m_appInfoLabel->setWordWrap(true);
    m_appInfoLabel->setProperty("role", QStringLiteral("hint"));
    column->addWidget(m_appInfoLabel);

    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    connect(m_encryptButton, &ActionButton::clicked, this, &StartPage::encryptRequested);
    connect(m_decryptButton, &ActionButton::clicked, this, &StartPage::decryptRequested);
    connect(m_contactsButton, &ActionButton::clicked, this, &StartPage::contactsRequested);
    // Both clickable labels emit the same signal, so clicking the folder summary or the program
    // line does the same thing.
    connect(m_folderInfoLabel, &ClickableLabel::clicked, this, &StartPage::revealFolderRequested);
    connect(m_appInfoLabel, &ClickableLabel::clicked, this, &StartPage::revealFolderRequested);
    connect(m_makerWebButton, &ActionButton::clicked, this, &StartPage::makerWebRequested);
}

void StartPage::applyTexts(const QString& programLine)
{
    // The button labels are reached with findChild, as in the constructor. The about text is
    // trimmed of surrounding whitespace, and the globe button gets the Open text as its hint.
    const auto text = [this](TextId number) { return m_context.languageText(number); };
    const std::pair<ActionButton*, TextId> actions[] = {
        {m_encryptButton, TextId::Encrypt}, {m_decryptButton, TextId::Decrypt}, {m_contactsButton, TextId::Contacts}};
    for (const auto& [button, number] : actions)
        showLanguageText(button->findChild<QLabel*>(), text(number));
    showLanguageText(m_appInfoLabel, programLine);
    m_aboutLabel->setText(text(TextId::EncryptionStandardDetails).trimmed());
    setHint(m_makerWebButton, text(TextId::Open));
}

void StartPage::showMakerWeb(bool shown)
{
    m_makerWebButton->setVisible(shown);
}

void StartPage::showPortable(bool portable)
{
    m_portableIcon->setVisible(portable);
}

void StartPage::setContactsVisible(bool visible)
{
    m_contactsButton->setVisible(visible);
}

void StartPage::showFolderSummary(const data::AppFolders& paths)
{
    // The first line is the root: the folder that holds the decrypted folder, made absolute, with
    // a trailing separator. A decrypted folder at /home/u/Docs/Decrypted gives /home/u/Docs/
    // followed by CR LF.
    QString info = m_context.languageText(TextId::Root) + QStringLiteral(": ")
        + QDir::toNativeSeparators(QFileInfo(paths.decryptedDir()).absolutePath() + QLatin1Char('/'))
        + QStringLiteral("\r\n");
    // Each line pairs a folder with its language text and the name shown for it. lastLine marks
    // the entry after which no line break is added.
    struct Line
    {
        QString folder;
        TextId text;
        QString literal;
        bool lastLine;
    };
    // The folders are shown relative to the root, with the platform's own separator.
    const Line lines[] = {
        {paths.encryptedDir(), TextId::EncryptedFiles, QDir::toNativeSeparators(QStringLiteral("  /Encrypted")), false},
        {paths.decryptedDir(), TextId::DecryptedFiles, QDir::toNativeSeparators(QStringLiteral(" /Decrypted")), false},
        {paths.backupDir(), TextId::DatabaseBackupFiles, QDir::toNativeSeparators(QStringLiteral(" /Backup")), false},
        {paths.exportDbDir(), TextId::ExportedContacts, QDir::toNativeSeparators(QStringLiteral(" /ExportDB")), false},
        {paths.incomingDir(), TextId::ReceivedEncryptedFiles, QDir::toNativeSeparators(QStringLiteral(" /Incoming")),
         true},
    };
    // Folders that are unset, or that are not existing directories, are left out entirely,
    // together with their line break.
    for (const Line& line : lines) {
        if (line.folder.isEmpty() || !QFileInfo(line.folder).isDir())
            continue;
        // A shown line reads: text, colon, the relative name, then, in parentheses, the Files text
        // and countFiles for that folder.
        info += m_context.languageText(line.text) + QStringLiteral(": ") + line.literal + QStringLiteral(" (")
            + m_context.languageText(TextId::Files) + QStringLiteral(": ") + QString::number(countFiles(line.folder))
            + QLatin1Char(')');
        if (!line.lastLine)
            info += QStringLiteral("\r\n");
    }
    setPlainText(m_folderInfoLabel, info);
}

} // namespace quorvel::ui
