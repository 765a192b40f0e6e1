#include "window/WindowTexts.h"

#include <QDate>

namespace quorvel::ui {

QString programLine(const QString& version, const QString& buildDate, const QString& versionWord,
                    const QString& edition, const QLocale& locale)
{
    const QDate built = QDate::fromString(buildDate, QStringLiteral("yyyy-MM-dd"));
    const QString date = built.isValid() ? locale.toString(built, QLocale::ShortFormat) : buildDate;
    // The build's own word size: a 64-bit build must not call itself a 32-bit one.
    return QStringLiteral("quorvel 256 ") + edition.arg(QT_POINTER_SIZE * 8) + QStringLiteral("\r\n") + versionWord
        + QLatin1Char(' ') + version + QStringLiteral(" (") + date + QLatin1Char(')');
}

} // namespace quorvel::ui
