#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace quorvel::ui {

class IWindowContext;
class LoadingIndicator;

// Shown while an engine operation runs: a label over the loading indicator, and how far the engine has got.
class TProgressPage : public QWidget
{
    Q_OBJECT

public:
    explicit TProgressPage(IWindowContext& context, QWidget* parent = nullptr);

    QLabel* lbl_PleaseWait;
    LoadingIndicator* ProgressIndicator;
    QProgressBar* ProgressBar1;
    QLabel* lbl_ProgressBytes;

    // Switches the indicator on and forgets the progress of an earlier operation.
    void StartProgress();
    void StopProgress();
    // Percent and bytes; nothing is shown while the total is unknown.
    void SetProgress(qint64 done, qint64 total);

    // A byte count as the lists show file sizes: scaled by powers of 1024 with the unit texts.
    static QString FormatByteCount(qint64 bytes, const IWindowContext& context);

private:
    IWindowContext& m_context;
};

} // namespace quorvel::ui
