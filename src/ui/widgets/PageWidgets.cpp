#include "widgets/PageWidgets.h"

#include "ContactListModel.h"
#include "PasswordCodec.h"
#include "widgets/Theme.h"
#include "widgets/Accessibility.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QSortFilterProxyModel>
#include <QSvgRenderer>

namespace quorvel::ui {

// ---------------------------------------------------------------------------------------------------------------
// SvgIcon

SvgIcon::SvgIcon(const QString& iconName, const QColor& colour, int size, QWidget* parent)
    : QWidget(parent)
    , m_iconName(iconName)
    , m_colour(colour)
    , m_size(size)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    reload();
}

SvgIcon::~SvgIcon() = default;

void SvgIcon::setIconName(const QString& iconName)
{
    if (iconName == m_iconName)
        return;
    m_iconName = iconName;
    reload();
}

void SvgIcon::setColour(const QColor& colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    reload();
}

QSize SvgIcon::sizeHint() const
{
    return {m_size, m_size};
}

void SvgIcon::reload()
{
    m_renderer = std::make_unique<QSvgRenderer>(Theme::tintedSvg(m_iconName, m_colour));
    update();
}

void SvgIcon::paintEvent(QPaintEvent*)
{
    if (!m_renderer || !m_renderer->isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_renderer->render(&painter, QRectF(rect()));
}

// ---------------------------------------------------------------------------------------------------------------
// ActionButton

ActionButton::ActionButton(const QString& name, QWidget* parent, bool rounded)
    : QFrame(parent)
    , m_layout(new QHBoxLayout(this))
    , m_rounded(rounded)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    m_layout->setContentsMargins(12, 8, 12, 8);
    m_layout->setSpacing(8);
    InstallAccessibleControls();
}

void ActionButton::click()
{
    if (isEnabled())
        emit clicked();
}

void ActionButton::setFill(const QColor& colour)
{
    m_fill = colour;
    update();
}

void ActionButton::setBaseFill(const QColor& colour)
{
    m_baseFill = colour;
    update();
}

void ActionButton::setBorderColour(const QColor& colour)
{
    m_border = colour;
    update();
}

void ActionButton::setContentColour(const QColor& colour)
{
    for (SvgIcon* icon : findChildren<SvgIcon*>())
        icon->setColour(colour);
    for (QLabel* label : findChildren<QLabel*>())
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
}

SvgIcon* ActionButton::addIcon(const QString& objectName, const QString& iconName, int size)
{
    const QLabel* anyLabel = findChild<QLabel*>();
    const QColor colour = anyLabel ? anyLabel->palette().color(QPalette::WindowText) : QColor(Theme::kBlue);
    auto* icon = new SvgIcon(iconName, colour, size, this);
    icon->setObjectName(objectName);
    m_layout->addWidget(icon, 0, Qt::AlignVCenter);
    return icon;
}

QLabel* ActionButton::addLabel(const QString& objectName, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(objectName);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setWordWrap(true);
    m_layout->addWidget(label, 1, Qt::AlignVCenter);
    return label;
}

void ActionButton::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = m_rounded ? 8.0 : 0.0;
    const auto fillWith = [&](const QColor& colour) {
        if (!colour.isValid())
            return;
        painter.setPen(m_border.isValid() ? QPen(m_border, 1) : Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(area, radius, radius);
    };
    fillWith(m_baseFill);
    fillWith(m_fill);
    if (!m_baseFill.isValid() && !m_fill.isValid() && m_border.isValid()) {
        painter.setPen(QPen(m_border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area, radius, radius);
    }
    QFrame::paintEvent(event);
}

void ActionButton::updateHover(bool hovered, bool focused)
{
    const bool before = isHovered();
    m_hovered = hovered;
    m_focused = focused;
    if (before != isHovered())
        emit hoverChanged(isHovered());
}

void ActionButton::enterEvent(QEnterEvent* event)
{
    updateHover(true, m_focused);
    QFrame::enterEvent(event);
}

void ActionButton::leaveEvent(QEvent* event)
{
    updateHover(false, m_focused);
    QFrame::leaveEvent(event);
}

void ActionButton::focusInEvent(QFocusEvent* event)
{
    // Only keyboard focus shows the highlight; a click keeps the pointer's own reaction.
    const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    updateHover(m_hovered, byKeyboard);
    QFrame::focusInEvent(event);
}

void ActionButton::focusOutEvent(QFocusEvent* event)
{
    updateHover(m_hovered, false);
    QFrame::focusOutEvent(event);
}

void ActionButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void ActionButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        click();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void ActionButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        click();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

void ActionButton::changeEvent(QEvent* event)
{
    // A disabled button shows no leftover highlight.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        updateHover(false, false);
    QFrame::changeEvent(event);
}

// ---------------------------------------------------------------------------------------------------------------
// ClickableLabel

ClickableLabel::ClickableLabel(const QString& name, QWidget* parent)
    : QLabel(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    InstallAccessibleControls();
}

void ClickableLabel::click()
{
    if (isEnabled())
        emit clicked();
}

void ClickableLabel::enterEvent(QEnterEvent* event)
{
    emit hoverChanged(true);
    QLabel::enterEvent(event);
}

void ClickableLabel::leaveEvent(QEvent* event)
{
    emit hoverChanged(false);
    QLabel::leaveEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        click();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QLabel::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------------------------
// SlideStack

SlideStack::SlideStack(const QString& name, QWidget* parent)
    : QStackedWidget(parent)
{
    setObjectName(name);
}

void SlideStack::slideTo(QWidget* page, bool reversed)
{
    if (!page || page == currentWidget())
        return;
    QWidget* old = currentWidget();
    const bool animate = m_animated && old && isVisible() && width() > 0;
    if (!animate) {
        setCurrentWidget(page);
        return;
    }

    // The outgoing page travels as a picture, so the real widgets keep their places in the stack.
    delete m_outgoing;
    auto* picture = new QLabel(this);
    picture->setPixmap(old->grab());
    picture->setGeometry(old->geometry());
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_outgoing = picture;

    setCurrentWidget(page);
    const int distance = reversed ? -width() : width();
    const QPoint home = page->pos();
    page->move(home + QPoint(distance, 0));
    picture->show();
    picture->raise();

    auto* group = new QParallelAnimationGroup(this);
    auto* incoming = new QPropertyAnimation(page, "pos", group);
    incoming->setDuration(kDurationMs);
    incoming->setStartValue(page->pos());
    incoming->setEndValue(home);
    incoming->setEasingCurve(QEasingCurve::OutCubic);
    auto* outgoing = new QPropertyAnimation(picture, "pos", group);
    outgoing->setDuration(kDurationMs);
    outgoing->setStartValue(picture->pos());
    outgoing->setEndValue(picture->pos() - QPoint(distance, 0));
    outgoing->setEasingCurve(QEasingCurve::OutCubic);
    QPointer<QWidget> incomingPage = page;
    connect(group, &QAbstractAnimation::finished, this, [this, picture, incomingPage, home] {
        if (incomingPage)
            incomingPage->move(home);
        if (m_outgoing == picture)
            m_outgoing = nullptr;
        picture->deleteLater();
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---------------------------------------------------------------------------------------------------------------
// Drawer

namespace {

class DrawerBackdrop : public QWidget
{
public:
    explicit DrawerBackdrop(QWidget* parent, std::function<void()> onClick)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    {
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 80));
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_onClick(); }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    std::function<void()> m_onClick;
};

} // namespace

Drawer::Drawer(const QString& name, QWidget* host)
    : QFrame(host)
    , m_host(host)
    , m_backdrop(new DrawerBackdrop(host, [this] { hideDrawer(); }))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(name);
    setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);
    m_layout->setContentsMargins(12, 12, 12, 12);
    m_layout->setSpacing(6);
    m_backdrop->hide();
    hide();
    host->installEventFilter(this);
}

void Drawer::setDrawerWidth(int width)
{
    m_width = qMax(0, width);
    if (m_open)
        placeOnHost();
}

void Drawer::placeOnHost()
{
    m_backdrop->setGeometry(m_host->rect());
    setGeometry(0, 0, qMin(m_width, m_host->width()), m_host->height());
}

void Drawer::showDrawer()
{
    if (m_width <= 0)
        return;
    m_open = true;
    placeOnHost();
    m_backdrop->show();
    m_backdrop->raise();
    show();
    raise();
    auto* slide = new QPropertyAnimation(this, "pos", this);
    slide->setDuration(SlideStack::kDurationMs);
    slide->setStartValue(QPoint(-width(), 0));
    slide->setEndValue(QPoint(0, 0));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    if (QWidget* first = nextInFocusChain(); first && isAncestorOf(first))
        first->setFocus(Qt::TabFocusReason);
    else
        setFocus();
}

void Drawer::hideDrawer()
{
    if (!m_open)
        return;
    m_open = false;
    m_backdrop->hide();
    hide();
    emit hidden();
}

bool Drawer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize && m_open)
        placeOnHost();
    return QFrame::eventFilter(watched, event);
}

void Drawer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hideDrawer();
        return;
    }
    QFrame::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------------------------
// ContactItemDelegate

QString ContactItemDelegate::imageIcon(int imageIndex)
{
    switch (imageIndex) {
    case data::ContactImage::Group:
        return QStringLiteral("users");
    case data::ContactImage::Company:
        return QStringLiteral("building-2");
    case data::ContactImage::Database:
        return QStringLiteral("database");
    case data::ContactImage::ServiceKey:
        return QStringLiteral("key");
    case data::ContactImage::GlobalKey:
        return QStringLiteral("shield-check");
    default:
        return QStringLiteral("user");
    }
}

void ContactItemDelegate::paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
}

void ContactItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintBackground(painter, option, index);

    const bool selected = option.state & QStyle::State_Selected;
    const QColor ink = selected ? QColor(Qt::white) : QColor(Theme::kBlue);
    const int image = index.data(data::ContactListModel::ImageRole).isValid()
        ? index.data(data::ContactListModel::ImageRole).toInt()
        : -1;
    const QRect area = option.rect.adjusted(8, 4, -8, -4);
    const int iconSize = 24;
    if (image >= 0) {
        const QRect iconRect(area.left(), area.center().y() - iconSize / 2, iconSize, iconSize);
        Theme::tintedIcon(imageIcon(image), ink).paint(painter, iconRect);
    }
    const QRect textRect = area.adjusted(iconSize + 10, 0, 0, 0);
    const QString name = index.data(data::ContactListModel::NameRole).toString();
    const QString detail = index.data(data::ContactListModel::DetailRole).toString();
    painter->save();
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(selected ? QColor(Qt::white) : QColor(Theme::kText));
    const QFontMetrics boldMetrics(bold);
    const QRect nameRect(textRect.left(), textRect.top(), textRect.width(), boldMetrics.height());
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      boldMetrics.elidedText(name, Qt::ElideRight, nameRect.width()));
    painter->setFont(option.font);
    painter->setPen(selected ? QColor(Qt::white) : QColor(Qt::darkGray));
    const QFontMetrics metrics(option.font);
    const QRect detailRect(textRect.left(), nameRect.bottom() + 2, textRect.width(), metrics.height());
    painter->drawText(detailRect, Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(detail, Qt::ElideRight, detailRect.width()));
    painter->restore();
}

QSize ContactItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QFontMetrics metrics(option.font);
    return {200, 2 * metrics.height() + 14};
}

// ---------------------------------------------------------------------------------------------------------------
// ContactListView

namespace {

// Keeps the rows whose name or detail contains the search text.
class ContactFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setNeedle(const QString& needle)
    {
        m_needle = needle.trimmed();
        invalidate();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        if (m_needle.isEmpty() || parent.isValid())
            return true;
        return static_cast<const data::ContactListModel*>(sourceModel())->matchesSearch(row);
    }

private:
    QString m_needle;
};

} // namespace

ContactListView::ContactListView(const QString& name, bool withSearch, QWidget* parent)
    : QListView(parent)
    , m_model(new data::ContactListModel(this))
    , m_proxy(new ContactFilter(this))
{
    setObjectName(name);
    m_proxy->setSourceModel(m_model);
    setModel(m_proxy);
    setItemDelegate(new ContactItemDelegate(this));
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    if (withSearch) {
        m_search = new QLineEdit(this);
        m_search->setObjectName(name + QStringLiteral("_Search"));
        m_search->setProperty("searchBox", true);
        m_search->setClearButtonEnabled(true);
        m_search->addAction(Theme::tintedIcon(QStringLiteral("search"), QColor(Theme::kBlue)), QLineEdit::LeadingPosition);
        connect(m_search, &QLineEdit::textChanged, m_model, &data::ContactListModel::setSearchText);
        connect(m_model, &data::ContactListModel::searchTextChanged, this, [this](const QString& text) {
            if (m_search->text() != text)
                m_search->setText(text);
            static_cast<ContactFilter*>(m_proxy)->setNeedle(text);
        });
        setViewportMargins(0, m_search->sizeHint().height() + 8, 0, 0);
    }
}

ContactListView::~ContactListView() = default;

int ContactListView::modelRow(const QModelIndex& viewIndex) const
{
    return m_proxy->mapToSource(viewIndex).row();
}

void ContactListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    if (m_search) {
        const int frame = frameWidth();
        m_search->setGeometry(frame + 4, frame + 4, width() - 2 * frame - 8, m_search->sizeHint().height());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Builders

QLabel* MakeLabel(const QString& objectName, QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    return label;
}

QLabel* MakeTitle(const QString& objectName, QWidget* parent, const QString& text)
{
    QLabel* label = MakeLabel(objectName, parent, text);
    label->setProperty("role", QStringLiteral("title"));
    return label;
}

QWidget* MakeBlock(const QString& objectName, QWidget* parent, Qt::Orientation orientation)
{
    auto* block = new QWidget(parent);
    block->setObjectName(objectName);
    QBoxLayout* layout = orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(block))
                                                       : static_cast<QBoxLayout*>(new QVBoxLayout(block));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpacing);
    return block;
}

ActionButton* MakeIconTextButton(const QString& name, const QString& iconName, const QString& labelName, QWidget* parent,
                                const QColor& content)
{
    auto* button = new ActionButton(name, parent);
    button->addIcon(name + QStringLiteral("_Icon"), iconName, 22);
    button->addLabel(labelName);
    button->setContentColour(content);
    return button;
}

ActionButton* MakeIconButton(const QString& name, const QString& iconName, QWidget* parent)
{
    auto* button = new ActionButton(name, parent, false);
    button->contentLayout()->setContentsMargins(4, 4, 4, 4);
    button->addIcon(name + QStringLiteral("_Icon"), iconName, 24);
    button->setContentColour(QColor(Theme::kBlue));
    button->setFixedSize(36, 36);
    return button;
}

ActionButton* MakeOutlinedButton(const QString& name, const QString& iconName, const QString& labelName, QWidget* parent)
{
    ActionButton* button = MakeIconTextButton(name, iconName, labelName, parent, QColor(Theme::kBlue));
    button->setBorderColour(QColor(Theme::kBlue));
    Theme::installHover(button, Theme::Hover::Fill);
    return button;
}

ActionButton* AddOutlinedButton(QWidget* row, const QString& name, const QString& iconName, const QString& labelName)
{
    ActionButton* button = MakeOutlinedButton(name, iconName, labelName, row);
    row->layout()->addWidget(button);
    return button;
}

QLabel* MakeHeading(const QString& objectName, QWidget* parent, const QString& text)
{
    QLabel* label = MakeLabel(objectName, parent, text);
    label->setProperty("role", QStringLiteral("heading"));
    return label;
}

QVBoxLayout* MakePageColumn(QWidget* owner)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);
    layout->setSpacing(Theme::kSpacing);
    return layout;
}

QVBoxLayout* MakeBareColumn(QWidget* owner, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QScrollArea* MakeScrollArea(const QString& objectName, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

QScrollArea* MakeScrollingPage(QWidget* page, const QString& scrollName)
{
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = MakeScrollArea(scrollName, page);
    outer->addWidget(scroll);
    return scroll;
}

PasswordChooser MakePasswordChooser(const PasswordChooserNames& names, QWidget* parent)
{
    PasswordChooser chooser {};
    chooser.row = MakeBlock(names.row, parent, Qt::Horizontal);
    chooser.button = MakeIconTextButton(names.button, QStringLiteral("key-round"), names.buttonLabel, chooser.row);
    chooser.buttonLabel = chooser.button->findChild<QLabel*>(names.buttonLabel);
    chooser.buttonIcon = chooser.button->findChild<SvgIcon*>();
    chooser.buttonIcon->setObjectName(names.buttonIcon);
    chooser.button->setMinimumWidth(160);
    Theme::installHover(chooser.button, Theme::Hover::Chooser);
    chooser.info = MakeLabel(names.info, chooser.row);
    chooser.row->layout()->addWidget(chooser.button);
    chooser.row->layout()->addWidget(chooser.info);
    static_cast<QHBoxLayout*>(chooser.row->layout())->setStretch(1, 1);
    return chooser;
}

void ClearPasswordField(QLineEdit* edit)
{
    QString held = edit->text();
    // setText, unlike clear(), also forgets the undo history, which would give the characters back.
    edit->setText(QString());
    WipeString(held);
}

PasswordField MakePasswordField(const PasswordFieldNames& names, QWidget* parent)
{
    PasswordField field {};
    field.row = MakeBlock(names.row, parent, Qt::Horizontal);
    field.edit = new QLineEdit(field.row);
    field.edit->setObjectName(names.edit);
    field.edit->setEchoMode(QLineEdit::Password);
    field.sendButton = new ActionButton(names.sendButton, field.row);
    field.sendIcon = field.sendButton->addIcon(names.sendIcon, QStringLiteral("send"), 22);
    field.sendButton->setFixedSize(64, 38);
    Theme::installHover(field.sendButton, Theme::Hover::Chooser);
    field.row->layout()->addWidget(field.edit);
    field.row->layout()->addWidget(field.sendButton);
    return field;
}

} // namespace quorvel::ui
