/*
 * An empty page; its constructor only sets the object name.
 */
#include "FirstStartPage.h"

namespace quorvel::ui {

TFirstStartPage::TFirstStartPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Tab_FirstStart"));
}

} // namespace quorvel::ui
