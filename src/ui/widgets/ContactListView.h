#pragma once

#include <QListView>

class QLineEdit;
class QSortFilterProxyModel;

namespace quorvel::data {
class ContactListModel;
}

namespace quorvel::ui {

// A contact list with its search box on top. The box filters the rows by their visible texts and is the list's
// own child, so emptying the search of a list means emptying its child boxes.
class ContactListView : public QListView
{
    Q_OBJECT

public:
    ContactListView(const QString& name, bool withSearch, QWidget* parent = nullptr);
    ~ContactListView() override;

    data::ContactListModel* contactModel() const { return m_model; }
    QLineEdit* searchBox() const { return m_search; }
    // The row of the contact model behind a view index.
    int modelRow(const QModelIndex& viewIndex) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    data::ContactListModel* m_model;
    QSortFilterProxyModel* m_proxy;
    QLineEdit* m_search = nullptr;
};

} // namespace quorvel::ui
