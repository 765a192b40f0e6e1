#include "contacts/ContactChooserDrawer.h"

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

} // namespace quorvel::ui
