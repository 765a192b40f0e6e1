/*
 * A tool dialog showing two captioned folder paths, one for the program and one for its settings,
 * above OK and Cancel buttons. The constructor builds and lays out empty labels and buttons.
 * setTexts fills every caption, path, title and button text from a CopyToPcRequest, so it should
 * be called before the dialog is shown. Either button closes the dialog with the matching
 * ModalResult as its result.
 */
#include "settings/CopyToPcDialog.h"

#include "widgets/DialogLook.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::ui {

CopyToPcDialog::CopyToPcDialog(QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
    , m_titleLabel(new QLabel(this))
    , m_programCaptionLabel(new QLabel(this))
    , m_programFolderLabel(new QLabel(this))
    , m_settingsCaptionLabel(new QLabel(this))
    , m_settingsFolderLabel(new QLabel(this))
    , m_okButton(new QPushButton(this))
    , m_cancelButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("copyToPcDialog"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_programCaptionLabel->setObjectName(QStringLiteral("programCaptionLabel"));
    m_programFolderLabel->setObjectName(QStringLiteral("programFolderLabel"));
    m_settingsCaptionLabel->setObjectName(QStringLiteral("settingsCaptionLabel"));
    m_settingsFolderLabel->setObjectName(QStringLiteral("settingsFolderLabel"));
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // The frame starts with "quorvel" as its caption. setTexts later replaces the window title
    // with the request's title.
    applyDialogFrame(this, QStringLiteral("quorvel"));
    setMinimumWidth(460);

    setupDialogHeading(m_titleLabel);
    for (QLabel* caption : {m_programCaptionLabel, m_settingsCaptionLabel}) {
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
    }
    // Folder paths wrap instead of widening the dialog. They can be selected for copying, and they
    // show as plain text, so a path containing '<' is never read as markup.
    for (QLabel* value : {m_programFolderLabel, m_settingsFolderLabel}) {
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        value->setTextFormat(Qt::PlainText);
    }
    setupOkCancelButtons(m_okButton, m_cancelButton);
    // done() ends the modal loop, so exec() returns ModalResult::OK or ModalResult::Cancel to the
    // caller.
    connect(m_okButton, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    QVBoxLayout* column = makeDialogColumn(this, 10);
    column->addWidget(m_titleLabel);
    auto* rows = new QGridLayout();
    rows->setHorizontalSpacing(12);
    rows->setVerticalSpacing(8);
    // Only the path column stretches, so captions keep their natural width. AlignTop keeps each
    // caption level with the first line of a wrapped path.
    rows->setColumnStretch(1, 1);
    rows->addWidget(m_programCaptionLabel, 0, 0, Qt::AlignTop);
    rows->addWidget(m_programFolderLabel, 0, 1);
    rows->addWidget(m_settingsCaptionLabel, 1, 0, Qt::AlignTop);
    rows->addWidget(m_settingsFolderLabel, 1, 1);
    column->addLayout(rows);
    column->addSpacing(6);
    column->addLayout(makeTrailingButtonRow(m_okButton, m_cancelButton));
}

void CopyToPcDialog::setTexts(const CopyToPcRequest& request)
{
    setWindowTitle(request.title);
    // The heading goes through setPlainText. The folder labels need no such call because their
    // text format was fixed to plain text in the constructor.
    setPlainText(m_titleLabel, request.title);
    m_programCaptionLabel->setText(request.programCaption);
    m_programFolderLabel->setText(request.programFolder);
    m_settingsCaptionLabel->setText(request.settingsCaption);
    m_settingsFolderLabel->setText(request.settingsFolder);
    m_okButton->setText(request.okText);
    m_cancelButton->setText(request.cancelText);
}

} // namespace quorvel::ui
