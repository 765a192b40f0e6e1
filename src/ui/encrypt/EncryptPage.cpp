/*
 * Builds the compose screen and turns what the user puts on it into an encryption job. The
 * constructor stacks the password chooser row, the password field with its send button, an action
 * row, a scroll area holding the memo and the attachment list, and a drop zone. Files come in from
 * the file dialog, a voice note or a drop; each becomes a list item that keeps its path in
 * Qt::UserRole and carries an AttachmentRow widget. Send checks the fields, then startEncryption
 * builds a request from the settings and the fields and hands it to the engine slot. attach() must
 * run first: until then Send does nothing after its checks, and activity restarts no timer.
 */
#include "encrypt/EncryptPage.h"

#include "ContactStore.h"
#include "FileUtils.h"
#include "LanguageTexts.h"
#include "PackageEngine.h"
#include "PackageFolders.h"
#include "QuorvelSettings.h"
#include "contacts/ContactChooser.h"
#include "dialogs/FailureText.h"
#include "dialogs/IDialogs.h"
#include "encrypt/AttachmentRow.h"
#include "encrypt/VoiceNoteRecorder.h"
#include "widgets/FileDropArea.h"
#include "widgets/FileList.h"
#include "widgets/FileSizeText.h"
#include "widgets/MemoSizing.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"
#include "window/EngineSlot.h"
#include "window/IWindowContext.h"
#include "window/PackageFailureText.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace quorvel::ui {

// Widgets go into the page column in the order they are shown. Only the scroll area gets stretch
// 1, so it takes the spare height while the rows above it and the drop zone below keep their size.
EncryptPage::EncryptPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("encryptPage"));
    QVBoxLayout* layout = makePageColumn(this);

    m_encryptTitleLabel = makeTitle(QStringLiteral("encryptTitleLabel"), this);
    layout->addWidget(m_encryptTitleLabel);

    const PasswordChooser chooser = makePasswordChooser({.row = QStringLiteral("encryptChooserRow"),
                                                         .button = QStringLiteral("encryptChooserButton"),
                                                         .buttonIcon = QStringLiteral("encryptChooserIcon"),
                                                         .buttonLabel = QStringLiteral("encryptChooserLabel"),
                                                         .info = QStringLiteral("recipientLabel")},
                                                        this);
    // The chooser struct is a local; these members are what later methods use to reach its
    // widgets.
    m_encryptChooserRow = chooser.row;
    m_encryptChooserButton = chooser.button;
    m_encryptChooserIcon = chooser.buttonIcon;
    m_encryptChooserLabel = chooser.buttonLabel;
    m_recipientLabel = chooser.info;
    layout->addWidget(m_encryptChooserRow);

    const PasswordField field = makePasswordField({.row = QStringLiteral("encryptPasswordRow"),
                                                   .edit = QStringLiteral("encryptPasswordEdit"),
                                                   .sendButton = QStringLiteral("sendButton"),
                                                   .sendIcon = QStringLiteral("sendIcon")},
                                                  this);
    m_encryptPasswordRow = field.row;
    m_encryptPasswordEdit = field.edit;
    m_sendButton = field.sendButton;
    m_sendIcon = field.sendIcon;
    layout->addWidget(m_encryptPasswordRow);

    auto* actions = makeBlock(QStringLiteral("encryptActionRow"), this, Qt::Horizontal);
    const auto addAction = [actions](const QString& name, const QString& icon, const QString& labelName) {
        return addOutlinedButton(actions, name, icon, labelName);
    };
    m_writeTextButton
        = addAction(QStringLiteral("writeTextButton"), QStringLiteral("type"), QStringLiteral("writeTextLabel"));
    m_addFilesButton
        = addAction(QStringLiteral("addFilesButton"), QStringLiteral("paperclip"), QStringLiteral("addFilesLabel"));
    m_voiceNoteButton
        = addAction(QStringLiteral("voiceNoteButton"), QStringLiteral("mic"), QStringLiteral("voiceNoteLabel"));
    m_clearAllButton
        = addAction(QStringLiteral("clearAllButton"), QStringLiteral("eraser"), QStringLiteral("clearAllLabel"));
    // applyTexts writes the language texts through these label pointers, so each must point at the
    // button's caption.
    m_writeTextLabel = m_writeTextButton->findChild<QLabel*>();
    m_addFilesLabel = m_addFilesButton->findChild<QLabel*>();
    m_voiceNoteLabel = m_voiceNoteButton->findChild<QLabel*>();
    m_clearAllLabel = m_clearAllButton->findChild<QLabel*>();
    // The cast relies on makeBlock giving a horizontal block a QHBoxLayout. The trailing stretch
    // packs the four buttons toward the start of the row.
    static_cast<QHBoxLayout*>(actions->layout())->addStretch(1);
    layout->addWidget(actions);

    m_encryptScrollArea = makeScrollArea(QStringLiteral("encryptScrollArea"), this);
    auto* content = new QWidget(m_encryptScrollArea);
    QVBoxLayout* contentLayout = makeBareColumn(content, Theme::kSpacing);
    m_messageFrame = new QFrame(content);
    m_messageFrame->setObjectName(QStringLiteral("messageFrame"));
    m_messageFrame->setProperty("role", QStringLiteral("card"));
    auto* memoLayout = new QVBoxLayout(m_messageFrame);
    // Five pixels on every side make the frame exactly 10 higher than the memo. fitMessageToText
    // and the empty sizes (42 and 52) depend on that difference.
    memoLayout->setContentsMargins(5, 5, 5, 5);
    m_message = new QTextEdit(m_messageFrame);
    m_message->setAcceptRichText(false);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setProperty("role", QStringLiteral("memo"));
    m_message->setLineWrapMode(QTextEdit::WidgetWidth);
    // The memo never scrolls itself: fitMessageToText grows it to fit its text, and the outer
    // scroll area does the scrolling.
    m_message->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_message->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab leaves the memo instead of typing a tab character.
    m_message->setTabChangesFocus(true);
    QFont memoFont = m_message->font();
    memoFont.setPointSize(14);
    m_message->setFont(memoFont);
    // Both start at the same sizes that the empty branch of fitMessageToText and clearAll restore.
    m_message->setFixedHeight(kEmptyMemoHeight);
    m_messageFrame->setFixedHeight(kEmptyBackgroundHeight);
    memoLayout->addWidget(m_message);
    contentLayout->addWidget(m_messageFrame);
    m_attachments = new QListWidget(content);
    m_attachments->setObjectName(QStringLiteral("attachments"));
    // One compact row per file, one below the other; the rows are widgets of their own (see AttachmentRow).
    FileList::activateItemsByKeys(m_attachments);
    m_attachments->setViewMode(QListView::ListMode);
    m_attachments->setMovement(QListView::Static);
    m_attachments->setResizeMode(QListView::Adjust);
    // Every item gets the same kHeight size hint in addAttachment, which is also what
    // fitAttachmentList adds up.
    m_attachments->setUniformItemSizes(true);
    m_attachments->setSelectionMode(QAbstractItemView::SingleSelection);
    // Like the memo, the list is made as high as all its rows, so only the outer scroll area
    // scrolls.
    m_attachments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_attachments->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Drops on the list itself are refused; files are taken only through m_dropArea.
    m_attachments->setAcceptDrops(false);
    m_attachments->setFixedHeight(kEmptyListHeight);
    // The list stays hidden until the first attachment; removeAttachment and clearAll hide it
    // again once it is empty.
    m_attachments->hide();
    contentLayout->addWidget(m_attachments);
    contentLayout->addStretch(1);
    m_encryptScrollArea->setWidget(content);
    layout->addWidget(m_encryptScrollArea, 1);

    m_attachDropZone = new ActionButton(QStringLiteral("attachDropZone"), this);
    // Tab skips the drop zone; it is a target for drops only.
    m_attachDropZone->setFocusPolicy(Qt::NoFocus);
    m_attachDropZone->setCursor(Qt::ArrowCursor);
    m_attachDropZone->setAcceptDrops(true);
    m_attachDropZone->setBorderColour(Theme::colours().muted);
    m_attachDropZone->setProperty("role", QStringLiteral("dropzone"));
    m_attachDropZone->contentLayout()->addStretch(1);
    m_attachDropIcon = m_attachDropZone->addIcon(QStringLiteral("attachDropIcon"), QStringLiteral("file-up"), 26);
    m_attachDropIcon->setColour(Theme::colours().muted);
    m_attachDropZone->contentLayout()->addStretch(1);
    m_attachDropZone->setFixedHeight(48);
    layout->addWidget(m_attachDropZone);

    connect(m_clearAllButton, &ActionButton::clicked, this, &EncryptPage::confirmClearAll);
    connect(m_writeTextButton, &ActionButton::clicked, this, &EncryptPage::writeText);
    connect(m_addFilesButton, &ActionButton::clicked, this, &EncryptPage::addFiles);
    connect(m_voiceNoteButton, &ActionButton::clicked, this, &EncryptPage::recordVoiceNote);
    connect(m_sendButton, &ActionButton::clicked, this, &EncryptPage::send);
    connect(m_encryptChooserButton, &ActionButton::clicked, this, &EncryptPage::contactChooserRequested);
    // Enter in the password field sends, as the button beside it does.
    connect(m_encryptPasswordEdit, &QLineEdit::returnPressed, this, &EncryptPage::send);
    connect(m_attachments, &QListWidget::itemClicked, this, &EncryptPage::onAttachmentClicked);
    connect(m_message, &QTextEdit::textChanged, this, &EncryptPage::onMessageChanged);
    // Through these filters, key releases in the memo restart the password timer and Delete in the
    // list removes the current attachment.
    m_message->installEventFilter(this);
    m_attachments->installEventFilter(this);

    const auto takeFiles = [this](const QList<QUrl>& urls) { addDroppedFiles(urls); };
    // The accept test takes every URL list, so the drop frame shows for any drag. Folders and
    // missing paths are sorted out later, in addDroppedFiles.
    m_dropArea = new FileDropArea(
        this, QStringLiteral("encryptDropHighlight"), [](const QList<QUrl>&) { return true; }, takeFiles);
    // Files dropped on the message box or the password field are attached as well, instead of their paths becoming
    // text.
    m_dropArea->alsoOn(m_attachDropZone);
    m_dropArea->alsoOn(m_message->viewport());
    m_dropArea->alsoOn(m_encryptPasswordEdit);
}

// Neither object is owned. The pointers must outlive this page, because send and
// restartPasswordTimer use them whenever they run.
void EncryptPage::attach(EngineSlot& engines, QTimer& passwordTimer)
{
    m_engines = &engines;
    m_passwordTimer = &passwordTimer;
}

void EncryptPage::takeContact(ContactChooser& chooser, qint64 listId)
{
    chooser.takeIntoPasswordRow(listId, m_encryptPasswordEdit, m_recipientLabel);
}

void EncryptPage::applyTexts()
{
    // The lambda asks the context each time, so the texts follow the language chosen at the moment
    // of the call.
    const auto text = [this](TextId number) { return m_context.languageText(number); };
    showLanguageText(m_encryptTitleLabel, text(TextId::Encrypt));
    showLanguageText(m_encryptChooserLabel, text(TextId::Password));
    showLanguageText(m_recipientLabel, withoutPeer(text(TextId::UnknownPassword)));
    setHint(m_sendButton, text(TextId::Encrypt));
    showLanguageText(m_writeTextLabel, text(TextId::Text));
    showLanguageText(m_addFilesLabel, text(TextId::File));
    showLanguageText(m_clearAllLabel, text(TextId::ClearAll));
    m_voiceNoteLabel->setText(m_context.languageText(TextId::Audio));
    m_encryptPasswordEdit->setAccessibleName(m_context.languageText(TextId::Password));
    m_message->setAccessibleName(m_context.languageText(TextId::Text));
    m_attachments->setAccessibleName(m_context.languageText(TextId::Files));
    m_attachDropZone->setToolTip(m_context.languageText(TextId::File));
    // Each row is described again, so its size text and the name of its remove button are in the
    // new language too.
    for (int index = 0; index < m_attachments->count(); ++index)
        describeAttachment(attachmentRow(index));
}

void EncryptPage::restartPasswordTimer()
{
    // start() on a running timer begins its interval again. A timer that has stopped, or was never
    // started, stays stopped: activity here never revives it.
    if (m_passwordTimer && m_passwordTimer->isActive())
        m_passwordTimer->start();
}

bool EncryptPage::eventFilter(QObject* watched, QEvent* event)
{
    // Memo events always go on to the memo (return false); the filter only watches them.
    if (watched == m_message) {
        if (event->type() == QEvent::KeyRelease)
            restartPasswordTimer();
        else if (event->type() == QEvent::FocusIn && m_message->toPlainText().isEmpty())
            m_message->viewport()->update(); // an empty memo is drawn afresh
        return false;
    }
    if (watched == m_attachments && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // currentRow() is -1 when no row is current. The Delete key is still consumed then, so the
        // list never handles it itself.
        if (m_attachments->currentRow() >= 0)
            removeAttachment(m_attachments->currentRow());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void EncryptPage::addDroppedFiles(const QList<QUrl>& urls)
{
    // Every dropped path that names an existing file, in order; folders and missing paths add nothing.
    for (const QUrl& url : urls) {
        // toLocalFile() is empty for URLs that are not local files, such as web links, and the
        // check skips those.
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && QFileInfo(path).isFile())
            addAttachment(path);
    }
    // The timer is restarted even when none of the drop was attached.
    restartPasswordTimer();
}

void EncryptPage::writeText()
{
    // Scrolling to the top first shows the memo, which sits above the attachment list, before the
    // caret goes to its start.
    m_encryptScrollArea->verticalScrollBar()->setValue(0);
    m_message->setFocus(Qt::OtherFocusReason);
    QTextCursor cursor = m_message->textCursor();
    cursor.movePosition(QTextCursor::Start);
    m_message->setTextCursor(cursor);
    m_message->ensureCursorVisible();
}

void EncryptPage::addFiles()
{
    const QStringList files
        = m_context.userDialogs().chooseFilesToOpen(m_context.languageText(TextId::File), QString());
    // Unlike dropped paths, chosen paths are not checked here, and a file chosen twice is listed
    // twice.
    for (const QString& file : files)
        addAttachment(file);
    m_attachments->setEnabled(true);
    restartPasswordTimer();
}

void EncryptPage::recordVoiceNote()
{
    const QString note = askForVoiceNote(m_context);
    // An empty path means no note was recorded; nothing is added.
    if (!note.isEmpty())
        addAttachment(note);
    restartPasswordTimer();
}

void EncryptPage::addAttachment(const QString& path)
{
    m_attachments->show();
    // The item keeps the path for attachments() and the click handler; width 0 in the size hint
    // leaves the width to the list's layout.
    auto* item = new QListWidgetItem();
    item->setData(Qt::UserRole, path);
    item->setToolTip(path);
    item->setSizeHint(QSize(0, AttachmentRow::kHeight));
    m_attachments->addItem(item);
    // The row is made without a parent; setItemWidget below puts it into the list, and it goes
    // when its item is removed.
    auto* row = new AttachmentRow(path);
    // Assistive technology reads the list's items, not the row drawn over each: the item carries the file's name.
    item->setData(Qt::AccessibleTextRole, row->fileName());
    describeAttachment(row);
    // The lambda captures the row, not its index: removeAttachmentOf finds the row's current
    // position, so earlier removals cannot make it hit the wrong item.
    connect(row, &AttachmentRow::removeRequested, this, [this, row] { removeAttachmentOf(row); });
    m_attachments->setItemWidget(item, row);
    // Tab goes from the list to the remove buttons in the order of the rows.
    QWidget* previous = m_attachments;
    // The whole chain is rebuilt on each add. With three rows it sets list→button 0, button
    // 0→button 1, button 1→button 2.
    for (int index = 0; index < m_attachments->count(); ++index) {
        QWidget* button = attachmentRow(index)->removeButton();
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
    fitAttachmentList();
    m_attachments->setEnabled(true);
    // The scroll box learns its new content height only once the layout has run: bring the new item into view
    // after that.
    QTimer::singleShot(0, m_encryptScrollArea, [this] {
        const int last = m_attachments->count() - 1;
        QWidget* content = m_encryptScrollArea->widget();
        if (last < 0 || !content)
            return;
        const QRect item = m_attachments->visualItemRect(m_attachments->item(last));
        const QPoint bottom = m_attachments->viewport()->mapTo(content, item.bottomLeft());
        // The margin of kSpacing leaves a little room below the last row.
        m_encryptScrollArea->ensureVisible(bottom.x(), bottom.y(), 0, Theme::kSpacing);
    });
}

QStringList EncryptPage::attachments() const
{
    // The paths come in list order, which is also the order of files in the request.
    return FileList::pathsOf(m_attachments);
}

AttachmentRow* EncryptPage::attachmentRow(int index) const
{
    QListWidgetItem* item = m_attachments->item(index);
    // The result is null for an index out of range and for an item whose widget is not an
    // AttachmentRow.
    return item ? qobject_cast<AttachmentRow*>(m_attachments->itemWidget(item)) : nullptr;
}

void EncryptPage::describeAttachment(AttachmentRow* row) const
{
    if (!row)
        return;
    // A file that vanished or cannot be read shows no size; that is no reason for a message while composing.
    QString size;
    try {
        // Numbers are written as in the program's language, whatever the desktop's locale.
        const QLocale locale
            = m_context.settings() ? data::languageLocale(m_context.settings()->language()) : QLocale();
        // When measureFileSize gives no value, size stays empty and the row shows no size.
        if (const std::optional<platform::FileSize> measured = platform::measureFileSize(row->path(), locale))
            size = fileSizeText(*measured, [this](TextId id) { return m_context.languageText(id); });
    } catch (const std::exception&) {
        size.clear();
    }
    // The remove name is the Remove text, a space and the file name; for a file called notes.txt
    // it is that text followed by " notes.txt".
    row->setTexts(size, m_context.languageText(TextId::Remove) + QLatin1Char(' ') + row->fileName());
}

void EncryptPage::removeAttachmentOf(const AttachmentRow* row)
{
    // A linear search by pointer. If the row is no longer in the list, nothing happens.
    for (int index = 0; index < m_attachments->count(); ++index) {
        if (attachmentRow(index) == row) {
            removeAttachment(index);
            return;
        }
    }
}

void EncryptPage::removeAttachment(int index)
{
    QListWidgetItem* item = m_attachments->item(index);
    if (!item)
        return;
    // Focus is checked before removal, because the focused widget may be the remove button of the
    // row that is about to go.
    const bool hadFocus
        = m_attachments->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == m_attachments;
    // The row's widget goes later with its item: it may be the sender of the request that runs now.
    m_attachments->removeItemWidget(item);
    // takeItem leaves the item to the caller, so it is deleted here.
    delete m_attachments->takeItem(index);
    fitAttachmentList();
    m_attachments->setVisible(m_attachments->count() > 0);
    // The keyboard stays in the list, on the row that took the removed one's place.
    if (hadFocus && m_attachments->count() > 0) {
        // With three rows, removing index 2 leaves two and makes row 1 current; removing index 0
        // makes the former row 1 current at 0.
        m_attachments->setCurrentRow(qMin(index, m_attachments->count() - 1));
        m_attachments->setFocus(Qt::OtherFocusReason);
    }
    // As with adding, removing counts as activity.
    restartPasswordTimer();
}

void EncryptPage::fitAttachmentList()
{
    // Frame and spacing once, then each row with spacing above and below. With frame width 1,
    // spacing 0 and two rows of 44: 2 + 44 + 44 = 90. An empty list gives 2, raised to
    // kEmptyListHeight (30).
    int height = 2 * m_attachments->frameWidth() + 2 * m_attachments->spacing();
    for (int index = 0; index < m_attachments->count(); ++index)
        height += m_attachments->item(index)->sizeHint().height() + 2 * m_attachments->spacing();
    m_attachments->setFixedHeight(qMax(height, kEmptyListHeight));
}

void EncryptPage::onAttachmentClicked(QListWidgetItem* item)
{
    if (item) {
        const QString path = FileList::pathOf(item);
        // The information dialog may offer removal; the item's row is looked up afresh, because
        // the list can change while the dialog is open.
        if (FileList::showFileInformation(
                m_context.userDialogs(), [this](TextId number) { return m_context.languageText(number); }, path, true)
            == FileInfoChoice::Remove)
            removeAttachment(m_attachments->row(item));
    }
    // The selection is cleared after each click, including a removal, so no row stays highlighted.
    m_attachments->clearSelection();
}

void EncryptPage::onMessageChanged()
{
    // The timer is restarted whether fitting succeeds or throws; an exception still goes on to the
    // caller.
    try {
        fitMessageToText();
    } catch (...) {
        restartPasswordTimer();
        throw;
    }
    restartPasswordTimer();
}

void EncryptPage::fitMessageToText()
{
    // A memo holding only blanks is sized as an empty one.
    if (!m_message->toPlainText().trimmed().isEmpty()) {
        // For a content height of 100 the memo becomes 100 and the frame 110; for 30 they become
        // 42 and 52.
        const int height = qMax(kEmptyMemoHeight, memoContentHeight(m_message));
        // Sizes are set only when they differ, so typing that does not change the height causes no
        // new layout.
        if (m_message->height() != height)
            m_message->setFixedHeight(height);
        if (m_messageFrame->height() != height + 10)
            m_messageFrame->setFixedHeight(height + 10);
        // When the memo grows, the caret would otherwise move below the visible part of the scroll
        // area.
        keepCaretInView(m_message, m_encryptScrollArea);
    } else {
        m_message->setFixedHeight(kEmptyMemoHeight);
        m_messageFrame->setFixedHeight(kEmptyBackgroundHeight);
    }
}

void EncryptPage::send()
{
    const TextLookup text = [this](TextId number) { return m_context.languageText(number); };
    // The message names each missing field and the field is marked, so the user sees what to fill in.
    QStringList missing;
    const bool noPassword = m_encryptPasswordEdit->text().trimmed().isEmpty();
    // Blanks count as a message; only an empty memo is none.
    const bool noContent = m_message->toPlainText().isEmpty() && m_attachments->count() == 0;
    // Both checks run before any message, so one message lists every missing field.
    if (noPassword) {
        missing << text(TextId::Password);
        Theme::markInputProblem(m_encryptPasswordEdit);
    }
    if (noContent) {
        missing << text(TextId::Text) + QStringLiteral(" / ") + text(TextId::Files);
        Theme::markInputProblem(m_messageFrame, m_message);
    }
    if (!missing.isEmpty()) {
        showMissingInput(m_context.userDialogs(), text, missing);
        (noPassword ? static_cast<QWidget*>(m_encryptPasswordEdit) : m_message)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Until attach() has run there is no engine, and Send stops here without a word.
    if (!m_engines)
        return;
    try {
        startEncryption();
    } catch (const std::exception& error) {
        m_context.userDialogs().showPlainMessage(
            packageFailureMessage(PackageOperation::EncryptFiles, packageFailureFrom(error), m_context));
    }
}

void EncryptPage::startEncryption()
{
    data::QuorvelSettings* settings = m_context.settings();
    // Without settings, or while the engine slot refuses because it is busy, nothing is built and
    // no password is copied.
    if (!settings || m_engines->refuseWhileBusy())
        return;
    // The package request is always built first. With no files its password is wiped on each of
    // the three exits: dismissal, the text form and the package form.
    EncryptFilesRequest request = packageRequest(*settings);
    if (request.files.isEmpty()) {
        const std::optional<bool> plainText = askTextFormat();
        // Escape or the window's close button chooses neither format: nothing is written, the work stays.
        if (!plainText) {
            // The request already holds a copy of the password; it is wiped before the early
            // return as well.
            wipeString(request.password);
            return;
        }
        m_engines->showProgressPage(m_context.languageText(TextId::EncryptData));
        // Both report through the result handler before they return, which releases the engine.
        if (*plainText) {
            // The text form has a request of its own, with its own copy of the password, which is
            // wiped once the engine has it.
            EncryptTextRequest text = textRequest(*settings);
            m_engines->start(&PackageEngine::encryptText, text);
            wipeString(text.password);
        } else {
            // A file package with no attachments, so it holds only the message.
            m_engines->start(&PackageEngine::encryptMessageFile, request);
        }
    } else {
        m_engines->showProgressPage(m_context.languageText(TextId::EncryptData));
        m_engines->start(&PackageEngine::encryptFiles, request);
    }
    wipeString(request.password);
}

std::optional<bool> EncryptPage::askTextFormat()
{
    // "Plain text" alone reads as unencrypted: the question says what that choice makes.
    const QString explanation = m_context.languageText(TextId::PlainTextHint);
    MessageRequest question;
    question.caption = kMessageCaption;
    question.title = m_context.languageText(TextId::EncryptTextOnly);
    question.text = m_context.languageText(TextId::WhichFormatQuestion) + QStringLiteral("\n\n") + explanation;
    question.okText = m_context.languageText(TextId::PlainText);
    question.cancelText = m_context.languageText(TextId::File);
    question.okToolTip = explanation;
    // OK gives the armoured text (true), the second button, labelled File, gives a package
    // (false), and dismissal gives no value.
    switch (m_context.userDialogs().askChoice(question)) {
    case MessageAnswer::Ok:
        return true;
    case MessageAnswer::Second:
        return false;
    case MessageAnswer::Dismissed:
        break;
    }
    return std::nullopt;
}

QString EncryptPage::peerUserId() const
{
    // Without a contact store there is no selected contact to compare with.
    const data::SelectedContact* chosen = m_context.store() ? &m_context.store()->contacts().selectedUser() : nullptr;
    // The comparison is exact and untrimmed: a changed or padded password, or a contact with an
    // empty password, gives kNoSpecifiedUser.
    return chosen && !chosen->password.isEmpty() && chosen->password == m_encryptPasswordEdit->text()
        ? chosen->userId
        : data::kNoSpecifiedUser;
}

EncryptTextRequest EncryptPage::textRequest(const data::QuorvelSettings& settings) const
{
    // Folders for the text form are chosen by the peer alone; the user's own id is not needed,
    // unlike in packageRequest.
    EncryptTextRequest request = data::PackageFolders(settings.paths().documentsDir()).encryptText(peerUserId());
    request.password = m_encryptPasswordEdit->text();
    request.message = m_message->toPlainText();
    request.seal = settings.sealOutput();
    return request;
}

EncryptFilesRequest EncryptPage::packageRequest(const data::QuorvelSettings& settings) const
{
    EncryptFilesRequest request
        = data::PackageFolders(settings.paths().documentsDir()).encryptFiles(settings.user().userId(), peerUserId());
    request.password = m_encryptPasswordEdit->text();
    request.message = m_message->toPlainText();
    request.files = attachments();
    request.seal = settings.sealOutput();
    return request;
}

bool EncryptPage::hasUnsentContent() const
{
    // Here blanks alone are no content, unlike the check in send; a typed password alone does not
    // count either.
    return !m_message->toPlainText().trimmed().isEmpty() || m_attachments->count() > 0;
}

void EncryptPage::confirmClearAll()
{
    // A password alone is also worth the question, but an entirely empty screen is cleared without
    // asking.
    const bool somethingToLose = hasUnsentContent() || !m_encryptPasswordEdit->text().isEmpty();
    if (somethingToLose
        && !m_context.userDialogs().askMessage({.caption = kMessageCaption,
                                                .title = kMessageCaption,
                                                .text = m_context.languageText(TextId::DiscardMessageQuestion),
                                                .okText = m_context.languageText(TextId::ClearAll),
                                                .cancelText = m_context.languageText(TextId::Cancel)}))
        return;
    // Reached when there is nothing to lose or the user confirmed.
    clearAll();
}

void EncryptPage::clearAll()
{
    // The change handlers of the memo and the list must not react to the emptying.
    const QSignalBlocker memoBlocker(m_message);
    // The blockers live until the end of the method, on the normal path and after a caught
    // exception alike.
    const QSignalBlocker listBlocker(m_attachments);
    try {
        m_message->clear();
        // The memo's own signals are blocked, so onMessageChanged does not run: the sizes are
        // restored by hand and the timer is not restarted.
        m_message->setFixedHeight(kEmptyMemoHeight);
        m_messageFrame->setFixedHeight(kEmptyBackgroundHeight);
        if (m_attachments->count() > 0)
            m_attachments->clear();
        m_attachments->setFixedHeight(kEmptyListHeight);
        m_attachments->hide();
        clearPasswordField(m_encryptPasswordEdit);
        // The label gets the unknown-password text with the suffix as written; applyTexts shows it
        // in another form.
        m_recipientLabel->setText(m_context.languageText(TextId::UnknownPassword) + QStringLiteral(" (nsu)"));
    } catch (const std::exception& error) {
        m_context.userDialogs().showPlainMessage(
            failureText(error, [this](TextId id) { return m_context.languageText(id); }));
    }
}

} // namespace quorvel::ui
