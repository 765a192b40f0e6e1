#pragma once

#include "PageWidgets.h"

class QLabel;

namespace quorvel::ui {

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

private:
    IWindowContext& m_context;
};

} // namespace quorvel::ui
