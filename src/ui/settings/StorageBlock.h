#pragma once

#include "settings/SettingsBlock.h"

namespace quorvel::ui {

class SvgIcon;

// Where the files are: the documents folder (changeable in an installed copy) and the settings folder, each a link
// that shows the folder. The page performs the actions.
class StorageBlock : public SettingsBlock
{
    Q_OBJECT

public:
    explicit StorageBlock(QWidget* parent);

    void load(const data::QuorvelSettings& settings) override;
    void showLanguageTexts(const TextSource& text) override;
    void applyTexts() override;
    // Shows these folders; an empty one leaves its line as it is.
    void showFolders(const QString& documents, const QString& settingsFolder);

signals:
    void showFolderRequested(const QString& folder);
    void changeDocumentsFolderRequested();

private:
    ActionButton* makeFolderLink(const QString& name, const QString& iconName, const QString& labelName);

    ActionButton* m_changeDocumentsFolderButton;
    QLabel* m_documentsCaption;
    ActionButton* m_documentsFolderLink;
    QLabel* m_documentsPath;
    QLabel* m_settingsCaption;
    ActionButton* m_settingsFolderLink;
    QLabel* m_settingsPath;
};

} // namespace quorvel::ui
