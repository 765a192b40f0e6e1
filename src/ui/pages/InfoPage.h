#pragma once

#include <QWidget>

class QLabel;

namespace quorvel::ui {

class IWindowContext;
class TActionRect;
class TClickLabel;

// About the program: the cipher, updates, the program line and the maker's details.
class TInfoPage : public QWidget
{
    Q_OBJECT

public:
    explicit TInfoPage(IWindowContext& context, QWidget* parent = nullptr);

    QLabel* lbl_InfoTitle;
    QLabel* lbl_Versionsinfo;
    TActionRect* RoundRect28;
    QLabel* lbl_CheckforUpdate;
    QLabel* lbl_AESHeader;
    QLabel* lbl_AesInfo;
    QLabel* lbl_updates;
    TClickLabel* lbl_updateinfo;
    QLabel* lbl_makerName;
    QLabel* lbl_makerAddress;
    TClickLabel* lbl_web;
    TClickLabel* lbl_mail;

    // The accessible names of the links; run after the language texts were applied.
    void ApplyTexts();

public slots:
    void BT_UpdateCheckClick();
    void lbl_updateinfoClick();
    void lbl_webClick();
    void lbl_mailClick();

private:
    IWindowContext& m_context;
};

} // namespace quorvel::ui
