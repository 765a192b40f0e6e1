// The voice note and its recorder window with a scripted capture device: states, texts, file names and what is left
// on disk after each way of closing. The real device is tested in tst_voicenote_devices.cpp.
#include "FakeAudioCapture.h"
#include "UiTestSupport.h"
#include "VoiceNoteContext.h"
#include "dialogs/WidgetDialogs.h"
#include "encrypt/VoiceNoteRecorder.h"
#include "widgets/DialogLook.h"
#include "widgets/PageWidgets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace quorvel;
using namespace quorvel::ui;
using quorvel::test::child;
using quorvel::test::FakeCapture;
using quorvel::test::VoiceNoteContext;

namespace {

// Fixture that runs the voice note with a scripted capture device. Each test can swap `capture`
// for a new fake or for nullptr before calling askForVoiceNote, and the lookup installed in the
// constructor returns whatever `capture` holds at that moment.
class VoiceNote : public ::testing::Test
{
protected:
    // The language chooses the texts that the recorder and the error message show.
    // VoiceNoteInRussian passes another language through this constructor.
    explicit VoiceNote(const QString& language = QStringLiteral("english"))
        : context(language)
    {
        // The lambda reads `capture` each time it runs, so a later assignment in a test takes
        // effect without installing the lookup again. A nullptr here leads askForVoiceNote to the
        // "No microphone detected" message and no recorder request.
        setAudioCaptureLookup([this] { return capture; });
    }
    // The installed lookup holds `this`, so it is reset to an empty function; otherwise it would
    // still refer to this fixture after the fixture is destroyed.
    ~VoiceNote() override { setAudioCaptureLookup({}); }

    // Records a note with the real recorder window, played by `user`, which returns whether OK closed it.
    QString record(std::function<bool(VoiceNoteRecorder&)> user)
    {
        // The recorder window lives on the stack inside the callback, so it exists only while
        // askForVoiceNote waits for the answer. The value `user` returns becomes the dialog's
        // answer.
        context.dialogs.answerRecorder([user](const AudioRecorderRequest& request) {
            VoiceNoteRecorder recorder(request);
            recorder.show();
            // Pending events are served once, so the show has been handled before the scripted
            // clicks begin.
            QApplication::processEvents();
            return user(recorder);
        });
        // An empty result means no note was attached, as in every cancel or failure case below.
        return askForVoiceNote(context);
    }

    QStringList notesOnDisk() const
    {
        // Counts files starting with "Audio" in the temp folder, sorted by name. The first test
        // expects exactly the finished note here, so a recording file left beside it under another
        // Audio name would also be counted.
        return QDir(context.tempDir()).entryList({QStringLiteral("Audio*")}, QDir::Files, QDir::Name);
    }

    static QByteArray content(const QString& path)
    {
        QFile file(path);
        // A missing or unreadable file yields an empty array, so a content comparison fails
        // instead of throwing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    VoiceNoteContext context;
    // Shared, so the recorder request and the test's checks (starts, stops, content, fileName) see
    // the same fake.
    std::shared_ptr<FakeCapture> capture = std::make_shared<FakeCapture>();
};

// Serves events twice, so work queued while the first round runs also gets handled. The tests call
// this after Stop before they expect the finished state.
void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// Record, then stop, and wait for the finished file.
void recordAndStop(VoiceNoteRecorder& recorder)
{
    child<quorvel::ui::ActionButton>(&recorder, "recordButton")->click();
    child<quorvel::ui::ActionButton>(&recorder, "stopButton")->click();
    // Without settling, the recorder may still show "Recording in progress" and OK may still be
    // disabled.
    settle();
}

TEST_F(VoiceNote, TheRecorderGoesFromReadyThroughRecordingToFinished)
{
    const QString attached = record([&](VoiceNoteRecorder& recorder) {
        // The window keeps a fixed size of 334×207 and is a tool window.
        EXPECT_EQ(recorder.size(), QSize(334, 207));
        EXPECT_TRUE(recorder.windowFlags().testFlag(Qt::Tool));
        EXPECT_EQ(recorder.windowTitle(), "Record audio");
        EXPECT_EQ(child<QLabel>(&recorder, "titleLabel")->text(), "Record audio");
        EXPECT_EQ(child<QLabel>(&recorder, "titleLabel")->font().pixelSize(), 16);
        EXPECT_EQ(child<QLabel>(&recorder, "recordingStatusLabel")->font().pixelSize(), 16);
        EXPECT_TRUE(child<QLabel>(&recorder, "recordingStatusLabel")->alignment().testFlag(Qt::AlignHCenter));
        EXPECT_EQ(child<QPushButton>(&recorder, "okButton")->text(), "OK");
        EXPECT_EQ(child<QPushButton>(&recorder, "cancelButton")->text(), "Cancel");
        EXPECT_EQ(child<quorvel::ui::ActionButton>(&recorder, "recordButton")->toolTip(), "Record audio");
        EXPECT_EQ(child<quorvel::ui::ActionButton>(&recorder, "stopButton")->toolTip(), "Stop recording");

        // Ready: only Record.
        EXPECT_EQ(child<QLabel>(&recorder, "recordingStatusLabel")->text(), "Ready");
        EXPECT_TRUE(child<quorvel::ui::ActionButton>(&recorder, "recordButton")->isEnabled());
        EXPECT_FALSE(child<quorvel::ui::ActionButton>(&recorder, "stopButton")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(&recorder, "okButton")->isEnabled());

        // Recording: only Stop (and Cancel).
        child<quorvel::ui::ActionButton>(&recorder, "recordButton")->click();
        EXPECT_EQ(child<QLabel>(&recorder, "recordingStatusLabel")->text(), "Recording in progress");
        EXPECT_FALSE(child<quorvel::ui::ActionButton>(&recorder, "recordButton")->isEnabled());
        EXPECT_TRUE(child<quorvel::ui::ActionButton>(&recorder, "stopButton")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(&recorder, "okButton")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(&recorder, "cancelButton")->isEnabled());
        // After Record, the fake has been told to write to the recording path the context hands
        // out.
        EXPECT_EQ(capture->fileName(), context.recordingFile());

        // Finished: Record, OK and Cancel.
        child<quorvel::ui::ActionButton>(&recorder, "stopButton")->click();
        // The finished state is checked only after events are served, as with every Stop in these
        // tests.
        settle();
        EXPECT_EQ(child<QLabel>(&recorder, "recordingStatusLabel")->text(), "The recording is finished");
        EXPECT_TRUE(child<quorvel::ui::ActionButton>(&recorder, "recordButton")->isEnabled());
        EXPECT_FALSE(child<quorvel::ui::ActionButton>(&recorder, "stopButton")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(&recorder, "okButton")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(&recorder, "cancelButton")->isEnabled());

        child<QPushButton>(&recorder, "okButton")->click();
        return recorder.result() == ModalResult::OK;
    });

    ASSERT_FALSE(attached.isEmpty()) << context.dialogs.plainMessages.join('\n').toStdString();
    EXPECT_TRUE(
        QRegularExpression(R"(^Audio_\d{4}-\d\d-\d\d-\d{6}\.wav$)").match(QFileInfo(attached).fileName()).hasMatch())
        << attached.toStdString();
    // The note is placed in the temp folder, the same folder as the recording file.
    EXPECT_EQ(QFileInfo(attached).absolutePath(), QFileInfo(context.tempDir()).absoluteFilePath());
    // The note holds the fake's bytes unchanged.
    EXPECT_EQ(content(attached), capture->content);
    // Only the note matches Audio*, so the recording file no longer exists under its own name.
    EXPECT_EQ(notesOnDisk(), QStringList {QFileInfo(attached).fileName()}) << "the recording file was moved";
    EXPECT_TRUE(context.dialogs.plainMessages.isEmpty());
}

TEST_F(VoiceNote, RecordingTwiceBeforeOkAttachesOnlyTheSecondRecording)
{
    const QString attached = record([&](VoiceNoteRecorder& recorder) {
        recordAndStop(recorder);
        // A different payload for the second take makes it possible to tell which recording
        // reached the note.
        capture->content = "RIFF second recording";
        recordAndStop(recorder);
        child<QPushButton>(&recorder, "okButton")->click();
        return recorder.result() == ModalResult::OK;
    });
    // Both takes started the fake; only the second one's bytes are attached, and one file remains.
    EXPECT_EQ(capture->starts, 2);
    EXPECT_EQ(content(attached), "RIFF second recording");
    EXPECT_EQ(notesOnDisk().size(), 1);
}

TEST_F(VoiceNote, EveryOtherWayOfClosingLeavesNoRecordingBehind)
{
    // `stopFirst` chooses whether the window is closed from the finished state or while it is
    // still recording.
    struct Case
    {
        const char* name;
        bool stopFirst;
        std::function<void(VoiceNoteRecorder&)> close;
    };
    const QList<Case> cases {
        {"Cancel after the recording", true,
         [](VoiceNoteRecorder& r) { child<QPushButton>(&r, "cancelButton")->click(); }},
        {"window border after the recording", true, [](VoiceNoteRecorder& r) { r.close(); }},
        {"Cancel while recording", false,
         [](VoiceNoteRecorder& r) { child<QPushButton>(&r, "cancelButton")->click(); }},
        {"window border while recording", false, [](VoiceNoteRecorder& r) { r.close(); }},
        {"Escape while recording", false, [](VoiceNoteRecorder& r) { QTest::keyClick(&r, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fake per case resets `starts` and `stops` to zero and clears any capturing state
        // left by the previous case.
        capture = std::make_shared<FakeCapture>();
        const QString attached = record([&](VoiceNoteRecorder& recorder) {
            child<quorvel::ui::ActionButton>(&recorder, "recordButton")->click();
            if (c.stopFirst) {
                child<quorvel::ui::ActionButton>(&recorder, "stopButton")->click();
                settle();
            }
            c.close(recorder);
            return recorder.result() == ModalResult::OK;
        });
        EXPECT_TRUE(attached.isEmpty());
        EXPECT_FALSE(capture->isCapturing()) << "the capture was stopped";
        // Exactly one stop in every case. With stopFirst the Stop click is that one and closing
        // adds none; while recording, the close itself issues the single stop.
        EXPECT_EQ(capture->stops, 1);
        EXPECT_TRUE(notesOnDisk().isEmpty()) << notesOnDisk().join(' ').toStdString();
    }
}

TEST_F(VoiceNote, ACaptureThatCannotStartSaysSoAndLetsTheUserTryAgain)
{
    capture->failStart = true;
    const QString attached = record([&](VoiceNoteRecorder& recorder) {
        child<quorvel::ui::ActionButton>(&recorder, "recordButton")->click();
        // A failed start shows its own status, leaves Record enabled for another try and keeps OK
        // disabled.
        EXPECT_EQ(child<QLabel>(&recorder, "recordingStatusLabel")->text(), "Recording is not possible");
        EXPECT_TRUE(child<quorvel::ui::ActionButton>(&recorder, "recordButton")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(&recorder, "okButton")->isEnabled());

        capture->failStart = false;
        recordAndStop(recorder);
        EXPECT_EQ(child<QLabel>(&recorder, "recordingStatusLabel")->text(), "The recording is finished");
        child<QPushButton>(&recorder, "okButton")->click();
        return recorder.result() == ModalResult::OK;
    });
    // The failed attempt produced this single plain message, and the retry added none.
    EXPECT_EQ(context.dialogs.plainMessages, QStringList {"The device is busy."});
    EXPECT_EQ(content(attached), capture->content);
}

TEST_F(VoiceNote, AStopThatFailsShowsTheMessageAndKeepsTheButtons)
{
    const QString attached = record([&](VoiceNoteRecorder& recorder) {
        child<quorvel::ui::ActionButton>(&recorder, "recordButton")->click();
        capture->failStop = true;
        child<quorvel::ui::ActionButton>(&recorder, "stopButton")->click();
        settle();
        // After a failed stop the window stays in its recording state: the label is unchanged,
        // Stop is still enabled and OK stays off.
        EXPECT_EQ(child<QLabel>(&recorder, "recordingStatusLabel")->text(), "Recording in progress");
        EXPECT_TRUE(child<quorvel::ui::ActionButton>(&recorder, "stopButton")->isEnabled());
        EXPECT_FALSE(child<quorvel::ui::ActionButton>(&recorder, "recordButton")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(&recorder, "okButton")->isEnabled());
        capture->failStop = false;
        // failStop is cleared first, so the stop that Cancel issues succeeds and no file is kept.
        child<QPushButton>(&recorder, "cancelButton")->click();
        return recorder.result() == ModalResult::OK;
    });
    EXPECT_TRUE(attached.isEmpty());
    EXPECT_EQ(context.dialogs.plainMessages, QStringList {"Fehler beim Stoppen der Aufnahme"});
    EXPECT_TRUE(notesOnDisk().isEmpty());
}

TEST_F(VoiceNote, OkWithoutARecordingFileNamesTheMissingFile)
{
    // The answer is OK, but nothing was ever recorded, so no file exists at the recording path.
    context.dialogs.answerRecorder([](const AudioRecorderRequest&) { return true; });
    EXPECT_TRUE(askForVoiceNote(context).isEmpty());
    // The message names the expected recording path after a CRLF line break.
    EXPECT_EQ(context.dialogs.plainMessages, QStringList {"File not fond:\r\n" + context.recordingFile()});
}

TEST_F(VoiceNote, NotesFinishedInTheSameSecondKeepTheirOwnFiles)
{
    // The name is built from year, month and day joined by dashes, then hours, minutes and seconds
    // written as six digits with no separators, each padded to two digits.
    EXPECT_EQ(voiceNoteFileName(QDateTime(QDate(2026, 12, 3), QTime(9, 5, 7))), "Audio_2026-12-03-090507.wav");

    // The two queued answers are taken in order by the next two askForVoiceNote calls, which most
    // likely finish within the same second.
    context.dialogs.answerRecording(true, "RIFF one");
    context.dialogs.answerRecording(true, "RIFF two");
    const QString first = askForVoiceNote(context);
    const QString second = askForVoiceNote(context);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    // Even when the timestamps match, each note gets its own path and keeps its own content.
    EXPECT_NE(first, second);
    EXPECT_EQ(content(first), "RIFF one");
    EXPECT_EQ(content(second), "RIFF two");
}

TEST_F(VoiceNote, TheTemporaryFolderIsCreatedWhenMissing)
{
    // The whole temp folder is removed before the request, so askForVoiceNote must cope with a
    // missing folder.
    ASSERT_TRUE(QDir(context.tempDir()).removeRecursively());
    context.dialogs.answerRecording(true, "RIFF");
    EXPECT_FALSE(askForVoiceNote(context).isEmpty());
    ASSERT_EQ(context.dialogs.recorderRequests.size(), 1);
    // The recorder is still asked to record to the usual path inside the now missing folder.
    EXPECT_EQ(context.dialogs.recorderRequests.first().recordingFile, context.recordingFile());
}

TEST_F(VoiceNote, WithoutAMicrophoneOnlyTheErrorShows)
{
    // With no capture device available, askForVoiceNote stops at the error message.
    capture = nullptr;
    EXPECT_TRUE(askForVoiceNote(context).isEmpty());
    ASSERT_EQ(context.dialogs.messages.size(), 1);
    const MessageRequest& shown = context.dialogs.messages.first();
    EXPECT_EQ(shown.caption, "quorvel 256 – Error");
    EXPECT_EQ(shown.title, "Error");
    EXPECT_EQ(shown.text, "No microphone detected\r\nProcess aborted");
    EXPECT_EQ(shown.okText, "OK");
    EXPECT_TRUE(shown.cancelText.isEmpty());
    EXPECT_TRUE(context.dialogs.recorderRequests.isEmpty());
    EXPECT_TRUE(notesOnDisk().isEmpty());
}

class VoiceNoteInRussian : public VoiceNote
{
protected:
    // The fixture is built with Russian texts; everything else is the same as in VoiceNote.
    VoiceNoteInRussian()
        : VoiceNote(QStringLiteral("русский"))
    {
    }
};

TEST_F(VoiceNoteInRussian, TheRecorderAndTheErrorSpeakTheLanguage)
{
    record([&](VoiceNoteRecorder& recorder) {
        EXPECT_EQ(recorder.windowTitle(), "Записать аудио");
        EXPECT_EQ(child<QLabel>(&recorder, "titleLabel")->text(), "Записать аудио");
        EXPECT_EQ(child<QLabel>(&recorder, "recordingStatusLabel")->text(), "Готово");
        EXPECT_EQ(child<QPushButton>(&recorder, "cancelButton")->text(), "Отмена");
        child<quorvel::ui::ActionButton>(&recorder, "recordButton")->click();
        EXPECT_EQ(child<QLabel>(&recorder, "recordingStatusLabel")->text(), "Идёт запись");
        child<QPushButton>(&recorder, "cancelButton")->click();
        // Returns false after Cancel, so nothing is attached; the test checks only the texts.
        return false;
    });
    // The same fixture also checks the no-microphone error in the chosen language.
    capture = nullptr;
    askForVoiceNote(context);
    ASSERT_EQ(context.dialogs.messages.size(), 1);
    EXPECT_EQ(context.dialogs.messages.first().text, "Микрофон не обнаружен\r\nОперация прервана");
}

TEST_F(VoiceNote, TheRecorderWorksFromTheKeyboard)
{
    const QString attached = record([&](VoiceNoteRecorder& recorder) {
        recorder.activateWindow();
        // Accepts either focus on the Record button or no focused widget at all.
        EXPECT_TRUE(child<quorvel::ui::ActionButton>(&recorder, "recordButton")->hasFocus()
                    || QApplication::focusWidget() == nullptr);
        child<quorvel::ui::ActionButton>(&recorder, "recordButton")->setFocus();
        // Space on the focused button acts as a click, and so does Return on Stop below.
        QTest::keyClick(child<quorvel::ui::ActionButton>(&recorder, "recordButton"), Qt::Key_Space);
        EXPECT_EQ(child<QLabel>(&recorder, "recordingStatusLabel")->text(), "Recording in progress");
        QTest::keyClick(child<quorvel::ui::ActionButton>(&recorder, "stopButton"), Qt::Key_Return);
        settle();
        EXPECT_TRUE(child<QPushButton>(&recorder, "okButton")->isEnabled());
        QTest::keyClick(child<QPushButton>(&recorder, "okButton"), Qt::Key_Space);
        return recorder.result() == ModalResult::OK;
    });
    EXPECT_FALSE(attached.isEmpty());
}

TEST_F(VoiceNote, TheWindowOnScreenIsShownModallyAndAnswersWithItsButton)
{
    struct Case
    {
        const char* name;
        bool record;
        const char* button;
        bool expected;
    };
    for (const Case& c :
         {Case {"OK after a recording", true, "okButton", true}, Case {"Cancel", false, "cancelButton", false}}) {
        SCOPED_TRACE(c.name);
        capture = std::make_shared<FakeCapture>();
        bool shown = false;
        // recordAudio blocks in its own modal loop, so this timer, firing every 5 ms inside that
        // loop, is what drives the window.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* recorder = qobject_cast<VoiceNoteRecorder*>(QApplication::activeModalWidget());
            // The `shown` guard makes the script run only once, on the first tick that finds the
            // recorder as the active modal widget.
            if (!recorder || shown)
                return;
            shown = true;
            if (c.record)
                recordAndStop(*recorder);
            recorder->findChild<QPushButton*>(QLatin1String(c.button))->click();
        });
        poll.start();
        WidgetDialogs dialogs;
        // The request bundles the fake, the recording path, a text lookup bound to the context's
        // language and the context's scripted dialogs.
        const AudioRecorderRequest request {capture, context.recordingFile(),
                                            [this](TextId n) { return context.languageText(n); }, &context.dialogs};
        // OK after a recording answers true, and Cancel without one answers false.
        EXPECT_EQ(dialogs.recordAudio(request), c.expected);
        EXPECT_TRUE(shown) << "the recorder was shown modally";
    }
}

} // namespace
