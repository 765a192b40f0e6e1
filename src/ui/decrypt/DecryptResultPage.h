#pragma once

#include "Seal.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTextEdit;
class QScrollArea;

namespace quorvel::ui {

class IWindowContext;
class ActionButton;

// The decrypted message and the decrypted files of a package.
class DecryptResultPage : public QWidget
{
    Q_OBJECT

public:
    explicit DecryptResultPage(IWindowContext& context, QWidget* parent = nullptr);

    // A decrypted text: its message alone.
    void showDecryptedMessage(const QString& message);
    // A decrypted package: its message and every written file but the message file, in the engine's order.
    void showDecryptedPackage(const QString& message, const QStringList& outputFiles);
    // The seal of what was shown: verified, or not verified when it had none.
    void showSealStatus(SealStatus status);
    // The texts in the current language, and names for assistive technology.
    void applyTexts();
    // Entering the decrypt screen: the browse button waits for the next package.
    void hideBrowseButton();
    // Empties the page of the last received content.
    void reset();

public slots:
    void onMessageChanged();
    void updateFileList();
    void onFileClicked(QListWidgetItem* item);
    void browseDecryptedFiles();

private:
    IWindowContext& m_context;
    SealStatus m_sealStatus = SealStatus::NotChecked;
    QLabel* m_decryptedTitleLabel;
    ActionButton* m_browseDecryptedButton;
    QLabel* m_browseDecryptedLabel;
    QScrollArea* m_decryptedScrollArea;
    QTextEdit* m_decryptedMessage;
    // Whether what was opened is unchanged since it was packed (its seal), or could not be told.
    QLabel* m_sealStatusLabel;
    QLabel* m_outputFolderLabel; // where the received files were saved
    QWidget* m_decryptedFilesGap;
    QListWidget* m_decryptedFiles;
};

} // namespace quorvel::ui
