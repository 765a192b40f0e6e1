// The voice note against the desktop's real sound service: once with no input device at all, once with a virtual
// microphone (a private sound server whose default source hears what is played into its null sink). Each test runs
// in its own process (CTest), because the media service looks for devices once per process.
#include "FakeKnownFolders.h"
#include "QuorvelSettings.h"
#include "ScopedEnv.h"
#include "UiTestSupport.h"
#include "VoiceNoteContext.h"
#include "WorkerThreads.h"
#include "encrypt/EncryptPage.h"
#include "encrypt/VoiceNoteRecorder.h"
#include "widgets/DialogLook.h"
#include "widgets/FileList.h"
#include "widgets/PageWidgets.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace quorvel;
using namespace quorvel::ui;
using quorvel::test::child;
using quorvel::test::ScopedEnv;
using quorvel::test::VoiceNoteContext;

namespace {

// Serves events until the condition holds or the time is up; true when it held.
// A settings file with a complete identity, as a confirmed first run leaves it.
void writeReadySettings(const platform::IKnownFolders& folders)
{
    data::LanguageTexts lang;
    data::QuorvelSettings settings(lang, folders);
    settings.loadSettings();
    settings.user().setFirstName(QStringLiteral("Ada"));
    settings.user().setLastName(QStringLiteral("Lovelace"));
    settings.user().setEmail(QStringLiteral("ada@example.org"));
    settings.setLanguage(QStringLiteral("english"));
    settings.setLanguageVersion(data::QuorvelSettings::kBuiltInLanguageVersion);
    settings.saveSettings();
    lang.connection().close();
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

struct RunResult
{
    int exitCode = -1;
    QString output;
};

RunResult runTool(const QString& program, const QStringList& arguments, int timeoutMs = 30000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, QStringLiteral("%1 did not finish in time").arg(program)};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

// The tools these tests need; installed by scripts/ensure-deps.sh, so a missing one is a failure, not a skip.
QString missingTool()
{
    for (const char* tool : {"pulseaudio", "pactl", "paplay", "espeak-ng", "sox"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QLatin1String(tool);
    }
    return {};
}

// A private sound server with a null sink "virt" and the source "vmic" that hears it, as the default source. It runs
// as the current user (root in CI) with its own runtime folder and is stopped when the object goes.
class VirtualMicrophone
{
public:
    explicit VirtualMicrophone(const QString& root)
        : m_runtime(QDir(root).filePath(QStringLiteral("run")))
        , m_runtimeEnv("XDG_RUNTIME_DIR", m_runtime.toUtf8())
        , m_pulseEnv("PULSE_RUNTIME_PATH", (m_runtime + QStringLiteral("/pulse")).toUtf8())
        , m_serverEnv("PULSE_SERVER", ("unix:" + m_runtime + QStringLiteral("/pulse/native")).toUtf8())
    {
        QDir().mkpath(m_runtime);
        QFile::setPermissions(m_runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    ~VirtualMicrophone()
    {
        if (!m_started)
            return;
        runTool(QStringLiteral("pulseaudio"), {QStringLiteral("--kill")});
        // Should it not have listened, end the daemon by the id it wrote.
        QFile pidFile(m_runtime + QStringLiteral("/pulse/pid"));
        if (pidFile.open(QIODevice::ReadOnly)) {
            const qint64 pid = pidFile.readAll().trimmed().toLongLong();
            if (pid > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)))
                runTool(QStringLiteral("kill"), {QString::number(pid)});
        }
    }

    // An empty text when the server runs with "vmic" as its default source, else what went wrong.
    QString start()
    {
        const RunResult daemon
            = runTool(QStringLiteral("pulseaudio"),
                      {QStringLiteral("--daemonize=yes"), QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-n"),
                       QStringLiteral("--use-pid-file=yes"), QStringLiteral("--load=module-native-protocol-unix"),
                       QStringLiteral("--load=module-null-sink sink_name=virt"),
                       QStringLiteral("--load=module-remap-source master=virt.monitor source_name=vmic")});
        if (daemon.exitCode != 0)
            return QStringLiteral("pulseaudio did not start: ") + daemon.output;
        m_started = true;
        const bool answers = waitFor(
            [] { return runTool(QStringLiteral("pactl"), {QStringLiteral("info")}, 5000).exitCode == 0; }, 15000);
        if (!answers)
            return QStringLiteral("the sound server does not answer");
        const RunResult source
            = runTool(QStringLiteral("pactl"), {QStringLiteral("set-default-source"), QStringLiteral("vmic")});
        if (source.exitCode != 0)
            return QStringLiteral("vmic cannot be made the default source: ") + source.output;
        return {};
    }

private:
    QString m_runtime;
    ScopedEnv m_runtimeEnv;
    ScopedEnv m_pulseEnv;
    ScopedEnv m_serverEnv;
    bool m_started = false;
};

// The RMS amplitude sox reports for a sound file, or nothing when sox cannot read it.
std::optional<double> rmsAmplitude(const QString& path)
{
    const RunResult stat = runTool(QStringLiteral("sox"), {path, QStringLiteral("-n"), QStringLiteral("stat")});
    static const QRegularExpression rms(QStringLiteral("RMS\\s+amplitude:\\s+([0-9.eE+-]+)"));
    const QRegularExpressionMatch match = rms.match(stat.output);
    if (stat.exitCode != 0 || !match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

TEST(VoiceNoteDevices, WithoutAnyInputDeviceTheNoMicrophoneMessageShows)
{
    VoiceNoteContext context;
    // No sound server can be reached; the media service looks for devices on first use, which is now.
    const ScopedEnv noServer("PULSE_SERVER", ("unix:" + context.root() + "/no-such-server").toUtf8());
    const ScopedEnv noRuntime("XDG_RUNTIME_DIR", context.root().toUtf8());

    const QString attached = askForVoiceNote(context);

    EXPECT_TRUE(attached.isEmpty());
    ASSERT_EQ(context.dialogs.messages.size(), 1) << context.dialogs.log.join('\n').toStdString();
    const MessageRequest& shown = context.dialogs.messages.first();
    EXPECT_EQ(shown.caption, "quorvel 256 – Error");
    EXPECT_EQ(shown.title, "Error");
    EXPECT_EQ(shown.text, "No microphone detected\r\nProcess aborted");
    EXPECT_EQ(shown.okText, "OK");
    EXPECT_TRUE(shown.cancelText.isEmpty());
    EXPECT_TRUE(context.dialogs.recorderRequests.isEmpty()) << "the recorder does not open";
}

// The encrypt screen's audio button with the real recorder window: the note that ends up in the attachment list
// holds the speech.
TEST(VoiceNoteDevices, SpeechPlayedIntoTheVirtualMicrophoneEndsUpInTheAttachedNote)
{
    ASSERT_TRUE(missingTool().isEmpty()) << "missing tool: " << missingTool().toStdString()
                                         << " (scripts/ensure-deps.sh installs it)";
    QTemporaryDir root;
    VirtualMicrophone microphone(root.path());
    const QString problem = microphone.start();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();

    const QString speech = root.filePath("speech.wav");
    const RunResult spoken
        = runTool(QStringLiteral("espeak-ng"),
                  {QStringLiteral("-w"), speech, QStringLiteral("This voice note travels encrypted.")});
    ASSERT_EQ(spoken.exitCode, 0) << spoken.output.toStdString();

    test::FakeKnownFolders folders(root.filePath("Documents"), root.filePath("AppData"), root.filePath("Program"));
    QDir().mkpath(root.filePath("Program"));
    writeReadySettings(folders);
    data::LanguageTexts lang;
    test::ScriptedDialogs dialogs;
    dialogs.answerNewPassword(QStringLiteral("secret"));
    MainWindowOptions options;
    options.folders = &folders;
    options.animations = false;
    options.isFileTypeRegistered = [](const QString&) { return false; };
    auto form = std::make_unique<MainWindow>(lang, dialogs, options);
    child<quorvel::ui::ActionButton>(form.get(), "encryptToolButton")->click();
    ASSERT_EQ(child<QStackedWidget>(form.get(), "pages")->currentWidget(), child(form.get(), "encryptPage"));

    QString status;
    dialogs.answerRecorder([&](const AudioRecorderRequest& request) {
        VoiceNoteRecorder recorder(request, form.get());
        recorder.show();
        child<quorvel::ui::ActionButton>(&recorder, "recordButton")->click();
        status = child<QLabel>(&recorder, "recordingStatusLabel")->text();
        // The capture runs once data reaches the file.
        if (!waitFor([&] { return QFileInfo(request.recordingFile).size() > 0; }, 30000)) {
            ADD_FAILURE() << "nothing was captured into " << request.recordingFile.toStdString() << "; status "
                          << child<QLabel>(&recorder, "recordingStatusLabel")->text().toStdString();
            return false;
        }
        const RunResult played = runTool(QStringLiteral("paplay"), {QStringLiteral("--device=virt"), speech});
        EXPECT_EQ(played.exitCode, 0) << played.output.toStdString();
        child<quorvel::ui::ActionButton>(&recorder, "stopButton")->click();
        if (!waitFor([&] { return child<QPushButton>(&recorder, "okButton")->isEnabled(); }, 30000)) {
            ADD_FAILURE() << "the recording did not finish; status "
                          << child<QLabel>(&recorder, "recordingStatusLabel")->text().toStdString();
            return false;
        }
        EXPECT_EQ(child<QLabel>(&recorder, "recordingStatusLabel")->text(), "The recording is finished");
        child<QPushButton>(&recorder, "okButton")->click();
        return recorder.result() == ModalResult::OK;
    });

    child<quorvel::ui::ActionButton>(form.get(), "voiceNoteButton")->click();

    EXPECT_EQ(status, "Recording in progress");
    EXPECT_TRUE(dialogs.plainMessages.isEmpty()) << dialogs.plainMessages.join('\n').toStdString();
    const QStringList attached = FileList::pathsOf(child<QListWidget>(form.get(), "attachments"));
    ASSERT_EQ(attached.size(), 1) << dialogs.log.join('\n').toStdString();
    const QString note = attached.first();
    EXPECT_TRUE(
        QRegularExpression(R"(^Audio_\d{4}-\d\d-\d\d-\d{6}\.wav$)").match(QFileInfo(note).fileName()).hasMatch())
        << note.toStdString();
    const QString tempDir = form->settings()->paths().tempDir();
    EXPECT_EQ(QFileInfo(note).absolutePath(), QFileInfo(tempDir).absoluteFilePath());
    EXPECT_FALSE(QFileInfo::exists(QDir(tempDir).filePath("Audio.wav")))
        << "the recording was moved to the note's name";
    const std::optional<double> rms = rmsAmplitude(note);
    ASSERT_TRUE(rms.has_value()) << "sox cannot read " << note.toStdString();
    EXPECT_GT(*rms, 0.001) << "the note holds silence";

    form.reset();
    WorkerThreads::joinAll();
}

// Closing the recorder while the device still records ends the capture and keeps no file, neither the recording
// nor a note.
TEST(VoiceNoteDevices, ClosingTheRecorderWhileItRecordsLeavesNoFile)
{
    ASSERT_TRUE(missingTool().isEmpty()) << "missing tool: " << missingTool().toStdString();
    VoiceNoteContext context;
    VirtualMicrophone microphone(context.root());
    const QString problem = microphone.start();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();

    bool wasCapturing = false;
    bool stillCapturing = true;
    context.dialogs.answerRecorder([&](const AudioRecorderRequest& request) {
        VoiceNoteRecorder recorder(request);
        recorder.show();
        child<quorvel::ui::ActionButton>(&recorder, "recordButton")->click();
        wasCapturing = waitFor([&] { return QFileInfo(request.recordingFile).size() > 0; }, 30000);
        recorder.close();
        stillCapturing = request.capture->isCapturing();
        return recorder.result() == ModalResult::OK;
    });

    EXPECT_TRUE(askForVoiceNote(context).isEmpty());
    EXPECT_TRUE(wasCapturing) << "the capture never started";
    EXPECT_FALSE(stillCapturing) << "closing the window stops the capture";
    EXPECT_TRUE(QDir(context.tempDir()).entryList(QDir::Files).isEmpty())
        << QDir(context.tempDir()).entryList(QDir::Files).join(' ').toStdString();
    EXPECT_TRUE(context.dialogs.plainMessages.isEmpty()) << context.dialogs.plainMessages.join('\n').toStdString();
}

} // namespace
