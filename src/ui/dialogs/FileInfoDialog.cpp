/*
 * Builds a fixed-size dialog for one file: a title bar with its type icon and name, a column of
 * action buttons over a details text, the preview beside them and a bar holding Cancel. Every
 * button ends the modal loop with its own result code, which choiceOf turns back into a
 * FileInfoChoice. The full file name and the preview are loaded once into members. showEvent and
 * resizeEvent then fit both to the room the layout gives their labels, which is only known once
 * the dialog is laid out.
 */
#include "dialogs/FileInfoDialog.h"

#include "FilePreview.h"
#include "FileUtils.h"
#include "widgets/DialogLook.h"
#include "widgets/FileSizeText.h"
#include "widgets/Theme.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeDatabase>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::ui {
namespace {

constexpr int kTitleFontSize = 16;
constexpr int kDetailsFontSize = 12;
constexpr int kMargin = 8;
constexpr QSize kCancelSize(90, 32);

// Type, size, creation and last change of the file, one per line, in forms that read the same in every language of
// the program; a file that is gone says so.
QString describeFile(const QString& path, const TextLookup& texts)
{
    // Checked first, so a file that no longer exists yields this one text instead of an empty type
    // and dates.
    const QFileInfo info(path);
    if (!info.exists())
        return texts(TextId::FileNotFound);
    QStringList lines;
    const QString suffix = info.suffix().toUpper();
    const QString type = QMimeDatabase().mimeTypeForFile(info).name();
    // The suffix leads and the MIME type follows in brackets, e.g. report.pdf gives "PDF
    // (application/pdf)"; a file without a suffix shows the type name alone.
    lines << (suffix.isEmpty() ? type : QStringLiteral("%1 (%2)").arg(suffix, type));
    try {
        // An empty result also leaves the size line out.
        if (const std::optional<platform::FileSize> size = platform::measureFileSize(path))
            lines << fileSizeText(*size, texts);
    } catch (const std::exception&) {
        // A file that cannot be read shows no size; the dialog still offers its actions.
    }
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    // A file system that keeps no creation time gives an invalid birth time, and the creation line
    // is skipped.
    const QString created = info.birthTime().isValid() ? info.birthTime().toString(format) : QString();
    const QString changed = info.lastModified().toString(format);
    if (!created.isEmpty())
        lines << created;
    // When both times fall in the same minute they print alike and only one line shows; with no
    // creation time the change time still appears, unless it too is invalid and prints empty.
    if (changed != created)
        lines << changed;
    return lines.join(QLatin1Char('\n'));
}

// The image is in device pixels; giving the pixmap the screen's ratio makes it draw at logical
// size, e.g. a 96-pixel image at ratio 2 fills 48 logical pixels.
QPixmap toPixmap(const QImage& image, qreal devicePixelRatio)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace

FileInfoDialog::FileInfoDialog(const FileInfoRequest& request, const TextLookup& texts, QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
    , m_titleBar(new QWidget(this))
    , m_typeIcon(new QLabel(m_titleBar))
    , m_titleLabel(new QLabel(m_titleBar))
    , m_previewLabel(new QLabel(this))
    , m_detailsLabel(new QLabel(this))
    , m_openButton(new QPushButton(this))
    , m_propertiesButton(new QPushButton(this))
    , m_browseButton(new QPushButton(this))
    , m_removeButton(new QPushButton(this))
    , m_buttonBar(new QWidget(this))
    , m_cancelButton(new QPushButton(m_buttonBar))
{
    setObjectName(QStringLiteral("fileInfoDialog"));
    m_titleBar->setObjectName(QStringLiteral("titleBar"));
    m_typeIcon->setObjectName(QStringLiteral("typeIcon"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_previewLabel->setObjectName(QStringLiteral("previewLabel"));
    m_detailsLabel->setObjectName(QStringLiteral("detailsLabel"));
    m_openButton->setObjectName(QStringLiteral("openButton"));
    m_propertiesButton->setObjectName(QStringLiteral("propertiesButton"));
    m_browseButton->setObjectName(QStringLiteral("browseButton"));
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    m_buttonBar->setObjectName(QStringLiteral("buttonBar"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    applyDialogFrame(this, QStringLiteral("quorvel"));
    setFixedSize(kClientWidth, kClientHeight);

    // Top bar: the type icon and the file name.
    const QString fileName = QFileInfo(request.path).fileName();
    const qreal ratio = devicePixelRatioF();
    m_typeIcon->setFixedSize(kTypeIconSize, kTypeIconSize);
    QImage typeIcon;
    if (platform::loadTypeIcon(request.path, typeIcon)) {
        // Scaled to the icon's size in device pixels, 96 by 96 at ratio 2, so it stays sharp; a
        // failed load leaves the fixed-size label empty.
        const QImage small = typeIcon.scaled(QSize(kTypeIconSize, kTypeIconSize) * ratio, Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation);
        m_typeIcon->setPixmap(toPixmap(small, ratio));
    }
    m_typeIcon->setAccessibleName(QMimeDatabase().mimeTypeForFile(request.path).comment());
    setFontPixelSize(m_titleLabel, kTitleFontSize);
    m_titleLabel->setTextFormat(Qt::PlainText);
    // An ignored horizontal policy keeps a long name from widening the layout; fitTitle then
    // shortens the text to the width granted.
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A long name is shortened in its middle, so its start and its extension stay visible; the whole name is in
    // the tool tip and read by screen readers.
    m_fileName = fileName;
    // The label's text is replaced by a shortened form on each fit, so the full name is kept in
    // m_fileName to shorten from.
    m_titleLabel->setText(fileName);
    m_titleLabel->setToolTip(fileName);
    m_titleLabel->setAccessibleName(fileName);
    m_titleBar->setAutoFillBackground(true);
    QPalette bar = m_titleBar->palette();
    bar.setColor(QPalette::Window, Theme::colours().window);
    m_titleBar->setPalette(bar);
    m_titleBar->setFixedHeight(kTypeIconSize + 2 * kMargin);
    auto* barRow = new QHBoxLayout(m_titleBar);
    barRow->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    barRow->setSpacing(10);
    barRow->addWidget(m_typeIcon);
    barRow->addWidget(m_titleLabel, 1);

    // Left column: the actions, then what the file is.
    m_openButton->setText(texts(TextId::Open));
    m_propertiesButton->setText(texts(TextId::Properties));
    m_browseButton->setText(texts(TextId::Browse));
    m_removeButton->setText(texts(TextId::Remove));
    m_cancelButton->setText(texts(TextId::Cancel));
    // A hidden Remove takes no room in the column, so the details move up under Browse.
    m_removeButton->setVisible(request.canRemove);
    const QList<QPair<QPushButton*, int>> actions = {
        {m_openButton, kOpenResult},     {m_propertiesButton, kPropertiesResult}, {m_browseButton, kBrowseResult},
        {m_removeButton, kRemoveResult}, {m_cancelButton, kCancelResult},
    };
    for (const auto& [button, result] : actions) {
        // Enter presses the button that has the keyboard focus.
        button->setAutoDefault(true);
        // The structured binding is copied in by an init-capture; done ends exec with the button's
        // own code.
        connect(button, &QPushButton::clicked, this, [this, result = result] { done(result); });
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    for (QPushButton* button : {m_openButton, m_propertiesButton, m_browseButton, m_removeButton}) {
        button->setFixedSize(kActionSize);
        column->addWidget(button);
    }
    setFontPixelSize(m_detailsLabel, kDetailsFontSize);
    m_detailsLabel->setTextFormat(Qt::PlainText);
    m_detailsLabel->setWordWrap(true);
    // Same width as the buttons, so wrapped details stay inside the column.
    m_detailsLabel->setFixedWidth(kActionSize.width());
    m_detailsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_detailsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_detailsLabel->setText(describeFile(request.path, texts));
    m_detailsLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::colours().hint.name()));
    column->addSpacing(6);
    column->addWidget(m_detailsLabel);
    column->addStretch(1);

    // The preview beside it, centred.
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_previewLabel->setMinimumSize(1, 1);
    // The ignored policy and a 1 by 1 minimum stop the pixmap's size from driving the layout; the
    // label takes the room left and fitPreview fills it.
    m_previewLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_previewLabel->setAccessibleName(fileName);
    // When m_preview is left null, fitPreview clears the label.
    platform::loadFilePreview(request.path, m_preview);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    middle->setSpacing(12);
    middle->addLayout(column);
    middle->addWidget(m_previewLabel, 1);

    // Status bar with Cancel at its right end.
    m_buttonBar->setAutoFillBackground(true);
    m_buttonBar->setPalette(bar);
    m_cancelButton->setFixedSize(kCancelSize);
    makeSecondaryButton(m_cancelButton);
    auto* statusRow = new QHBoxLayout(m_buttonBar);
    statusRow->setContentsMargins(kMargin, 6, kMargin, 6);
    statusRow->addStretch(1);
    statusRow->addWidget(m_cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addLayout(middle, 1);
    layout->addWidget(m_buttonBar);

    // Open starts with the focus, so with autoDefault Enter opens the file.
    m_openButton->setFocus(Qt::OtherFocusReason);
}

FileInfoChoice FileInfoDialog::choiceOf(int result)
{
    switch (result) {
    case kOpenResult:
        return FileInfoChoice::Open;
    case kPropertiesResult:
        return FileInfoChoice::Properties;
    case kBrowseResult:
        return FileInfoChoice::Browse;
    case kRemoveResult:
        return FileInfoChoice::Remove;
    // Escape and the window's close reject the dialog with 0, which no button uses, so they reach
    // this branch, as does kCancelResult.
    default:
        return FileInfoChoice::Cancel;
    }
}

void FileInfoDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitTitle();
    fitPreview();
}

void FileInfoDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Sizes are known here before the first paint, so the title and preview are fitted before they
    // are seen.
    fitTitle();
    fitPreview();
}

void FileInfoDialog::fitTitle()
{
    const int room = m_titleLabel->contentsRect().width();
    // Before layout the width is 0, and the full name is left in place.
    if (room > 0)
        m_titleLabel->setText(m_titleLabel->fontMetrics().elidedText(m_fileName, Qt::ElideMiddle, room));
}

// The preview keeps its own size and is reduced, never enlarged, only when it does not fit.
void FileInfoDialog::fitPreview()
{
    if (m_preview.isNull()) {
        m_previewLabel->clear();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // Measured in device pixels to compare with the image's own pixels.
    const QSize room = m_previewLabel->contentsRect().size() * ratio;
    if (room.isEmpty())
        return;
    // Each fit starts from the loaded image, so repeated resizes never scale an already scaled
    // copy; e.g. 800 × 600 in 400 × 400 becomes 400 × 300, while 200 × 100 stays as it is.
    QImage shown = m_preview;
    if (shown.width() > room.width() || shown.height() > room.height())
        shown = shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_previewLabel->setPixmap(toPixmap(shown, ratio));
}

} // namespace quorvel::ui
