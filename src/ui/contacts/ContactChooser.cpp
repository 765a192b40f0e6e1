/*
 * Joins the chooser drawer to the stacked pages. open makes sure the contact database is open and
 * the drawer's list is filled, then shows the drawer. A picked row is turned into a list id and
 * handed to the taker registered for whichever page is current. takeIntoPasswordRow is a
 * ready-made taker body that copies a contact's password and caption into a row.
 */
#include "contacts/ContactChooser.h"

#include "ContactListModel.h"
#include "ContactNaming.h"
#include "ContactStore.h"
#include "contacts/ContactChooserDrawer.h"
#include "contacts/ContactOutcomeText.h"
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
    connect(&m_drawer, &ContactChooserDrawer::contactPicked, this, &ContactChooser::onChooserContactClicked);
}

void ContactChooser::setTaker(QWidget* page, Taker taker)
{
    // A second taker for the same page replaces the first.
    m_takers.insert(page, std::move(taker));
}

void ContactChooser::open(bool scrollToTop)
{
    // With no opener, or an opener that fails, the drawer stays closed.
    if (!m_openContactDatabase || !m_openContactDatabase())
        return;
    data::ContactStore* store = m_context.store();
    data::ContactListModel& list = m_drawer.contactModel();
    // The list is rebuilt only when it is empty. The rebuild's result is not used, so the drawer
    // opens even after a failed rebuild.
    if (store && list.rowCount() == 0)
        reportRebuild(store->contacts().refreshContactList(list), m_context.userDialogs(),
                      [this](TextId number) { return m_context.languageText(number); });
    m_drawer.open(scrollToTop, true);
}

void ContactChooser::onChooserContactClicked(const QModelIndex& index)
{
    const std::optional<qint64> listId = m_drawer.listIdAt(index);
    if (!listId)
        return;
    // The taker is looked up by the page showing at the time of the click, not when the drawer
    // opened.
    const auto taker = m_takers.constFind(m_pages.currentWidget());
    if (taker != m_takers.constEnd() && *taker)
        (*taker)(*listId);
}

void ContactChooser::takeIntoPasswordRow(qint64 listId, QLineEdit* field, QLabel* owner)
{
    data::ContactStore* store = m_context.store();
    if (!store)
        return;
    // Selecting first is what makes selectedUser describe this contact.
    store->contacts().selectContact(listId);
    const data::SelectedContact& chosen = store->contacts().selectedUser();
    field->setText(chosen.password);
    setPlainText(owner, data::contactCaption(chosen.firstName, chosen.lastName, chosen.userId));
    m_drawer.hideDrawer();
}

} // namespace quorvel::ui
