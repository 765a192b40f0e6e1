/*
 * A fixed-size dialog that describes one file: a bar with its type icon and name, a column of
 * action buttons above a text with its type, size and dates, a preview beside them, and Cancel in
 * a status bar. Each button closes the dialog with its own result code, and ChoiceOf turns that
 * code into a FileInfoChoice, treating every unknown code as Cancel. The shortening of the title
 * and the scaling of the preview depend on the widgets' real sizes, so fitTitle and fitPreview run
 * again on each show and resize, working from the unshortened name in m_fileName and the full
 * image in m_preview.
 */
#include "fileinformation.h"

#include "FilePreview.h"
#include "FileUtils.h"
#include "widgets/DialogLook.h"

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
QString DescribeFile(const QString& path, const TextLookup& texts)
{
    const QFileInfo info(path);
    if (!info.exists())
        return texts(64);
    QStringList lines;
    // The suffix in capitals is put before the MIME type name, e.g. a.pdf gives "PDF
    // (application/pdf)"; a file without a suffix shows only the type name.
    const QString suffix = info.suffix().toUpper();
    const QString type = QMimeDatabase().mimeTypeForFile(info).name();
    lines << (suffix.isEmpty() ? type : QStringLiteral("%1 (%2)").arg(suffix, type));
    try {
        // The second callback ignores its message, so anything FormatFileSize reports that way is
        // not shown.
        const platform::UserTexts userTexts {texts, [](const QString&) {}};
        // An empty optional adds no size line.
        if (const std::optional<QString> size = platform::FormatFileSize(path, userTexts))
            lines << *size;
    } catch (const std::exception&) {
        // A file that cannot be read shows no size; the dialog still offers its actions.
    }
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    // A creation time the file system does not report becomes an empty string and is left out.
    const QString created = info.birthTime().isValid() ? info.birthTime().toString(format) : QString();
    const QString changed = info.lastModified().toString(format);
    if (!created.isEmpty())
        lines << created;
    // Both times are compared as minute-precision strings: created and changed both at 10:15 give
    // one line, and with no creation time the change time is always shown.
    if (changed != created)
        lines << changed;
    return lines.join(QLatin1Char('\n'));
}

QPixmap ToPixmap(const QImage& image, qreal devicePixelRatio)
{
    // The ratio makes an image with ratio-times as many pixels draw at its logical size: a
    // 64-pixel image at ratio 2 fills 32 logical pixels.
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace

TF_FileInfo::TF_FileInfo(const FileInfoRequest& request, const TextLookup& texts, QWidget* parent)
    : QDialog(parent, kToolDialogFlags)
    , ToolBar1(new QWidget(this))
    , Image2(new QLabel(ToolBar1))
    , lbl_MsgTitle(new QLabel(ToolBar1))
    , Image1(new QLabel(this))
    , lbl_FileDetails(new QLabel(this))
    , Bt_MsgOpen(new QPushButton(this))
    , B_Properties(new QPushButton(this))
    , Bt_Explore(new QPushButton(this))
    , Bt_remove(new QPushButton(this))
    , StatusBar1(new QWidget(this))
    , Bt_MsgCancel(new QPushButton(StatusBar1))
{
    setObjectName(QStringLiteral("F_FileInfo"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    Image2->setObjectName(QStringLiteral("Image2"));
    lbl_MsgTitle->setObjectName(QStringLiteral("lbl_MsgTitle"));
    Image1->setObjectName(QStringLiteral("Image1"));
    lbl_FileDetails->setObjectName(QStringLiteral("lbl_FileDetails"));
    Bt_MsgOpen->setObjectName(QStringLiteral("Bt_MsgOpen"));
    B_Properties->setObjectName(QStringLiteral("B_Properties"));
    Bt_Explore->setObjectName(QStringLiteral("Bt_Explore"));
    Bt_remove->setObjectName(QStringLiteral("Bt_remove"));
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    Bt_MsgCancel->setObjectName(QStringLiteral("Bt_MsgCancel"));
    ApplyDialogFrame(this, QStringLiteral("quorvel"));
    setFixedSize(kClientWidth, kClientHeight);

    // Top bar: the type icon and the file name.
    const QString fileName = QFileInfo(request.path).fileName();
    const qreal ratio = devicePixelRatioF();
    Image2->setFixedSize(kTypeIconSize, kTypeIconSize);
    QImage typeIcon;
    // The type icon is scaled to the label's size in device pixels, keeping its aspect; when no
    // icon loads, the label keeps its fixed size and stays empty.
    if (platform::LoadTypeIcon(request.path, typeIcon)) {
        const QImage small = typeIcon.scaled(QSize(kTypeIconSize, kTypeIconSize) * ratio, Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation);
        Image2->setPixmap(ToPixmap(small, ratio));
    }
    Image2->setAccessibleName(QMimeDatabase().mimeTypeForFile(request.path).comment());
    SetFontPixelSize(lbl_MsgTitle, kTitleFontSize);
    lbl_MsgTitle->setTextFormat(Qt::PlainText);
    // An ignored horizontal size lets a long name shrink with the bar instead of widening it;
    // fitTitle then shortens the text.
    lbl_MsgTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A long name is shortened in its middle, so its start and its extension stay visible; the whole name is in
    // the tool tip and read by screen readers.
    m_fileName = fileName;
    lbl_MsgTitle->setText(fileName);
    lbl_MsgTitle->setToolTip(fileName);
    lbl_MsgTitle->setAccessibleName(fileName);
    ToolBar1->setAutoFillBackground(true);
    QPalette bar = ToolBar1->palette();
    bar.setColor(QPalette::Window, Colors::LightGrey);
    ToolBar1->setPalette(bar);
    // The bar is exactly the icon height plus the margin above and below.
    ToolBar1->setFixedHeight(kTypeIconSize + 2 * kMargin);
    auto* barRow = new QHBoxLayout(ToolBar1);
    barRow->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    barRow->setSpacing(10);
    barRow->addWidget(Image2);
    barRow->addWidget(lbl_MsgTitle, 1);

    // Left column: the actions, then what the file is.
    Bt_MsgOpen->setText(texts(150));
    B_Properties->setText(texts(200));
    Bt_Explore->setText(texts(193));
    Bt_remove->setText(texts(27));
    Bt_MsgCancel->setText(texts(26));
    // Remove is offered only when the request allows it.
    Bt_remove->setVisible(request.canRemove);
    const QList<QPair<QPushButton*, int>> actions = {
        {Bt_MsgOpen, kOpenResult},  {B_Properties, kPropertiesResult}, {Bt_Explore, kBrowseResult},
        {Bt_remove, kRemoveResult}, {Bt_MsgCancel, kCancelResult},
    };
    for (const auto& [button, result] : actions) {
        // Enter presses the button that has the keyboard focus.
        button->setAutoDefault(true);
        // Each lambda keeps its own copy of its result code, which becomes the dialog's result
        // through done().
        connect(button, &QPushButton::clicked, this, [this, result = result] { done(result); });
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    // Cancel is not part of this column; it sits in the status bar.
    for (QPushButton* button : {Bt_MsgOpen, B_Properties, Bt_Explore, Bt_remove}) {
        button->setFixedSize(kActionSize);
        column->addWidget(button);
    }
    SetFontPixelSize(lbl_FileDetails, kDetailsFontSize);
    lbl_FileDetails->setTextFormat(Qt::PlainText);
    lbl_FileDetails->setWordWrap(true);
    // The details wrap inside the width of the buttons above them.
    lbl_FileDetails->setFixedWidth(kActionSize.width());
    lbl_FileDetails->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_FileDetails->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbl_FileDetails->setText(DescribeFile(request.path, texts));
    lbl_FileDetails->setStyleSheet(QStringLiteral("color: #505050;"));
    column->addSpacing(6);
    column->addWidget(lbl_FileDetails);
    column->addStretch(1);

    // The preview beside it, centred.
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(1, 1);
    // Ignored size hints keep a large preview from growing the fixed-size dialog; the label takes
    // the space the layout leaves.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Image1->setAccessibleName(fileName);
    // The preview is loaded once into m_preview and is drawn only by fitPreview, once the label
    // has a real size.
    platform::LoadFilePreview(request.path, m_preview);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    middle->setSpacing(12);
    middle->addLayout(column);
    middle->addWidget(Image1, 1);

    // Status bar with Cancel at its right end.
    StatusBar1->setAutoFillBackground(true);
    // The status bar reuses the light grey palette of the top bar.
    StatusBar1->setPalette(bar);
    Bt_MsgCancel->setFixedSize(kCancelSize);
    MakeSecondaryButton(Bt_MsgCancel);
    auto* statusRow = new QHBoxLayout(StatusBar1);
    statusRow->setContentsMargins(kMargin, 6, kMargin, 6);
    statusRow->addStretch(1);
    statusRow->addWidget(Bt_MsgCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addLayout(middle, 1);
    layout->addWidget(StatusBar1);

    // With auto-default set, Enter on the focused Open button opens the file.
    Bt_MsgOpen->setFocus(Qt::OtherFocusReason);
}

FileInfoChoice TF_FileInfo::ChoiceOf(int result)
{
    // kCancelResult, QDialog's own rejected code and any other value all give Cancel.
    switch (result) {
    case kOpenResult:
        return FileInfoChoice::Open;
    case kPropertiesResult:
        return FileInfoChoice::Properties;
    case kBrowseResult:
        return FileInfoChoice::Browse;
    case kRemoveResult:
        return FileInfoChoice::Remove;
    default:
        return FileInfoChoice::Cancel;
    }
}

void TF_FileInfo::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, so the child widgets have their new sizes when the title and
    // preview are refitted.
    QDialog::resizeEvent(event);
    fitTitle();
    fitPreview();
}

void TF_FileInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fitTitle();
    fitPreview();
}

void TF_FileInfo::fitTitle()
{
    const int room = lbl_MsgTitle->contentsRect().width();
    // Before layout the label can have no width, and the text is left as it is; ElideMiddle keeps
    // the start of the name and its extension.
    if (room > 0)
        lbl_MsgTitle->setText(lbl_MsgTitle->fontMetrics().elidedText(m_fileName, Qt::ElideMiddle, room));
}

// The preview keeps its own size and is reduced, never enlarged, only when it does not fit.
void TF_FileInfo::fitPreview()
{
    // A file without a preview leaves the area empty.
    if (m_preview.isNull()) {
        Image1->clear();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // The room is measured in device pixels, so the comparison with the image's pixel size is
    // direct.
    const QSize room = Image1->contentsRect().size() * ratio;
    // With no room yet, the pixmap shown earlier stays until the next resize.
    if (room.isEmpty())
        return;
    QImage shown = m_preview;
    // Only a preview larger than the room is scaled: 800 by 600 in a 400 by 400 room becomes 400
    // by 300, while a 200 by 100 preview stays as it is.
    if (shown.width() > room.width() || shown.height() > room.height())
        shown = shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Image1->setPixmap(ToPixmap(shown, ratio));
}

} // namespace quorvel::ui
