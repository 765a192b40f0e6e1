/*
 * Builds the missing-database dialog as one column: a centred heading, the program picture, then
 * three full-width buttons. Each button ends the dialog through done() with its own code,
 * kCreateResult (10), kRestoreResult (11) or ModalResult::Cancel, so whoever runs the dialog tells
 * the three choices apart by the result it returns.
 */
#include "dbmissing.h"

#include "widgets/DialogLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::ui {
namespace {

// Edge length of the program picture in logical pixels; the screen's pixel ratio is passed along
// with it.
constexpr int kImageSize = 72;
constexpr int kButtonHeight = 36;

} // namespace

TF_DBMissing::TF_DBMissing(QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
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
    ApplyDialogFrame(this, QStringLiteral("quorvel"));
    setMinimumWidth(360);

    SetupDialogHeading(lbl_MsgTitle);
    lbl_MsgTitle->setAlignment(Qt::AlignCenter);
    ShowProgramImage(Image1, kImageSize, devicePixelRatioF());

    for (QPushButton* button : {BT_CreateNewDB, BT_RestoreFromBackup, Bt_MsgCancel}) {
        button->setMinimumHeight(kButtonHeight);
        // None of the buttons becomes a default button, so Return alone does not pick create,
        // restore or cancel.
        button->setAutoDefault(false);
    }
    // Cancel gets the secondary look, which sets it apart from the two actions above it.
    MakeSecondaryButton(Bt_MsgCancel);
    connect(BT_CreateNewDB, &QPushButton::clicked, this, [this] { done(kCreateResult); });
    connect(BT_RestoreFromBackup, &QPushButton::clicked, this, [this] { done(kRestoreResult); });
    connect(Bt_MsgCancel, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    QVBoxLayout* column = MakeDialogColumn(this, 10);
    column->addWidget(lbl_MsgTitle);
    column->addWidget(Image1, 0, Qt::AlignHCenter);
    column->addWidget(BT_CreateNewDB);
    column->addWidget(BT_RestoreFromBackup);
    column->addWidget(Bt_MsgCancel);
}

} // namespace quorvel::ui
