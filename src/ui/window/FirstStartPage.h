#pragma once

#include <QWidget>

namespace quorvel::ui {

// A page that is never shown. The built-in language scripts it once carried travel as resources of the data
// layer now; the page keeps its place in the page order.
class FirstStartPage : public QWidget
{
    Q_OBJECT

public:
    explicit FirstStartPage(QWidget* parent = nullptr);
};

} // namespace quorvel::ui
