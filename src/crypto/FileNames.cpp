/*
 * Builds the names under which packages, shared contacts, database exports and text copies are
 * stored, and reduces names and user IDs from outside to forms that can stand in a path.
 * safeFileName and safeIdComponent are the two filters. The name builders pass each user ID
 * through idOrNothing or idOrNobody, which apply safeIdComponent to non-blank IDs. joinedParts
 * then drops empty parts, so no doubled separator is left. shownName only formats names for
 * messages and feeds no path here.
 */
#include "FileNames.h"

#include "OutputFolder.h"

namespace quorvel {

namespace {

// Tests for C0 controls and DEL only; C1 characters (0x80 to 0x9F) pass here, though shownName
// escapes them.
bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            return true;
        }
    }
    return false;
}

bool isDotName(const QString& name)
{
    return name == QLatin1String(".") || name == QLatin1String("..");
}

// The parts of a name joined by separator; a part without content (no user ID) leaves no empty place behind.
QString joinedParts(std::initializer_list<QString> parts, QChar separator)
{
    QString joined;
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        if (!joined.isEmpty())
            joined += separator;
        joined += part;
    }
    return joined;
}

QString idOrNobody(const QString& id)
{
    // Blankness is judged on the trimmed ID, but a non-blank ID keeps its spaces: " bob " stays "
    // bob ".
    return id.trimmed().isEmpty() ? NoSpecificUser : safeIdComponent(id);
}

QString idOrNothing(const QString& id)
{
    return id.trimmed().isEmpty() ? QString() : safeIdComponent(id);
}

} // namespace

QString safeFileName(const QString& name)
{
    // lastIndexOf gives -1 when a separator is absent, so mid(0) keeps the whole name;
    // "dir\sub/a.txt" is cut at the "/" and leaves "a.txt".
    const qsizetype cut = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    QString bare = name.mid(cut + 1);
    // A drive prefix such as "C:" only means something on Windows.
    if (bare.size() >= 2 && bare.at(1) == QLatin1Char(':') && bare.at(0).isLetter()) {
        // "C:report.txt" becomes "report.txt"; a bare "C:" becomes empty and is refused below.
        bare = bare.mid(2);
    }
    // A name like our temporaries' would be taken for one: the clean-up of a dead process's files would delete it.
    if (platform::isTemporaryOrJournalName(bare)) {
        bare.prepend(QLatin1Char('_'));
    }
    // The limit counts UTF-8 bytes, not characters: 128 two-byte characters make 256 bytes and are
    // refused.
    if (bare.isEmpty() || isDotName(bare) || hasControlCharacter(bare) || bare.toUtf8().size() > MaxFileNameBytes) {
        return {};
    }
    return bare;
}

QString shownName(const QString& name)
{
    constexpr qsizetype Shown = 80;
    QString shown;
    for (qsizetype i = 0; i < name.size() && i < Shown; ++i) {
        const char16_t c = name.at(i).unicode();
        // Escapes C0 controls, DEL and the C1 range as two hex digits, so a tab shows as \x09.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            shown += QStringLiteral("\\x%1").arg(static_cast<int>(c), 2, 16, QLatin1Char('0'));
        } else {
            shown += name.at(i);
        }
    }
    if (name.size() > Shown) {
        shown += QStringLiteral("... (%1 characters)").arg(name.size());
    }
    return shown;
}

QString safeIdComponent(const QString& id)
{
    QString safe = id;
    for (QChar& c : safe) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F) {
            c = QLatin1Char('_');
        }
    }
    if (isDotName(safe)) {
        // "." and ".." become "_" and "__", keeping their length.
        safe.fill(QLatin1Char('_'));
    }
    return safe;
}

QString packageFileName(const QDate& date, const QString& ownId, const QString& peerId, int counter)
{
    // Counter 0 adds no number. Day 2022-03-07, own "anna" and no peer give
    // "2022-03-07_anna-nsu_msg.aes", and counter 2 gives "..._msg2.aes".
    const QString number = counter > 0 ? QString::number(counter) : QString();
    const QString parties = joinedParts({idOrNothing(ownId), idOrNobody(peerId)}, QLatin1Char('-'));
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('_') + parties + QStringLiteral("_msg") + number
        + QStringLiteral(".aes");
}

QString sharedContactFileName(const QString& prefix, const QString& contactId, const QString& receiverId)
{
    return joinedParts({prefix, idOrNothing(contactId), idOrNobody(receiverId)}, QLatin1Char('_'))
        + QStringLiteral(".pwl");
}

QString databaseExportFileName(const QString& ownId, const QDate& date, const QString& receiverId)
{
    return joinedParts({QStringLiteral("DB"), idOrNothing(ownId), date.toString(QStringLiteral("yyyy-MM-dd")),
                        idOrNobody(receiverId)},
                       QLatin1Char('_'))
        + QStringLiteral(".pwl");
}

QString encryptedTextCopyName(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd.HHmmss")) + QStringLiteral("plain.aes");
}

QString decryptedTextCopyName(const QDateTime& when, const QString& suffix)
{
    return when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + suffix;
}

QString imageEntryFileName(const QDateTime& when)
{
    return QStringLiteral("img_") + when.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".jpg");
}

} // namespace quorvel
