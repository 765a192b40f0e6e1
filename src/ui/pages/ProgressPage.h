#pragma once

#include <QWidget>

class QLabel;

namespace quorvel::ui {

class IWindowContext;
class LoadingIndicator;

// Shown while an engine operation runs: a label over the loading indicator.
class TProgressPage : public QWidget
{
    Q_OBJECT

public:
    explicit TProgressPage(IWindowContext& context, QWidget* parent = nullptr);

    QLabel* lbl_PleaseWait;
    LoadingIndicator* ProgressIndicator;

private:
    IWindowContext& m_context;
};

} // namespace quorvel::ui
