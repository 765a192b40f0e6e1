#include "widgets/Theme.h"

#include "widgets/PageWidgets.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QStyleFactory>
#include <QSvgRenderer>
#include <QTextEdit>

namespace quorvel::ui::Theme {
namespace {

QString hex(QRgb colour)
{
    return QColor(colour).name();
}

// Draws the SVG at whatever size and pixel ratio the icon is asked for, so icons stay sharp on HiDPI screens.
class SvgIconEngine : public QIconEngine
{
public:
    explicit SvgIconEngine(QByteArray svg)
        : m_svg(std::move(svg))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        QSvgRenderer renderer(m_svg);
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        renderer.render(painter, QRectF(rect));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pixmap(size * scale);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            paint(&painter, QRect(QPoint(), pixmap.size()), mode, state);
        }
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QIconEngine* clone() const override { return new SvgIconEngine(m_svg); }

private:
    QByteArray m_svg;
};

// The reactions of one control, kept on it so that they can be undone by the leave reaction.
void applyHover(QWidget* control, Hover kind, bool on)
{
    auto* rect = qobject_cast<ActionButton*>(control);
    switch (kind) {
    case Hover::Fill:
        if (rect)
            rect->setFill(on ? QColor(kAccent) : QColor());
        break;
    case Hover::IconColour:
        for (SvgIcon* icon : control->findChildren<SvgIcon*>())
            icon->setColour(on ? QColor(kAccent) : QColor(kBlue));
        break;
    case Hover::Chooser:
        if (rect) {
            rect->setBorderColour(QColor(kBlue));
            rect->setBaseFill(on ? QColor(kBlue) : QColor(kLightGrey));
            rect->setContentColour(on ? QColor(kWhite) : QColor(kBlue));
        }
        break;
    case Hover::Link:
        control->setStyleSheet(QStringLiteral("color: %1;").arg(on ? hex(kLinkHover) : hex(kText)));
        control->setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
        break;
    case Hover::StorageLink:
        if (rect)
            rect->setContentColour(on ? QColor(kAccent) : QColor(kBlue));
        break;
    case Hover::HandCursor:
        control->setCursor(Qt::PointingHandCursor);
        break;
    }
}

} // namespace

QByteArray tintedSvg(const QString& name, const QColor& colour)
{
    static QHash<QString, QByteArray> cache;
    auto found = cache.constFind(name);
    if (found == cache.constEnd()) {
        QFile file(QStringLiteral(":/icons/") + name + QStringLiteral(".svg"));
        found = cache.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    QByteArray svg = *found;
    svg.replace("currentColor", colour.name().toLatin1());
    return svg;
}

QIcon tintedIcon(const QString& name, const QColor& colour)
{
    return QIcon(new SvgIconEngine(tintedSvg(name, colour)));
}

void installHover(QWidget* control, Hover kind)
{
    if (!control)
        return;
    applyHover(control, kind, false);
    if (auto* rect = qobject_cast<ActionButton*>(control)) {
        QObject::connect(rect, &ActionButton::hoverChanged, rect,
                         [rect, kind](bool hovered) { applyHover(rect, kind, hovered); });
    } else if (auto* label = qobject_cast<ClickableLabel*>(control)) {
        QObject::connect(label, &ClickableLabel::hoverChanged, label,
                         [label, kind](bool hovered) { applyHover(label, kind, hovered); });
    }
}

namespace {

void setInputProblem(QWidget* marked, bool problem)
{
    if (!marked || marked->property("inputProblem").toBool() == problem)
        return;
    marked->setProperty("inputProblem", problem);
    marked->style()->unpolish(marked);
    marked->style()->polish(marked);
    marked->update();
}

} // namespace

// Any new content clears the mark, typed or filled in (a password taken from the contact chooser).
void markInputProblem(QWidget* marked, QWidget* edited)
{
    if (!marked)
        return;
    setInputProblem(marked, true);
    QWidget* watched = edited ? edited : marked;
    const auto clear = [marked] { setInputProblem(marked, false); };
    if (auto* line = qobject_cast<QLineEdit*>(watched))
        QObject::connect(line, &QLineEdit::textChanged, marked, clear, Qt::SingleShotConnection);
    else if (auto* text = qobject_cast<QTextEdit*>(watched))
        QObject::connect(text, &QTextEdit::textChanged, marked, clear, Qt::SingleShotConnection);
}

void clearInputProblem(QWidget* marked)
{
    setInputProblem(marked, false);
}

bool hasInputProblem(const QWidget* marked)
{
    return marked && marked->property("inputProblem").toBool();
}

QString windowStyleSheet()
{
    QString css = QStringLiteral(R"(
QWidget { color: #000000; }
QMainWindow, QWidget#pages > QWidget, QStackedWidget > QWidget { background: @grey; }
QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }

QFrame#toolBar { background: @blue; }
QFrame#toolBar QLabel { color: white; }
QStatusBar { background: @blue; color: white; }
QStatusBar QLabel { color: white; padding: 2px 8px; }

QLabel[role="title"] { font-size: 20pt; font-weight: 600; color: @blue; }
QLabel[role="heading"] { font-size: 13pt; font-weight: 600; color: @blue; }
QLabel[role="hint"] { color: #555555; }
QLabel[role="subheading"] { font-weight: 600; }
QLabel[role="big"] { font-size: 13pt; font-weight: 600; }
QLabel[role="help"], QFrame[role="card"] QLabel[role="help"] { color: white; background: @blue; border-radius: 14px; font-weight: 700; }
QLabel[role="link"] { color: @blue; text-decoration: underline; }
QLabel[role="sealVerified"] { color: #1B6E3A; background: #E6F4EA; border-radius: 6px; padding: 6px 10px; }
QLabel[role="sealNotVerified"] { color: #7A4B00; background: #FFF4E0; border-radius: 6px; padding: 6px 10px; }

QWidget#startMenu { background: @blue; }
QWidget#startMenu QLabel { color: white; }

QFrame[role="card"] { background: white; border: 1px solid #DADDE3; border-radius: 10px; }
QFrame[role="card"] QLabel { background: transparent; }

QLineEdit, QTextEdit, QComboBox {
    background: white; border: 1px solid #C5CBD5; border-radius: 6px; padding: 5px 8px;
    selection-background-color: @blue;
}
QLineEdit:focus, QTextEdit:focus, QComboBox:focus { border: 2px solid @blue; }
QFrame#messageFrame QTextEdit#message { border: none; background: transparent; }
QLineEdit[readOnly="true"] { background: #EEF1F5; }
QLineEdit[inputProblem="true"], QTextEdit[inputProblem="true"], QFrame[inputProblem="true"] {
    border: 2px solid #D32F2F; background: #FFF1F1;
}
QComboBox::drop-down { border: none; width: 24px; }
QComboBox QAbstractItemView { selection-background-color: @blue; selection-color: white; }

QListView, QListWidget {
    background: white; border: 1px solid #DADDE3; border-radius: 8px; alternate-background-color: #F0F3F8;
    selection-background-color: @blue; selection-color: white; outline: 0;
}
QListView:focus, QListWidget:focus { border: 2px solid @blue; }

QPushButton {
    background: @blue; color: white; border: none; border-radius: 6px; padding: 7px 18px; min-height: 20px;
}
QPushButton:hover, QPushButton:focus { background: @accent; }
QPushButton:disabled { background: #A9B6C8; }

QCheckBox, QRadioButton { spacing: 8px; }
QCheckBox:focus, QRadioButton:focus { color: @blue; }

QToolTip { background: @blue; color: white; border: none; padding: 4px; }

Drawer, QFrame#contactChooserDrawer, QFrame#contactToolsDrawer { background: white; border-right: 1px solid #C5CBD5; }
)");
    css.replace(QStringLiteral("@blue"), hex(kBlue));
    css.replace(QStringLiteral("@accent"), hex(kAccent));
    css.replace(QStringLiteral("@grey"), hex(kLightGrey));
    return css;
}

void applyTo(QApplication& app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font = app.font();
    font.setPointSize(10);
    app.setFont(font);
    QPalette palette = app.palette();
    palette.setColor(QPalette::Window, QColor(kLightGrey));
    palette.setColor(QPalette::Highlight, QColor(kBlue));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(kBlue));
    app.setPalette(palette);
}

} // namespace quorvel::ui::Theme
