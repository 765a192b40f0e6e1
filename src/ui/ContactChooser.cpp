/*
 * Lets several pages share one contact drawer. Open makes sure the contact database is open
 * through the injected callback and fills the list on first use, then shows the drawer. A click or
 * activation on the list looks up the taker registered for the page the stacked widget currently
 * shows, and passes it the contact's list id. TakeIntoPasswordRow is a ready-made taker that fills
 * a password row and closes the drawer.
 */
#include "ContactChooser.h"

#include "ContactListModel.h"
#include "pages/Drawers.h"
#include "pages/PageWidgets.h"
#include "pages/WindowContext.h"
#include "ContactStore.h"
#include "widgets/DialogLook.h"

#include <QLineEdit>
#include <QStackedWidget>

namespace quorvel::ui {

TContactChooser::TContactChooser(IWindowContext& context, TContactChooserDrawer& drawer, QStackedWidget& pages,
                                 std::function<bool()> openContactDatabase, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_drawer(drawer)
    , m_pages(pages)
    , m_openContactDatabase(std::move(openContactDatabase))
{
    setObjectName(QStringLiteral("ContactChooser"));
    TContactListView* list = m_drawer.ListView5;
    // A mouse click and a keyboard activation both hand the contact over.
    connect(list, &QAbstractItemView::clicked, this, &TContactChooser::ListView5ItemClick);
    connect(list, &QAbstractItemView::activated, this, &TContactChooser::ListView5ItemClick);
}

void TContactChooser::SetTaker(QWidget* page, Taker taker)
{
    // QHash::insert replaces any taker already set for the same page.
    m_takers.insert(page, std::move(taker));
}

void TContactChooser::ClearChooserSearch(QWidget* list)
{
    for (QLineEdit* box : list->findChildren<QLineEdit*>()) {
        if (box->property("searchBox").toBool())
            box->clear();
    }
}

void TContactChooser::Open(bool scrollToTop)
{
    // Without a callback, or when opening the database fails, the drawer stays shut.
    if (!m_openContactDatabase || !m_openContactDatabase())
        return;
    TContactListView* list = m_drawer.ListView5;
    ClearChooserSearch(list);
    data::ContactStore* store = m_context.Store();
    // The list is loaded only while its model is empty; later openings reuse the rows already
    // there.
    if (store && list->contactModel()->rowCount() == 0)
        store->RefreshContactList(*list->contactModel());
    m_drawer.setEnabled(true);
    m_drawer.setDrawerWidth(TContactChooserDrawer::kOpenWidth);
    m_drawer.ShowDrawer();
    if (scrollToTop)
        list->scrollToTop();
    list->clearSelection();
    list->setFocus(Qt::OtherFocusReason);
}

void TContactChooser::ListView5ItemClick(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    TContactListView* list = m_drawer.ListView5;
    const int row = list->modelRow(index);
    if (row < 0)
        return;
    // The list id is read as text from the row's "Text4" item; text that is not a number gives 0.
    const qint64 listId = list->contactModel()->itemObject(row, QStringLiteral("Text4")).toString().toLongLong();
    const auto taker = m_takers.constFind(m_pages.currentWidget());
    // Pages without a taker, or with an empty one, ignore the click.
    if (taker != m_takers.constEnd() && *taker)
        (*taker)(listId);
}

void TContactChooser::TakeIntoPasswordRow(qint64 listId, QLineEdit* field, QLabel* owner)
{
    data::ContactStore* store = m_context.Store();
    if (!store)
        return;
    store->SelectContact(listId);
    const data::SelectedContact& chosen = store->SelectedUser();
    field->setText(chosen.Password);
    // The owner label reads like "Ann Lee (alee)": first and last name, then the user id in
    // brackets.
    SetPlainText(owner,
                 chosen.FirstName + QLatin1Char(' ') + chosen.LastName + QStringLiteral(" (") + chosen.UserId
                     + QLatin1Char(')'));
    m_drawer.HideDrawer();
}

} // namespace quorvel::ui
