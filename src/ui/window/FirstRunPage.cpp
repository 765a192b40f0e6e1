/*
 * Builds the first-run form as a card centred in a scrolling page, with a language box, name and
 * email fields, two installation-type buttons that only display a value, and a confirm button. The
 * window fills the language list through setLanguages, shows an existing identity through
 * showIdentity, and reads the typed values back through entries. The page's own labels change only
 * when applyTexts asks the window context for the current language's texts. Picking a language
 * emits languageChosen with its index, and pressing Enter in a field or clicking the button emits
 * confirmRequested.
 */
#include "window/FirstRunPage.h"

#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"
#include "window/IWindowContext.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>

namespace quorvel::ui {

FirstRunPage::FirstRunPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("firstRunPage"));
    // The content widget built below is handed to this scroll area only at the end, once the card
    // and all its rows are in place.
    QScrollArea* scroll = makeScrollingPage(this, QStringLiteral("FirstRunScroll"));
    auto* content = new QWidget(scroll);
    // This row centres the card: a stretch of 1 on each side and a stretch of 4 for the card leave
    // it about two thirds of the width, up to its maximum.
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);

    auto* card = new QFrame(content);
    card->setObjectName(QStringLiteral("firstRunCard"));
    card->setProperty("role", QStringLiteral("card"));
    // On wide windows the card stops at 560 pixels and the side stretches take the rest, so the
    // fields keep a readable length.
    card->setMaximumWidth(560);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(22, 18, 22, 18);
    layout->setSpacing(Theme::kSpacing);

    m_introTitle = makeTitle(QStringLiteral("introTitle"), card);
    layout->addWidget(m_introTitle);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    // Column 0 holds the labels and keeps at least 130 pixels so they line up. Column 1 holds the
    // inputs and takes all the extra width.
    grid->setColumnMinimumWidth(0, 130);
    grid->setColumnStretch(1, 1);
    m_firstRunLanguageLabel = makeLabel(QStringLiteral("firstRunLanguageLabel"), card);
    m_firstRunLanguageBox = new QComboBox(card);
    m_firstRunLanguageBox->setObjectName(QStringLiteral("firstRunLanguageBox"));
    grid->addWidget(m_firstRunLanguageLabel, 0, 0);
    grid->addWidget(m_firstRunLanguageBox, 0, 1);
    // With the combo box as its buddy, the label's mnemonic puts the focus on the box.
    m_firstRunLanguageLabel->setBuddy(m_firstRunLanguageBox);

    m_userDetailsHeading = makeHeading(QStringLiteral("userDetailsHeading"), card);
    // The heading sits in row 1 and spans both columns, between the language row and the name
    // rows.
    grid->addWidget(m_userDetailsHeading, 1, 0, 1, 2);

    // The label and edit are taken by pointer reference, so each call writes the new widgets
    // straight into the member fields passed in.
    const auto addField
        = [card, grid](int row, QLabel*& label, const QString& labelName, QLineEdit*& edit, const QString& editName) {
              label = makeLabel(labelName, card);
              edit = new QLineEdit(card);
              edit->setObjectName(editName);
              label->setBuddy(edit);
              grid->addWidget(label, row, 0);
              grid->addWidget(edit, row, 1);
          };
    addField(2, m_userFirstNameLabel, QStringLiteral("userFirstNameLabel"), m_userFirstNameEdit,
             QStringLiteral("userFirstNameEdit"));
    addField(3, m_userLastNameLabel, QStringLiteral("userLastNameLabel"), m_userLastNameEdit,
             QStringLiteral("userLastNameEdit"));
    addField(4, m_userEmailLabel, QStringLiteral("userEmailLabel"), m_userEmailEdit, QStringLiteral("userEmailEdit"));
    layout->addLayout(grid);

    m_installationTypeTitle
        = makeHeading(QStringLiteral("installationTypeTitle"), card, QStringLiteral("quorvel installation"));
    layout->addWidget(m_installationTypeTitle);
    // The first run always installs; the buttons only show the type a settings file names. Portable copies are
    // made later from the settings screen.
    m_localInstallationButton = new QRadioButton(QStringLiteral("Local Installation"), card);
    m_localInstallationButton->setObjectName(QStringLiteral("localInstallationButton"));
    m_portableInstallationButton = new QRadioButton(QStringLiteral("Portable Installation"), card);
    m_portableInstallationButton->setObjectName(QStringLiteral("portableInstallationButton"));
    // The group makes the two buttons exclusive, so checking one unchecks the other.
    auto* types = new QButtonGroup(card);
    types->addButton(m_localInstallationButton);
    types->addButton(m_portableInstallationButton);
    // Local starts checked. Both buttons are disabled, so the user cannot change them, and only
    // showIdentity moves the check.
    m_localInstallationButton->setChecked(true);
    m_localInstallationButton->setEnabled(false);
    m_portableInstallationButton->setEnabled(false);
    auto* typeRow = new QHBoxLayout();
    typeRow->addWidget(m_localInstallationButton);
    typeRow->addWidget(m_portableInstallationButton);
    typeRow->addStretch(1);
    layout->addLayout(typeRow);

    auto* buttonRow = new QHBoxLayout();
    buttonRow->addStretch(1);
    m_firstRunConfirmButton = new QPushButton(card);
    m_firstRunConfirmButton->setObjectName(QStringLiteral("firstRunConfirmButton"));
    // As the default button it is the one triggered by Enter inside the card.
    m_firstRunConfirmButton->setDefault(true);
    m_firstRunConfirmButton->setMinimumWidth(120);
    buttonRow->addWidget(m_firstRunConfirmButton);
    layout->addLayout(buttonRow);

    centring->addStretch(1);
    centring->addWidget(card, 4);
    centring->addStretch(1);
    scroll->setWidget(content);

    // Enter in any edit confirms.
    for (QLineEdit* edit : {m_userFirstNameEdit, m_userLastNameEdit, m_userEmailEdit})
        connect(edit, &QLineEdit::returnPressed, m_firstRunConfirmButton, &QPushButton::click);
    // returnPressed is wired to click, which emits clicked, so Enter in a field and a press of the
    // button reach confirmRequested by the same path.
    connect(m_firstRunConfirmButton, &QPushButton::clicked, this, &FirstRunPage::confirmRequested);
    // The signal carries -1 when the box is cleared or left with no choice, and the window's
    // handlers must allow for that index.
    connect(m_firstRunLanguageBox, &QComboBox::currentIndexChanged, this, &FirstRunPage::languageChosen);
}

FirstRunPage::Entries FirstRunPage::entries() const
{
    // Only leading and trailing spaces are removed. An edit holding only spaces comes back as an
    // empty string.
    return {m_userFirstNameEdit->text().trimmed(), m_userLastNameEdit->text().trimmed(),
            m_userEmailEdit->text().trimmed()};
}

void FirstRunPage::showIdentity(const QString& firstName, const QString& lastName, const QString& email, bool portable)
{
    // The edits are set without trimming. Only the radio button that matches the portable flag is
    // checked, and the group clears the other one.
    m_userFirstNameEdit->setText(firstName);
    m_userLastNameEdit->setText(lastName);
    m_userEmailEdit->setText(email);
    (portable ? m_portableInstallationButton : m_localInstallationButton)->setChecked(true);
}

void FirstRunPage::setLanguages(const QStringList& languages)
{
    // While the blocker lives, clearing, filling and deselecting the box emit no
    // currentIndexChanged, so languageChosen does not fire. Signals come back when the blocker
    // leaves scope.
    const QSignalBlocker blocker(m_firstRunLanguageBox);
    m_firstRunLanguageBox->clear();
    m_firstRunLanguageBox->addItems(languages);
    // Index -1 leaves the box with no choice, even after items have been added.
    m_firstRunLanguageBox->setCurrentIndex(-1);
}

void FirstRunPage::selectLanguage(const QString& language)
{
    // An empty name, and a name findText does not find, both become -1, which clears the choice.
    // If the box already shows that index, Qt emits no change and no languageChosen follows.
    selectLanguage(language.isEmpty() ? -1 : m_firstRunLanguageBox->findText(language));
}

void FirstRunPage::selectLanguage(int index)
{
    m_firstRunLanguageBox->setCurrentIndex(index);
}

int FirstRunPage::languageIndex() const
{
    return m_firstRunLanguageBox->currentIndex();
}

QString FirstRunPage::languageAt(int index) const
{
    // For an index outside the list, such as -1, itemText gives an empty string.
    return m_firstRunLanguageBox->itemText(index);
}

void FirstRunPage::applyTexts()
{
    // Each label is looked up by its text number in the language that the window context currently
    // reports.
    const auto text = [this](TextId number) { return m_context.languageText(number); };
    showLanguageText(m_introTitle, text(TextId::AppNeedsInformation));
    showLanguageText(m_firstRunLanguageLabel, text(TextId::Language));
    showLanguageText(m_userDetailsHeading, text(TextId::UserSettings));
    showLanguageText(m_userFirstNameLabel, text(TextId::FirstName));
    showLanguageText(m_userLastNameLabel, text(TextId::LastName));
    showLanguageText(m_userEmailLabel, text(TextId::Email));
    // The button takes its text directly, while the labels go through showLanguageText.
    m_firstRunConfirmButton->setText(text(TextId::Ok));
}

} // namespace quorvel::ui
