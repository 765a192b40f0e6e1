#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace quorvel::data {

// The named data objects a contact row carries. Password, ListId and UserId are hidden; Image is an index into the
// contact image list of the window.
enum class ItemObject { Name, Detail, Password, ListId, UserId, Image };

// Indexes into the contact image list.
namespace ContactImage {
constexpr int SingleUser = 0;
constexpr int Group = 1;
constexpr int Company = 2;
constexpr int CompanyUser = 3;
constexpr int Database = 4;
constexpr int ServiceKey = 5;
constexpr int GlobalKey = 6;
} // namespace ContactImage

// One row of a contact list. An object that was never set stays unset (an item without data has none).
class ContactListItem
{
public:
    void setText(ItemObject object, const QString& text);
    void setImage(int index);
    // Keeps Name and Detail case-folded for the search box; lists that are filled again and again from the same
    // rows fold them once this way (set the texts first).
    void prepareSearch();
    // The folded texts prepareSearch() kept; empty before.
    const QString& preparedSearchText() const { return m_folded; }

    bool has(ItemObject object) const { return m_set & bit(object); }
    bool isEmpty() const { return m_set == 0; }
    // Empty for an unset text object.
    QString text(ItemObject object) const;
    // -1 when unset.
    int image() const { return has(ItemObject::Image) ? m_image : -1; }
    // An invalid QVariant for an unset object; an int for Image, else a QString.
    QVariant value(ItemObject object) const;

    static QString objectName(ItemObject object);
    static std::optional<ItemObject> objectNamed(const QString& name);

private:
    static unsigned bit(ItemObject object) { return 1u << unsigned(object); }
    static int slot(ItemObject object);

    std::array<QString, 5> m_texts;
    QString m_folded;
    int m_image = -1;
    unsigned m_set = 0;
};

// The rows of one contact list view. Every list of contacts (the contact list, the chooser, group members, the
// preview of an export, a file's contents) binds to one of these; the contact store fills it. Each item object is a
// role whose role name is the object's name ("name" ... "image"); the display role gives "name".
//
// The search text is the filter of the view's search box: the store empties it before a fill, so that no filter
// hides the new rows.
class ContactListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        DetailRole,
        PasswordRole,
        ListIdRole,
        UserIdRole,
        ImageRole,
    };

    explicit ContactListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    static int roleOf(ItemObject object) { return NameRole + int(object); }

    const ContactListItem& item(int row) const { return m_items.at(row); }
    const QList<ContactListItem>& items() const { return m_items; }
    // The object of a row by its name ("listId"); invalid for an unknown name or an unset object.
    QVariant itemObject(int row, const QString& name) const;

    void clear();
    // Replaces every row in one update of the views.
    void setItems(QList<ContactListItem> items);
    // Appends rows in one update of the views.
    void appendItems(const QList<ContactListItem>& items);
    void appendItem(const ContactListItem& item) { appendItems({item}); }

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    // Whether a row's name or detail contains the search text (blanks around it ignored, case ignored). Every row
    // matches an empty search. The rows' folded texts are made once per fill, so typing stays quick on long lists.
    bool matchesSearch(int row) const;

signals:
    void searchTextChanged(const QString& text);

private:
    QList<ContactListItem> m_items;
    QString m_searchText;
    QString m_foldedNeedle;
    mutable QStringList m_foldedTexts; // per row: Name, a line break, Detail, case-folded; made on first search
};

} // namespace quorvel::data
