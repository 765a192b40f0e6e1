#pragma once

#include <QDateTime>
#include <QString>

#include <stdexcept>

namespace quorvel::platform {

class FileTimesError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Sets a file's times. Access and modification time are always set; the
// creation time only where the file system lets it be set (not on Linux).
// Throws FileTimesError on failure.
void SetFileTimes(const QString& path, const QDateTime& created, const QDateTime& accessed, const QDateTime& modified);

} // namespace quorvel::platform
