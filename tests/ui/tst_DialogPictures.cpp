// Pictures of the file information dialog, the recorder in each state and the no-microphone message, in English and
// Russian, for looking at them: set QUORVEL_SHOTS_DIR and run under a display.
#include "FakeAudioCapture.h"
#include "LanguageTexts.h"
#include "UiTestSupport.h"
#include "dialogs/FileInfoDialog.h"
#include "dialogs/IDialogs.h"
#include "dialogs/MessageDialog.h"
#include "encrypt/VoiceNoteRecorder.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::ui;
using quorvel::test::child;

namespace {

// Draws an 800x600 picture, a vertical gradient with a green ellipse over its lower part, saves it
// at the path and returns that same path so the call can sit inside an expression.
QString makePhoto(const QString& path)
{
    QImage image(800, 600, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 600);
    sky.setColorAt(0, QColor(0x6A, 0xA8, 0xE0));
    sky.setColorAt(1, QColor(0xF4, 0xD0, 0x8A));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(0x3C, 0x6E, 0x3A));
    painter.setPen(Qt::NoPen);
    // The ellipse spans x from -200 to 1000 and y from 380 to 880, so it overhangs the image on
    // three sides and only its upper arc shows.
    painter.drawEllipse(QRect(-200, 380, 1200, 500));
    // Painting is ended before saving so the image is no longer held by an active painter when it
    // is written.
    painter.end();
    image.save(path);
    return path;
}

TEST(DialogPictures, FileInformationRecorderAndMessages)
{
    const QString folder = qEnvironmentVariable("QUORVEL_SHOTS_DIR");
    // Without a target folder the test is skipped rather than failed.
    if (folder.isEmpty())
        GTEST_SKIP() << "QUORVEL_SHOTS_DIR not set";
    QDir().mkpath(folder);
    Theme::applyTo(*qApp);

    // The temporary folder holds the language database, the photo, the text file and the audio
    // file, and is removed with them when the test ends.
    QTemporaryDir dir;
    data::LanguageTexts lang;
    lang.setDatabaseFile(dir.filePath("language.db"));
    ASSERT_TRUE(lang.createLanguageDatabase());
    const QString photo
        = makePhoto(dir.filePath("Holiday at the lake with the whole family and friends, summer 2026.png"));
    const QString received = dir.filePath("quorvel_msg.txt");
    {
        QFile file(received);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Meeting moved to Thursday.\n");
    }

    // Shows the window, waits 200 ms so pending layout and paint events run, then writes a grab of
    // it as folder/name.png.
    const auto save = [&folder](QWidget* window, const QString& name) {
        window->show();
        QTest::qWait(200);
        window->grab().save(folder + "/" + name + ".png");
    };

    // Each language string is the key passed to the language database, and the prefix gives the
    // picture files an ASCII name, so "русский" pictures start with "russian".
    for (const char* language : {"english", "русский"}) {
        // The comparison goes through std::string because comparing two char pointers with ==
        // would compare addresses, not text.
        const QString prefix
            = language == std::string("english") ? QStringLiteral("english") : QStringLiteral("russian");
        const TextLookup texts
            = [&lang, language](TextId number) { return lang.getText(QString::fromUtf8(language), number); };

        {
            // The two dialogs differ only in the boolean flag, which is pictured once as an
            // attachment and once as a decrypted file.
            FileInfoDialog attachment({photo, true}, texts);
            save(&attachment, prefix + "_fileinfo_attachment");
        }
        {
            FileInfoDialog decrypted({received, false}, texts);
            save(&decrypted, prefix + "_fileinfo_decrypted");
        }

        // The fake capture is shared with the recorder, so setting failStart later changes how the
        // recorder's next start behaves.
        auto capture = std::make_shared<test::FakeCapture>();
        AudioRecorderRequest request {capture, dir.filePath("Audio.wav"), texts, nullptr};
        {
            VoiceNoteRecorder recorder(request);
            save(&recorder, prefix + "_audio_1_ready");
            child<quorvel::ui::ActionButton>(&recorder, "recordButton")->click();
            save(&recorder, prefix + "_audio_2_recording");
            child<quorvel::ui::ActionButton>(&recorder, "stopButton")->click();
            save(&recorder, prefix + "_audio_3_finished");
            // failStart is set only after the first record and stop, so the fourth picture shows a
            // start that fails.
            capture->failStart = true;
            child<quorvel::ui::ActionButton>(&recorder, "recordButton")->click();
            save(&recorder, prefix + "_audio_4_not_possible");
        }

        MessageDialog noMicrophone;
        noMicrophone.setWindowTitle(quorvel::ui::dialogCaption(texts(TextId::Error)));
        noMicrophone.setTitle(texts(TextId::Error));
        // The "\r\n" puts the missing-microphone text and the aborted text on separate lines.
        noMicrophone.setText(texts(TextId::NoMicrophone) + QStringLiteral("\r\n") + texts(TextId::ProcessAborted));
        noMicrophone.setOkText(texts(TextId::Ok));
        noMicrophone.setCancelText(QString());
        save(&noMicrophone, prefix + "_no_microphone");
    }
}

} // namespace
