#pragma once

#include <QWidget>

class QLabel;

namespace quorvel::ui {

class ActionButton;

// One attached file as a compact row: its type icon, its name (shortened in the middle when the row is too narrow,
// the full path as tool tip), its size and a button that removes it.
class AttachmentRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 44;
    static constexpr int kIconSize = 24;

    explicit AttachmentRow(const QString& path, QWidget* parent = nullptr);

    // `sizeText` is shown as given (empty when the size is unknown); `removeName` is what assistive technology reads
    // for the remove button, and its tool tip. Set again when the language changes.
    void setTexts(const QString& sizeText, const QString& removeName);

    QString path() const { return m_path; }
    QString fileName() const { return m_fileName; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* sizeLabel() const { return m_size; }
    ActionButton* removeButton() const { return m_remove; }

signals:
    // The remove button was pressed, or Delete while the button had the focus.
    void removeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void elideName();
    void applyColours();

    QString m_path;
    QString m_fileName;
    QLabel* m_icon;
    QLabel* m_name;
    QLabel* m_size;
    ActionButton* m_remove;
};

} // namespace quorvel::ui
