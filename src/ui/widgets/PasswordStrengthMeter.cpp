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

const char* const kEnglish[] = {"Password strength", "Very weak",         "Weak",      "Fair",       "Strong",
                                "Very strong",       "Time to crack: %1", "instantly", "%1 seconds", "%1 minutes",
                                "%1 hours",          "%1 days",           "%1 months", "%1 years",   "centuries"};

QString englishText(int number)
{
    const int index = number - StrengthText::Strength;
    if (index >= 0 && index < static_cast<int>(std::size(kEnglish)))
        return QString::fromLatin1(kEnglish[index]);
    return {};
}

int levelIndex(PasswordStrength::Level level)
{
    return static_cast<int>(level) - static_cast<int>(PasswordStrength::Level::VeryWeak);
}

// Red to green, in the shades of the current scheme.
QColor levelColour(PasswordStrength::Level level)
{
    const int index = levelIndex(level);
    return index >= 0 && index < 5 ? Theme::colours().strength[index] : QColor();
}

} // namespace

QString strengthLevelText(PasswordStrength::Level level, const StrengthTexts& texts)
{
    if (level == PasswordStrength::Level::Empty)
        return {};
    return texts(StrengthText::VeryWeak + levelIndex(level));
}

QString crackTimeText(double seconds, const StrengthTexts& texts)
{
    const CrackTime time = describeCrackTime(seconds);
    switch (time.unit) {
    case CrackTime::Unit::Instantly:
        return texts(StrengthText::Instantly);
    case CrackTime::Unit::Centuries:
        return texts(StrengthText::Centuries);
    default:
        break;
    }
    const int offset = static_cast<int>(time.unit) - static_cast<int>(CrackTime::Unit::Seconds);
    return texts(StrengthText::Seconds + offset).arg(QLocale().toString(time.count));
}

// Five steps, as many filled as the level reaches.
class PasswordStrengthMeter::Bar : public QWidget
{
public:
    explicit Bar(QWidget* parent)
        : QWidget(parent)
    {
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
        const double step = (width() - (kSteps - 1) * kGap) / double(kSteps);
        const int filled = levelIndex(m_level) + 1;
        QColor empty = palette().color(QPalette::WindowText);
        empty.setAlpha(40);
        for (int i = 0; i < kSteps; ++i) {
            const QRectF segment(i * (step + kGap), 0, step, height());
            painter.setPen(Qt::NoPen);
            painter.setBrush(i < filled ? levelColour(m_level) : empty);
            painter.drawRoundedRect(segment, 2, 2);
        }
    }

private:
    PasswordStrength::Level m_level = PasswordStrength::Level::Empty;
};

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
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_text->setFont(small);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_bar);
    layout->addWidget(m_text);
    setFocusPolicy(Qt::NoFocus);
    connect(&Theme::notifier(), &Theme::SchemeNotifier::schemeChanged, this, &PasswordStrengthMeter::refresh);
    refresh();
}

void PasswordStrengthMeter::setTexts(StrengthTexts texts)
{
    m_texts = texts ? std::move(texts) : StrengthTexts(englishText);
    refresh();
}

void PasswordStrengthMeter::watch(QLineEdit* field)
{
    connect(field, &QLineEdit::textChanged, this, &PasswordStrengthMeter::showStrength);
    showStrength(field->text());
}

void PasswordStrengthMeter::showStrength(const QString& password)
{
    m_strength = PasswordStrength::estimate(password, m_userWords);
    refresh();
}

QString PasswordStrengthMeter::summary() const
{
    if (m_strength.level() == PasswordStrength::Level::Empty)
        return {};
    return strengthLevelText(m_strength.level(), m_texts) + QStringLiteral(" · ")
        + m_texts(StrengthText::TimeToCrack).arg(crackTimeText(m_strength.secondsToCrack(), m_texts));
}

void PasswordStrengthMeter::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}

void PasswordStrengthMeter::refresh()
{
    m_bar->setLevel(m_strength.level());
    const QString text = summary();
    m_text->setText(text);
    m_text->setVisible(!text.isEmpty());
    // A style sheet, not the palette: the window's style sheet gives every label its text colour and would win.
    const QColor colour = levelColour(m_strength.level());
    m_text->setStyleSheet(colour.isValid() && m_strength.isWeak() ? QStringLiteral("color: %1;").arg(colour.name())
                                                                  : QString());
    setAccessibleName(m_texts(StrengthText::Strength));
    setAccessibleDescription(text);
    m_bar->setAccessibleName(m_texts(StrengthText::Strength));
    m_bar->setAccessibleDescription(text);
}

} // namespace quorvel::ui
