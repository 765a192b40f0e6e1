#pragma once

#include "Dialogs.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <memory>

class QLabel;
class QPushButton;

namespace quorvel::ui {

class IWindowContext;
class TActionRect;
class TSvgIcon;

// A device that captures sound into a file. Starting is immediate; stopping finishes the file in the background and
// reports `finished` once it is complete, or `failed` when the capture broke off.
class IAudioCapture : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString FileName() const = 0;
    virtual void SetFileName(const QString& path) = 0;
    // Throws std::runtime_error when the capture cannot start.
    virtual void Start() = 0;
    // Throws std::runtime_error when the device refuses to stop.
    virtual void Stop() = 0;
    // Stops and waits until the file is complete or `timeoutMs` passed; true when it ended in time.
    virtual bool StopAndWait(int timeoutMs) = 0;
    // Between Start and the end of the file.
    virtual bool IsCapturing() const = 0;
    // A readable name of the device, for messages.
    virtual QString DeviceName() const = 0;

signals:
    void finished();
    void failed(const QString& message);
};

// The desktop's default microphone through Qt Multimedia, or null when there is none.
std::shared_ptr<IAudioCapture> DefaultAudioCapture();

// The recorder window: record, stop, then OK or Cancel. The recording lands in the request's recording file.
class TF_Audio : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 334;
    static constexpr int kClientHeight = 207;
    // How long closing the window waits for a running capture to finish its file.
    static constexpr int kStopTimeoutMs = 10000;

    explicit TF_Audio(const AudioRecorderRequest& request, QWidget* parent = nullptr);
    ~TF_Audio() override;

    QWidget* ToolBar1;
    QLabel* lbl_MsgTitle;
    TActionRect* RoundRect3;
    TSvgIcon* Image1;
    TActionRect* RoundRect6;
    QWidget* Image4;
    QLabel* lbl_audiostatus;
    QPushButton* BT_OK;
    QPushButton* Bt_Cancel;

public slots:
    void RoundRect3Click();
    void RoundRect6Click();
    // Closing the window in any way ends a running capture first, so no half-written file stays behind.
    void done(int result) override;

private:
    QString text(int number) const;
    void setStatus(int number);
    void captureFinished();
    void captureFailed(const QString& message);
    void notify(const QString& message);

    AudioRecorderRequest m_request;
    bool m_stopping = false;
};

// The encrypt screen's voice note: looks for a microphone (a message when there is none), records into the
// recording file of the temporary folder and, when the recorder closes with OK, moves the recording to its
// "Audio_<time>.wav" name. Returns the path to attach, or empty when nothing is to be attached.
QString RecordVoiceNote(IWindowContext& context);

// Replaces the lookup of the default microphone (tests); an empty function restores the desktop's own.
void SetAudioCaptureLookup(std::function<std::shared_ptr<IAudioCapture>()> lookup);

// The recording file in the temporary folder, and the name a finished note is attached under.
inline const QString kRecordingFileName = QStringLiteral("Audio.wav");
QString VoiceNoteFileName(const QDateTime& when);

} // namespace quorvel::ui
