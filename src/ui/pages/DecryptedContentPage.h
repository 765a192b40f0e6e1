#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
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

private:
    IWindowContext& m_context;
};

} // namespace quorvel::ui
