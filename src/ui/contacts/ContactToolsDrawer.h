#pragma once

#include "TextIds.h"
#include "widgets/PageWidgets.h"

class QLabel;

namespace quorvel::data {
struct ContactOutcome;
}

namespace quorvel::ui {

class IContactsHost;
class IWindowContext;

// The contact tools: database and list actions of the contacts screen.
class ContactToolsDrawer : public Drawer
{
    Q_OBJECT

public:
    static constexpr int kOpenWidth = 270;

    ContactToolsDrawer(IWindowContext& context, QWidget* host);

    void bind(IContactsHost& host);
    // Shows the drawer; its entry that deletes the company list only while one is installed.
    void open();
    // The texts in the current language.
    void applyTexts();

signals:
    // The import entry: a contact list is to be chosen and imported.
    void importRequested();
    // The export entry: the share screen for the whole personal list.
    void wholeListExportRequested();
    // The contacts changed; every list that shows them is to be filled again.
    void contactsChanged();
    // The company list was deleted (or kept): the lists are to be emptied and filled again.
    void contactListsOutdated();

public slots:
    void searchDuplicates();
    void exportWholeList();
    void changeDatabasePassword();
    void backupDatabase();
    void restoreDatabase();
    void createNewDatabase();
    void deleteCompanyList();

private:
    QString text(TextId number) const;
    QString outcomeText(const data::ContactOutcome& outcome) const;
    void refreshBothLists();
    void showProcessResult(const QString& caption, const QString& title, const data::ContactOutcome& outcome,
                           const QString& detail);
    void showRefusal(const QString& caption, const QString& title, const QString& refusal);
    void restoreWithAnotherPassword(const QString& file);

    IWindowContext& m_context;
    IContactsHost* m_host = nullptr;

    QLabel* m_toolsTitle;
    ActionButton* m_searchDuplicatesButton; // search duplicates
    QLabel* m_searchDuplicatesLabel;
    ActionButton* m_exportListButton; // export the whole list
    QLabel* m_exportListLabel;
    ActionButton* m_changeLoginButton; // change the database login
    QLabel* m_changeLoginLabel;
    ActionButton* m_backupContactsButton; // backup
    QLabel* m_backupContactsLabel;
    ActionButton* m_restoreContactsButton; // restore
    QLabel* m_restoreContactsLabel;
    ActionButton* m_newContactDatabaseButton; // new database
    QLabel* m_newContactDatabaseLabel;
    ActionButton* m_importContactsButton; // import contacts
    QLabel* m_importContactsLabel;
    ActionButton* m_deleteCompanyListButton; // delete the company list
    QLabel* m_deleteCompanyListLabel;
};

} // namespace quorvel::ui
