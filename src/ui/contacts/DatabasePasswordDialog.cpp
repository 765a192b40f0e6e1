/*
 * Builds and runs the modal prompt for the contact-database password: the constructor lays out a
 * heading, a labelled field, a hidden refusal line and OK and Cancel buttons. configure fills
 * their texts and the acceptance check from a DatabasePasswordRequest. OK goes through confirm,
 * which consults the check and either closes with ModalResult::OK or keeps the dialog open with
 * the refusal shown. Callers configure before showing the dialog and read password() after it
 * returns.
 */
#include "contacts/DatabasePasswordDialog.h"

#include "widgets/DialogLook.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::ui {

DatabasePasswordDialog::DatabasePasswordDialog(QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
    , m_titleLabel(new QLabel(this))
    , m_passwordLabel(new QLabel(this))
    , m_passwordEdit(new QLineEdit(this))
    , m_okButton(new QPushButton(QStringLiteral("OK"), this))
    , m_cancelButton(new QPushButton(QStringLiteral("Cancel"), this))
    , m_problemLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("databasePasswordDialog"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_passwordLabel->setObjectName(QStringLiteral("passwordLabel"));
    m_passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_problemLabel->setObjectName(QStringLiteral("problemLabel"));
    applyDialogFrame(this, QStringLiteral("Database Login"));
    setMinimumWidth(340);

    setupDialogHeading(m_titleLabel);
    pairPasswordPrompt(m_passwordLabel, m_passwordEdit);

    setupOkCancelButtons(m_okButton, m_cancelButton);
    setupMessageText(m_problemLabel);
    m_problemLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::colours().errorText.name()));
    // Hidden until confirm refuses an entry, so the dialog first opens with no error text.
    m_problemLabel->hide();
    connect(m_okButton, &QPushButton::clicked, this, &DatabasePasswordDialog::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    QVBoxLayout* column = makeDialogColumn(this, 8);
    column->addWidget(m_titleLabel);
    column->addSpacing(8);
    column->addWidget(m_passwordLabel);
    column->addWidget(m_passwordEdit);
    column->addWidget(m_problemLabel);
    column->addSpacing(8);
    column->addLayout(makeTrailingButtonRow(m_cancelButton, m_okButton));

    // Tab runs from the field to OK to Cancel, and focus starts in the field so the user can type
    // at once.
    setTabOrder(m_passwordEdit, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
    m_passwordEdit->setFocus(Qt::OtherFocusReason);
}

QString DatabasePasswordDialog::password() const
{
    return m_passwordEdit->text();
}

void DatabasePasswordDialog::setCheck(std::function<bool(const QString& password)> accept, const QString& refusal)
{
    // An empty function makes confirm accept every entry, an empty one included.
    m_accept = std::move(accept);
    setPlainText(m_problemLabel, refusal);
}

void DatabasePasswordDialog::confirm()
{
    // With no check set, any entry closes the dialog. Once shown, the refusal stays visible on
    // later attempts, since nothing here hides it again.
    if (m_accept && !m_accept(password())) {
        m_problemLabel->show();
        // Room for the whole refusal, however long it is in this language.
        adjustSize();
        // Selecting the refused entry lets the next typing replace it whole.
        m_passwordEdit->selectAll();
        m_passwordEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    done(ModalResult::OK);
}

void DatabasePasswordDialog::configure(const DatabasePasswordRequest& request)
{
    // The request's check replaces any earlier one, and its wrongPasswordText becomes the refusal
    // line.
    setCheck(request.accept, request.wrongPasswordText);
    setPlainText(m_titleLabel, request.title);
    setPlainText(m_passwordLabel, request.label);
    m_okButton->setText(request.okText);
    m_cancelButton->setText(request.cancelText);
}

} // namespace quorvel::ui
