/*
 * Holds the program's light and dark colour schemes and switches between them. The current scheme
 * lives in g_scheme. The desktop's scheme is read once into g_desktop, and a choice stored in
 * g_forced overrides it. setScheme installs a palette built on the platform's own palette, retints
 * the stored colours of icons and buttons from the old scheme to the new one through translated,
 * and then emits schemeChanged so that hover reactions and other listeners redo their colours.
 * Style sheet text uses @name placeholders that fillColours turns into the current scheme's
 * colours. applyTo sets up the application's style, font and scheme and starts watching the
 * desktop.
 */
#include "widgets/Theme.h"

#include "DesktopColourScheme.h"
#include "FilePreview.h"
#include "widgets/PageWidgets.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QStyleFactory>
#include <QSvgRenderer>
#include <QTextEdit>

namespace quorvel::ui::Theme {
namespace {

QString hex(const QColor& colour)
{
    // name() gives the "#rrggbb" form, which style sheets accept.
    return colour.name();
}

// Brand and accent are the same in both schemes; the other roles are chosen per scheme.
const Colours kLightColours {
    .brand = QColor(kBlue),
    .accent = QColor(kAccent),
    .window = QColor(0xF5, 0xF5, 0xF5),
    .surface = QColor(0xFF, 0xFF, 0xFF),
    .readOnly = QColor(0xEE, 0xF1, 0xF5),
    .alternate = QColor(0xF0, 0xF3, 0xF8),
    .text = QColor(0x00, 0x00, 0x00),
    .hint = QColor(0x55, 0x55, 0x55),
    .subtle = QColor(0x80, 0x80, 0x80),
    .ink = QColor(kBlue),
    .linkHover = QColor(0x2D, 0x47, 0x6F),
    .cardBorder = QColor(0xDA, 0xDD, 0xE3),
    .fieldBorder = QColor(0xC5, 0xCB, 0xD5),
    .disabled = QColor(0xA9, 0xB6, 0xC8),
    .muted = QColor(0xA9, 0xB6, 0xC8),
    .problem = QColor(0xD3, 0x2F, 0x2F),
    .problemFill = QColor(0xFF, 0xF1, 0xF1),
    .errorText = QColor(0xFF, 0x00, 0x00),
    .verifiedText = QColor(0x1B, 0x6E, 0x3A),
    .verifiedFill = QColor(0xE6, 0xF4, 0xEA),
    .notVerifiedText = QColor(0x7A, 0x4B, 0x00),
    .notVerifiedFill = QColor(0xFF, 0xF4, 0xE0),
    .strength = {QColor(0xD3, 0x2F, 0x2F), QColor(0xE8, 0x66, 0x25), QColor(0xD4, 0xA0, 0x17), QColor(0x4C, 0xAF, 0x50),
                 QColor(0x2E, 0x7D, 0x32)},
    .dialogDisabled = QColor(0xC5, 0xCC, 0xD6),
    .dialogSecondaryDisabledText = QColor(0xA0, 0xA0, 0xA0),
    .dialogSecondaryDisabledBorder = QColor(0xD8, 0xD8, 0xD8),
    .dialogFieldBorder = QColor(0xB0, 0xB0, 0xB0),
};

// Dark grey ground, darker cards, light text; the page's blue lightened so that it stays readable on them.
const Colours kDarkColours {
    .brand = QColor(kBlue),
    .accent = QColor(kAccent),
    .window = QColor(0x1E, 0x1F, 0x22),
    .surface = QColor(0x2B, 0x2D, 0x31),
    .readOnly = QColor(0x24, 0x26, 0x2A),
    .alternate = QColor(0x32, 0x35, 0x3A),
    .text = QColor(0xE8, 0xEA, 0xED),
    .hint = QColor(0xAE, 0xB3, 0xBA),
    .subtle = QColor(0x9A, 0xA0, 0xA6),
    .ink = QColor(0x8A, 0xB4, 0xF8),
    .linkHover = QColor(0xB3, 0xCF, 0xFB),
    .cardBorder = QColor(0x3C, 0x40, 0x46),
    .fieldBorder = QColor(0x5A, 0x5F, 0x68),
    .disabled = QColor(0x4A, 0x55, 0x66),
    .muted = QColor(0x6E, 0x7A, 0x8A),
    .problem = QColor(0xF2, 0x6B, 0x6B),
    .problemFill = QColor(0x44, 0x22, 0x25),
    .errorText = QColor(0xFF, 0x7B, 0x7B),
    .verifiedText = QColor(0x8F, 0xD8, 0xA5),
    .verifiedFill = QColor(0x1D, 0x3B, 0x28),
    .notVerifiedText = QColor(0xF6, 0xCF, 0x7A),
    .notVerifiedFill = QColor(0x3F, 0x31, 0x17),
    .strength = {QColor(0xF2, 0x6B, 0x6B), QColor(0xF2, 0x8B, 0x4E), QColor(0xE6, 0xC0, 0x4A), QColor(0x73, 0xC6, 0x77),
                 QColor(0x8F, 0xD8, 0xA5)},
    .dialogDisabled = QColor(0x4A, 0x55, 0x66),
    .dialogSecondaryDisabledText = QColor(0x7A, 0x80, 0x88),
    .dialogSecondaryDisabledBorder = QColor(0x45, 0x49, 0x50),
    .dialogFieldBorder = QColor(0x5A, 0x5F, 0x68),
};

// Light until setScheme first runs, so colours() called before that gives the light colours.
Scheme g_scheme = Scheme::Light;
// When set, desktop changes are still recorded but not applied.
std::optional<Scheme> g_forced;
// Filled lazily by desktopScheme and updated by setDesktopScheme.
std::optional<Scheme> g_desktop;
// The palette the platform gave before we styled it: it tells light from dark when the desktop does not say.
std::optional<QPalette> g_platformPalette;

Scheme schemeOf(platform::ColourScheme desktop)
{
    // Any desktop value other than Dark counts as light.
    return desktop == platform::ColourScheme::Dark ? Scheme::Dark : Scheme::Light;
}

void rememberPlatformPalette()
{
    // Only the first call stores the palette. After setScheme has installed its own palette,
    // reading it again would return that palette rather than the platform's.
    if (!g_platformPalette)
        g_platformPalette = QGuiApplication::palette();
}

// The colours a stored colour may be in: the ones drawn on the page's ground. White and the brand blue's white text
// are not among them, so white on the toolbar stays white; the page blue comes before the brand blue it equals.
QList<QColor Colours::*> translatableRoles()
{
    // translated walks this list in order and takes the first role whose old colour equals the
    // stored one. For example, a stored light muted colour becomes the dark muted colour.
    return {&Colours::ink,       &Colours::text,       &Colours::hint,        &Colours::subtle,
            &Colours::linkHover, &Colours::window,     &Colours::readOnly,    &Colours::alternate,
            &Colours::muted,     &Colours::cardBorder, &Colours::fieldBorder, &Colours::problem};
}

QPalette paletteFor(Scheme scheme)
{
    rememberPlatformPalette();
    const Colours& c = colours(scheme);
    // Each build starts from the platform palette, so the light scheme keeps the platform's
    // colours except for the four roles set below; the dark scheme overwrites most roles.
    QPalette palette = *g_platformPalette;
    if (scheme == Scheme::Dark) {
        // Active and Inactive get the same colours, so the window keeps its look when it loses
        // focus.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::WindowText, c.text);
            palette.setColor(group, QPalette::Base, c.surface);
            palette.setColor(group, QPalette::AlternateBase, c.alternate);
            palette.setColor(group, QPalette::Text, c.text);
            palette.setColor(group, QPalette::Button, c.surface);
            palette.setColor(group, QPalette::ButtonText, c.text);
            palette.setColor(group, QPalette::BrightText, Qt::white);
            palette.setColor(group, QPalette::Light, c.alternate.lighter(130));
            palette.setColor(group, QPalette::Midlight, c.alternate);
            palette.setColor(group, QPalette::Mid, c.fieldBorder);
            palette.setColor(group, QPalette::Dark, c.window.darker(130));
            palette.setColor(group, QPalette::Shadow, Qt::black);
            palette.setColor(group, QPalette::ToolTipBase, c.brand);
            palette.setColor(group, QPalette::ToolTipText, Qt::white);
            palette.setColor(group, QPalette::PlaceholderText, c.subtle);
            palette.setColor(group, QPalette::LinkVisited, c.linkHover);
        }
        // Disabled controls get the subtle text colour and the read-only ground.
        palette.setColor(QPalette::Disabled, QPalette::WindowText, c.subtle);
        palette.setColor(QPalette::Disabled, QPalette::Text, c.subtle);
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, c.subtle);
        palette.setColor(QPalette::Disabled, QPalette::Base, c.readOnly);
        palette.setColor(QPalette::Disabled, QPalette::Button, c.readOnly);
    }
    // Set without a colour group, these apply to every group in both schemes.
    palette.setColor(QPalette::Window, c.window);
    palette.setColor(QPalette::Highlight, c.brand);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, c.ink);
    return palette;
}

// Stored colours of the painted controls, in two passes: every new colour is taken from the old one before any is
// set, since an action button also sets the colour of its icons.
void translateStoredColours(Scheme from)
{
    struct Icon
    {
        // Held through QPointer, so a widget destroyed before the second pass is skipped instead
        // of touched.
        QPointer<SvgIcon> icon;
        QColor colour;
    };
    struct Button
    {
        QPointer<ActionButton> button;
        QColor content, border, base;
    };
    QList<Icon> icons;
    QList<Button> buttons;
    // allWidgets includes hidden widgets, so pages that are not on screen are retinted too.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* icon = qobject_cast<SvgIcon*>(widget))
            icons.append({icon, translated(icon->colour(), from)});
        else if (auto* button = qobject_cast<ActionButton*>(widget))
            buttons.append({button, translated(button->contentColour(), from), translated(button->borderColour(), from),
                            translated(button->baseFill(), from)});
    }
    for (const Button& b : buttons) {
        if (!b.button)
            continue;
        // The content colour is set only when valid; border and base fill are written back as
        // collected, whether translated or invalid.
        if (b.content.isValid())
            b.button->setContentColour(b.content);
        b.button->setBorderColour(b.border);
        b.button->setBaseFill(b.base);
    }
    // Icons go last, so each icon ends with its own translated colour even after its button has
    // set the colour of its icons.
    for (const Icon& i : icons) {
        if (i.icon)
            i.icon->setColour(i.colour);
    }
}

// Draws the SVG at whatever size and pixel ratio the icon is asked for, so icons stay sharp on HiDPI screens.
// The colour is taken in the scheme current when it was made and follows the scheme from then on.
class SvgIconEngine : public QIconEngine
{
public:
    SvgIconEngine(QString name, QColor colour, Scheme madeIn)
        : m_name(std::move(name))
        , m_colour(std::move(colour))
        , m_madeIn(madeIn)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // The renderer is built at each paint, with the colour carried from the scheme the icon
        // was made in to the current one. For example, an icon made with the light ink paints with
        // the dark ink once the scheme is dark.
        QSvgRenderer renderer(tintedSvg(m_name, translated(m_colour, m_madeIn)));
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        renderer.render(painter, QRectF(rect));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // A plain pixmap request is a scale of 1.
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The pixmap is made in device pixels: 24×24 at scale 2.0 gives 48×48. The ratio set below
        // makes Qt show it at 24×24 logical pixels.
        QPixmap pixmap(size * scale);
        pixmap.fill(Qt::transparent);
        {
            // The painter is scoped so that it finishes before the pixmap is given its ratio and
            // returned.
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            paint(&painter, QRect(QPoint(), pixmap.size()), mode, state);
        }
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    // A clone keeps the scheme the original was made in, so copies translate their colour the same
    // way.
    QIconEngine* clone() const override { return new SvgIconEngine(m_name, m_colour, m_madeIn); }

private:
    QString m_name;
    QColor m_colour;
    Scheme m_madeIn;
};

// The reactions of one control, kept on it so that they can be undone by the leave reaction.
void applyHover(QWidget* control, Hover kind, bool on)
{
    // rect is null for anything other than an ActionButton, and Fill, Chooser and StorageLink then
    // change nothing.
    auto* rect = qobject_cast<ActionButton*>(control);
    // The colours are read at each call, so a re-apply after a scheme change picks up the new
    // scheme.
    const Colours& c = colours();
    switch (kind) {
    case Hover::Fill:
        if (rect)
            rect->setFill(on ? c.accent : QColor());
        break;
    case Hover::IconColour:
        for (SvgIcon* icon : control->findChildren<SvgIcon*>())
            icon->setColour(on ? c.accent : c.ink);
        break;
    case Hover::Chooser:
        if (rect) {
            rect->setBorderColour(c.ink);
            rect->setBaseFill(on ? c.brand : c.window);
            rect->setContentColour(on ? QColor(Qt::white) : c.ink);
        }
        break;
    case Hover::Link:
        // Replaces the control's whole style sheet with the link colour: linkHover under the
        // pointer, text otherwise.
        control->setStyleSheet(QStringLiteral("color: %1;").arg(on ? hex(c.linkHover) : hex(c.text)));
        control->setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
        break;
    case Hover::StorageLink:
        if (rect)
            rect->setContentColour(on ? c.accent : c.ink);
        break;
    case Hover::HandCursor:
        // Sets the hand cursor whether or not the pointer is over the control.
        control->setCursor(Qt::PointingHandCursor);
        break;
    }
}

} // namespace

QByteArray tintedSvg(const QString& name, const QColor& colour)
{
    // The cache keeps the raw file bytes per name, and the colour goes into a copy at each call. A
    // missing or unreadable file is cached as empty and is not read again.
    static QHash<QString, QByteArray> cache;
    auto found = cache.constFind(name);
    if (found == cache.constEnd()) {
        // Icons come from the resource path ":/icons/<name>.svg".
        QFile file(QStringLiteral(":/icons/") + name + QStringLiteral(".svg"));
        found = cache.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    QByteArray svg = *found;
    // Every "currentColor" in the markup becomes the colour's "#rrggbb" name.
    svg.replace("currentColor", colour.name().toLatin1());
    return svg;
}

QIcon tintedIcon(const QString& name, const QColor& colour)
{
    // The engine records the scheme current now, which is what it later translates from.
    return QIcon(new SvgIconEngine(name, colour, scheme()));
}

void installHover(QWidget* control, Hover kind)
{
    if (!control)
        return;
    // The resting look is applied at once, so the control is right before the pointer ever reaches
    // it.
    applyHover(control, kind, false);
    if (auto* rect = qobject_cast<ActionButton*>(control)) {
        // The control is the context object, so the connection ends when the control is destroyed.
        QObject::connect(rect, &ActionButton::hoverChanged, rect,
                         [rect, kind](bool hovered) { applyHover(rect, kind, hovered); });
        // After a scheme change, the reaction is applied again for the control's present hover
        // state.
        QObject::connect(&notifier(), &SchemeNotifier::schemeChanged, rect,
                         [rect, kind] { applyHover(rect, kind, rect->isHovered()); });
    } else if (auto* label = qobject_cast<ClickableLabel*>(control)) {
        // Labels take their hover state from underMouse. Controls that are neither a button nor a
        // label get only the resting look.
        QObject::connect(label, &ClickableLabel::hoverChanged, label,
                         [label, kind](bool hovered) { applyHover(label, kind, hovered); });
        QObject::connect(&notifier(), &SchemeNotifier::schemeChanged, label,
                         [label, kind] { applyHover(label, kind, label->underMouse()); });
    }
}

namespace {

void setInputProblem(QWidget* marked, bool problem)
{
    // Nothing happens when the mark is already in the wanted state, which avoids a needless
    // re-polish.
    if (!marked || marked->property("inputProblem").toBool() == problem)
        return;
    marked->setProperty("inputProblem", problem);
    // Changing a dynamic property does not restyle a widget by itself; unpolish and polish make
    // the [inputProblem="true"] rules take effect.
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
    // The mark and the watched editor may differ; for example, a frame can be marked while the
    // line edit inside it is watched.
    QWidget* watched = edited ? edited : marked;
    const auto clear = [marked] { setInputProblem(marked, false); };
    // A single-shot connection removes itself after the first change. With marked as context, it
    // also ends when the marked widget goes. For other editor types, the mark stays until
    // clearInputProblem.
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
    // A null widget counts as unmarked.
    return marked && marked->property("inputProblem").toBool();
}

QString windowStyleSheet()
{
    // The text depends on the scheme at the time of the call, so it must be built again after a
    // scheme change.
    QString css = QStringLiteral(R"(
QWidget { color: @text; }
QMainWindow, QWidget#pages > QWidget, QStackedWidget > QWidget { background: @window; }
QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }

QFrame#toolBar { background: @brand; }
QFrame#toolBar QLabel { color: white; }
QStatusBar { background: @brand; color: white; }
QStatusBar QLabel { color: white; padding: 2px 8px; }

QLabel[role="title"] { font-size: 20pt; font-weight: 600; color: @ink; }
QLabel[role="heading"] { font-size: 13pt; font-weight: 600; color: @ink; }
QLabel[role="hint"] { color: @hint; }
QLabel[role="subheading"] { font-weight: 600; }
QLabel[role="big"] { font-size: 13pt; font-weight: 600; }
QLabel[role="help"], QFrame[role="card"] QLabel[role="help"] { color: white; background: @brand; border-radius: 14px; font-weight: 700; }
QLabel[role="link"] { color: @ink; text-decoration: underline; }
QLabel[role="sealVerified"] { color: @verifiedText; background: @verifiedFill; border-radius: 6px; padding: 6px 10px; }
QLabel[role="sealNotVerified"] { color: @notVerifiedText; background: @notVerifiedFill; border-radius: 6px; padding: 6px 10px; }

QWidget#startMenu { background: @brand; }
QWidget#startMenu QLabel { color: white; }

QFrame[role="card"] { background: @surface; border: 1px solid @cardBorder; border-radius: 10px; }
QFrame[role="card"] QLabel { background: transparent; }

QLineEdit, QTextEdit, QComboBox {
    background: @surface; border: 1px solid @fieldBorder; border-radius: 6px; padding: 5px 8px;
    selection-background-color: @brand; selection-color: white;
}
QLineEdit:focus, QTextEdit:focus, QComboBox:focus { border: 2px solid @ink; }
QFrame#messageFrame QTextEdit#message { border: none; background: transparent; }
QLineEdit[readOnly="true"] { background: @readOnly; }
QLineEdit[inputProblem="true"], QTextEdit[inputProblem="true"], QFrame[inputProblem="true"] {
    border: 2px solid @problem; background: @problemFill;
}
QComboBox::drop-down { border: none; width: 24px; }
QComboBox QAbstractItemView { background: @surface; color: @text; selection-background-color: @brand; selection-color: white; }

QListView, QListWidget {
    background: @surface; border: 1px solid @cardBorder; border-radius: 8px; alternate-background-color: @alternate;
    selection-background-color: @brand; selection-color: white; outline: 0;
}
QListView:focus, QListWidget:focus { border: 2px solid @ink; }

QPushButton {
    background: @brand; color: white; border: none; border-radius: 6px; padding: 7px 18px; min-height: 20px;
}
QPushButton:hover, QPushButton:focus { background: @accent; }
QPushButton:disabled { background: @disabled; }

QCheckBox, QRadioButton { spacing: 8px; }
QCheckBox:focus, QRadioButton:focus { color: @ink; }

QToolTip { background: @brand; color: white; border: none; padding: 4px; }

Drawer, QFrame#contactChooserDrawer, QFrame#contactToolsDrawer { background: @surface; border-right: 1px solid @fieldBorder; }
)");
    // The platform style draws scroll bars in light greys whatever the palette says; on dark they are drawn here.
    if (scheme() == Scheme::Dark)
        css += QStringLiteral(R"(
QScrollBar:vertical { background: @window; width: 14px; margin: 0; border: none; }
QScrollBar:horizontal { background: @window; height: 14px; margin: 0; border: none; }
QScrollBar::handle { background: @fieldBorder; border-radius: 4px; margin: 3px; }
QScrollBar::handle:vertical { min-height: 24px; }
QScrollBar::handle:horizontal { min-width: 24px; }
QScrollBar::handle:hover { background: @subtle; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
)");
    // Placeholders become colours only at the end, once the dark scroll bar rules have been
    // appended.
    return fillColours(css);
}

QString fillColours(QString css)
{
    const Colours& c = colours();
    // Longer names first, so that "@surface" is not taken for part of another name.
    const QList<QPair<QString, QColor>> names {
        {QStringLiteral("@notVerifiedText"), c.notVerifiedText},
        {QStringLiteral("@notVerifiedFill"), c.notVerifiedFill},
        {QStringLiteral("@verifiedText"), c.verifiedText},
        {QStringLiteral("@verifiedFill"), c.verifiedFill},
        {QStringLiteral("@problemFill"), c.problemFill},
        {QStringLiteral("@problem"), c.problem},
        {QStringLiteral("@fieldBorder"), c.fieldBorder},
        {QStringLiteral("@cardBorder"), c.cardBorder},
        {QStringLiteral("@readOnly"), c.readOnly},
        {QStringLiteral("@alternate"), c.alternate},
        {QStringLiteral("@disabled"), c.disabled},
        {QStringLiteral("@surface"), c.surface},
        {QStringLiteral("@subtle"), c.subtle},
        {QStringLiteral("@window"), c.window},
        {QStringLiteral("@accent"), c.accent},
        {QStringLiteral("@brand"), c.brand},
        {QStringLiteral("@hint"), c.hint},
        {QStringLiteral("@text"), c.text},
        {QStringLiteral("@ink"), c.ink},
    };
    // Replacement follows the list order. For example, "@problemFill" is replaced before
    // "@problem"; the other order would leave "Fill" stuck to a colour.
    for (const auto& [name, colour] : names)
        css.replace(name, hex(colour));
    return css;
}

void applyTo(QApplication& app)
{
    // The palette is stored before any style or palette is set, so it is the platform's own.
    rememberPlatformPalette();
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font = app.font();
    // Keeps the platform's font family and sets its size to 10 points.
    font.setPointSize(10);
    app.setFont(font);
    // Forced, so the palette and retinting happen even when g_scheme already equals the desktop
    // scheme.
    setScheme(desktopScheme(), true);
    // The user may switch the desktop between light and dark while the window is open.
    if (app.findChild<platform::DesktopColourScheme*>())
        return;
    // The watcher is a child of the application, which is what the findChild check finds on a
    // later call, so applyTo never adds a second watcher.
    auto* desktop = new platform::DesktopColourScheme(&app);
    QObject::connect(desktop, &platform::DesktopColourScheme::changed, &app, [](platform::ColourScheme reported) {
        // The reported value is resolved against the stored platform palette, which the first line
        // of applyTo has already filled.
        setDesktopScheme(schemeOf(platform::resolveColourScheme(reported, *g_platformPalette)));
    });
    desktop->watch();
}

const Colours& colours(Scheme scheme)
{
    return scheme == Scheme::Dark ? kDarkColours : kLightColours;
}

const Colours& colours()
{
    return colours(g_scheme);
}

Scheme scheme()
{
    return g_scheme;
}

SchemeNotifier& notifier()
{
    // Created on first use, one for the whole program, so every connection goes to the same
    // object.
    static SchemeNotifier instance;
    return instance;
}

QColor translated(const QColor& colour, Scheme from)
{
    // An invalid colour, or no change of scheme, returns the colour unchanged.
    if (!colour.isValid() || from == g_scheme)
        return colour;
    const Colours& before = colours(from);
    const Colours& now = colours();
    for (QColor Colours::*role : translatableRoles()) {
        // A colour that matches none of the listed roles keeps its value.
        if (before.*role == colour)
            return now.*role;
    }
    return colour;
}

void setScheme(Scheme scheme, bool force)
{
    // force applies the same scheme again.
    if (scheme == g_scheme && !force)
        return;
    // The old scheme is kept so that stored colours can be mapped from it.
    const Scheme before = g_scheme;
    rememberPlatformPalette();
    // g_scheme changes first, because colours() and translated below must already see the new
    // scheme.
    g_scheme = scheme;
    QApplication::setPalette(paletteFor(scheme));
    platform::setTypeIconInk(colours().text);
    translateStoredColours(before);
    // Emitted last, so listeners see the new palette and the retinted widgets.
    emit notifier().schemeChanged();
}

void applyAppearance(std::optional<Scheme> forced)
{
    g_forced = forced;
    // With no forced choice, the desktop's scheme applies.
    setScheme(forced ? *forced : desktopScheme());
}

Scheme desktopScheme()
{
    // The desktop is asked only once; later changes arrive through setDesktopScheme.
    if (!g_desktop) {
        rememberPlatformPalette();
        g_desktop = schemeOf(platform::resolveColourScheme(platform::DesktopColourScheme::read(), *g_platformPalette));
    }
    return *g_desktop;
}

void setDesktopScheme(Scheme desktop)
{
    // Stored even while a choice is forced, so clearing that choice falls back to the latest
    // desktop scheme.
    g_desktop = desktop;
    if (!g_forced)
        setScheme(desktop);
}

} // namespace quorvel::ui::Theme
