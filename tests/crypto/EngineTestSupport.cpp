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

EngineOutcome RunEngine(PackageEngine::Operation operation, const PackageRequest& request)
{
    PackageEngine engine;
    return RunEngine(engine, operation, request);
}

EngineOutcome RunEngine(PackageEngine& engine, PackageEngine::Operation operation, const PackageRequest& request)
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
    WorkerThreads::JoinAll();
    QCoreApplication::processEvents();
    return outcome;
}

EngineOutcome EngineRun::run(PackageEngine::Operation operation)
{
    const EngineOutcome outcome = RunEngine(engine, operation, request);
    result = outcome.result;
    return outcome;
}

QString VectorPath(const QString& fileName)
{
    return vectorsDir() + "/" + fileName;
}

QList<QJsonObject> VectorManifestCases()
{
    const QJsonDocument manifest = QJsonDocument::fromJson(ReadAll(VectorPath("manifest.json")));
    QList<QJsonObject> cases;
    for (const QJsonValue& value : manifest.object().value("cases").toArray()) {
        cases.append(value.toObject());
    }
    return cases;
}

QJsonObject VectorManifestCase(const QString& fileName)
{
    for (const QJsonObject& entry : VectorManifestCases()) {
        if (entry.value("file").toString() == fileName) {
            return entry;
        }
    }
    return {};
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

QString Sha256Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QStringList FilesBelow(const QString& folder)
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
