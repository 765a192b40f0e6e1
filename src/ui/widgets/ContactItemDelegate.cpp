/*
 * Draws each contact row by hand: the style paints the background and selection, then the delegate
 * paints a tinted icon chosen from the row's image index, the name in bold and the detail line
 * under it. All colours switch to white on a selected row.
 */
#include "widgets/ContactItemDelegate.h"

#include "ContactListModel.h"
#include "widgets/Accessibility.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QPainter>

namespace quorvel::ui {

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
    // Any index not listed, including unknown values, gets the single-person icon.
    default:
        return QStringLiteral("user");
    }
}

void ContactItemDelegate::paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Clearing text and icon makes the style draw only the background, selection and alternating
    // colour, so nothing is painted twice.
    background.text.clear();
    background.icon = QIcon();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
}

void ContactItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintBackground(painter, option, index);

    const bool selected = option.state & QStyle::State_Selected;
    const QColor ink = selected ? QColor(Qt::white) : Theme::colours().ink;
    // A row without an image role value gets -1 and is drawn with no icon.
    const int image = index.data(data::ContactListModel::ImageRole).isValid()
        ? index.data(data::ContactListModel::ImageRole).toInt()
        : -1;
    const QRect area = option.rect.adjusted(8, 4, -8, -4);
    const int iconSize = 24;
    if (image >= 0) {
        const QRect iconRect(area.left(), area.center().y() - iconSize / 2, iconSize, iconSize);
        Theme::tintedIcon(imageIcon(image), ink).paint(painter, iconRect);
    }
    // The text starts 34 pixels in (24 for the icon, 10 of gap) even when no icon is drawn, so
    // names line up across rows.
    const QRect textRect = area.adjusted(iconSize + 10, 0, 0, 0);
    const QString name = index.data(data::ContactListModel::NameRole).toString();
    const QString detail = index.data(data::ContactListModel::DetailRole).toString();
    painter->save();
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(selected ? QColor(Qt::white) : Theme::colours().text);
    const QFontMetrics boldMetrics(bold);
    const QRect nameRect(textRect.left(), textRect.top(), textRect.width(), boldMetrics.height());
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      boldMetrics.elidedText(name, Qt::ElideRight, nameRect.width()));
    painter->setFont(option.font);
    painter->setPen(selected ? QColor(Qt::white) : Theme::colours().subtle);
    const QFontMetrics metrics(option.font);
    const QRect detailRect(textRect.left(), nameRect.bottom() + 2, textRect.width(), metrics.height());
    painter->drawText(detailRect, Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(detail, Qt::ElideRight, detailRect.width()));
    painter->restore();
}

QSize ContactItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QFontMetrics metrics(option.font);
    // The width is fixed at 200 and the height is two text lines plus 14. For example, with a
    // 16-pixel line height the row is 46 high, holding 8 pixels of insets, 32 of text, the 2-pixel
    // gap and 4 spare.
    return {200, 2 * metrics.height() + 14};
}

} // namespace quorvel::ui
