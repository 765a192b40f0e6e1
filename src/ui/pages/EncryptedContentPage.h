#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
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

private:
    IWindowContext& m_context;
};

} // namespace quorvel::ui
