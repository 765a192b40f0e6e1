/*
 * Builds the modal choice shown when the contact database is missing: a centred title, the program
 * image and three stacked buttons. Each button ends the dialog with its own result, kCreateResult,
 * kRestoreResult or ModalResult::Cancel, which the caller tells apart after exec returns.
 * configure supplies the title and the button texts.
 */
#include "contacts/MissingDatabaseDialog.h"

#include "widgets/DialogLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::ui {
namespace {

constexpr int kImageSize = 72;
constexpr int kButtonHeight = 36;

} // namespace

MissingDatabaseDialog::MissingDatabaseDialog(QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
    , m_titleLabel(new QLabel(this))
    , m_programImage(new QLabel(this))
    , m_createDatabaseButton(new QPushButton(this))
    , m_restoreBackupButton(new QPushButton(this))
    , m_cancelButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("missingDatabaseDialog"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_programImage->setObjectName(QStringLiteral("programImage"));
    m_createDatabaseButton->setObjectName(QStringLiteral("createDatabaseButton"));
    m_restoreBackupButton->setObjectName(QStringLiteral("restoreBackupButton"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    applyDialogFrame(this, QStringLiteral("quorvel"));
    setMinimumWidth(360);

    setupDialogHeading(m_titleLabel);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    showProgramImage(m_programImage, kImageSize, devicePixelRatioF());

    // All three buttons share one minimum height. With auto-default off, a focused button does not
    // become the dialog's default, so Enter alone does not choose create or restore.
    for (QPushButton* button : {m_createDatabaseButton, m_restoreBackupButton, m_cancelButton}) {
        button->setMinimumHeight(kButtonHeight);
        button->setAutoDefault(false);
    }
    // Cancel gets the secondary look, which sets it apart from the two actions above it.
    makeSecondaryButton(m_cancelButton);
    // Each result is distinct, so exec's return tells create and restore apart from each other and
    // from Cancel.
    connect(m_createDatabaseButton, &QPushButton::clicked, this, [this] { done(kCreateResult); });
    connect(m_restoreBackupButton, &QPushButton::clicked, this, [this] { done(kRestoreResult); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    QVBoxLayout* column = makeDialogColumn(this, 10);
    column->addWidget(m_titleLabel);
    column->addWidget(m_programImage, 0, Qt::AlignHCenter);
    column->addWidget(m_createDatabaseButton);
    column->addWidget(m_restoreBackupButton);
    column->addWidget(m_cancelButton);
}

void MissingDatabaseDialog::configure(const DatabaseMissingRequest& request)
{
    setPlainText(m_titleLabel, request.title);
    m_createDatabaseButton->setText(request.createText);
    m_restoreBackupButton->setText(request.restoreText);
    m_cancelButton->setText(request.cancelText);
}

} // namespace quorvel::ui
