// The window used from the keyboard alone: the standard shortcuts, the focus each screen opens with, and the Tab
// chain of every screen. Keys are pressed through QTest where the focus is, as the user presses them.
#include "ContactListModel.h"
#include "ContactStore.h"
#include "WindowFixture.h"
#include "contacts/ChangeDatabasePasswordDialog.h"
#include "contacts/ContactChooserDrawer.h"
#include "contacts/ContactToolsDrawer.h"
#include "contacts/ContactsPage.h"
#include "contacts/DatabasePasswordDialog.h"
#include "contacts/ImportContactsDialog.h"
#include "contacts/MissingDatabaseDialog.h"
#include "contacts/PasswordGeneratorDialog.h"
#include "decrypt/DecryptPage.h"
#include "encrypt/EncryptPage.h"
#include "settings/AboutPage.h"
#include "settings/CopyToPcDialog.h"
#include "settings/UsbCloneDialog.h"
#include "widgets/Accessibility.h"
#include "widgets/ActionButton.h"
#include "widgets/ClickableLabel.h"
#include "widgets/ContactListView.h"
#include "window/EngineSlot.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

using quorvel::TextId;
using quorvel::test::Identity;
using quorvel::ui::MainWindow;

namespace {

std::string nameOf(const QWidget* widget)
{
    if (!widget)
        return "(nothing)";
    return (widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                           : widget->objectName())
        .toStdString();
}

class KeyboardTest : public quorvel::test::WindowFixture
{
protected:
    KeyboardTest() { QGuiApplication::clipboard()->clear(); }

    void start(const Identity& identity = Identity())
    {
        writeSettings(identity);
        dialogs.answerNewPassword(QStringLiteral("db secret"));
        form = std::make_unique<MainWindow>(lang, dialogs, options());
        ASSERT_EQ(currentPage(), "startPage") << dialogs.log.join('\n').toStdString();
        // Shortcuts answer in the active window only.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    static QWidget* focused() { return QApplication::focusWidget(); }

    // A key pressed where the focus is.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = focused();
        QTest::keyClick(target ? target : form.get(), key, modifiers);
    }

    void focusOn(const char* name)
    {
        control(name)->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(focused(), control(name)) << name;
    }

    QStringList packagesListed() const
    {
        QStringList paths;
        auto* list = control<QListWidget>("packageList");
        for (int row = 0; row < list->count(); ++row)
            paths << list->item(row)->data(Qt::UserRole).toString();
        return paths;
    }

    QString writePackage()
    {
        const QString path = m_root.path() + "/in/message.aes";
        QDir().mkpath(m_root.path() + "/in");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("package");
        return path;
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Standard shortcuts

struct SendKey
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class SendKeyTest : public KeyboardTest, public ::testing::WithParamInterface<SendKey>
{
};

// Typed in the message, the key sends what was typed: the message memo must not take it as a line break.
TEST_P(SendKeyTest, SendsTheMessageTypedOnTheEncryptScreen)
{
    start();
    click("encryptToolButton");
    control<QLineEdit>("encryptPasswordEdit")->setText(QStringLiteral("shared secret"));
    focusOn("message");
    QTest::keyClicks(focused(), "see you at noon");
    dialogs.answerMessage(true); // the format question: an armoured text
    QSignalSpy handled(part<quorvel::ui::EngineSlot>(), &quorvel::ui::EngineSlot::resultHandled);

    press(GetParam().key, GetParam().modifiers);

    ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.log.join('\n').toStdString();
    EXPECT_EQ(dialogs.messages.first().title, text(TextId::EncryptTextOnly));
    if (handled.isEmpty()) {
        ASSERT_TRUE(handled.wait(60000)) << "no result from the engine";
    }
    EXPECT_TRUE(handled.first().value(1).toBool()) << dialogs.log.join('\n').toStdString();
    EXPECT_EQ(currentPage(), "encryptedContentPage");
    EXPECT_FALSE(control<QTextEdit>("encryptedText")->toPlainText().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Keys, SendKeyTest,
                         ::testing::Values(SendKey {"CtrlReturn", Qt::Key_Return, Qt::ControlModifier},
                                           SendKey {"CtrlEnterOnTheKeypad", Qt::Key_Enter,
                                                    Qt::ControlModifier | Qt::KeypadModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, CtrlReturnSendsNothingFromAnotherScreen)
{
    start();
    click("encryptToolButton");
    control<QTextEdit>("message")->setPlainText(QStringLiteral("draft"));
    control<QLineEdit>("encryptPasswordEdit")->setText(QStringLiteral("shared secret"));
    click("aboutToolButton");
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.log.join('\n').toStdString();
    EXPECT_EQ(currentPage(), "infoPage");
}

// Ctrl+O is the decrypt screen's own open dialog, from whatever screen is shown; the typed work elsewhere stays.
TEST_F(KeyboardTest, CtrlOOpensAPackageFromEveryScreen)
{
    start();
    const QString package = writePackage();
    click("encryptToolButton");
    control<QTextEdit>("message")->setPlainText(QStringLiteral("draft"));
    for (const char* screen : {"homeButton", "encryptToolButton", "aboutToolButton", "decryptToolButton"}) {
        SCOPED_TRACE(screen);
        click(screen);
        control<quorvel::ui::DecryptPage>("decryptPage")->reset();
        dialogs.answerFile(package);
        press(Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(currentPage(), "decryptPage");
        EXPECT_EQ(packagesListed(), QStringList {package});
    }
    EXPECT_EQ(dialogs.unanswered(), QStringList());
    EXPECT_EQ(control<QTextEdit>("message")->toPlainText(), "draft");

    // An open contact list covers the screen: the keys of the window stay silent until it is closed.
    click("encryptToolButton");
    click("encryptChooserButton");
    ASSERT_TRUE(control<quorvel::ui::ContactChooserDrawer>("contactChooserDrawer")->isOpen())
        << dialogs.log.join('\n').toStdString();
    for (const auto& [key, modifiers] :
         {std::pair {Qt::Key_O, Qt::ControlModifier}, std::pair {Qt::Key_Return, Qt::ControlModifier},
          std::pair {Qt::Key_F1, Qt::NoModifier}})
        press(key, modifiers);
    EXPECT_EQ(currentPage(), "encryptPage");
    EXPECT_TRUE(control<quorvel::ui::ContactChooserDrawer>("contactChooserDrawer")->isOpen());
    EXPECT_EQ(dialogs.unanswered(), QStringList());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.log.join('\n').toStdString();
}

TEST_F(KeyboardTest, BeforeTheFirstRunIsConfirmedOnlyCtrlQAnswers)
{
    form = std::make_unique<MainWindow>(lang, dialogs, options());
    ASSERT_EQ(currentPage(), "firstRunPage");
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    for (const Qt::Key key : {Qt::Key_O, Qt::Key_F1})
        QTest::keyClick(form.get(), key, key == Qt::Key_O ? Qt::ControlModifier : Qt::NoModifier);
    EXPECT_EQ(currentPage(), "firstRunPage");
    EXPECT_EQ(dialogs.unanswered(), QStringList());
    // Ctrl+Q still closes the window, with nothing to ask about.
    QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Ctrl+V on the decrypt screen takes an armoured text from the clipboard, unless the focus is in a field that
// pastes it itself.
TEST_F(KeyboardTest, CtrlVPastesTheArmouredTextOnTheDecryptScreenOnly)
{
    start();
    const QString armoured = QStringLiteral("QVJNT1VSRUQ=");
    QGuiApplication::clipboard()->setText(armoured);

    click("encryptToolButton");
    focusOn("encryptChooserButton");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(control<QTextEdit>("armouredText")->toPlainText().isEmpty());

    click("decryptToolButton");
    focusOn("choosePackageButton");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(control<QTextEdit>("armouredText")->toPlainText(), armoured);
    EXPECT_TRUE(control<QLineEdit>("decryptPasswordEdit")->text().isEmpty());

    control<quorvel::ui::DecryptPage>("decryptPage")->reset();
    focusOn("decryptPasswordEdit");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(control<QLineEdit>("decryptPasswordEdit")->text(), armoured);
    EXPECT_TRUE(control<QTextEdit>("armouredText")->toPlainText().isEmpty());
}

// Ctrl+Q takes the window's own close: unsent work is asked about, and kept when the user says so.
TEST_F(KeyboardTest, CtrlQQuitsThroughTheQuestionAboutUnsentWork)
{
    start();
    click("encryptToolButton");
    control<QTextEdit>("message")->setPlainText(QStringLiteral("not sent"));
    dialogs.answerMessage(false);
    press(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.last().text, text(TextId::CloseWithUnsentMessage));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(control<QTextEdit>("message")->toPlainText(), "not sent");

    dialogs.answerMessage(true);
    press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(dialogs.unanswered(), QStringList());
}

// F1: the user-ID help on the contact form, which has one; the About page everywhere else.
TEST_F(KeyboardTest, F1OpensTheHelpOfTheShownScreen)
{
    start();
    for (const char* screen : {"encryptToolButton", "decryptToolButton", "settingsToolButton", "homeButton"}) {
        click(screen);
        press(Qt::Key_F1);
        EXPECT_EQ(currentPage(), "infoPage") << screen;
    }
    EXPECT_TRUE(dialogs.userIdHelpRequests.isEmpty());

    click("contactsToolButton");
    QCoreApplication::processEvents();
    ASSERT_EQ(currentPage(), "contactsPage") << dialogs.log.join('\n').toStdString();
    click("addContactButton");
    control<QComboBox>("contactTypeCombo")->setCurrentIndex(0);
    press(Qt::Key_F1);
    EXPECT_EQ(dialogs.userIdHelpRequests.size(), 1);
    EXPECT_EQ(currentPage(), "contactsPage");
}

struct ShortcutTableCase
{
    const char* language;
    const char* openKeys;
    const char* quitKeys;
};

class ShortcutTableTest : public KeyboardTest, public ::testing::WithParamInterface<ShortcutTableCase>
{
};

// The About page lists each shortcut with its keys as the keyboard of the language names them.
TEST_P(ShortcutTableTest, AboutPageListsTheShortcutsInTheChosenLanguage)
{
    start({.language = GetParam().language});
    click("aboutToolButton");
    ASSERT_EQ(currentPage(), "infoPage");
    EXPECT_TRUE(control("shortcutsCard")->isVisible());
    EXPECT_EQ(control<QLabel>("shortcutsTitle")->text(), text(TextId::KeyboardShortcuts));
    QMap<QString, QString> keysOf;
    for (int row = 0; row < 6; ++row) {
        const QString action = control<QLabel>(("shortcutAction" + std::to_string(row)).c_str())->text();
        const QString keys = control<QLabel>(("shortcutKeys" + std::to_string(row)).c_str())->text();
        EXPECT_FALSE(action.isEmpty()) << row;
        keysOf.insert(action, keys);
    }
    EXPECT_EQ(keysOf.value(text(TextId::ShortcutOpenPackage)), GetParam().openKeys);
    EXPECT_EQ(keysOf.value(text(TextId::ShortcutQuit)), GetParam().quitKeys);
    EXPECT_EQ(keysOf.value(text(TextId::ShortcutHelp)), "F1");
    EXPECT_EQ(keysOf.value(text(TextId::ShortcutSaveContact)), "Enter");
}

// Every key and action is shown whole at the window's smallest size; with QUORVEL_SHOTS_DIR set, the page is kept as
// a picture for looking at.
TEST_P(ShortcutTableTest, TableShowsEveryLineWhole)
{
    start({.language = GetParam().language});
    form->resize(MainWindow::kMinimumWidth, MainWindow::kMinimumHeight);
    click("aboutToolButton");
    QWidget* card = control("shortcutsCard");
    QCoreApplication::processEvents();
    for (QLabel* label : card->findChildren<QLabel*>()) {
        EXPECT_GE(label->width(), label->minimumSizeHint().width()) << nameOf(label);
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << nameOf(label);
    }
    const QString keep = qEnvironmentVariable("QUORVEL_SHOTS_DIR");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        auto* scroll = control<QScrollArea>("InfoScroll");
        const QString name = keep + "/" + GetParam().language + "_about_shortcuts";
        EXPECT_TRUE(scroll->widget()->grab().save(name + "_page.png"));
        scroll->ensureWidgetVisible(card);
        EXPECT_TRUE(form->grab().save(name + "_window.png"));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ShortcutTableTest,
                         ::testing::Values(ShortcutTableCase {"english", "Ctrl+O", "Ctrl+Q"},
                                           ShortcutTableCase {"deutsch", "Strg+O", "Strg+Q"}),
                         [](const auto& info) { return std::string(info.param.language); });

// ---------------------------------------------------------------------------------------------------------------
// Initial focus

struct FirstFieldCase
{
    const char* button;
    const char* page;
    const char* focus;
};

class FirstFieldTest : public KeyboardTest, public ::testing::WithParamInterface<FirstFieldCase>
{
};

TEST_P(FirstFieldTest, ScreenOpensWithTheFocusOnItsFirstField)
{
    start();
    // From another screen, so that every case is a change of screen.
    click(std::string(GetParam().button) == "aboutToolButton" ? "settingsToolButton" : "aboutToolButton");
    click(GetParam().button);
    QCoreApplication::processEvents();
    ASSERT_EQ(currentPage(), GetParam().page);
    EXPECT_EQ(nameOf(focused()), GetParam().focus);
    if (const QString keep = qEnvironmentVariable("QUORVEL_SHOTS_DIR"); !keep.isEmpty()) {
        QDir().mkpath(keep);
        EXPECT_TRUE(form->grab().save(keep + "/focus_" + GetParam().page + ".png"));
    }
    // Typing goes there at once.
    if (auto* field = qobject_cast<QLineEdit*>(focused())) {
        QTest::keyClicks(field, "abc");
        EXPECT_EQ(field->text(), "abc");
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstFieldTest,
                         ::testing::Values(FirstFieldCase {"encryptToolButton", "encryptPage", "encryptChooserButton"},
                                           FirstFieldCase {"decryptToolButton", "decryptPage", "decryptChooserButton"},
                                           FirstFieldCase {"homeButton", "startPage", "encryptButton"},
                                           FirstFieldCase {"contactsToolButton", "contactsPage", "addContactButton"},
                                           FirstFieldCase {"settingsToolButton", "settingsPage", "userSettingsButton"},
                                           // A page of text only: its scroll area, so the arrow keys scroll it.
                                           FirstFieldCase {"aboutToolButton", "infoPage", "InfoScroll"}),
                         [](const auto& info) { return std::string(info.param.button); });

// The search box takes the keys when the chooser opens: typing narrows the list at once.
TEST_F(KeyboardTest, ContactChooserOpensWithItsSearchFocused)
{
    start();
    ASSERT_TRUE(form->store()->contacts().addContact({"Bob", "Builder", "Acme", "bob", "bob-pw", 0}));
    ASSERT_TRUE(form->store()->contacts().addContact({"Carol", "Singer", "", "carol", "carol-pw", 0}));
    form->store()->contacts().refreshContactList(*chooserList()->contactModel());
    for (const char* screen : {"encryptToolButton", "decryptToolButton"}) {
        SCOPED_TRACE(screen);
        click(screen);
        click(screen == std::string("encryptToolButton") ? "encryptChooserButton" : "decryptChooserButton");
        quorvel::ui::ContactListView* list = chooserList();
        ASSERT_TRUE(list->isVisible()) << dialogs.log.join('\n').toStdString();
        ASSERT_EQ(focused(), list->searchBox()) << nameOf(focused());
        QTest::keyClicks(focused(), "caro");
        EXPECT_EQ(list->model()->rowCount(), 1);
        control<quorvel::ui::ContactChooserDrawer>("contactChooserDrawer")->hideDrawer();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Tab chain

// Whether the user operates it: a button, a link, a field or a list. Drop targets refuse the focus on purpose; each
// has a button beside it that does the same.
bool isControl(const QWidget* widget)
{
    const bool operable = qobject_cast<const quorvel::ui::ActionButton*>(widget)
        || qobject_cast<const quorvel::ui::ClickableLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget)
        || qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractItemView*>(widget);
    return operable && widget->focusPolicy() != Qt::NoFocus;
}

struct TabChainCase
{
    const char* name;
    // The clicks that lead to the screen, then the sub-page of the contacts screen when one is meant.
    std::vector<const char*> clicks;
    int contactType = -1;
    // A screen the window reaches only through work (a result, sharing), shown directly.
    const char* shownPage = nullptr;
};

class TabChainTest : public KeyboardTest, public ::testing::WithParamInterface<TabChainCase>
{
};

// Tab from the first field goes round every shown control of the screen and the tool bar, and stops at nothing hidden:
// not at another screen's controls, a closed drawer's, or those of a section the screen does not show.
TEST_P(TabChainTest, TabReachesEveryShownControlOfTheScreenAndNothingElse)
{
    start();
    ASSERT_TRUE(form->store()->contacts().addContact({"Bob", "Builder", "Acme", "bob", "bob-pw", 0}));
    for (const char* name : GetParam().clicks) {
        click(name);
        QCoreApplication::processEvents();
    }
    if (GetParam().contactType >= 0)
        control<QComboBox>("contactTypeCombo")->setCurrentIndex(GetParam().contactType);
    if (GetParam().shownPage)
        pages()->setCurrentWidget(control(GetParam().shownPage));
    // An open drawer covers the window: Tab stays inside it.
    QWidget* drawer = control<quorvel::ui::ContactChooserDrawer>("contactChooserDrawer");
    const bool drawerOpen = drawer->isVisible();
    QWidget* screen = drawerOpen ? drawer : pages()->currentWidget();
    QWidget* toolBar = drawerOpen ? drawer : control("toolBar");
    QWidget* first = quorvel::ui::firstTabStop(screen);
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::TabFocusReason);

    QList<QWidget*> reached;
    while (!reached.contains(focused()) && reached.size() < 200) {
        QWidget* now = focused();
        ASSERT_NE(now, nullptr) << "after " << nameOf(reached.value(reached.size() - 1));
        EXPECT_TRUE(now->isVisible()) << nameOf(now);
        EXPECT_TRUE(screen->isAncestorOf(now) || toolBar->isAncestorOf(now)) << nameOf(now);
        reached << now;
        press(Qt::Key_Tab);
    }
    EXPECT_EQ(focused(), first) << "Tab does not come round to the first field but to " << nameOf(focused());

    // Tab stops at the chosen button of a group of radio buttons; the arrow keys choose among them.
    const auto reachedGroupOf = [&reached](const QWidget* widget) {
        const auto* radio = qobject_cast<const QRadioButton*>(widget);
        return radio && radio->autoExclusive()
            && std::any_of(reached.begin(), reached.end(), [radio](const QWidget* stop) {
                   return qobject_cast<const QRadioButton*>(stop) && stop->parentWidget() == radio->parentWidget();
               });
    };
    QList<QWidget*> shown = screen->findChildren<QWidget*>() + toolBar->findChildren<QWidget*>();
    for (QWidget* widget : shown) {
        if (isControl(widget) && widget->isVisible() && widget->isEnabled()) {
            EXPECT_TRUE(reached.contains(widget) || reachedGroupOf(widget))
                << nameOf(widget) << " is shown but Tab never reaches it";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TabChainTest,
                         ::testing::Values(TabChainCase {"Start", {"homeButton"}},
                                           TabChainCase {"Encrypt", {"encryptToolButton"}},
                                           TabChainCase {"Decrypt", {"decryptToolButton"}},
                                           TabChainCase {"ContactList", {"contactsToolButton"}},
                                           TabChainCase {"NewPerson", {"contactsToolButton", "addContactButton"}, 0},
                                           TabChainCase {"NewGroup", {"contactsToolButton", "addContactButton"}, 1},
                                           TabChainCase {"Settings", {"settingsToolButton"}},
                                           TabChainCase {"About", {"aboutToolButton"}},
                                           TabChainCase {"OpenChooser", {"encryptToolButton", "encryptChooserButton"}},
                                           TabChainCase {"AppSettings", {"settingsToolButton", "appSettingsButton"}},
                                           TabChainCase {"EncryptResult", {}, -1, "encryptedContentPage"},
                                           TabChainCase {"DecryptResult", {}, -1, "decryptedContentPage"},
                                           TabChainCase {"Share", {}, -1, "exportUserPage"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// Dialogs

struct DialogFocusCase
{
    const char* name;
    // Makes the dialog and names the control that should hold the focus when it is shown.
    std::function<std::pair<QDialog*, QWidget*>(quorvel::ui::IDialogs&)> make;
};

class DialogFocusTest : public ::testing::TestWithParam<DialogFocusCase>
{
};

// A dialog opens with the focus on its first input, or on its first button when it has none, so the keyboard can
// answer it at once.
TEST_P(DialogFocusTest, OpensWithTheFocusOnItsFirstInput)
{
    quorvel::test::ScriptedDialogs messages;
    const auto [dialog, expected] = GetParam().make(messages);
    std::unique_ptr<QDialog> owner(dialog);
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_EQ(nameOf(QApplication::focusWidget()), nameOf(expected));
    EXPECT_EQ(QApplication::focusWidget(), expected);
}

// A dialog that may report through the scripted messages; the expected control is found by its object name.
template <typename Dialog> DialogFocusCase dialogCase(const char* name, const char* control)
{
    return {name, [control](quorvel::ui::IDialogs& messages) -> std::pair<QDialog*, QWidget*> {
                Dialog* dialog = nullptr;
                if constexpr (std::is_constructible_v<Dialog, quorvel::ui::IDialogs&>)
                    dialog = new Dialog(messages);
                else
                    dialog = new Dialog();
                return {dialog, dialog->template findChild<QWidget*>(QLatin1String(control))};
            }};
}

// The same for a dialog whose controls are its own: the expected one is found by its object name.
template <typename Dialog> DialogFocusCase namedDialogCase(const char* name, const char* control)
{
    return {name, [control](quorvel::ui::IDialogs&) -> std::pair<QDialog*, QWidget*> {
                auto* dialog = new Dialog();
                return {dialog, dialog->template findChild<QWidget*>(QLatin1String(control))};
            }};
}

// The import dialog's own contact list opens on its search box too.
TEST(ImportDialogKeyboard, ContactListOpensWithItsSearchFocused)
{
    quorvel::test::ScriptedDialogs messages;
    quorvel::ui::ImportContactsDialog dialog(messages);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.chooseContactPassword();
    EXPECT_EQ(nameOf(QApplication::focusWidget()),
              nameOf(dialog.findChild<quorvel::ui::ContactListView*>(QStringLiteral("chooserList"))->searchBox()));
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogFocusTest,
    ::testing::Values(dialogCase<quorvel::ui::DatabasePasswordDialog>("DatabaseLogin", "passwordEdit"),
                      dialogCase<quorvel::ui::ChangeDatabasePasswordDialog>("NewDatabasePassword", "passwordEdit"),
                      dialogCase<quorvel::ui::ImportContactsDialog>("ImportContacts", "passwordEdit"),
                      dialogCase<quorvel::ui::PasswordGeneratorDialog>("PasswordGenerator", "passwordEdit"),
                      namedDialogCase<quorvel::ui::UsbCloneDialog>("UsbClone", "pathEdit"),
                      dialogCase<quorvel::ui::MissingDatabaseDialog>("MissingDatabase", "createDatabaseButton"),
                      namedDialogCase<quorvel::ui::CopyToPcDialog>("CopyToPc", "okButton")),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
