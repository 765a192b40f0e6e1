/*
 * Builds the widgets the pages share: labels with a style role, layout-only blocks, action buttons
 * in several looks, page columns, scroll areas, and the password chooser and password field rows.
 * Each builder creates its widget under the given parent and gives it the given object name, which
 * style sheets and findChild lookups match on. Each builder returns the widget for the caller to
 * place, except the row builders, which also add their children to the row's own layout. Roles are
 * set as dynamic properties, which the window style sheet matches with selectors such as
 * QLabel[role="title"]. Hover looks come from Theme::installHover, which ties a button's colours
 * to the pointer and to the colour scheme.
 */
#include "widgets/PageWidgets.h"

#include "PasswordCodec.h"
#include "widgets/Accessibility.h"
#include "widgets/DialogLook.h"
#include "widgets/Theme.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QScrollArea>

namespace quorvel::ui {

// ---------------------------------------------------------------------------------------------------------------
// Builders

QLabel* makeLabel(const QString& objectName, QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // Every label made here wraps, so a long text makes the label taller rather than the page
    // wider.
    label->setWordWrap(true);
    return label;
}

QLabel* makeTitle(const QString& objectName, QWidget* parent, const QString& text)
{
    QLabel* label = makeLabel(objectName, parent, text);
    // The role is set while the label is new and not yet polished, so the style sheet's role rule
    // applies without a re-polish.
    label->setProperty("role", QStringLiteral("title"));
    return label;
}

QWidget* makeBlock(const QString& objectName, QWidget* parent, Qt::Orientation orientation)
{
    auto* block = new QWidget(parent);
    block->setObjectName(objectName);
    // A layout built with the block as its parent installs itself as the block's layout, which is
    // how later callers reach it through block->layout(). The cast gives both branches one type; a
    // horizontal block's layout can later be cast back to QHBoxLayout.
    QBoxLayout* layout = orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(block))
                                                       : static_cast<QBoxLayout*>(new QVBoxLayout(block));
    // No margins, so a block lines up with its siblings and only the spacing separates its
    // children.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpacing);
    return block;
}

ActionButton* makeIconTextButton(const QString& name, const QString& iconName, const QString& labelName,
                                 QWidget* parent, const QColor& content)
{
    auto* button = new ActionButton(name, parent);
    // The icon's object name is the button's name with "_Icon" appended; makePasswordChooser
    // renames it afterwards.
    button->addIcon(name + QStringLiteral("_Icon"), iconName, 22);
    button->addLabel(labelName);
    button->setContentColour(content);
    return button;
}

ActionButton* makeIconButton(const QString& name, const QString& iconName, QWidget* parent)
{
    auto* button = new ActionButton(name, parent, false);
    // With 4 px margins on each side, the 36 by 36 button leaves a 28 by 28 content area for the
    // 24 px icon.
    button->contentLayout()->setContentsMargins(4, 4, 4, 4);
    button->addIcon(name + QStringLiteral("_Icon"), iconName, 24);
    button->setContentColour(Theme::colours().ink);
    button->setFixedSize(36, 36);
    return button;
}

ActionButton* makeOutlinedButton(const QString& name, const QString& iconName, const QString& labelName,
                                 QWidget* parent)
{
    ActionButton* button = makeIconTextButton(name, iconName, labelName, parent, Theme::colours().ink);
    button->setBorderColour(Theme::colours().ink);
    // Fill hover gives the button the accent fill under the pointer and an invalid fill colour
    // otherwise.
    Theme::installHover(button, Theme::Hover::Fill);
    return button;
}

ActionButton* addOutlinedButton(QWidget* row, const QString& name, const QString& iconName, const QString& labelName)
{
    // The row must already have a layout, such as the one makeBlock installs; this is not checked.
    ActionButton* button = makeOutlinedButton(name, iconName, labelName, row);
    row->layout()->addWidget(button);
    return button;
}

QLabel* makeHeading(const QString& objectName, QWidget* parent, const QString& text)
{
    QLabel* label = makeLabel(objectName, parent, text);
    label->setProperty("role", QStringLiteral("heading"));
    return label;
}

QVBoxLayout* makePageColumn(QWidget* owner)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);
    layout->setSpacing(Theme::kSpacing);
    return layout;
}

QVBoxLayout* makeBareColumn(QWidget* owner, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QScrollArea* makeScrollArea(const QString& objectName, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    // A resizable scroll area stretches its content to the viewport's width, so text wraps instead
    // of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

QScrollArea* makeScrollingPage(QWidget* page, const QString& scrollName)
{
    // The outer layout has no margins, so the scroll area reaches every edge of the page.
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = makeScrollArea(scrollName, page);
    outer->addWidget(scroll);
    return scroll;
}

PasswordChooser makePasswordChooser(const PasswordChooserNames& names, QWidget* parent)
{
    // Value-initialised so that every pointer starts null.
    PasswordChooser chooser {};
    chooser.row = makeBlock(names.row, parent, Qt::Horizontal);
    chooser.button = makeIconTextButton(names.button, QStringLiteral("key-round"), names.buttonLabel, chooser.row);
    // The label is found by the name passed to addLabel just above.
    chooser.buttonLabel = chooser.button->findChild<QLabel*>(names.buttonLabel);
    // This finds the icon that makeIconTextButton added; it then takes the name the caller asked
    // for in place of the "_Icon" one.
    chooser.buttonIcon = chooser.button->findChild<SvgIcon*>();
    chooser.buttonIcon->setObjectName(names.buttonIcon);
    chooser.button->setMinimumWidth(160);
    // Chooser hover draws the border in ink and swaps the base fill between window and brand, and
    // the content between ink and white.
    Theme::installHover(chooser.button, Theme::Hover::Chooser);
    chooser.info = makeLabel(names.info, chooser.row);
    chooser.row->layout()->addWidget(chooser.button);
    chooser.row->layout()->addWidget(chooser.info);
    // Stretch index 1 is the info label, so it takes all the extra width while the key button
    // keeps its own width of at least 160.
    static_cast<QHBoxLayout*>(chooser.row->layout())->setStretch(1, 1);
    return chooser;
}

void clearPasswordField(QLineEdit* edit)
{
    // The characters are held before the field is emptied, so that they can still be overwritten
    // afterwards.
    QString held = edit->text();
    // setText, unlike clear(), also forgets the undo history, which would give the characters back.
    edit->setText(QString());
    // The wipe comes after setText, once the field no longer shows these characters.
    wipeString(held);
}

PasswordField makePasswordField(const PasswordFieldNames& names, QWidget* parent)
{
    PasswordField field {};
    field.row = makeBlock(names.row, parent, Qt::Horizontal);
    field.edit = new QLineEdit(field.row);
    field.edit->setObjectName(names.edit);
    field.edit->setEchoMode(QLineEdit::Password);
    field.sendButton = new ActionButton(names.sendButton, field.row);
    field.sendIcon = field.sendButton->addIcon(names.sendIcon, QStringLiteral("send"), 22);
    field.sendButton->setFixedSize(64, 38);
    Theme::installHover(field.sendButton, Theme::Hover::Chooser);
    // The edit comes first, so it sits on the left and the fixed-size send button sits at the
    // right end.
    field.row->layout()->addWidget(field.edit);
    field.row->layout()->addWidget(field.sendButton);
    return field;
}

void showLanguageText(QLabel* label, QString text)
{
    // Strips every trailing line break, so "Save\r\n\r\n" becomes "Save"; line breaks inside the
    // text are kept.
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    setPlainText(label, text);
}

void setHint(QWidget* control, const QString& text)
{
    // A single text gives both, so a screen reader names an icon-only control the same way its
    // tool tip does.
    control->setToolTip(text);
    control->setAccessibleName(text);
}

QString withoutPeer(const QString& caption)
{
    // For example, "Key" becomes "Key (nsu)".
    return caption + QStringLiteral(" (nsu)");
}

} // namespace quorvel::ui
