#pragma once

#include <QStyledItemDelegate>

namespace quorvel::ui {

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

} // namespace quorvel::ui
