#pragma once

// A main window over folders in a temporary directory, every dialog answered by the scripted dialogs, every URL the
// desktop would open recorded instead.
#include "AllSettings.h"
#include "FakeKnownFolders.h"
#include "ScriptedDialogs.h"
#include "WorkerThreads.h"
#include "fileutils.h"
#include "languagedb.h"
#include "main.h"
#include "pages/PageWidgets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace quorvel::test {

// What the settings file of a ready installation holds besides the identity.
struct Identity
{
    QString language = QStringLiteral("english");
    bool portable = false;
};

inline void writeTextFile(const QString& path, const QByteArray& content = "content")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

inline QString readTextFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The value of a key in a settings file as written ("Key=Value" lines), or nothing when the key is absent.
inline std::optional<QString> iniValue(const QString& file, const QString& key)
{
    for (const QString& line : readTextFile(file).split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).trimmed();
    }
    return std::nullopt;
}

class SettingsFixture : public ::testing::Test
{
protected:
    SettingsFixture()
        : m_folders(m_root.path() + "/Documents", m_root.path() + "/AppData", m_root.path() + "/Program")
    {
        QDir().mkpath(m_root.path() + "/Program");
        QDir().mkpath(m_root.path() + "/Documents");
        platform::SetUrlOpener([this](const QUrl& url) {
            openedUrls << url.toString();
            return true;
        });
    }

    ~SettingsFixture() override
    {
        form.reset();
        WorkerThreads::JoinAll();
        platform::SetUrlOpener({});
    }

    ui::TForm1Options options()
    {
        ui::TForm1Options result;
        result.folders = &m_folders;
        result.animations = false;
        result.isFileTypeRegistered = [](const QString&) { return false; };
        return result;
    }

    // A settings file with a complete identity, as a confirmed first run leaves it.
    void writeSettings(const Identity& identity = Identity())
    {
        data::Tlang settingsLang;
        data::QuorvelSettings settings(settingsLang, m_folders);
        settings.LoadSettings();
        settings.User().SetFirstName(QStringLiteral("Ada"));
        settings.User().SetLastName(QStringLiteral("Lovelace"));
        settings.User().SetEmail(QStringLiteral("ada@example.org"));
        settings.SetLanguage(identity.language);
        settings.SetPortable(identity.portable);
        settings.SetLanguageVersion(data::QuorvelSettings::kBuiltInLanguageVersion);
        if (identity.portable)
            settings.Paths().SetupFolders(m_folders.programFolder(), true);
        settings.SaveSettings();
        settingsLang.Conn_languages().close();
        if (identity.portable)
            QFile::copy(settingsFolder() + "/language.db", m_folders.programFolder() + "/Settings/language.db");
    }

    void start(ui::TForm1Options opts = {})
    {
        if (!opts.folders)
            opts = options();
        form = std::make_unique<ui::TForm1>(lang, dialogs, std::move(opts));
    }

    // Settings exist and the missing contact database is created under "secret" at start-up.
    void startReady(const Identity& identity = Identity())
    {
        writeSettings(identity);
        dialogs.AnswerNewPassword(QStringLiteral("secret"));
        start();
        ASSERT_EQ(currentPage(), "Tab_Start") << dialogs.log.join('\n').toStdString();
    }

    void restart()
    {
        form.reset();
        WorkerThreads::JoinAll();
        start();
    }

    template <typename T = QWidget> T* control(const char* name) const
    {
        T* found = form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    std::string currentPage() const { return form->TabControl1->currentWidget()->objectName().toStdString(); }
    QString text(int number) { return lang.GetText(form->Settings()->Language(), number); }
    void click(const char* name) { QTest::mouseClick(control(name), Qt::LeftButton); }

    void openSettings() { click("BTN_AppSettings"); }

    QString documentsRoot() const { return m_root.path() + "/Documents/Quorvel"; }
    QString decryptedDir() const { return documentsRoot() + "/Decrypted"; }
    QString settingsFolder() const { return m_root.path() + "/AppData/Quorvel/Settings"; }
    QString settingsFile() const { return settingsFolder() + "/localsettings.ini"; }
    QString programFolder() const { return m_root.path() + "/Program"; }

    QTemporaryDir m_root;
    FakeKnownFolders m_folders;
    data::Tlang lang;
    ScriptedDialogs dialogs;
    std::unique_ptr<ui::TForm1> form;
    QStringList openedUrls;
};

} // namespace quorvel::test
