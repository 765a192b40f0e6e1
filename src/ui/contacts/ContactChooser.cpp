#include "contacts/ContactChooser.h"

#include "ContactListModel.h"
#include "ContactNaming.h"
#include "ContactStore.h"
#include "contacts/ContactChooserDrawer.h"
#include "contacts/ContactToolsDrawer.h"
#include "widgets/DialogLook.h"
#include "widgets/PageWidgets.h"
#include "window/IWindowContext.h"

#include <QLineEdit>
#include <QStackedWidget>

namespace quorvel::ui {

ContactChooser::ContactChooser(IWindowContext& context, ContactChooserDrawer& drawer, QStackedWidget& pages,
                               std::function<bool()> openContactDatabase, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_drawer(drawer)
    , m_pages(pages)
    , m_openContactDatabase(std::move(openContactDatabase))
{
    setObjectName(QStringLiteral("contactChooser"));
    ContactListView* list = m_drawer.m_chooserList;
    connect(list, &QAbstractItemView::clicked, this, &ContactChooser::onChooserContactClicked);
    connect(list, &QAbstractItemView::activated, this, &ContactChooser::onChooserContactClicked);
}

void ContactChooser::setTaker(QWidget* page, Taker taker)
{
    m_takers.insert(page, std::move(taker));
}

void ContactChooser::clearChooserSearch(QWidget* list)
{
    for (QLineEdit* box : list->findChildren<QLineEdit*>()) {
        if (box->property("searchBox").toBool())
            box->clear();
    }
}

void ContactChooser::open(bool scrollToTop)
{
    if (!m_openContactDatabase || !m_openContactDatabase())
        return;
    ContactListView* list = m_drawer.m_chooserList;
    clearChooserSearch(list);
    data::ContactStore* store = m_context.store();
    if (store && list->contactModel()->rowCount() == 0)
        store->refreshContactList(*list->contactModel());
    m_drawer.setEnabled(true);
    m_drawer.setDrawerWidth(ContactChooserDrawer::kOpenWidth);
    m_drawer.showDrawer();
    if (scrollToTop)
        list->scrollToTop();
    list->clearSelection();
    // Typing a name is the quickest way to a contact, so the search box takes the keys first.
    QWidget* search = list->searchBox();
    (search && search->isVisibleTo(&m_drawer) ? search : static_cast<QWidget*>(list))->setFocus(Qt::OtherFocusReason);
}

void ContactChooser::onChooserContactClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    ContactListView* list = m_drawer.m_chooserList;
    const int row = list->modelRow(index);
    if (row < 0)
        return;
    const qint64 listId = list->contactModel()->itemObject(row, QStringLiteral("listId")).toString().toLongLong();
    const auto taker = m_takers.constFind(m_pages.currentWidget());
    if (taker != m_takers.constEnd() && *taker)
        (*taker)(listId);
}

void ContactChooser::takeIntoPasswordRow(qint64 listId, QLineEdit* field, QLabel* owner)
{
    data::ContactStore* store = m_context.store();
    if (!store)
        return;
    store->selectContact(listId);
    const data::SelectedContact& chosen = store->selectedUser();
    field->setText(chosen.password);
    setPlainText(owner, data::contactCaption(chosen.firstName, chosen.lastName, chosen.userId));
    m_drawer.hideDrawer();
}

} // namespace quorvel::ui
