#include "InfoPage.h"

#include "PageWidgets.h"
#include "Theme.h"
#include "WindowContext.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace quorvel::ui {
namespace {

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
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("InfoScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);
    layout->setSpacing(Theme::kSpacing);

    auto* header = new QHBoxLayout();
    lbl_InfoTitle = MakeTitle(QStringLiteral("lbl_InfoTitle"), content, QStringLiteral("quorvel 256"));
    RoundRect28 = MakeIconTextButton(QStringLiteral("RoundRect28"), QStringLiteral("refresh-cw"),
                                     QStringLiteral("lbl_CheckforUpdate"), content, QColor(Theme::kBlue));
    RoundRect28->setBorderColour(QColor(Theme::kBlue));
    Theme::InstallHover(RoundRect28, Theme::Hover::Fill);
    lbl_CheckforUpdate = RoundRect28->findChild<QLabel*>();
    header->addWidget(lbl_InfoTitle, 1);
    header->addWidget(RoundRect28, 0, Qt::AlignTop);
    layout->addLayout(header);
    lbl_Versionsinfo = MakeLabel(QStringLiteral("lbl_Versionsinfo"), content);
    lbl_Versionsinfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lbl_Versionsinfo);

    QFrame* cipher = makeCard(QStringLiteral("LY_AesInfo"), content);
    lbl_AESHeader = MakeLabel(QStringLiteral("lbl_AESHeader"), cipher);
    lbl_AESHeader->setProperty("role", QStringLiteral("heading"));
    lbl_AesInfo = MakeLabel(QStringLiteral("lbl_AesInfo"), cipher);
    lbl_AesInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cipher->layout()->addWidget(lbl_AESHeader);
    cipher->layout()->addWidget(lbl_AesInfo);
    layout->addWidget(cipher);

    QFrame* updates = makeCard(QStringLiteral("LY_Updates"), content);
    lbl_updates = MakeLabel(QStringLiteral("lbl_updates"), updates);
    lbl_updates->setProperty("role", QStringLiteral("heading"));
    lbl_updateinfo = new TClickLabel(QStringLiteral("lbl_updateinfo"), updates);
    lbl_updateinfo->setWordWrap(true);
    Theme::InstallHover(lbl_updateinfo, Theme::Hover::HandCursor);
    updates->layout()->addWidget(lbl_updates);
    updates->layout()->addWidget(lbl_updateinfo);
    layout->addWidget(updates);

    QFrame* maker = makeCard(QStringLiteral("LY_Maker"), content);
    lbl_makerName = MakeLabel(QStringLiteral("lbl_makerName"), maker, QStringLiteral("Quorvel Project"));
    lbl_makerName->setProperty("role", QStringLiteral("heading"));
    lbl_makerAddress = MakeLabel(QStringLiteral("lbl_makerAddress"), maker);
    lbl_web = new TClickLabel(QStringLiteral("lbl_web"), maker);
    lbl_mail = new TClickLabel(QStringLiteral("lbl_mail"), maker);
    for (TClickLabel* link : {lbl_web, lbl_mail}) {
        link->setProperty("role", QStringLiteral("link"));
        Theme::InstallHover(link, Theme::Hover::HandCursor);
    }
    maker->layout()->addWidget(lbl_makerName);
    maker->layout()->addWidget(lbl_makerAddress);
    maker->layout()->addWidget(lbl_web);
    maker->layout()->addWidget(lbl_mail);
    layout->addWidget(maker);
    layout->addStretch(1);

    scroll->setWidget(content);
    outer->addWidget(scroll);
}

} // namespace quorvel::ui
