// Reading received databases at the entry cap: a company list of exactly ReadLimits::maxEntries rows (a fifth of
// them entries, the rest members, with values of a real list's lengths), read the way the window reads one (opened
// through the reader, every row of both tables handed over). Prints the file's size, the time, the reader's peak
// memory, and how fast files beyond the entry cap and the size cap are refused. bench/read_db.sh runs both steps
// (each in a process of its own, so that the peak memory is the reading's) and measures the reader alone.
// Usage: quorvel-bench-read-db write|read FOLDER
#include "CompanyList.h"
#include "ContactSchema.h"
#include "ReceivedDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quorvel::data;

namespace {

constexpr int kRuns = 3;
const QString kPassword = QStringLiteral("bench@example.orgbench-company-key");

CompanyListContent companyList(qint64 rows)
{
    const qint64 entries = std::max<qint64>(1, rows / 5);
    CompanyListContent content;
    content.entries.reserve(entries);
    for (qint64 id = 1; id <= entries; ++id) {
        content.entries.append({id, QStringLiteral("Entry %1").arg((id * 7919) % entries, 6, 10, QLatin1Char('0')),
                                QStringLiteral("Lastname"), QStringLiteral("Example Organisation Ltd"),
                                QStringLiteral("pw-%1-x9!Kq7#Lm2-Zr8").arg(id), QStringLiteral("entry%1").arg(id), 2});
    }
    content.members.reserve(rows - entries);
    for (qint64 n = 0; n < rows - entries; ++n) {
        content.members.append({QStringLiteral("First%1").arg(n), QStringLiteral("Last%1").arg(n),
                                QStringLiteral("Division %1").arg(n % 40), QStringLiteral("Function"),
                                QStringLiteral("member%1@example.org").arg(n), QStringLiteral("+1 555 %1").arg(n),
                                QString(), 1 + n % entries});
    }
    return content;
}

double peakMiB(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return usage.ru_maxrss / 1024.0;
}

qint64 readAll(const QString& file)
{
    ReceivedDatabase list(file, kPassword, ContactSchema::companyListTables());
    qint64 rows = 0;
    list.copyRows(QStringLiteral("pw"), [&rows](const ReceivedRow&) { ++rows; });
    list.copyRows(QStringLiteral("users"), [&rows](const ReceivedRow&) { ++rows; });
    return rows;
}

double refusalMilliseconds(const QString& file, QString& reason)
{
    QElapsedTimer timer;
    timer.start();
    try {
        readAll(file);
        reason = QStringLiteral("(read, not refused)");
    } catch (const DbError& error) {
        reason = error.message().section(QStringLiteral(": "), 1);
    }
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString step = QString::fromLocal8Bit(argv[1]);
    const QDir work(QString::fromLocal8Bit(argv[2]));
    const ReadLimits limits;
    const QString atCap = work.filePath(QStringLiteral("at-cap.cpwl"));
    const QString beyondCap = work.filePath(QStringLiteral("beyond-cap.cpwl"));
    if (step == u"write") {
        writeCompanyList(companyList(limits.maxEntries), atCap, kPassword);
        writeCompanyList(companyList(limits.maxEntries + 5), beyondCap, kPassword);
        return 0;
    }

    std::vector<double> times;
    qint64 rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        rows = readAll(atCap);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("file at the cap: %lld entries, %.1f MiB\n", static_cast<long long>(rows),
                QFileInfo(atCap).size() / 1048576.0);
    std::printf("  opened and every row handed over: %.0f ms (median of %d; fastest %.0f ms)\n",
                times[times.size() / 2], kRuns, times.front());
    std::printf("  peak memory of the caller: %.0f MiB\n", peakMiB(RUSAGE_SELF));

    QString reason;
    const double beyond = refusalMilliseconds(beyondCap, reason);
    std::printf("file 5 entries beyond the cap: refused in %.0f ms: %s\n", beyond, qPrintable(reason));

    // A file of 10,000,000 rows is about 290 MiB: refused by its size before a byte of it is read.
    const QString huge = work.filePath(QStringLiteral("huge.pwl"));
    QFile file(huge);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(290LL << 20))
        return 1;
    file.close();
    const double hugeMs = refusalMilliseconds(huge, reason);
    QFile::remove(huge);
    std::printf("file of 290 MiB: refused in %.1f ms: %s\n", hugeMs, qPrintable(reason));
    return 0;
}
