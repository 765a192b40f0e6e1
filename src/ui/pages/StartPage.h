#pragma once

#include <QWidget>

class QLabel;

namespace quorvel::ui {

class IWindowContext;
class TActionRect;
class TClickLabel;
class TSvgIcon;

// The start screen: the three big actions, the folder summary, the program line and a short about text.
class TStartPage : public QWidget
{
    Q_OBJECT

public:
    explicit TStartPage(IWindowContext& context, QWidget* parent = nullptr);

    TActionRect* RoundRect1; // encrypt
    TActionRect* RoundRect2; // decrypt
    TActionRect* BT_Contacts;
    QLabel* Label1;
    TClickLabel* lbl_folderinfo;
    TClickLabel* lbl_appInfo;
    QLabel* lbl_about;
    TSvgIcon* Path18; // portable-installation mark
    TActionRect* Image5; // the maker's web site

private:
    IWindowContext& m_context;
};

} // namespace quorvel::ui
