#include "contacts/ContactChooserDrawer.h"

#include "widgets/PageWidgets.h"
#include "window/IWindowContext.h"

#include <QBoxLayout>

namespace quorvel::ui {

ContactChooserDrawer::ContactChooserDrawer(IWindowContext& context, QWidget* host)
    : Drawer(QStringLiteral("contactChooserDrawer"), host)
    , m_context(context)
{
    m_chooserTitle = makeHeading(QStringLiteral("chooserTitle"), this);
    contentLayout()->addWidget(m_chooserTitle);
    m_chooserList = new ContactListView(QStringLiteral("chooserList"), true, this);
    contentLayout()->addWidget(m_chooserList, 1);
}

void ContactChooserDrawer::applyTexts()
{
    showLanguageText(m_chooserTitle, m_context.languageText(23));
}

} // namespace quorvel::ui
