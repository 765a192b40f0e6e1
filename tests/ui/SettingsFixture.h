#pragma once

// A main window over folders in a temporary directory, every dialog answered by the scripted dialogs, every URL the
// desktop would open recorded instead.
#include "FileUtils.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace quorvel::test {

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

class SettingsFixture : public WindowFixture
{
protected:
    SettingsFixture()
    {
        platform::setUrlOpener([this](const QUrl& url) {
            openedUrls << url.toString();
            return true;
        });
    }

    ~SettingsFixture() override
    {
        form.reset();
        WorkerThreads::joinAll();
        platform::setUrlOpener({});
    }

    void start(ui::MainWindowOptions opts = {})
    {
        if (!opts.folders)
            opts = options();
        form = std::make_unique<ui::MainWindow>(lang, dialogs, std::move(opts));
    }

    // Settings exist and the missing contact database is created under "secret" at start-up.
    void startReady(const Identity& identity = Identity())
    {
        writeSettings(identity);
        dialogs.answerNewPassword(QStringLiteral("secret"));
        start();
        ASSERT_EQ(currentPage(), "startPage") << dialogs.log.join('\n').toStdString();
    }

    void restart()
    {
        form.reset();
        WorkerThreads::joinAll();
        start();
    }

    void openSettings() { click("settingsToolButton"); }

    QStringList openedUrls;
};

} // namespace quorvel::test
