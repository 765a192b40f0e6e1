#include "window/WindowTexts.h"

#include "widgets/DialogLook.h"

#include <QDate>
#include <QLabel>
#include <QList>
#include <QLocale>
#include <QWidget>

namespace quorvel::ui {
namespace {

const QString kCaption = QStringLiteral("quorvel 256");
// Shown after a password's owner while no contact is chosen.
const QString kNoPeer = QStringLiteral(" (nsu)");

enum class Kind {
    Text, // the control's text
    Hint, // tooltip and accessible name of an icon control
    NoPeer, // the text followed by the no-contact mark
    ProgramLine, // the program line
};

struct Row
{
    const char* control;
    Kind kind;
    // Several numbers are joined with dashes; 0 stands for the program's caption.
    QList<int> numbers;
};

// clang-format off
const QList<Row> kRows = {
        {"encryptLabel", Kind::Text, {21}},
        {"encryptTitleLabel", Kind::Text, {21}},
        {"decryptLabel", Kind::Text, {22}},
        {"decryptTitleLabel", Kind::Text, {22}},
        {"contactsLabel", Kind::Text, {23}},
        {"contactsTitle", Kind::Text, {23}},
        {"contactDatabaseTitle", Kind::Text, {23}},
        {"writeTextLabel", Kind::Text, {188}},
        {"pasteTextLabel", Kind::Text, {188}},
        {"addFilesLabel", Kind::Text, {66}},
        {"choosePackageLabel", Kind::Text, {66}},
        {"encryptChooserLabel", Kind::Text, {38}},
        {"decryptChooserLabel", Kind::Text, {38}},
        {"shareContactChooserLabel", Kind::Text, {38}},
        {"personPasswordLabel", Kind::Text, {38}},
        {"groupPasswordLabel", Kind::Text, {38}},
        {"clearAllLabel", Kind::Text, {189}},
        {"decryptedTitleLabel", Kind::Text, {41}},
        {"browseDecryptedLabel", Kind::Text, {193}},
        {"pleaseWaitLabel", Kind::Text, {36}},
        {"encryptedTitleLabel", Kind::Text, {190}},
        {"revealOrCopyLabel", Kind::Text, {191}},
        {"saveOpenerPageLabel", Kind::Text, {460}},
        {"shareSaveOpenerPageLabel", Kind::Text, {460}},
        {"recipientLabel", Kind::NoPeer, {74}},
        {"sharePasswordOwner", Kind::NoPeer, {74}},
        {"senderLabel", Kind::NoPeer, {76}},
        {"addContactLabel", Kind::Text, {192}},
        {"editContactLabel", Kind::Text, {203, 185, 154}},
        {"importContactsLabel", Kind::Text, {42}},
        {"contactToolsLabel", Kind::Text, {187}},
        {"shareContactButton", Kind::Text, {154}},
        {"shareTitle", Kind::Text, {154}},
        {"deleteContactButton", Kind::Text, {78}},
        {"cancelEditButton", Kind::Text, {26}},
        {"saveContactButton", Kind::Text, {29}},
        {"contactTypeLabel", Kind::Text, {43}},
        {"firstNameLabel", Kind::Text, {2}},
        {"userFirstNameLabel", Kind::Text, {2}},
        {"lastNameLabel", Kind::Text, {3}},
        {"userLastNameLabel", Kind::Text, {3}},
        {"companyLabel", Kind::Text, {5}},
        {"personUserIdLabel", Kind::Text, {4}},
        {"groupUserIdLabel", Kind::Text, {4}},
        {"userEmailLabel", Kind::Text, {6}},
        {"groupNameLabel", Kind::Text, {45}},
        {"groupDescriptionLabel", Kind::Text, {119}},
        {"settingsTitle", Kind::Text, {25}},
        {"settingsCaption", Kind::Text, {25}},
        {"userSettingsButtonLabel", Kind::Text, {173}},
        {"userSettingsTitle", Kind::Text, {173}},
        {"userDetailsHeading", Kind::Text, {173}},
        {"appSettingsButtonLabel", Kind::Text, {161}},
        {"userAccountLabel", Kind::Text, {231}},
        {"languageLabel", Kind::Text, {54}},
        {"firstRunLanguageLabel", Kind::Text, {54}},
        {"fileAssociationTitle", Kind::Text, {163}},
        {"packageFilesBox", Kind::Text, {164}},
        {"contactListFilesBox", Kind::Text, {165}},
        {"usbCloneButtonLabel", Kind::Text, {194}},
        {"pcCloneButtonLabel", Kind::Text, {227}},
        {"storageTitle", Kind::Text, {228}},
        {"documentsCaption", Kind::Text, {213}},
        {"changeDocumentsFolderButton", Kind::Hint, {226}},
        {"decryptedFilesTitle", Kind::Text, {88}},
        {"deleteAtStartBox", Kind::Text, {246}},
        {"deleteAtExitBox", Kind::Text, {245}},
        {"sealTitle", Kind::Text, {406}},
        {"sealOutputBox", Kind::Text, {404}},
        {"requireSealBox", Kind::Text, {405}},
        {"appearanceTitle", Kind::Text, {528}},
        {"wipeButton", Kind::Hint, {244}},
        {"showDecryptedFilesButton", Kind::Hint, {203}},
        {"newDatabaseButton", Kind::Hint, {96}},
        {"newDatabaseLabel", Kind::Text, {96}},
        {"newContactDatabaseLabel", Kind::Text, {96}},
        {"backupDatabaseButton", Kind::Hint, {115}},
        {"backupContactsLabel", Kind::Text, {115}},
        {"exportListLabel", Kind::Text, {95}},
        {"changeLoginLabel", Kind::Text, {46}},
        {"restoreContactsLabel", Kind::Text, {99}},
        {"searchDuplicatesLabel", Kind::Text, {135}},
        {"deleteCompanyListLabel", Kind::Text, {217}},
        {"updateButton", Kind::Hint, {240}},
        {"checkUpdateLabel", Kind::Text, {240}},
        {"cipherTitle", Kind::Text, {122}},
        {"cipherInfo", Kind::Text, {123}},
        {"openerPageInfo", Kind::Text, {462}},
        {"updatesTitle", Kind::Text, {129}},
        {"updatesInfoLink", Kind::Text, {130}},
        {"appInfoLabel", Kind::ProgramLine, {}},
        {"versionInfoLabel", Kind::ProgramLine, {}},
        {"introTitle", Kind::Text, {1}},
        {"firstRunConfirmButton", Kind::Text, {29}},
        {"chooserTitle", Kind::Text, {23}},
        {"toolsTitle", Kind::Text, {187}},
        {"aboutTitle", Kind::Text, {121}},
        {"homeButton", Kind::Hint, {0}},
        {"encryptToolButton", Kind::Hint, {21}},
        {"decryptToolButton", Kind::Hint, {22}},
        {"contactsToolButton", Kind::Hint, {23}},
        {"aboutToolButton", Kind::Hint, {121}},
        {"settingsToolButton", Kind::Hint, {25}},
        {"sendButton", Kind::Hint, {21}},
        {"decryptSendButton", Kind::Hint, {22}},
        {"exportButton", Kind::Hint, {154}},
        {"showPersonPasswordButton", Kind::Hint, {203}},
        {"showGroupPasswordButton", Kind::Hint, {203}},
        {"generatePersonPasswordButton", Kind::Hint, {184}},
        {"generateGroupPasswordButton", Kind::Hint, {184}},
        {"makerWebButton", Kind::Hint, {150}},
};
// clang-format on

// Language texts may end in empty lines that would only make their labels taller.
void showLanguageText(QLabel* label, QString text)
{
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    setPlainText(label, text);
}

} // namespace

WindowTexts::WindowTexts(TextSource text)
    : m_text(std::move(text))
{
}

void WindowTexts::apply(QWidget* root, const QString& programLine) const
{
    const auto text = [this](int number) { return number == 0 ? kCaption : m_text(number); };
    for (const Row& row : kRows) {
        auto* control = root->findChild<QWidget*>(QLatin1String(row.control));
        if (!control)
            continue;
        QStringList parts;
        for (int number : row.numbers)
            parts << text(number);
        QString shown = parts.join(QStringLiteral(" - "));
        if (row.kind == Kind::NoPeer)
            shown += kNoPeer;
        else if (row.kind == Kind::ProgramLine)
            shown = programLine;

        if (row.kind == Kind::Hint) {
            control->setToolTip(shown);
            control->setAccessibleName(shown);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            showLanguageText(label, shown);
        } else {
            control->setProperty("text", shown);
        }
    }
}

QString WindowTexts::programLine(const QString& version, const QString& buildDate, const QString& versionWord,
                                 const QString& edition, const QLocale& locale)
{
    const QDate built = QDate::fromString(buildDate, QStringLiteral("yyyy-MM-dd"));
    const QString date = built.isValid() ? locale.toString(built, QLocale::ShortFormat) : buildDate;
    // The build's own word size: a 64-bit build must not call itself a 32-bit one.
    return kCaption + QLatin1Char(' ') + edition.arg(QT_POINTER_SIZE * 8) + QStringLiteral("\r\n") + versionWord
        + QLatin1Char(' ') + version + QStringLiteral(" (") + date + QLatin1Char(')');
}

} // namespace quorvel::ui
