#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTextEdit;
class QScrollArea;

namespace quorvel::ui {

class IWindowContext;
class ActionButton;

// The result of an encryption: the package file or the armoured text.
class EncryptResultPage : public QWidget
{
    Q_OBJECT

public:
    explicit EncryptResultPage(IWindowContext& context, QWidget* parent = nullptr);

    static constexpr int kEmptyListHeight = 30;

    // A package result: the package with its size, and the action button shows it in the file manager.
    void showPackage(const QString& packagePath);
    // A text result: the armoured text, and the action button copies it.
    void showArmouredText(const QString& armouredText);
    // The texts in the current language, and names for assistive technology.
    void applyTexts();
    // Empties the page of the last result.
    void reset();

public slots:
    void revealOrCopy();
    void onPackageClicked(QListWidgetItem* item);
    void onEncryptedTextChanged();

private:
    // Shows the package in the file manager, or says where it is when nothing could show it.
    void revealInFileManager(const QString& path);

    IWindowContext& m_context;
    QLabel* m_encryptedTitleLabel;
    ActionButton* m_saveOpenerPageButton;
    ActionButton* m_revealOrCopyButton;
    QLabel* m_revealOrCopyLabel;
    QLabel* m_outputFolderLabel; // where the package was saved
    QScrollArea* m_encryptedScrollArea;
    QTextEdit* m_encryptedText;
    QListWidget* m_encryptedFiles;
};

} // namespace quorvel::ui
