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
    PackageResult result;
    bool onApplicationThread = false;
    bool noticeBeforeResult = false;
};

// Starts an operation of the engine and runs the event loop until its result
// has been delivered (or a time limit passed).
EngineOutcome RunEngine(PackageEngine& engine, PackageEngine::Operation operation, const PackageRequest& request);
// The same on an engine of its own.
EngineOutcome RunEngine(PackageEngine::Operation operation, const PackageRequest& request);

// One engine operation in a test: the request to fill in, and the result once run() has delivered it.
struct EngineRun
{
    PackageEngine engine;
    PackageRequest request;
    PackageResult result;

    EngineOutcome run(PackageEngine::Operation operation);
};

QJsonObject VectorManifestCase(const QString& fileName);
QList<QJsonObject> VectorManifestCases();
QString VectorPath(const QString& fileName);
QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);
QString Sha256Hex(const QByteArray& bytes);
// Every file below a folder, relative to it, sorted.
QStringList FilesBelow(const QString& folder);

} // namespace quorvel::test
