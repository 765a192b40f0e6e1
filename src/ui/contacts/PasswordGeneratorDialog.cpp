/*
 * Builds the dialog that offers a generated password: an editable multi-line field in a
 * fixed-width font, a renew button beside it, a strength meter under it, and OK and Cancel.
 * configure sets the texts and the starting password. The renew button replaces the field's text
 * with a fresh password from the generator function. Every change to the field, typed or
 * generated, updates the meter. After OK the caller reads password(), which returns the field as
 * edited.
 */
#include "contacts/PasswordGeneratorDialog.h"

#include "PasswordGenerator.h"
#include "widgets/DialogLook.h"
#include "widgets/PasswordStrengthMeter.h"
#include "widgets/Theme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel::ui {

PasswordGeneratorDialog::PasswordGeneratorDialog(QWidget* parent, std::function<QString()> generate)
    : QDialog(parent, kToolDialogFlags)
    , m_titleLabel(new QLabel(this))
    , m_renewButton(new QToolButton(this))
    , m_passwordEdit(new QPlainTextEdit(this))
    , m_strengthMeter(new PasswordStrengthMeter(this))
    , m_okButton(new QPushButton(QStringLiteral("OK"), this))
    , m_cancelButton(new QPushButton(QStringLiteral("Cancel"), this))
    , m_generate(std::move(generate))
{
    // With no generator passed in, renewal calls generatePassword with kGeneratedPasswordLower and
    // kGeneratedPasswordUpper.
    if (!m_generate)
        m_generate = [] { return generatePassword(kGeneratedPasswordLower, kGeneratedPasswordUpper); };
    setObjectName(QStringLiteral("passwordGeneratorDialog"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_renewButton->setObjectName(QStringLiteral("renewButton"));
    m_passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    applyDialogFrame(this, QString());
    setMinimumWidth(420);

    setupDialogHeading(m_titleLabel);

    // The renew picture is a button: reachable with Tab, pressed with Space.
    m_renewButton->setFixedSize(50, 50);
    m_renewButton->setIconSize(QSize(34, 34));
    m_renewButton->setIcon(Theme::tintedIcon(QStringLiteral("refresh-cw"), Theme::colours().ink));
    m_renewButton->setAutoRaise(true);
    m_renewButton->setCursor(Qt::PointingHandCursor);
    connect(m_renewButton, &QToolButton::clicked, this, &PasswordGeneratorDialog::renewPassword);

    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(13);
    m_passwordEdit->setFont(mono);
    m_passwordEdit->setFixedHeight(64);
    // Tab moves focus instead of inserting a tab character, so the tab order set below works from
    // the field.
    m_passwordEdit->setTabChangesFocus(true);
    m_passwordEdit->setAccessibleName(QStringLiteral("Password"));

    setupOkCancelButtons(m_okButton, m_cancelButton);
    connect(m_okButton, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    QVBoxLayout* column = makeDialogColumn(this, 10);
    column->addWidget(m_titleLabel);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(m_passwordEdit, 1);
    row->addWidget(m_renewButton, 0, Qt::AlignVCenter);
    column->addLayout(row);
    column->addWidget(m_strengthMeter);
    // The meter listens to textChanged, which fires for typing as well as for setPlainText in
    // configure and renewPassword.
    connect(m_passwordEdit, &QPlainTextEdit::textChanged, this,
            [this] { m_strengthMeter->showStrength(m_passwordEdit->toPlainText()); });
    column->addSpacing(6);
    column->addLayout(makeTrailingButtonRow(m_cancelButton, m_okButton));

    setTabOrder(m_passwordEdit, m_renewButton);
    setTabOrder(m_renewButton, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
}

QString PasswordGeneratorDialog::password() const
{
    // Returns the field exactly as it stands, user edits and any typed line breaks included.
    return m_passwordEdit->toPlainText();
}

void PasswordGeneratorDialog::renewPassword()
{
    // Replaces the whole text; the resulting textChanged refreshes the strength meter.
    m_passwordEdit->setPlainText(m_generate());
}

void PasswordGeneratorDialog::configure(const GeneratePasswordRequest& request)
{
    setWindowTitle(request.caption);
    setPlainText(m_titleLabel, request.title);
    // The meter's texts are set before the password, so the strength shown for the starting
    // password already uses them.
    m_strengthMeter->setTexts(request.texts);
    // setPlainText fires textChanged, so the meter rates the starting password as soon as the
    // dialog opens.
    m_passwordEdit->setPlainText(request.password);
    m_passwordEdit->setAccessibleName(request.caption);
    // The renew button reuses the title as its tooltip and accessible name, since it shows only an
    // icon.
    m_renewButton->setToolTip(request.title);
    m_renewButton->setAccessibleName(request.title);
    m_okButton->setText(request.okText);
    m_cancelButton->setText(request.cancelText);
}

} // namespace quorvel::ui
