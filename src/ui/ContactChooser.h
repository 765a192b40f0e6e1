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
class TContactChooserDrawer;

// The contact chooser of the encrypt, decrypt and share screens: opens the drawer with every contact (after the
// contact database is open) and hands the clicked contact to the page that is showing.
class TContactChooser : public QObject
{
    Q_OBJECT

public:
    // What a page does with a chosen contact, given its list id.
    using Taker = std::function<void(qint64 listId)>;

    TContactChooser(IWindowContext& context, TContactChooserDrawer& drawer, QStackedWidget& pages,
                    std::function<bool()> openContactDatabase, QObject* parent = nullptr);

    // The page's reaction to a chosen contact; pages without one ignore the choice.
    void SetTaker(QWidget* page, Taker taker);
    // Selects the contact in the contact store and puts its password and owner into a password row; a list id
    // that is not found empties the field and names the owner " (nsu)".
    void TakeIntoPasswordRow(qint64 listId, QLineEdit* field, QLabel* owner);
    // Opens the drawer; the encrypt screen starts at the top of the list, the others where it was.
    void Open(bool scrollToTop);

    // Empties every search box inside the list.
    static void ClearChooserSearch(QWidget* list);

public slots:
    void BTN_Enc_PasswordClick() { Open(true); }
    void BTN_DecryptPwClick() { Open(false); }
    void ListView5ItemClick(const QModelIndex& index);

private:
    IWindowContext& m_context;
    TContactChooserDrawer& m_drawer;
    QStackedWidget& m_pages;
    std::function<bool()> m_openContactDatabase;
    QHash<QWidget*, Taker> m_takers;
};

} // namespace quorvel::ui
