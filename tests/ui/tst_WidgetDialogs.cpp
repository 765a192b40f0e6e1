/*
 * Checks the widget dialogs and the database login flows built on them, driving real Qt dialogs
 * with simulated clicks and key presses. Dialog tests register a callback with whenModalShown that
 * reads the modal's named child widgets and then closes it by a button, a key or the window
 * border. The blocking WidgetDialogs call then returns the answer that closing produced. The
 * DatabaseFlows fixture runs DatabaseLogin against a real contact store in a temporary folder, and
 * ScriptedDialogs supplies queued answers in the order the flow asks for them while recording its
 * requests, refusals and messages. When each fixture test ends, it fails if a queued answer was
 * left over or a request went unanswered.
 */
#include "FakeKnownFolders.h"
#include "ScriptedDialogs.h"
#include "UiTestSupport.h"
#include "contacts/ChangeDatabasePasswordDialog.h"
#include "contacts/DatabasePasswordDialog.h"
#include "contacts/MissingDatabaseDialog.h"
#include "dialogs/InfoDialog.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/WaitDialog.h"
#include "dialogs/WidgetDialogs.h"
#include "widgets/DialogLook.h"
#include "widgets/LoadingIndicator.h"
#include "widgets/PageWidgets.h"
#include "widgets/PasswordStrengthMeter.h"

#include "ContactListModel.h"
#include "ContactStore.h"
#include "KnownFolders.h"
#include "LanguageTexts.h"
#include "QuorvelSettings.h"
#include "contacts/DatabaseLogin.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace quorvel;
using namespace quorvel::ui;
using quorvel::test::child;
using quorvel::test::ScriptedDialogs;
using quorvel::test::whenModalShown;

namespace {

// Looks up a descendant by object name and records a test failure naming it when it is absent. The
// null pointer is still returned, so callers that chain a call on the result rely on the widget
// existing.
template <typename T> T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Clicks only when the button was found; a missing button leaves just the failure recorded by
// child.
void click(QWidget* dialog, const char* buttonName)
{
    if (auto* button = child<QPushButton>(dialog, buttonName))
        button->click();
}

// Counts the pixels of an image that are close to a colour.
int pixelsNear(const QImage& image, const QColor& colour, int tolerance = 40)
{
    // Closeness is the sum of the absolute channel differences, and it must stay below the
    // tolerance. With the default 40, a pixel (250,10,10) against pure red gives 5+10+10=25 and
    // counts, while (230,20,20) gives 25+20+20=65 and does not.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                    + std::abs(pixel.blue() - colour.blue())
                < tolerance)
                ++count;
        }
    }
    return count;
}

// Showing alone only queues layout and resize events. Processing them first makes sizes, positions
// and grabbed images reflect the final layout.
void showAndSettle(QWidget* widget)
{
    widget->show();
    QApplication::processEvents();
}

// --- message dialog ------------------------------------------------------------------------------------------------

// Emptying a password field leaves neither the text nor an undo step that would bring it back; a copy still in use
// (an operation running with the password) keeps its characters.
TEST(PasswordField, ClearingForgetsTheTextAndItsUndoButNotACopyInUse)
{
    QLineEdit edit;
    edit.setEchoMode(QLineEdit::Password);
    QTest::keyClicks(&edit, QStringLiteral("secret"));
    // Taken before clearing. The test requires it still to read "secret" afterwards, so
    // clearPasswordField may empty the field but must not alter a string already handed out.
    const QString inUse = edit.text();
    clearPasswordField(&edit);
    EXPECT_TRUE(edit.text().isEmpty());
    // Without this, undo would bring the typed password back; the explicit undo call below checks
    // the same from the user's side.
    EXPECT_FALSE(edit.isUndoAvailable());
    edit.undo();
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_EQ(inUse, QStringLiteral("secret"));
}

TEST(MessageDialog, LayoutFollowsTheDesign)
{
    MessageDialog dialog;
    dialog.setTitle("Create new Database");
    dialog.setText("Do you really want to create a new database?");
    dialog.setOkText("Yes");
    dialog.setCancelText("No");
    showAndSettle(&dialog);

    // A fixed 346 by 220. Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(dialog.size(), QSize(346, 220));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "the dialog keeps its size";
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(child<QLabel>(&dialog, "programIcon")->size(), QSize(40, 40));
    EXPECT_EQ(child<QLabel>(&dialog, "titleLabel")->font().pixelSize(), 16);
    EXPECT_EQ(child<QLabel>(&dialog, "textLabel")->font().pixelSize(), 13);
    EXPECT_LE(child<QLabel>(&dialog, "titleLabel")->geometry().bottom(), 48) << "the title fills the top row";
    EXPECT_GT(child<QLabel>(&dialog, "titleLabel")->x(), child<QLabel>(&dialog, "programIcon")->geometry().right())
        << "the icon is left of the title";
    // The text label keeps 8 pixels on each side. Its x is 8 and its width is 346 - 16 = 330, so
    // its last pixel column is 337. Its top at 72 is the 48-pixel title row plus a 24-pixel gap.
    EXPECT_EQ(child<QLabel>(&dialog, "textLabel")->x(), 8);
    EXPECT_EQ(child<QLabel>(&dialog, "textLabel")->width(), 346 - 16);
    EXPECT_EQ(child<QLabel>(&dialog, "textLabel")->y(), 48 + 24);
    EXPECT_EQ(child<QPushButton>(&dialog, "okButton")->size(), QSize(90, 32));
    EXPECT_EQ(child<QPushButton>(&dialog, "cancelButton")->size(), QSize(90, 32));
}

TEST(MessageDialog, OkStaysAtTheRightWithOrWithoutTheSecondButton)
{
    struct Case
    {
        QString cancelText;
        bool cancelVisible;
    };
    // An empty cancel text hides the second button. In both cases OK must stay in the bottom-right
    // corner.
    for (const Case& c : {Case {"No", true}, Case {"", false}}) {
        SCOPED_TRACE(c.cancelText.toStdString());
        MessageDialog dialog;
        dialog.setOkText("OK");
        dialog.setCancelText(c.cancelText);
        showAndSettle(&dialog);
        EXPECT_EQ(child<QPushButton>(&dialog, "cancelButton")->isVisible(), c.cancelVisible);
        // QRect::right() is x + width - 1, so for the 346-pixel dialog the OK button must end at
        // column 337, leaving an 8-pixel margin. The bottom check does the same vertically.
        EXPECT_EQ(child<QPushButton>(&dialog, "okButton")->geometry().right(), dialog.width() - 8 - 1);
        EXPECT_EQ(child<QPushButton>(&dialog, "okButton")->geometry().bottom(), dialog.height() - 8 - 1);
        if (c.cancelVisible) {
            EXPECT_LT(child<QPushButton>(&dialog, "cancelButton")->geometry().right(),
                      child<QPushButton>(&dialog, "okButton")->x());
            EXPECT_EQ(child<QPushButton>(&dialog, "cancelButton")->y(), child<QPushButton>(&dialog, "okButton")->y());
        }
    }
}

TEST(MessageDialog, SeveralLinesMakeTheTextTallerNotTheDialog)
{
    MessageDialog oneLine;
    oneLine.setText("Passwords do not match");
    showAndSettle(&oneLine);

    MessageDialog fourLines;
    // Lines separated by "\r\n" reach the label with plain "\n", as the text check below expects.
    fourLines.setText("Line one\r\nLine two\r\nLine three\r\nLine four");
    showAndSettle(&fourLines);

    // More than three one-line heights shows that all four lines get room while the dialog size
    // stays the same. The buttons must still start below the label's bottom.
    EXPECT_GT(child<QLabel>(&fourLines, "textLabel")->height(), child<QLabel>(&oneLine, "textLabel")->height() * 3);
    EXPECT_EQ(fourLines.size(), oneLine.size());
    EXPECT_EQ(child<QLabel>(&fourLines, "textLabel")->text(), "Line one\nLine two\nLine three\nLine four");
    EXPECT_GE(child<QPushButton>(&fourLines, "okButton")->y(),
              child<QLabel>(&fourLines, "textLabel")->geometry().bottom())
        << "the buttons stay clear";
}

TEST(MessageDialog, TextsAreShownAsTypedAndFailuresInRed)
{
    MessageDialog dialog;
    // The markup stays visible as characters because the label uses plain text format. The row of
    // letters supplies enough glyph pixels for the red count.
    dialog.setText("<b>IIIIIIIIIIIIIIIIIIII</b>");
    dialog.setErrorStyle(true);
    showAndSettle(&dialog);
    EXPECT_EQ(child<QLabel>(&dialog, "textLabel")->textFormat(), Qt::PlainText);
    // More than 20 pixels within tolerance 40 of pure red show the error colour. After the style
    // is turned off, no such pixel may remain.
    EXPECT_GT(pixelsNear(child<QLabel>(&dialog, "textLabel")->grab().toImage(), Qt::red), 20);

    dialog.setErrorStyle(false);
    QApplication::processEvents();
    EXPECT_EQ(pixelsNear(child<QLabel>(&dialog, "textLabel")->grab().toImage(), Qt::red), 0);
}

TEST(MessageDialog, OnlyTheOkButtonCountsAsOk)
{
    struct Case
    {
        const char* name;
        std::function<void(QWidget*)> close;
        bool expected;
    };
    // Only clicking OK yields true. The second button, the window border and Escape all count as
    // not OK.
    const QList<Case> cases {
        {"OK button", [](QWidget* d) { click(d, "okButton"); }, true},
        {"second button", [](QWidget* d) { click(d, "cancelButton"); }, false},
        {"window border", [](QWidget* d) { d->close(); }, false},
        {"Escape", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetDialogs dialogs;
        MessageRequest shown;
        // The callback runs once the modal appears: it copies the displayed texts into shown, then
        // closes the dialog as the case says. askMessage returns only after that close, so the
        // checks below see both the answer and what was displayed.
        whenModalShown([&shown, &c](QWidget* modal) {
            auto* dialog = qobject_cast<MessageDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            shown.caption = dialog->windowTitle();
            shown.title = child<QLabel>(dialog, "titleLabel")->text();
            shown.text = child<QLabel>(dialog, "textLabel")->text();
            shown.okText = child<QPushButton>(dialog, "okButton")->text();
            shown.cancelText = child<QPushButton>(dialog, "cancelButton")->text();
            c.close(modal);
        });
        // The request fields are, in order, caption, title, text, OK text and second-button text,
        // as the checks below map them.
        const bool answer = dialogs.askMessage({"quorvel 256", "Format", "Plain text or file?", "Plain text", "File"});
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(shown.caption, "quorvel 256");
        EXPECT_EQ(shown.title, "Format");
        EXPECT_EQ(shown.text, "Plain text or file?");
        EXPECT_EQ(shown.okText, "Plain text");
        EXPECT_EQ(shown.cancelText, "File");
    }
}

// A question with two answers: either button is an answer, Escape and the window's close button are neither.
TEST(MessageDialog, AChoiceIsMadeOnlyByItsButtons)
{
    struct Case
    {
        const char* name;
        std::function<void(QWidget*)> close;
        MessageAnswer expected;
    };
    // Unlike askMessage, askChoice tells the second button apart from a dismissal by the border or
    // Escape.
    const QList<Case> cases {
        {"OK button", [](QWidget* d) { click(d, "okButton"); }, MessageAnswer::Ok},
        {"second button", [](QWidget* d) { click(d, "cancelButton"); }, MessageAnswer::Second},
        {"window border", [](QWidget* d) { d->close(); }, MessageAnswer::Dismissed},
        {"Escape", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }, MessageAnswer::Dismissed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetDialogs dialogs;
        QString tip;
        whenModalShown([&tip, &c](QWidget* modal) {
            auto* dialog = qobject_cast<MessageDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            tip = child<QPushButton>(dialog, "okButton")->toolTip();
            c.close(modal);
        });
        MessageRequest question {"quorvel 256", "Format", "Plain text or file?", "Plain text", "File"};
        // The tool tip is set after the request is built and must reach the OK button unchanged in
        // every case.
        question.okToolTip = "Encrypted, in one line";
        EXPECT_EQ(dialogs.askChoice(question), c.expected);
        EXPECT_EQ(tip, "Encrypted, in one line");
    }
}

TEST(MessageDialog, MissingInputIsAnErrorWithOneOkButton)
{
    // A language database is built in a temporary folder, so both languages' texts come from the
    // real table.
    QTemporaryDir dir;
    data::LanguageTexts lang;
    lang.setDatabaseFile(dir.filePath("language.db"));
    ASSERT_TRUE(lang.createLanguageDatabase());

    ScriptedDialogs dialogs;
    // Each call adds one request to ScriptedDialogs.messages, in call order. The English request
    // is checked against fixed strings.
    showMissingInput(dialogs, lang, "english");
    showMissingInput(dialogs, lang, "deutsch");
    ASSERT_EQ(dialogs.messages.size(), 2);
    const MessageRequest& english = dialogs.messages.at(0);
    EXPECT_EQ(english.caption, "quorvel 256 – Required inputs are missing");
    EXPECT_EQ(english.title, "Error");
    EXPECT_EQ(english.text, "Required inputs are missing");
    EXPECT_EQ(english.okText, "OK");
    EXPECT_TRUE(english.cancelText.isEmpty()) << "no second button";

    const MessageRequest& german = dialogs.messages.at(1);
    // The German texts are compared with lookups rather than literals. The caption must be the
    // same fixed prefix followed by the message text, and the text must differ from English, which
    // shows that the language choice takes effect.
    EXPECT_EQ(german.text, lang.getText("deutsch", TextId::MissingInput));
    EXPECT_NE(german.text, english.text);
    EXPECT_EQ(german.caption, "quorvel 256 – " + german.text);
    EXPECT_EQ(german.title, lang.getText("deutsch", TextId::Error));
}

// --- info dialog ---------------------------------------------------------------------------------------------------

TEST(InfoDialog, LayoutFollowsTheDesign)
{
    // InfoDialog is frameless and 372 by 249. Its OK button is the default and is centred within
    // one pixel of the dialog's centre.
    InfoDialog dialog;
    dialog.setText("The password was changed successfully");
    showAndSettle(&dialog);

    EXPECT_EQ(dialog.size(), QSize(372, 249));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(child<QLabel>(&dialog, "programIcon")->size(), QSize(40, 40));
    EXPECT_EQ(child<QLabel>(&dialog, "headingLabel")->text(), "quorvel");
    EXPECT_EQ(child<QLabel>(&dialog, "headingLabel")->font().pixelSize(), 18);
    EXPECT_EQ(child<QLabel>(&dialog, "textLabel")->font().pixelSize(), 13);
    EXPECT_EQ(child<QPushButton>(&dialog, "okButton")->size(), QSize(114, 32));
    EXPECT_NEAR(child<QPushButton>(&dialog, "okButton")->geometry().center().x(), dialog.rect().center().x(), 1);
    EXPECT_TRUE(child<QPushButton>(&dialog, "okButton")->isDefault());

    // Reading across the middle row, column 0 must be the frame colour and column 1 already white,
    // so the frame is exactly one pixel wide.
    const QImage image = dialog.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, image.height() / 2), Colors::InfoFrame) << "a one-pixel frame";
    EXPECT_EQ(image.pixelColor(1, image.height() / 2), QColor(Qt::white));
}

TEST(InfoDialog, EnterClosesItAndTheButtonSpeaksTheLanguage)
{
    WidgetDialogs dialogs;
    // The texts function maps each TextId to a display string. Only Ok gets a value here, so the
    // button label shows that the dialog takes its text from this function.
    dialogs.setTexts([](TextId number) { return number == TextId::Ok ? QString("Va bene") : QString(); });
    QString text;
    QString okText;
    bool closed = false;
    // Return is pressed and the result is read inside the callback, while the dialog still exists.
    // closed records that Enter both hid the dialog and set the OK result.
    whenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<InfoDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        text = child<QLabel>(dialog, "textLabel")->text();
        okText = child<QPushButton>(dialog, "okButton")->text();
        QTest::keyClick(modal, Qt::Key_Return);
        QApplication::processEvents();
        closed = !modal->isVisible() && dialog->result() == ModalResult::OK;
    });
    dialogs.showInfo("All files were deleted");
    EXPECT_TRUE(closed);
    EXPECT_EQ(text, "All files were deleted");
    EXPECT_EQ(okText, "Va bene");
}

// --- loading indicator and wait window -----------------------------------------------------------------------------

void spin(int milliseconds)
{
    // Waits by elapsed time rather than by a count of calls, letting the event loop run in 5 ms
    // slices so the indicator's timer can fire. The wait always lasts at least the given
    // milliseconds.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QTest::qWait(5);
}

TEST(LoadingIndicator, TurnsOnlyWhileStarted)
{
    LoadingIndicator indicator;
    indicator.resize(120, 120);
    showAndSettle(&indicator);
    EXPECT_FALSE(indicator.isAnimating());
    EXPECT_EQ(indicator.phase(), 0.0);

    indicator.start();
    spin(60);
    const qreal running = indicator.phase();
    EXPECT_TRUE(indicator.isAnimating());
    EXPECT_GT(running, 0.0);

    // stopped is read right after stop and must not change over the next 40 ms. It may exceed
    // running because the phase kept moving between the two reads.
    indicator.stop();
    const qreal stopped = indicator.phase();
    spin(40);
    EXPECT_FALSE(indicator.isAnimating());
    EXPECT_EQ(indicator.phase(), stopped);
    EXPECT_GE(stopped, running);

    // After a restart, 150 ms of animation must change the drawn image compared with the frozen
    // frame.
    const QImage first = indicator.grab().toImage();
    indicator.start();
    spin(150);
    EXPECT_NE(indicator.grab().toImage(), first) << "the arcs move on";
}

TEST(LoadingIndicator, DrawsArcsInTheProgramColoursAroundTheEmblem)
{
    LoadingIndicator indicator;
    indicator.resize(160, 160);
    indicator.setBackgroundColor(Qt::white);
    // Grabbed without being shown. More than 100 pixels within tolerance 10 of each program colour
    // show that both arcs are drawn. The centre stays background white until the emblem is
    // switched on.
    const QImage plain = indicator.grab().toImage();
    EXPECT_GT(pixelsNear(plain, Colors::Blue, 10), 100);
    EXPECT_GT(pixelsNear(plain, Colors::Accent, 10), 100);
    const int centre = plain.width() / 2;
    EXPECT_EQ(plain.pixelColor(centre, centre), QColor(Qt::white));

    indicator.setShowsProgramEmblem(true);
    const QImage withEmblem = indicator.grab().toImage();
    EXPECT_NE(withEmblem.pixelColor(centre, centre), QColor(Qt::white)) << "the emblem sits in the middle";
}

TEST(WaitWindow, ShowsBothLinesOverTheRunningIndicatorUntilReleased)
{
    QWidget owner;
    owner.resize(853, 600);
    showAndSettle(&owner);
    // The owner is shown first, so its frame geometry is final when the wait window centres itself
    // on it.
    WidgetDialogs dialogs(&owner);

    // showWait returns a handle that keeps the wait in place. Finding the window through the
    // owner's findChild shows it is a child of the owner.
    auto wait = dialogs.showWait("Please wait", "The decrypted files are deleted ...");
    QPointer<WaitDialog> window = owner.findChild<WaitDialog*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isModal()) << "the other windows take no input meanwhile";
    EXPECT_EQ(child<QWidget>(window, "waitPanel")->size(), QSize(446, 296));
    EXPECT_EQ(child<QLabel>(window, "firstLineLabel")->text(), "Please wait");
    EXPECT_EQ(child<QLabel>(window, "firstLineLabel")->font().pixelSize(), 22);
    EXPECT_TRUE(child<QLabel>(window, "firstLineLabel")->alignment().testFlag(Qt::AlignHCenter));
    EXPECT_EQ(child<QLabel>(window, "secondLineLabel")->text(), "The decrypted files are deleted ...");
    EXPECT_GT(child<QLabel>(window, "secondLineLabel")->y(), child<QLabel>(window, "firstLineLabel")->y());
    EXPECT_TRUE(child<quorvel::ui::LoadingIndicator>(window, "loadingIndicator")->isAnimating());
    EXPECT_TRUE(child<quorvel::ui::LoadingIndicator>(window, "loadingIndicator")->showsProgramEmblem());
    EXPECT_GT(child<quorvel::ui::LoadingIndicator>(window, "loadingIndicator")->y(),
              child<QLabel>(window, "secondLineLabel")->geometry().bottom());
    EXPECT_EQ(window->frameGeometry().center(), owner.frameGeometry().center()) << "centred on its owner";

    // Closing the window itself must not end the wait; it stays visible while the handle lives.
    window->close(); // only the owner ends the wait
    QApplication::processEvents();
    EXPECT_TRUE(window && window->isVisible());

    // Resetting the handle ends the wait. After events are processed the QPointer is null, so the
    // window was destroyed and not merely hidden.
    wait.reset();
    QApplication::processEvents();
    EXPECT_TRUE(window.isNull());
}

// --- database dialogs ----------------------------------------------------------------------------------------------

TEST(DatabasePasswordDialog, GivesWhatWasTypedOnlyForOk)
{
    // expected holds the typed text for OK and Enter, and nullopt for Cancel and the border. Enter
    // is sent to the focus widget, which the callback checks is the password field, so that case
    // relies on OK being the default button.
    struct Case
    {
        const char* name;
        std::function<void(QWidget*)> close;
        std::optional<QString> expected;
    };
    const QList<Case> cases {
        {"Enter", [](QWidget* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Return); }, QString("s3cret pass")},
        {"OK button", [](QWidget* d) { click(d, "okButton"); }, QString("s3cret pass")},
        {"Cancel button", [](QWidget* d) { click(d, "cancelButton"); }, std::nullopt},
        {"window border", [](QWidget* d) { d->close(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetDialogs dialogs;
        QStringList shown;
        whenModalShown([&shown, &c](QWidget* modal) {
            auto* dialog = qobject_cast<DatabasePasswordDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            auto* passwordEdit = child<QLineEdit>(dialog, "passwordEdit");
            auto* okButton = child<QPushButton>(dialog, "okButton");
            shown << dialog->windowTitle() << child<QLabel>(dialog, "titleLabel")->text()
                  << child<QLabel>(dialog, "passwordLabel")->text() << okButton->text()
                  << child<QPushButton>(dialog, "cancelButton")->text();
            EXPECT_EQ(dialog->focusWidget(), passwordEdit);
            EXPECT_EQ(passwordEdit->echoMode(), QLineEdit::Password);
            EXPECT_TRUE(okButton->isDefault());
            QTest::keyClicks(passwordEdit, "s3cret pass");
            c.close(modal);
        });
        const std::optional<QString> password
            = dialogs.askDatabasePassword({"Database login", "Password", "OK", "Cancel"});
        EXPECT_EQ(password, c.expected);
        // Only the window title is changed: it gets a fixed prefix before the request title, while
        // every other text appears as given.
        EXPECT_EQ(shown, QStringList({"quorvel 256 – Database login", "Database login", "Password", "OK", "Cancel"}));
    }
}

// A password the check refuses is called wrong inside the dialog, which stays open with the field selected; the
// right one typed over it closes the dialog.
TEST(DatabasePasswordDialog, AWrongPasswordIsSaidToBeWrongAndTheDialogStaysOpen)
{
    WidgetDialogs dialogs;
    bool refusalShown = false;
    bool selected = false;
    whenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<DatabasePasswordDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* problemLabel = child<QLabel>(dialog, "problemLabel");
        auto* passwordEdit = child<QLineEdit>(dialog, "passwordEdit");
        // The problem label starts hidden and shows wrongPasswordText only after a refusal.
        EXPECT_TRUE(problemLabel->isHidden());
        QTest::keyClicks(passwordEdit, "wrong");
        click(dialog, "okButton");
        EXPECT_TRUE(dialog->isVisible());
        refusalShown = !problemLabel->isHidden() && problemLabel->text() == "Wrong password";
        // The refused text must be selected, so the following keyClicks replace "wrong" with
        // "right" instead of appending to it. The second OK then passes the accept check and
        // closes the dialog.
        selected = passwordEdit->selectedText() == "wrong" && dialog->focusWidget() == passwordEdit;
        QTest::keyClicks(passwordEdit, "right");
        click(dialog, "okButton");
    });
    DatabasePasswordRequest request {"Database login", "Password", "OK", "Cancel"};
    // accept decides which typed text may close the dialog, and askDatabasePassword returns that
    // text.
    request.accept = [](const QString& typed) { return typed == "right"; };
    request.wrongPasswordText = "Wrong password";
    EXPECT_EQ(dialogs.askDatabasePassword(request), QString("right"));
    EXPECT_TRUE(refusalShown);
    EXPECT_TRUE(selected);
}

TEST(NewPasswordDialog, ClosesWithOkOnlyForEqualEntriesThatAreNotBlank)
{
    struct Case
    {
        QString password;
        QString confirmation;
        QStringList refusals;
    };
    // Each case lists the refusals expected through the messages object. Entries that are blank in
    // both fields are missing input. Any other difference is a mismatch, including an empty first
    // entry or a single leading blank. Equal entries that contain blanks are accepted as typed.
    const QList<Case> cases {
        {"", "", {"missing"}},       {"   ", "   ", {"missing"}},       {"apple", "apples", {"mismatch"}},
        {"", "apple", {"mismatch"}}, {" apple", "apple", {"mismatch"}}, {" apple ", " apple ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(("'" + c.password + "' / '" + c.confirmation + "'").toStdString());
        ScriptedDialogs messages;
        // The dialog reports its refusals through the ScriptedDialogs it is given, whose
        // plainMessages the checks read.
        ChangeDatabasePasswordDialog dialog(messages);
        dialog.setRefusalTexts("missing", "mismatch");
        showAndSettle(&dialog);
        auto* confirmationEdit = child<QLineEdit>(&dialog, "confirmationEdit");
        QTest::keyClicks(child<QLineEdit>(&dialog, "passwordEdit"), c.password);
        QTest::keyClicks(confirmationEdit, c.confirmation);
        // Return in the confirmation field submits the entries. A refusal keeps the dialog
        // visible; acceptance hides it with the OK result.
        QTest::keyClick(confirmationEdit, Qt::Key_Return);

        EXPECT_EQ(messages.plainMessages, c.refusals);
        EXPECT_EQ(dialog.isVisible(), !c.refusals.isEmpty());
        if (c.refusals.isEmpty()) {
            EXPECT_EQ(dialog.result(), ModalResult::OK);
            EXPECT_EQ(dialog.password(), c.password) << "blanks are part of the password";
        }
    }
}

// After a mismatch the first entry stays and has the focus; only the repetition is typed again.
TEST(NewPasswordDialog, AMismatchKeepsTheFirstEntryAndFocusesIt)
{
    ScriptedDialogs messages;
    ChangeDatabasePasswordDialog dialog(messages);
    dialog.setRefusalTexts("missing", "mismatch");
    showAndSettle(&dialog);
    auto* passwordEdit = child<QLineEdit>(&dialog, "passwordEdit");
    auto* confirmationEdit = child<QLineEdit>(&dialog, "confirmationEdit");
    QTest::keyClicks(passwordEdit, "Tr0ub4dor&3x");
    // The two entries differ only in their last character, so this is a mismatch and not missing
    // input.
    QTest::keyClicks(confirmationEdit, "Tr0ub4dor&3");
    QTest::keyClick(confirmationEdit, Qt::Key_Return);
    EXPECT_EQ(messages.plainMessages, QStringList {"mismatch"});
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(passwordEdit->text(), "Tr0ub4dor&3x");
    EXPECT_TRUE(confirmationEdit->text().isEmpty());
    EXPECT_EQ(dialog.focusWidget(), passwordEdit);
    // Because the kept entry is not selected, typing into it appends text instead of replacing it.
    EXPECT_FALSE(passwordEdit->hasSelectedText()) << "a key press must not wipe the kept entry";

    // Tab from the password field must land on the emptied confirmation field, which the repeated
    // entry then fills.
    QTest::keyClick(passwordEdit, Qt::Key_Tab);
    QTest::keyClicks(dialog.focusWidget(), "Tr0ub4dor&3x");
    QTest::keyClick(confirmationEdit, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), ModalResult::OK);
    EXPECT_EQ(dialog.password(), "Tr0ub4dor&3x");
}

// The meter under the new password follows what is typed and speaks the language it is given.
TEST(NewPasswordDialog, TheMeterShowsStrengthAndTimeToCrack)
{
    ScriptedDialogs messages;
    ChangeDatabasePasswordDialog dialog(messages);
    showAndSettle(&dialog);
    // The meter follows the password field as it changes, through typing as well as through
    // setText.
    auto* meter = child<quorvel::ui::PasswordStrengthMeter>(&dialog, "passwordStrengthMeter");
    auto* passwordEdit = child<QLineEdit>(&dialog, "passwordEdit");
    ASSERT_NE(meter, nullptr);
    EXPECT_TRUE(meter->accessibleDescription().isEmpty());
    QTest::keyClicks(passwordEdit, "password");
    EXPECT_TRUE(meter->strength().isWeak());
    EXPECT_EQ(meter->accessibleName(), "Password strength");
    // The description joins the strength text and the crack-time text with " · ". It is empty
    // before anything is typed.
    EXPECT_EQ(meter->accessibleDescription(), "Very weak · Time to crack: instantly");
    passwordEdit->setText("pK7#Vw2-Rn9*Lx4%Tb6+Qm8");
    EXPECT_EQ(meter->accessibleDescription(), "Very strong · Time to crack: centuries");

    // The texts function here wraps each TextId number in angle brackets, so the name and both
    // parts of the description can be seen to come from it.
    meter->setTexts([](TextId number) { return QStringLiteral("<%1>").arg(static_cast<int>(number)); });
    EXPECT_EQ(meter->accessibleName(), "<496>");
    EXPECT_EQ(meter->accessibleDescription(), "<501> · <502>");
}

TEST(NewPasswordDialog, CancelIsNeverRefused)
{
    // Both ways of cancelling are tried with unequal entries that OK would refuse. Neither may
    // report a refusal or give the OK result.
    for (const bool byBorder : {false, true}) {
        ScriptedDialogs messages;
        ChangeDatabasePasswordDialog dialog(messages);
        showAndSettle(&dialog);
        QTest::keyClicks(child<QLineEdit>(&dialog, "passwordEdit"), "one");
        QTest::keyClicks(child<QLineEdit>(&dialog, "confirmationEdit"), "two");
        if (byBorder)
            dialog.close();
        else
            child<QPushButton>(&dialog, "cancelButton")->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_NE(dialog.result(), ModalResult::OK);
        EXPECT_TRUE(messages.plainMessages.isEmpty());
    }
}

TEST(NewPasswordDialog, ShowsTheRequestAndKeepsBuiltInButtonTexts)
{
    WidgetDialogs dialogs;
    QStringList shown;
    whenModalShown([&shown](QWidget* modal) {
        auto* dialog = qobject_cast<ChangeDatabasePasswordDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* passwordEdit = child<QLineEdit>(dialog, "passwordEdit");
        auto* confirmationEdit = child<QLineEdit>(dialog, "confirmationEdit");
        auto* okButton = child<QPushButton>(dialog, "okButton");
        shown << dialog->windowTitle() << child<QLabel>(dialog, "titleLabel")->text()
              << child<QLabel>(dialog, "passwordLabel")->text() << child<QLabel>(dialog, "confirmationLabel")->text()
              << okButton->text() << child<QPushButton>(dialog, "cancelButton")->text();
        EXPECT_EQ(confirmationEdit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog->focusWidget(), passwordEdit);
        QTest::keyClicks(passwordEdit, "horse staple");
        QTest::keyClicks(confirmationEdit, "horse staple");
        okButton->click();
    });
    // okText and cancelText are left empty, so the buttons keep their own "OK" and "Cancel". The
    // window title gets no suffix here.
    NewPasswordRequest request;
    request.title = "Create your login";
    request.label = "Password";
    request.confirmationLabel = "Password confirmation";
    // The entry returns both fields as typed; the callback types equal ones and clicks OK.
    const std::optional<NewPasswordEntry> entry = dialogs.askNewDatabasePassword(request);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->password, "horse staple");
    EXPECT_EQ(entry->confirmation, "horse staple");
    EXPECT_EQ(shown,
              QStringList({"quorvel", "Create your login", "Password", "Password confirmation", "OK", "Cancel"}));
}

TEST(DatabaseMissingDialog, EachButtonIsItsOwnChoice)
{
    struct Case
    {
        const char* name;
        std::function<void(QWidget*)> close;
        DatabaseMissingChoice expected;
    };
    // Each of the three buttons gives its own choice, and closing by the border counts as Cancel.
    const QList<Case> cases {
        {"create", [](QWidget* d) { click(d, "createDatabaseButton"); }, DatabaseMissingChoice::Create},
        {"restore", [](QWidget* d) { click(d, "restoreBackupButton"); }, DatabaseMissingChoice::Restore},
        {"cancel", [](QWidget* d) { click(d, "cancelButton"); }, DatabaseMissingChoice::Cancel},
        {"window border", [](QWidget* d) { d->close(); }, DatabaseMissingChoice::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetDialogs dialogs;
        QStringList shown;
        whenModalShown([&shown, &c](QWidget* modal) {
            auto* dialog = qobject_cast<MissingDatabaseDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            shown << dialog->windowTitle() << child<QLabel>(dialog, "titleLabel")->text()
                  << child<QPushButton>(dialog, "createDatabaseButton")->text()
                  << child<QPushButton>(dialog, "restoreBackupButton")->text()
                  << child<QPushButton>(dialog, "cancelButton")->text();
            // The dialog must show an image, checked through a non-null pixmap.
            EXPECT_FALSE(child<QLabel>(dialog, "programImage")->pixmap().isNull());
            c.close(modal);
        });
        const DatabaseMissingChoice choice
            = dialogs.askDatabaseMissing({"Database not found", "Create new Database", "Restore Database", "Cancel"});
        EXPECT_EQ(choice, c.expected);
        EXPECT_EQ(shown,
                  QStringList({"quorvel", "Database not found", "Create new Database", "Restore Database", "Cancel"}));
    }
}

// --- file choosers -------------------------------------------------------------------------------------------------

TEST(FileChooser, FiltersInEitherFormBecomeQtFilters)
{
    // Pairs of input and expected Qt filter. Pipe-separated description|pattern pairs become
    // entries joined by ";;". A description without its own parentheses gets the patterns
    // appended, with ";" turned into a space, so "Contact lists|*.pwl;*.cpwl" becomes "Contact
    // lists (*.pwl *.cpwl)". Text already in Qt form and the empty string pass through unchanged.
    const QList<std::pair<QString, QString>> cases {
        {"Quorvel backups (*.bak)|*.bak|Quorvel Database (*.db)|*.db|All Files (*.*)|*.*",
         "Quorvel backups (*.bak);;Quorvel Database (*.db);;All Files (*.*)"},
        {"Contact lists|*.pwl;*.cpwl", "Contact lists (*.pwl *.cpwl)"},
        {"Packages (*.aes);;All files (*)", "Packages (*.aes);;All files (*)"},
        {"", ""},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(WidgetDialogs::toQtFilter(given), expected) << given.toStdString();
}

TEST(FileChooser, OpensInTheHomeFolderThenWhereTheLastChoiceWas)
{
    QTemporaryDir elsewhere;
    // A real file in another temporary folder, so the chooser can accept it and its folder can
    // become the remembered one.
    const QString picked = elsewhere.filePath("report.txt");
    QFile(picked).open(QIODevice::WriteOnly);
    WidgetDialogs dialogs;
    // Shows the dialog, notes the folder it opened in and answers it with `choice` (empty: Cancel).
    const auto openedIn = [](const QString& choice, const std::function<void()>& show) {
        QString folder;
        whenModalShown([&folder, choice](QWidget* modal) {
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(chooser, nullptr);
            folder = chooser->directory().absolutePath();
            if (choice.isEmpty()) {
                chooser->reject();
                return;
            }
            chooser->selectFile(choice);
            static_cast<QDialog*>(chooser)->accept(); // as the Open button does
        });
        show();
        return folder;
    };

    QStringList chosen;
    // The first chooser opens in the home folder. Picking a file makes that file's folder the
    // start of the next chooser, even one with a filter that picks a single file.
    EXPECT_EQ(openedIn(picked, [&] { chosen = dialogs.chooseFilesToOpen("Open", QString()); }), QDir::homePath());
    EXPECT_EQ(chosen, QStringList {picked});
    EXPECT_EQ(openedIn({}, [&] { dialogs.chooseFileToOpen("Open", "AES (*.aes)|*.aes"); }), elsewhere.path());
    // A folder the caller asks for wins, and a cancelled dialog forgets nothing.
    EXPECT_EQ(openedIn({}, [&] { dialogs.chooseFileToOpen("Open", QString(), QDir::tempPath()); }),
              QDir(QDir::tempPath()).absolutePath());
    // The chooser given an explicit folder was cancelled, so the remembered folder is still that
    // of the earlier pick.
    EXPECT_EQ(openedIn({}, [&] { dialogs.chooseFilesToOpen("Open", QString()); }), elsewhere.path());
}

// --- database login and its flows ----------------------------------------------------------------------------------

class RecordingLoginView final : public IDatabaseLoginView
{
public:
    // Each navigation call only increments its own counter. The two list models are real, so tests
    // can read what the login put into them.
    data::ContactListModel* contactList() override { return &list; }
    data::ContactListModel* contactChooser() override { return &chooser; }
    void showContactListPage() override { ++contactListPageShown; }
    void showStartPage() override { ++startPageShown; }
    void hideContactTools() override { ++toolsHidden; }
    void startPasswordTimeout() override { ++timeoutsStarted; }
    void restoreBackup() override { ++restoresStarted; }

    data::ContactListModel list;
    data::ContactListModel chooser;
    int contactListPageShown = 0;
    int startPageShown = 0;
    int toolsHidden = 0;
    int timeoutsStarted = 0;
    int restoresStarted = 0;
};

// Collects the Name text of each item, in model order.
QStringList Names(const data::ContactListModel& model)
{
    QStringList names;
    for (const data::ContactListItem& item : model.items())
        names << item.text(data::ItemObject::Name);
    return names;
}

// A login against a real contact store whose database lives in a temporary folder, as the window has it after its
// start-up: the store exists, knows no database yet and holds no password.
class DatabaseFlows : public ::testing::Test
{
protected:
    // Members are built in declaration order, so m_dir exists before m_folders takes its path, and
    // m_lang before m_settings uses it. The reset test expects m_store, handed to the login here,
    // to point to a different store after resetDatabase.
    DatabaseFlows()
        : m_folders(m_dir.path() + "/home/Documents", m_dir.path() + "/home/.config", m_dir.path() + "/program")
        , m_settings(m_lang, m_folders)
    {
        m_lang.setDatabaseFile(m_dir.filePath("language.db"));
        EXPECT_TRUE(m_lang.createLanguageDatabase());
        m_settings.paths().setContactsDb(contactsDb());
        m_store = data::ContactStore::create(QString(), QString(), m_settings, m_lang);
        EXPECT_NE(m_store, nullptr);
        m_login = std::make_unique<DatabaseLogin>(m_dialogs, m_store, m_settings, m_lang, m_view);
    }

    ~DatabaseFlows() override
    {
        // Every test must use up exactly its scripted answers. A request with no answer, or an
        // answer nobody asked for, fails the test, and the dialog log is printed to show the order
        // of events.
        EXPECT_TRUE(m_dialogs.unanswered().isEmpty()) << m_dialogs.log.join('\n').toStdString();
        EXPECT_EQ(m_dialogs.pendingAnswers(), 0) << m_dialogs.log.join('\n').toStdString();
    }

    QString contactsDb() const { return m_dir.filePath("contacts.db"); }
    // Expected texts are read from the same English table the flows use, rather than written out.
    QString Text(TextId number) { return m_lang.getText("english", number); }

    // A contact database made elsewhere, holding one contact per name.
    void makeDatabase(const QString& password, const QStringList& firstNames = {"Anna"})
    {
        // A separate store writes the file with the given password, so m_store still holds none.
        // Each name becomes one person contact, listed as the first name followed by the shared
        // surname.
        auto maker = data::ContactStore::create(QString(), password, m_settings, m_lang);
        ASSERT_NE(maker, nullptr);
        ASSERT_TRUE(maker->contacts().createDatabase(contactsDb()));
        for (const QString& name : firstNames)
            ASSERT_TRUE(maker->contacts().addContact(
                {name, "Kovač", "Example", name.toLower(), "pw-" + name, data::ContactType::Person}));
    }

    bool opensWith(const QString& password)
    {
        // A fresh store without a password probes the file, so the result does not depend on what
        // m_store holds.
        auto probe = data::ContactStore::create(QString(), QString(), m_settings, m_lang);
        return probe && probe->contacts().canOpen(contactsDb(), password);
    }

    // The personal contacts as the file holds them, read with the held password.
    QStringList personalContacts()
    {
        data::ContactListModel model;
        m_store->contacts().fillPersonalList(model);
        return Names(model);
    }

    // An empty result means no password is held; several tests read it as the login having
    // forgotten the password.
    QString held() const { return m_store->contacts().contactsPassword(); }

    QTemporaryDir m_dir;
    test::FakeKnownFolders m_folders;
    data::LanguageTexts m_lang;
    data::QuorvelSettings m_settings;
    ScriptedDialogs m_dialogs;
    RecordingLoginView m_view;
    std::unique_ptr<data::ContactStore> m_store;
    std::unique_ptr<DatabaseLogin> m_login;
};

// Expected as an entry in both view lists after each successful login or creation in these tests.
const QString kGlobalTestKey = "quorvel 256";

TEST_F(DatabaseFlows, LoginWithTheRightPasswordOpensAndListsTheContacts)
{
    makeDatabase("correct horse", {"Anna", "Bruno"});
    m_dialogs.answerPassword("correct horse");

    EXPECT_TRUE(m_login->openContactDatabase());

    ASSERT_EQ(m_dialogs.passwordRequests.size(), 1);
    const DatabasePasswordRequest& asked = m_dialogs.passwordRequests.first();
    EXPECT_EQ(QStringList({asked.title, asked.label, asked.okText, asked.cancelText}),
              QStringList({"Database login", "Password", "OK", "Cancel"}));
    EXPECT_EQ(held(), "correct horse");
    EXPECT_TRUE(m_store->contacts().localConnection().isOpen());
    const QStringList expected {"Anna Kovač", "Bruno Kovač", kGlobalTestKey};
    EXPECT_EQ(Names(m_view.list), expected);
    EXPECT_EQ(Names(m_view.chooser), expected);
    // A successful login shows the contact list page once and starts the password timeout once.
    EXPECT_EQ(m_view.contactListPageShown, 1);
    EXPECT_EQ(m_view.timeoutsStarted, 1);
    EXPECT_TRUE(m_dialogs.plainMessages.isEmpty());

    // While the password is held, the next command goes straight on.
    EXPECT_TRUE(m_login->openContactDatabase());
    // No second request and no second timeout start.
    EXPECT_EQ(m_dialogs.passwordRequests.size(), 1);
    EXPECT_EQ(m_view.timeoutsStarted, 1);
}

TEST_F(DatabaseFlows, LoginThatFailsOrIsCancelledHoldsNothing)
{
    struct Case
    {
        const char* name;
        std::optional<QString> typed; // then cancelled
        QStringList refusals;
    };
    makeDatabase("correct horse");
    // A wrong password is called wrong (not a damaged database) inside the login, which stays open.
    const QString wrong = Text(TextId::WrongPassword);
    for (const Case& c : {Case {"cancel", std::nullopt, {}}, Case {"wrong password", QString("correct horsE"), {wrong}},
                          Case {"empty password", QString(""), {wrong}}}) {
        SCOPED_TRACE(c.name);
        // Refusals and the timeout counter are reset for each case, while password requests
        // accumulate across all cases.
        m_dialogs.passwordRefusals.clear();
        m_view.timeoutsStarted = 0;
        if (c.typed)
            m_dialogs.answerPassword(*c.typed);
        // Each case ends with a cancel. A typed answer is refused within the same request, and the
        // cancel then ends it; an empty password is called wrong as well.
        m_dialogs.cancelPassword();

        EXPECT_FALSE(m_login->openContactDatabase());
        EXPECT_EQ(m_dialogs.passwordRefusals, c.refusals);
        EXPECT_TRUE(m_dialogs.plainMessages.isEmpty());
        EXPECT_TRUE(held().isEmpty());
        EXPECT_TRUE(m_view.list.items().isEmpty());
        EXPECT_TRUE(m_view.chooser.items().isEmpty());
        EXPECT_EQ(m_view.contactListPageShown, 0);
        // Even a failed or cancelled login starts the password timeout once.
        EXPECT_EQ(m_view.timeoutsStarted, 1);
    }

    // The next command asks again; the right password after a wrong one opens in the same dialog.
    const qsizetype asked = m_dialogs.passwordRequests.size();
    m_dialogs.passwordRefusals.clear();
    // Both answers go to one request: the first is refused with the wrong-password text, and the
    // second opens the database.
    m_dialogs.answerPassword("correct horsE");
    m_dialogs.answerPassword("correct horse");
    EXPECT_TRUE(m_login->openContactDatabase());
    EXPECT_EQ(m_dialogs.passwordRequests.size(), asked + 1);
    EXPECT_EQ(m_dialogs.passwordRefusals, QStringList {wrong});
    EXPECT_EQ(held(), "correct horse");
}

TEST_F(DatabaseFlows, MissingDatabaseOffersToCreateOrRestoreAndAnswersFalse)
{
    struct Case
    {
        const char* name;
        DatabaseMissingChoice choice;
        bool confirm;
        bool created;
        int restores;
    };
    for (const Case& c : {Case {"cancel", DatabaseMissingChoice::Cancel, false, false, 0},
                          Case {"restore", DatabaseMissingChoice::Restore, false, false, 1},
                          Case {"create, not confirmed", DatabaseMissingChoice::Create, false, false, 0},
                          Case {"create", DatabaseMissingChoice::Create, true, true, 0}}) {
        SCOPED_TRACE(c.name);
        // Each case starts with no file and no held password. Create is followed by a yes/no
        // confirmation, and only a confirmed create asks for a new password. Restore hands over to
        // the view's restoreBackup.
        QFile::remove(contactsDb());
        m_store->contacts().setContactsPassword(QString());
        m_dialogs.missingRequests.clear();
        m_dialogs.newPasswordRequests.clear();
        m_view.restoresStarted = 0;
        m_dialogs.answerDatabaseMissing(c.choice);
        if (c.choice == DatabaseMissingChoice::Create)
            m_dialogs.answerMessage(c.confirm);
        if (c.confirm)
            m_dialogs.answerNewPassword("new secret");

        // False in every case, even when the database gets created; the later open in the create
        // case then succeeds without asking.
        EXPECT_FALSE(m_login->openContactDatabase());

        ASSERT_EQ(m_dialogs.missingRequests.size(), 1);
        const DatabaseMissingRequest& asked = m_dialogs.missingRequests.first();
        EXPECT_EQ(QStringList({asked.title, asked.createText, asked.restoreText, asked.cancelText}),
                  QStringList({"Database not found", "Create new Database", "Restore Database", "Cancel"}));
        EXPECT_TRUE(m_dialogs.passwordRequests.isEmpty()) << "no login without a database";
        EXPECT_EQ(m_view.restoresStarted, c.restores);
        EXPECT_EQ(QFile::exists(contactsDb()), c.created);
        if (c.created) {
            // No password was held, so one is asked for before the file is made.
            ASSERT_EQ(m_dialogs.newPasswordRequests.size(), 1);
            EXPECT_EQ(m_dialogs.newPasswordRequests.first().title, "Create new Database");
            EXPECT_TRUE(opensWith("new secret"));
            EXPECT_FALSE(opensWith(""));
            EXPECT_EQ(held(), "new secret");
            EXPECT_EQ(Names(m_view.list), QStringList({kGlobalTestKey}));
            EXPECT_TRUE(m_login->openContactDatabase()) << "logged in to the new database";
        } else {
            EXPECT_TRUE(held().isEmpty());
        }
    }
}

TEST_F(DatabaseFlows, NewDatabaseCommandAsksBeforeReplacingAndKeepsTheHeldPassword)
{
    makeDatabase("kept secret", {"Anna"});
    // The file exists, and the store already holds its path and password, as after a login.
    m_store->contacts().setContactsDatabase(contactsDb());
    m_store->contacts().setContactsPassword("kept secret");

    // Declining keeps the contacts. Confirming empties the database under the held password
    // without asking for a new one.
    m_dialogs.answerMessage(false);
    m_login->createNewDatabase();
    EXPECT_EQ(personalContacts(), QStringList({"Anna Kovač"}));

    m_dialogs.answerMessage(true);
    m_login->createNewDatabase();

    ASSERT_EQ(m_dialogs.messages.size(), 2);
    const MessageRequest& asked = m_dialogs.messages.first();
    EXPECT_EQ(asked.caption, "quorvel 256");
    EXPECT_EQ(asked.title, "Create new Database");
    // The question and the warning are joined into one text with "\r\n".
    EXPECT_EQ(asked.text, Text(TextId::CreateNewDatabaseQuestion) + "\r\n" + Text(TextId::AllContactsDeletedWarning));
    EXPECT_EQ(QStringList({asked.okText, asked.cancelText}), QStringList({"Yes", "No"}));
    EXPECT_TRUE(m_dialogs.newPasswordRequests.isEmpty()) << "the held password is used";
    EXPECT_TRUE(personalContacts().isEmpty());
    EXPECT_TRUE(opensWith("kept secret"));
    EXPECT_EQ(Names(m_view.list), QStringList({kGlobalTestKey}));
    // Contact tools are hidden on both calls, the declined one included.
    EXPECT_EQ(m_view.toolsHidden, 2);
}

TEST_F(DatabaseFlows, FirstStartCreatesTheDatabaseUnderANewPassword)
{
    // On first start only a new password is asked for. Its request also carries the refusal texts
    // for blank or unequal entries.
    m_dialogs.answerNewPassword("first secret");
    m_login->createContactDatabase();

    ASSERT_EQ(m_dialogs.newPasswordRequests.size(), 1);
    const NewPasswordRequest& asked = m_dialogs.newPasswordRequests.first();
    EXPECT_EQ(QStringList({asked.title, asked.label, asked.confirmationLabel, asked.okText, asked.cancelText}),
              QStringList({"Create new Database", "Password", "Password confirmation", "OK", "Cancel"}));
    EXPECT_EQ(QStringList({asked.missingInputText, asked.mismatchText}),
              QStringList({"Required inputs are missing", "Passwords do not match"}));
    EXPECT_TRUE(opensWith("first secret"));
    EXPECT_FALSE(opensWith(""));
    EXPECT_EQ(held(), "first secret");
    EXPECT_EQ(Names(m_view.list), QStringList({kGlobalTestKey}));
    // The password is now held, so opening asks nothing.
    EXPECT_TRUE(m_login->openContactDatabase());
    EXPECT_TRUE(m_dialogs.passwordRequests.isEmpty());
}

TEST_F(DatabaseFlows, FirstStartWithRefusedEntriesAndCancelCreatesNothing)
{
    // Three answers to one request: two refused entries, then a cancel. The refusal texts appear
    // in that order, and nothing is created, held or timed.
    m_dialogs.answerNewPassword("", "");
    m_dialogs.answerNewPassword("one", "two");
    m_dialogs.cancelNewPassword();
    m_login->createContactDatabase();

    EXPECT_EQ(m_dialogs.plainMessages, QStringList({"Required inputs are missing", "Passwords do not match"}));
    EXPECT_FALSE(QFile::exists(contactsDb()));
    EXPECT_TRUE(held().isEmpty());
    EXPECT_EQ(m_view.timeoutsStarted, 0);
}

TEST_F(DatabaseFlows, ChangingThePasswordReEncryptsTheDatabase)
{
    makeDatabase("old secret", {"Anna"});
    m_dialogs.answerPassword("old secret");
    ASSERT_TRUE(m_login->openContactDatabase());

    m_dialogs.answerNewPassword("new secret");
    m_login->changeDatabasePassword();

    ASSERT_EQ(m_dialogs.newPasswordRequests.size(), 1);
    const NewPasswordRequest& asked = m_dialogs.newPasswordRequests.first();
    EXPECT_EQ(QStringList({asked.title, asked.label, asked.confirmationLabel, asked.okText, asked.cancelText}),
              QStringList({"Change DB Login", "New password", "Password confirmation", "OK", "Cancel"}));
    // Success is reported by one info message. The contacts survive under the new password, and
    // the old password no longer opens the file.
    EXPECT_EQ(m_dialogs.infos, QStringList({"The password was changed successfully"}));
    EXPECT_EQ(held(), "new secret");
    EXPECT_TRUE(opensWith("new secret"));
    EXPECT_FALSE(opensWith("old secret"));
    EXPECT_EQ(personalContacts(), QStringList({"Anna Kovač"}));
    EXPECT_EQ(m_view.toolsHidden, 1);
}

TEST_F(DatabaseFlows, ChangingThePasswordCancelledOrRefusedChangesNothing)
{
    makeDatabase("old secret");
    m_dialogs.answerPassword("old secret");
    ASSERT_TRUE(m_login->openContactDatabase());

    // The refusals follow the order of the entries, the unequal pair first and then the blank
    // pair. The cancel leaves the old password both held and working.
    m_dialogs.answerNewPassword("new", "secret");
    m_dialogs.answerNewPassword("  ", "  ");
    m_dialogs.cancelNewPassword();
    m_login->changeDatabasePassword();

    EXPECT_EQ(m_dialogs.plainMessages, QStringList({"Passwords do not match", "Required inputs are missing"}));
    EXPECT_TRUE(m_dialogs.infos.isEmpty());
    EXPECT_EQ(held(), "old secret");
    EXPECT_TRUE(opensWith("old secret"));
}

TEST_F(DatabaseFlows, ChangingThePasswordWithoutALoginAsksForTheCurrentOneFirst)
{
    makeDatabase("old secret");
    // With no password held, the change first asks for the current one. Cancelling that request
    // ends the command before any new password is asked for.
    m_dialogs.cancelPassword();
    m_login->changeDatabasePassword();
    EXPECT_TRUE(m_dialogs.newPasswordRequests.isEmpty());
    EXPECT_TRUE(opensWith("old secret"));

    m_dialogs.answerPassword("old secret");
    m_dialogs.answerNewPassword("new secret");
    m_login->changeDatabasePassword();
    // Two password requests in total: the cancelled one and this answered one.
    EXPECT_EQ(m_dialogs.passwordRequests.size(), 2);
    EXPECT_TRUE(opensWith("new secret"));
    EXPECT_EQ(held(), "new secret");
}

TEST_F(DatabaseFlows, FailedChangeOfPasswordIsReportedAndForgetsAPasswordThatNoLongerOpens)
{
    makeDatabase("old secret");
    m_dialogs.answerPassword("old secret");
    ASSERT_TRUE(m_login->openContactDatabase());
    // Another copy of the program replaced the file meanwhile.
    m_store->contacts().localConnection().close();
    ASSERT_TRUE(QFile::remove(contactsDb()));
    makeDatabase("someone else's");

    // The change fails because the held password no longer opens the replaced file.
    m_dialogs.answerNewPassword("new secret");
    m_login->changeDatabasePassword();

    EXPECT_TRUE(m_dialogs.infos.isEmpty());
    ASSERT_EQ(m_dialogs.messages.size(), 1);
    const MessageRequest& failure = m_dialogs.messages.first();
    EXPECT_EQ(failure.title, "Change DB Login");
    // One error message with no second button names the file, and no success info is shown.
    EXPECT_EQ(failure.text,
              "The process could not be completed.\r\nThe file does not open with this password: " + contactsDb());
    EXPECT_TRUE(failure.isError);
    EXPECT_TRUE(failure.cancelText.isEmpty());
    EXPECT_TRUE(held().isEmpty()) << "the next command asks for the password again";
    EXPECT_TRUE(opensWith("someone else's"));
}

TEST_F(DatabaseFlows, ResetReplacesStoreAndDatabaseByOneWithTheStartingContact)
{
    makeDatabase("old secret", {"Anna", "Bruno"});
    m_dialogs.answerPassword("old secret");
    ASSERT_TRUE(m_login->openContactDatabase());
    // A company database path is set so the test can see it carried over into the new store.
    m_store->contacts().setCompanyDatabase(m_dir.filePath("company.db"));
    const data::ContactStore* oldStore = m_store.get();

    // Reset asks for confirmation first, then for a new password.
    m_dialogs.answerMessage(true);
    m_dialogs.answerNewPassword("reset secret");
    m_login->resetDatabase();

    ASSERT_EQ(m_dialogs.messages.size(), 1);
    const MessageRequest& asked = m_dialogs.messages.first();
    EXPECT_EQ(asked.caption, "quorvel 256");
    EXPECT_EQ(asked.title, "Create new Database");
    EXPECT_EQ(asked.text,
              "Do you really want to create a new database?\r\n"
              "Warning: All contacts are deleted and an empty database is created.");
    EXPECT_EQ(QStringList({asked.okText, asked.cancelText}), QStringList({"Yes", "No"}));
    // The login request has its own title and leaves the button texts empty.
    ASSERT_EQ(m_dialogs.newPasswordRequests.size(), 1);
    const NewPasswordRequest& login = m_dialogs.newPasswordRequests.first();
    EXPECT_EQ(QStringList({login.title, login.label, login.confirmationLabel}),
              QStringList({"Create your login", "Password", "Password confirmation"}));
    EXPECT_TRUE(login.okText.isEmpty() && login.cancelText.isEmpty()) << "the buttons keep their own texts";

    // Reset replaces m_store with a different object that keeps the company database path and
    // holds the new password.
    EXPECT_NE(m_store.get(), oldStore) << "a fresh store";
    EXPECT_EQ(m_store->contacts().companyDbPath(), m_dir.filePath("company.db"));
    EXPECT_EQ(held(), "reset secret");
    EXPECT_EQ(m_view.startPageShown, 1);
    EXPECT_TRUE(opensWith("reset secret"));
    EXPECT_FALSE(opensWith("old secret"));
    // The fresh database holds one personal contact, "Service". Both lists show it with the
    // kGlobalTestKey entry and nothing from the old database.
    EXPECT_EQ(personalContacts(), QStringList({"Service"}));
    const QStringList expected {kGlobalTestKey, "Service"};
    EXPECT_EQ(Names(m_view.list), expected);
    EXPECT_EQ(Names(m_view.chooser), expected) << "no list keeps contacts of the old database";
    EXPECT_TRUE(m_dialogs.plainMessages.isEmpty()) << m_dialogs.log.join('\n').toStdString();
}

TEST_F(DatabaseFlows, ResetDeclinedCancelledOrRefusedKeepsTheDatabase)
{
    struct Case
    {
        const char* name;
        bool confirm;
        QList<std::pair<QString, QString>> entries; // then cancelled
        QStringList messages;
    };
    makeDatabase("old secret", {"Anna"});
    m_dialogs.answerPassword("old secret");
    ASSERT_TRUE(m_login->openContactDatabase());

    // Declined asks for no password. The other cases confirm, give their entries and end with a
    // cancel, and refused entries produce their messages. In every case the store object, the held
    // password, the contacts and the start page stay as they were.
    for (const Case& c : {Case {"declined", false, {}, {}}, Case {"cancelled", true, {}, {}},
                          Case {"mismatch", true, {{"new", "New"}}, {"Passwords do not match"}},
                          Case {"empty", true, {{"", ""}}, {"Required inputs are missing"}}}) {
        SCOPED_TRACE(c.name);
        m_dialogs.plainMessages.clear();
        m_dialogs.answerMessage(c.confirm);
        for (const auto& [password, confirmation] : c.entries)
            m_dialogs.answerNewPassword(password, confirmation);
        if (c.confirm)
            m_dialogs.cancelNewPassword();
        // The store before the reset, kept to check that it is not replaced.
        const data::ContactStore* store = m_store.get();

        m_login->resetDatabase();

        EXPECT_EQ(m_dialogs.plainMessages, c.messages);
        EXPECT_EQ(m_store.get(), store);
        EXPECT_EQ(held(), "old secret");
        EXPECT_EQ(personalContacts(), QStringList({"Anna Kovač"}));
        EXPECT_EQ(m_view.startPageShown, 0);
    }
}

} // namespace
