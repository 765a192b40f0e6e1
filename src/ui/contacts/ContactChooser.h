#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class QLabel;
class QLineEdit;
class QModelIndex;
class QStackedWidget;
class QWidget;

namespace quorvel::ui {

class IWindowContext;
class ContactChooserDrawer;

// The contact chooser of the encrypt, decrypt and share screens: opens the drawer with every contact (after the
// contact database is open) and hands the clicked contact to the page that is showing.
class ContactChooser : public QObject
{
    Q_OBJECT

public:
    // What a page does with a chosen contact, given its list id.
    using Taker = std::function<void(qint64 listId)>;

    ContactChooser(IWindowContext& context, ContactChooserDrawer& drawer, QStackedWidget& pages,
                   std::function<bool()> openContactDatabase, QObject* parent = nullptr);

    // The page's reaction to a chosen contact; pages without one ignore the choice.
    void setTaker(QWidget* page, Taker taker);
    // Selects the contact in the contact store and puts its password and owner into a password row; a list id
    // that is not found empties the field and names the owner " (nsu)".
    void takeIntoPasswordRow(qint64 listId, QLineEdit* field, QLabel* owner);
    // Opens the drawer; the encrypt screen starts at the top of the list, the others where it was.
    void open(bool scrollToTop);

public slots:
    void chooseEncryptPassword() { open(true); }
    void chooseDecryptPassword() { open(false); }
    void onChooserContactClicked(const QModelIndex& index);

private:
    IWindowContext& m_context;
    ContactChooserDrawer& m_drawer;
    QStackedWidget& m_pages;
    std::function<bool()> m_openContactDatabase;
    QHash<QWidget*, Taker> m_takers;
};

} // namespace quorvel::ui
