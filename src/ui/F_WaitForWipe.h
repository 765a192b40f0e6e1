#pragma once

#include <QWidget>

class QLabel;

namespace quorvel::ui {

class LoadingIndicator;

// The wait window: two lines of text over the loading indicator, shown without blocking while a worker runs. It
// keeps input away from the other windows and cannot be closed by the user; its owner releases it.
class TF_Wait : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 446;
    static constexpr int kClientHeight = 296;

    explicit TF_Wait(QWidget* parent = nullptr);

    // Switches the indicator on, sets both lines and shows the window centred on its owner.
    void StartWaiting(const QString& firstLine, const QString& secondLine);

    QWidget* Panel; // the visible window area; the rest carries its shadow
    QLabel* Label1;
    QLabel* Label2;
    LoadingIndicator* ProgressIndicator;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void centreOnOwner();
};

} // namespace quorvel::ui
