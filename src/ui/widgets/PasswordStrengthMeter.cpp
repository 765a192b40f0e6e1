/*
 * Turns a password strength estimate into the meter's bar of steps and its text line. The free
 * helpers map a PasswordStrength level or a crack time onto a TextId and ask a StrengthTexts
 * function for the words, with englishText as the fallback table. The meter estimates on each
 * showStrength call, which watch wires to a field's textChanged, and keeps the result in
 * m_strength. refresh then sets the bar's level, rewrites and colours the line, and copies the
 * line into the accessible descriptions. refresh also runs on scheme changes, on show and after
 * setTexts, so colours and language can change without a new estimate.
 */
#include "widgets/PasswordStrengthMeter.h"

#include "widgets/Theme.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>

#include <iterator>

namespace quorvel::ui {
namespace {

// The meter's texts, with the English words for a window that has no language texts yet.
const std::pair<TextId, const char*> kEnglish[] = {
    {TextId::PasswordStrength, "Password strength"},
    {TextId::StrengthVeryWeak, "Very weak"},
    {TextId::StrengthWeak, "Weak"},
    {TextId::StrengthFair, "Fair"},
    {TextId::StrengthStrong, "Strong"},
    {TextId::StrengthVeryStrong, "Very strong"},
    {TextId::TimeToCrack, "Time to crack: %1"},
    {TextId::CrackInstantly, "instantly"},
    {TextId::CrackSeconds, "%1 seconds"},
    {TextId::CrackMinutes, "%1 minutes"},
    {TextId::CrackHours, "%1 hours"},
    {TextId::CrackDays, "%1 days"},
    {TextId::CrackMonths, "%1 months"},
    {TextId::CrackYears, "%1 years"},
    {TextId::CrackCenturies, "centuries"},
};

// Strength levels from very weak to very strong.
constexpr TextId kLevelTexts[] = {TextId::StrengthVeryWeak, TextId::StrengthWeak, TextId::StrengthFair,
                                  TextId::StrengthStrong, TextId::StrengthVeryStrong};
// Crack-time units from seconds to years.
constexpr TextId kUnitTexts[] = {TextId::CrackSeconds, TextId::CrackMinutes, TextId::CrackHours,
                                 TextId::CrackDays,    TextId::CrackMonths,  TextId::CrackYears};

// A linear search over the table; an id that has no English entry gives an empty string.
QString englishText(TextId number)
{
    for (const auto& [id, text] : kEnglish) {
        if (id == number)
            return QString::fromLatin1(text);
    }
    return {};
}

int levelIndex(PasswordStrength::Level level)
{
    // VeryWeak gives 0. Callers check the result against 0..4, so any level outside that run gets
    // no text or colour.
    return static_cast<int>(level) - static_cast<int>(PasswordStrength::Level::VeryWeak);
}

// Red to green, in the shades of the current scheme.
QColor levelColour(PasswordStrength::Level level)
{
    const int index = levelIndex(level);
    // For example, index 2 takes the third shade of the current scheme. Out of range gives an
    // invalid QColor, which refresh treats as "no colour".
    return index >= 0 && index < 5 ? Theme::colours().strength[index] : QColor();
}

} // namespace

QString strengthLevelText(PasswordStrength::Level level, const StrengthTexts& texts)
{
    // No password gives no text, so summary and the text line stay empty.
    if (level == PasswordStrength::Level::Empty)
        return {};
    const int index = levelIndex(level);
    // For example, Strong has index 3 and gives texts(StrengthStrong).
    return index >= 0 && index < int(std::size(kLevelTexts)) ? texts(kLevelTexts[index]) : QString();
}

QString crackTimeText(double seconds, const StrengthTexts& texts)
{
    // The crack time comes back as a unit and a count.
    const CrackTime time = describeCrackTime(seconds);
    switch (time.unit) {
    // Instantly and centuries have texts without a count, so they return before the offset
    // arithmetic below.
    case CrackTime::Unit::Instantly:
        return texts(TextId::CrackInstantly);
    case CrackTime::Unit::Centuries:
        return texts(TextId::CrackCenturies);
    default:
        break;
    }
    // kUnitTexts starts at Seconds, so Hours gives offset 2 and CrackHours. A unit outside the six
    // gives an empty string.
    const int offset = static_cast<int>(time.unit) - static_cast<int>(CrackTime::Unit::Seconds);
    if (offset < 0 || offset >= int(std::size(kUnitTexts)))
        return {};
    // The count is formatted in the default locale's number format and placed into the unit's
    // "%1".
    return texts(kUnitTexts[offset]).arg(QLocale().toString(time.count));
}

// Five steps, as many filled as the level reaches.
class PasswordStrengthMeter::Bar : public QWidget
{
public:
    explicit Bar(QWidget* parent)
        : QWidget(parent)
    {
        // A fixed 6 px high strip that is at least 100 px wide.
        setFixedHeight(6);
        setMinimumWidth(100);
    }
    void setLevel(PasswordStrength::Level level)
    {
        m_level = level;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        constexpr int kSteps = 5;
        constexpr int kGap = 3;
        // Width not taken by the four gaps is shared by five steps; at 100 px, each step is (100 -
        // 12) / 5 = 17.6 px and step i starts at i × 20.6.
        const double step = (width() - (kSteps - 1) * kGap) / double(kSteps);
        // For example, Fair has index 2 and fills 3 steps.
        const int filled = levelIndex(m_level) + 1;
        // Empty steps use a faint version of the text colour, so they follow the palette of the
        // current scheme.
        QColor empty = palette().color(QPalette::WindowText);
        empty.setAlpha(40);
        for (int i = 0; i < kSteps; ++i) {
            const QRectF segment(i * (step + kGap), 0, step, height());
            painter.setPen(Qt::NoPen);
            // All filled steps share the colour of the level, not a colour per step.
            painter.setBrush(i < filled ? levelColour(m_level) : empty);
            painter.drawRoundedRect(segment, 2, 2);
        }
    }

private:
    PasswordStrength::Level m_level = PasswordStrength::Level::Empty;
};

// m_texts starts as the English table, so the refresh at the end of construction already has
// words.
PasswordStrengthMeter::PasswordStrengthMeter(QWidget* parent)
    : QWidget(parent)
    , m_bar(new Bar(this))
    , m_text(new QLabel(this))
    , m_texts(englishText)
{
    setObjectName(QStringLiteral("passwordStrengthMeter"));
    m_text->setObjectName(QStringLiteral("passwordStrengthText"));
    m_text->setWordWrap(true);
    QFont small = m_text->font();
    // The text line is set at 90% of the label's normal point size.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_text->setFont(small);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_bar);
    layout->addWidget(m_text);
    // The meter never takes focus, so tabbing moves from the field straight to the next control.
    setFocusPolicy(Qt::NoFocus);
    // Level colours differ between schemes, so a scheme change redraws the bar and recolours the
    // line.
    connect(&Theme::notifier(), &Theme::SchemeNotifier::schemeChanged, this, &PasswordStrengthMeter::refresh);
    refresh();
}

void PasswordStrengthMeter::setTexts(StrengthTexts texts)
{
    // An empty function falls back to English, so m_texts can always be called.
    m_texts = texts ? std::move(texts) : StrengthTexts(englishText);
    refresh();
}

void PasswordStrengthMeter::watch(QLineEdit* field)
{
    // Connects first, then measures the current text, so a field that is already filled is shown
    // at once. Each call adds a connection; with two fields watched, the one that changed last is
    // shown.
    connect(field, &QLineEdit::textChanged, this, &PasswordStrengthMeter::showStrength);
    showStrength(field->text());
}

void PasswordStrengthMeter::showStrength(const QString& password)
{
    // User words are read only here, so setUserWords takes effect at the next change of the
    // password.
    m_strength = PasswordStrength::estimate(password, m_userWords);
    refresh();
}

QString PasswordStrengthMeter::summary() const
{
    if (m_strength.level() == PasswordStrength::Level::Empty)
        return {};
    // For example: "Weak · Time to crack: 3 hours".
    return strengthLevelText(m_strength.level(), m_texts) + QStringLiteral(" · ")
        + m_texts(TextId::TimeToCrack).arg(crackTimeText(m_strength.secondsToCrack(), m_texts));
}

void PasswordStrengthMeter::showEvent(QShowEvent* event)
{
    // Refreshed before the base handler runs, so the first frame after showing already has the
    // current texts and colours.
    refresh();
    QWidget::showEvent(event);
}

void PasswordStrengthMeter::refresh()
{
    m_bar->setLevel(m_strength.level());
    const QString text = summary();
    m_text->setText(text);
    // An empty line is hidden, so it takes no height under the bar.
    m_text->setVisible(!text.isEmpty());
    // A style sheet, not the palette: the window's style sheet gives every label its text colour and would win.
    const QColor colour = levelColour(m_strength.level());
    // Only weak passwords get the level colour; otherwise the empty style sheet removes any colour
    // a weaker password left behind.
    m_text->setStyleSheet(colour.isValid() && m_strength.isWeak() ? QStringLiteral("color: %1;").arg(colour.name())
                                                                  : QString());
    // The meter and its bar carry the same name and description, whichever of the two assistive
    // technology lands on.
    setAccessibleName(m_texts(TextId::PasswordStrength));
    setAccessibleDescription(text);
    m_bar->setAccessibleName(m_texts(TextId::PasswordStrength));
    m_bar->setAccessibleDescription(text);
}

} // namespace quorvel::ui
