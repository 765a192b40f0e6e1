#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QModelIndex;
class QRadioButton;

namespace quorvel::ui {

// The folder joined with the name when no such file exists; otherwise the first free path that puts 1, 2, 3 ...
// between the name and its extension. The folder is made when it is missing.
QString uniqueFilePath(const QString& folder, const QString& fileName, const QString& extension);

class IContactsHost;
class IWindowContext;
class ActionButton;
class ContactListView;
class SvgIcon;
class PasswordStrengthMeter;

// Share a contact, a group or the whole list as an encrypted exchange file.
class ShareContactsPage : public QWidget
{
    Q_OBJECT

public:
    explicit ShareContactsPage(IWindowContext& context, QWidget* parent = nullptr);

    // Empties the preview and every field.
    void reset();
    // The texts in the current language.
    void applyTexts();

    // What the export button writes: one contact, one group or the whole personal list (the header icon's tag).
    enum ShareMode { SingleContact = 0, SingleGroup = 1, WholeList = 2 };
    ShareMode shareMode() const;

    void bind(IContactsHost& host);
    // The share screen for the contact store's selected contact.
    void openForSelectedContact();
    // The share screen for the whole personal list.
    void openForWholeList();

signals:
    // The contacts screen's button bar is to be usable again (true) or off while the whole list is shared (false).
    void contactButtonsEnabled(bool enabled);

public slots:
    void onReceiverChanged();
    void chooseContactPassword();
    void onChooserContactClicked(const QModelIndex& index);
    void share();

private:
    void nameFields();
    void setMode(ShareMode mode);
    void showUnknownPassword();
    void fillRecord(const QString& firstName, const QString& lastName, const QString& company, const QString& userId,
                    const QString& password);
    void addPreview(const QString& name, const QString& company, const QString& userId, int image);
    QString receiverTag() const;
    // Writes the file of the current mode; its path, or empty after a failure (the words for it in `failure`).
    QString writeExchangeFile(const QString& password, QString& failure);

    IWindowContext& m_context;
    IContactsHost* m_host = nullptr;

    QLabel* m_shareTitle;
    QWidget* m_shareHeader;
    SvgIcon* m_shareModeIcon;
    QLabel* m_shareHeading;
    ActionButton* m_saveOpenerPageButton;
    QWidget* m_shareContactChooserRow;
    QWidget* m_sharePasswordRow;
    ActionButton* m_shareContactChooserButton;
    QLabel* m_shareContactChooserLabel;
    SvgIcon* m_shareContactChooserIcon;
    QLabel* m_sharePasswordOwner;
    QLineEdit* m_sharePasswordEdit;
    PasswordStrengthMeter* m_sharePasswordStrength;
    ActionButton* m_exportButton;
    SvgIcon* m_exportIcon;

    QWidget* m_shareCard;
    QWidget* m_shareColumns;
    QWidget* m_sharedContactBlock;
    QWidget* m_sharedContactTitleRow;
    QLabel* m_sharedContactTitle;
    QLineEdit* m_contactFirstName;
    QLineEdit* m_contactLastName;
    QLineEdit* m_contactCompany;
    QLineEdit* m_contactUserId;
    QLineEdit* m_contactPassword;
    QWidget* m_recordBlock;
    QLabel* m_shareWithLabel;
    QWidget* m_receiverChoice;
    QRadioButton* m_shareWithContactRadio;
    QRadioButton* m_shareWithOtherRadio;
    QLineEdit* m_recordFirstName;
    QLineEdit* m_recordLastName;
    QLineEdit* m_recordCompany;
    QLineEdit* m_recordUserId;
    QLineEdit* m_recordPassword;
    ContactListView* m_recordPreview;

    QWidget* m_wholeListBlock;
    ContactListView* m_wholeList;
};

} // namespace quorvel::ui
