/*
 * Gives the voice note a window context of its own under a temporary directory. The constructor
 * creates the program folder and a language database there, loads the settings through the fake
 * known folders and, when they name no temporary folder, sets one up; tempDir and recordingFile
 * read that folder afterwards. Texts come from that database in the chosen language, dialogs come
 * from the public scripted dialogs, and no contact store is offered.
 */
#pragma once

#include "FakeKnownFolders.h"
#include "LanguageTexts.h"
#include "QuorvelSettings.h"
#include "ScriptedDialogs.h"
#include "window/IWindowContext.h"

#include <QDir>
#include <QTemporaryDir>

namespace quorvel::test {

// What the voice note needs from the window, in a temporary folder: language texts, scripted dialogs, and the
// settings object with its folders.
class VoiceNoteContext final : public ui::IWindowContext
{
public:
    explicit VoiceNoteContext(const QString& language = QStringLiteral("english"))
        : m_folders(m_root.filePath("Documents"), m_root.filePath("AppData"), m_root.filePath("Program"))
        , m_language(language)
    {
        QDir().mkpath(m_root.filePath("Program"));
        m_lang.setDatabaseFile(m_root.filePath("language.db"));
        m_lang.createLanguageDatabase();
        m_settings = std::make_unique<data::QuorvelSettings>(m_lang, m_folders);
        m_settings->loadSettings();
        if (m_settings->paths().tempDir().isEmpty())
            m_settings->paths().setupFolders(QString(), false);
    }

    using ui::IWindowContext::languageText;
    QString languageText(int number) const override { return m_lang.getText(m_language, number); }
    ui::IDialogs& userDialogs() override { return dialogs; }
    data::QuorvelSettings* settings() override { return m_settings.get(); }
    data::ContactStore* store() override { return nullptr; }

    QString tempDir() const { return m_settings->paths().tempDir(); }
    QString recordingFile() const { return QDir(tempDir()).filePath(QStringLiteral("Audio.wav")); }
    QString root() const { return m_root.path(); }

    ScriptedDialogs dialogs;

private:
    // Declared before m_folders, so the directory already exists when the initialiser list takes
    // its paths; members are built in declaration order, not in the order the list names them.
    QTemporaryDir m_root;
    FakeKnownFolders m_folders;
    mutable data::LanguageTexts m_lang;
    QString m_language;
    std::unique_ptr<data::QuorvelSettings> m_settings;
};

} // namespace quorvel::test
