#include "fileutils.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace quorvel::platform {

namespace {

timespec toTimespec(const QDateTime& when)
{
    const qint64 ms = when.toMSecsSinceEpoch();
    timespec spec {};
    spec.tv_sec = static_cast<time_t>(ms / 1000);
    spec.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
    return spec;
}

} // namespace

void SetFileTimes(const QString& path, const QDateTime&, const QDateTime& accessed, const QDateTime& modified)
{
    // Linux keeps a birth time but offers no call to set it.
    const timespec times[2] = {toTimespec(accessed), toTimespec(modified)};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0) {
        throw FileTimesError("Cannot set the file times of " + path.toStdString());
    }
}

} // namespace quorvel::platform
