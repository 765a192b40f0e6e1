/*
 * Shows a fixed-size message dialog: a title row with the program image and a wrapping title, the
 * text below, and Cancel and OK in a row at the bottom. The setters fill it before it is shown; OK
 * ends the modal loop with ModalResult::OK and Cancel with ModalResult::Cancel. An empty cancel
 * text hides Cancel, and showEvent then makes OK the default and focused button instead.
 */
#include "dialogs/MessageDialog.h"

#include "widgets/DialogLook.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::ui {
namespace {

constexpr int kIconSize = 40;
constexpr int kTitleRowHeight = 48;
constexpr int kTitleFontSize = 16;
constexpr int kSideMargin = 8;
constexpr int kTextTopMargin = 24;
constexpr QSize kButtonSize(90, 32);

} // namespace

MessageDialog::MessageDialog(QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
    , m_programIcon(new QLabel(this))
    , m_titleLabel(new QLabel(this))
    , m_textLabel(new QLabel(this))
    , m_okButton(new QPushButton(QStringLiteral("OK"), this))
    , m_cancelButton(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("messageDialog"));
    m_programIcon->setObjectName(QStringLiteral("programIcon"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    applyDialogLook(this);
    setFixedSize(kClientWidth, kClientHeight);
    setWindowIcon(programIcon());

    showProgramImage(m_programIcon, kIconSize, devicePixelRatioF());
    setFontPixelSize(m_titleLabel, kTitleFontSize);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    setupMessageText(m_textLabel);

    for (QPushButton* button : {m_okButton, m_cancelButton}) {
        button->setFixedSize(kButtonSize);
        // With autoDefault, Enter presses whichever of the two has the focus.
        button->setAutoDefault(true);
    }
    makeSecondaryButton(m_cancelButton);
    connect(m_okButton, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(kSideMargin, 4, kSideMargin, 4);
    titleRow->setSpacing(10);
    titleRow->addWidget(m_programIcon, 0, Qt::AlignVCenter);
    titleRow->addWidget(m_titleLabel, 1);
    auto* titleBox = new QWidget(this);
    // A fixed height keeps the text at the same place however long the title is.
    titleBox->setFixedHeight(kTitleRowHeight);
    titleBox->setLayout(titleRow);

    QHBoxLayout* buttonRow = makeTrailingButtonRow(m_cancelButton, m_okButton);
    buttonRow->setContentsMargins(kSideMargin, 0, kSideMargin, kSideMargin);
    buttonRow->setSpacing(kSideMargin);

    auto* textBox = new QVBoxLayout;
    textBox->setContentsMargins(kSideMargin, kTextTopMargin, kSideMargin, 0);
    textBox->addWidget(m_textLabel);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleBox);
    column->addLayout(textBox);
    // The stretch keeps the text at the top and the buttons at the bottom.
    column->addStretch(1);
    column->addLayout(buttonRow);
}

void MessageDialog::setTitle(const QString& title)
{
    setPlainText(m_titleLabel, title);
}

void MessageDialog::setText(const QString& text)
{
    setPlainText(m_textLabel, text);
}

void MessageDialog::setErrorStyle(bool isError)
{
    // An empty style sheet goes back to the default colour, so false undoes an earlier true.
    m_textLabel->setStyleSheet(isError ? QStringLiteral("color: %1;").arg(Theme::colours().errorText.name())
                                       : QString());
}

void MessageDialog::setOkText(const QString& text)
{
    m_okButton->setText(text);
}

void MessageDialog::setOkToolTip(const QString& text)
{
    m_okButton->setToolTip(text);
}

void MessageDialog::setCancelText(const QString& text)
{
    m_cancelButton->setText(text);
    // Hidden with no text, which also moves the default to OK when shown.
    m_cancelButton->setVisible(!text.isEmpty());
}

// A question starts on its second, harmless answer; a notice on its only button.
void MessageDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // isVisibleTo checks the button's own hidden state relative to the dialog, which holds even
    // while the dialog is only becoming visible.
    QPushButton* initial = m_cancelButton->isVisibleTo(this) ? m_cancelButton : m_okButton;
    initial->setDefault(true);
    // Focus goes with the default so Enter and Space act on the same button.
    initial->setFocus(Qt::OtherFocusReason);
}

} // namespace quorvel::ui
