/*
 * Builds and runs the user's card on the settings page: a company line, a form for first name,
 * last name, e-mail and user ID with a save button and a status line, and a language box below the
 * form. load fills the texts and fields from the settings and clears earlier error marks.
 * markProblems checks the fields, marks the wrong ones through a dynamic style property and
 * remembers the first of them for focusFirstProblem. save writes the trimmed fields back. The save
 * button and Return emit saveRequested, while the language box reports only the user's picks,
 * because code outside sets it with its signals blocked.
 */
#include "settings/IdentityBlock.h"

#include "ContactNaming.h"
#include "QuorvelSettings.h"
#include "widgets/DialogLook.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"
#include "window/IWindowContext.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

namespace quorvel::ui {
namespace {

// The selector matches only line edits whose styleLookup property is "fieldError";
// Theme::fillColours replaces the @ names before the sheet is set.
const QString kFieldErrorLook
    = QStringLiteral("QLineEdit[styleLookup=\"fieldError\"] { border: 2px solid @problem; background: @problemFill; }");

void markField(QLineEdit* field, bool wrong)
{
    // An empty string takes the field out of the selector again.
    field->setProperty("styleLookup", wrong ? QStringLiteral("fieldError") : QString());
    // A changed dynamic property alone does not restyle a widget; unpolish followed by polish
    // makes the style read the sheet again.
    field->style()->unpolish(field);
    field->style()->polish(field);
}

} // namespace

IdentityBlock::IdentityBlock(IWindowContext& context, QWidget* parent)
    : SettingsBlock(QStringLiteral("identityBlock"), QStringLiteral("userSettingsTitle"), parent)
    , m_context(context)
{
    body()->setContentsMargins(16, 14, 16, 14);
    body()->setSpacing(Theme::kSpacing);
    m_userAccountLabel = makeLabel(QStringLiteral("userAccountLabel"), this);
    m_userAccountLabel->setProperty("role", QStringLiteral("subheading"));
    body()->addWidget(m_userAccountLabel);
    QWidget* details = makeBlock(QStringLiteral("userDetails"), this, Qt::Vertical);
    m_userInfoLabel = makeLabel(QStringLiteral("userInfoLabel"), details);
    m_userInfoLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details->layout()->addWidget(m_userInfoLabel);
    // The form grid goes into the details block, below the company line.
    details->layout()->addItem(buildForm(details));
    body()->addWidget(details);

    auto* languageRow = new QHBoxLayout();
    languageRow->setSpacing(Theme::kSpacing);
    m_languageLabel = makeLabel(QStringLiteral("languageLabel"), this);
    m_languageBox = new QComboBox(this);
    m_languageLabel->setBuddy(m_languageBox);
    m_languageBox->setObjectName(QStringLiteral("languageBox"));
    m_languageBox->setMinimumWidth(200);
    languageRow->addWidget(m_languageLabel);
    languageRow->addWidget(m_languageBox);
    languageRow->addStretch(1);
    body()->addLayout(languageRow);
    // Only the user's picks arrive here, because setLanguageList and showLanguage block the box's
    // signals.
    connect(m_languageBox, &QComboBox::currentIndexChanged, this, &IdentityBlock::languageChosen);
}

QLayout* IdentityBlock::buildForm(QWidget* parent)
{
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(Theme::kSpacing);
    // Column 1 stretches so the edits take the spare width, each capped at 420 pixels.
    grid->setColumnStretch(1, 1);
    // Each row derives both object names from one stem, and the label is the buddy of its edit;
    // for example "ownEmail" gives ownEmailLabel and ownEmailEdit.
    const auto addRow = [grid, parent](int row, const QString& name, QLabel*& label, QLineEdit*& edit) {
        label = makeLabel(name + QStringLiteral("Label"), parent);
        edit = new QLineEdit(parent);
        edit->setObjectName(name + QStringLiteral("Edit"));
        edit->setMaximumWidth(420);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    };
    addRow(0, QStringLiteral("ownFirstName"), m_firstNameLabel, m_firstNameEdit);
    addRow(1, QStringLiteral("ownLastName"), m_lastNameLabel, m_lastNameEdit);
    addRow(2, QStringLiteral("ownEmail"), m_emailLabel, m_emailEdit);
    addRow(3, QStringLiteral("ownUserId"), m_userIdLabel, m_userIdEdit);
    m_userIdHint = makeLabel(QStringLiteral("ownUserIdHint"), parent);
    m_userIdHint->setWordWrap(true);
    m_userIdHint->setProperty("role", QStringLiteral("hint"));
    // The hint sits only in column 1, directly under the user ID edit.
    grid->addWidget(m_userIdHint, 4, 1);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(Theme::kSpacing);
    m_saveIdentityButton = new QPushButton(parent);
    m_saveIdentityButton->setObjectName(QStringLiteral("saveIdentityButton"));
    m_identityStatus = makeLabel(QStringLiteral("identityStatus"), parent);
    m_identityStatus->setWordWrap(true);
    buttons->addWidget(m_saveIdentityButton);
    buttons->addWidget(m_identityStatus, 1);
    grid->addLayout(buttons, 5, 1);
    // The field-error look is set with the current colours and set again on each scheme change, so
    // marked fields follow the theme.
    parent->setStyleSheet(Theme::fillColours(kFieldErrorLook));
    connect(&Theme::notifier(), &Theme::SchemeNotifier::schemeChanged, parent,
            [parent] { parent->setStyleSheet(Theme::fillColours(kFieldErrorLook)); });
    for (QLineEdit* edit : {m_firstNameEdit, m_lastNameEdit, m_emailEdit, m_userIdEdit}) {
        connect(edit, &QLineEdit::returnPressed, this, &IdentityBlock::saveRequested);
        // Typing in any field clears an earlier status message such as "saved".
        connect(edit, &QLineEdit::textEdited, m_identityStatus, &QLabel::clear);
    }
    connect(m_saveIdentityButton, &QPushButton::clicked, this, &IdentityBlock::saveRequested);
    return grid;
}

void IdentityBlock::load(const data::QuorvelSettings& settings)
{
    const data::UserIdentity& user = settings.user();
    title()->setText(m_context.languageText(TextId::UserSettings));
    m_userAccountLabel->setText(m_context.languageText(TextId::UserAccount));
    const QString company = user.company().trimmed();
    setPlainText(m_userInfoLabel, company);
    // The company line is hidden when it is blank after trimming.
    m_userInfoLabel->setVisible(!company.isEmpty());

    m_firstNameLabel->setText(m_context.languageText(TextId::FirstName));
    m_lastNameLabel->setText(m_context.languageText(TextId::LastName));
    m_emailLabel->setText(m_context.languageText(TextId::Email));
    m_userIdLabel->setText(m_context.languageText(TextId::UserId));
    m_saveIdentityButton->setText(m_context.languageText(TextId::Save));
    m_firstNameEdit->setText(user.firstName());
    m_lastNameEdit->setText(user.lastName());
    m_emailEdit->setText(user.email());

    // An ID the organisation assigns is shown but stays as it is: the company list and its members rely on it.
    const bool assigned = user.userIdFromOrganisation();
    m_userIdEdit->setReadOnly(assigned);
    // Click focus takes a read-only ID out of the tab chain, while a click still lets the user
    // select its text.
    m_userIdEdit->setFocusPolicy(assigned ? Qt::ClickFocus : Qt::StrongFocus);
    TextId hint = TextId::OptionalUserId;
    QString userId = user.userId();
    // The hint is AssignedUserId for an assigned ID. When the user has no ID of their own, the
    // hint is ProposedUserId, but only if the names yield a non-empty proposal. In every other
    // case it is OptionalUserId.
    if (assigned) {
        hint = TextId::AssignedUserId;
    } else if (userId.isEmpty()) {
        userId = data::proposedUserId(user.firstName(), user.lastName());
        if (!userId.isEmpty())
            hint = TextId::ProposedUserId;
    }
    m_userIdEdit->setText(userId);
    m_userIdHint->setText(m_context.languageText(hint));
    m_identityStatus->clear();
    // Marks left by an earlier markProblems are removed on every load.
    for (QLineEdit* edit : {m_firstNameEdit, m_lastNameEdit, m_emailEdit, m_userIdEdit})
        markField(edit, false);
    for (const auto& [label, edit] :
         {std::pair {m_firstNameLabel, m_firstNameEdit}, std::pair {m_lastNameLabel, m_lastNameEdit},
          std::pair {m_emailLabel, m_emailEdit}, std::pair {m_userIdLabel, m_userIdEdit}})
        edit->setAccessibleName(label->text());
    m_userIdEdit->setAccessibleDescription(m_userIdHint->text());
    // Label widths depend on the texts just set, so the alignment comes last.
    alignLabels();
}

// The language row sits below the form in a layout of its own; one label width lines its box up with the fields.
void IdentityBlock::alignLabels()
{
    const QList<QLabel*> labels {m_firstNameLabel, m_lastNameLabel, m_emailLabel, m_userIdLabel, m_languageLabel};
    int width = 0;
    for (QLabel* label : labels) {
        // Each label's minimum is reset before measuring, and then all five labels get the widest
        // hint; hints of 80, 95 and 120 pixels give every label a minimum of 120.
        label->setMinimumWidth(0);
        width = std::max(width, label->sizeHint().width());
    }
    for (QLabel* label : labels)
        label->setMinimumWidth(width);
}

void IdentityBlock::save(data::QuorvelSettings& settings) const
{
    data::UserIdentity& user = settings.user();
    user.setFirstName(m_firstNameEdit->text().trimmed());
    user.setLastName(m_lastNameEdit->text().trimmed());
    user.setEmail(m_emailEdit->text().trimmed());
    if (!user.userIdFromOrganisation())
        user.setOwnUserId(data::storedUserId(m_userIdEdit->text().trimmed()));
}

void IdentityBlock::applyTexts()
{
    m_languageBox->setAccessibleName(m_languageLabel->text());
}

QStringList IdentityBlock::markProblems(const data::QuorvelSettings& settings)
{
    QList<QLineEdit*> missing;
    for (QLineEdit* edit : {m_firstNameEdit, m_lastNameEdit, m_emailEdit}) {
        // A field holding only spaces counts as missing.
        const bool empty = edit->text().trimmed().isEmpty();
        markField(edit, empty);
        if (empty)
            missing << edit;
    }
    // An ID the organisation assigns is not checked.
    const bool badUserId = !settings.user().userIdFromOrganisation() && !data::isAcceptableUserId(m_userIdEdit->text());
    markField(m_userIdEdit, badUserId);
    QStringList reasons;
    if (!missing.isEmpty())
        reasons << m_context.languageText(TextId::MissingInput);
    if (badUserId)
        reasons << m_context.languageText(TextId::OwnUserIdCharacters);
    // Focus goes to the first empty field in form order; if none is empty it goes to the user ID
    // when that is wrong, and otherwise nowhere.
    m_firstProblem = !missing.isEmpty() ? missing.first() : badUserId ? m_userIdEdit : nullptr;
    return reasons;
}

void IdentityBlock::focusFirstProblem()
{
    if (m_firstProblem)
        m_firstProblem->setFocus(Qt::OtherFocusReason);
}

void IdentityBlock::showSaved()
{
    m_identityStatus->setText(m_context.languageText(TextId::DetailsSaved));
}

void IdentityBlock::setLanguageList(const QStringList& languages)
{
    const QSignalBlocker blocker(m_languageBox);
    m_languageBox->clear();
    m_languageBox->addItems(languages);
    // Index -1 leaves nothing selected until showLanguage picks an entry.
    m_languageBox->setCurrentIndex(-1);
}

void IdentityBlock::showLanguage(int index)
{
    const QSignalBlocker blocker(m_languageBox);
    m_languageBox->setCurrentIndex(index);
}

void IdentityBlock::showLanguage(const QString& language)
{
    // An empty name selects nothing, and so does a name that is not in the list, because findText
    // then returns -1.
    showLanguage(language.isEmpty() ? -1 : m_languageBox->findText(language));
}

QString IdentityBlock::languageAt(int index) const
{
    return m_languageBox->itemText(index);
}

void IdentityBlock::showLanguageTexts(const TextSource& text)
{
    showLanguageText(title(), text(TextId::UserSettings));
    showLanguageText(m_userAccountLabel, text(TextId::UserAccount));
    showLanguageText(m_languageLabel, text(TextId::Language));
}

} // namespace quorvel::ui
