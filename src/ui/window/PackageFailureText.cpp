#include "window/PackageFailureText.h"

#include "window/IWindowContext.h"

#include <QDir>

namespace quorvel::ui {
namespace {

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

QString limitDetail(const PackageFailure& failure, const TextLookup& text)
{
    using Limit = PackageFailure::Limit;
    switch (failure.limit) {
    case Limit::EntryCount:
        return text(564).arg(failure.limitValue);
    case Limit::NameListSize:
        return text(565).arg(failure.limitValue);
    case Limit::EntrySize:
        return aboutPath(text(566).arg(failure.limitValue), failure);
    case Limit::FileSystemFileSize:
        return aboutPath(text(567), failure);
    case Limit::NamesOfTheDay:
        return aboutPath(text(568), failure);
    case Limit::StorableName:
        return text(569) + kLine + failure.path;
    case Limit::None:
        break;
    }
    return {};
}

QString kindDetail(const PackageFailure& failure, const TextLookup& text)
{
    using Kind = PackageFailure::Kind;
    switch (failure.kind) {
    case Kind::NothingToDo:
        return text(8);
    case Kind::WrongPasswordOrNotPackage:
        return text(560);
    case Kind::Damaged:
        return text(304);
    case Kind::SealBroken:
        return text(402);
    case Kind::SealMissing:
        return text(403);
    case Kind::CannotRead:
        return aboutPath(text(561), failure);
    case Kind::ChangedWhileReading:
        return aboutPath(text(562), failure);
    case Kind::CannotWrite:
        return aboutPath(failure.pathIsFolder ? text(302) : text(563), failure);
    case Kind::NoSpace:
        return aboutPath(text(303), failure);
    case Kind::LimitReached:
        return limitDetail(failure, text);
    case Kind::NoResources:
        return failure.systemReason.isEmpty()
            ? text(570)
            : text(570) + kLine + QLatin1Char('(') + failure.systemReason + QLatin1Char(')');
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
    if (failure.failedFiles > 1)
        return text(571).arg(failure.failedFiles) + kLine + detail;
    return detail;
}

QString packageFailureMessage(PackageOperation operation, const PackageFailure& failure, const TextLookup& text)
{
    const bool opening = operation == PackageOperation::DecryptFile || operation == PackageOperation::DecryptText;
    const QString headline = text(opening ? 68 : 69);
    const QString detail = packageFailureDetail(failure, text);
    return detail.isEmpty() ? headline : headline + kParagraph + detail;
}

QString packageFailureDetail(const PackageFailure& failure, const IWindowContext& context)
{
    return packageFailureDetail(failure, [&context](int number) { return context.languageText(number); });
}

QString packageFailureMessage(PackageOperation operation, const PackageFailure& failure, const IWindowContext& context)
{
    return packageFailureMessage(operation, failure, [&context](int number) { return context.languageText(number); });
}

} // namespace quorvel::ui
