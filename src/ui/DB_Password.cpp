/*
 * Builds the database login dialog: a heading, a password prompt paired with its field, and an OK
 * and Cancel row, with focus starting in the field. Unlike the change-password dialog it checks
 * nothing. OK and Cancel go straight to done, and Password returns the field's text as typed.
 */
#include "DB_Password.h"

#include "widgets/DialogLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::ui {

TF_DBPassword::TF_DBPassword(QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
    , Label1(new QLabel(this))
    , Label2(new QLabel(this))
    , Ed_DB_Password(new QLineEdit(this))
    , Button1(new QPushButton(QStringLiteral("OK"), this))
    , Button2(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("F_DBPassword"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Ed_DB_Password->setObjectName(QStringLiteral("Ed_DB_Password"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    ApplyDialogFrame(this, QStringLiteral("Database Login"));
    setMinimumWidth(340);

    SetupDialogHeading(Label1);
    PairPasswordPrompt(Label2, Ed_DB_Password);

    SetupOkCancelButtons(Button1, Button2);
    // No validation runs here, so an empty password also closes the dialog with ModalResult::OK.
    connect(Button1, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    QVBoxLayout* column = MakeDialogColumn(this, 8);
    column->addWidget(Label1);
    column->addSpacing(8);
    column->addWidget(Label2);
    column->addWidget(Ed_DB_Password);
    column->addSpacing(8);
    column->addLayout(MakeTrailingButtonRow(Button2, Button1));

    // Tab moves from the password field to OK, then Cancel.
    setTabOrder(Ed_DB_Password, Button1);
    setTabOrder(Button1, Button2);
    // Focus is placed in the field, so typing can start at once when the dialog opens.
    Ed_DB_Password->setFocus(Qt::OtherFocusReason);
}

QString TF_DBPassword::Password() const
{
    return Ed_DB_Password->text();
}

} // namespace quorvel::ui
