/*
 * Builds a page that centres a heading, a 160-pixel loading indicator showing the program emblem,
 * a percent bar and a byte label. Stretches of 1 above and 2 below place this group above the
 * middle. StartProgress resets the progress and runs the indicator, StopProgress halts and
 * disables it, and SetProgress is called in between as the operation reports bytes.
 * FormatByteCount is static and uses the context only for its unit texts.
 */
#include "ProgressPage.h"

#include "PageWidgets.h"
#include "Theme.h"
#include "WindowContext.h"
#include "widgets/LoadingIndicator.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>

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
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setFixedWidth(320);
    ProgressBar1->setTextVisible(true);
    layout->addWidget(ProgressBar1, 0, Qt::AlignHCenter);
    lbl_ProgressBytes = MakeLabel(QStringLiteral("lbl_ProgressBytes"), this);
    lbl_ProgressBytes->setAlignment(Qt::AlignCenter);
    layout->addWidget(lbl_ProgressBytes);
    layout->addStretch(2);
    // Starts with the bar and the byte label hidden.
    SetProgress(0, 0);
}

void TProgressPage::StartProgress()
{
    SetProgress(0, 0);
    ProgressIndicator->setEnabled(true);
    ProgressIndicator->start();
}

void TProgressPage::StopProgress()
{
    ProgressIndicator->stop();
    ProgressIndicator->setEnabled(false);
}

void TProgressPage::SetProgress(qint64 done, qint64 total)
{
    // A total of zero or less counts as unknown.
    const bool known = total > 0;
    ProgressBar1->setVisible(known);
    lbl_ProgressBytes->setVisible(known);
    if (!known) {
        ProgressBar1->setValue(0);
        lbl_ProgressBytes->clear();
        ProgressBar1->setAccessibleDescription(QString());
        return;
    }
    // Clamping keeps the percent within 0..100 even if done overshoots or is negative.
    done = qBound<qint64>(0, done, total);
    // Computed in 64 bits before dividing: 512 of 2048 gives 25, and 2047 of 2048 gives 99,
    // because the division truncates.
    ProgressBar1->setValue(int(done * 100 / total));
    lbl_ProgressBytes->setText(FormatByteCount(done, m_context) + QLatin1Char(' ') + m_context.Text(305)
                               + QLatin1Char(' ') + FormatByteCount(total, m_context));
    ProgressBar1->setAccessibleDescription(lbl_ProgressBytes->text());
}

QString TProgressPage::FormatByteCount(qint64 bytes, const IWindowContext& context)
{
    constexpr int kFirstUnitText = 106; // Bytes, KB, MB, GB
    double value = double(qMax<qint64>(0, bytes));
    int unit = 0;
    // At most three divisions, so gigabytes is the largest unit: 1536 bytes give 1.5 KB, and
    // larger counts stay in GB.
    while (unit < 3 && value >= 1024.0) {
        value /= 1024.0;
        ++unit;
    }
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Plain bytes are shown as a whole number, other units with one decimal in the locale's format
    // but without group separators.
    const QString number = unit == 0 ? locale.toString(qint64(value)) : locale.toString(value, 'f', 1);
    return number + QLatin1Char(' ') + context.Text(kFirstUnitText + unit);
}

} // namespace quorvel::ui
