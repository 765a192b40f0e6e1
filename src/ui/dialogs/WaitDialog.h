#pragma once

#include <QWidget>

class QLabel;

namespace quorvel::ui {

class LoadingIndicator;

// The wait window: two lines of text over the loading indicator, shown without blocking while a worker runs. It
// keeps input away from the other windows and cannot be closed by the user; its owner releases it.
class WaitDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 446;
    static constexpr int kClientHeight = 296;

    explicit WaitDialog(QWidget* parent = nullptr);

    // Switches the indicator on, sets both lines and shows the window centred on its owner.
    void startWaiting(const QString& firstLine, const QString& secondLine);
    // Switches the indicator off and hides the window.
    void stopWaiting();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* m_panel; // the visible window area; the rest carries its shadow
    QLabel* m_firstLineLabel;
    QLabel* m_secondLineLabel;
    LoadingIndicator* m_loadingIndicator;

    void centreOnOwner();
};

} // namespace quorvel::ui
