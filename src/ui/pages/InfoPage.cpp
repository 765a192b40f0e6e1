/*
 * Builds the about page as a scrolling column: a title row with an update button, a selectable
 * version line, and three cards for the cipher, updates and the maker's contact details. The
 * labels are created without text. Once the texts are set, ApplyTexts copies them into accessible
 * names and hides an empty address. The update button and the update text both open the address
 * UpdatePageAddress builds from the settings, while the web and mail links go through OpenMakerWeb
 * and OpenMakerMail. Each click does nothing while the window context has no settings.
 */
#include "InfoPage.h"

#include "QuorvelSettings.h"
#include "PageWidgets.h"
#include "SettingsPage.h"
#include "Theme.h"
#include "WindowContext.h"
#include "FileUtils.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace quorvel::ui {
namespace {

// A card frame with a vertical layout; callers add to it through card->layout().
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

TInfoPage::TInfoPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("Tab_Info"));
    QScrollArea* scroll = MakeScrollingPage(this, QStringLiteral("InfoScroll"));
    auto* content = new QWidget(scroll);
    QVBoxLayout* layout = MakePageColumn(content);

    auto* header = new QHBoxLayout();
    lbl_InfoTitle = MakeTitle(QStringLiteral("lbl_InfoTitle"), content, QStringLiteral("quorvel 256"));
    RoundRect28 = MakeOutlinedButton(QStringLiteral("RoundRect28"), QStringLiteral("refresh-cw"),
                                     QStringLiteral("lbl_CheckforUpdate"), content);
    // The button's own QLabel child is kept as a member, so its text can be set and reused for the
    // button's accessible name.
    lbl_CheckforUpdate = RoundRect28->findChild<QLabel*>();
    header->addWidget(lbl_InfoTitle, 1);
    header->addWidget(RoundRect28, 0, Qt::AlignTop);
    layout->addLayout(header);
    lbl_Versionsinfo = MakeLabel(QStringLiteral("lbl_Versionsinfo"), content);
    // Selectable by mouse so the version can be copied.
    lbl_Versionsinfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lbl_Versionsinfo);

    QFrame* cipher = makeCard(QStringLiteral("LY_AesInfo"), content);
    lbl_AESHeader = MakeHeading(QStringLiteral("lbl_AESHeader"), cipher);
    lbl_AesInfo = MakeLabel(QStringLiteral("lbl_AesInfo"), cipher);
    lbl_AesInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cipher->layout()->addWidget(lbl_AESHeader);
    cipher->layout()->addWidget(lbl_AesInfo);
    layout->addWidget(cipher);

    QFrame* updates = makeCard(QStringLiteral("LY_Updates"), content);
    lbl_updates = MakeHeading(QStringLiteral("lbl_updates"), updates);
    // A clickable label rather than a button, given a hand cursor on hover so it reads as a link.
    lbl_updateinfo = new TClickLabel(QStringLiteral("lbl_updateinfo"), updates);
    lbl_updateinfo->setWordWrap(true);
    Theme::InstallHover(lbl_updateinfo, Theme::Hover::HandCursor);
    updates->layout()->addWidget(lbl_updates);
    updates->layout()->addWidget(lbl_updateinfo);
    layout->addWidget(updates);

    QFrame* maker = makeCard(QStringLiteral("LY_Maker"), content);
    lbl_makerName = MakeHeading(QStringLiteral("lbl_makerName"), maker, QStringLiteral("Quorvel Project"));
    lbl_makerAddress = MakeLabel(QStringLiteral("lbl_makerAddress"), maker);
    lbl_web = new TClickLabel(QStringLiteral("lbl_web"), maker);
    lbl_mail = new TClickLabel(QStringLiteral("lbl_mail"), maker);
    // Both links share the link role for styling and the hand cursor.
    for (TClickLabel* link : {lbl_web, lbl_mail}) {
        link->setProperty("role", QStringLiteral("link"));
        Theme::InstallHover(link, Theme::Hover::HandCursor);
    }
    maker->layout()->addWidget(lbl_makerName);
    maker->layout()->addWidget(lbl_makerAddress);
    maker->layout()->addWidget(lbl_web);
    maker->layout()->addWidget(lbl_mail);
    layout->addWidget(maker);
    // The stretch keeps the cards at the top when the page is taller than they are.
    layout->addStretch(1);

    scroll->setWidget(content);

    connect(RoundRect28, &TActionRect::clicked, this, &TInfoPage::BT_UpdateCheckClick);
    connect(lbl_updateinfo, &TClickLabel::clicked, this, &TInfoPage::lbl_updateinfoClick);
    connect(lbl_web, &TClickLabel::clicked, this, &TInfoPage::lbl_webClick);
    connect(lbl_mail, &TClickLabel::clicked, this, &TInfoPage::lbl_mailClick);
}

void TInfoPage::ApplyTexts()
{
    // No postal address configured: no empty line in its place.
    lbl_makerAddress->setVisible(!lbl_makerAddress->text().isEmpty());
    // Accessible names are copies, not bindings, so this has to run again after each change of
    // language.
    RoundRect28->setAccessibleName(lbl_CheckforUpdate->text());
    lbl_updateinfo->setAccessibleName(lbl_updateinfo->text());
    lbl_web->setAccessibleName(lbl_web->text());
    lbl_mail->setAccessibleName(lbl_mail->text());
}

void TInfoPage::BT_UpdateCheckClick()
{
    if (const data::QuorvelSettings* settings = m_context.Settings()) {
        // An empty address opens nothing; that is what comes back when the update server is not an
        // http or https address with a host.
        const QString address = UpdatePageAddress(*settings);
        if (!address.isEmpty())
            platform::OpenWithShell(address);
    }
}

void TInfoPage::lbl_updateinfoClick()
{
    // The update text is a second way to the same page.
    BT_UpdateCheckClick();
}

void TInfoPage::lbl_webClick()
{
    if (const data::QuorvelSettings* settings = m_context.Settings())
        OpenMakerWeb(*settings);
}

void TInfoPage::lbl_mailClick()
{
    if (const data::QuorvelSettings* settings = m_context.Settings())
        OpenMakerMail(*settings);
}

} // namespace quorvel::ui
