#pragma once

// Helpers the window's test suites share.

#include <QAbstractAnimation>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

QT_BEGIN_NAMESPACE
// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace quorvel::test {

// A control of a dialog or window, found by its object name as the user's tools would; the test fails where there
// is none.
template <typename T = QWidget> T* child(const QObject* owner, const char* name)
{
    T* found = owner->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Runs `action` on the modal dialog the code under test is about to show, so that its blocking exec() returns.
// Should the action leave the dialog open, the dialog is rejected after a while and the test sees the wrong answer
// instead of hanging.
inline void whenModalShown(std::function<void(QWidget*)> action)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        QPointer<QWidget> dialog = modal;
        action(modal);
        QTimer::singleShot(3000, qApp, [dialog] {
            if (auto* stuck = qobject_cast<QDialog*>(dialog.data()); stuck && stuck->isVisible())
                stuck->reject();
        });
    });
    poll->start();
}

// The animation clock of this thread while it exists, moved by the test alone: the window's slides and drawers run
// exactly as far as the test lets time pass, however slow the machine.
class DrivenAnimationClock : public QAnimationDriver
{
public:
    DrivenAnimationClock() { install(); }
    ~DrivenAnimationClock() override { uninstall(); }
    DrivenAnimationClock(const DrivenAnimationClock&) = delete;
    DrivenAnimationClock& operator=(const DrivenAnimationClock&) = delete;

    qint64 elapsed() const override { return m_elapsed; }

    // Lets `milliseconds` pass in frames, handling the events of each frame as the window's event loop would.
    void run(int milliseconds)
    {
        QApplication::processEvents();
        for (int passed = 0; passed < milliseconds; passed += kFrameMs) {
            m_elapsed += kFrameMs;
            advance();
            QApplication::processEvents();
        }
    }

protected:
    void start() override
    {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    static constexpr int kFrameMs = 16;
    qint64 m_elapsed = 0;
};

// Collects what Qt warns about while it exists (warnings and criticals), for tests that must see none.
class QtWarnings
{
public:
    QtWarnings()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&QtWarnings::handle);
    }
    ~QtWarnings()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    QStringList containing(const QString& part) const { return m_messages.filter(part); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (s_current && (type == QtWarningMsg || type == QtCriticalMsg))
            s_current->m_messages << message;
        if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, message);
    }

    static inline QtWarnings* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_messages;
};

} // namespace quorvel::test
