#pragma once

#include "PageWidgets.h"

class QLabel;

namespace quorvel::ui {

class IContactsHost;
class IWindowContext;

// The contact chooser: a searchable list of every contact, sliding over the window.
class TContactChooserDrawer : public TDrawer
{
    Q_OBJECT

public:
    static constexpr int kOpenWidth = 320;

    TContactChooserDrawer(IWindowContext& context, QWidget* host);

    QLabel* lbl_ChooserTitle;
    TContactListView* ListView5;

private:
    IWindowContext& m_context;
};

// The contact tools: database and list actions of the contacts screen.
class TContactToolsDrawer : public TDrawer
{
    Q_OBJECT

public:
    static constexpr int kOpenWidth = 270;

    TContactToolsDrawer(IWindowContext& context, QWidget* host);

    QLabel* lbl_ToolsTitle;
    TActionRect* Rectangle4; // search duplicates
    QLabel* lbl_SearchDuplicates;
    TActionRect* Rectangle10; // export the whole list
    QLabel* lbl_ExportDB;
    TActionRect* Rectangle11; // change the database login
    QLabel* lbl_ChangeDBLogin;
    TActionRect* Rectangle12; // backup
    QLabel* lbl_BackupDatabase;
    TActionRect* Rectangle13; // restore
    QLabel* lbl_RestoreDB;
    TActionRect* Rectangle14; // new database
    QLabel* lbl_NewDatabase;
    TActionRect* Rectangle37; // import contacts
    QLabel* lbl_importContact;
    TActionRect* Rectangle36; // delete the company list
    QLabel* lbl_deleteCompanyDB;

    void Bind(IContactsHost& host);

public slots:
    void Rectangle4Click();
    void Rectangle10Click();
    void Rectangle11Click();
    void Rectangle12Click();
    void Rectangle13Click();
    void Rectangle14Click();
    void Rectangle36Click();

private:
    QString text(int number) const;
    void refreshBothLists();
    void showProcessResult(const QString& caption, const QString& title, bool done, const QString& detail);
    void restoreWithAnotherPassword(const QString& file);

    IWindowContext& m_context;
    IContactsHost* m_host = nullptr;
};

} // namespace quorvel::ui
