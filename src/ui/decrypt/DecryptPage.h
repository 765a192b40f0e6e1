#pragma once

#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextEdit;

namespace quorvel::ui {

class IWindowContext;
class ActionButton;
class ContactChooser;
class EngineSlot;
class FileDropArea;
class SvgIcon;

// Decrypt a package or an armoured text.
class DecryptPage : public QWidget
{
    Q_OBJECT

public:
    explicit DecryptPage(IWindowContext& context, QWidget* parent = nullptr);

    static constexpr int kEmptyMemoHeight = 42;
    static constexpr int kEmptyListHeight = 30;
    static constexpr int kPackageItemHeight = 150;
    static constexpr int kPackagePictureHeight = 120;

    // Lists one package to decrypt: its path as the item's data, its file name as the text, the package picture
    // when its extension is part of ".aes" (a file without extension counts), else the plain file picture.
    void addPackageToDecrypt(const QString& path);
    // The path of the listed package, empty when none is listed.
    QString packageToDecrypt() const;

    // The engine slot that Send uses.
    void attach(EngineSlot& engines) { m_engines = &engines; }
    // The clock that names output folders; the local time when unset.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // Entering the screen: the paste button only while the clipboard holds text, the text memo usable.
    void prepareScreen();
    // The texts in the current language, and names for assistive technology.
    void applyTexts();
    // Puts the chosen contact's password into the password field and its name into the sender line.
    void takeContact(ContactChooser& chooser, qint64 listId);
    // Empties the screen: no password, text or packages.
    void reset();

public slots:
    void pasteText();
    void choosePackage();
    void onArmouredTextChanged();
    void decrypt();

signals:
    // The contact-chooser button: the user wants to pick the sender.
    void contactChooserRequested();

private:
    void takeDroppedUrls(const QList<QUrl>& urls);
    void resizePackageList();
    void clearPackages();
    void clearTextSilently();
    void takeDroppedPackage(const QString& path);
    void startPackageDecryption(const QString& package, const QString& password, const QString& peer);
    void startTextDecryption(const QString& password, const QString& peer);

    IWindowContext& m_context;
    EngineSlot* m_engines = nullptr;
    std::function<QDateTime()> m_clock;

    QLabel* m_decryptTitleLabel;
    QWidget* m_decryptChooserRow;
    QWidget* m_decryptPasswordRow;
    ActionButton* m_decryptChooserButton;
    QLabel* m_decryptChooserLabel;
    SvgIcon* m_decryptChooserIcon;
    QLabel* m_senderLabel;
    QLineEdit* m_decryptPasswordEdit;
    ActionButton* m_decryptSendButton;
    SvgIcon* m_decryptSendIcon;
    QWidget* m_decryptSourceRow;
    ActionButton* m_choosePackageButton;
    QLabel* m_choosePackageLabel;
    ActionButton* m_pasteTextButton;
    QLabel* m_pasteTextLabel;
    QListWidget* m_packageList;
    QTextEdit* m_armouredText;
    ActionButton* m_packageDropZone;
    SvgIcon* m_packageDropIcon;
    // A package dragged anywhere over the screen is taken as the one to open; it shows the drop frame meanwhile.
    FileDropArea* m_dropArea;
};

} // namespace quorvel::ui
