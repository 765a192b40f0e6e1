/*
 * Builds the start screen as two columns side by side: a narrow action column on the left and a
 * scrolling information column that takes the rest of the width. The constructor creates each
 * child widget, keeps the ones other code reaches in public fields, and gives them object names so
 * style rules and lookups can find them. No click is connected here, and no text is set on
 * lbl_about, lbl_folderinfo or lbl_appInfo; only Label1 gets a fixed title.
 */
#include "StartPage.h"

#include "PageWidgets.h"
#include "Theme.h"
#include "WindowContext.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace quorvel::ui {

TStartPage::TStartPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("Tab_Start"));
    auto* layout = new QHBoxLayout(this);
    // Zero margins and spacing so the two columns touch each other and the page edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The action column on the left.
    auto* menu = new QWidget(this);
    menu->setObjectName(QStringLiteral("StartMenu"));
    // Without this attribute a plain QWidget does not paint a style-sheet background.
    menu->setAttribute(Qt::WA_StyledBackground);
    // At least this wide; a longer word in another language widens the column rather than being cut.
    menu->setMinimumWidth(250);
    // A fixed horizontal policy holds the column at its size hint, so extra window width goes to
    // the information column, not to the menu.
    menu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* menuLayout = new QVBoxLayout(menu);
    menuLayout->setContentsMargins(12, 20, 12, 20);
    menuLayout->setSpacing(10);
    RoundRect1
        = MakeIconTextButton(QStringLiteral("RoundRect1"), QStringLiteral("lock"), QStringLiteral("lbl_encrypt"), menu);
    RoundRect2 = MakeIconTextButton(QStringLiteral("RoundRect2"), QStringLiteral("lock-open"),
                                    QStringLiteral("lbl_decrypt"), menu);
    BT_Contacts = MakeIconTextButton(QStringLiteral("BT_Contacts"), QStringLiteral("users"),
                                     QStringLiteral("lbl_contacts"), menu);
    // Shared look of the three actions: at least 56 px tall, a translucent white border (alpha 90
    // of 255), the "big" label role and a fill on hover.
    for (TActionRect* button : {RoundRect1, RoundRect2, BT_Contacts}) {
        button->setMinimumHeight(56);
        button->setBorderColour(QColor(255, 255, 255, 90));
        // Takes the first QLabel found under the button, whose role and wrapping the next two
        // lines set.
        auto* label = button->findChild<QLabel*>();
        label->setProperty("role", QStringLiteral("big"));
        // Without wrapping, the label's size hint holds the whole word, and the fixed-width column
        // takes on that width.
        label->setWordWrap(false);
        Theme::InstallHover(button, Theme::Hover::Fill);
    }
    menuLayout->addWidget(RoundRect1);
    menuLayout->addWidget(RoundRect2);
    // The stretch pushes BT_Contacts to the bottom of the column, away from encrypt and decrypt.
    menuLayout->addStretch(1);
    menuLayout->addWidget(BT_Contacts);
    layout->addWidget(menu);

    // The information column.
    QScrollArea* scroll = MakeScrollArea(QStringLiteral("StartScroll"), this);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);
    column->setSpacing(Theme::kSpacing + 2);

    Label1 = MakeTitle(QStringLiteral("Label1"), content, QStringLiteral("QUORVEL 256 AES ENCRYPTION"));
    column->addWidget(Label1);

    auto* message = new QFrame(content);
    message->setObjectName(QStringLiteral("LY_StartMessage"));
    message->setProperty("role", QStringLiteral("card"));
    auto* messageLayout = new QHBoxLayout(message);
    messageLayout->setContentsMargins(14, 12, 14, 12);
    messageLayout->setSpacing(12);
    Image5 = MakeIconButton(QStringLiteral("Image5"), QStringLiteral("globe"), message);
    Image5->setFixedSize(44, 44);
    Theme::InstallHover(Image5, Theme::Hover::IconColour);
    auto* messageColumn = new QVBoxLayout();
    lbl_about = MakeLabel(QStringLiteral("lbl_about"), message);
    lbl_about->setTextInteractionFlags(Qt::TextSelectableByMouse);
    messageColumn->addWidget(lbl_about);
    auto* portableRow = new QHBoxLayout();
    // Path18 starts hidden; the stretch after it keeps it at the left edge under lbl_about when it
    // is shown.
    Path18 = new TSvgIcon(QStringLiteral("usb"), QColor(Theme::kAccent), 22, message);
    Path18->setObjectName(QStringLiteral("Path18"));
    Path18->hide();
    portableRow->addWidget(Path18);
    portableRow->addStretch(1);
    messageColumn->addLayout(portableRow);
    // Top alignment keeps the globe beside the first line when the about text runs over several
    // lines.
    messageLayout->addWidget(Image5, 0, Qt::AlignTop);
    messageLayout->addLayout(messageColumn, 1);
    column->addWidget(message);

    auto* folders = new QFrame(content);
    folders->setObjectName(QStringLiteral("LY_FolderInfo"));
    folders->setProperty("role", QStringLiteral("card"));
    auto* foldersLayout = new QVBoxLayout(folders);
    foldersLayout->setContentsMargins(14, 12, 14, 12);
    lbl_folderinfo = new TClickLabel(QStringLiteral("lbl_folderinfo"), folders);
    lbl_folderinfo->setWordWrap(true);
    Theme::InstallHover(lbl_folderinfo, Theme::Hover::Link);
    foldersLayout->addWidget(lbl_folderinfo);
    column->addWidget(folders);

    // The stretch sits between the cards and lbl_appInfo, so all free height goes above the
    // program line.
    column->addStretch(1);
    lbl_appInfo = new TClickLabel(QStringLiteral("lbl_appInfo"), content);
    lbl_appInfo->setWordWrap(true);
    lbl_appInfo->setProperty("role", QStringLiteral("hint"));
    column->addWidget(lbl_appInfo);

    scroll->setWidget(content);
    // Stretch factor 1 gives all width beyond the menu to the scroll area.
    layout->addWidget(scroll, 1);
}

} // namespace quorvel::ui
