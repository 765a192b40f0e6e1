#pragma once

#include "PackageEngine.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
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

// Starts an operation of the engine (start) and runs the event loop until its result has been delivered (or a time
// limit passed).
EngineOutcome runEngine(PackageEngine& engine, const std::function<void()>& start);

// What a test asks of the engine, for any operation. Each operation's request is made from it with the folders of
// data::PackageFolders, the way the programs make them.
struct EngineInputs
{
    QString password;
    QString message;
    QString armouredText;
    std::shared_ptr<QIODevice> armouredInput;
    QStringList files;
    QString package;
    // Packing: the package goes into PEER below this folder.
    QString packageParent;
    // Opening a package: the existing folder the received files go into.
    QString outputFolder;
    // The documents folder: copies of texts, the archive of opened packages.
    QString documentsRoot;
    QString ownUserId;
    QString peerUserId;
    bool overwriteExisting = false;
    bool sealNewOutput = true;
    bool requireSeal = false;

    EncryptTextRequest encryptText() const;
    EncryptFilesRequest encryptFiles() const;
    DecryptTextRequest decryptText() const;
    DecryptFileRequest decryptFile() const;
};

// One engine operation in a test: the inputs to fill in, and the result once run() has delivered it.
struct EngineRun
{
    PackageEngine engine;
    EngineInputs request;
    PackageResult result;

    EngineOutcome run(void (PackageEngine::*operation)(const EncryptTextRequest&));
    EngineOutcome run(void (PackageEngine::*operation)(const EncryptFilesRequest&));
    EngineOutcome run(void (PackageEngine::*operation)(const DecryptTextRequest&));
    EngineOutcome run(void (PackageEngine::*operation)(const DecryptFileRequest&));

private:
    template <typename Request>
    EngineOutcome runRequest(void (PackageEngine::*operation)(const Request&), const Request& request);
};

// A failure's fields in one line, for test messages and for looking for a path in it.
QString failureSummary(const PackageFailure& failure);

QJsonObject vectorManifestCase(const QString& fileName);
QList<QJsonObject> vectorManifestCases();
QString vectorPath(const QString& fileName);
QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);
QString sha256Hex(const QByteArray& bytes);
// Every file below a folder, relative to it, sorted.
QStringList filesBelow(const QString& folder);

} // namespace quorvel::test
