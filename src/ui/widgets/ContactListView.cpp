/*
 * Sets up a contact list that shows a ContactListModel through a filtering proxy and the custom
 * row delegate, with an optional search box laid over the top of the viewport. Typing goes to the
 * model's search text; the model's searchTextChanged then updates the box and the proxy, so a
 * search set from elsewhere reaches both as well. modelRow maps a view index to the model row
 * behind it.
 */
#include "widgets/ContactListView.h"

#include "ContactListModel.h"
#include "widgets/Accessibility.h"
#include "widgets/ContactItemDelegate.h"
#include "widgets/Theme.h"

#include <QLineEdit>
#include <QSortFilterProxyModel>

namespace quorvel::ui {

namespace {

// Keeps the rows whose name or detail contains the search text.
class ContactFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setNeedle(const QString& needle)
    {
        m_needle = needle.trimmed();
        // invalidate makes the proxy run filterAcceptsRow again for every row.
        invalidate();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        // An empty needle keeps every row; the model itself decides whether a row matches, and the
        // needle only switches filtering on.
        if (m_needle.isEmpty() || parent.isValid())
            return true;
        return static_cast<const data::ContactListModel*>(sourceModel())->matchesSearch(row);
    }

private:
    QString m_needle;
};

} // namespace

ContactListView::ContactListView(const QString& name, bool withSearch, QWidget* parent)
    : QListView(parent)
    , m_model(new data::ContactListModel(this))
    , m_proxy(new ContactFilter(this))
{
    setObjectName(name);
    m_proxy->setSourceModel(m_model);
    setModel(m_proxy);
    setItemDelegate(new ContactItemDelegate(this));
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    if (withSearch) {
        m_search = new QLineEdit(this);
        m_search->setObjectName(name + QStringLiteral("_Search"));
        m_search->setProperty("searchBox", true);
        m_search->setClearButtonEnabled(true);
        m_search->addAction(Theme::tintedIcon(QStringLiteral("search"), Theme::colours().ink),
                            QLineEdit::LeadingPosition);
        connect(m_search, &QLineEdit::textChanged, m_model, &data::ContactListModel::setSearchText);
        connect(m_model, &data::ContactListModel::searchTextChanged, this, [this](const QString& text) {
            // Only a text set from elsewhere is written into the box.
            if (m_search->text() != text)
                m_search->setText(text);
            static_cast<ContactFilter*>(m_proxy)->setNeedle(text);
        });
        // The top viewport margin, the box's height plus 8, keeps the first row below the search
        // box.
        setViewportMargins(0, m_search->sizeHint().height() + 8, 0, 0);
        // The search box stands above the rows: Tab reaches it first, and a drawer opening on the list focuses it.
        setTabOrder(m_search, this);
    }
}

ContactListView::~ContactListView() = default;

int ContactListView::modelRow(const QModelIndex& viewIndex) const
{
    return m_proxy->mapToSource(viewIndex).row();
}

void ContactListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    if (m_search) {
        const int frame = frameWidth();
        // The box spans the width inside the frame with 4 pixels on each side, and is placed again
        // on every resize.
        m_search->setGeometry(frame + 4, frame + 4, width() - 2 * frame - 8, m_search->sizeHint().height());
    }
}

} // namespace quorvel::ui
