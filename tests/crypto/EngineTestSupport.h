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
EngineOutcome runEngine(PackageEngine& engine, PackageEngine::Operation operation, const PackageRequest& request);
// The same on an engine of its own.
EngineOutcome runEngine(PackageEngine::Operation operation, const PackageRequest& request);

// One engine operation in a test: the request to fill in, and the result once run() has delivered it.
struct EngineRun
{
    PackageEngine engine;
    PackageRequest request;
    PackageResult result;

    EngineOutcome run(PackageEngine::Operation operation);
};

QJsonObject vectorManifestCase(const QString& fileName);
QList<QJsonObject> vectorManifestCases();
QString vectorPath(const QString& fileName);
QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);
QString sha256Hex(const QByteArray& bytes);
// Every file below a folder, relative to it, sorted.
QStringList filesBelow(const QString& folder);

} // namespace quorvel::test
