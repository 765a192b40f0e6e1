#pragma once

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

} // namespace quorvel::ui
