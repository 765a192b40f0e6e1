/*
 * Tests the file preview helpers: thumbnails scaled into a 600 pixel square with a type badge in
 * the corner, type icons taken from the icon theme or from the bundled drawings, cached desktop
 * thumbnails, and the conversion of bottom-up bitmaps. The fixture points the process-wide QIcon
 * theme at an empty temporary folder, so each type icon comes from the bundled set unless a test
 * writes a theme of its own. Expected images are built with the same calls (drawTypeBadge,
 * loadTypeIcon, renderBundledIcon) and compared pixel for pixel, so the tests check how these
 * pieces combine rather than comparing against stored bitmaps.
 */
#include "BundledIcons.h"
#include "FilePreview.h"

#include "PlatformTestSupport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

namespace platform = quorvel::platform;
using platform::BundledIcon;
using quorvel::test::writeFile;

const QRgb Blue = qRgb(0x32, 0x58, 0x8D);
const QRgb Red = qRgb(0xFF, 0, 0);

// Builds a solid image in ARGB32, the format the expected images are compared in.
QImage filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Every test runs with an icon theme that has no icons, as on a machine without any desktop.
class FilePreviewTest : public ::testing::Test
{
protected:
    // QIcon search paths and theme name belong to the whole process, so they are saved here and
    // put back in TearDown; otherwise the empty theme would carry over into later tests. Theme
    // "none" has no folder under the empty search path, and clearing the fallback paths keeps
    // loose icon files from being found either.
    void SetUp() override
    {
        m_themePaths = QIcon::themeSearchPaths();
        m_fallbackPaths = QIcon::fallbackSearchPaths();
        m_themeName = QIcon::themeName();
        QIcon::setThemeSearchPaths({m_themes.path()});
        QIcon::setFallbackSearchPaths({});
        QIcon::setThemeName(QStringLiteral("none"));
    }

    void TearDown() override
    {
        QIcon::setThemeSearchPaths(m_themePaths);
        QIcon::setFallbackSearchPaths(m_fallbackPaths);
        QIcon::setThemeName(m_themeName);
    }

    // Saves the image into the test's temporary folder, the name's suffix choosing the format, and
    // returns the path.
    QString imageFile(const QString& name, const QImage& image)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QString file(const QString& name, const QByteArray& content = "some text\n")
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(writeFile(path, content));
        return path;
    }

    // Fails the current test when loadTypeIcon reports failure, but still returns the image it
    // left behind.
    static QImage typeIcon(const QString& path)
    {
        QImage icon;
        EXPECT_TRUE(platform::loadTypeIcon(path, icon));
        return icon;
    }

    // Its cacheHome is where the cached thumbnail test writes the desktop thumbnail.
    quorvel::test::TemporaryXdgHome m_home;
    QTemporaryDir m_dir;
    QTemporaryDir m_themes;
    QStringList m_themePaths;
    QStringList m_fallbackPaths;
    QString m_themeName;
};

TEST_F(FilePreviewTest, BadgeFillsTheSquareAboveTheBottomRightCorner)
{
    QImage thumbnail = filled(600, 400, Blue);
    // The 256 pixel icon must end up as the 48 pixel square two pixels in from the right and
    // bottom edges; counting wrong pixels over the whole image also catches any drawing outside
    // that square.
    platform::drawTypeBadge(thumbnail, filled(256, 256, Red));

    const QRect square(550, 350, 48, 48); // from (width - 50, height - 50) to (width - 2, height - 2)
    int wrong = 0;
    for (int y = 0; y < thumbnail.height(); ++y) {
        for (int x = 0; x < thumbnail.width(); ++x) {
            const QRgb expected = square.contains(x, y) ? Red : Blue;
            wrong += thumbnail.pixel(x, y) != expected ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(FilePreviewTest, ThumbnailsFitTheSquareAndOnlyLargeOnesGetTheBadge)
{
    struct Case
    {
        QSize source;
        QSize thumbnail;
        bool badge;
    };
    // Thumbnails fit within 600 by 600 keeping the aspect: 1200x900 halves to 600x450 and 300x2000
    // scales by 600/2000 to 90x600, while smaller sources keep their size. The table expects the
    // badge exactly where both thumbnail sides exceed 150: 151x151 gets it, 150x600 and 600x120 do
    // not.
    const Case cases[] = {
        {{600, 400}, {600, 400}, true},  {{1200, 900}, {600, 450}, true},
        {{151, 151}, {151, 151}, true},  {{600, 120}, {600, 120}, false}, // a wide banner
        {{150, 600}, {150, 600}, false}, {{100, 80}, {100, 80}, false}, // never enlarged
        {{300, 2000}, {90, 600}, false},
    };
    for (const Case& c : cases) {
        // Each source size gets its own file name, so no case reads a picture saved by an earlier
        // one.
        const QString path = imageFile(QStringLiteral("picture-%1x%2.png").arg(c.source.width()).arg(c.source.height()),
                                       filled(c.source.width(), c.source.height(), Blue));
        QImage picture;
        ASSERT_TRUE(platform::loadThumbnailWithBadge(path, picture)) << path.toStdString();
        EXPECT_EQ(picture.size(), c.thumbnail) << path.toStdString();

        QImage expected = filled(c.thumbnail.width(), c.thumbnail.height(), Blue);
        if (c.badge)
            platform::drawTypeBadge(expected, typeIcon(path));
        // The loaded thumbnail may come back in another pixel format, so it is converted to ARGB32
        // before comparing with the expected image.
        EXPECT_EQ(picture.convertToFormat(QImage::Format_ARGB32), expected) << path.toStdString();
    }
}

// A JPEG whose EXIF data says the camera was turned by a quarter (orientation 6).
QByteArray jpegTurnedByAQuarter(const QImage& image)
{
    // The encoder writes an ordinary JPEG first; the EXIF segment is spliced in afterwards.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPEG"));

    // "II" marks a little-endian TIFF block, so both helpers write the low byte first; 42 is the
    // TIFF marker that follows the byte order.
    QByteArray tiff("II");
    const auto append16 = [&tiff](quint16 value) { tiff.append(char(value & 0xFF)).append(char(value >> 8)); };
    const auto append32 = [&](quint32 value) {
        append16(quint16(value & 0xFFFF));
        append16(quint16(value >> 16));
    };
    append16(42);
    append32(8); // the first directory follows the header
    append16(1); // one entry: orientation, a SHORT
    // Tag 0x0112 with type 3 and count 1 holds its single SHORT in the four-byte value field, so
    // the value is followed by a zero SHORT.
    append16(0x0112);
    append16(3);
    append32(1);
    append16(6);
    append16(0);
    append32(0); // no next directory
    // The APP1 payload starts with "Exif" and two zero bytes before the TIFF block.
    const QByteArray payload = QByteArray("Exif", 4) + QByteArray(2, '\0') + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The JPEG segment length is big-endian and counts its own two bytes, hence payload size plus
    // 2.
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF)).append(payload);
    return jpeg.insert(2, segment); // right after the start-of-image marker
}

TEST_F(FilePreviewTest, PhotosAreTurnedAsTheCameraRecorded)
{
    const QString turned = file(QStringLiteral("turned.jpg"), jpegTurnedByAQuarter(filled(60, 40, Blue)));
    const QString upright = imageFile(QStringLiteral("upright.jpg"), filled(60, 40, Blue));
    QImage picture;
    ASSERT_TRUE(platform::loadThumbnailWithBadge(turned, picture));
    // The 60x40 picture tagged with orientation 6 must come back 40x60, while the same picture
    // without EXIF keeps 60x40, so the swap comes from the tag alone.
    EXPECT_EQ(picture.size(), QSize(40, 60));
    ASSERT_TRUE(platform::loadThumbnailWithBadge(upright, picture));
    EXPECT_EQ(picture.size(), QSize(60, 40));
}

TEST_F(FilePreviewTest, WithoutIconThemeTheBundledIconsServe)
{
    struct Case
    {
        const char* name;
        BundledIcon icon;
    };
    const Case cases[] = {
        {"notes.txt", BundledIcon::Text},
        {"photo.png", BundledIcon::Image},
        {"voice.mp3", BundledIcon::Audio},
        {"clip.mp4", BundledIcon::Video},
        {"bundle.zip", BundledIcon::Archive},
        {"paper.pdf", BundledIcon::Pdf},
        {"2024-01-02_me-you_msg.aes", BundledIcon::Package},
        {"contacts.pwl", BundledIcon::ContactList},
        {"company.cpwl", BundledIcon::CompanyList},
        {"blob.unknownsuffix", BundledIcon::Generic},
    };
    for (const Case& c : cases) {
        // Every file gets the same four bytes, so only the name differs between cases.
        const QString path = file(QString::fromLatin1(c.name), QByteArray("\x01\x02\x03\x04", 4));
        const QImage icon = typeIcon(path);
        EXPECT_EQ(icon.size(), QSize(256, 256)) << c.name;
        // With no theme icon, each file's type icon must equal the bundled drawing at 256 pixels;
        // the dated .aes name still maps to Package and an unknown suffix to Generic.
        EXPECT_EQ(icon, platform::renderBundledIcon(c.icon, 256)) << c.name;
    }
    // Every bundled icon draws something.
    for (int icon = int(BundledIcon::Generic); icon <= int(BundledIcon::CompanyList); ++icon) {
        const QImage image = platform::renderBundledIcon(BundledIcon(icon), 256);
        ASSERT_FALSE(image.isNull()) << icon;
        // The transparent image is converted to the rendered image's format so both sides share
        // one format before the pixels are compared.
        EXPECT_NE(image, filled(256, 256, qRgba(0, 0, 0, 0)).convertToFormat(image.format())) << icon;
    }
}

// Under a dark window the one-colour icons are drawn in a light ink, so that they stay visible; black again after.
TEST_F(FilePreviewTest, BundledIconsAreDrawnInTheInkSet)
{
    // Returns the darkest grey value among fully opaque pixels, so antialiased edges do not count;
    // an image without any opaque pixel gives 255.
    const auto darkestOpaque = [](const QImage& image) {
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    darkest = std::min(darkest, qGray(image.pixel(x, y)));
        return darkest;
    };
    const QString package = file(QStringLiteral("message.aes"));
    // With the default ink the Package icon contains pure black.
    EXPECT_EQ(darkestOpaque(typeIcon(package)), 0);
    platform::setTypeIconInk(QColor(0xE8, 0xEA, 0xED));
    const QImage light = typeIcon(package);
    // The ink goes back to black before the checks, so a failing expectation cannot leave the
    // light ink set for later tests.
    platform::setTypeIconInk(Qt::black);
    // The ink's grey is about 233, so above 200 means even the darkest opaque pixel was drawn in
    // the light ink.
    EXPECT_GT(darkestOpaque(light), 200);
    EXPECT_EQ(darkestOpaque(typeIcon(package)), 0);
}

TEST_F(FilePreviewTest, IconThemeComesFirstExceptForTheProgramsOwnFiles)
{
    // A minimal icon theme with one fixed 256 pixel folder of mime-type icons, holding only a red
    // text-plain icon.
    const QString theme = m_themes.filePath(QStringLiteral("fake"));
    ASSERT_TRUE(QDir().mkpath(theme + "/256x256/mimetypes"));
    ASSERT_TRUE(writeFile(theme + "/index.theme",
                          "[Icon Theme]\nName=fake\nDirectories=256x256/mimetypes\n\n"
                          "[256x256/mimetypes]\nSize=256\nContext=MimeTypes\nType=Fixed\n"));
    ASSERT_TRUE(filled(256, 256, Red).save(theme + "/256x256/mimetypes/text-plain.png"));
    QIcon::setThemeName(QStringLiteral("fake"));

    const QImage text = typeIcon(file(QStringLiteral("notes.txt")));
    EXPECT_EQ(text.size(), QSize(256, 256));
    // A red centre pixel shows the theme icon won over the bundled Text drawing.
    EXPECT_EQ(text.pixel(128, 128), Red);
    // A .aes file still gets the bundled Package drawing even with a theme in place.
    EXPECT_EQ(typeIcon(file(QStringLiteral("message.aes"))), platform::renderBundledIcon(BundledIcon::Package, 256));
}

TEST_F(FilePreviewTest, FilesWithoutThumbnailShowTheirTypeIcon)
{
    const QImage untouched = filled(10, 10, Blue);
    // A plain text file and a missing PNG both have no thumbnail; loadThumbnailWithBadge must then
    // fail without touching the image, and loadFilePreview must fall back to the type icon.
    for (const QString& path : {file(QStringLiteral("notes.txt")), m_dir.filePath(QStringLiteral("absent.png"))}) {
        QImage picture = untouched;
        EXPECT_FALSE(platform::loadThumbnailWithBadge(path, picture)) << path.toStdString();
        EXPECT_EQ(picture, untouched);
        ASSERT_TRUE(platform::loadFilePreview(path, picture));
        EXPECT_EQ(picture, typeIcon(path)) << path.toStdString();
    }
    // The missing file still gets the Image icon, picked from its .png suffix since there is no
    // content to read.
    EXPECT_EQ(typeIcon(m_dir.filePath(QStringLiteral("absent.png"))),
              platform::renderBundledIcon(BundledIcon::Image, 256));
}

TEST_F(FilePreviewTest, CachedDesktopThumbnailServesFilesQtCannotRead)
{
    // Bytes under an unknown suffix that Qt cannot decode leave the cached thumbnail as the only
    // source of a picture.
    const QString path = file(QStringLiteral("film.unknownvideo"), QByteArray(64, '\x07'));
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    // The cached thumbnail sits in the large folder of the cache home, named by the MD5 hex of the
    // file's encoded URI with a .png suffix.
    const QString cached = m_home.cacheHome() + "/thumbnails/large/"
        + QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + ".png";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cached).absolutePath()));
    const auto cacheThumbnail = [&](qint64 modified) {
        QImage thumbnail = filled(256, 200, Blue);
        // The thumbnail records the URI and modification time it was made for as PNG text entries.
        thumbnail.setText(QStringLiteral("Thumb::URI"), QString::fromUtf8(uri));
        thumbnail.setText(QStringLiteral("Thumb::MTime"), QString::number(modified));
        ASSERT_TRUE(thumbnail.save(cached, "PNG"));
    };
    // Whole seconds, matching the number written into Thumb::MTime.
    const qint64 modified = QFileInfo(path).lastModified().toSecsSinceEpoch();

    cacheThumbnail(modified);
    QImage picture;
    ASSERT_TRUE(platform::loadThumbnailWithBadge(path, picture));
    QImage expected = filled(256, 200, Blue);
    platform::drawTypeBadge(expected, typeIcon(path));
    // The 256x200 cached thumbnail is returned at its own size with the badge drawn in, as for a
    // loaded picture.
    EXPECT_EQ(picture, expected);

    cacheThumbnail(modified - 60); // describes an older version of the file
    EXPECT_FALSE(platform::loadThumbnailWithBadge(path, picture));
}

// Bottom-up rows of blue, green, red(, alpha) bytes with the row padding filled with a marker.
std::vector<std::byte> bottomUpRows(int width, int height, int bytesPerPixel, int stride, const auto& colourAt)
{
    // Every byte starts as the marker, so a converter that reads padding as pixels shows a wrong
    // colour.
    std::vector<std::byte> bits(std::size_t(stride) * height, std::byte {0xEE});
    for (int y = 0; y < height; ++y) {
        // Row y of the picture is stored at row height - 1 - y, so the first stored row is the
        // bottom one.
        std::byte* row = bits.data() + std::size_t(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const QRgb colour = colourAt(x, y);
            row[x * bytesPerPixel + 0] = std::byte(qBlue(colour));
            row[x * bytesPerPixel + 1] = std::byte(qGreen(colour));
            row[x * bytesPerPixel + 2] = std::byte(qRed(colour));
            if (bytesPerPixel == 4)
                row[x * bytesPerPixel + 3] = std::byte(qAlpha(colour));
        }
    }
    return bits;
}

TEST(ConvertBottomUpBitmap, TwentyFourBitRowsArePaddedToWholeWords)
{
    // Each pixel gets a colour from its position, so a shifted row or column shows up as a
    // mismatch.
    const auto colourAt = [](int x, int y) { return qRgb(10 * x + 1, 20 * y + 2, x + 7 * y + 3); };
    for (const int width : {5, 6, 7}) {
        const int height = 3;
        // Rows are padded to a multiple of four bytes: width 5 takes 15 bytes padded to 16, 6
        // takes 18 padded to 20, 7 takes 21 padded to 24, so the three widths cover padding of 1,
        // 2 and 3 bytes.
        const int stride = (width * 3 + 3) / 4 * 4;
        const auto bits = bottomUpRows(width, height, 3, stride, colourAt);
        QImage image;
        ASSERT_TRUE(platform::convertBottomUpBitmap({width, height, 24, bits}, image)) << width;
        ASSERT_EQ(image.size(), QSize(width, height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(image.pixel(x, y), colourAt(x, y)) << "width " << width << " at " << x << ',' << y;
        }
    }
}

TEST(ConvertBottomUpBitmap, ThirtyTwoBitRowsKeepTheirAlpha)
{
    const auto colourAt = [](int x, int y) { return qRgba(40 * x, 50 * y, 7, 100 + 30 * x + y); };
    // Three 4-byte pixels make 12 bytes, so these rows need no padding.
    const auto bits = bottomUpRows(3, 2, 4, 12, colourAt);
    QImage image;
    ASSERT_TRUE(platform::convertBottomUpBitmap({3, 2, 32, bits}, image));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.pixel(x, y), colourAt(x, y)) << x << ',' << y;
    }
}

TEST(ConvertBottomUpBitmap, RefusesWhatItCannotConvert)
{
    const std::vector<std::byte> bits(64);
    const QImage untouched = filled(2, 2, Blue);
    struct Case
    {
        platform::BottomUpBitmap source;
        const char* why;
    };
    // Five pixels of 3 bytes pad to 16 bytes a row, 48 for three rows, so 47 is one short; 4x4 at
    // 4 bytes needs exactly 64. Zero width and negative height must be refused as well.
    const Case cases[] = {
        {{5, 3, 24, std::span(bits).first(47)}, "one byte short of three padded rows"},
        {{4, 4, 32, std::span(bits).first(63)}, "one byte short"},
        {{4, 4, 16, bits}, "16 bits per pixel"},
        {{0, 4, 32, bits}, "no width"},
        {{4, -1, 32, bits}, "negative height"},
    };
    for (const Case& c : cases) {
        QImage image = untouched;
        EXPECT_FALSE(platform::convertBottomUpBitmap(c.source, image)) << c.why;
        // A refusal must leave the output image as it was.
        EXPECT_EQ(image, untouched) << c.why;
    }
}

} // namespace
