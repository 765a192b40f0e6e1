/*
 * Declares the first-run page as public pointers to each widget its constructor builds, so the
 * window can fill and read them, plus a reference to the window context, which must outlive the
 * page.
 */
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvel::ui {

class IWindowContext;

// Shown while no settings exist: language, names, email and the installation type.
class TFirstRunPage : public QWidget
{
    Q_OBJECT

public:
    explicit TFirstRunPage(IWindowContext& context, QWidget* parent = nullptr);

    QLabel* lbl_FirstRunIntro;
    QLabel* lbl_selectLanguage;
    QComboBox* CB_Lang_start;
    QLabel* lbl_Usersttings;
    QLabel* lbl_SUP_Firstename;
    QLineEdit* ED_FN1;
    QLabel* lbl_SUP_Lastname;
    QLineEdit* ED_LN1;
    QLabel* lbl_SUP_Email;
    QLineEdit* ED_Email1;
    QLabel* lbl_installationstyp;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QPushButton* BTN_FirstRunConfirm;

private:
    IWindowContext& m_context;
};

} // namespace quorvel::ui
