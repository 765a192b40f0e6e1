/*
 * Holds the rows of a contact list view, exposes each item object as a Qt role, and filters rows
 * by a case-insensitive search over name and detail. ContactListItem keeps five texts in fixed
 * slots and the image index apart, with a bit mask recording which objects were set, so an unset
 * object reads as invalid rather than empty. The model replaces or appends rows inside Qt's reset
 * and insert notifications and drops its folded-text cache each time. matchesSearch rebuilds that
 * cache on the first search after a change, preferring each item's prepared text.
 */
#include "ContactListModel.h"

namespace quorvel::data {

namespace {

// Order must match ItemObject, since names are found by enum value and roles are NameRole plus
// this index.
const std::array<QString, 6> kObjectNames {
    QStringLiteral("name"),   QStringLiteral("detail"), QStringLiteral("password"),
    QStringLiteral("listId"), QStringLiteral("userId"), QStringLiteral("image"),
};

} // namespace

int ContactListItem::slot(ItemObject object)
{
    // Image has no text slot, so the five text objects map straight to slots 0 to 4.
    Q_ASSERT(object != ItemObject::Image);
    return int(object);
}

void ContactListItem::setText(ItemObject object, const QString& text)
{
    m_texts[slot(object)] = text;
    // Each object owns one bit of the mask; Detail, value 1, sets 0b10.
    m_set |= bit(object);
}

void ContactListItem::setImage(int index)
{
    m_image = index;
    m_set |= bit(ItemObject::Image);
}

// The one place that says what the search looks at: the name and the detail line.
static QString searchTextOf(const ContactListItem& item)
{
    // The line break keeps name and detail from joining: name "Ann" and detail "Ex" do not match a
    // search for "annex".
    return (item.text(ItemObject::Name) + QLatin1Char('\n') + item.text(ItemObject::Detail)).toCaseFolded();
}

void ContactListItem::prepareSearch()
{
    m_folded = searchTextOf(*this);
}

QString ContactListItem::text(ItemObject object) const
{
    return has(object) ? m_texts[slot(object)] : QString();
}

QVariant ContactListItem::value(ItemObject object) const
{
    if (!has(object))
        return {};
    // Image is stored as an int, not in a text slot.
    if (object == ItemObject::Image)
        return m_image;
    return m_texts[slot(object)];
}

QString ContactListItem::objectName(ItemObject object)
{
    return kObjectNames[size_t(object)];
}

std::optional<ItemObject> ContactListItem::objectNamed(const QString& name)
{
    for (size_t index = 0; index < kObjectNames.size(); ++index) {
        // Exact, case-sensitive comparison: "listId" is found, "ListId" is not.
        if (kObjectNames[index] == name)
            return ItemObject(index);
    }
    return std::nullopt;
}

// -------------------------------------------------------------------------------------------------------------------

ContactListModel::ContactListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ContactListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent has no child rows.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ContactListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const ContactListItem& row = m_items.at(index.row());
    if (role == Qt::DisplayRole)
        return row.value(ItemObject::Name);
    // Roles map to objects by offset, so ImageRole, NameRole plus 5, reads ItemObject::Image.
    if (role >= NameRole && role <= ImageRole)
        return row.value(ItemObject(role - NameRole));
    return {};
}

QHash<int, QByteArray> ContactListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    for (size_t index = 0; index < kObjectNames.size(); ++index)
        names.insert(NameRole + int(index), kObjectNames[index].toLatin1());
    return names;
}

QVariant ContactListModel::itemObject(int row, const QString& name) const
{
    const std::optional<ItemObject> object = ContactListItem::objectNamed(name);
    if (!object || row < 0 || row >= m_items.size())
        return {};
    return m_items.at(row).value(*object);
}

void ContactListModel::clear()
{
    setItems({});
}

void ContactListModel::setItems(QList<ContactListItem> items)
{
    beginResetModel();
    m_items = std::move(items);
    // Clearing the cache makes the next matchesSearch fold the new rows.
    m_foldedTexts.clear();
    endResetModel();
}

void ContactListModel::appendItems(const QList<ContactListItem>& items)
{
    if (items.isEmpty())
        return;
    const int first = int(m_items.size());
    beginInsertRows(QModelIndex(), first, first + int(items.size()) - 1);
    m_items.append(items);
    m_foldedTexts.clear();
    endInsertRows();
}

void ContactListModel::setSearchText(const QString& text)
{
    // Unchanged text emits no signal, which stops a binding from echoing its own write.
    if (text == m_searchText)
        return;
    m_searchText = text;
    // The needle is trimmed and folded once per change: "  ADA " becomes "ada".
    m_foldedNeedle = text.trimmed().toCaseFolded();
    emit searchTextChanged(m_searchText);
}

bool ContactListModel::matchesSearch(int row) const
{
    if (m_foldedNeedle.isEmpty())
        return true;
    // A size mismatch marks the cache stale: every change clears it. An empty list matches the
    // empty cache and needs no rebuild.
    if (m_foldedTexts.size() != m_items.size()) {
        m_foldedTexts.clear();
        m_foldedTexts.reserve(m_items.size());
        for (const ContactListItem& item : m_items)
            m_foldedTexts.append(item.preparedSearchText().isNull() ? searchTextOf(item) : item.preparedSearchText());
    }
    // Rows outside the list never match.
    return row >= 0 && row < m_foldedTexts.size() && m_foldedTexts.at(row).contains(m_foldedNeedle);
}

} // namespace quorvel::data
