/*
 * Builds the user-ID help window: a heading label, a painted picture and a right-aligned OK button
 * in one column. The picture is a private widget that draws everything in paintEvent from the
 * theme's colours, so each repaint uses the current scheme. setTexts fills the heading and the
 * button, and also gives the picture the heading as its accessible name.
 */
#include "dialogs/UserIdHelpDialog.h"

#include "widgets/DialogLook.h"
#include "widgets/Theme.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::ui {
namespace {

// A package name with the two user IDs marked, and the characters a user ID may not hold, crossed out.
class UserIdPicture final : public QWidget
{
public:
    explicit UserIdPicture(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("userIdPicture"));
        // The size is fixed because paintEvent places everything at absolute coordinates and never
        // scales.
        setFixedSize(420, 150);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSize(12);
        painter.setFont(mono);
        // Every part's width is measured with these metrics, so each part starts exactly where the
        // previous one ended.
        const QFontMetrics metrics(mono);

        // 2024-05-01_anna-bob_msg.aes: own user ID and the peer's.
        struct Part
        {
            QString text;
            QColor colour; // invalid: plain text
        };
        const Theme::Colours& colours = Theme::colours();
        const Part parts[] = {{QStringLiteral("2024-05-01_"), QColor()},
                              {QStringLiteral("anna"), colours.accent},
                              {QStringLiteral("-"), QColor()},
                              {QStringLiteral("bob"), colours.ink},
                              {QStringLiteral("_msg.aes"), QColor()}};
        // x moves on by each part's measured width, so the parts sit edge to edge on one baseline.
        // A coloured part gets a rounded box at alpha 40 of 255, padded 2 units left and right and
        // 3 above and below the text height. It also gets a 2-unit underline 8 units below the
        // baseline.
        int x = 16;
        const int baseline = 34;
        for (const Part& part : parts) {
            const int width = metrics.horizontalAdvance(part.text);
            if (part.colour.isValid()) {
                painter.setPen(Qt::NoPen);
                QColor fill = part.colour;
                fill.setAlpha(40);
                painter.setBrush(fill);
                painter.drawRoundedRect(QRect(x - 2, baseline - metrics.ascent() - 3, width + 4, metrics.height() + 6),
                                        4, 4);
                painter.setPen(QPen(part.colour, 2));
                painter.drawLine(x, baseline + 8, x + width, baseline + 8);
            }
            painter.setPen(part.colour.isValid() ? part.colour : colours.text);
            painter.drawText(x, baseline, part.text);
            x += width;
        }

        // The characters that are refused, each crossed out.
        const QString refused = QStringLiteral("\u2423!\"#$%&'()*,./:;@[]^|");
        // Each refused character gets an 18-unit cell, left to right from x 16; 21 cells end at x
        // 394, inside the 420-wide widget. Each box is 4 units taller than wide, and the cross
        // runs from 2 units inside the top-left corner to 2 units inside the bottom-right.
        int cx = 16;
        const int top = 74;
        const int cell = 18;
        for (const QChar c : refused) {
            const QRect box(cx, top, cell, cell + 4);
            painter.setPen(colours.text);
            painter.drawText(box, Qt::AlignCenter, QString(c));
            painter.setPen(QPen(colours.errorText, 1.6));
            painter.drawLine(box.topLeft() + QPoint(2, 2), box.bottomRight() - QPoint(2, 2));
            cx += cell;
        }
        // Letters, digits, "-" and "_" are fine.
        painter.setPen(colours.strength[4]);
        painter.drawText(QRect(16, top + 34, width() - 32, 24), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("A–Z  a–z  0–9  -  _  ä ö ü …  \u2713"));
    }
};

} // namespace

UserIdHelpDialog::UserIdHelpDialog(QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
    , m_headingLabel(new QLabel(this))
    , m_userIdPicture(new UserIdPicture(this))
    , m_okButton(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("userIdHelpDialog"));
    m_headingLabel->setObjectName(QStringLiteral("headingLabel"));
    m_okButton->setObjectName(QStringLiteral("okButton"));
    applyDialogFrame(this, QString());
    setupDialogHeading(m_headingLabel);
    m_okButton->setDefault(true);
    m_okButton->setMinimumWidth(90);
    // OK ends exec with ModalResult::OK; the window has no other button.
    connect(m_okButton, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });

    QVBoxLayout* column = makeDialogColumn(this, 10);
    column->addWidget(m_headingLabel);
    column->addWidget(m_userIdPicture);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_okButton);
    column->addLayout(row);
    // Focus starts on OK, so a key press closes the window at once.
    m_okButton->setFocus(Qt::OtherFocusReason);
}

void UserIdHelpDialog::setTexts(const QString& heading, const QString& okText)
{
    setPlainText(m_headingLabel, heading);
    m_userIdPicture->setAccessibleName(heading);
    m_okButton->setText(okText);
}

} // namespace quorvel::ui
