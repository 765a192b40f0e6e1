/*
 * Records a voice note from the default microphone into a WAV file and returns its final path.
 * TMediaAudioCapture wraps Qt Multimedia behind IAudioCapture and reports the end of a take
 * through finished or failed; a function set with SetAudioCaptureLookup can replace it. TF_Audio
 * is the dialog with Record and Stop actions that drives one capture object, keeping its buttons
 * in step with the capture's signals and stopping a running take before it closes. RecordVoiceNote
 * joins them: it records into a fixed temporary file and, only after OK, renames it to a unique
 * time-stamped note.
 */
#include "recordaudio.h"

#include "QuorvelSettings.h"
#include "pages/PageWidgets.h"
#include "pages/WindowContext.h"
#include "widgets/DialogLook.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <stdexcept>

namespace quorvel::ui {
namespace {

constexpr int kTitleFontSize = 16;
constexpr int kStatusFontSize = 16;
constexpr QSize kDialogButtonSize(90, 32);
constexpr QSize kActionSize(72, 52);
const QColor kRecordColour(0xC6, 0x28, 0x28);
const QColor kDisabledColour(0xB8, 0xB8, 0xB8);

// Qt Multimedia's capture of one input device into a WAV file.
class TMediaAudioCapture final : public IAudioCapture
{
public:
    // The session receives the addresses of m_input and m_recorder, so these members live exactly
    // as long as this object; output is a WAV container with the Wave codec at high constant
    // quality.
    explicit TMediaAudioCapture(const QAudioDevice& device)
        : m_device(device)
        , m_input(device)
    {
        m_session.setAudioInput(&m_input);
        m_session.setRecorder(&m_recorder);
        QMediaFormat format(QMediaFormat::Wave);
        format.setAudioCodec(QMediaFormat::AudioCodec::Wave);
        m_recorder.setMediaFormat(format);
        m_recorder.setEncodingMode(QMediaRecorder::ConstantQualityEncoding);
        m_recorder.setQuality(QMediaRecorder::HighQuality);
        connect(&m_recorder, &QMediaRecorder::recorderStateChanged, this, [this](QMediaRecorder::RecorderState state) {
            // A stop counts as finished only while a take is marked running, so a state change
            // with no take in progress emits nothing.
            if (state == QMediaRecorder::StoppedState && m_capturing) {
                m_capturing = false;
                emit finished();
            }
        });
        connect(&m_recorder, &QMediaRecorder::errorOccurred, this, [this](QMediaRecorder::Error, const QString& text) {
            // An error always clears the take flag; failed is emitted when a take was running or
            // the recorder has already stopped.
            const bool wasCapturing = m_capturing;
            m_capturing = false;
            if (wasCapturing || m_recorder.recorderState() == QMediaRecorder::StoppedState)
                emit failed(text);
        });
    }

    QString FileName() const override { return m_fileName; }
    void SetFileName(const QString& path) override { m_fileName = path; }

    void Start() override
    {
        // Refuses to start without a target file; the exception carries the reason to the caller.
        if (m_fileName.isEmpty())
            throw std::runtime_error("No file to record into was given.");
        m_recorder.setOutputLocation(QUrl::fromLocalFile(m_fileName));
        // The flag is set before record() so state and error signals arriving during the call see
        // a running take.
        m_capturing = true;
        m_recorder.record();
        if (m_recorder.error() != QMediaRecorder::NoError) {
            m_capturing = false;
            throw std::runtime_error(m_recorder.errorString().toStdString());
        }
    }

    void Stop() override
    {
        // Stopping when no take runs does nothing.
        if (!m_capturing)
            return;
        m_recorder.stop();
        if (m_recorder.error() != QMediaRecorder::NoError)
            throw std::runtime_error(m_recorder.errorString().toStdString());
    }

    // Blocks until finished or failed arrives or timeoutMs passes, returning true when the take
    // has ended and false on a timeout.
    bool StopAndWait(int timeoutMs) override
    {
        if (!m_capturing)
            return true;
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &IAudioCapture::finished, &loop, &QEventLoop::quit);
        connect(this, &IAudioCapture::failed, &loop, &QEventLoop::quit);
        m_recorder.stop();
        // If stop() already delivered finished or failed, the flag is clear and no loop runs;
        // otherwise the nested loop ignores user input so clicks cannot reach the dialog
        // meanwhile.
        if (m_capturing) {
            deadline.start(timeoutMs);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        return !m_capturing;
    }

    bool IsCapturing() const override { return m_capturing; }
    QString DeviceName() const override { return m_device.description(); }

private:
    QAudioDevice m_device;
    QAudioInput m_input;
    QMediaCaptureSession m_session;
    QMediaRecorder m_recorder;
    QString m_fileName;
    bool m_capturing = false;
};

std::function<std::shared_ptr<IAudioCapture>()>& captureLookup()
{
    // A function-local static, empty until SetAudioCaptureLookup fills it.
    static std::function<std::shared_ptr<IAudioCapture>()> lookup;
    return lookup;
}

// The stop symbol: a rounded square in the button's content colour.
class TStopSymbol final : public QWidget
{
public:
    TStopSymbol(int size, QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(size, size);
        // Mouse events pass through to the action beneath, so clicking the square presses Stop.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setColour(const QColor& colour)
    {
        m_colour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        // A 3 px inset per side: for the 26 px symbol this draws a 20 by 20 square with 3 px
        // corners.
        const QRectF square = QRectF(rect()).adjusted(3, 3, -3, -3);
        painter.drawRoundedRect(square, 3, 3);
    }

private:
    QColor m_colour = Colors::Blue;
};

// An action of the recorder: enabled it shows its own colour, disabled a grey that says so.
void SetActionEnabled(TActionRect* action, bool enabled, const QColor& colour)
{
    action->setEnabled(enabled);
    const QColor shown = enabled ? colour : kDisabledColour;
    action->setBorderColour(shown);
    action->setContentColour(shown);
    // Only a child named Image4 that is a TStopSymbol is recoloured; an action without one changes
    // just its border and content colour.
    if (auto* stop = dynamic_cast<TStopSymbol*>(action->findChild<QWidget*>(QStringLiteral("Image4"))))
        stop->setColour(shown);
}

QString UniqueNotePath(const QString& folder, const QDateTime& when)
{
    const QString wanted = QDir(folder).filePath(VoiceNoteFileName(when));
    if (!QFileInfo::exists(wanted))
        return wanted;
    // Two notes finished within one second: the later one gets a counter instead of being lost.
    const QString base = wanted.chopped(4);
    for (int counter = 1;; ++counter) {
        const QString candidate = QStringLiteral("%1-%2.wav").arg(base).arg(counter);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace

std::shared_ptr<IAudioCapture> DefaultAudioCapture()
{
    // A set lookup always wins, and what it returns, nullptr included, is used as is.
    if (captureLookup())
        return captureLookup()();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    // No input device gives nullptr, which RecordVoiceNote reports to the user.
    if (device.isNull())
        return nullptr;
    return std::make_shared<TMediaAudioCapture>(device);
}

void SetAudioCaptureLookup(std::function<std::shared_ptr<IAudioCapture>()> lookup)
{
    // An empty function restores the default-device capture.
    captureLookup() = std::move(lookup);
}

QString VoiceNoteFileName(const QDateTime& when)
{
    // The stamp has one-second resolution: date, a dash, then hours, minutes and seconds without
    // separators.
    return QStringLiteral("Audio_") + when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + QStringLiteral(".wav");
}

// ---------------------------------------------------------------------------------------------------------------
// TF_Audio

TF_Audio::TF_Audio(const AudioRecorderRequest& request, QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
    , ToolBar1(new QWidget(this))
    , lbl_MsgTitle(new QLabel(ToolBar1))
    , RoundRect3(new TActionRect(QStringLiteral("RoundRect3"), this))
    , Image1(nullptr)
    , RoundRect6(new TActionRect(QStringLiteral("RoundRect6"), this))
    , Image4(new TStopSymbol(26, RoundRect6))
    , lbl_audiostatus(new QLabel(this))
    , BT_OK(new QPushButton(this))
    , Bt_Cancel(new QPushButton(this))
    , m_request(request)
{
    setObjectName(QStringLiteral("F_Audio"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    lbl_MsgTitle->setObjectName(QStringLiteral("lbl_MsgTitle"));
    Image4->setObjectName(QStringLiteral("Image4"));
    lbl_audiostatus->setObjectName(QStringLiteral("lbl_audiostatus"));
    BT_OK->setObjectName(QStringLiteral("BT_OK"));
    Bt_Cancel->setObjectName(QStringLiteral("Bt_Cancel"));
    ApplyDialogFrame(this, text(201));
    setFixedSize(kClientWidth, kClientHeight);

    ToolBar1->setAutoFillBackground(true);
    QPalette bar = ToolBar1->palette();
    bar.setColor(QPalette::Window, Colors::Blue);
    bar.setColor(QPalette::WindowText, Qt::white);
    ToolBar1->setPalette(bar);
    ToolBar1->setFixedHeight(48);
    SetFontPixelSize(lbl_MsgTitle, kTitleFontSize);
    lbl_MsgTitle->setPalette(bar);
    auto* barRow = new QHBoxLayout(ToolBar1);
    barRow->setContentsMargins(12, 0, 12, 0);
    barRow->addWidget(lbl_MsgTitle);

    // addIcon creates Image1 inside RoundRect3, which is why the initializer list left it null.
    Image1 = RoundRect3->addIcon(QStringLiteral("Image1"), QStringLiteral("mic"), 26);
    RoundRect6->contentLayout()->addWidget(Image4, 0, Qt::AlignCenter);
    for (TActionRect* action : {RoundRect3, RoundRect6}) {
        action->setFixedSize(kActionSize);
        action->contentLayout()->setAlignment(Qt::AlignCenter);
    }
    RoundRect3->setToolTip(text(201));
    RoundRect6->setToolTip(text(390));

    SetFontPixelSize(lbl_audiostatus, kStatusFontSize);
    lbl_audiostatus->setAlignment(Qt::AlignCenter);
    lbl_audiostatus->setWordWrap(true);
    lbl_audiostatus->setTextFormat(Qt::PlainText);

    for (QPushButton* button : {BT_OK, Bt_Cancel}) {
        button->setFixedSize(kDialogButtonSize);
        button->setAutoDefault(false);
    }
    MakeSecondaryButton(Bt_Cancel);
    BT_OK->setText(text(29));
    Bt_Cancel->setText(text(26));
    SetPlainText(lbl_MsgTitle, text(201));

    auto* actionRow = new QHBoxLayout;
    actionRow->addStretch(1);
    actionRow->addWidget(RoundRect3);
    actionRow->addSpacing(16);
    actionRow->addWidget(RoundRect6);
    actionRow->addStretch(1);

    QHBoxLayout* buttonRow = MakeTrailingButtonRow(Bt_Cancel, BT_OK);
    buttonRow->setContentsMargins(8, 0, 8, 8);
    buttonRow->setSpacing(8);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(ToolBar1);
    column->addSpacing(4);
    column->addLayout(actionRow);
    column->addWidget(lbl_audiostatus, 1);
    column->addLayout(buttonRow);

    connect(RoundRect3, &TActionRect::clicked, this, &TF_Audio::RoundRect3Click);
    connect(RoundRect6, &TActionRect::clicked, this, &TF_Audio::RoundRect6Click);
    connect(BT_OK, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    connect(Bt_Cancel, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });
    if (m_request.capture) {
        // Without a capture object no signal is connected and the dialog stays in its ready state.
        connect(m_request.capture.get(), &IAudioCapture::finished, this, &TF_Audio::captureFinished);
        connect(m_request.capture.get(), &IAudioCapture::failed, this, &TF_Audio::captureFailed);
    }

    // Ready: only Record can be used.
    BT_OK->setEnabled(false);
    // Ready state: OK disabled until a take completes, Record in its red, Stop greyed out.
    SetActionEnabled(RoundRect3, true, kRecordColour);
    SetActionEnabled(RoundRect6, false, Colors::Blue);
    setStatus(30);
    setTabOrder(RoundRect3, RoundRect6);
    setTabOrder(RoundRect6, Bt_Cancel);
    setTabOrder(Bt_Cancel, BT_OK);
    RoundRect3->setFocus(Qt::OtherFocusReason);
}

TF_Audio::~TF_Audio()
{
    // Signals are cut first so a finished or failed emitted while waiting cannot reach slots of a
    // dialog being destroyed; a running take is then stopped within kStopTimeoutMs.
    if (m_request.capture) {
        disconnect(m_request.capture.get(), nullptr, this, nullptr);
        if (m_request.capture->IsCapturing())
            m_request.capture->StopAndWait(kStopTimeoutMs);
    }
}

QString TF_Audio::text(int number) const
{
    // Without a text function every caption and status is an empty string.
    return m_request.texts ? m_request.texts(number) : QString();
}

void TF_Audio::setStatus(int number)
{
    SetPlainText(lbl_audiostatus, text(number));
}

void TF_Audio::RoundRect3Click()
{
    try {
        // The earlier take is removed first; isSymLink also catches a link whose target is gone,
        // which exists() reports as absent, and a failed deletion reaches captureFailed through
        // the catch.
        if (QFileInfo::exists(m_request.recordingFile) || QFileInfo(m_request.recordingFile).isSymLink()) {
            if (!QFile::remove(m_request.recordingFile))
                throw std::runtime_error(QStringLiteral("The earlier recording %1 cannot be deleted.")
                                             .arg(m_request.recordingFile)
                                             .toStdString());
        }
        SetActionEnabled(RoundRect3, false, kRecordColour);
        SetActionEnabled(RoundRect6, true, Colors::Blue);
        IAudioCapture* capture = m_request.capture.get();
        if (!capture) {
            setStatus(32);
            return;
        }
        // A take still running is stopped before the capture is pointed at the file again.
        if (capture->IsCapturing())
            capture->StopAndWait(kStopTimeoutMs);
        capture->SetFileName(QString());
        capture->SetFileName(m_request.recordingFile);
        capture->Start();
        setStatus(31);
        SetActionEnabled(RoundRect3, false, kRecordColour);
        SetActionEnabled(RoundRect6, true, Colors::Blue);
        BT_OK->setEnabled(false);
        RoundRect6->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception& error) {
        // Any exception, from deletion or Start, ends in captureFailed, which returns the buttons
        // to the ready state and shows the message.
        captureFailed(QString::fromUtf8(error.what()));
    }
}

void TF_Audio::RoundRect6Click()
{
    IAudioCapture* capture = m_request.capture.get();
    // m_stopping drops a second Stop click that arrives while the first stop is still pending.
    if (!capture || !capture->IsCapturing() || m_stopping)
        return;
    try {
        m_stopping = true;
        SetActionEnabled(RoundRect6, false, Colors::Blue);
        capture->Stop();
        // The file is complete only when the device says so; the buttons follow in captureFinished.
        if (!capture->IsCapturing())
            captureFinished();
    } catch (const std::exception&) {
        // The buttons keep their state, so the user can try again.
        m_stopping = false;
        SetActionEnabled(RoundRect6, true, Colors::Blue);
        notify(QStringLiteral("Fehler beim Stoppen der Aufnahme"));
    }
}

void TF_Audio::captureFinished()
{
    // The end of a take, reached from the capture's finished signal or directly from
    // RoundRect6Click; Record is enabled for a new take, and OK becomes default with focus so
    // Enter accepts the note.
    m_stopping = false;
    setStatus(34);
    SetActionEnabled(RoundRect6, false, Colors::Blue);
    SetActionEnabled(RoundRect3, true, kRecordColour);
    Bt_Cancel->setEnabled(true);
    BT_OK->setEnabled(true);
    BT_OK->setDefault(true);
    BT_OK->setFocus(Qt::OtherFocusReason);
}

void TF_Audio::captureFailed(const QString& message)
{
    // A failed take keeps OK disabled and returns to the ready state so the user can record again;
    // the message goes to the notices object only if one was given.
    m_stopping = false;
    setStatus(33);
    BT_OK->setEnabled(false);
    SetActionEnabled(RoundRect6, false, Colors::Blue);
    SetActionEnabled(RoundRect3, true, kRecordColour);
    notify(message);
}

void TF_Audio::notify(const QString& message)
{
    if (m_request.notices)
        m_request.notices->ShowPlainMessage(message);
}

void TF_Audio::done(int result)
{
    // Each way of closing passes here; the dialog is disabled during the wait so no second click
    // acts meanwhile.
    IAudioCapture* capture = m_request.capture.get();
    if (capture && capture->IsCapturing()) {
        setEnabled(false);
        capture->StopAndWait(kStopTimeoutMs);
        setEnabled(true);
        // A recording cut short by closing is never kept.
        result = ModalResult::Cancel;
    }
    QDialog::done(result);
}

// ---------------------------------------------------------------------------------------------------------------
// The audio button

QString RecordVoiceNote(IWindowContext& context)
{
    // Returns the path of the new note, or an empty string on Cancel and on each failure.
    IDialogs& dialogs = context.Dialogs();
    const auto text = [&context](int number) { return context.Text(number); };
    const std::shared_ptr<IAudioCapture> capture = DefaultAudioCapture();
    if (!capture) {
        dialogs.AskMessage({.caption = kMessageCaption + QLatin1Char(' ') + text(60),
                            .title = text(60),
                            .text = text(32) + kLineBreak + text(65),
                            .okText = text(29),
                            .cancelText = QString()});
        return {};
    }
    data::QuorvelSettings* settings = context.Settings();
    if (!settings)
        return {};

    // Takes land in the settings' temporary folder, created when missing.
    const QString folder = settings->Paths().TempDir();
    if (!QDir().mkpath(folder)) {
        dialogs.ShowPlainMessage(QStringLiteral("The folder %1 cannot be created.").arg(folder));
        return {};
    }
    const QString recording = QDir(folder).filePath(kRecordingFileName);
    // Every take reuses the fixed recordingFile path, and the window's dialogs object also shows
    // the dialog's notices.
    const bool accepted
        = dialogs.RecordAudio({.capture = capture, .recordingFile = recording, .texts = text, .notices = &dialogs});
    // Pending events are handled before the file is checked and moved.
    QCoreApplication::processEvents();
    if (!accepted) {
        // On Cancel the take is deleted, so no recording is left behind in the temporary folder.
        QFile::remove(recording);
        return {};
    }
    if (!QFileInfo::exists(recording)) {
        dialogs.ShowPlainMessage(text(64) + QStringLiteral(":") + kLineBreak + recording);
        return {};
    }
    // A unique time-stamped name keeps this note from being overwritten by the next take, which
    // reuses the fixed recording name.
    const QString note = UniqueNotePath(folder, QDateTime::currentDateTime());
    if (!QFile::rename(recording, note) || !QFileInfo::exists(note)) {
        dialogs.ShowPlainMessage(text(64) + QStringLiteral(":") + kLineBreak + note);
        return {};
    }
    return note;
}

} // namespace quorvel::ui
