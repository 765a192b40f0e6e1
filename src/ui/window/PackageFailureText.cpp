/*
 * Turns an engine's PackageFailure into the text the window shows. The message is a headline for
 * decryption or encryption, a blank line, then a detail chosen by the failure's kind and, for a
 * reached limit, by which limit. Texts come by number through a TextLookup, and the IWindowContext
 * overloads wrap the window's languageText in such a lookup. When more than one file failed, a
 * count line goes above the detail.
 */
#include "window/PackageFailureText.h"

#include "window/IWindowContext.h"

#include <QDir>

namespace quorvel::ui {
namespace {

// Every message breaks lines with CR LF, and a blank line (kParagraph) parts the headline from the
// detail.
const QString kLine = QStringLiteral("\r\n");
const QString kParagraph = QStringLiteral("\r\n\r\n");

// A text that ends in a colon, then the path on a line of its own, then the system's reason when it gave one.
QString aboutPath(const QString& lead, const PackageFailure& failure)
{
    QString shown = lead + kLine + QDir::toNativeSeparators(failure.path);
    if (!failure.systemReason.isEmpty())
        shown += QStringLiteral(" (") + failure.systemReason + QLatin1Char(')');
    return shown;
}

// Details for Kind::LimitReached. Where arg is called, limitValue fills the lowest placeholder in
// the looked-up text. Limit::None gives an empty string, so the message is the headline alone.
QString limitDetail(const PackageFailure& failure, const TextLookup& text)
{
    using Limit = PackageFailure::Limit;
    switch (failure.limit) {
    case Limit::EntryCount:
        return text(TextId::EntryLimitReached).arg(failure.limitValue);
    case Limit::NameListSize:
        return text(TextId::NameListLimitReached).arg(failure.limitValue);
    case Limit::EntrySize:
        return aboutPath(text(TextId::EntryTooLarge).arg(failure.limitValue), failure);
    case Limit::FileSystemFileSize:
        return aboutPath(text(TextId::FileSystemFileSizeLimit), failure);
    case Limit::NamesOfTheDay:
        return aboutPath(text(TextId::PackageNamesOfTheDayTaken), failure);
    case Limit::StorableName:
        // The path is appended as stored, with no native separators and no system reason.
        return text(TextId::NameCannotBeStored) + kLine + failure.path;
    case Limit::None:
        break;
    }
    return {};
}

// Unexpected and None fall through to an empty detail, leaving only the headline.
QString kindDetail(const PackageFailure& failure, const TextLookup& text)
{
    using Kind = PackageFailure::Kind;
    switch (failure.kind) {
    case Kind::NothingToDo:
        return text(TextId::MissingInput);
    case Kind::WrongPasswordOrNotPackage:
        return text(TextId::WrongPasswordOrNotPackage);
    case Kind::Damaged:
        return text(TextId::PackageDamaged);
    case Kind::SealBroken:
        return text(TextId::SealBroken);
    case Kind::SealMissing:
        return text(TextId::SealMissingRefused);
    case Kind::CannotRead:
        return aboutPath(text(TextId::FileCannotBeRead), failure);
    case Kind::ChangedWhileReading:
        return aboutPath(text(TextId::FileChangedWhilePacking), failure);
    case Kind::CannotWrite:
        return aboutPath(failure.pathIsFolder ? text(TextId::FolderNotWritable) : text(TextId::FileCannotBeWritten),
                         failure);
    case Kind::NoSpace:
        return aboutPath(text(TextId::NotEnoughSpace), failure);
    case Kind::LimitReached:
        return limitDetail(failure, text);
    case Kind::NoResources:
        // Here the system's reason sits on its own line under the text, not after a path.
        return failure.systemReason.isEmpty()
            ? text(TextId::NoResourcesLeft)
            : text(TextId::NoResourcesLeft) + kLine + QLatin1Char('(') + failure.systemReason + QLatin1Char(')');
    case Kind::Unexpected:
    case Kind::None:
        break;
    }
    return {};
}

} // namespace

QString packageFailureDetail(const PackageFailure& failure, const TextLookup& text)
{
    const QString detail = kindDetail(failure, text);
    // The count line is added only above one: with failedFiles 3, arg puts 3 into the text, then
    // CR LF and the detail follow; with 0 or 1 the detail stands alone.
    if (failure.failedFiles > 1)
        return text(TextId::FilesNotStored).arg(failure.failedFiles) + kLine + detail;
    return detail;
}

QString packageFailureMessage(PackageOperation operation, const PackageFailure& failure, const TextLookup& text)
{
    // Only the two decrypt operations count as opening; any other operation is reported as an
    // encryption failure.
    const bool opening = operation == PackageOperation::DecryptFile || operation == PackageOperation::DecryptText;
    const QString headline = text(opening ? TextId::DecryptionFailed : TextId::EncryptionFailed);
    const QString detail = packageFailureDetail(failure, text);
    // An empty detail leaves the headline with no trailing blank line.
    return detail.isEmpty() ? headline : headline + kParagraph + detail;
}

QString packageFailureDetail(const PackageFailure& failure, const IWindowContext& context)
{
    return packageFailureDetail(failure, [&context](TextId number) { return context.languageText(number); });
}

QString packageFailureMessage(PackageOperation operation, const PackageFailure& failure, const IWindowContext& context)
{
    return packageFailureMessage(operation, failure,
                                 [&context](TextId number) { return context.languageText(number); });
}

} // namespace quorvel::ui
