#include "contacts/DatabasePasswordDialog.h"

#include "widgets/DialogLook.h"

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
{
    setObjectName(QStringLiteral("databasePasswordDialog"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_passwordLabel->setObjectName(QStringLiteral("passwordLabel"));
    m_passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    ApplyDialogFrame(this, QStringLiteral("Database login"));
    setMinimumWidth(340);

    SetupDialogHeading(m_titleLabel);
    PairPasswordPrompt(m_passwordLabel, m_passwordEdit);

    SetupOkCancelButtons(m_okButton, m_cancelButton);
    connect(m_okButton, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    QVBoxLayout* column = MakeDialogColumn(this, 8);
    column->addWidget(m_titleLabel);
    column->addSpacing(8);
    column->addWidget(m_passwordLabel);
    column->addWidget(m_passwordEdit);
    column->addSpacing(8);
    column->addLayout(MakeTrailingButtonRow(m_cancelButton, m_okButton));

    setTabOrder(m_passwordEdit, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
    m_passwordEdit->setFocus(Qt::OtherFocusReason);
}

QString DatabasePasswordDialog::password() const
{
    return m_passwordEdit->text();
}

} // namespace quorvel::ui
