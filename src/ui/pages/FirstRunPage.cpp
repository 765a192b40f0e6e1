/*
 * Builds the first-run form inside a scrolling page: a card centred between two stretches, holding
 * a title, a language box, a grid of first name, last name and email entries, the installation
 * type and a confirm button. Each widget is stored in a public member of the same name, so the
 * owning window can fill and read them. The constructor itself wires only the Enter key of the
 * three entries to the confirm button. The installation type buttons are fixed to the local choice
 * and disabled, so the user cannot change them here.
 */
#include "FirstRunPage.h"

#include "PageWidgets.h"
#include "Theme.h"
#include "WindowContext.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

namespace quorvel::ui {

TFirstRunPage::TFirstRunPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("Tab_FirstRun"));
    QScrollArea* scroll = MakeScrollingPage(this, QStringLiteral("FirstRunScroll"));
    auto* content = new QWidget(scroll);
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);

    auto* card = new QFrame(content);
    card->setObjectName(QStringLiteral("LY_FirstRun"));
    card->setProperty("role", QStringLiteral("card"));
    // Together with the stretches of 1, 4 and 1 added at the end, the card takes most of a narrow
    // width but never more than 560 pixels, and the side stretches keep it centred.
    card->setMaximumWidth(560);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(22, 18, 22, 18);
    layout->setSpacing(Theme::kSpacing);

    lbl_FirstRunIntro = MakeTitle(QStringLiteral("lbl_FirstRunIntro"), card);
    layout->addWidget(lbl_FirstRunIntro);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    // Column 0 holds the labels at 130 pixels or more; column 1, with the entries, takes all extra
    // width.
    grid->setColumnMinimumWidth(0, 130);
    grid->setColumnStretch(1, 1);
    lbl_selectLanguage = MakeLabel(QStringLiteral("lbl_selectLanguage"), card);
    CB_Lang_start = new QComboBox(card);
    CB_Lang_start->setObjectName(QStringLiteral("CB_Lang_start"));
    grid->addWidget(lbl_selectLanguage, 0, 0);
    grid->addWidget(CB_Lang_start, 0, 1);
    // As its buddy, the combo box gets the focus when the label's mnemonic is used.
    lbl_selectLanguage->setBuddy(CB_Lang_start);

    lbl_Usersttings = MakeHeading(QStringLiteral("lbl_Usersttings"), card);
    // The heading spans both columns of row 1, so the entries start at row 2.
    grid->addWidget(lbl_Usersttings, 1, 0, 1, 2);

    // The label and the edit are written through reference parameters, which sets the members
    // passed in.
    const auto addField
        = [card, grid](int row, QLabel*& label, const QString& labelName, QLineEdit*& edit, const QString& editName) {
              label = MakeLabel(labelName, card);
              edit = new QLineEdit(card);
              edit->setObjectName(editName);
              label->setBuddy(edit);
              grid->addWidget(label, row, 0);
              grid->addWidget(edit, row, 1);
          };
    addField(2, lbl_SUP_Firstename, QStringLiteral("lbl_SUP_Firstename"), ED_FN1, QStringLiteral("ED_FN1"));
    addField(3, lbl_SUP_Lastname, QStringLiteral("lbl_SUP_Lastname"), ED_LN1, QStringLiteral("ED_LN1"));
    addField(4, lbl_SUP_Email, QStringLiteral("lbl_SUP_Email"), ED_Email1, QStringLiteral("ED_Email1"));
    layout->addLayout(grid);

    lbl_installationstyp
        = MakeHeading(QStringLiteral("lbl_installationstyp"), card, QStringLiteral("quorvel installation"));
    layout->addWidget(lbl_installationstyp);
    // The first run always installs; the buttons only show the type a settings file names. Portable copies are
    // made later from the settings screen.
    RadioButton1 = new QRadioButton(QStringLiteral("Local Installation"), card);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("Portable Installation"), card);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    // The group makes the two buttons mutually exclusive.
    auto* types = new QButtonGroup(card);
    types->addButton(RadioButton1);
    types->addButton(RadioButton2);
    RadioButton1->setChecked(true);
    RadioButton1->setEnabled(false);
    RadioButton2->setEnabled(false);
    auto* typeRow = new QHBoxLayout();
    typeRow->addWidget(RadioButton1);
    typeRow->addWidget(RadioButton2);
    typeRow->addStretch(1);
    layout->addLayout(typeRow);

    auto* buttonRow = new QHBoxLayout();
    buttonRow->addStretch(1);
    BTN_FirstRunConfirm = new QPushButton(card);
    BTN_FirstRunConfirm->setObjectName(QStringLiteral("BTN_FirstRunConfirm"));
    BTN_FirstRunConfirm->setDefault(true);
    BTN_FirstRunConfirm->setMinimumWidth(120);
    buttonRow->addWidget(BTN_FirstRunConfirm);
    layout->addLayout(buttonRow);

    centring->addStretch(1);
    centring->addWidget(card, 4);
    centring->addStretch(1);
    // The content gets its full layout before it is handed to the scroll area.
    scroll->setWidget(content);

    // Enter in any edit confirms.
    for (QLineEdit* edit : {ED_FN1, ED_LN1, ED_Email1})
        connect(edit, &QLineEdit::returnPressed, BTN_FirstRunConfirm, &QPushButton::click);
}

} // namespace quorvel::ui
