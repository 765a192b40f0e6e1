/*
 * A sliding panel with a heading and a contact list. Clicks and activations on the list both come
 * out as contactPicked, and listIdAt turns such an index into the contact's working-list id, read
 * from the model's listId field. open resets the search before showing, so each opening starts
 * with the full list.
 */
#include "contacts/ContactChooserDrawer.h"

#include "ContactListModel.h"
#include "widgets/PageWidgets.h"
#include "window/IWindowContext.h"

#include <QBoxLayout>
#include <QLineEdit>

namespace quorvel::ui {

ContactChooserDrawer::ContactChooserDrawer(IWindowContext& context, QWidget* host)
    : Drawer(QStringLiteral("contactChooserDrawer"), host)
    , m_context(context)
{
    m_chooserTitle = makeHeading(QStringLiteral("chooserTitle"), this);
    contentLayout()->addWidget(m_chooserTitle);
    m_chooserList = new ContactListView(QStringLiteral("chooserList"), true, this);
    contentLayout()->addWidget(m_chooserList, 1);
    connect(m_chooserList, &QAbstractItemView::clicked, this, &ContactChooserDrawer::contactPicked);
    connect(m_chooserList, &QAbstractItemView::activated, this, &ContactChooserDrawer::contactPicked);
}

data::ContactListModel& ContactChooserDrawer::contactModel()
{
    return *m_chooserList->contactModel();
}

void ContactChooserDrawer::open(bool scrollToTop, bool focusSearch)
{
    // Every line edit in the list whose searchBox property is true is cleared, and the model's
    // filter is reset as well, so no earlier search hides contacts.
    for (QLineEdit* box : m_chooserList->findChildren<QLineEdit*>()) {
        if (box->property("searchBox").toBool())
            box->clear();
    }
    m_chooserList->contactModel()->setSearchText(QString());
    setEnabled(true);
    setDrawerWidth(kOpenWidth);
    showDrawer();
    if (scrollToTop)
        m_chooserList->scrollToTop();
    m_chooserList->clearSelection();
    // Without focusSearch the focus stays where it was. Otherwise a hidden or missing search box
    // passes the focus to the list itself.
    if (!focusSearch)
        return;
    // Typing a name is the quickest way to a contact, so the search box takes the keys first.
    QWidget* search = m_chooserList->searchBox();
    (search && search->isVisibleTo(this) ? search : static_cast<QWidget*>(m_chooserList))
        ->setFocus(Qt::OtherFocusReason);
}

std::optional<qint64> ContactChooserDrawer::listIdAt(const QModelIndex& index) const
{
    if (!index.isValid())
        return std::nullopt;
    // A negative row means the index maps to no model row.
    const int row = m_chooserList->modelRow(index);
    if (row < 0)
        return std::nullopt;
    bool isNumber = false;
    // The id is read as text and parsed: "42" gives 42, while an empty or non-numeric value gives
    // nothing.
    const qint64 listId
        = m_chooserList->contactModel()->itemObject(row, QStringLiteral("listId")).toString().toLongLong(&isNumber);
    return isNumber ? std::optional<qint64>(listId) : std::nullopt;
}

void ContactChooserDrawer::applyTexts()
{
    showLanguageText(m_chooserTitle, m_context.languageText(TextId::Contacts));
}

} // namespace quorvel::ui
