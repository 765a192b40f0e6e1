#include "dbmissing.h"

#include "widgets/DialogLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::ui {
namespace {

constexpr int kTitleFontSize = 18;
constexpr int kImageSize = 72;
constexpr int kButtonHeight = 36;

} // namespace

TF_DBMissing::TF_DBMissing(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , lbl_MsgTitle(new QLabel(this))
    , Image1(new QLabel(this))
    , BT_CreateNewDB(new QPushButton(this))
    , BT_RestoreFromBackup(new QPushButton(this))
    , Bt_MsgCancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("F_DBMissing"));
    lbl_MsgTitle->setObjectName(QStringLiteral("lbl_MsgTitle"));
    Image1->setObjectName(QStringLiteral("Image1"));
    BT_CreateNewDB->setObjectName(QStringLiteral("BT_CreateNewDB"));
    BT_RestoreFromBackup->setObjectName(QStringLiteral("BT_RestoreFromBackup"));
    Bt_MsgCancel->setObjectName(QStringLiteral("Bt_MsgCancel"));
    ApplyDialogLook(this);
    setWindowTitle(QStringLiteral("quorvel"));
    setWindowIcon(ProgramIcon());
    setMinimumWidth(360);

    SetFontPixelSize(lbl_MsgTitle, kTitleFontSize);
    lbl_MsgTitle->setTextFormat(Qt::PlainText);
    lbl_MsgTitle->setWordWrap(true);
    lbl_MsgTitle->setAlignment(Qt::AlignCenter);
    Image1->setFixedSize(kImageSize, kImageSize);
    Image1->setPixmap(ProgramPixmap(kImageSize, devicePixelRatioF()));

    for (QPushButton* button : {BT_CreateNewDB, BT_RestoreFromBackup, Bt_MsgCancel}) {
        button->setMinimumHeight(kButtonHeight);
        button->setAutoDefault(false);
    }
    MakeSecondaryButton(Bt_MsgCancel);
    connect(BT_CreateNewDB, &QPushButton::clicked, this, [this] { done(kCreateResult); });
    connect(BT_RestoreFromBackup, &QPushButton::clicked, this, [this] { done(kRestoreResult); });
    connect(Bt_MsgCancel, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    column->addWidget(lbl_MsgTitle);
    column->addWidget(Image1, 0, Qt::AlignHCenter);
    column->addWidget(BT_CreateNewDB);
    column->addWidget(BT_RestoreFromBackup);
    column->addWidget(Bt_MsgCancel);
}

} // namespace quorvel::ui
