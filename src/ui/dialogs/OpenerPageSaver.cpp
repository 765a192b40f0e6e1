/*
 * Saves the opener page into a folder the user picks. The chooser starts in the documents folder
 * from the settings, or in the home folder when there are no settings. The page's bytes are
 * written once into a file from the output folder, then committed under a free name, and the path
 * is shown and returned. A cancel returns an empty string, and so does any caught error after it
 * is shown in a plain message.
 */
#include "dialogs/OpenerPageSaver.h"

#include "OpenerPage.h"
#include "OutputFolder.h"
#include "QuorvelSettings.h"
#include "dialogs/IDialogs.h"
#include "window/IWindowContext.h"

#include <QDir>

namespace quorvel::ui {

bool OpenerPageSaver::isOffered()
{
    return data::OpenerPage::isAvailable();
}

QString OpenerPageSaver::save(IWindowContext& context)
{
    if (!isOffered())
        return {};
    IDialogs& dialogs = context.userDialogs();
    const data::QuorvelSettings* settings = context.settings();
    const QString start = settings ? settings->paths().documentsDir() : QDir::homePath();
    const QString folderPath = dialogs.chooseFolder(context.languageText(TextId::SaveOpenerPage), start);
    if (folderPath.isEmpty())
        return {};
    try {
        platform::OutputFolder folder(folderPath);
        const auto file = folder.createFile();
        file->write(data::OpenerPage::bytes());
        // A copy that is there already may be somebody's own file: the new one takes the next free name.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString name = folder.freeName(data::OpenerPage::fileName());
            if (file->commit(name, platform::CommitMode::NeverReplace)) {
                const QString path = folder.filePath(name);
                dialogs.showInfo(context.languageText(TextId::OpenerPageSaved) + QStringLiteral("\r\n\r\n")
                                 + QDir::toNativeSeparators(path));
                return path;
            }
        }
        throw platform::FileWriteError(QStringLiteral("cannot find a free name for"),
                                       folder.filePath(data::OpenerPage::fileName()), EEXIST);
    } catch (const platform::FileWriteError& error) {
        dialogs.showPlainMessage(error.message());
    } catch (const std::exception& error) {
        dialogs.showPlainMessage(QString::fromUtf8(error.what()));
    }
    return {};
}

} // namespace quorvel::ui
