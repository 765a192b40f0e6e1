#pragma once

#include "TextIds.h"

#include <QKeySequence>
#include <QList>
#include <QString>

namespace quorvel::ui {

// The window's keyboard shortcuts: the keys each one answers to and the line the About page lists for it. The
// platform's standard keys come first; the key named in the list is always among them, also where the desktop's key
// scheme has none for that action.
namespace WindowShortcuts {

QList<QKeySequence> quitKeys();
// Ctrl+Return and Ctrl+Enter; the keypad's Enter arrives as Ctrl+Enter with the keypad modifier, which matches too.
QList<QKeySequence> sendKeys();
QList<QKeySequence> openPackageKeys();
QList<QKeySequence> pasteKeys();
QList<QKeySequence> helpKeys();

// One line of the About page's table: the language text of what the keys do, whether Ctrl is held (its name is a
// language text, "Strg" on German keyboards) and the key as its cap reads.
struct Line
{
    TextId text;
    bool ctrl;
    QString key;
};
QList<Line> aboutLines();
// The language texts of the table's heading and of the Ctrl key's name.
constexpr TextId kHeadingText = TextId::KeyboardShortcuts;
constexpr TextId kCtrlText = TextId::CtrlKey;

} // namespace WindowShortcuts
} // namespace quorvel::ui
