/*
 * Creates an empty page that carries only its object name.
 */
#include "window/FirstStartPage.h"

namespace quorvel::ui {

FirstStartPage::FirstStartPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("firstStartPage"));
}

} // namespace quorvel::ui
