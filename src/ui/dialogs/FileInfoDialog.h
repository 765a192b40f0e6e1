#pragma once

#include "dialogs/IDialogs.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

namespace quorvel::ui {

// The file information dialog: one file shown large with its type icon, name, type, size and dates, and the actions
// open, properties, show in the file manager and (for attachments) remove.
class FileInfoDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 517;
    static constexpr int kClientHeight = 352;
    static constexpr int kTypeIconSize = 48;
    static constexpr QSize kActionSize {181, 32};

    // What each button closes the dialog with.
    static constexpr int kOpenResult = 1; // OK
    static constexpr int kPropertiesResult = 6; // Yes
    static constexpr int kBrowseResult = 11; // Continue
    static constexpr int kRemoveResult = 8; // Close
    static constexpr int kCancelResult = 2; // Cancel

    FileInfoDialog(const FileInfoRequest& request, const TextLookup& texts, QWidget* parent = nullptr);

    // The choice a modal result stands for; anything unknown (the window's own close) is Cancel.
    static FileInfoChoice choiceOf(int result);

    // The preview as loaded, before it is fitted to the room it has.
    QImage preview() const { return m_preview; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_titleBar;
    QLabel* m_typeIcon;
    QLabel* m_titleLabel;
    QLabel* m_previewLabel;
    QLabel* m_detailsLabel;
    QPushButton* m_openButton;
    QPushButton* m_propertiesButton;
    QPushButton* m_browseButton;
    QPushButton* m_removeButton;
    QWidget* m_buttonBar;
    QPushButton* m_cancelButton;

    void fitTitle();
    void fitPreview();

    QString m_fileName;
    QImage m_preview;
};

} // namespace quorvel::ui
