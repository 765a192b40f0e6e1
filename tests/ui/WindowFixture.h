#pragma once

// The main window in a world of its own: documents, settings and program folders below one temporary directory, the
// language texts, and every modal dialog answered by the scripted dialogs. The window suites derive their fixtures
// from it and add what their screens need.
#include "FakeKnownFolders.h"
#include "LanguageTexts.h"
#include "QuorvelSettings.h"
#include "ScriptedDialogs.h"
#include "WorkerThreads.h"
#include "widgets/PageWidgets.h"
#include "window/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quorvel::test {

// What the settings file of a ready installation holds besides the identity.
struct Identity
{
    QString language = QStringLiteral("english");
    bool portable = false;
    bool deleteAtExit = false;
};

class WindowFixture : public ::testing::Test
{
protected:
    WindowFixture()
        : m_folders(m_root.path() + "/Documents", m_root.path() + "/AppData", m_root.path() + "/Program")
    {
        QDir().mkpath(programFolder());
        QDir().mkpath(m_root.path() + "/Documents");
    }

    ~WindowFixture() override
    {
        // The window first, then the threads it may have left finishing their work.
        form.reset();
        WorkerThreads::joinAll();
    }

    // The folders of this fixture, no animations, and no file type registered with the desktop.
    ui::MainWindowOptions options() const
    {
        ui::MainWindowOptions result;
        result.folders = &m_folders;
        result.animations = false;
        result.isFileTypeRegistered = [](const QString&) { return false; };
        return result;
    }

    // A settings file with a complete identity, as a confirmed first run leaves it.
    void writeSettings(const Identity& identity = Identity())
    {
        data::LanguageTexts settingsLang;
        data::QuorvelSettings settings(settingsLang, m_folders);
        settings.loadSettings();
        settings.user().setFirstName(QStringLiteral("Ada"));
        settings.user().setLastName(QStringLiteral("Lovelace"));
        settings.user().setEmail(QStringLiteral("ada@example.org"));
        settings.setLanguage(identity.language);
        settings.setPortable(identity.portable);
        settings.setDeleteAtExit(identity.deleteAtExit);
        settings.setLanguageVersion(data::QuorvelSettings::kBuiltInLanguageVersion);
        if (identity.portable)
            settings.paths().setupFolders(m_folders.programFolder(), true);
        settings.saveSettings();
        settingsLang.connection().close();
        if (identity.portable)
            QFile::copy(settingsFolder() + "/language.db", m_folders.programFolder() + "/Settings/language.db");
    }

    template <typename T = QWidget> T* control(const char* name) const
    {
        T* found = form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // A part of the window that is no control (the engine slot, the contact chooser, a timer), by its type and,
    // where several share it, its name.
    template <typename T> T* part(const char* name = nullptr) const
    {
        T* found = name ? form->findChild<T*>(QLatin1String(name)) : form->findChild<T*>();
        EXPECT_NE(found, nullptr) << (name ? name : "part");
        return found;
    }

    void click(const char* name) { QTest::mouseClick(control(name), Qt::LeftButton); }
    // The window's stack of screens.
    QStackedWidget* pages() const { return control<QStackedWidget>("pages"); }
    std::string currentPage() const { return pages()->currentWidget()->objectName().toStdString(); }
    // The list of the contact chooser drawer.
    ui::ContactListView* chooserList() const
    {
        return control<QWidget>("contactChooserDrawer")->findChild<ui::ContactListView*>(QStringLiteral("chooserList"));
    }
    QString text(TextId number) { return lang.getText(form->settings()->language(), number); }
    // Tables of cases list texts by their number in the language scripts.
    QString text(int number) { return text(static_cast<TextId>(number)); }

    QString documentsRoot() const { return m_root.path() + "/Documents/Quorvel"; }
    QString decryptedDir() const { return documentsRoot() + "/Decrypted"; }
    QString encryptedDir() const { return documentsRoot() + "/Encrypted"; }
    QString settingsFolder() const { return m_root.path() + "/AppData/Quorvel/Settings"; }
    QString settingsFile() const { return settingsFolder() + "/localsettings.ini"; }
    QString programFolder() const { return m_root.path() + "/Program"; }

    QTemporaryDir m_root;
    FakeKnownFolders m_folders;
    data::LanguageTexts lang;
    ScriptedDialogs dialogs;
    std::unique_ptr<ui::MainWindow> form;
};

} // namespace quorvel::test
