#pragma once

#include "PackageEngine.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable QString output in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quorvel::test {

struct EngineOutcome
{
    int deliveries = 0;
    bool success = false;
    QString tag;
    bool onApplicationThread = false;
    bool noticeBeforeResult = false;
};

// Starts an operation of the engine and runs the event loop until its result
// has been delivered (or a time limit passed).
EngineOutcome RunEngine(PackageEngine& engine, void (PackageEngine::*operation)());

QJsonObject VectorManifestCase(const QString& fileName);
QList<QJsonObject> VectorManifestCases();
QString VectorPath(const QString& fileName);
QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);
QString Sha256Hex(const QByteArray& bytes);
// Every file below a folder, relative to it, sorted.
QStringList FilesBelow(const QString& folder);

} // namespace quorvel::test
