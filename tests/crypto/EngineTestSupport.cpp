/*
 * Runs engine operations to completion for tests. runEngine drives the Qt event loop until the
 * engine's result callback fires, and EngineRun turns an EngineInputs description into the chosen
 * operation's request through data::PackageFolders before running it. Small file, hashing and
 * golden-vector manifest helpers sit alongside.
 */
#include "EngineTestSupport.h"

#include "PackageFolders.h"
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

EngineOutcome runEngine(PackageEngine& engine, const std::function<void()>& start)
{
    EngineOutcome outcome;
    bool noticeSeen = false;
    QEventLoop loop;
    // The notice only sets a flag, which the result callback copies into the outcome, so tests can
    // check that the notice came first.
    engine.onFailureNotice = [&noticeSeen] { noticeSeen = true; };
    engine.onResult = [&](PackageEngine*, const PackageResult& result) {
        ++outcome.deliveries;
        outcome.result = result;
        // True when the result arrived on the application's main thread rather than on a worker.
        outcome.onApplicationThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        outcome.noticeBeforeResult = noticeSeen;
        loop.quit();
    };
    start();
    // start() may already have delivered, and then the loop is skipped; otherwise it runs until
    // the result quits it or two minutes pass, leaving deliveries at 0 on timeout.
    if (outcome.deliveries == 0) {
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // A second delivery would arrive through the event loop too.
    WorkerThreads::joinAll();
    // Hands out events still queued after the join, so an extra delivery shows up in deliveries.
    QCoreApplication::processEvents();
    return outcome;
}

EncryptTextRequest EngineInputs::encryptText() const
{
    // The folder helper fills in the paths for the peer; the test's own fields are laid over them.
    EncryptTextRequest request = data::PackageFolders(documentsRoot).encryptText(peerUserId);
    request.password = password;
    request.message = message;
    request.seal = sealNewOutput;
    return request;
}

EncryptFilesRequest EngineInputs::encryptFiles() const
{
    EncryptFilesRequest request;
    request.password = password;
    request.message = message;
    request.files = files;
    // No documents root here: the package goes into the peer's folder under packageParent, and its
    // name comes from both user ids.
    request.packageFolder = data::PackageFolders::peerFolder(packageParent, peerUserId);
    request.packageName = data::PackageFolders::packageNamer(ownUserId, peerUserId);
    request.seal = sealNewOutput;
    return request;
}

DecryptTextRequest EngineInputs::decryptText() const
{
    DecryptTextRequest request = data::PackageFolders(documentsRoot).decryptText(peerUserId);
    request.password = password;
    request.armouredText = armouredText;
    request.armouredInput = armouredInput;
    request.requireSeal = requireSeal;
    return request;
}

DecryptFileRequest EngineInputs::decryptFile() const
{
    DecryptFileRequest request = data::PackageFolders(documentsRoot).decryptFile(package, outputFolder, peerUserId);
    request.password = password;
    request.overwriteExisting = overwriteExisting;
    request.requireSeal = requireSeal;
    return request;
}

// The request is taken by reference; it is the temporary built in run(), which lives until
// runRequest returns, and runEngine calls start only inside its own run.
template <typename Request>
EngineOutcome EngineRun::runRequest(void (PackageEngine::*operation)(const Request&), const Request& request)
{
    const EngineOutcome outcome = runEngine(engine, [this, operation, &request] { (engine.*operation)(request); });
    result = outcome.result;
    return outcome;
}

EngineOutcome EngineRun::run(void (PackageEngine::*operation)(const EncryptTextRequest&))
{
    return runRequest(operation, request.encryptText());
}

EngineOutcome EngineRun::run(void (PackageEngine::*operation)(const EncryptFilesRequest&))
{
    return runRequest(operation, request.encryptFiles());
}

EngineOutcome EngineRun::run(void (PackageEngine::*operation)(const DecryptTextRequest&))
{
    return runRequest(operation, request.decryptText());
}

EngineOutcome EngineRun::run(void (PackageEngine::*operation)(const DecryptFileRequest&))
{
    return runRequest(operation, request.decryptFile());
}

QString failureSummary(const PackageFailure& failure)
{
    // The two-string arg fills %2 with the path and %3 with the system reason in one pass; the
    // limit is shown as its enum number, then its value.
    return QStringLiteral("kind %1, path %2, reason %3, limit %4 (%5), files %6")
        .arg(static_cast<int>(failure.kind))
        .arg(failure.path, failure.systemReason)
        .arg(static_cast<int>(failure.limit))
        .arg(failure.limitValue)
        .arg(failure.failedFiles);
}

QString vectorPath(const QString& fileName)
{
    return vectorsDir() + "/" + fileName;
}

QList<QJsonObject> vectorManifestCases()
{
    // A missing or unreadable manifest gives an empty document and so no cases.
    const QJsonDocument manifest = QJsonDocument::fromJson(readAll(vectorPath("manifest.json")));
    QList<QJsonObject> cases;
    for (const QJsonValue& value : manifest.object().value("cases").toArray()) {
        cases.append(value.toObject());
    }
    return cases;
}

QJsonObject vectorManifestCase(const QString& fileName)
{
    // Linear search by the "file" field; an empty object means no such case, which callers assert
    // against.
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
    // When the file cannot be opened, nothing is written and nothing is reported.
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
    // Hidden and system files count too; folders themselves are not listed, so an empty folder
    // leaves no trace in the result.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(QDir(folder).relativeFilePath(it.next()));
    }
    files.sort();
    return files;
}

} // namespace quorvel::test
