#pragma once

#include "widgets/PageWidgets.h"

class QLabel;

namespace quorvel::data {
class ContactListModel;
}

namespace quorvel::ui {

class IWindowContext;

// The contact chooser: a searchable list of every contact, sliding over the window.
class ContactChooserDrawer : public Drawer
{
    Q_OBJECT

public:
    static constexpr int kOpenWidth = 320;

    ContactChooserDrawer(IWindowContext& context, QWidget* host);
    // The texts in the current language.
    void applyTexts();

    // The contacts the drawer lists.
    data::ContactListModel& contactModel();
    // Shows the drawer with an empty search box and no row selected; the list starts at the top when asked to, and
    // the search box takes the keys first when it is asked to.
    void open(bool scrollToTop, bool focusSearch);
    // The working-list id of a row the chooser reported, or nothing.
    std::optional<qint64> listIdAt(const QModelIndex& index) const;

signals:
    // A row was clicked or activated.
    void contactPicked(const QModelIndex& index);

private:
    IWindowContext& m_context;
    QLabel* m_chooserTitle;
    ContactListView* m_chooserList;
};

} // namespace quorvel::ui
