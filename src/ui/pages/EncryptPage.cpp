/*
 * Builds the encrypt tab: a password chooser row, a password field with a send button, a row of
 * four actions, a scrolling card holding the message memo with an attachment list below it, and a
 * file drop zone. Attach supplies the engine slot and the password timer. Without the slot,
 * sending stops after the input checks; without the timer, the restarts do nothing. Typing,
 * dropping, choosing or recording files restart the password timer, but only while it is already
 * running. Sending checks the input, takes a new engine from the slot, fills it from the page and
 * the settings, and runs one of three engine operations. If preparation throws, the engine is
 * abandoned so that later sends are not blocked.
 */
#include "EncryptPage.h"

#include "QuorvelSettings.h"
#include "Dialogs.h"
#include "EngineSlot.h"
#include "FileList.h"
#include "MemoSizing.h"
#include "PageWidgets.h"
#include "Theme.h"
#include "WindowContext.h"
#include "PackageEngine.h"
#include "ContactStore.h"
#include "recordaudio.h"

#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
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

TEncryptPage::TEncryptPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("Tab_Encrypt"));
    QVBoxLayout* layout = MakePageColumn(this);

    lbl_Encrypttitle = MakeTitle(QStringLiteral("lbl_Encrypttitle"), this);
    layout->addWidget(lbl_Encrypttitle);

    // The helper returns the row's widgets in a struct; copying them into members lets the rest of
    // the page reach them by name.
    const TPasswordChooser chooser = MakePasswordChooser({.row = QStringLiteral("LY_EncPwChooser"),
                                                          .button = QStringLiteral("BTN_Enc_Password"),
                                                          .buttonIcon = QStringLiteral("Path6"),
                                                          .buttonLabel = QStringLiteral("lbl_Pwencrypt"),
                                                          .info = QStringLiteral("lbl_UID_Encrypt")},
                                                         this);
    LY_EncPwChooser = chooser.row;
    BTN_Enc_Password = chooser.button;
    Path6 = chooser.buttonIcon;
    lbl_Pwencrypt = chooser.buttonLabel;
    lbl_UID_Encrypt = chooser.info;
    layout->addWidget(LY_EncPwChooser);

    const TPasswordField field = MakePasswordField({.row = QStringLiteral("LY_EncPwField"),
                                                    .edit = QStringLiteral("EdPW_Encrypt"),
                                                    .sendButton = QStringLiteral("Button5"),
                                                    .sendIcon = QStringLiteral("P_Send1")},
                                                   this);
    LY_EncPwField = field.row;
    EdPW_Encrypt = field.edit;
    Button5 = field.sendButton;
    P_Send1 = field.sendIcon;
    layout->addWidget(LY_EncPwField);

    auto* actions = MakeBlock(QStringLiteral("LY_EncryptActions"), this, Qt::Horizontal);
    const auto addAction = [actions](const QString& name, const QString& icon, const QString& labelName) {
        return AddOutlinedButton(actions, name, icon, labelName);
    };
    RoundRect4 = addAction(QStringLiteral("RoundRect4"), QStringLiteral("type"), QStringLiteral("lbl_EncryptText"));
    RoundRect5
        = addAction(QStringLiteral("RoundRect5"), QStringLiteral("paperclip"), QStringLiteral("lbl_EncryptFile"));
    RoundRect15 = addAction(QStringLiteral("RoundRect15"), QStringLiteral("mic"), QStringLiteral("Label3"));
    RoundRect3
        = addAction(QStringLiteral("RoundRect3"), QStringLiteral("eraser"), QStringLiteral("lbl_encryptClearAll"));
    // Each outlined button holds one label, so a findChild call without a name finds it.
    lbl_EncryptText = RoundRect4->findChild<QLabel*>();
    lbl_EncryptFile = RoundRect5->findChild<QLabel*>();
    Label3 = RoundRect15->findChild<QLabel*>();
    lbl_encryptClearAll = RoundRect3->findChild<QLabel*>();
    // The stretch keeps the four buttons at the left of the row.
    static_cast<QHBoxLayout*>(actions->layout())->addStretch(1);
    layout->addWidget(actions);

    VertScrollBox1 = MakeScrollArea(QStringLiteral("VertScrollBox1"), this);
    auto* content = new QWidget(VertScrollBox1);
    QVBoxLayout* contentLayout = MakeBareColumn(content, Theme::kSpacing);
    Rectangle45 = new QFrame(content);
    Rectangle45->setObjectName(QStringLiteral("Rectangle45"));
    Rectangle45->setProperty("role", QStringLiteral("card"));
    auto* memoLayout = new QVBoxLayout(Rectangle45);
    memoLayout->setContentsMargins(5, 5, 5, 5);
    Memo1 = new QTextEdit(Rectangle45);
    // Pasted rich text arrives as plain text, matching the toPlainText value that becomes the
    // message.
    Memo1->setAcceptRichText(false);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setProperty("role", QStringLiteral("memo"));
    Memo1->setLineWrapMode(QTextEdit::WidgetWidth);
    // The memo never scrolls itself: FitMessageMemo grows it to fit its text, and VertScrollBox1
    // scrolls instead.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves the focus rather than inserting a tab character.
    Memo1->setTabChangesFocus(true);
    QFont memoFont = Memo1->font();
    memoFont.setPointSize(14);
    Memo1->setFont(memoFont);
    // FitMessageMemo keeps the card 10 px taller than the memo, matching the 5 px card margins
    // above and below.
    Memo1->setFixedHeight(kEmptyMemoHeight);
    Rectangle45->setFixedHeight(kEmptyBackgroundHeight);
    memoLayout->addWidget(Memo1);
    contentLayout->addWidget(Rectangle45);
    lv_attachments = new QListWidget(content);
    lv_attachments->setObjectName(QStringLiteral("lv_attachments"));
    FileList::Prepare(lv_attachments);
    lv_attachments->setFixedHeight(kEmptyListHeight);
    // The list stays hidden until the first attachment is added.
    lv_attachments->hide();
    contentLayout->addWidget(lv_attachments);
    contentLayout->addStretch(1);
    VertScrollBox1->setWidget(content);
    layout->addWidget(VertScrollBox1, 1);

    // The drop zone takes no focus and shows a plain arrow; the icon sits centred between two
    // stretches.
    Layout113 = new TActionRect(QStringLiteral("Layout113"), this);
    Layout113->setFocusPolicy(Qt::NoFocus);
    Layout113->setCursor(Qt::ArrowCursor);
    Layout113->setAcceptDrops(true);
    Layout113->setBorderColour(QColor(0xA9, 0xB6, 0xC8));
    Layout113->setProperty("role", QStringLiteral("dropzone"));
    Layout113->contentLayout()->addStretch(1);
    Path4 = Layout113->addIcon(QStringLiteral("Path4"), QStringLiteral("file-up"), 26);
    Path4->setColour(QColor(0xA9, 0xB6, 0xC8));
    Layout113->contentLayout()->addStretch(1);
    Layout113->setFixedHeight(48);
    layout->addWidget(Layout113);

    connect(RoundRect3, &TActionRect::clicked, this, &TEncryptPage::RoundRect3Click);
    connect(RoundRect4, &TActionRect::clicked, this, &TEncryptPage::RoundRect4Click);
    connect(RoundRect5, &TActionRect::clicked, this, &TEncryptPage::RoundRect5Click);
    connect(RoundRect15, &TActionRect::clicked, this, &TEncryptPage::RoundRect15Click);
    connect(Button5, &TActionRect::clicked, this, &TEncryptPage::Button5Click);
    // Enter in the password field sends, as the button beside it does.
    connect(EdPW_Encrypt, &QLineEdit::returnPressed, this, &TEncryptPage::Button5Click);
    connect(lv_attachments, &QListWidget::itemClicked, this, &TEncryptPage::lv_attachmentsItemClick);
    connect(Memo1, &QTextEdit::textChanged, this, &TEncryptPage::Memo1ChangeTracking);
    // The memo itself is watched for key and focus events, and its viewport for drag-and-drop,
    // since QTextEdit receives drags on its viewport.
    Memo1->installEventFilter(this);
    Memo1->viewport()->installEventFilter(this);
    Layout113->installEventFilter(this);
}

void TEncryptPage::Attach(TEngineSlot& engines, QTimer& passwordTimer)
{
    // Neither object is owned; both must outlive the page.
    m_engines = &engines;
    m_passwordTimer = &passwordTimer;
}

void TEncryptPage::ApplyLanguage()
{
    // Only the voice-note label, the tooltip and the accessible names are set here.
    Label3->setText(m_context.Text(300));
    EdPW_Encrypt->setAccessibleName(m_context.Text(38));
    Memo1->setAccessibleName(m_context.Text(188));
    lv_attachments->setAccessibleName(m_context.Text(182));
    Layout113->setToolTip(m_context.Text(66));
}

void TEncryptPage::restartPasswordTimer()
{
    // A stopped timer stays stopped. Calling start on a running one begins its full interval
    // again.
    if (m_passwordTimer && m_passwordTimer->isActive())
        m_passwordTimer->start();
}

namespace {

// Dragged local files, as the file manager offers them.
bool carriesLocalFiles(const QMimeData* data)
{
    if (!data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    // One local URL is enough to take the drag; Layout113DragDrop later skips entries that are not
    // files.
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

} // namespace

bool TEncryptPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1) {
        if (event->type() == QEvent::KeyRelease)
            restartPasswordTimer(); // Memo1KeyUp
        else if (event->type() == QEvent::FocusIn && Memo1->toPlainText().isEmpty())
            Memo1->viewport()->update(); // Memo1Enter: an empty memo is drawn afresh
        // Returns false so the memo still handles its own keys and focus.
        return false;
    }
    // Files dropped on the message box are attached as on the drop zone, instead of their paths becoming text.
    const bool dropTarget = watched == Layout113 || watched == Memo1->viewport();
    if (!dropTarget)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // A drag without files is swallowed and refused by the drop zone. On the memo viewport it
        // returns false, so text drags still work there.
        if (!carriesLocalFiles(drag->mimeData()))
            return watched == Layout113;
        // A copy action leaves the dragged files in place at their source.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!carriesLocalFiles(drop->mimeData()))
            return watched == Layout113;
        Layout113DragDrop(drop->mimeData()->urls());
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TEncryptPage::Layout113DragDrop(const QList<QUrl>& urls)
{
    // Every dropped path that names an existing file, in order; folders and missing paths add nothing.
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && QFileInfo(path).isFile())
            AddAttachment(path);
    }
    // The password timer is restarted even when no dropped path was a file.
    restartPasswordTimer();
}

void TEncryptPage::RoundRect4Click()
{
    // Scrolls the box to the top, focuses the memo and puts the caret at the start of the text.
    VertScrollBox1->verticalScrollBar()->setValue(0);
    Memo1->setFocus(Qt::OtherFocusReason);
    QTextCursor cursor = Memo1->textCursor();
    cursor.movePosition(QTextCursor::Start);
    Memo1->setTextCursor(cursor);
    Memo1->ensureCursorVisible();
}

void TEncryptPage::RoundRect5Click()
{
    // A cancelled chooser yields an empty list; the loop then adds nothing, but the list is still
    // enabled and the timer restarted.
    const QStringList files = m_context.Dialogs().ChooseFilesToOpen(m_context.Text(66), QString());
    for (const QString& file : files)
        AddAttachment(file);
    lv_attachments->setEnabled(true);
    restartPasswordTimer();
}

void TEncryptPage::RoundRect15Click()
{
    const QString note = RecordVoiceNote(m_context);
    // An empty path means nothing was recorded.
    if (!note.isEmpty())
        AddAttachment(note);
    restartPasswordTimer();
}

void TEncryptPage::AddAttachment(const QString& path)
{
    lv_attachments->show();
    // Within the list's frame and item margins, so that the list never needs to scroll sideways.
    const int pictureWidth = Memo1->width() - 40;
    FileList::Add(lv_attachments, path, QFileInfo(path).fileName(), FileList::Preview(path), pictureWidth);
    fitAttachmentList();
    lv_attachments->setEnabled(true);
    // The scroll box learns its new content height only once the layout has run: bring the new item into view
    // after that.
    QTimer::singleShot(0, VertScrollBox1, [this] {
        const int last = lv_attachments->count() - 1;
        QWidget* content = VertScrollBox1->widget();
        if (last < 0 || !content)
            return;
        const QRect item = lv_attachments->visualItemRect(lv_attachments->item(last));
        // The item's bottom-left corner is mapped from list viewport coordinates to the content
        // widget's, which ensureVisible expects. Theme::kSpacing of margin is kept below it.
        const QPoint bottom = lv_attachments->viewport()->mapTo(content, item.bottomLeft());
        VertScrollBox1->ensureVisible(bottom.x(), bottom.y(), 0, Theme::kSpacing);
    });
}

QStringList TEncryptPage::Attachments() const
{
    // Paths in list order, which becomes the engine's file order.
    return FileList::Paths(lv_attachments);
}

void TEncryptPage::fitAttachmentList()
{
    FileList::FitHeight(lv_attachments, kEmptyListHeight);
}

void TEncryptPage::lv_attachmentsItemClick(QListWidgetItem* item)
{
    if (item) {
        const QString path = FileList::PathOf(item);
        if (FileList::ShowFileInformation(m_context.Dialogs(), path, true) == FileInfoChoice::Remove) {
            // takeItem releases the item from the list, and delete frees it. The list is refitted
            // and hidden once empty.
            delete lv_attachments->takeItem(lv_attachments->row(item));
            fitAttachmentList();
            lv_attachments->setVisible(lv_attachments->count() > 0);
        }
    }
    // Cleared in every case, so no row stays highlighted after the dialog.
    lv_attachments->clearSelection();
}

void TEncryptPage::Memo1ChangeTracking()
{
    // The timer restarts whether sizing succeeds or throws; any exception is rethrown afterwards.
    try {
        FitMessageMemo();
    } catch (...) {
        restartPasswordTimer();
        throw;
    }
    restartPasswordTimer();
}

void TEncryptPage::FitMessageMemo()
{
    // Sizing treats a memo holding only blanks as empty and resets the heights, although sending
    // counts blanks as a message.
    if (!Memo1->toPlainText().trimmed().isEmpty()) {
        // For example, text needing 220 px gives a 220 px memo and a 230 px card. Text needing
        // less than the empty height keeps the empty height.
        const int height = qMax(kEmptyMemoHeight, MemoContentHeight(Memo1));
        // Heights are set only when they change, which avoids needless relayouts while typing.
        if (Memo1->height() != height)
            Memo1->setFixedHeight(height);
        if (Rectangle45->height() != height + 10)
            Rectangle45->setFixedHeight(height + 10);
        // The scroll box follows the caret as the memo grows.
        KeepCaretInView(Memo1, VertScrollBox1);
    } else {
        Memo1->setFixedHeight(kEmptyMemoHeight);
        Rectangle45->setFixedHeight(kEmptyBackgroundHeight);
    }
}

void TEncryptPage::Button5Click()
{
    const TextLookup text = [this](int number) { return m_context.Text(number); };
    // A password of only blanks is refused like an empty one.
    if (EdPW_Encrypt->text().trimmed().isEmpty()) {
        ShowMissingInput(m_context.Dialogs(), text);
        return;
    }
    // Blanks count as a message; only an empty memo is none.
    if (Memo1->toPlainText().isEmpty() && lv_attachments->count() == 0) {
        ShowMissingInput(m_context.Dialogs(), text);
        return;
    }
    // Without an engine slot, nothing happens after the checks.
    if (!m_engines)
        return;
    try {
        // Only std::exception is shown to the user, as its message text; other exception types
        // propagate.
        startEncryption();
    } catch (const std::exception& error) {
        m_context.Dialogs().ShowPlainMessage(QString::fromUtf8(error.what()));
    }
}

void TEncryptPage::startEncryption()
{
    data::QuorvelSettings* settings = m_context.Settings();
    if (!settings)
        return;
    PackageEngine* engine = m_engines->NewEngine();
    // A slot that yields no engine ends the send silently.
    if (!engine)
        return;
    try {
        prepareAndStart(*engine, *settings);
    } catch (...) {
        // An engine whose operation never started would block every later one.
        m_engines->AbandonIfNotStarted();
        throw;
    }
}

void TEncryptPage::prepareAndStart(PackageEngine& engine, const data::QuorvelSettings& settings)
{
    // Used untrimmed: the emptiness check trims, but the engine gets the text as typed.
    const QString password = EdPW_Encrypt->text();
    engine.Password = password;
    engine.OwnUserID = settings.User().UserId();
    engine.Message = Memo1->toPlainText();
    const data::SelectedContact* chosen = m_context.Store() ? &m_context.Store()->SelectedUser() : nullptr;
    // The peer ID is set only when the selected contact has a non-empty password equal to the
    // typed one. For example, stored "x1" and typed "x1" give the contact's ID; typed "x2" gives
    // kNoSpecifiedUser.
    engine.PeerUserID = chosen && !chosen->Password.isEmpty() && chosen->Password == password ? chosen->UserId
                                                                                              : data::kNoSpecifiedUser;
    // Packages are read from and written to the same encrypted folder.
    engine.BaseFolder = settings.Paths().EncryptedDir();
    engine.OutputFolder = settings.Paths().EncryptedDir();

    // With no attachments, the user chooses: OK runs EncryptText, and any other answer runs
    // EncryptMessageFile.
    if (lv_attachments->count() == 0) {
        const bool plainText = m_context.Dialogs().AskMessage({.caption = kMessageCaption,
                                                               .title = m_context.Text(136),
                                                               .text = m_context.Text(137),
                                                               .okText = m_context.Text(138),
                                                               .cancelText = m_context.Text(66)});
        // The progress page is shown before the operation runs.
        m_engines->ShowProgressPage();
        // Both report through the result handler before they return, which releases the engine.
        m_engines->Run(plainText ? &PackageEngine::EncryptText : &PackageEngine::EncryptMessageFile);
        return;
    }
    // The memo text was set as Message above and stays set alongside the files.
    engine.FilesToEncrypt = Attachments();
    m_engines->ShowProgressPage();
    m_engines->Run(&PackageEngine::EncryptFiles);
}

void TEncryptPage::RoundRect3Click()
{
    // The change handlers of the memo and the list must not react to the emptying.
    const QSignalBlocker memoBlocker(Memo1);
    const QSignalBlocker listBlocker(lv_attachments);
    try {
        Memo1->clear();
        Memo1->setFixedHeight(kEmptyMemoHeight);
        Rectangle45->setFixedHeight(kEmptyBackgroundHeight);
        // The list is cleared only when it holds rows.
        if (lv_attachments->count() > 0)
            lv_attachments->clear();
        lv_attachments->setFixedHeight(kEmptyListHeight);
        lv_attachments->hide();
        EdPW_Encrypt->clear();
        // The info label goes back to its base text with " (nsu)" appended.
        lbl_UID_Encrypt->setText(m_context.Text(74) + QStringLiteral(" (nsu)"));
    } catch (const std::exception& error) {
        m_context.Dialogs().ShowPlainMessage(QString::fromUtf8(error.what()));
    }
}

} // namespace quorvel::ui
