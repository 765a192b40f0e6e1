#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace quorvel::ui {

// Makes the program's own clickable controls (action rectangles, clickable labels) appear to assistive technology as
// buttons with a name and a press action, as Qt's own push buttons do. Safe to call more than once.
void installAccessibleControls();

// The name assistive technology reads for a clickable control: its accessible name when one is set, else the texts
// it shows, else its tool tip.
QString clickableName(const QWidget* control);

// Names the fields whose label lies elsewhere in the window after that label's current text (a label beside its
// field is found by Qt through the buddy). Run after every change of language.
void nameFieldsByLabels(QWidget* window);

// The controls inside area that Tab stops at (shown within area, enabled, taking Tab focus), in the window's tab
// order.
QList<QWidget*> tabStops(QWidget* area);
// The first of them; null when there is none.
QWidget* firstTabStop(QWidget* area);
// Gives that control the focus, so a screen or dialog opens ready for the keyboard. Returns it, or null.
QWidget* focusFirstField(QWidget* area);

} // namespace quorvel::ui
