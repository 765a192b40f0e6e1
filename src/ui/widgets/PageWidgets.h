#pragma once

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QStackedWidget>
#include <QStyledItemDelegate>

#include <memory>

class QLineEdit;
class QScrollArea;
class QSvgRenderer;
class QSortFilterProxyModel;
class QVBoxLayout;
class QBoxLayout;

namespace quorvel::data {
class ContactListModel;
}

namespace quorvel::ui {

// A bundled SVG icon drawn at the widget's size in one colour, so it stays sharp at any scale.
class SvgIcon : public QWidget
{
    Q_OBJECT

public:
    SvgIcon(const QString& iconName, const QColor& colour, int size, QWidget* parent = nullptr);
    ~SvgIcon() override;

    QString iconName() const { return m_iconName; }
    void setIconName(const QString& iconName);
    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void reload();

    QString m_iconName;
    QColor m_colour;
    int m_size;
    std::unique_ptr<QSvgRenderer> m_renderer;
};

// A plain or rounded rectangle that acts as a button: clicked by the mouse, by Space or Enter when focused. Its
// fill is drawn by itself (none by default), so the hover reaction can set and clear it.
class ActionButton : public QFrame
{
    Q_OBJECT

public:
    explicit ActionButton(const QString& name, QWidget* parent = nullptr, bool rounded = true);

    bool rounded() const { return m_rounded; }
    QColor fill() const { return m_fill; }
    // An invalid colour means no fill.
    void setFill(const QColor& colour);
    void clearFill() { setFill(QColor()); }
    // Resting fill and border drawn under the hover fill.
    void setBaseFill(const QColor& colour);
    void setBorderColour(const QColor& colour);
    // Text colour of the child labels and stroke colour of the child icons.
    void setContentColour(const QColor& colour);

    // The layout children are placed in.
    QBoxLayout* contentLayout() const { return m_layout; }
    // Adds an icon, respectively a label, to the content and returns it.
    SvgIcon* addIcon(const QString& objectName, const QString& iconName, int size);
    QLabel* addLabel(const QString& objectName, const QString& text = QString());

    bool isHovered() const { return m_hovered || m_focused; }

public slots:
    // Presses the button as the mouse, the keyboard and assistive technology do; nothing while it is disabled.
    void click();

signals:
    void clicked();
    // The pointer or the keyboard focus came in (true) or both left (false).
    void hoverChanged(bool hovered);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateHover(bool hovered, bool focused);

    QBoxLayout* m_layout;
    QColor m_fill;
    QColor m_baseFill;
    QColor m_border;
    bool m_rounded;
    bool m_pressed = false;
    bool m_hovered = false;
    bool m_focused = false;
};

// A label that can be clicked and reached with the keyboard (a folder link, a web address).
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(const QString& name, QWidget* parent = nullptr);

public slots:
    // Presses the label as the mouse, the keyboard and assistive technology do; nothing while it is disabled.
    void click();

signals:
    void clicked();
    void hoverChanged(bool hovered);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A page control whose tabs are never shown; changing the page slides the new page in.
class SlideStack : public QStackedWidget
{
    Q_OBJECT

public:
    explicit SlideStack(const QString& name, QWidget* parent = nullptr);

    // The new page is current at once; the picture of the old one slides out (to the left, or to the right when
    // reversed) while the new one slides in.
    void slideTo(QWidget* page, bool reversed = false);
    void setAnimated(bool animated) { m_animated = animated; }
    static constexpr int kDurationMs = 220;

private:
    QPointer<QWidget> m_outgoing;
    bool m_animated = true;
};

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

private:
    void placeOnHost();

    QWidget* m_host;
    QWidget* m_backdrop;
    QVBoxLayout* m_layout;
    int m_width = 0;
    bool m_open = false;
};

// Paints a contact row: its picture from the contact image list, the name and the company below it.
class ContactItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The icon name of an index of the contact image list.
    static QString imageIcon(int imageIndex);

protected:
    // The row's background and selection as the style draws them, without the model's own text and icon.
    void paintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

// A contact list with its search box on top. The box filters the rows by their visible texts and is the list's
// own child, so emptying the search of a list means emptying its child boxes.
class ContactListView : public QListView
{
    Q_OBJECT

public:
    ContactListView(const QString& name, bool withSearch, QWidget* parent = nullptr);
    ~ContactListView() override;

    data::ContactListModel* contactModel() const { return m_model; }
    QLineEdit* searchBox() const { return m_search; }
    // The row of the contact model behind a view index.
    int modelRow(const QModelIndex& viewIndex) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    data::ContactListModel* m_model;
    QSortFilterProxyModel* m_proxy;
    QLineEdit* m_search = nullptr;
};

// Helpers for building pages.
QLabel* MakeLabel(const QString& objectName, QWidget* parent, const QString& text = QString());
QLabel* MakeTitle(const QString& objectName, QWidget* parent, const QString& text = QString());
// A named layout-only container, for rows and blocks that are shown and hidden as a whole.
QWidget* MakeBlock(const QString& objectName, QWidget* parent, Qt::Orientation orientation);
// A rounded rectangle with an icon and a label beside it, used for the larger action buttons.
ActionButton* MakeIconTextButton(const QString& name, const QString& iconName, const QString& labelName, QWidget* parent,
                                const QColor& content = QColor(Qt::white));
// A small icon-only button with a tool tip.
ActionButton* MakeIconButton(const QString& name, const QString& iconName, QWidget* parent);
// A rounded button drawn in the program's blue (icon, label and border) that the pointer fills.
ActionButton* MakeOutlinedButton(const QString& name, const QString& iconName, const QString& labelName,
                                QWidget* parent);
// The same button, appended to the layout of `row`.
ActionButton* AddOutlinedButton(QWidget* row, const QString& name, const QString& iconName, const QString& labelName);
// A label with the heading role, for the titles of cards and drawers.
QLabel* MakeHeading(const QString& objectName, QWidget* parent, const QString& text = QString());

// The column of a page: the page margin on every side and the common spacing.
QVBoxLayout* MakePageColumn(QWidget* owner);
// A column without margins, for the content of a scroll area.
QVBoxLayout* MakeBareColumn(QWidget* owner, int spacing);
// A frameless scroll area whose content follows its width.
QScrollArea* MakeScrollArea(const QString& objectName, QWidget* parent);
// Fills `page` edge to edge with a scroll area and returns it. The caller hands the filled content over with
// setWidget() last, so the content's children are shown together with it.
QScrollArea* MakeScrollingPage(QWidget* page, const QString& scrollName);

// The row that picks where a password comes from: a key button and an info text beside it.
struct PasswordChooserNames
{
    QString row;
    QString button;
    QString buttonIcon;
    QString buttonLabel;
    QString info;
};
struct PasswordChooser
{
    QWidget* row;
    ActionButton* button;
    SvgIcon* buttonIcon;
    QLabel* buttonLabel;
    QLabel* info;
};
PasswordChooser MakePasswordChooser(const PasswordChooserNames& names, QWidget* parent);

// The row where a password is typed, with the button that sends it.
struct PasswordFieldNames
{
    QString row;
    QString edit;
    QString sendButton;
    QString sendIcon;
};
struct PasswordField
{
    QWidget* row;
    QLineEdit* edit;
    ActionButton* sendButton;
    SvgIcon* sendIcon;
};
PasswordField MakePasswordField(const PasswordFieldNames& names, QWidget* parent);
// Empties a password field, its undo history too, and overwrites the characters it held unless a copy of them is
// still in use elsewhere (an operation that runs with the password keeps it intact).
void ClearPasswordField(QLineEdit* edit);

} // namespace quorvel::ui
