#pragma once

// Builders of the controls every page uses, and the controls themselves.
#include "widgets/ActionButton.h"
#include "widgets/ClickableLabel.h"
#include "widgets/ContactItemDelegate.h"
#include "widgets/ContactListView.h"
#include "widgets/Drawer.h"
#include "widgets/SlideStack.h"
#include "widgets/SvgIcon.h"

#include <QColor>
#include <QLabel>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace quorvel::ui {

// Helpers for building pages.
QLabel* makeLabel(const QString& objectName, QWidget* parent, const QString& text = QString());
QLabel* makeTitle(const QString& objectName, QWidget* parent, const QString& text = QString());
// A named layout-only container, for rows and blocks that are shown and hidden as a whole.
QWidget* makeBlock(const QString& objectName, QWidget* parent, Qt::Orientation orientation);
// A rounded rectangle with an icon and a label beside it, used for the larger action buttons.
ActionButton* makeIconTextButton(const QString& name, const QString& iconName, const QString& labelName,
                                 QWidget* parent, const QColor& content = QColor(Qt::white));
// A small icon-only button with a tool tip.
ActionButton* makeIconButton(const QString& name, const QString& iconName, QWidget* parent);
// A rounded button drawn in the program's blue (icon, label and border) that the pointer fills.
ActionButton* makeOutlinedButton(const QString& name, const QString& iconName, const QString& labelName,
                                 QWidget* parent);
// The same button, appended to the layout of `row`.
ActionButton* addOutlinedButton(QWidget* row, const QString& name, const QString& iconName, const QString& labelName);
// A label with the heading role, for the titles of cards and drawers.
QLabel* makeHeading(const QString& objectName, QWidget* parent, const QString& text = QString());

// A language text on a label, as plain text; the empty lines some texts end in would only make the label taller.
void showLanguageText(QLabel* label, QString text);
// The words of an icon control: its tool tip and its accessible name.
void setHint(QWidget* control, const QString& text);
// A password owner's label while no contact is chosen: the caption followed by " (nsu)".
QString withoutPeer(const QString& caption);

// The column of a page: the page margin on every side and the common spacing.
QVBoxLayout* makePageColumn(QWidget* owner);
// A column without margins, for the content of a scroll area.
QVBoxLayout* makeBareColumn(QWidget* owner, int spacing);
// A frameless scroll area whose content follows its width.
QScrollArea* makeScrollArea(const QString& objectName, QWidget* parent);
// Fills `page` edge to edge with a scroll area and returns it. The caller hands the filled content over with
// setWidget() last, so the content's children are shown together with it.
QScrollArea* makeScrollingPage(QWidget* page, const QString& scrollName);

// The row that picks where a password comes from: a key button and an info text beside it.
struct PasswordChooserNames
{
    QString row;
    QString button;
    QString buttonIcon;
    QString buttonLabel;
    QString info;
};
struct PasswordChooser
{
    QWidget* row;
    ActionButton* button;
    SvgIcon* buttonIcon;
    QLabel* buttonLabel;
    QLabel* info;
};
PasswordChooser makePasswordChooser(const PasswordChooserNames& names, QWidget* parent);

// The row where a password is typed, with the button that sends it.
struct PasswordFieldNames
{
    QString row;
    QString edit;
    QString sendButton;
    QString sendIcon;
};
struct PasswordField
{
    QWidget* row;
    QLineEdit* edit;
    ActionButton* sendButton;
    SvgIcon* sendIcon;
};
PasswordField makePasswordField(const PasswordFieldNames& names, QWidget* parent);
// Empties a password field, its undo history too, and overwrites the characters it held unless a copy of them is
// still in use elsewhere (an operation that runs with the password keeps it intact).
void clearPasswordField(QLineEdit* edit);

} // namespace quorvel::ui
