/*
 * Records a voice note from the microphone into a WAV file in the temporary folder and returns its
 * final, time-stamped path. TMediaAudioCapture puts Qt Multimedia's recorder behind IAudioCapture:
 * it emits finished when the recorder reaches its stopped state during a capture, and failed on an
 * error. setAudioCaptureLookup can replace it with another capture. The VoiceNoteRecorder dialog
 * drives one capture from the Record and Stop buttons, and the capture's finished and failed
 * signals reach captureFinished and captureFailed, which set the buttons, the status text and
 * whether OK can be used. done and the destructor end a running capture with stopAndWait.
 * askForVoiceNote checks for a microphone, settings and the temporary folder, runs the dialog
 * through IDialogs::recordAudio, then renames the recording with uniqueNotePath so an existing
 * note is never overwritten.
 */
#include "encrypt/VoiceNoteRecorder.h"

#include "QuorvelSettings.h"
#include "widgets/DialogLook.h"
#include "widgets/PageWidgets.h"
#include "window/IWindowContext.h"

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
// Colour of the Record action while it is enabled; kDisabledColour replaces every action colour
// while disabled.
const QColor kRecordColour(0xC6, 0x28, 0x28);
const QColor kDisabledColour(0xB8, 0xB8, 0xB8);

// Qt Multimedia's capture of one input device into a WAV file.
class TMediaAudioCapture final : public IAudioCapture
{
public:
    explicit TMediaAudioCapture(const QAudioDevice& device)
        : m_device(device)
        , m_input(device)
    {
        // The session joins the device input to the recorder; both are members, so they live as
        // long as the session that points at them.
        m_session.setAudioInput(&m_input);
        m_session.setRecorder(&m_recorder);
        // A WAV container with the WAV codec, recorded in constant-quality mode at high quality.
        QMediaFormat format(QMediaFormat::Wave);
        format.setAudioCodec(QMediaFormat::AudioCodec::Wave);
        m_recorder.setMediaFormat(format);
        m_recorder.setEncodingMode(QMediaRecorder::ConstantQualityEncoding);
        m_recorder.setQuality(QMediaRecorder::HighQuality);
        // finished is emitted only if m_capturing is still set when the stopped state arrives;
        // clearing it first makes the signal fire at most once per capture, and a stop that
        // follows an error that already cleared the flag emits no finished.
        connect(&m_recorder, &QMediaRecorder::recorderStateChanged, this, [this](QMediaRecorder::RecorderState state) {
            if (state == QMediaRecorder::StoppedState && m_capturing) {
                m_capturing = false;
                emit finished();
            }
        });
        // failed is emitted when the error ends a running capture, or when the recorder is already
        // stopped, even if the flag had been cleared.
        connect(&m_recorder, &QMediaRecorder::errorOccurred, this, [this](QMediaRecorder::Error, const QString& text) {
            const bool wasCapturing = m_capturing;
            m_capturing = false;
            if (wasCapturing || m_recorder.recorderState() == QMediaRecorder::StoppedState)
                emit failed(text);
        });
    }

    QString fileName() const override { return m_fileName; }
    void setFileName(const QString& path) override { m_fileName = path; }

    void start() override
    {
        // The output location must be set before record(), so an empty name is refused with an
        // exception.
        if (m_fileName.isEmpty())
            throw std::runtime_error("No file to record into was given.");
        m_recorder.setOutputLocation(QUrl::fromLocalFile(m_fileName));
        // The flag is set before record(), so an error reported during record() counts as a
        // failure of this capture; if record() leaves an error behind, the flag is cleared again
        // and the recorder's error text is thrown.
        m_capturing = true;
        m_recorder.record();
        if (m_recorder.error() != QMediaRecorder::NoError) {
            m_capturing = false;
            throw std::runtime_error(m_recorder.errorString().toStdString());
        }
    }

    // stop() only asks the recorder to stop; m_capturing stays set until the stopped-state handler
    // clears it once the file is finished.
    void stop() override
    {
        if (!m_capturing)
            return;
        m_recorder.stop();
        if (m_recorder.error() != QMediaRecorder::NoError)
            throw std::runtime_error(m_recorder.errorString().toStdString());
    }

    // Waits in a local event loop that ends on finished, failed or the single-shot deadline; e.g.
    // with timeoutMs 10000 it returns false if the file is still unfinished after 10 s. The quits
    // are connected before stop(), so a signal raised during stop() is not missed, and the loop is
    // skipped when stop() already ended the capture. User input is kept out of the loop so no
    // button can be pressed while it waits.
    bool stopAndWait(int timeoutMs) override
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
        if (m_capturing) {
            deadline.start(timeoutMs);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        return !m_capturing;
    }

    bool isCapturing() const override { return m_capturing; }
    QString deviceName() const override { return m_device.description(); }

private:
    QAudioDevice m_device;
    QAudioInput m_input;
    QMediaCaptureSession m_session;
    QMediaRecorder m_recorder;
    QString m_fileName;
    bool m_capturing = false;
};

// A function-local static that starts empty; returning a reference lets setAudioCaptureLookup
// replace it and defaultAudioCapture test and call it.
std::function<std::shared_ptr<IAudioCapture>()>& captureLookup()
{
    static std::function<std::shared_ptr<IAudioCapture>()> lookup;
    return lookup;
}

// The stop symbol: a rounded square in the button's content colour.
class StopSymbol final : public QWidget
{
public:
    StopSymbol(int size, QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(size, size);
        // Clicks pass through the symbol to the Stop button beneath it.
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
        // The square is inset by 3 pixels on each side with a corner radius of 3; at the dialog's
        // size of 26 it is a 20 by 20 square.
        const QRectF square = QRectF(rect()).adjusted(3, 3, -3, -3);
        painter.drawRoundedRect(square, 3, 3);
    }

private:
    QColor m_colour = Colors::Blue;
};

// An action of the recorder: enabled it shows its own colour, disabled a grey that says so.
void setActionEnabled(ActionButton* action, bool enabled, const QColor& colour)
{
    action->setEnabled(enabled);
    const QColor shown = enabled ? colour : kDisabledColour;
    action->setBorderColour(shown);
    action->setContentColour(shown);
    if (auto* stop = dynamic_cast<StopSymbol*>(action->findChild<QWidget*>(QStringLiteral("stopIcon"))))
        stop->setColour(shown);
}

QString uniqueNotePath(const QString& folder, const QDateTime& when)
{
    const QString wanted = QDir(folder).filePath(voiceNoteFileName(when));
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

std::shared_ptr<IAudioCapture> defaultAudioCapture()
{
    // A set lookup replaces the device search completely, including its result when that is null.
    if (captureLookup())
        return captureLookup()();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    // A null device means the desktop has no default input, and the caller receives nullptr.
    if (device.isNull())
        return nullptr;
    return std::make_shared<TMediaAudioCapture>(device);
}

void setAudioCaptureLookup(std::function<std::shared_ptr<IAudioCapture>()> lookup)
{
    captureLookup() = std::move(lookup);
}

QString voiceNoteFileName(const QDateTime& when)
{
    // Name pattern Audio_ followed by the local date and the time to the second, then .wav.
    return QStringLiteral("Audio_") + when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + QStringLiteral(".wav");
}

// ---------------------------------------------------------------------------------------------------------------
// VoiceNoteRecorder

VoiceNoteRecorder::VoiceNoteRecorder(const AudioRecorderRequest& request, QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
    , m_titleBar(new QWidget(this))
    , m_titleLabel(new QLabel(m_titleBar))
    , m_recordButton(new ActionButton(QStringLiteral("recordButton"), this))
    , m_recordIcon(nullptr)
    , m_stopButton(new ActionButton(QStringLiteral("stopButton"), this))
    , m_stopIcon(new StopSymbol(26, m_stopButton))
    , m_recordingStatusLabel(new QLabel(this))
    , m_okButton(new QPushButton(this))
    , m_cancelButton(new QPushButton(this))
    , m_request(request)
{
    setObjectName(QStringLiteral("voiceNoteRecorder"));
    m_titleBar->setObjectName(QStringLiteral("titleBar"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_stopIcon->setObjectName(QStringLiteral("stopIcon"));
    m_recordingStatusLabel->setObjectName(QStringLiteral("recordingStatusLabel"));
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // The window frame and its title take the RecordAudio text from the request's lookup.
    applyDialogFrame(this, text(TextId::RecordAudio));
    setFixedSize(kClientWidth, kClientHeight);

    m_titleBar->setAutoFillBackground(true);
    QPalette bar = m_titleBar->palette();
    // The blue bar carries white text; the label gets the same palette so its text is white too.
    bar.setColor(QPalette::Window, Colors::Blue);
    bar.setColor(QPalette::WindowText, Qt::white);
    m_titleBar->setPalette(bar);
    m_titleBar->setFixedHeight(48);
    setFontPixelSize(m_titleLabel, kTitleFontSize);
    m_titleLabel->setPalette(bar);
    auto* barRow = new QHBoxLayout(m_titleBar);
    barRow->setContentsMargins(12, 0, 12, 0);
    barRow->addWidget(m_titleLabel);

    // The Record button gets a mic icon of 26 pixels, the same size as the stop symbol created
    // above.
    m_recordIcon = m_recordButton->addIcon(QStringLiteral("recordIcon"), QStringLiteral("mic"), 26);
    m_stopButton->contentLayout()->addWidget(m_stopIcon, 0, Qt::AlignCenter);
    // Both actions are fixed at 72 by 52 pixels with their content centred.
    for (ActionButton* action : {m_recordButton, m_stopButton}) {
        action->setFixedSize(kActionSize);
        action->contentLayout()->setAlignment(Qt::AlignCenter);
    }
    m_recordButton->setToolTip(text(TextId::RecordAudio));
    m_stopButton->setToolTip(text(TextId::StopRecording));

    setFontPixelSize(m_recordingStatusLabel, kStatusFontSize);
    m_recordingStatusLabel->setAlignment(Qt::AlignCenter);
    m_recordingStatusLabel->setWordWrap(true);
    m_recordingStatusLabel->setTextFormat(Qt::PlainText);

    // Without auto-default, a focused OK or Cancel does not become the button that Enter presses.
    for (QPushButton* button : {m_okButton, m_cancelButton}) {
        button->setFixedSize(kDialogButtonSize);
        button->setAutoDefault(false);
    }
    makeSecondaryButton(m_cancelButton);
    m_okButton->setText(text(TextId::Ok));
    m_cancelButton->setText(text(TextId::Cancel));
    setPlainText(m_titleLabel, text(TextId::RecordAudio));

    auto* actionRow = new QHBoxLayout;
    actionRow->addStretch(1);
    actionRow->addWidget(m_recordButton);
    actionRow->addSpacing(16);
    actionRow->addWidget(m_stopButton);
    actionRow->addStretch(1);

    QHBoxLayout* buttonRow = makeTrailingButtonRow(m_cancelButton, m_okButton);
    buttonRow->setContentsMargins(8, 0, 8, 8);
    buttonRow->setSpacing(8);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_titleBar);
    column->addSpacing(4);
    column->addLayout(actionRow);
    column->addWidget(m_recordingStatusLabel, 1);
    column->addLayout(buttonRow);

    connect(m_recordButton, &ActionButton::clicked, this, &VoiceNoteRecorder::startRecording);
    connect(m_stopButton, &ActionButton::clicked, this, &VoiceNoteRecorder::stopRecording);
    connect(m_okButton, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });
    // Without a capture no signals are connected; startRecording then only shows NoMicrophone.
    if (m_request.capture) {
        connect(m_request.capture.get(), &IAudioCapture::finished, this, &VoiceNoteRecorder::captureFinished);
        connect(m_request.capture.get(), &IAudioCapture::failed, this, &VoiceNoteRecorder::captureFailed);
    }

    // Ready: only Record can be used.
    m_okButton->setEnabled(false);
    // Stop is drawn grey until a capture is running; OK stays disabled until captureFinished.
    setActionEnabled(m_recordButton, true, kRecordColour);
    setActionEnabled(m_stopButton, false, Colors::Blue);
    setStatus(TextId::Ready);
    // Tab goes Record, Stop, Cancel, OK, matching the order of the steps.
    setTabOrder(m_recordButton, m_stopButton);
    setTabOrder(m_stopButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_okButton);
    m_recordButton->setFocus(Qt::OtherFocusReason);
}

VoiceNoteRecorder::~VoiceNoteRecorder()
{
    if (m_request.capture) {
        // Disconnecting first keeps the waiting capture from calling captureFinished or
        // captureFailed on a dialog that is being destroyed.
        disconnect(m_request.capture.get(), nullptr, this, nullptr);
        if (m_request.capture->isCapturing())
            m_request.capture->stopAndWait(kStopTimeoutMs);
    }
}

QString VoiceNoteRecorder::text(TextId number) const
{
    // Without a text lookup every text is an empty string.
    return m_request.texts ? m_request.texts(number) : QString();
}

void VoiceNoteRecorder::setStatus(TextId number)
{
    setPlainText(m_recordingStatusLabel, text(number));
}

void VoiceNoteRecorder::startRecording()
{
    try {
        // A broken symbolic link is not found by exists(), so isSymLink() is checked as well; the
        // old file must be gone before a new capture writes to the same path, and a failed delete
        // goes to captureFailed.
        if (QFileInfo::exists(m_request.recordingFile) || QFileInfo(m_request.recordingFile).isSymLink()) {
            if (!QFile::remove(m_request.recordingFile))
                throw std::runtime_error(QStringLiteral("The earlier recording %1 cannot be deleted.")
                                             .arg(m_request.recordingFile)
                                             .toStdString());
        }
        // The buttons switch before the capture check, so with no capture Stop remains enabled
        // beside the NoMicrophone status, and stopRecording returns at once for it.
        setActionEnabled(m_recordButton, false, kRecordColour);
        setActionEnabled(m_stopButton, true, Colors::Blue);
        IAudioCapture* capture = m_request.capture.get();
        if (!capture) {
            setStatus(TextId::NoMicrophone);
            return;
        }
        // A capture still running from earlier is ended first, waiting up to kStopTimeoutMs.
        if (capture->isCapturing())
            capture->stopAndWait(kStopTimeoutMs);
        capture->setFileName(QString());
        capture->setFileName(m_request.recordingFile);
        // An exception from start() lands in captureFailed, which enables Record again and shows
        // the message.
        capture->start();
        setStatus(TextId::RecordingInProgress);
        setActionEnabled(m_recordButton, false, kRecordColour);
        setActionEnabled(m_stopButton, true, Colors::Blue);
        m_okButton->setEnabled(false);
        m_stopButton->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception& error) {
        captureFailed(QString::fromUtf8(error.what()));
    }
}

void VoiceNoteRecorder::stopRecording()
{
    IAudioCapture* capture = m_request.capture.get();
    // m_stopping ignores a second Stop while the first is still finishing the file.
    if (!capture || !capture->isCapturing() || m_stopping)
        return;
    try {
        m_stopping = true;
        // Stop greys out at once, before the device has confirmed anything.
        setActionEnabled(m_stopButton, false, Colors::Blue);
        capture->stop();
        // The file is complete only when the device says so; the buttons follow in captureFinished.
        if (!capture->isCapturing())
            captureFinished();
    } catch (const std::exception&) {
        // The buttons keep their state, so the user can try again.
        m_stopping = false;
        // Stop is enabled again after a refused stop; a fixed message is shown instead of the
        // exception's text.
        setActionEnabled(m_stopButton, true, Colors::Blue);
        notify(QStringLiteral("Fehler beim Stoppen der Aufnahme"));
    }
}

void VoiceNoteRecorder::captureFinished()
{
    // Record is enabled again, so another take can replace the file; startRecording deletes it
    // first.
    m_stopping = false;
    setStatus(TextId::RecordingFinished);
    setActionEnabled(m_stopButton, false, Colors::Blue);
    setActionEnabled(m_recordButton, true, kRecordColour);
    m_cancelButton->setEnabled(true);
    // OK becomes the default button and gets focus, so Enter accepts the finished recording.
    m_okButton->setEnabled(true);
    m_okButton->setDefault(true);
    m_okButton->setFocus(Qt::OtherFocusReason);
}

void VoiceNoteRecorder::captureFailed(const QString& message)
{
    m_stopping = false;
    setStatus(TextId::RecordingNotPossible);
    // OK is disabled, so a failed capture can be accepted only after a later capture finishes.
    m_okButton->setEnabled(false);
    setActionEnabled(m_stopButton, false, Colors::Blue);
    setActionEnabled(m_recordButton, true, kRecordColour);
    notify(message);
}

void VoiceNoteRecorder::notify(const QString& message)
{
    // Without a notices object the message is dropped.
    if (m_request.notices)
        m_request.notices->showPlainMessage(message);
}

// accept() and reject() of QDialog also end here, as done is virtual.
void VoiceNoteRecorder::done(int result)
{
    IAudioCapture* capture = m_request.capture.get();
    if (capture && capture->isCapturing()) {
        // The dialog is disabled while it waits, so nothing can be pressed during the stop.
        setEnabled(false);
        capture->stopAndWait(kStopTimeoutMs);
        setEnabled(true);
        // A recording cut short by closing is never kept.
        result = ModalResult::Cancel;
    }
    QDialog::done(result);
}

// ---------------------------------------------------------------------------------------------------------------
// The audio button

QString askForVoiceNote(IWindowContext& context)
{
    IDialogs& dialogs = context.userDialogs();
    const auto text = [&context](TextId number) { return context.languageText(number); };
    const std::shared_ptr<IAudioCapture> capture = defaultAudioCapture();
    if (!capture) {
        // No microphone: an error message with no cancel text, and no path is returned.
        dialogs.askMessage({.caption = dialogCaption(text(TextId::Error)),
                            .title = text(TextId::Error),
                            .text = text(TextId::NoMicrophone) + kLineBreak + text(TextId::ProcessAborted),
                            .okText = text(TextId::Ok),
                            .cancelText = QString()});
        return {};
    }
    data::QuorvelSettings* settings = context.settings();
    // Without settings there is no temporary folder, and nothing is attached, without a message.
    if (!settings)
        return {};

    const QString folder = settings->paths().tempDir();
    if (!QDir().mkpath(folder)) {
        dialogs.showPlainMessage(QStringLiteral("The folder %1 cannot be created.").arg(folder));
        return {};
    }
    // Every recording first goes to the fixed kRecordingFileName in the temporary folder, and is
    // renamed only after OK.
    const QString recording = QDir(folder).filePath(kRecordingFileName);
    // The request carries the capture, the target file, the text lookup and the dialogs object
    // that shows notices.
    const bool accepted
        = dialogs.recordAudio({.capture = capture, .recordingFile = recording, .texts = text, .notices = &dialogs});
    QCoreApplication::processEvents();
    if (!accepted) {
        // A refused dialog deletes whatever was recorded; the result of the removal is not
        // checked.
        QFile::remove(recording);
        return {};
    }
    // Accepted but with no file: a message that names the expected path.
    if (!QFileInfo::exists(recording)) {
        dialogs.showPlainMessage(text(TextId::FileNotFound) + QStringLiteral(":") + kLineBreak + recording);
        return {};
    }
    // The final name uses the current time, with a counter if a note of the same second already
    // exists.
    const QString note = uniqueNotePath(folder, QDateTime::currentDateTime());
    // The note is returned only when the rename succeeded and the file is found under its new
    // name; otherwise a message names the target path.
    if (!QFile::rename(recording, note) || !QFileInfo::exists(note)) {
        dialogs.showPlainMessage(text(TextId::FileNotFound) + QStringLiteral(":") + kLineBreak + note);
        return {};
    }
    return note;
}

} // namespace quorvel::ui
