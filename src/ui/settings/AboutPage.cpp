/*
 * Builds the about page as a scrolling column of cards for the cipher, updates, maker and keyboard
 * shortcuts, and fills their texts later from the window context. The constructor only creates,
 * names, lays out and connects widgets. applyTexts must run afterwards to set the texts and decide
 * which links, buttons and cards are visible. buildShortcutsCard makes one label pair per shortcut
 * line, and applyShortcutTexts fills those pairs by the same row index. The click slots read the
 * settings again at click time and do nothing when there are none.
 */
#include "settings/AboutPage.h"

#include "dialogs/OpenerPageSaver.h"
#include "widgets/DialogLook.h"

#include "FileUtils.h"
#include "QuorvelSettings.h"
#include "settings/SettingsPage.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"
#include "window/IWindowContext.h"
#include "window/WindowShortcuts.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QScrollArea>

#include <utility>

namespace quorvel::ui {
namespace {

// Each card is a frame holding a vertical layout with fixed margins, so callers add widgets
// through card->layout(). The "card" role property marks it for styling.
QFrame* makeCard(const QString& name, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(name);
    card->setProperty("role", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(6);
    return card;
}

} // namespace

AboutPage::AboutPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("infoPage"));
    QScrollArea* scroll = makeScrollingPage(this, QStringLiteral("InfoScroll"));
    auto* content = new QWidget(scroll);
    QVBoxLayout* layout = makePageColumn(content);

    auto* header = new QHBoxLayout();
    m_aboutTitle = makeTitle(QStringLiteral("aboutTitle"), content, QStringLiteral("quorvel 256"));
    m_checkUpdateButton = makeOutlinedButton(QStringLiteral("checkUpdateButton"), QStringLiteral("refresh-cw"),
                                             QStringLiteral("checkUpdateLabel"), content);
    // findChild returns the first QLabel inside the button. applyTexts sets the caption through
    // this pointer and copies it into the button's accessible name.
    m_checkUpdateLabel = m_checkUpdateButton->findChild<QLabel*>();
    header->addWidget(m_aboutTitle, 1);
    header->addWidget(m_checkUpdateButton, 0, Qt::AlignTop);
    layout->addLayout(header);
    m_versionInfoLabel = makeLabel(QStringLiteral("versionInfoLabel"), content);
    // The program line can be selected with the mouse, so it can be copied.
    m_versionInfoLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_versionInfoLabel);

    QFrame* cipher = makeCard(QStringLiteral("cipherCard"), content);
    m_cipherTitle = makeHeading(QStringLiteral("cipherTitle"), cipher);
    m_cipherInfo = makeLabel(QStringLiteral("cipherInfo"), cipher);
    m_cipherInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cipher->layout()->addWidget(m_cipherTitle);
    cipher->layout()->addWidget(m_cipherInfo);
    m_openerPageInfo = makeLabel(QStringLiteral("openerPageInfo"), cipher);
    m_openerPageInfo->setWordWrap(true);
    m_openerPageInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Visibility is decided once, here, from OpenerPageSaver::isOffered(). applyTexts still sets
    // the label's text whether it is shown or not.
    m_openerPageInfo->setVisible(OpenerPageSaver::isOffered());
    cipher->layout()->addWidget(m_openerPageInfo);
    layout->addWidget(cipher);

    QFrame* updates = makeCard(QStringLiteral("updatesCard"), content);
    m_updatesTitle = makeHeading(QStringLiteral("updatesTitle"), updates);
    // The updates link is a ClickableLabel rather than a plain label, so its clicked signal can
    // open the update page (connected at the end of the constructor).
    m_updatesInfoLink = new ClickableLabel(QStringLiteral("updatesInfoLink"), updates);
    m_updatesInfoLink->setWordWrap(true);
    Theme::installHover(m_updatesInfoLink, Theme::Hover::HandCursor);
    m_updatesNote = makeLabel(QStringLiteral("updatesNote"), updates);
    m_updatesNote->setWordWrap(true);
    updates->layout()->addWidget(m_updatesTitle);
    updates->layout()->addWidget(m_updatesInfoLink);
    updates->layout()->addWidget(m_updatesNote);
    layout->addWidget(updates);

    QFrame* maker = makeCard(QStringLiteral("makerCard"), content);
    m_makerCard = maker;
    m_makerName = makeHeading(QStringLiteral("makerName"), maker, QStringLiteral("Quorvel Project"));
    m_makerAddress = makeLabel(QStringLiteral("makerAddress"), maker);
    m_makerWebLink = new ClickableLabel(QStringLiteral("makerWebLink"), maker);
    m_makerMailLink = new ClickableLabel(QStringLiteral("makerMailLink"), maker);
    // Both maker links get the "link" role and a hand cursor on hover. The updates link gets only
    // the hover cursor.
    for (ClickableLabel* link : {m_makerWebLink, m_makerMailLink}) {
        link->setProperty("role", QStringLiteral("link"));
        Theme::installHover(link, Theme::Hover::HandCursor);
    }
    maker->layout()->addWidget(m_makerName);
    maker->layout()->addWidget(m_makerAddress);
    maker->layout()->addWidget(m_makerWebLink);
    maker->layout()->addWidget(m_makerMailLink);
    layout->addWidget(maker);
    layout->addWidget(buildShortcutsCard(content));
    // The trailing stretch keeps the cards packed at the top when the page is taller than its
    // content.
    layout->addStretch(1);

    // The content is handed to the scroll area only after it has been filled.
    scroll->setWidget(content);

    // The button and the updates link both lead to openUpdatePage, which checks the configured
    // address itself.
    connect(m_checkUpdateButton, &ActionButton::clicked, this, &AboutPage::openUpdatePage);
    connect(m_updatesInfoLink, &ClickableLabel::clicked, this, &AboutPage::onUpdatesInfoClicked);
    connect(m_makerWebLink, &ClickableLabel::clicked, this, &AboutPage::visitMakerWeb);
    connect(m_makerMailLink, &ClickableLabel::clicked, this, &AboutPage::writeMakerMail);
}

QWidget* AboutPage::buildShortcutsCard(QWidget* parent)
{
    QFrame* card = makeCard(QStringLiteral("shortcutsCard"), parent);
    m_shortcutsTitle = makeHeading(QStringLiteral("shortcutsTitle"), card);
    card->layout()->addWidget(m_shortcutsTitle);
    auto* table = new QGridLayout();
    table->setObjectName(QStringLiteral("shortcutsTable"));
    table->setHorizontalSpacing(24);
    table->setVerticalSpacing(4);
    table->setColumnStretch(1, 1);
    // The row count comes from WindowShortcuts::aboutLines() at construction. applyShortcutTexts
    // indexes the two label lists with the rows of a later call, so both calls must see the same
    // number of lines. For example, five lines make the labels shortcutKeys0 through shortcutKeys4
    // in column 0, with their actions in column 1.
    const int rows = int(WindowShortcuts::aboutLines().size());
    for (int row = 0; row < rows; ++row) {
        QLabel* keys = makeLabel(QStringLiteral("shortcutKeys%1").arg(row), card);
        QFont bold = keys->font();
        bold.setBold(true);
        keys->setFont(bold);
        QLabel* action = makeLabel(QStringLiteral("shortcutAction%1").arg(row), card);
        action->setWordWrap(true);
        table->addWidget(keys, row, 0, Qt::AlignLeft | Qt::AlignTop);
        table->addWidget(action, row, 1, Qt::AlignTop);
        m_shortcutKeys << keys;
        m_shortcutActions << action;
    }
    // The cast holds because makeCard always gives a card a QVBoxLayout.
    static_cast<QVBoxLayout*>(card->layout())->addLayout(table);
    return card;
}

void AboutPage::applyShortcutTexts()
{
    m_shortcutsTitle->setText(m_context.languageText(WindowShortcuts::kHeadingText));
    const QString ctrl = m_context.languageText(WindowShortcuts::kCtrlText);
    const QList<WindowShortcuts::Line> lines = WindowShortcuts::aboutLines();
    for (int row = 0; row < lines.size(); ++row) {
        const WindowShortcuts::Line& line = lines.at(row);
        // A line with ctrl set shows the translated Ctrl word joined to the key, e.g. "Ctrl" and
        // "S" give "Ctrl+S". Otherwise it shows the key alone.
        m_shortcutKeys.at(row)->setText(line.ctrl ? ctrl + QLatin1Char('+') + line.key : line.key);
        setPlainText(m_shortcutActions.at(row), m_context.languageText(line.text));
    }
}

void AboutPage::applyTexts(const QString& programLine)
{
    const auto text = [this](TextId number) { return m_context.languageText(number); };
    // Pairs each label with its text so one loop can set them all. Only the version label gets
    // programLine unchanged; the others get language texts.
    const std::pair<QLabel*, QString> labels[] = {
        {m_aboutTitle, text(TextId::About)},
        {m_versionInfoLabel, programLine},
        {m_checkUpdateLabel, text(TextId::Update)},
        {m_cipherTitle, text(TextId::EncryptionStandard)},
        {m_cipherInfo, text(TextId::EncryptionStandardDetails)},
        {m_openerPageInfo, text(TextId::OpenerPageAbout)},
        {m_updatesTitle, text(TextId::AppUpdates)},
        {m_updatesInfoLink, text(TextId::AppUpdatesDetails)},
    };
    for (const auto& [label, shown] : labels)
        showLanguageText(label, shown);
    applyShortcutTexts();
    // Settings may be null. Then both addresses are empty and updatePage is false, so both maker
    // links and the update button are hidden and the offline note is shown.
    const data::QuorvelSettings* settings = m_context.settings();
    const QString web = settings ? makerWebAddress(*settings) : QString();
    const QString mail = settings ? makerMailAddress(*settings) : QString();
    const bool updatePage = settings && !updatePageAddress(*settings).isEmpty();
    // The link shows the trimmed configured text, but its visibility depends on makerWebAddress. A
    // configured text whose address comes out empty stays hidden.
    m_makerWebLink->setText(settings ? settings->makerWeb().trimmed() : QString());
    m_makerWebLink->setVisible(!web.isEmpty());
    m_makerMailLink->setText(settings ? settings->makerMail().trimmed() : QString());
    m_makerMailLink->setVisible(!mail.isEmpty());
    m_checkUpdateButton->setVisible(updatePage);
    m_updatesInfoLink->setVisible(updatePage);
    setPlainText(m_updatesNote, m_context.languageText(TextId::AppUpdatesOffline));
    m_updatesNote->setVisible(!updatePage);
    // No postal address configured: no empty line in its place.
    m_makerAddress->setVisible(!m_makerAddress->text().isEmpty());
    // A deployment that names no maker shows no card with a heading alone.
    m_makerCard->setVisible(!m_makerAddress->text().isEmpty() || !web.isEmpty() || !mail.isEmpty());
    // Accessible names copy the visible texts, so they must be set after the texts above.
    m_checkUpdateButton->setAccessibleName(m_checkUpdateLabel->text());
    m_updatesInfoLink->setAccessibleName(m_updatesInfoLink->text());
    m_makerWebLink->setAccessibleName(m_makerWebLink->text());
    m_makerMailLink->setAccessibleName(m_makerMailLink->text());
}

// Reads the update address at click time, so a settings change takes effect without rebuilding the
// page. No settings or an empty address opens nothing.
void AboutPage::openUpdatePage()
{
    if (const data::QuorvelSettings* settings = m_context.settings()) {
        const QString address = updatePageAddress(*settings);
        if (!address.isEmpty())
            platform::openWithShell(address);
    }
}

void AboutPage::onUpdatesInfoClicked()
{
    // The info link opens the same page as the update button.
    openUpdatePage();
}

void AboutPage::visitMakerWeb()
{
    // Without settings the click is ignored; openMakerWeb receives the settings and takes the
    // address from them.
    if (const data::QuorvelSettings* settings = m_context.settings())
        openMakerWeb(*settings);
}

void AboutPage::writeMakerMail()
{
    // As with the web link, a missing settings object makes the click do nothing.
    if (const data::QuorvelSettings* settings = m_context.settings())
        openMakerMail(*settings);
}

} // namespace quorvel::ui
