#pragma once

#include "TextIds.h"
#include "dialogs/IDialogs.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <memory>

class QLabel;
class QPushButton;

namespace quorvel::ui {

class IWindowContext;
class ActionButton;
class SvgIcon;

// A device that captures sound into a file. Starting is immediate; stopping finishes the file in the background and
// reports `finished` once it is complete, or `failed` when the capture broke off.
class IAudioCapture : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString fileName() const = 0;
    virtual void setFileName(const QString& path) = 0;
    // Throws std::runtime_error when the capture cannot start.
    virtual void start() = 0;
    // Throws std::runtime_error when the device refuses to stop.
    virtual void stop() = 0;
    // Stops and waits until the file is complete or `timeoutMs` passed; true when it ended in time.
    virtual bool stopAndWait(int timeoutMs) = 0;
    // Between start and the end of the file.
    virtual bool isCapturing() const = 0;
    // A readable name of the device, for messages.
    virtual QString deviceName() const = 0;

signals:
    void finished();
    void failed(const QString& message);
};

// The desktop's default microphone through Qt Multimedia, or null when there is none.
std::shared_ptr<IAudioCapture> defaultAudioCapture();

// The recorder window: record, stop, then OK or Cancel. The recording lands in the request's recording file.
class VoiceNoteRecorder : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 334;
    static constexpr int kClientHeight = 207;
    // How long closing the window waits for a running capture to finish its file.
    static constexpr int kStopTimeoutMs = 10000;

    explicit VoiceNoteRecorder(const AudioRecorderRequest& request, QWidget* parent = nullptr);
    ~VoiceNoteRecorder() override;

public slots:
    void startRecording();
    void stopRecording();
    // Closing the window in any way ends a running capture first, so no half-written file stays behind.
    void done(int result) override;

private:
    QWidget* m_titleBar;
    QLabel* m_titleLabel;
    ActionButton* m_recordButton;
    SvgIcon* m_recordIcon;
    ActionButton* m_stopButton;
    QWidget* m_stopIcon;
    QLabel* m_recordingStatusLabel;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;

    QString text(TextId number) const;
    void setStatus(TextId number);
    void captureFinished();
    void captureFailed(const QString& message);
    void notify(const QString& message);

    AudioRecorderRequest m_request;
    bool m_stopping = false;
};

// The encrypt screen's voice note: looks for a microphone (a message when there is none), records into the
// recording file of the temporary folder and, when the recorder closes with OK, moves the recording to its
// "Audio_<time>.wav" name. Returns the path to attach, or empty when nothing is to be attached.
QString askForVoiceNote(IWindowContext& context);

// Replaces the lookup of the default microphone (tests); an empty function restores the desktop's own.
void setAudioCaptureLookup(std::function<std::shared_ptr<IAudioCapture>()> lookup);

// The recording file in the temporary folder, and the name a finished note is attached under.
inline const QString kRecordingFileName = QStringLiteral("Audio.wav");
QString voiceNoteFileName(const QDateTime& when);

} // namespace quorvel::ui
