/*
 * A page with a heading, a loading indicator and, once a total is known, a percent bar with a
 * byte-count label under it. A caller calls startProgress, feeds setProgress as bytes pass, and
 * ends with stopProgress. runIndicator drives the indicator alone, without touching the bar.
 * formatByteCount is static and needs only a context, so it can be used without a page.
 */
#include "window/ProgressPage.h"

#include "widgets/LoadingIndicator.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"
#include "window/IWindowContext.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>

namespace quorvel::ui {

ProgressPage::ProgressPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("progressPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);
    layout->addStretch(1);
    m_pleaseWaitLabel = makeHeading(QStringLiteral("pleaseWaitLabel"), this);
    m_pleaseWaitLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_pleaseWaitLabel);
    m_loadingIndicator = new LoadingIndicator(this);
    m_loadingIndicator->setObjectName(QStringLiteral("loadingIndicator"));
    m_loadingIndicator->setShowsProgramEmblem(true);
    m_loadingIndicator->setFixedSize(160, 160);
    layout->addWidget(m_loadingIndicator, 0, Qt::AlignHCenter);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setFixedWidth(320);
    m_progressBar->setTextVisible(true);
    layout->addWidget(m_progressBar, 0, Qt::AlignHCenter);
    m_progressBytesLabel = makeLabel(QStringLiteral("progressBytesLabel"), this);
    m_progressBytesLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_progressBytesLabel);
    layout->addStretch(2);
    // The bar and byte label start hidden, because no total is known yet.
    setProgress(0, 0);
}

void ProgressPage::applyTexts()
{
    showActivity(m_context.languageText(TextId::PleaseWait));
}

void ProgressPage::showActivity(const QString& heading)
{
    m_pleaseWaitLabel->setText(heading);
}

void ProgressPage::addBelowIndicator(QWidget* bar)
{
    // The cast holds because the constructor set a QVBoxLayout. Each bar goes directly after the
    // indicator, so a later bar lands above any added earlier.
    auto* column = static_cast<QBoxLayout*>(layout());
    column->insertWidget(column->indexOf(m_loadingIndicator) + 1, bar, 0, Qt::AlignHCenter);
}

void ProgressPage::runIndicator(bool running)
{
    if (running)
        m_loadingIndicator->start();
    else
        m_loadingIndicator->stop();
}

void ProgressPage::startProgress()
{
    setProgress(0, 0);
    // Re-enabled because stopProgress disables the indicator.
    m_loadingIndicator->setEnabled(true);
    m_loadingIndicator->start();
}

void ProgressPage::stopProgress()
{
    m_loadingIndicator->stop();
    m_loadingIndicator->setEnabled(false);
}

void ProgressPage::setProgress(qint64 done, qint64 total)
{
    // A total of zero or less hides the bar and label and clears the accessible description, so no
    // stale figure remains.
    const bool known = total > 0;
    m_progressBar->setVisible(known);
    m_progressBytesLabel->setVisible(known);
    if (!known) {
        m_progressBar->setValue(0);
        m_progressBytesLabel->clear();
        m_progressBar->setAccessibleDescription(QString());
        return;
    }
    // Clamping keeps the percent between 0 and 100. For example, 1536 done of 1024 shows 100, and
    // a negative done shows 0. The product is taken in 64 bits before dividing, so 750 of 1000
    // gives 75.
    done = qBound<qint64>(0, done, total);
    m_progressBar->setValue(int(done * 100 / total));
    m_progressBytesLabel->setText(formatByteCount(done, m_context) + QLatin1Char(' ')
                                  + m_context.languageText(TextId::ProgressOf) + QLatin1Char(' ')
                                  + formatByteCount(total, m_context));
    m_progressBar->setAccessibleDescription(m_progressBytesLabel->text());
}

QString ProgressPage::formatByteCount(qint64 bytes, const IWindowContext& context)
{
    constexpr TextId kUnitTexts[]
        = {TextId::UnitBytes, TextId::UnitKilobytes, TextId::UnitMegabytes, TextId::UnitGigabytes};
    // Negative counts show as 0. The loop divides by 1024 at most three times and stops at
    // gigabytes: 1536 becomes 1.5 with unit 1, while 500 stays at unit 0.
    double value = double(qMax<qint64>(0, bytes));
    int unit = 0;
    while (unit < 3 && value >= 1024.0) {
        value /= 1024.0;
        ++unit;
    }
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Bytes are shown whole. Larger units get one decimal in the default locale, without group
    // separators.
    const QString number = unit == 0 ? locale.toString(qint64(value)) : locale.toString(value, 'f', 1);
    return number + QLatin1Char(' ') + context.languageText(kUnitTexts[unit]);
}

} // namespace quorvel::ui
