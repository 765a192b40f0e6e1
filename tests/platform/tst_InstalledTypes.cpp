// The file types a package installs for every user and those the settings screen registers per user must be the
// same types: otherwise a file would change its type, icon or handler depending on which of the two is present.
#include "FileAssociation.h"
#include "linux/XdgRegistration.h"

#include <QFile>
#include <QMap>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

namespace platform = quorvel::platform;
namespace xdg = quorvel::platform::xdg;

// The packaging folder is found two levels above the test data directory given at build time; the
// trailing slash lets file names be appended directly.
const QString PackagingFolder = QStringLiteral(QUORVEL_TEST_DATA_DIR "/../../packaging/linux/");

// One mime-type entry of the shipped XML: every glob pattern, the icon name and the comment
// without a language.
struct ShippedType
{
    QStringList globs;
    QString icon;
    QString comment;
};

// Streams the XML once: current holds the type attribute of the last mime-type element, and glob,
// icon and comment elements are filed under it. Comments with xml:lang are skipped, so only the
// untranslated text is compared. EXPECT is used because gtest's ASSERT only works in functions
// returning void.
QMap<QString, ShippedType> shippedTypes()
{
    QFile file(PackagingFolder + QStringLiteral("quorvel-mime.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QMap<QString, ShippedType> types;
    QString current;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("mime-type"))
            current = attributes.value(QStringLiteral("type")).toString();
        else if (xml.name() == QLatin1String("glob"))
            types[current].globs << attributes.value(QStringLiteral("pattern")).toString();
        else if (xml.name() == QLatin1String("icon"))
            types[current].icon = attributes.value(QStringLiteral("name")).toString();
        else if (xml.name() == QLatin1String("comment") && !attributes.hasAttribute(QStringLiteral("xml:lang")))
            types[current].comment = xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return types;
}

// Returns the entries of the first MimeType= line, whose nine-character key is cut off. For
// example "MimeType=a/x;b/y;" gives {a/x, b/y}, because the empty part after the trailing ';' is
// dropped. A file without such a line gives an empty list.
QStringList desktopEntryTypes()
{
    QFile file(PackagingFolder + QStringLiteral("quorvel.desktop.in"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.startsWith(QLatin1String("MimeType=")))
            return line.mid(9).split(';', Qt::SkipEmptyParts);
    }
    return {};
}

TEST(InstalledFileTypes, AgreeWithThePerUserRegistration)
{
    const QMap<QString, ShippedType> shipped = shippedTypes();
    QStringList registered;
    // Each type's extension is mapped to its mime type by the per-user code, then checked against
    // the shipped entry. The globs are joined, so an entry with a second pattern fails.
    for (const platform::FileTypeInfo& type :
         {platform::PackageFileType, platform::ContactListFileType, platform::CompanyListFileType}) {
        const QString extension = QString::fromLatin1(type.extension);
        SCOPED_TRACE(extension.toStdString());
        const QString mimeType = xdg::mimeTypeForExtension(extension);
        registered << mimeType;
        ASSERT_TRUE(shipped.contains(mimeType));
        EXPECT_EQ(shipped[mimeType].globs.join(' ').toStdString(), ('*' + extension).toStdString());
        EXPECT_EQ(shipped[mimeType].icon.toStdString(), xdg::iconNameForExtension(extension).toStdString());
        EXPECT_EQ(shipped[mimeType].comment.toStdString(), xdg::typeDescription(extension, QString()).toStdString());
    }
    // QMap keys come out sorted, so the registered list is sorted to compare them. This also
    // catches shipped types that nothing registers.
    QStringList sorted = registered;
    sorted.sort();
    EXPECT_EQ(shipped.keys().join(' ').toStdString(), sorted.join(' ').toStdString());
    // The desktop entry is compared unsorted: it must list the types in registration order.
    EXPECT_EQ(desktopEntryTypes().join(' ').toStdString(), registered.join(' ').toStdString());
}

} // namespace
