/*
 * Runs the dialog that previews an encrypted contact file: a title row, the file name, a
 * contact-chooser button with a side drawer, a password field with a show button, the file's
 * contact list, and OK and Cancel. configure copies the request's texts, file and handlers into
 * the dialog. showFileContents passes the typed password to showContents; on success it enables
 * OK, and on failure it clears the list and shows a message. listReceivedFileThrough builds those
 * handlers over a ContactStore, and they share the latest refusal reason through one string. OK
 * starts as the request sets it and then follows the last show attempt.
 */
#include "contacts/ImportContactsDialog.h"

#include "ContactListModel.h"
#include "ContactStore.h"
#include "contacts/ContactOutcomeText.h"
#include "dialogs/IDialogs.h"
#include "widgets/DialogLook.h"
#include "widgets/PageWidgets.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace quorvel::ui {
namespace {

// Width in pixels given to the vertical scroll bars of both contact lists.
constexpr int kScrollBarWidth = 18;

// Only the vertical bar is restyled; the horizontal one keeps its default look.
void widenScrollBars(QAbstractScrollArea* area)
{
    area->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: %1px; }").arg(kScrollBarWidth));
}

} // namespace

ImportContactsDialog::ImportContactsDialog(IDialogs& dialogs, QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("importContactsDialog"));
    // The frame starts with an empty title; configure sets the window title from the request's
    // caption.
    applyDialogFrame(this, QString());
    resize(kClientWidth, kClientHeight);
    setMinimumSize(480, 360);

    // Every widget, the chooser drawer included, is a child of this content widget, which fills
    // the dialog because the outer layout has no margins.
    auto* content = new QWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content);
    QVBoxLayout* column = makeDialogColumn(content, 8);

    auto* titleRow = new QHBoxLayout;
    m_programImage = new QLabel(content);
    m_programImage->setObjectName(QStringLiteral("programImage"));
    showProgramImage(m_programImage, 40, devicePixelRatioF());
    m_titleLabel = new QLabel(content);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    setupDialogHeading(m_titleLabel);
    titleRow->addWidget(m_programImage);
    titleRow->addWidget(m_titleLabel, 1);
    column->addLayout(titleRow);

    m_fileNameLabel = new QLabel(content);
    m_fileNameLabel->setObjectName(QStringLiteral("fileNameLabel"));
    m_fileNameLabel->setTextFormat(Qt::PlainText);
    m_fileNameLabel->setWordWrap(true);
    column->addWidget(m_fileNameLabel);

    const PasswordChooser chooser = makePasswordChooser({.row = QStringLiteral("importPasswordChooserRow"),
                                                         .button = QStringLiteral("contactChooserButton"),
                                                         .buttonIcon = QStringLiteral("contactChooserIcon"),
                                                         .buttonLabel = QStringLiteral("contactChooserLabel"),
                                                         .info = QStringLiteral("importPasswordInfoLabel")},
                                                        content);
    m_contactChooserButton = chooser.button;
    m_contactChooserIcon = chooser.buttonIcon;
    m_contactChooserLabel = chooser.buttonLabel;
    // The chooser's info label is not used in this dialog.
    chooser.info->hide();
    column->addWidget(chooser.row);

    const PasswordField field = makePasswordField({.row = QStringLiteral("importPasswordRow"),
                                                   .edit = QStringLiteral("passwordEdit"),
                                                   .sendButton = QStringLiteral("showContentsButton"),
                                                   .sendIcon = QStringLiteral("showContentsIcon")},
                                                  content);
    m_passwordEdit = field.edit;
    m_showContentsButton = field.sendButton;
    m_showContentsIcon = field.sendIcon;
    column->addWidget(field.row);

    m_fileContactList = new ContactListView(QStringLiteral("fileContactList"), false, content);
    // The file's contacts are only looked at here, so selection is switched off.
    m_fileContactList->setSelectionMode(QAbstractItemView::NoSelection);
    widenScrollBars(m_fileContactList);
    column->addWidget(m_fileContactList, 1);

    m_okButton = new QPushButton(QStringLiteral("OK"), content);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), content);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    setupOkCancelButtons(m_okButton, m_cancelButton);
    column->addLayout(makeTrailingButtonRow(m_cancelButton, m_okButton));

    m_chooserDrawer = new Drawer(QStringLiteral("chooserDrawer"), content);
    m_chooserDrawer->setDrawerWidth(kDrawerWidth);
    m_chooserList = new ContactListView(QStringLiteral("chooserList"), true, m_chooserDrawer);
    widenScrollBars(m_chooserList);
    m_chooserDrawer->contentLayout()->addWidget(m_chooserList, 1);

    connect(m_contactChooserButton, &ActionButton::clicked, this, &ImportContactsDialog::chooseContactPassword);
    // Both a click and keyboard activation pick a contact through the same handler.
    connect(m_chooserList, &QListView::clicked, this, &ImportContactsDialog::onChooserContactClicked);
    connect(m_chooserList, &QListView::activated, this, &ImportContactsDialog::onChooserContactClicked);
    connect(m_showContentsButton, &ActionButton::clicked, this, &ImportContactsDialog::showFileContents);
    // Enter in the password field shows the file, as the show button does.
    connect(m_passwordEdit, &QLineEdit::returnPressed, this, &ImportContactsDialog::showFileContents);
    // OK closes without a check of its own; the caller then reads fileName and password().
    connect(m_okButton, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    setTabOrder(m_contactChooserButton, m_passwordEdit);
    setTabOrder(m_passwordEdit, m_showContentsButton);
    setTabOrder(m_showContentsButton, m_fileContactList);
    setTabOrder(m_fileContactList, m_cancelButton);
    setTabOrder(m_cancelButton, m_okButton);
    m_passwordEdit->setFocus(Qt::OtherFocusReason);
}

QString ImportContactsDialog::password() const
{
    return m_passwordEdit->text();
}

void ImportContactsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Asks the parent's top-level window to repaint once this dialog is shown.
    if (parentWidget())
        parentWidget()->window()->update();
}

void ImportContactsDialog::chooseContactPassword()
{
    m_chooserDrawer->showDrawer();
}

// The picked contact's password goes into the field; the file is shown only by the show button.
void ImportContactsDialog::onChooserContactClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // The clicked index is turned into a row by the view's modelRow before that contact's
    // "password" item is read from the model.
    const int row = m_chooserList->modelRow(index);
    m_passwordEdit->setText(m_chooserList->contactModel()->itemObject(row, QStringLiteral("password")).toString());
    m_chooserDrawer->hideDrawer();
    m_passwordEdit->setFocus(Qt::OtherFocusReason);
}

void ImportContactsDialog::showFileContents()
{
    bool shown = false;
    try {
        // An unset showContents leaves shown false and takes the failure path, and an exception
        // from the handler counts as a failure too.
        shown = showContents && showContents(m_passwordEdit->text(), *m_fileContactList->contactModel());
    } catch (const std::exception&) {
        shown = false;
    }
    if (shown) {
        m_okButton->setEnabled(true);
        return;
    }
    // A failed attempt disables OK and clears the list. For example, if the right password showed
    // the file and a wrong one is then tried, OK turns off again and the earlier contacts vanish.
    m_okButton->setEnabled(false);
    m_fileContactList->contactModel()->clear();
    // A non-empty refusal reason replaces failureText; with no refusalText function, or an empty
    // reason, failureText is shown.
    const QString refusal = refusalText ? refusalText() : QString();
    m_dialogs.showPlainMessage(refusal.isEmpty() ? failureText : refusal);
}

void ImportContactsDialog::configure(const ImportContactsRequest& request)
{
    setWindowTitle(request.caption);
    setPlainText(m_titleLabel, request.title);
    m_okButton->setText(request.okText);
    m_cancelButton->setText(request.cancelText);
    // At least the width asked for; a longer text in another language widens the button instead of being cut.
    for (QPushButton* button : {m_okButton, m_cancelButton}) {
        button->setMinimumWidth(request.buttonWidth);
        // Lifting the maximum lets the next line raise the minimum past any earlier cap. With
        // buttonWidth 80 and a text needing 110, the minimum becomes 110; with a text needing 60,
        // it stays 80.
        button->setMaximumWidth(QWIDGETSIZE_MAX);
        button->setMinimumWidth(qMax(request.buttonWidth, button->sizeHint().width()));
    }
    m_okButton->setEnabled(request.okEnabled);
    m_contactChooserLabel->setText(request.passwordLabel);
    m_passwordEdit->setAccessibleName(request.passwordLabel);
    // Each configure closes the drawer, so the dialog opens with the password field in view.
    m_chooserDrawer->hideDrawer();
    // fillChooser is optional; without it the chooser list is left as it was.
    if (request.fillChooser)
        request.fillChooser(*m_chooserList->contactModel());
    fileName = request.file;
    showContents = request.showContents;
    failureText = request.failureText;
    refusalText = request.refusalText;
    // The label shows only the last part of the path, while fileName keeps the whole path for the
    // caller.
    setPlainText(m_fileNameLabel, QFileInfo(request.file).fileName());
}

void listReceivedFileThrough(data::ContactStore& store, const TextLookup& text, ImportContactsRequest& request)
{
    // Both handlers share this string: showContents writes the reason and refusalText reads it, so
    // a message always reflects the latest attempt.
    auto refusal = std::make_shared<QString>();
    // The handlers keep a plain pointer to the store, so that store must still exist whenever
    // showContents runs.
    data::ContactStore* source = &store;
    const QString file = request.file;
    request.showContents = [source, file, refusal, text](const QString& password, data::ContactListModel& list) {
        // Cleared on each attempt, so a reason from an earlier try never attaches to a later
        // failure of another kind.
        refusal->clear();
        // The password is tested with canOpen first, and only an outcome that converts to true
        // goes on to fill the list from the file.
        data::ContactOutcome outcome = source->contacts().canOpen(file, password);
        if (outcome)
            outcome = source->exchange().fillListFromFile(file, password, list);
        // A file that opened but is no contact file of this kind (a company list offered as a personal one) says
        // why; any other failure is the dialog's own text.
        if (outcome.kind == data::ContactOutcome::Kind::NotAContactFile)
            *refusal = contactOutcomeText(outcome, text);
        return outcome.ok();
    };
    request.refusalText = [refusal] { return *refusal; };
}

} // namespace quorvel::ui
