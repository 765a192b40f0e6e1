#pragma once

#include <QFrame>
#include <QPointer>

class QAbstractAnimation;
class QVBoxLayout;

namespace quorvel::ui {

// A panel that slides over the window from its left edge, above a dimmed backdrop; a click beside it or Escape
// closes it. Its width is set by its owner; 0 keeps it out of sight.
class Drawer : public QFrame
{
    Q_OBJECT

public:
    Drawer(const QString& name, QWidget* host);

    QVBoxLayout* contentLayout() const { return m_layout; }
    int drawerWidth() const { return m_width; }
    void setDrawerWidth(int width);
    bool isOpen() const { return m_open; }

public slots:
    void showDrawer();
    void hideDrawer();

signals:
    void hidden();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // While open, Tab and Shift+Tab go round the drawer's own controls: the window behind the backdrop is covered.
    bool focusNextPrevChild(bool next) override;

private:
    void placeOnHost();
    void stopSliding();

    QWidget* m_host;
    QPointer<QAbstractAnimation> m_slide;
    QWidget* m_backdrop;
    QVBoxLayout* m_layout;
    int m_width = 0;
    bool m_open = false;
};

} // namespace quorvel::ui
