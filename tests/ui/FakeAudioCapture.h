/*
 * Stands in for the audio capture device with public knobs that script failures and what lands in
 * the file: start leaves a partial file, and the full content and the finished() signal follow
 * only when the capture ends. Tests read the counters to see how often the recorder started and
 * stopped it.
 */
#pragma once

#include "encrypt/VoiceNoteRecorder.h"

#include <QFile>
#include <QTimer>

#include <stdexcept>

namespace quorvel::test {

// A capture device that writes `content` into its file when started and finishes its file one event later when
// stopped, as the media service does.
class FakeCapture final : public ui::IAudioCapture
{
public:
    QByteArray content = "RIFF first recording";
    bool failStart = false;
    bool failStop = false;
    bool writeNothing = false;
    int starts = 0;
    int stops = 0;

    QString fileName() const override { return m_fileName; }
    void setFileName(const QString& path) override { m_fileName = path; }
    void start() override
    {
        // Throws before counting or changing state, so starts stays unchanged and isCapturing()
        // stays false.
        if (failStart)
            throw std::runtime_error("The device is busy.");
        ++starts;
        m_capturing = true;
        if (!writeNothing) {
            QFile file(m_fileName);
            if (file.open(QIODevice::WriteOnly))
                file.write(content.left(4)); // half-written until stopped
        }
    }
    void stop() override
    {
        if (failStop)
            throw std::runtime_error("The device does not stop.");
        ++stops;
        // Defers finish() to a later event-loop pass, so finished() arrives only once the caller
        // returns to the loop, never inside stop() itself.
        QTimer::singleShot(0, this, [this] { finish(); });
    }
    // The timeout is ignored: the capture finishes at once and reports success.
    bool stopAndWait(int) override
    {
        ++stops;
        finish();
        return true;
    }
    bool isCapturing() const override { return m_capturing; }
    QString deviceName() const override { return QStringLiteral("scripted microphone"); }

private:
    void finish()
    {
        // Makes finish() run once per capture, so a stop followed by stopAndWait emits finished()
        // only once.
        if (!m_capturing)
            return;
        if (!writeNothing) {
            QFile file(m_fileName);
            if (file.open(QIODevice::WriteOnly))
                file.write(content);
        }
        m_capturing = false;
        emit finished();
    }

    QString m_fileName;
    bool m_capturing = false;
};

} // namespace quorvel::test
