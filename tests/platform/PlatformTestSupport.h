/*
 * TemporaryXdgHome points HOME and the XDG data, config and cache variables at a temporary folder
 * for the object's lifetime. waitUntil keeps the Qt event loop running while it polls a condition.
 * writeFile and readFile do file I/O in one call, giving false or an empty array on failure.
 */
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include "ScopedEnv.h"

#include <functional>

namespace quorvel::test {

// A fresh home with its own XDG data, config and cache folders for one test.
class TemporaryXdgHome
{
public:
    // Members are initialized in declaration order, which is required here: m_dir first, then
    // m_home, then the ScopedEnv members, whose values call dataHome() and the others. The folders
    // are only named, not created.
    TemporaryXdgHome()
        : m_home(m_dir.path())
        , m_data("XDG_DATA_HOME", QFile::encodeName(dataHome()))
        , m_config("XDG_CONFIG_HOME", QFile::encodeName(configHome()))
        , m_cache("XDG_CACHE_HOME", QFile::encodeName(cacheHome()))
        , m_homeVariable("HOME", QFile::encodeName(m_home))
    {
    }

    QString home() const { return m_home; }
    QString dataHome() const { return m_home + "/.local/share"; }
    QString configHome() const { return m_home + "/.config"; }
    QString cacheHome() const { return m_home + "/.cache"; }

private:
    QTemporaryDir m_dir;
    QString m_home;
    ScopedEnv m_data;
    ScopedEnv m_config;
    ScopedEnv m_cache;
    ScopedEnv m_homeVariable;
};

// Runs the event loop until `done` holds or the time is up; returns `done()`.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    // Each round processes events for up to 20 ms and then sleeps 5 ms. done() is checked once
    // more after the timeout.
    while (!done() && timer.elapsed() < timeoutMs) {
        QEventLoop loop;
        loop.processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

inline bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // Succeeds only when the whole content was written.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace quorvel::test
