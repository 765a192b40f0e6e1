#include "Drawers.h"

#include "Theme.h"
#include "WindowContext.h"

#include <QBoxLayout>
#include <QLabel>

namespace quorvel::ui {

TContactChooserDrawer::TContactChooserDrawer(IWindowContext& context, QWidget* host)
    : TDrawer(QStringLiteral("MultiView2"), host)
    , m_context(context)
{
    lbl_ChooserTitle = MakeHeading(QStringLiteral("lbl_ChooserTitle"), this);
    contentLayout()->addWidget(lbl_ChooserTitle);
    ListView5 = new TContactListView(QStringLiteral("ListView5"), true, this);
    contentLayout()->addWidget(ListView5, 1);
}

TContactToolsDrawer::TContactToolsDrawer(IWindowContext& context, QWidget* host)
    : TDrawer(QStringLiteral("MV_ContactTools"), host)
    , m_context(context)
{
    lbl_ToolsTitle = MakeHeading(QStringLiteral("lbl_ToolsTitle"), this);
    contentLayout()->addWidget(lbl_ToolsTitle);
    const auto addEntry = [this](const QString& name, const QString& icon, const QString& labelName, QLabel*& label) {
        TActionRect* entry = MakeIconTextButton(name, icon, labelName, this, QColor(Theme::kBlue));
        Theme::InstallHover(entry, Theme::Hover::Fill);
        label = entry->findChild<QLabel*>(labelName);
        contentLayout()->addWidget(entry);
        return entry;
    };
    Rectangle37 = addEntry(QStringLiteral("Rectangle37"), QStringLiteral("import"), QStringLiteral("lbl_importContact"),
                           lbl_importContact);
    Rectangle10 = addEntry(QStringLiteral("Rectangle10"), QStringLiteral("file-output"), QStringLiteral("lbl_ExportDB"),
                           lbl_ExportDB);
    Rectangle4 = addEntry(QStringLiteral("Rectangle4"), QStringLiteral("search"),
                          QStringLiteral("lbl_SearchDuplicates"), lbl_SearchDuplicates);
    Rectangle12 = addEntry(QStringLiteral("Rectangle12"), QStringLiteral("database-backup"),
                           QStringLiteral("lbl_BackupDatabase"), lbl_BackupDatabase);
    Rectangle13 = addEntry(QStringLiteral("Rectangle13"), QStringLiteral("archive-restore"),
                           QStringLiteral("lbl_RestoreDB"), lbl_RestoreDB);
    Rectangle11 = addEntry(QStringLiteral("Rectangle11"), QStringLiteral("key"), QStringLiteral("lbl_ChangeDBLogin"),
                           lbl_ChangeDBLogin);
    Rectangle14 = addEntry(QStringLiteral("Rectangle14"), QStringLiteral("database-zap"),
                           QStringLiteral("lbl_NewDatabase"), lbl_NewDatabase);
    Rectangle36 = addEntry(QStringLiteral("Rectangle36"), QStringLiteral("trash-2"),
                           QStringLiteral("lbl_deleteCompanyDB"), lbl_deleteCompanyDB);
    contentLayout()->addStretch(1);
}

} // namespace quorvel::ui
