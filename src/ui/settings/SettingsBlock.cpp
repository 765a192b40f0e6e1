/*
 * Builds the shared frame of a settings card: a frame named `name` and styled through its "card"
 * role, holding a vertical layout whose first widget is the heading, so subclasses add their
 * controls below it through body().
 */
#include "settings/SettingsBlock.h"

#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"

#include <QBoxLayout>

namespace quorvel::ui {

SettingsBlock::SettingsBlock(const QString& name, const QString& titleName, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(name);
    setProperty("role", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    m_title = makeHeading(titleName, this);
    layout->addWidget(m_title);
}

QVBoxLayout* SettingsBlock::body() const
{
    // The cast holds because the constructor always installs a QVBoxLayout on this frame.
    return static_cast<QVBoxLayout*>(layout());
}

ActionButton* SettingsBlock::makeHoverIconButton(const QString& name, const QString& icon, QWidget* parent)
{
    ActionButton* button = makeIconButton(name, icon, parent);
    // The hover effect is added on top of the plain icon button, so the pointer recolours the
    // icon.
    Theme::installHover(button, Theme::Hover::IconColour);
    return button;
}

} // namespace quorvel::ui
