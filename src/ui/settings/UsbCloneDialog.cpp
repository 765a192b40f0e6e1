/*
 * Builds a modal form for cloning onto a folder: a path field with a "..." button, two check boxes
 * and an optional note above OK and Cancel. The owner sets the texts with setTexts, may plug in a
 * folder proposer and a path check, runs the dialog and reads choice() after it closes. The "..."
 * button fills the field from the proposer; OK closes with ModalResult::OK only when the path
 * check passes, while Cancel closes at once with ModalResult::Cancel.
 */
#include "settings/UsbCloneDialog.h"

#include "widgets/DialogLook.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::ui {

UsbCloneDialog::UsbCloneDialog(QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
    , m_titleLabel(new QLabel(this))
    , m_pathLabel(new QLabel(this))
    , m_pathEdit(new QLineEdit(this))
    , m_chooseFolderButton(new QPushButton(QStringLiteral("..."), this))
    , m_copyContactsBox(new QCheckBox(this))
    , m_copyFilesBox(new QCheckBox(this))
    , m_noteLabel(new QLabel(this))
    , m_okButton(new QPushButton(this))
    , m_cancelButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("usbCloneDialog"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_pathLabel->setObjectName(QStringLiteral("pathLabel"));
    m_pathEdit->setObjectName(QStringLiteral("pathEdit"));
    m_chooseFolderButton->setObjectName(QStringLiteral("chooseFolderButton"));
    m_copyContactsBox->setObjectName(QStringLiteral("copyContactsBox"));
    m_copyFilesBox->setObjectName(QStringLiteral("copyFilesBox"));
    m_noteLabel->setObjectName(QStringLiteral("noteLabel"));
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    applyDialogFrame(this, QStringLiteral("quorvel"));
    setMinimumWidth(460);

    setupDialogHeading(m_titleLabel);
    // The buddy ties the prompt label to the path field, so the label's mnemonic moves focus into
    // the field.
    m_pathLabel->setBuddy(m_pathEdit);
    m_pathLabel->setWordWrap(true);
    m_pathEdit->setMinimumHeight(32);
    m_chooseFolderButton->setFixedSize(40, 32);
    // Without this the "..." button would become the default button whenever it holds focus; with
    // it, Enter keeps going to the dialog's default button.
    m_chooseFolderButton->setAutoDefault(false);
    // Contacts are copied by default and files are not, until the user changes the boxes.
    m_copyContactsBox->setChecked(true);
    m_copyFilesBox->setChecked(false);
    setupMessageText(m_noteLabel);
    // Stays hidden until setTexts receives a non-empty note.
    m_noteLabel->hide();
    setupOkCancelButtons(m_okButton, m_cancelButton);
    connect(m_chooseFolderButton, &QPushButton::clicked, this, &UsbCloneDialog::chooseFolder);
    connect(m_okButton, &QPushButton::clicked, this, &UsbCloneDialog::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    QVBoxLayout* column = makeDialogColumn(this, 10);
    column->addWidget(m_titleLabel);
    column->addWidget(m_pathLabel);
    auto* pathRow = new QHBoxLayout();
    pathRow->setSpacing(6);
    pathRow->addWidget(m_pathEdit, 1);
    pathRow->addWidget(m_chooseFolderButton);
    column->addLayout(pathRow);
    column->addWidget(m_copyContactsBox);
    column->addWidget(m_copyFilesBox);
    column->addWidget(m_noteLabel);
    column->addSpacing(6);
    column->addLayout(makeTrailingButtonRow(m_okButton, m_cancelButton));
}

void UsbCloneDialog::setTexts(const CloneAppRequest& request)
{
    setPlainText(m_titleLabel, request.title);
    setPlainText(m_pathLabel, request.pathPrompt);
    m_pathEdit->setPlaceholderText(request.pathPrompt);
    m_pathEdit->setAccessibleName(request.pathPrompt);
    m_chooseFolderButton->setAccessibleName(request.chooserTitle);
    m_chooseFolderButton->setToolTip(request.chooserTitle);
    m_copyContactsBox->setText(request.contactsText);
    m_copyFilesBox->setText(request.filesText);
    m_okButton->setText(request.okText);
    m_cancelButton->setText(request.cancelText);
    // An empty note leaves the label as it was, so a note shown by an earlier call is not hidden
    // again.
    if (!request.note.isEmpty()) {
        setPlainText(m_noteLabel, request.note);
        m_noteLabel->show();
    }
}

CloneAppChoice UsbCloneDialog::choice() const
{
    return CloneAppChoice {m_pathEdit->text(), m_copyContactsBox->isChecked(), m_copyFilesBox->isChecked()};
}

void UsbCloneDialog::chooseFolder()
{
    // With no proposer set the button does nothing; a proposer that returns an empty string clears
    // the field.
    if (m_propose)
        m_pathEdit->setText(m_propose());
}

void UsbCloneDialog::confirm()
{
    // Without a path check any text, including an empty one, closes the dialog with OK.
    if (m_check && !m_check(m_pathEdit->text()))
        return;
    done(ModalResult::OK);
}

} // namespace quorvel::ui
