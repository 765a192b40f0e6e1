#pragma once

#include <QLocale>
#include <QString>

namespace quorvel::ui {

// Name, word size, version and build date, as the start and about pages show them. The edition text takes the
// word size for %1; the date is written as the locale writes it.
QString programLine(const QString& version, const QString& buildDate, const QString& versionWord,
                    const QString& edition, const QLocale& locale);

} // namespace quorvel::ui
