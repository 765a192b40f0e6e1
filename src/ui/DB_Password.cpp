#include "DB_Password.h"

#include "widgets/DialogLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::ui {
namespace {

constexpr int kTitleFontSize = 18;
constexpr QSize kButtonSize(100, 32);

} // namespace

TF_DBPassword::TF_DBPassword(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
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
    ApplyDialogLook(this);
    setWindowTitle(QStringLiteral("Database Login"));
    setWindowIcon(ProgramIcon());
    setMinimumWidth(340);

    SetFontPixelSize(Label1, kTitleFontSize);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label2->setTextFormat(Qt::PlainText);
    Label2->setBuddy(Ed_DB_Password);
    Ed_DB_Password->setEchoMode(QLineEdit::Password);

    Button1->setFixedSize(kButtonSize);
    Button2->setFixedSize(kButtonSize);
    Button1->setDefault(true);
    Button2->setAutoDefault(false);
    MakeSecondaryButton(Button2);
    connect(Button1, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addWidget(Label1);
    column->addSpacing(8);
    column->addWidget(Label2);
    column->addWidget(Ed_DB_Password);
    column->addSpacing(8);
    column->addLayout(buttons);

    setTabOrder(Ed_DB_Password, Button1);
    setTabOrder(Button1, Button2);
    Ed_DB_Password->setFocus(Qt::OtherFocusReason);
}

QString TF_DBPassword::Password() const
{
    return Ed_DB_Password->text();
}

} // namespace quorvel::ui
