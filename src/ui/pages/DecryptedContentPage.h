#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTextEdit;
class QScrollArea;

namespace quorvel::ui {

class IWindowContext;
class TActionRect;

// The decrypted message and the decrypted files of a package.
class TDecryptedContentPage : public QWidget
{
    Q_OBJECT

public:
    explicit TDecryptedContentPage(IWindowContext& context, QWidget* parent = nullptr);

    QLabel* LBL_DecryptedContentTitle;
    TActionRect* RoundRect13;
    QLabel* lbl_BrowseDecrypted;
    QScrollArea* VertScrollBox3;
    QTextEdit* MMo_DecryptedText;
    QWidget* Layout90;
    QListWidget* LV_DecryptedFiles;

    // A decrypted text: its message alone.
    void ShowDecryptedMessage(const QString& message);
    // A decrypted package: its message and every written file but the message file, in the engine's order.
    void ShowDecryptedPackage(const QString& message, const QStringList& outputFiles);
    void ApplyLanguage();

public slots:
    void MMo_DecryptedTextChangeTracking();
    void LV_DecryptedFilesChange();
    void LV_DecryptedFilesItemClick(QListWidgetItem* item);
    void RoundRect13Click();

private:
    IWindowContext& m_context;
};

} // namespace quorvel::ui
