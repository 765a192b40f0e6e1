#include "EngineTestSupport.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QTimer>

namespace quorvel::test {

EngineOutcome runEngine(PackageEngine::Operation operation, const PackageRequest& request)
{
    PackageEngine engine;
    return runEngine(engine, operation, request);
}

EngineOutcome runEngine(PackageEngine& engine, PackageEngine::Operation operation, const PackageRequest& request)
{
    EngineOutcome outcome;
    bool noticeSeen = false;
    QEventLoop loop;
    engine.onFailureNotice = [&noticeSeen] { noticeSeen = true; };
    engine.onResult = [&](PackageEngine*, const PackageResult& result) {
        ++outcome.deliveries;
        outcome.result = result;
        outcome.onApplicationThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        outcome.noticeBeforeResult = noticeSeen;
        loop.quit();
    };
    (engine.*operation)(request);
    if (outcome.deliveries == 0) {
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // A second delivery would arrive through the event loop too.
    WorkerThreads::joinAll();
    QCoreApplication::processEvents();
    return outcome;
}

EngineOutcome EngineRun::run(PackageEngine::Operation operation)
{
    const EngineOutcome outcome = runEngine(engine, operation, request);
    result = outcome.result;
    return outcome;
}

QString vectorPath(const QString& fileName)
{
    return vectorsDir() + "/" + fileName;
}

QList<QJsonObject> vectorManifestCases()
{
    const QJsonDocument manifest = QJsonDocument::fromJson(readAll(vectorPath("manifest.json")));
    QList<QJsonObject> cases;
    for (const QJsonValue& value : manifest.object().value("cases").toArray()) {
        cases.append(value.toObject());
    }
    return cases;
}

QJsonObject vectorManifestCase(const QString& fileName)
{
    for (const QJsonObject& entry : vectorManifestCases()) {
        if (entry.value("file").toString() == fileName) {
            return entry;
        }
    }
    return {};
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

QString sha256Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(QDir(folder).relativeFilePath(it.next()));
    }
    files.sort();
    return files;
}

} // namespace quorvel::test
