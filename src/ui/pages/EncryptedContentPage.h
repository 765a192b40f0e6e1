#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTextEdit;
class QScrollArea;

namespace quorvel::ui {

class IWindowContext;
class TActionRect;

// The result of an encryption: the package file or the armoured text.
class TEncryptedContentPage : public QWidget
{
    Q_OBJECT

public:
    explicit TEncryptedContentPage(IWindowContext& context, QWidget* parent = nullptr);

    static constexpr int kEmptyListHeight = 30;

    QLabel* lbl_EncryptedContentTitle;
    TActionRect* RoundRect8;
    QLabel* lbl_openInExplorer;
    QScrollArea* VertScrollBox4;
    QTextEdit* MMo_EncryptedText;
    QListWidget* LV_EncryptedFiles;

    // A package result: the package with its size, and the action button shows it in the file manager.
    void ShowPackage(const QString& packagePath);
    // A text result: the armoured text, and the action button copies it.
    void ShowArmouredText(const QString& armouredText);
    // Names for assistive technology, in the current language.
    void ApplyLanguage();

public slots:
    void RoundRect8Click();
    void LV_EncryptedFilesItemClick(QListWidgetItem* item);
    void MMo_EncryptedTextChangeTracking();

private:
    IWindowContext& m_context;
};

} // namespace quorvel::ui
