#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace quorvel::ui {

class IWindowContext;
class LoadingIndicator;

// Shown while an engine operation runs: a label over the loading indicator, and how far the engine has got.
class ProgressPage : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressPage(IWindowContext& context, QWidget* parent = nullptr);

    // "Please wait" in the current language, the heading until an operation names its own.
    void applyTexts();
    // The heading over the indicator: what runs.
    void showActivity(const QString& heading);
    // A bar of the caller's own (a copy's progress), shown just below the indicator.
    void addBelowIndicator(QWidget* bar);
    // The indicator alone, for work that reports its progress elsewhere.
    void runIndicator(bool running);

    // Switches the indicator on and forgets the progress of an earlier operation.
    void startProgress();
    void stopProgress();
    // Percent and bytes; nothing is shown while the total is unknown.
    void setProgress(qint64 done, qint64 total);

    // A byte count as the lists show file sizes: scaled by powers of 1024 with the unit texts.
    static QString formatByteCount(qint64 bytes, const IWindowContext& context);

private:
    IWindowContext& m_context;
    QLabel* m_pleaseWaitLabel;
    LoadingIndicator* m_loadingIndicator;
    QProgressBar* m_progressBar;
    QLabel* m_progressBytesLabel;
};

} // namespace quorvel::ui
