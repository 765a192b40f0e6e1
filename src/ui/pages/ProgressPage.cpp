#include "ProgressPage.h"

#include "PageWidgets.h"
#include "Theme.h"
#include "WindowContext.h"
#include "widgets/LoadingIndicator.h"

#include <QBoxLayout>
#include <QLabel>

namespace quorvel::ui {

TProgressPage::TProgressPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("Tab_Progress"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);
    layout->addStretch(1);
    lbl_PleaseWait = MakeHeading(QStringLiteral("lbl_PleaseWait"), this);
    lbl_PleaseWait->setAlignment(Qt::AlignCenter);
    layout->addWidget(lbl_PleaseWait);
    ProgressIndicator = new LoadingIndicator(this);
    ProgressIndicator->setObjectName(QStringLiteral("ProgressIndicator"));
    ProgressIndicator->setShowsProgramEmblem(true);
    ProgressIndicator->setFixedSize(160, 160);
    layout->addWidget(ProgressIndicator, 0, Qt::AlignHCenter);
    layout->addStretch(2);
}

} // namespace quorvel::ui
