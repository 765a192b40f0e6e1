#pragma once

// Helpers the window's test suites share.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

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

// Runs `action` on the modal dialog the code under test is about to show, so that its blocking exec() returns.
// Should the action leave the dialog open, the dialog is rejected after a while and the test sees the wrong answer
// instead of hanging.
inline void WhenModalShown(std::function<void(QWidget*)> action)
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

} // namespace quorvel::test
