// The settings and about screens driven through their controls: each change checked on disk, in the labels of every
// page, or in what the desktop was asked to open.
#include "ContactStore.h"
#include "FileAssociation.h"
#include "SettingsFixture.h"
#include "contacts/ChangeDatabasePasswordDialog.h"
#include "dialogs/WidgetDialogs.h"
#include "settings/AboutPage.h"
#include "settings/PortableCopy.h"
#include "settings/SettingsPage.h"
#include "widgets/PasswordStrengthMeter.h"
#include "widgets/SvgIcon.h"
#include "widgets/Theme.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>

namespace {

using namespace quorvel;
using quorvel::test::iniValue;
using quorvel::test::readTextFile;
using quorvel::test::writeTextFile;

// Fixture for the settings and about screens that adds two shortcuts over the fixture's
// control<T>() lookup, which every test here uses to reach a widget by the object name it also
// prints on failure.
class SettingsPageTest : public test::SettingsFixture
{
protected:
    // Picks a language by the text shown in the box, as the user sees it, rather than by a stored
    // index.
    void chooseLanguage(const QString& language)
    {
        auto* box = control<QComboBox>("languageBox");
        const int index = box->findText(language);
        // findText gives -1 when no item shows this text. The ASSERT returns only from this
        // helper, so the calling test goes on running but is already marked failed, with the
        // missing language printed.
        ASSERT_GE(index, 0) << language.toStdString();
        // A programmatic index change emits the same currentIndexChanged signal as a choice made
        // by hand, so the page reacts just as it would to the user.
        box->setCurrentIndex(index);
    }

    // Shortcut for the text of a named label, used where whole pages of labels are compared.
    QString labelText(const char* name) { return control<QLabel>(name)->text(); }
};

// ---------------------------------------------------------------------------------------------------------------
// Language

TEST_F(SettingsPageTest, ChosenLanguageRelabelsEveryPageAndIsSavedAtOnce)
{
    startReady();
    openSettings();
    // The page is checked before the choice because the box is ignored while any other page shows,
    // as the next test proves.
    ASSERT_EQ(currentPage(), "settingsPage");
    chooseLanguage(QStringLiteral("deutsch"));

    // Expected strings come from the same text table the window uses, looked up for German by id,
    // so the test never hard-codes translated wording.
    const auto german = [this](TextId number) { return lang.getText(QStringLiteral("deutsch"), number); };
    EXPECT_EQ(form->settings()->language(), "deutsch");
    // The choice is in memory and in the settings file at once, with no save step or restart in
    // between.
    EXPECT_EQ(iniValue(settingsFile(), "language"), "deutsch");
    // One control of each page, the toolbar hints and the lines built from texts.
    struct Expected
    {
        const char* control;
        int number;
    };
    // Raw text numbers are cast to TextId. Each label is compared with the trimmed text, because
    // labels hold the text without surrounding spaces while the table entry may carry them.
    for (const Expected& expected :
         {Expected {"encryptLabel", 21}, Expected {"encryptTitleLabel", 21}, Expected {"decryptTitleLabel", 22},
          Expected {"contactsTitle", 23}, Expected {"settingsTitle", 25}, Expected {"cipherTitle", 122},
          Expected {"appSettingsButtonLabel", 161}, Expected {"pleaseWaitLabel", 36}})
        EXPECT_EQ(labelText(expected.control), german(static_cast<TextId>(expected.number)).trimmed())
            << expected.control;
    EXPECT_EQ(control<QCheckBox>("deleteAtStartBox")->text(), german(TextId::DeleteDecryptedAtStart));
    EXPECT_EQ(control<quorvel::ui::ActionButton>("settingsToolButton")->toolTip(), german(TextId::Settings));
    EXPECT_EQ(labelText("ownUserIdLabel"), german(TextId::UserId));
    EXPECT_EQ(control<QPushButton>("saveIdentityButton")->text(), german(TextId::Save));
    // The status bar line holds more than the installation type, so only its ending is compared.
    EXPECT_TRUE(control<QLabel>("statusBarLabel")->text().endsWith(german(TextId::LocalInstallation)));
    EXPECT_EQ(labelText("installationTypeLink"), german(TextId::LocalInstallation));
    EXPECT_EQ(control<QComboBox>("languageBox")->accessibleName(), german(TextId::Language));
    // The first-run language box is kept in step with the settings box, so a later first run would
    // start in German too.
    EXPECT_EQ(control<QComboBox>("firstRunLanguageBox")->currentText(), "deutsch");

    // After a restart the language can only come from the saved file, which proves the save was
    // real.
    restart();
    EXPECT_EQ(form->settings()->language(), "deutsch");
    EXPECT_EQ(labelText("settingsTitle"), german(TextId::Settings));
    EXPECT_EQ(control<QComboBox>("languageBox")->currentText(), "deutsch");
}

TEST_F(SettingsPageTest, LanguageBoxIsSilentWhileAnotherPageShows)
{
    startReady();
    // startReady leaves a page other than settings showing. The change of the hidden box must
    // leave both the memory and the file at the default english.
    chooseLanguage(QStringLiteral("italiano"));
    EXPECT_EQ(form->settings()->language(), "english");
    EXPECT_EQ(iniValue(settingsFile(), "language"), "english");
}

// ---------------------------------------------------------------------------------------------------------------
// Appearance

class AppearanceTest : public SettingsPageTest
{
protected:
    // The desktop scheme is process-wide Theme state. It is saved here so this test's changes do
    // not leak into later tests.
    void SetUp() override
    {
        SettingsPageTest::SetUp();
        m_desktop = ui::Theme::desktopScheme();
    }
    void TearDown() override
    {
        // The desktop scheme is restored and the forced appearance cleared before the base fixture
        // tears down, so the next test starts from the desktop's own scheme.
        ui::Theme::setDesktopScheme(m_desktop);
        ui::Theme::applyAppearance(std::nullopt);
        SettingsPageTest::TearDown();
    }

    // Steps through the box with the keyboard, as a user does, until the choice shows.
    void choose(data::Appearance appearance)
    {
        // findData looks the item up by its stored Appearance value, not by the translated text,
        // so this works in every language.
        auto* box = control<QComboBox>("appearanceBox");
        const int wanted = box->findData(static_cast<int>(appearance));
        ASSERT_GE(wanted, 0);
        box->setFocus();
        // Each key press moves one step toward the wanted index, so the loop always ends. For
        // example, from index 0 to wanted 2 it sends Down twice and so passes through every choice
        // in between, as a user would.
        while (box->currentIndex() != wanted)
            QTest::keyClick(box, box->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    }

    // A pixel of the window as drawn, at a point of one of its controls.
    QColor drawnAt(QWidget* inside, QPoint point)
    {
        // The whole window is grabbed as drawn, and the point is mapped from the control's
        // coordinates into the window's. The window must be shown and sized first, as the tests
        // below do.
        const QImage image = form->grab().toImage();
        return image.pixelColor(inside->mapTo(form.get(), point));
    }
    QColor pageGround()
    {
        // Samples 4 pixels in from the page's bottom-left corner, where nothing but the page
        // background is drawn.
        return drawnAt(control<quorvel::ui::SettingsPage>("settingsPage"),
                       QPoint(4, control<quorvel::ui::SettingsPage>("settingsPage")->height() - 4));
    }
    QColor cardGround()
    {
        QWidget* card = control<QWidget>("appearanceBlock");
        // The card sits in a scroll area; it is scrolled into view first, or the grab would show
        // whatever covers that spot.
        control<QScrollArea>("appSettingsScroll")->ensureWidgetVisible(card);
        // Samples 24 pixels in from the card's right edge at half its height, a point on the
        // card's own background.
        return drawnAt(card, QPoint(card->width() - 24, card->height() / 2));
    }

    // Desktop scheme as found at SetUp, restored in TearDown.
    ui::Theme::Scheme m_desktop = ui::Theme::Scheme::Light;
};

// The window follows the choice at once, pages built before it included, and the choice is kept for the next start.
TEST_F(AppearanceTest, ChosenSchemeRecoloursTheOpenWindowAndIsSaved)
{
    startReady();
    form->resize(800, 600);
    // A shown window with a fixed size is needed for grab() to give real pixels at stable
    // positions.
    form->show();
    openSettings();
    control<ui::SlideStack>("settingsPages")->setAnimated(false); // the pictures show the page, not a slide
    click("appSettingsButton");
    // A fresh settings file starts by following the desktop.
    EXPECT_EQ(control<QComboBox>("appearanceBox")->currentData().toInt(),
              static_cast<int>(data::Appearance::FollowDesktop));
    EXPECT_EQ(control<QComboBox>("appearanceBox")->currentText(), text(TextId::FollowDesktop));
    // Read with its current choice, the box is labelled by its title for assistive technology.
    EXPECT_EQ(control<QLabel>("appearanceTitle")->buddy(), control<QComboBox>("appearanceBox"));
    // Exact light background colour; the dark checks below use lightness bounds instead, so they
    // do not tie the test to one dark shade.
    EXPECT_EQ(pageGround(), QColor(0xF5, 0xF5, 0xF5));
    // Both icons are taken before any switch. The decrypt page's icon proves that pages built at
    // start recolour too, not only the page open now.
    auto* dropIcon = control<ui::SvgIcon>("packageDropIcon"); // on the decrypt page, built at start
    auto* wipeIcon = control<ui::SvgIcon>("wipeButton_Icon");
    // The light ink of the wipe icon is kept to compare the dark ink with it and to check that
    // going back to light restores it exactly.
    const QColor lightInk = wipeIcon->colour();

    choose(data::Appearance::Dark);
    EXPECT_EQ(form->settings()->appearance(), data::Appearance::Dark);
    // The file stores the choice as a word, here "dark", under the Appearance key.
    EXPECT_EQ(iniValue(settingsFile(), "Appearance"), "dark");
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 60);
    EXPECT_LT(pageGround().lightness(), 60);
    EXPECT_LT(cardGround().lightness(), 70);
    EXPECT_GT(cardGround().lightness(), pageGround().lightness()) << "cards stand out from the ground";
    // The dark ink must be more than 60 lightness units brighter than the light ink, so that it
    // reads on a dark ground.
    EXPECT_GT(wipeIcon->colour().lightness(), lightInk.lightness() + 60) << "blue icons readable on dark";
    // The drop icon takes the dark scheme's muted colour.
    EXPECT_EQ(dropIcon->colour(), ui::Theme::colours(ui::Theme::Scheme::Dark).muted);

    choose(data::Appearance::Light);
    // Returning to light restores every colour exactly, which shows that no dark value lingers.
    EXPECT_EQ(iniValue(settingsFile(), "Appearance"), "light");
    EXPECT_EQ(pageGround(), QColor(0xF5, 0xF5, 0xF5));
    EXPECT_EQ(cardGround(), QColor(Qt::white));
    EXPECT_EQ(wipeIcon->colour(), lightInk);
    EXPECT_EQ(dropIcon->colour(), QColor(0xA9, 0xB6, 0xC8));

    choose(data::Appearance::Dark);
    // Dark is chosen again before the restart, so the restarted window must come up dark from the
    // file alone, with its icons already in the dark ink.
    restart();
    EXPECT_EQ(ui::Theme::scheme(), ui::Theme::Scheme::Dark);
    EXPECT_EQ(control<QComboBox>("appearanceBox")->currentData().toInt(), static_cast<int>(data::Appearance::Dark));
    EXPECT_EQ(control<ui::SvgIcon>("wipeButton_Icon")->colour(), ui::Theme::colours(ui::Theme::Scheme::Dark).ink);
}

// Following the desktop, the window changes when the desktop does; a forced choice ignores the desktop.
TEST_F(AppearanceTest, FollowingTheDesktopTakesItsChangesWhileOpen)
{
    // The desktop is set to light before start, so following it begins light and the dark switch
    // below is a real change.
    ui::Theme::setDesktopScheme(ui::Theme::Scheme::Light);
    startReady();
    form->resize(800, 600);
    form->show();
    openSettings();
    control<ui::SlideStack>("settingsPages")->setAnimated(false);
    click("appSettingsButton");

    // Still following the desktop, a change of the desktop scheme recolours the open window with
    // no user action.
    ui::Theme::setDesktopScheme(ui::Theme::Scheme::Dark);
    EXPECT_LT(pageGround().lightness(), 60);
    choose(data::Appearance::Light);
    EXPECT_EQ(pageGround(), QColor(0xF5, 0xF5, 0xF5));
    // The desktop is toggled through light back to dark, so a forced light choice must ignore
    // every desktop change, not only the first.
    ui::Theme::setDesktopScheme(ui::Theme::Scheme::Light);
    ui::Theme::setDesktopScheme(ui::Theme::Scheme::Dark);
    EXPECT_EQ(pageGround(), QColor(0xF5, 0xF5, 0xF5)) << "forced light stays light";
    // Going back to following the desktop saves "desktop" and takes the desktop's current dark
    // scheme at once.
    choose(data::Appearance::FollowDesktop);
    EXPECT_EQ(iniValue(settingsFile(), "Appearance"), "desktop");
    EXPECT_LT(pageGround().lightness(), 60);
}

// ---------------------------------------------------------------------------------------------------------------
// The user's own identity

class IdentityTest : public SettingsPageTest
{
protected:
    // Shortcut for one of the identity form's line edits by name.
    QLineEdit* field(const char* name) { return control<QLineEdit>(name); }
    void retype(const char* name, const QString& value)
    {
        QLineEdit* edit = field(name);
        // Clears by selecting all and deleting, then types key by key, so the edit sees real
        // editing as from a keyboard. An empty value leaves the field blank.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, value);
    }
    // A field counts as marked when its styleLookup property says "fieldError"; any other value,
    // or none, counts as unmarked.
    bool marked(const char* name) { return field(name)->property("styleLookup").toString() == "fieldError"; }
};

// A user without an organisation had no user ID and could change nothing after the first run: every package and
// shared file then carried an empty place in its name. Now the settings propose one from the names and keep what
// the user saves.
TEST_F(IdentityTest, AUserWithoutAnOrganisationSetsNameEmailAndUserId)
{
    startReady();
    // Messages logged during start are dropped, so the empty-log check after saving counts only
    // what the save itself raised.
    dialogs.log.clear();
    openSettings();
    click("userSettingsButton");
    EXPECT_EQ(field("ownFirstNameEdit")->text(), "Ada");
    EXPECT_EQ(field("ownLastNameEdit")->text(), "Lovelace");
    EXPECT_EQ(field("ownEmailEdit")->text(), "ada@example.org");
    // With no organisation the ID is proposed from the first and last names, and the field stays
    // editable.
    EXPECT_EQ(field("ownUserIdEdit")->text(), "ada_lovelace") << "proposed from the names";
    EXPECT_FALSE(field("ownUserIdEdit")->isReadOnly());
    EXPECT_EQ(labelText("ownUserIdHint"), text(TextId::ProposedUserId));
    // The proposal is only shown. Both the in-memory user and the file still have no ID until Save
    // is pressed.
    EXPECT_TRUE(form->settings()->user().userId().isEmpty()) << "a proposal is not saved by looking at it";
    EXPECT_FALSE(iniValue(settingsFile(), "UserId"));

    retype("ownFirstNameEdit", "Augusta Ada");
    retype("ownEmailEdit", "ada@analytical.example");
    retype("ownUserIdEdit", "ada_l");
    click("saveIdentityButton");
    // A valid save raises no dialog at all; on failure the log is printed.
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.log.join('\n').toStdString();
    EXPECT_EQ(iniValue(settingsFile(), "Firstname"), "Augusta Ada");
    EXPECT_EQ(iniValue(settingsFile(), "Email"), "ada@analytical.example");
    EXPECT_EQ(iniValue(settingsFile(), "UserId"), "ada_l");
    EXPECT_EQ(form->settings()->user().userId(), "ada_l");
    EXPECT_EQ(labelText("identityStatus"), text(TextId::DetailsSaved));

    restart();
    openSettings();
    EXPECT_EQ(field("ownFirstNameEdit")->text(), "Augusta Ada");
    EXPECT_EQ(field("ownUserIdEdit")->text(), "ada_l");
    // Once an ID has been saved the hint no longer calls it proposed but optional.
    EXPECT_EQ(labelText("ownUserIdHint"), text(TextId::OptionalUserId));
    EXPECT_EQ(form->settings()->user().userId(), "ada_l");
}

TEST_F(IdentityTest, WhatIsMissingOrWrongIsMarkedNamedAndNotSaved)
{
    // One invalid form per case, with the fields that must carry the error mark and the text
    // numbers of the reasons, in order.
    struct Case
    {
        const char* what;
        QString email;
        QString userId;
        QStringList markedFields;
        QStringList reasons;
    };
    // With two reasons, as in the last case, the expected message is both texts joined by a blank
    // line of CR LF pairs.
    const QList<Case> cases {
        {"full stop in the ID", "ada@example.org", "ada.l", {"ownUserIdEdit"}, {"494"}},
        {"blank e-mail", " ", "ada_l", {"ownEmailEdit"}, {"8"}},
        {"both", "", "a b", {"ownEmailEdit", "ownUserIdEdit"}, {"8", "494"}},
    };
    startReady();
    openSettings();
    // The file's bytes before any failing save. Every case must leave them exactly as they were.
    const QString before = readTextFile(settingsFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case, so each failing save must raise exactly one message.
        dialogs.messages.clear();
        retype("ownEmailEdit", c.email);
        retype("ownUserIdEdit", c.userId);
        click("saveIdentityButton");
        // All four fields are checked in every case, so a mark must also clear from a field that
        // the previous case had marked.
        for (const char* name : {"ownFirstNameEdit", "ownLastNameEdit", "ownEmailEdit", "ownUserIdEdit"})
            EXPECT_EQ(marked(name), c.markedFields.contains(QLatin1String(name))) << name;
        ASSERT_EQ(dialogs.messages.size(), 1);
        QStringList reasons;
        for (const QString& number : c.reasons)
            reasons << text(number.toInt());
        EXPECT_EQ(dialogs.messages.first().text, reasons.join("\r\n\r\n"));
        EXPECT_EQ(readTextFile(settingsFile()), before);
        // A rejected save leaves the in-memory e-mail as loaded, even though the field shows
        // another value.
        EXPECT_EQ(form->settings()->user().email(), "ada@example.org");
    }
    // A blank ID is no ID: saved as none, and the names are proposed again.
    retype("ownEmailEdit", "ada@example.org");
    // Spaces only: the ID counts as blank, so it is neither marked nor written.
    retype("ownUserIdEdit", "   ");
    click("saveIdentityButton");
    EXPECT_FALSE(marked("ownUserIdEdit"));
    EXPECT_FALSE(iniValue(settingsFile(), "UserId"));
    EXPECT_TRUE(form->settings()->user().userId().isEmpty());
}

TEST_F(IdentityTest, AnOrganisationsUserIdIsShownAndKept)
{
    // organisation.ini in the program folder assigns both the company name and the user ID.
    writeTextFile(programFolder() + "/organisation.ini", "[Organisation]\nCompany=Analytical\nUserId=acme-ada\n");
    startReady();
    openSettings();
    EXPECT_EQ(field("ownUserIdEdit")->text(), "acme-ada");
    // An assigned ID is read-only, and its hint says it was assigned.
    EXPECT_TRUE(field("ownUserIdEdit")->isReadOnly());
    EXPECT_EQ(labelText("ownUserIdHint"), text(TextId::AssignedUserId));
    EXPECT_EQ(labelText("userInfoLabel"), "Analytical");

    // setText ignores read-only, so the field is changed behind the user's back. The save must
    // still keep the organisation's ID.
    field("ownUserIdEdit")->setText("mine");
    retype("ownLastNameEdit", "King");
    click("saveIdentityButton");
    EXPECT_EQ(iniValue(settingsFile(), "Lastname"), "King");
    // The assigned ID never goes into the user's settings file. It stays in organisation.ini
    // alone, and the field is put back to it.
    EXPECT_FALSE(iniValue(settingsFile(), "UserId"));
    EXPECT_EQ(form->settings()->user().userId(), "acme-ada");
    EXPECT_EQ(field("ownUserIdEdit")->text(), "acme-ada");
}

// ---------------------------------------------------------------------------------------------------------------
// Shredder flags

TEST_F(SettingsPageTest, ShredderFlagsAreSavedAndHonouredAtTheNextStartAndExit)
{
    startReady();
    openSettings();
    control<QCheckBox>("deleteAtStartBox")->click();
    // Each tick is written at once. The exit flag reads "0" here because only the start flag has
    // been ticked so far.
    EXPECT_EQ(iniValue(settingsFile(), "DeleteAtStartup"), "1");
    EXPECT_EQ(iniValue(settingsFile(), "DeleteAtExit"), "0");
    control<QCheckBox>("deleteAtExitBox")->click();
    EXPECT_EQ(iniValue(settingsFile(), "DeleteAtExit"), "1");

    // Exit wipes the decrypted files.
    writeTextFile(decryptedDir() + "/peer/secret.txt");
    // Closing the window is the exit that triggers the wipe.
    form->close();
    EXPECT_FALSE(QFileInfo::exists(decryptedDir() + "/peer/secret.txt"));

    // The next start shows both flags and wipes again.
    writeTextFile(decryptedDir() + "/peer/later.txt");
    restart();
    EXPECT_TRUE(control<QCheckBox>("deleteAtStartBox")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("deleteAtExitBox")->isChecked());
    // Worker threads are joined before the check, so any wipe started in the background at
    // start-up has finished.
    WorkerThreads::joinAll();
    EXPECT_FALSE(QFileInfo::exists(decryptedDir() + "/peer/later.txt"));

    // Switched off, the exit leaves the files alone.
    openSettings();
    // Unticked again and written as "0", so this exit must leave the new file in place.
    control<QCheckBox>("deleteAtExitBox")->click();
    EXPECT_EQ(iniValue(settingsFile(), "DeleteAtExit"), "0");
    writeTextFile(decryptedDir() + "/peer/kept.txt");
    form->close();
    EXPECT_TRUE(QFileInfo::exists(decryptedDir() + "/peer/kept.txt"));
}

// Every switch of the page is written at once and the window hears of it; a settings file that cannot be written
// says what failed and where, while the switch keeps the user's choice for the save at exit.
TEST_F(SettingsPageTest, EverySwitchIsSavedAtOnceOrTheFailureIsShown)
{
    struct Case
    {
        const char* box;
        const char* key;
    };
    // Each switch on the page with the settings key it must write.
    const Case cases[] = {{"deleteAtStartBox", "DeleteAtStartup"},
                          {"deleteAtExitBox", "DeleteAtExit"},
                          {"sealOutputBox", "SealOutput"},
                          {"requireSealBox", "RequireSeal"}};
    startReady();
    openSettings();
    QSignalSpy changed(control<ui::SettingsPage>("settingsPage"), &ui::SettingsPage::settingsChanged);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        auto* box = control<QCheckBox>(c.box);
        // The state before the click decides the expected value: a box that was ticked must now
        // write "0", an unticked one "1".
        const bool before = box->isChecked();
        box->click();
        EXPECT_EQ(iniValue(settingsFile(), c.key), before ? "0" : "1");
    }
    // One settingsChanged signal per click, four in all.
    EXPECT_EQ(changed.size(), 4);

    // A folder where the file should be: the rename over it fails.
    ASSERT_TRUE(QFile::remove(settingsFile()));
    // A directory now takes the settings file's path, so the next write cannot put a file there.
    ASSERT_TRUE(QDir().mkpath(settingsFile()));
    control<QCheckBox>("deleteAtExitBox")->click();
    // The failure is shown once, and its text contains the settings folder, so the user learns
    // where the write failed.
    ASSERT_EQ(dialogs.plainMessages.size(), 1);
    EXPECT_TRUE(dialogs.plainMessages.last().contains(settingsFolder())) << dialogs.plainMessages.last().toStdString();
    // The in-memory flag still follows the box, so the choice is not lost although the file could
    // not be written.
    EXPECT_EQ(form->settings()->deleteAtExit(), control<QCheckBox>("deleteAtExitBox")->isChecked());
    // The window hears of the change even when the write failed, making five signals.
    EXPECT_EQ(changed.size(), 5);
}

// The contact database tools of the settings screen back the database up, and offer a new one only after asking.
TEST_F(SettingsPageTest, DatabaseToolsBackUpAndAskBeforeANewDatabase)
{
    startReady();
    openSettings();
    click("appSettingsButton");
    click("backupDatabaseButton");
    // The backup file name is derived from today's date and placed under Backup in the documents
    // folder.
    const QString backup = documentsRoot() + "/Backup/" + data::ContactExchange::backupFileName(QDate::currentDate());
    EXPECT_TRUE(QFileInfo::exists(backup));
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.messages.last().title, text(TextId::BackupDatabase));

    // Reads the contact database whole. A file that cannot be opened gives an empty array, so the
    // next check also proves the database exists.
    const auto contactsBytes = [this] {
        QFile file(settingsFolder() + "/contacts.db");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = contactsBytes();
    ASSERT_FALSE(before.isEmpty());
    // Both the button and the link must ask first. Answering No must leave the database unchanged,
    // byte for byte.
    for (const char* control : {"newDatabaseButton", "newDatabaseLink"}) {
        SCOPED_TRACE(control);
        const qsizetype asked = dialogs.messages.size();
        // The answer is queued before the click, because the question is asked inside the click.
        dialogs.answerMessage(false);
        click(control);
        ASSERT_EQ(dialogs.messages.size(), asked + 1);
        EXPECT_EQ(dialogs.messages.last().title, text(TextId::CreateNewDatabase));
        EXPECT_EQ(contactsBytes(), before) << "No keeps the database";
    }
}

// A settings file that cannot be read ends the start with its name and the reason; it is not taken for a first run,
// whose save would replace it.
TEST_F(SettingsPageTest, UnreadableSettingsFileEndsTheStartWithItsCause)
{
    // A directory at the settings file's path makes the file unreadable before the program ever
    // starts.
    ASSERT_TRUE(QDir().mkpath(settingsFile()));
    // start() is used, not startReady(), since this start is expected to stop short of the ready
    // state.
    start();
    EXPECT_TRUE(form->startFailed());
    ASSERT_EQ(dialogs.plainMessages.size(), 1);
    // The message begins with a fixed English prefix and the file's path; the reason that follows
    // the colon is not compared.
    EXPECT_TRUE(dialogs.plainMessages.last().startsWith("cannot read the settings file " + settingsFile() + ": "))
        << dialogs.plainMessages.last().toStdString();
    EXPECT_NE(currentPage(), "firstRunPage");
    // The directory is still there, so nothing was written over it as a first run would have done.
    EXPECT_TRUE(QFileInfo(settingsFile()).isDir());
}

// ---------------------------------------------------------------------------------------------------------------
// Wipe now

struct WipeCase
{
    // Number of decrypted files to create.
    int files;
    // Whether the wipe is expected to show a wait window.
    bool waitWindow;
};

// gtest finds this overload for the parameter type and prints only the file count when a case
// fails.
void PrintTo(const WipeCase& wipeCase, std::ostream* out)
{
    *out << wipeCase.files << " files";
}

class WipeNowTest : public SettingsPageTest, public ::testing::WithParamInterface<WipeCase>
{
};

TEST_P(WipeNowTest, AsksThenWipesEveryFileAndSaysSo)
{
    const WipeCase wipeCase = GetParam();
    startReady();
    // The folder is made even for zero files, since a missing folder skips the question entirely,
    // as the test after this shows.
    QDir().mkpath(decryptedDir());
    for (int i = 0; i < wipeCase.files; ++i)
        writeTextFile(decryptedDir() + QStringLiteral("/peer%1/file%2.txt").arg(i % 2).arg(i));
    openSettings();
    dialogs.answerMessage(true);
    click("wipeButton");

    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().title, text(TextId::DeleteFiles));
    EXPECT_EQ(dialogs.messages.first().text, text(TextId::DeleteDecryptedQuestion));
    EXPECT_EQ(dialogs.messages.first().okText, text(TextId::Yes));
    EXPECT_EQ(dialogs.messages.first().cancelText, text(TextId::No));
    // In these cases only the 5-file wipe shows a wait window, with its title and line. The 0 and
    // 1 file wipes show none.
    if (wipeCase.waitWindow)
        EXPECT_EQ(dialogs.waits,
                  (QList<QStringList> {{text(TextId::PleaseWait), text(TextId::DecryptedFilesBeingDeleted)}}));
    else
        EXPECT_TRUE(dialogs.waits.isEmpty());
    // Every wait window that was opened has been closed again.
    EXPECT_EQ(dialogs.openWaitWindows, 0);
    EXPECT_EQ(dialogs.infos, QStringList {text(TextId::AllFilesDeleted)});
    // On failure the leftover entries are listed. The decrypted folder itself must remain, empty.
    EXPECT_TRUE(QDir(decryptedDir()).isEmpty())
        << QDir(decryptedDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join(' ').toStdString();
    EXPECT_TRUE(QFileInfo(decryptedDir()).isDir());
    // The wipe button stays reachable with Tab after the wipe.
    EXPECT_TRUE(control<quorvel::ui::SettingsPage>("settingsPage")->findChild<QWidget*>("wipeButton")->focusPolicy()
                & Qt::TabFocus);
}

// Test names become Files0, Files1 and Files5, one per file count.
INSTANTIATE_TEST_SUITE_P(Files, WipeNowTest,
                         ::testing::Values(WipeCase {0, false}, WipeCase {1, false}, WipeCase {5, true}),
                         [](const auto& info) { return "Files" + std::to_string(info.param.files); });

TEST_F(SettingsPageTest, WipeNowAnsweredNoOrWithoutFolderWipesNothing)
{
    startReady();
    writeTextFile(decryptedDir() + "/peer/a.txt");
    openSettings();
    // Answering No leaves the file and reports nothing.
    dialogs.answerMessage(false);
    click("wipeButton");
    EXPECT_TRUE(QFileInfo::exists(decryptedDir() + "/peer/a.txt"));
    EXPECT_TRUE(dialogs.infos.isEmpty());

    QDir(decryptedDir()).removeRecursively();
    // Without the folder no question is asked, so the count stays at the one from the first click.
    click("wipeButton");
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.infos.isEmpty());
}

TEST_F(SettingsPageTest, WipeThatLeavesFilesBehindSaysSo)
{
    ui::MainWindowOptions opts = options();
    // wipeFolder reports failure for every folder, so each wipe counts as incomplete whatever
    // happens on disk.
    opts.wipeFolder = [](const QString&) { return false; };
    writeSettings();
    dialogs.answerNewPassword(QStringLiteral("secret"));
    // The settings and the password answer are prepared by hand because the altered options must
    // reach start().
    start(opts);
    for (int i = 0; i < 3; ++i)
        writeTextFile(decryptedDir() + QStringLiteral("/f%1").arg(i));
    openSettings();
    dialogs.answerMessage(true);
    click("wipeButton");
    // The user is told that not every file was deleted, and the wait window is closed even after
    // the failure.
    EXPECT_EQ(dialogs.infos, QStringList {text(TextId::NotAllFilesDeleted)});
    EXPECT_EQ(dialogs.openWaitWindows, 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Folders

TEST_F(SettingsPageTest, FolderLinksOpenExistingFoldersOnly)
{
    startReady();
    openSettings();
    click("documentsFolderLink");
    click("settingsFolderLink");
    click("showDecryptedFilesButton");
    // Without a file manager on the bus the folder that holds each item is opened.
    EXPECT_EQ(openedUrls,
              (QStringList {QUrl::fromLocalFile(m_root.path() + "/Documents").toString(),
                            QUrl::fromLocalFile(m_root.path() + "/AppData/Quorvel").toString(),
                            QUrl::fromLocalFile(documentsRoot()).toString()}));

    openedUrls.clear();
    // Once the decrypted folder is gone its button opens nothing.
    QDir(decryptedDir()).removeRecursively();
    click("showDecryptedFilesButton");
    EXPECT_TRUE(openedUrls.isEmpty());
}

TEST_F(SettingsPageTest, ChangedDocumentsFolderHoldsTheWorkingFoldersAndIsSaved)
{
    startReady();
    openSettings();
    // An empty answer stands for a cancelled folder chooser and leaves the folder unchanged.
    dialogs.answerFolder(QString());
    click("changeDocumentsFolderButton");
    EXPECT_EQ(form->settings()->paths().documentsDir(), documentsRoot());

    const QString chosen = m_root.path() + "/Elsewhere";
    QDir().mkpath(chosen);
    dialogs.answerFolder(chosen);
    click("changeDocumentsFolderButton");
    EXPECT_EQ(dialogs.chooserTitles.last(), text(TextId::SaveFilesIn));
    EXPECT_EQ(form->settings()->paths().documentsDir(), chosen);
    EXPECT_EQ(labelText("documentsPath"), chosen);
    EXPECT_EQ(iniValue(settingsFile(), "Root"), chosen);
    // Every working subfolder is created below the new folder at once.
    for (const char* folder : {"Backup", "Decrypted", "Encrypted", "ExportDB", "Incoming", "Temp"})
        EXPECT_TRUE(QFileInfo(chosen + '/' + folder).isDir()) << folder;
    // The restart reads the new folder back from the Root key.
    restart();
    EXPECT_EQ(form->settings()->paths().documentsDir(), chosen);
}

// Packages, backups and exports in the previous documents folder are offered for moving; "Leave them" keeps them
// there, "Move files" moves them below the new folder and says how many went.
TEST_F(SettingsPageTest, ChangedDocumentsFolderOffersToMoveWhatThePreviousOneHolds)
{
    startReady();
    openSettings();
    const QStringList kept
        = {"Encrypted/2024-05-01_anna-bob_msg.aes", "Backup/contacts.bak", "Incoming/bob/2024-05-01_bob-anna_msg.aes"};
    // Writes each file with its own name as content. An ASSERT here returns only from the lambda.
    const auto writeAll = [&kept](const QString& root) {
        for (const QString& name : kept) {
            QDir().mkpath(QFileInfo(root + '/' + name).absolutePath());
            QFile file(root + '/' + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8());
        }
    };
    writeAll(documentsRoot());
    const QString elsewhere = m_root.path() + "/Elsewhere";
    const QString third = m_root.path() + "/Third";
    QDir().mkpath(elsewhere);
    QDir().mkpath(third);

    dialogs.answerFolder(elsewhere);
    // No is queued for the move question, so the first change only switches the folder.
    dialogs.answerMessage(false);
    click("changeDocumentsFolderButton");
    ASSERT_EQ(dialogs.messages.size(), 1);
    // The question starts with the count of the three files found below the previous folder.
    EXPECT_TRUE(dialogs.messages.last().text.startsWith(text(TextId::MoveDocumentsQuestion).arg(3)))
        << dialogs.messages.last().text.toStdString();
    EXPECT_EQ(dialogs.messages.last().okText, text(TextId::MoveFiles));
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(documentsRoot() + '/' + name)) << name.toStdString();
    EXPECT_TRUE(dialogs.plainMessages.isEmpty());

    // The same three files now lie below the current folder, and the next change answers Yes.
    writeAll(elsewhere);
    dialogs.answerFolder(third);
    dialogs.answerMessage(true);
    click("changeDocumentsFolderButton");
    ASSERT_EQ(dialogs.messages.size(), 2);
    // The second line of the last wait window is compared with the FilesNotMoved text.
    EXPECT_EQ(dialogs.waits.last().value(1), text(TextId::FilesNotMoved));
    ASSERT_FALSE(dialogs.plainMessages.isEmpty());
    // The report gives the number moved, 3, and each file is now below the third folder and gone
    // from the second.
    EXPECT_EQ(dialogs.plainMessages.last(), text(TextId::FilesMoved).arg(3));
    for (const QString& name : kept) {
        EXPECT_TRUE(QFileInfo::exists(third + '/' + name)) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(elsewhere + '/' + name)) << name.toStdString();
    }
    EXPECT_EQ(form->settings()->paths().documentsDir(), third);
}

TEST_F(SettingsPageTest, PortableInstallationHidesTheFolderChangeAndShowsItsMark)
{
    // A portable installation is asked for through the fixture's option.
    startReady({.portable = true});
    openSettings();
    EXPECT_TRUE(form->settings()->portable());
    EXPECT_TRUE(control("changeDocumentsFolderButton")->isHidden());
    EXPECT_FALSE(control("portableIcon")->isHidden());
    EXPECT_EQ(labelText("installationTypeLink"), text(TextId::PortableInstallation));
}

// ---------------------------------------------------------------------------------------------------------------
// Addresses

struct UpdateCase
{
    const char* language;
    const char* code;
};

void PrintTo(const UpdateCase& update, std::ostream* out)
{
    *out << update.language;
}

class UpdateAddressTest : public SettingsPageTest, public ::testing::WithParamInterface<UpdateCase>
{
};

TEST_P(UpdateAddressTest, UpdatePageCarriesVersionAndLanguageCode)
{
    // The update server comes from the Maker section of organisation.ini.
    writeTextFile(programFolder() + "/organisation.ini", "[Maker]\nUpdateServer=https://updates.maker.example/\n");
    startReady(test::Identity {QString::fromUtf8(GetParam().language)});
    openSettings();
    click("updateButton");
    click("aboutToolButton");
    click("checkUpdateButton");
    click("updatesInfoLink");
    // The address appends the program's path, id, version and language code to the server. For
    // deutsch it ends with lng=1; english, español and русский all end with lng=2.
    const QString expected
        = QStringLiteral("https://updates.maker.example/quorvel/quorvelupdates.php?AppId=2&AppVer=2.3.0.2&lng=")
        + QLatin1String(GetParam().code);
    // Three controls, on the settings page and the about page, open the same address.
    EXPECT_EQ(openedUrls, (QStringList {expected, expected, expected}));
}

INSTANTIATE_TEST_SUITE_P(Languages, UpdateAddressTest,
                         ::testing::Values(UpdateCase {"english", "2"}, UpdateCase {"deutsch", "1"},
                                           UpdateCase {"italiano", "3"}, UpdateCase {"español", "2"},
                                           UpdateCase {"русский", "2"}),
                         [](const auto& info) {
                             // The codes repeat, so the case index is appended to keep names
                             // unique: Code2_0, Code1_1, Code3_2, Code2_3, Code2_4.
                             return std::string("Code") + info.param.code + "_" + std::to_string(info.index);
                         });

struct MakerCase
{
    const char* web;
    const char* mail;
    // URL expected to open for the web entry.
    const char* openedWeb; // empty: nothing opened
    // URL expected to open for the mail entry.
    const char* openedMail; // empty: nothing opened
};

void PrintTo(const MakerCase& maker, std::ostream* out)
{
    *out << maker.web << " / " << maker.mail;
}

class MakerLinkTest : public SettingsPageTest, public ::testing::WithParamInterface<MakerCase>
{
};

TEST_P(MakerLinkTest, OnlyWebAndMailAddressesAreOpened)
{
    const MakerCase maker = GetParam();
    // The maker's web and mail entries are written as given into organisation.ini.
    writeTextFile(programFolder() + "/organisation.ini",
                  QByteArray("[Maker]\nWeb=") + maker.web + "\nMail=" + maker.mail + "\n");
    startReady();
    click("aboutToolButton");
    // A link is shown only for an address it would open.
    EXPECT_EQ(control("makerWebLink")->isHidden(), !maker.openedWeb[0]);
    EXPECT_EQ(control("makerMailLink")->isHidden(), !maker.openedMail[0]);
    EXPECT_EQ(control("makerWebButton")->isHidden(), !maker.openedWeb[0]);
    click("makerWebLink");
    // A bare mail address opens with mailto: put in front, while one that already has mailto: is
    // kept as it is.
    EXPECT_EQ(openedUrls, maker.openedWeb[0] ? QStringList {QString::fromUtf8(maker.openedWeb)} : QStringList());
    openedUrls.clear();
    click("makerMailLink");
    EXPECT_EQ(openedUrls, maker.openedMail[0] ? QStringList {QString::fromUtf8(maker.openedMail)} : QStringList());
    openedUrls.clear();
    // The home page's web button follows the same rule as the about page's link.
    click("homeButton");
    click("makerWebButton");
    EXPECT_EQ(openedUrls, maker.openedWeb[0] ? QStringList {QString::fromUtf8(maker.openedWeb)} : QStringList());
}

// Only http and https web addresses and plain or mailto mail addresses open. The other schemes,
// and mail values carrying a query, a second @, a space or nothing, open nothing.
INSTANTIATE_TEST_SUITE_P(Addresses, MakerLinkTest,
                         ::testing::Values(MakerCase {"https://maker.example/about", "team@maker.example",
                                                      "https://maker.example/about", "mailto:team@maker.example"},
                                           MakerCase {"http://maker.example", "mailto:team@maker.example",
                                                      "http://maker.example", "mailto:team@maker.example"},
                                           MakerCase {"javascript:alert(1)", "team@maker.example?bcc=all@example.org",
                                                      "", ""},
                                           MakerCase {"file:///etc/passwd", "a@b@example.org", "", ""},
                                           MakerCase {"smb://server/share", "team maker@example.org", "", ""},
                                           MakerCase {"ftp://maker.example", "", "", ""}));

// The maker's site and mail and the update page are offered only where the deployment configured them: the program
// carries no address of its own that would lead nowhere.
struct DeploymentLinksCase
{
    const char* name;
    // Text of organisation.ini, or nullptr for no file at all.
    const char* organisation; // nullptr: no organisation.ini
    bool web;
    bool mail;
    bool updatePage;
};

void PrintTo(const DeploymentLinksCase& links, std::ostream* out)
{
    *out << links.name;
}

class DeploymentLinksTest : public SettingsPageTest, public ::testing::WithParamInterface<DeploymentLinksCase>
{
};

TEST_P(DeploymentLinksTest, OnlyConfiguredLinksAndUpdatePageAreOffered)
{
    const DeploymentLinksCase links = GetParam();
    if (links.organisation)
        writeTextFile(programFolder() + "/organisation.ini", links.organisation);
    startReady();
    // The home page's web button is checked before the about page is opened.
    EXPECT_EQ(control("makerWebButton")->isHidden(), !links.web);
    click("aboutToolButton");
    EXPECT_EQ(control("makerWebLink")->isHidden(), !links.web);
    EXPECT_EQ(control("makerMailLink")->isHidden(), !links.mail);
    // A card with the heading alone would promise contact details that are not there.
    EXPECT_EQ(control("makerCard")->isHidden(), !links.web && !links.mail);
    EXPECT_EQ(control("checkUpdateButton")->isHidden(), !links.updatePage);
    EXPECT_EQ(control("updatesInfoLink")->isHidden(), !links.updatePage);
    // Without an update page the card says where new versions come from instead of pointing at a button.
    EXPECT_EQ(control("updatesNote")->isHidden(), links.updatePage);
    // The note carries its text even when it is hidden.
    EXPECT_EQ(labelText("updatesNote"), text(TextId::AppUpdatesOffline));
    EXPECT_EQ(control("updateButton")->isHidden(), !links.updatePage);
    // Every configured address here uses a .test host, so a visible label on the about page
    // containing "example" would come from the program itself.
    for (QLabel* label : control<quorvel::ui::AboutPage>("infoPage")->findChildren<QLabel*>()) {
        if (!label->isHidden()) {
            EXPECT_FALSE(label->text().contains("example")) << label->objectName().toStdString();
        }
    }
}

// Test names are the case names.
INSTANTIATE_TEST_SUITE_P(
    Deployments, DeploymentLinksTest,
    ::testing::Values(DeploymentLinksCase {"NoFile", nullptr, false, false, false},
                      DeploymentLinksCase {"NoMakerSection", "[Organisation]\nCompany=ACME\n", false, false, false},
                      DeploymentLinksCase {"UpdatePageOnly", "[Maker]\nUpdateServer=https://updates.acme.test\n", false,
                                           false, true},
                      DeploymentLinksCase {"Everything",
                                           "[Maker]\nWeb=https://acme.test\nMail=help@acme.test\n"
                                           "UpdateServer=https://acme.test\n",
                                           true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsPageTest, EveryClickableControlIsReachableByKeyboardAndNamed)
{
    startReady();
    openSettings();
    for (QWidget* page : {static_cast<QWidget*>(control<quorvel::ui::SettingsPage>("settingsPage")),
                          static_cast<QWidget*>(control<quorvel::ui::AboutPage>("infoPage"))}) {
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            // These four widget kinds count as clickable. Hidden widgets are skipped, since they
            // cannot be reached.
            const bool clickable = qobject_cast<ui::ActionButton*>(widget) || qobject_cast<ui::ClickableLabel*>(widget)
                || qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget);
            if (!clickable || widget->isHidden())
                continue;
            EXPECT_TRUE(widget->focusPolicy() & Qt::TabFocus) << widget->objectName().toStdString();
            const QString name
                = widget->accessibleName().isEmpty() ? widget->property("text").toString() : widget->accessibleName();
            EXPECT_FALSE(name.trimmed().isEmpty()) << widget->objectName().toStdString();
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// File associations

class AssociationTest : public SettingsPageTest
{
protected:
    void SetUp() override
    {
        // Machine-wide registration goes into this test's temporary folder instead of the
        // system's.
        m_previousRoot = platform::machineRegistrationRoot();
        platform::setMachineRegistrationRoot(m_machine.path());
    }
    void TearDown() override
    {
        platform::setMachineRegistrationRoot(m_previousRoot);
        // Elevation is reset and both associations removed, so registrations made by a test do not
        // outlive it.
        platform::setElevation({});
        for (bool packages : {false, true})
            packages ? platform::applyPackageFileAssociation(false) : platform::applyContactListFileAssociation(false);
    }

    // The real desktop tool, asked as a desktop session would ask it.
    static QString defaultApplication(const QString& mimeType)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A desktop name that names no known desktop environment, so xdg-mime answers from its own
        // generic lookup.
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("X-Generic"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
        // After 30 seconds a marker string is returned instead, which matches no expected desktop
        // file, so the comparison fails visibly.
        if (!process.waitForFinished(30000))
            return QStringLiteral("<xdg-mime did not finish>");
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // Ticks or unticks the box and moves the focus on, as a user leaving it does.
    void toggleAndLeave(const char* box)
    {
        // The window is made active so that moving the focus sends the box a real focus-out; the
        // change is applied only on leaving.
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        auto* check = control<QCheckBox>(box);
        check->setFocus();
        check->click();
        control("installationTypeLink")->setFocus();
        // Delivers the queued focus events before the caller checks the result.
        QApplication::processEvents();
    }

    // Path of the per-user defaults file below XDG_CONFIG_HOME.
    QString mimeApps() const { return QString::fromUtf8(qgetenv("XDG_CONFIG_HOME")) + "/mimeapps.list"; }

    QTemporaryDir m_machine;
    QString m_previousRoot;
};

TEST_F(AssociationTest, TickedBoxRegistersOnLeavingAndUntickingRemovesOnlyOurs)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()) << "xdg-utils is missing";
    // An existing default for another type, which unticking must leave untouched.
    writeTextFile(mimeApps(), "[Default Applications]\ntext/plain=editor.desktop\n");
    startReady();
    openSettings();
    RecordProperty("aes", "");

    toggleAndLeave("packageFilesBox");
    EXPECT_TRUE(platform::isUserFileTypeRegistered(QStringLiteral(".aes")));
    EXPECT_EQ(defaultApplication(QStringLiteral("application/x-quorvel-aes")), "quorvel-encryptedfile.desktop");
    // Only the ticked type is registered; the contact-list types are still untouched.
    EXPECT_FALSE(platform::isUserFileTypeRegistered(QStringLiteral(".pwl")));
    // The machine-wide part went to the scratch folder, which this process may write.
    EXPECT_TRUE(QFileInfo::exists(m_machine.path() + "/mime/packages/quorvel-aes.xml"));
    EXPECT_TRUE(dialogs.infos.isEmpty()) << dialogs.infos.join('\n').toStdString();

    toggleAndLeave("contactListFilesBox");
    EXPECT_EQ(defaultApplication(QStringLiteral("application/x-quorvel-pwl")), "quorvel-encryptedpasswordlist.desktop");
    EXPECT_EQ(defaultApplication(QStringLiteral("application/x-quorvel-cpwl")),
              "quorvel-encryptedcompanypasswordlist.desktop");

    // The start-up shows what the desktop has.
    ui::MainWindowOptions opts = options();
    // The new start asks the desktop itself whether a type is registered, so the boxes show the
    // real state.
    opts.isFileTypeRegistered = [](const QString& extension) { return platform::isUserFileTypeRegistered(extension); };
    // The old window is destroyed before the new one starts.
    form.reset();
    start(opts);
    openSettings();
    EXPECT_TRUE(control<QCheckBox>("packageFilesBox")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("contactListFilesBox")->isChecked());

    toggleAndLeave("packageFilesBox");
    toggleAndLeave("contactListFilesBox");
    EXPECT_FALSE(platform::isUserFileTypeRegistered(QStringLiteral(".aes")));
    EXPECT_FALSE(platform::isUserFileTypeRegistered(QStringLiteral(".pwl")));
    EXPECT_NE(defaultApplication(QStringLiteral("application/x-quorvel-aes")), "quorvel-encryptedfile.desktop");
    EXPECT_FALSE(QFileInfo::exists(m_machine.path() + "/mime/packages/quorvel-aes.xml"));
    // After unticking, the other default survives and nothing of this program is left in the file.
    const QString left = readTextFile(mimeApps());
    EXPECT_TRUE(left.contains("text/plain=editor.desktop")) << left.toStdString();
    EXPECT_FALSE(left.contains("quorvel")) << left.toStdString();
}

TEST_F(AssociationTest, ToggledTwiceBeforeLeavingChangesNothing)
{
    startReady();
    openSettings();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    auto* box = control<QCheckBox>("packageFilesBox");
    box->setFocus();
    box->click();
    // The first click alone registers nothing; changes wait for the focus to leave.
    EXPECT_FALSE(platform::isUserFileTypeRegistered(QStringLiteral(".aes")));
    // Ticked and unticked before leaving, the box ends as it began, so leaving it registers
    // nothing.
    box->click();
    control("updateButton")->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(platform::isUserFileTypeRegistered(QStringLiteral(".aes")));
}

TEST_F(AssociationTest, RefusedAdministratorRightsAreReportedAndTheUserPartStays)
{
    // The first callable answers true for every path; the second reports every elevated run as
    // refused.
    platform::setElevation(
        {[](const QString&) { return true; },
         [](const QString&, const QStringList&) {
             return platform::ElevatedRun {platform::RightsResult::Refused, QStringLiteral("dismissed")};
         }});
    startReady();
    openSettings();
    toggleAndLeave("packageFilesBox");
    // The per-user part is registered anyway, while the machine-wide file is missing because no
    // rights were given.
    EXPECT_TRUE(platform::isUserFileTypeRegistered(QStringLiteral(".aes")));
    EXPECT_FALSE(QFileInfo::exists(m_machine.path() + "/mime/packages/quorvel-aes.xml"));
    // The refusal is reported once, in the English text.
    EXPECT_EQ(dialogs.infos, QStringList {lang.getText(QStringLiteral("english"), TextId::MachineRegistrationRefused)});
}

TEST_F(AssociationTest, GrantedAdministratorRightsPutThePreparedFilesInPlace)
{
    QStringList asked;
    // Rights granted: the command runs as it would under pkexec, here with this process's own rights.
    platform::setElevation({[](const QString&) { return true; },
                            [&asked](const QString& program, const QStringList& arguments) {
                                asked << program;
                                const int code = QProcess::execute(program, arguments);
                                return platform::ElevatedRun {code == 0 ? platform::RightsResult::Done
                                                                        : platform::RightsResult::Failed,
                                                              QString::number(code)};
                            }});
    startReady();
    openSettings();
    toggleAndLeave("contactListFilesBox");
    // A single shell run installs both contact-list types.
    EXPECT_EQ(asked, QStringList {"/bin/sh"}) << "one request for both contact-list types";
    for (const char* file : {"/mime/packages/quorvel-pwl.xml", "/mime/packages/quorvel-cpwl.xml",
                             "/applications/quorvel-encryptedpasswordlist.desktop", "/applications/mimeapps.list"})
        EXPECT_TRUE(QFileInfo::exists(m_machine.path() + file)) << file;
    EXPECT_TRUE(readTextFile(m_machine.path() + "/applications/mimeapps.list")
                    .contains("application/x-quorvel-pwl=quorvel-encryptedpasswordlist.desktop"));
    EXPECT_TRUE(dialogs.infos.isEmpty()) << dialogs.infos.join('\n').toStdString();

    // Unticking makes a second elevated run, which removes the machine-wide files.
    toggleAndLeave("contactListFilesBox");
    EXPECT_EQ(asked.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(m_machine.path() + "/mime/packages/quorvel-pwl.xml"));
    EXPECT_FALSE(QFileInfo::exists(m_machine.path() + "/applications/quorvel-encryptedpasswordlist.desktop"));
}

} // namespace

// Not a check: pictures of the settings screen, the about page and the clone dialogs for a person to look at.
// Runs when QUORVEL_SHOTS_DIR names a folder (under Xvfb, for real window decorations).
namespace {

TEST_F(SettingsPageTest, Pictures)
{
    // Without a target folder the test is skipped, so normal runs only check and never write
    // pictures.
    const QString folder = qEnvironmentVariable("QUORVEL_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "QUORVEL_SHOTS_DIR not set";
    QDir().mkpath(folder);
    const auto save = [&folder](QWidget* widget, const QString& name) {
        // Waits 400 ms so that layout and painting settle before the grab.
        QTest::qWait(400);
        widget->grab().save(folder + "/" + name + ".png");
    };
    // Grabs the dialog that opens next, then closes it.
    const auto saveNextDialog = [&folder](const QString& name) {
        // The timer must be set before the dialog call, since that call blocks until its dialog
        // closes. After 600 ms the modal dialog is grabbed and then closed, which lets the call
        // return.
        QTimer::singleShot(600, [folder, name] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialog->grab().save(folder + "/" + name + ".png");
                dialog->close();
            }
        });
    };
    for (const char* language : {"english", "deutsch"}) {
        const QString prefix = QString::fromUtf8(language);
        // Each language gets a fresh settings file and its own start, and every picture name
        // starts with the language.
        writeSettings(test::Identity {prefix});
        dialogs.answerNewPassword(QStringLiteral("secret"));
        start();
        form->show();
        openSettings();
        save(form.get(), prefix + "_settings_user");
        auto* userId = control<QLineEdit>("ownUserIdEdit");
        // An ID with a full stop is rejected, so the second picture shows the marked field and the
        // third the saved state.
        userId->setText(QStringLiteral("ada.l"));
        click("saveIdentityButton");
        save(form.get(), prefix + "_settings_user_wrong_id");
        userId->setText(QStringLiteral("ada_l"));
        click("saveIdentityButton");
        save(form.get(), prefix + "_settings_user_saved");
        {
            // The password dialog is built directly with its texts set by hand. It is destroyed at
            // the end of the block.
            ui::ChangeDatabasePasswordDialog change(dialogs, form.get());
            change.findChild<QLabel*>(QStringLiteral("titleLabel"))->setText(text(TextId::ChangeDbLogin));
            change.findChild<QLabel*>(QStringLiteral("passwordLabel"))->setText(text(TextId::NewPassword));
            change.findChild<QLabel*>(QStringLiteral("confirmationLabel"))->setText(text(TextId::PasswordConfirmation));
            change.findChild<ui::PasswordStrengthMeter*>(QStringLiteral("passwordStrengthMeter"))
                ->setTexts([this](TextId number) { return text(number); });
            change.show();
            auto* passwordEdit = change.findChild<QLineEdit*>(QStringLiteral("passwordEdit"));
            // Typed key by key, so the strength meter updates as for a user.
            QTest::keyClicks(passwordEdit, "lovelace1");
            save(&change, prefix + "_new_password_weak");
            passwordEdit->setText(QStringLiteral("pK7#Vw2-Rn9*Lx4%Tb6+Qm8"));
            save(&change, prefix + "_new_password_strong");
        }
        click("appSettingsButton");
        save(form.get(), prefix + "_settings_app");
        // A value far above the range is clamped to the scroll bar's maximum, which shows the
        // bottom of the page.
        control<QScrollArea>("appSettingsScroll")->verticalScrollBar()->setValue(10000);
        save(form.get(), prefix + "_settings_app_bottom");
        click("aboutToolButton");
        save(form.get(), prefix + "_about");

        ui::WidgetDialogs real(form.get());
        ui::CloneAppRequest clone;
        clone.title = text(TextId::CreateUsbClone);
        clone.pathPrompt = text(TextId::SelectUsbDrive);
        clone.contactsText = text(TextId::CopyContacts);
        clone.filesText = text(TextId::CopyAllCreatedFiles);
        clone.okText = text(TextId::Ok);
        clone.cancelText = text(TextId::Cancel);
        clone.chooserTitle = text(TextId::SaveFilesIn);
        clone.note = lang.getText(prefix, TextId::CopyIsProgramFileOnly);
        saveNextDialog(prefix + "_clone_usb");
        real.askCloneApp(clone);
        ui::CopyToPcRequest pc;
        pc.title = text(TextId::CloneToPc);
        pc.programCaption = QStringLiteral("quorvel");
        pc.programFolder = QStringLiteral("/home/ada/Desktop/Quorvel");
        pc.settingsCaption = text(TextId::Settings);
        pc.settingsFolder = QStringLiteral("/home/ada/.config/Quorvel");
        pc.okText = text(TextId::Ok);
        pc.cancelText = text(TextId::Cancel);
        saveNextDialog(prefix + "_clone_pc");
        real.askCopyToPc(pc);

        // The progress page while a copy runs.
        writeTextFile(programFolder() + "/quorvel", QByteArray(64 << 20, 'x'));
        part<quorvel::ui::PortableCopy>()->setProgramFile(programFolder() + "/quorvel");
        part<quorvel::ui::PortableCopy>()->cloneToUsb(m_root.path() + "/Stick" + prefix, true, false);
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return form->findChild<QProgressBar*>("copyProgressBar")->value() > 0; }, 20000));
        form->grab().save(folder + "/" + prefix + "_copy_progress.png");
        // Any modal dialog the copy opened is closed on the next event-loop turn.
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        // Waits up to 60 seconds for every copy to finish, then destroys the window and joins the
        // workers, so the next language starts clean.
        EXPECT_TRUE(QTest::qWaitFor([this] { return part<quorvel::ui::PortableCopy>()->runningCopies() == 0; }, 60000));
        form.reset();
        WorkerThreads::joinAll();
    }
}

} // namespace
