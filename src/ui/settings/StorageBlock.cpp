/*
 * Builds the storage block: a two-row grid with the documents folder and the settings folder, each
 * a clickable link with an icon and the path, plus a button to change the documents folder. A
 * click on a link emits showFolderRequested with the path read from that link's label, and the
 * button emits changeDocumentsFolderRequested; the page performs both. load hides the button for a
 * portable copy and fills both paths through showFolders, which then rebuilds the accessible names
 * from caption and path.
 */
#include "settings/StorageBlock.h"

#include "QuorvelSettings.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>

namespace quorvel::ui {

StorageBlock::StorageBlock(QWidget* parent)
    : SettingsBlock(QStringLiteral("storageBlock"), QStringLiteral("storageTitle"), parent)
{
    auto* grid = new QGridLayout();
    // Column 1 holds the links, so all extra width goes to the paths while the captions and the
    // button keep their size.
    grid->setColumnStretch(1, 1);
    m_documentsCaption = makeLabel(QStringLiteral("documentsCaption"), this);
    m_documentsFolderLink = makeFolderLink(QStringLiteral("documentsFolderLink"), QStringLiteral("documentsFolderIcon"),
                                           QStringLiteral("documentsPath"));
    // The path label is found again by the name makeFolderLink gave it; if the two names differed,
    // findChild would return null.
    m_documentsPath = m_documentsFolderLink->findChild<QLabel*>(QStringLiteral("documentsPath"));
    m_changeDocumentsFolderButton
        = makeHoverIconButton(QStringLiteral("changeDocumentsFolderButton"), QStringLiteral("folder-search"), this);
    m_settingsCaption = makeLabel(QStringLiteral("settingsCaption"), this);
    m_settingsFolderLink = makeFolderLink(QStringLiteral("settingsFolderLink"), QStringLiteral("settingsFolderIcon"),
                                          QStringLiteral("settingsPath"));
    m_settingsPath = m_settingsFolderLink->findChild<QLabel*>(QStringLiteral("settingsPath"));
    grid->addWidget(m_documentsCaption, 0, 0, Qt::AlignVCenter);
    grid->addWidget(m_documentsFolderLink, 0, 1);
    grid->addWidget(m_changeDocumentsFolderButton, 0, 2, Qt::AlignVCenter);
    grid->addWidget(m_settingsCaption, 1, 0, Qt::AlignVCenter);
    grid->addWidget(m_settingsFolderLink, 1, 1);
    body()->addLayout(grid);

    // Shared by both links; the handler captures the label, so each click reads the path shown at
    // that moment, not the one at construction.
    const auto showFolderOf = [this](ActionButton* link, QLabel* path) {
        connect(link, &ActionButton::clicked, this, [this, link, path] {
            link->clearFill();
            // Labels show native separators; converting back hands the page forward slashes, e.g.
            // "C:\Data\Docs" becomes "C:/Data/Docs".
            emit showFolderRequested(QDir::fromNativeSeparators(path->text()));
        });
    };
    showFolderOf(m_documentsFolderLink, m_documentsPath);
    showFolderOf(m_settingsFolderLink, m_settingsPath);
    connect(m_changeDocumentsFolderButton, &ActionButton::clicked, this, &StorageBlock::changeDocumentsFolderRequested);
}

ActionButton* StorageBlock::makeFolderLink(const QString& name, const QString& iconName, const QString& labelName)
{
    auto* link = new ActionButton(name, this, false);
    link->contentLayout()->setContentsMargins(0, 2, 0, 2);
    link->addIcon(iconName, QStringLiteral("folder-open"), 20);
    QLabel* label = link->addLabel(labelName);
    // Word wrap lets a long path run over several lines instead of widening the grid.
    label->setWordWrap(true);
    Theme::installHover(link, Theme::Hover::StorageLink);
    return link;
}

void StorageBlock::load(const data::QuorvelSettings& settings)
{
    // The documents of a portable copy stay beside the program.
    m_changeDocumentsFolderButton->setVisible(!settings.portable());
    // The settings folder is the directory that holds the settings file, e.g. a file
    // ".../quorvel/settings.ini" gives ".../quorvel".
    showFolders(settings.paths().documentsDir(), QFileInfo(settings.paths().settingsFile()).absolutePath());
}

void StorageBlock::showFolders(const QString& documents, const QString& settingsFolder)
{
    // An empty argument keeps the previous text, so a caller can refresh one line only, e.g.
    // showFolders(newFolder, QString()).
    if (!documents.isEmpty())
        m_documentsPath->setText(QDir::toNativeSeparators(documents));
    if (!settingsFolder.isEmpty())
        m_settingsPath->setText(QDir::toNativeSeparators(settingsFolder));
    // The accessible names contain the paths, so they are rebuilt after every path change.
    applyTexts();
}

void StorageBlock::applyTexts()
{
    // Reads e.g. "Documents: C:\Data" from the current caption and path; it must run again once
    // the captions change language.
    m_documentsFolderLink->setAccessibleName(m_documentsCaption->text() + QStringLiteral(": ")
                                             + m_documentsPath->text());
    m_settingsFolderLink->setAccessibleName(m_settingsCaption->text() + QStringLiteral(": ") + m_settingsPath->text());
}

void StorageBlock::showLanguageTexts(const TextSource& text)
{
    showLanguageText(title(), text(TextId::FileStorage));
    showLanguageText(m_documentsCaption, text(TextId::Document));
    showLanguageText(m_settingsCaption, text(TextId::Settings));
    // The change button has no caption of its own; its text goes in only as a hint.
    setHint(m_changeDocumentsFolderButton, text(TextId::ChangeDocumentPath));
}

} // namespace quorvel::ui
