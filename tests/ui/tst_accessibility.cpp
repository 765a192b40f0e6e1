// What assistive technology sees through Qt's accessibility interfaces: the program's own clickable controls are
// buttons with a name and a press action, reachable by keyboard, and fields carry the names of their labels.
#include "QuorvelSettings.h"
#include "ChangeDBPassword.h"
#include "DB_Password.h"
#include "ScriptedDialogs.h"
#include "UiTestSupport.h"
#include "WindowFixture.h"
#include "WorkerThreads.h"
#include "LanguageTexts.h"
#include "main.h"
#include "pages/EncryptPage.h"
#include "pages/FirstRunPage.h"
#include "pages/PageWidgets.h"
#include "recordaudio.h"
#include "widgets/Accessibility.h"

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

namespace {

// Returns the interface Qt's accessibility framework has for the object, or null when it has none;
// the tests below either check for null or use it on widgets already shown to have one.
QAccessibleInterface* Accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The accessible name, or an empty string when there is no interface, so a control without one
// fails an EXPECT_EQ against a non-empty name instead of stopping the test.
QString NameOf(QObject* object)
{
    QAccessibleInterface* iface = Accessible(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Presses the control through its accessible action and lets the queued click arrive.
void PressThroughAccessibility(QWidget* control)
{
    QAccessibleInterface* iface = Accessible(control);
    // An ASSERT in a void helper returns only from the helper; the calling test carries on, and
    // its click count check then reports the missing press.
    ASSERT_NE(iface, nullptr);
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    // Goes through the same action list that assistive technology reads, not through a synthesised
    // mouse click.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
}

// Each control in the keyboard test gets a fresh counter, so the expected counts of 1 and 4 start
// from zero for every control.
struct ClickCounter
{
    int clicks = 0;
};

// Covers four ways a control gets its name: the text of its inner label, the tooltip of an
// icon-only button, an explicit accessible name that wins over a tooltip, and the text of a
// clickable label.
TEST(Accessibility, ClickableControlsAreButtonsNamedByWhatTheyShow)
{
    QWidget host;
    TActionRect* withLabel = MakeIconTextButton("RoundRect5", "paperclip", "lbl_EncryptFile", &host);
    // The ampersand marks a mnemonic and is not part of the name, so "&File" must come out as
    // "File".
    withLabel->findChild<QLabel*>("lbl_EncryptFile")->setText("&File");
    TActionRect* iconOnly = MakeIconButton("BTN_AppSettings", "settings", &host);
    iconOnly->setToolTip("Settings");
    TActionRect* named = MakeIconButton("Button5", "send", &host);
    named->setToolTip("Encrypt");
    // The tooltip is also set, so the expected name "Encrypt and send" shows that the accessible
    // name takes precedence over the tooltip "Encrypt".
    named->setAccessibleName("Encrypt and send");
    auto* link = new TClickLabel("lbl_folderinfo", &host);
    link->setText("Decrypted files: /home/ada/Quorvel");

    struct Case
    {
        QWidget* control;
        QString name;
    };
    for (const Case& c : {Case {withLabel, "File"}, Case {iconOnly, "Settings"}, Case {named, "Encrypt and send"},
                          Case {link, "Decrypted files: /home/ada/Quorvel"}}) {
        // Labels each failure with the control's object name, since the loop runs the same
        // expectations for every case.
        SCOPED_TRACE(c.control->objectName().toStdString());
        QAccessibleInterface* iface = Accessible(c.control);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Button);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
        EXPECT_TRUE(iface->state().focusable);
        EXPECT_EQ(iface->childCount(), 0) << "the icon and the text are part of the button";
        ASSERT_NE(iface->actionInterface(), nullptr);
        EXPECT_TRUE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
}

// Each control must react once per activation, whether it comes from the accessible press action
// or from Space, Return or Enter, and must stop reacting once disabled.
TEST(Accessibility, ThePressActionAndTheKeyboardRunTheClickHandler)
{
    QWidget host;
    TActionRect* button = MakeIconTextButton("RoundRect4", "type", "lbl_EncryptText", &host);
    auto* link = new TClickLabel("lbl_appInfo", &host);
    link->setText("quorvel 256");
    // The host is shown so that setFocus can give each control focus before the key clicks.
    host.show();
    for (QWidget* control : {static_cast<QWidget*>(button), static_cast<QWidget*>(link)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        ClickCounter counter;
        // The two classes declare separate clicked signals, so the cast decides which signal the
        // counter is connected to.
        if (auto* rect = qobject_cast<TActionRect*>(control))
            QObject::connect(rect, &TActionRect::clicked, [&counter] { ++counter.clicks; });
        else
            QObject::connect(qobject_cast<TClickLabel*>(control), &TClickLabel::clicked,
                             [&counter] { ++counter.clicks; });

        PressThroughAccessibility(control);
        EXPECT_EQ(counter.clicks, 1);

        EXPECT_NE(control->focusPolicy() & Qt::TabFocus, 0) << "reachable with Tab";
        control->setFocus();
        // Three keys, one click each: 1 from the press action plus 3 makes the expected 4.
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(control, key);
        EXPECT_EQ(counter.clicks, 4);

        // Once disabled, the press action is removed from the action names; calling doAction
        // anyway must leave the count at 4.
        control->setEnabled(false);
        EXPECT_FALSE(
            Accessible(control)->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        Accessible(control)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QApplication::processEvents();
        EXPECT_EQ(counter.clicks, 4) << "a disabled control does nothing";
        EXPECT_TRUE(Accessible(control)->state().disabled);
    }
}

// A control that accepts drops and takes no focus is the same combination the window-wide test
// leaves out of its clickable controls.
TEST(Accessibility, ADropZoneIsNoButton)
{
    QWidget host;
    auto* zone = new TActionRect("Layout115", &host);
    zone->setAcceptDrops(true);
    zone->setFocusPolicy(Qt::NoFocus);
    EXPECT_NE(Accessible(zone)->role(), QAccessible::Button);
}

TEST(Accessibility, DialogFieldsCarryTheirLabels)
{
    TF_DBPassword login;
    // The label text is set after the dialog is built, and the field's name still follows it, so
    // the name comes from the label's current text.
    login.Label2->setText("Password");
    EXPECT_EQ(NameOf(login.Ed_DB_Password), "Password");
    EXPECT_EQ(Accessible(login.Ed_DB_Password)->role(), QAccessible::EditableText);

    test::ScriptedDialogs dialogs;
    TF_ChangeDBPassword change(dialogs);
    change.Label2->setText("New password");
    change.Label3->setText("Repeat password");
    EXPECT_EQ(NameOf(change.Ed_DB_Password), "New password");
    EXPECT_EQ(NameOf(change.ED_DB_Password2), "Repeat password");

    AudioRecorderRequest request;
    // The callback returns "Record audio" for number 201 and the plain number otherwise, so the
    // name "390" below shows the stop button's text was looked up as number 390.
    request.texts = [](int number) { return number == 201 ? QStringLiteral("Record audio") : QString::number(number); };
    TF_Audio recorder(request);
    EXPECT_EQ(Accessible(recorder.RoundRect3)->role(), QAccessible::Button);
    EXPECT_EQ(NameOf(recorder.RoundRect3), "Record audio");
    EXPECT_EQ(NameOf(recorder.RoundRect6), "390") << "the stop button is named by its own text";
}

// --- the main window ------------------------------------------------------------------------------------------------

class WindowAccessibility : public test::WindowFixture
{
protected:
    // With ready set, settings are written and a new database password is queued, so the window
    // starts on Tab_Start; otherwise it starts on Tab_FirstRun.
    void Start(bool ready)
    {
        if (ready) {
            writeSettings();
            dialogs.AnswerNewPassword(QStringLiteral("secret"));
        }
        form = std::make_unique<TForm1>(lang, dialogs, options());
        // Lets the work the window queues at start-up run before the tests look at its pages.
        QApplication::processEvents();
    }
};

TEST_F(WindowAccessibility, EveryClickableControlOfTheWindowIsANamedButton)
{
    Start(true);
    QStringList problems;
    QList<QWidget*> clickables;
    // Drop zones only take files; a clickable label without text (filled when its page shows) offers nothing yet.
    for (TActionRect* rect : form->findChildren<TActionRect*>()) {
        // Only drop zones are left out: a control that accepts drops but can still take focus is
        // checked like any other button.
        if (!(rect->acceptDrops() && rect->focusPolicy() == Qt::NoFocus))
            clickables << rect;
    }
    for (TClickLabel* label : form->findChildren<TClickLabel*>()) {
        if (!label->text().isEmpty())
            clickables << label;
    }
    // Guards against the filters or findChildren leaving almost nothing, which would let the check
    // below pass without testing anything.
    ASSERT_GT(clickables.size(), 20);
    for (QWidget* control : clickables) {
        QAccessibleInterface* iface = Accessible(control);
        const QString name = iface ? iface->text(QAccessible::Name) : QString();
        // One entry per failing control, whatever the reason; a missing Tab focus adds a second,
        // separately marked entry.
        if (!iface || iface->role() != QAccessible::Button || name.trimmed().isEmpty() || !iface->actionInterface())
            problems << control->objectName();
        if (!(control->focusPolicy() & Qt::TabFocus))
            problems << control->objectName() + QStringLiteral(" (no keyboard focus)");
    }
    EXPECT_TRUE(problems.isEmpty()) << "without role, name or action: " << problems.join(", ").toStdString();
}

TEST_F(WindowAccessibility, TheEncryptToolbarButtonPressedByAssistiveTechnologyOpensTheEncryptScreen)
{
    Start(true);
    ASSERT_EQ(currentPage(), "Tab_Start");
    EXPECT_EQ(NameOf(form->BM_Encrypt), "Encrypt");
    PressThroughAccessibility(form->BM_Encrypt);
    EXPECT_EQ(currentPage(), "Tab_Encrypt");

    TEncryptPage* page = form->Tab_Encrypt;
    EXPECT_EQ(NameOf(page->EdPW_Encrypt), "Password");
    // The passwordEdit state tells a screen reader not to speak the typed characters.
    EXPECT_TRUE(Accessible(page->EdPW_Encrypt)->state().passwordEdit);
    EXPECT_EQ(NameOf(page->Memo1), "Text");
    EXPECT_EQ(Accessible(page->Memo1)->role(), QAccessible::EditableText);
    EXPECT_EQ(NameOf(page->Button5), "Encrypt");
    EXPECT_EQ(Accessible(page->Button5)->role(), QAccessible::Button);
}

TEST_F(WindowAccessibility, FirstRunFieldsCarryTheirLabels)
{
    Start(false);
    ASSERT_EQ(currentPage(), "Tab_FirstRun");
    TFirstRunPage* page = form->Tab_FirstRun;
    // Compared with the labels' current texts, so the test holds in whichever language the window
    // starts.
    EXPECT_EQ(NameOf(page->ED_FN1), page->lbl_SUP_Firstename->text());
    EXPECT_EQ(NameOf(page->ED_LN1), page->lbl_SUP_Lastname->text());
    EXPECT_EQ(NameOf(page->ED_Email1), page->lbl_SUP_Email->text());
    // A combo box is named by its value on this desktop; its label is announced through the labelled-by relation.
    bool labelled = false;
    // Walks every labelled-by relation of the combo box; any one that points at the language label
    // is enough.
    for (const auto& [other, relation] : Accessible(page->CB_Lang_start)->relations(QAccessible::Label))
        labelled = labelled || other->object() == page->lbl_selectLanguage;
    EXPECT_TRUE(labelled);
    // Makes sure the name comparisons above did not pass only because both sides were empty.
    EXPECT_FALSE(NameOf(page->ED_FN1).isEmpty());
}

} // namespace
