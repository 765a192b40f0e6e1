/*
 * Builds the key lists the window binds and the rows of the About page's shortcut table. Every
 * action except sending starts from the desktop's bindings for the matching standard key and gets
 * its named key appended when that key is missing. Sending uses its two fixed keys and nothing
 * else.
 */
#include "window/WindowShortcuts.h"

namespace quorvel::ui::WindowShortcuts {
namespace {

const QKeySequence kQuit(Qt::CTRL | Qt::Key_Q);
const QKeySequence kSend(Qt::CTRL | Qt::Key_Return);
const QKeySequence kSendOnKeypad(Qt::CTRL | Qt::Key_Enter);
const QKeySequence kOpen(Qt::CTRL | Qt::Key_O);
const QKeySequence kPaste(Qt::CTRL | Qt::Key_V);
const QKeySequence kHelp(Qt::Key_F1);

// The desktop's keys for a standard action plus the one the About page names.
QList<QKeySequence> standardWith(QKeySequence::StandardKey action, const QKeySequence& named)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(action);
    // The check keeps a key that the desktop already binds from being listed twice.
    if (!keys.contains(named))
        keys.append(named);
    return keys;
}

} // namespace

QList<QKeySequence> quitKeys()
{
    return standardWith(QKeySequence::Quit, kQuit);
}

QList<QKeySequence> sendKeys()
{
    return {kSend, kSendOnKeypad};
}

QList<QKeySequence> openPackageKeys()
{
    return standardWith(QKeySequence::Open, kOpen);
}

QList<QKeySequence> pasteKeys()
{
    return standardWith(QKeySequence::Paste, kPaste);
}

QList<QKeySequence> helpKeys()
{
    return standardWith(QKeySequence::HelpContents, kHelp);
}

QList<Line> aboutLines()
{
    // Send and save contact both name Enter; only the send line holds Ctrl, matching Ctrl+Return
    // in sendKeys.
    const QString enter = QStringLiteral("Enter");
    return {{TextId::ShortcutSend, true, enter},
            {TextId::ShortcutOpenPackage, true, QStringLiteral("O")},
            {TextId::ShortcutPasteText, true, QStringLiteral("V")},
            {TextId::ShortcutSaveContact, false, enter},
            {TextId::ShortcutHelp, false, QStringLiteral("F1")},
            {TextId::ShortcutQuit, true, QStringLiteral("Q")}};
}

} // namespace quorvel::ui::WindowShortcuts
