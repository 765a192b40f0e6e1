// What assistive technology sees through Qt's accessibility interfaces: the program's own clickable controls are
// buttons with a name and a press action, reachable by keyboard, and fields carry the names of their labels.
#include "LanguageTexts.h"
#include "QuorvelSettings.h"
#include "ScriptedDialogs.h"
#include "UiTestSupport.h"
#include "WindowFixture.h"
#include "WorkerThreads.h"
#include "contacts/ChangeDatabasePasswordDialog.h"
#include "contacts/DatabasePasswordDialog.h"
#include "encrypt/EncryptPage.h"
#include "encrypt/VoiceNoteRecorder.h"
#include "widgets/Accessibility.h"
#include "widgets/PageWidgets.h"
#include "window/FirstRunPage.h"
#include "window/MainWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::ui;
using quorvel::test::child;

namespace {

// Qt's accessible interface for the object, or null when none can be made for it.
QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// An empty string stands both for no interface and for an empty name, so a comparison with a
// non-empty text fails in either case.
QString nameOf(QObject* object)
{
    QAccessibleInterface* iface = accessible(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Presses the control through its accessible action and lets the queued click arrive.
void pressThroughAccessibility(QWidget* control)
{
    QAccessibleInterface* iface = accessible(control);
    // ASSERT_ in a void helper only returns from the helper; the calling test goes on, with the
    // failure recorded.
    ASSERT_NE(iface, nullptr);
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
}

// A fresh counter for each control, so each control's count starts at zero.
struct ClickCounter
{
    int clicks = 0;
};

// Covers four kinds of clickable control: an icon with a text label, an icon with only a tooltip,
// an icon with both a tooltip and an accessible name, and a clickable label. The expected names
// show that the label's '&' marker is dropped ("&File" gives "File"), that the tooltip names a
// control without text, and that an accessible name wins over the tooltip.
TEST(Accessibility, ClickableControlsAreButtonsNamedByWhatTheyShow)
{
    QWidget host;
    ActionButton* withLabel = makeIconTextButton("addFilesButton", "paperclip", "addFilesLabel", &host);
    withLabel->findChild<QLabel*>("addFilesLabel")->setText("&File");
    ActionButton* iconOnly = makeIconButton("settingsToolButton", "settings", &host);
    iconOnly->setToolTip("Settings");
    ActionButton* named = makeIconButton("sendButton", "send", &host);
    named->setToolTip("Encrypt");
    named->setAccessibleName("Encrypt and send");
    auto* link = new ClickableLabel("folderInfoLabel", &host);
    link->setText("Decrypted files: /home/ada/Quorvel");

    struct Case
    {
        QWidget* control;
        QString name;
    };
    for (const Case& c : {Case {withLabel, "File"}, Case {iconOnly, "Settings"}, Case {named, "Encrypt and send"},
                          Case {link, "Decrypted files: /home/ada/Quorvel"}}) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        QAccessibleInterface* iface = accessible(c.control);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Button);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
        EXPECT_TRUE(iface->state().focusable);
        EXPECT_EQ(iface->childCount(), 0) << "the icon and the text are part of the button";
        ASSERT_NE(iface->actionInterface(), nullptr);
        EXPECT_TRUE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
}

// Each control must reach its handler once through the press action and three more times through
// Space, Return and Enter (1 + 3 = 4). Once the control is disabled, the count must stay at 4.
TEST(Accessibility, ThePressActionAndTheKeyboardRunTheClickHandler)
{
    QWidget host;
    ActionButton* button = makeIconTextButton("writeTextButton", "type", "writeTextLabel", &host);
    auto* link = new ClickableLabel("appInfoLabel", &host);
    link->setText("quorvel 256");
    // Shown, so that setFocus and the key clicks act on visible controls.
    host.show();
    for (QWidget* control : {static_cast<QWidget*>(button), static_cast<QWidget*>(link)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        ClickCounter counter;
        // ActionButton and ClickableLabel declare separate clicked signals, so the connection is
        // made on the type each control has.
        if (auto* rect = qobject_cast<ActionButton*>(control))
            QObject::connect(rect, &ActionButton::clicked, [&counter] { ++counter.clicks; });
        else
            QObject::connect(qobject_cast<ClickableLabel*>(control), &ClickableLabel::clicked,
                             [&counter] { ++counter.clicks; });

        pressThroughAccessibility(control);
        EXPECT_EQ(counter.clicks, 1);

        EXPECT_NE(control->focusPolicy() & Qt::TabFocus, 0) << "reachable with Tab";
        control->setFocus();
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(control, key);
        EXPECT_EQ(counter.clicks, 4);

        // Once the control is disabled, the press action must be gone from the list, and calling
        // it anyway must still add no click.
        control->setEnabled(false);
        EXPECT_FALSE(
            accessible(control)->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        accessible(control)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QApplication::processEvents();
        EXPECT_EQ(counter.clicks, 4) << "a disabled control does nothing";
        EXPECT_TRUE(accessible(control)->state().disabled);
    }
}

// Here a drop zone is an ActionButton that accepts drops and takes no focus, the same pair of
// traits the window test below uses to leave drop zones out.
TEST(Accessibility, ADropZoneIsNoButton)
{
    QWidget host;
    auto* zone = new ActionButton("packageDropZone", &host);
    zone->setAcceptDrops(true);
    zone->setFocusPolicy(Qt::NoFocus);
    EXPECT_NE(accessible(zone)->role(), QAccessible::Button);
}

// The label texts are set after each dialog is built, so the accessible names must follow the
// labels' current texts.
TEST(Accessibility, DialogFieldsCarryTheirLabels)
{
    DatabasePasswordDialog login;
    test::child<QLabel>(&login, "passwordLabel")->setText("Password");
    auto* loginEdit = test::child<QLineEdit>(&login, "passwordEdit");
    EXPECT_EQ(nameOf(loginEdit), "Password");
    EXPECT_EQ(accessible(loginEdit)->role(), QAccessible::EditableText);

    test::ScriptedDialogs dialogs;
    ChangeDatabasePasswordDialog change(dialogs);
    test::child<QLabel>(&change, "passwordLabel")->setText("New password");
    test::child<QLabel>(&change, "confirmationLabel")->setText("Repeat password");
    EXPECT_EQ(nameOf(test::child<QLineEdit>(&change, "passwordEdit")), "New password");
    EXPECT_EQ(nameOf(test::child<QLineEdit>(&change, "confirmationEdit")), "Repeat password");

    // The callback answers RecordAudio with a readable name and every other number with its
    // decimal digits, so the stop button's expected name is the number of the text it uses.
    AudioRecorderRequest request;
    request.texts = [](TextId number) {
        return number == TextId::RecordAudio ? QStringLiteral("Record audio")
                                             : QString::number(static_cast<int>(number));
    };
    VoiceNoteRecorder recorder(request);
    EXPECT_EQ(accessible(child<quorvel::ui::ActionButton>(&recorder, "recordButton"))->role(), QAccessible::Button);
    EXPECT_EQ(nameOf(child<quorvel::ui::ActionButton>(&recorder, "recordButton")), "Record audio");
    EXPECT_EQ(nameOf(child<quorvel::ui::ActionButton>(&recorder, "stopButton")), "390")
        << "the stop button is named by its own text";
}

// --- the main window ------------------------------------------------------------------------------------------------

class WindowAccessibility : public test::WindowFixture
{
protected:
    // With ready set, a complete settings file is written and the new database password is
    // scripted, so the window opens on the start page. Without it no settings exist and the
    // first-run page shows. The event processing lets queued start-up work finish before the
    // checks.
    void start(bool ready)
    {
        if (ready) {
            writeSettings();
            dialogs.answerNewPassword(QStringLiteral("secret"));
        }
        form = std::make_unique<MainWindow>(lang, dialogs, options());
        QApplication::processEvents();
    }
};

// Collects every ActionButton except drop zones and every ClickableLabel that has text, and
// requires more than twenty of them so that a search finding almost nothing cannot pass. It then
// lists each control that lacks the button role, a non-blank name, an action interface or Tab
// focus.
TEST_F(WindowAccessibility, EveryClickableControlOfTheWindowIsANamedButton)
{
    start(true);
    QStringList problems;
    QList<QWidget*> clickables;
    // Drop zones only take files; a clickable label without text (filled when its page shows) offers nothing yet.
    for (ActionButton* rect : form->findChildren<ActionButton*>()) {
        if (!(rect->acceptDrops() && rect->focusPolicy() == Qt::NoFocus))
            clickables << rect;
    }
    for (ClickableLabel* label : form->findChildren<ClickableLabel*>()) {
        if (!label->text().isEmpty())
            clickables << label;
    }
    ASSERT_GT(clickables.size(), 20);
    for (QWidget* control : clickables) {
        QAccessibleInterface* iface = accessible(control);
        const QString name = iface ? iface->text(QAccessible::Name) : QString();
        if (!iface || iface->role() != QAccessible::Button || name.trimmed().isEmpty() || !iface->actionInterface())
            problems << control->objectName();
        if (!(control->focusPolicy() & Qt::TabFocus))
            problems << control->objectName() + QStringLiteral(" (no keyboard focus)");
    }
    EXPECT_TRUE(problems.isEmpty()) << "without role, name or action: " << problems.join(", ").toStdString();
}

// The toolbar button is pressed through its accessible action, not with the mouse. The screen it
// opens must then have a password field flagged as one, a message editor named by its label and a
// send button named by its text. The expected names are the English texts, the language
// writeSettings uses by default.
TEST_F(WindowAccessibility, TheEncryptToolbarButtonPressedByAssistiveTechnologyOpensTheEncryptScreen)
{
    start(true);
    ASSERT_EQ(currentPage(), "startPage");
    EXPECT_EQ(nameOf(control<quorvel::ui::ActionButton>("encryptToolButton")), "Encrypt");
    pressThroughAccessibility(control<quorvel::ui::ActionButton>("encryptToolButton"));
    EXPECT_EQ(currentPage(), "encryptPage");

    auto* password = control<QLineEdit>("encryptPasswordEdit");
    EXPECT_EQ(nameOf(password), "Password");
    EXPECT_TRUE(accessible(password)->state().passwordEdit);
    auto* message = control<QTextEdit>("message");
    EXPECT_EQ(nameOf(message), "Text");
    EXPECT_EQ(accessible(message)->role(), QAccessible::EditableText);
    auto* send = control("sendButton");
    EXPECT_EQ(nameOf(send), "Encrypt");
    EXPECT_EQ(accessible(send)->role(), QAccessible::Button);
}

// Without settings the window opens the first-run page; each line edit must carry the current text
// of its own label.
TEST_F(WindowAccessibility, FirstRunFieldsCarryTheirLabels)
{
    start(false);
    ASSERT_EQ(currentPage(), "firstRunPage");
    for (const auto& [edit, label] :
         {std::pair {"userFirstNameEdit", "userFirstNameLabel"}, std::pair {"userLastNameEdit", "userLastNameLabel"},
          std::pair {"userEmailEdit", "userEmailLabel"}})
        EXPECT_EQ(nameOf(control(edit)), control<QLabel>(label)->text()) << edit;
    // A combo box is named by its value on this desktop; its label is announced through the labelled-by relation.
    bool labelled = false;
    // relations yields pairs of the related interface and the kind of relation; only the related
    // interface's object is compared here.
    for (const auto& [other, relation] : accessible(control("firstRunLanguageBox"))->relations(QAccessible::Label))
        labelled = labelled || other->object() == control("firstRunLanguageLabel");
    EXPECT_TRUE(labelled);
    // Makes sure the name comparisons above did not pass only because the labels and the names
    // were both empty.
    EXPECT_FALSE(nameOf(control("userFirstNameEdit")).isEmpty());
}

} // namespace
