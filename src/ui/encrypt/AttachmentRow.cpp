/*
 * Builds one row of the attachment list: the file's type icon, its name shortened in the middle to
 * fit, a size text and a remove button. The owner supplies the size text and the button's name
 * through setTexts. The remove button and the Delete key both emit removeRequested. A scheme
 * change reapplies the label colours and redraws the icon.
 */
#include "encrypt/AttachmentRow.h"

#include "FilePreview.h"
#include "widgets/ActionButton.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>

namespace quorvel::ui {
namespace {

QPixmap typePicture(const QString& path, qreal pixelRatio)
{
    // The picture is scaled to kIconSize in device pixels and tagged with the ratio, so at a ratio
    // of 2 it has twice as many pixels but the same logical size. KeepAspectRatio fits a
    // non-square picture inside the square.
    const int side = qRound(AttachmentRow::kIconSize * pixelRatio);
    QImage picture;
    if (platform::loadTypeIcon(path, picture) && !picture.isNull()) {
        QPixmap pixmap = QPixmap::fromImage(picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(pixelRatio);
        return pixmap;
    }
    // Without a type icon from the desktop the plain file icon stands in.
    return Theme::tintedIcon(QStringLiteral("file"), Theme::colours().ink)
        .pixmap(QSize(AttachmentRow::kIconSize, AttachmentRow::kIconSize), pixelRatio);
}

} // namespace

AttachmentRow::AttachmentRow(const QString& path, QWidget* parent)
    : QWidget(parent)
    , m_path(path)
    , m_fileName(QFileInfo(path).fileName())
{
    setObjectName(QStringLiteral("attachmentRow"));
    setToolTip(path);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 4, 2);
    layout->setSpacing(Theme::kSpacing);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("attachmentIcon"));
    m_icon->setFixedSize(kIconSize, kIconSize);
    m_icon->setPixmap(typePicture(path, devicePixelRatioF()));
    layout->addWidget(m_icon);

    // The name gives way first when the row is narrow; it is shortened in the middle, so the extension stays.
    m_name = makeLabel(QStringLiteral("attachmentName"), this);
    // The Ignored horizontal policy lets the layout shrink the label below its text width. With
    // stretch 1, the label takes whatever the icon, size and button leave, down to 40 units.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->setWordWrap(false);
    m_name->setMinimumWidth(40);
    m_name->setToolTip(path);
    m_name->setAccessibleName(m_fileName);
    // Watching the label's resizes re-elides the name whenever the row's width changes.
    m_name->installEventFilter(this);
    layout->addWidget(m_name, 1);

    m_size = makeLabel(QStringLiteral("attachmentSize"), this);
    m_size->setWordWrap(false);
    m_size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_size);

    m_remove = makeIconButton(QStringLiteral("removeAttachmentButton"), QStringLiteral("trash-2"), this);
    Theme::installHover(m_remove, Theme::Hover::IconColour);
    layout->addWidget(m_remove);
    connect(m_remove, &ActionButton::clicked, this, &AttachmentRow::removeRequested);

    setFixedHeight(kHeight);
    elideName();
    applyColours();
    // The label colours are style sheets filled from the theme, so they have to be rebuilt on each
    // scheme change.
    connect(&Theme::notifier(), &Theme::SchemeNotifier::schemeChanged, this, &AttachmentRow::applyColours);
}

void AttachmentRow::setTexts(const QString& sizeText, const QString& removeName)
{
    m_size->setText(sizeText);
    m_size->setAccessibleName(sizeText);
    m_remove->setAccessibleName(removeName);
    m_remove->setToolTip(removeName);
}

bool AttachmentRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_name && event->type() == QEvent::Resize)
        elideName();
    // The filter only watches: it returns the base class's answer, so the label still receives its
    // resize.
    return QWidget::eventFilter(watched, event);
}

void AttachmentRow::keyPressEvent(QKeyEvent* event)
{
    // The remove button passes keys it does not use on to its row.
    if (event->key() == Qt::Key_Delete) {
        emit removeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AttachmentRow::elideName()
{
    const int width = m_name->width();
    // A width of zero or less cannot be measured against, so the full name is used. The text is
    // set only when it differs from what is shown.
    const QString shown = width > 0 ? m_name->fontMetrics().elidedText(m_fileName, Qt::ElideMiddle, width) : m_fileName;
    if (m_name->text() != shown)
        m_name->setText(shown);
}

void AttachmentRow::applyColours()
{
    m_name->setStyleSheet(Theme::fillColours(QStringLiteral("color: @text; background: transparent;")));
    m_size->setStyleSheet(Theme::fillColours(QStringLiteral("color: @hint; background: transparent;")));
    // The fallback icon is tinted with the scheme's ink colour, so the picture is rebuilt along
    // with the labels.
    m_icon->setPixmap(typePicture(m_path, devicePixelRatioF()));
}

} // namespace quorvel::ui
