#pragma once

#include "PackageFailure.h"
#include "PackageStreams.h"
#include "PasswordCodec.h"
#include "WorkerThreads.h"

#include <QString>
#include <QStringList>

class QIODevice;

#include <functional>
#include <memory>

namespace quorvel {

// The operations of the engine. Packing a message alone reports as EncryptFiles: it makes a package too.
enum class PackageOperation { EncryptText, DecryptText, EncryptFiles, DecryptFile };

// The name a new package gets in its folder: counter 0 is tried first, then 1, 2 … while a name is taken.
using PackageNamer = std::function<QString(int counter)>;

// encryptText: a message into an armoured text.
struct EncryptTextRequest
{
    static constexpr PackageOperation operation = PackageOperation::EncryptText;
    QString password;
    QString message;
    // The folder the copy of the armoured text is kept in, made when missing.
    QString copyFolder;
    // Append the seal (off: the bytes older programs write).
    bool seal = true;
};

// encryptFiles: a message (may be empty) and files into a package. encryptMessageFile: a message alone into a
// package (files stays empty).
struct EncryptFilesRequest
{
    static constexpr PackageOperation operation = PackageOperation::EncryptFiles;
    QString password;
    QString message;
    // The files to pack, in order.
    QStringList files;
    // The folder the package is stored in, made when missing.
    QString packageFolder;
    PackageNamer packageName;
    bool seal = true;
};

// An opened package's copy, kept apart from what it holds (the archive). The engine calls begin() on a reading
// thread once the package has shown itself genuine, then exactly one of keep() (the whole opening succeeded) and
// drop() (it failed: nothing of the copy may remain), both before the result is delivered.
class PackageArchive
{
public:
    virtual ~PackageArchive() = default;
    virtual void begin() = 0;
    virtual void keep() = 0;
    virtual void drop() = 0;
};

// decryptText: an armoured text to its message.
struct DecryptTextRequest
{
    static constexpr PackageOperation operation = PackageOperation::DecryptText;
    QString password;
    // The armoured text to open.
    QString armouredText;
    // When set, the armoured text is read from this device as it comes (standard input, for one) in place of
    // armouredText, and copied into textCopyFolder on the way: only the message is held in memory, and a text that
    // is no message fails within its first chunk.
    std::shared_ptr<QIODevice> armouredInput;
    // The folder the received message is kept in (as text), made when missing.
    QString messageCopyFolder;
    // The folder the received armoured text is kept in, made when missing.
    QString textCopyFolder;
    // Refuse a text without a seal.
    bool requireSeal = false;
};

// decryptFile: a package to its message and files.
struct DecryptFileRequest
{
    static constexpr PackageOperation operation = PackageOperation::DecryptFile;
    QString password;
    // The package to open.
    QString package;
    // The existing folder the received files are written into.
    QString outputFolder;
    // Keeps a copy of the package once it opened; none when null.
    std::shared_ptr<PackageArchive> archive;
    // Replace files of the same name in the output folder, or (by default) give the new ones the next free name.
    bool overwriteExisting = false;
    // Refuse a package without a seal.
    bool requireSeal = false;
};

// What an operation gives, delivered exactly once.
struct PackageResult
{
    PackageOperation operation = PackageOperation::EncryptText;
    bool success = false;
    // DecryptText, DecryptFile: the message that was received.
    QString message;
    // EncryptText, encryptMessageFile: the armoured text that was made.
    QString armouredText;
    // EncryptFiles, encryptMessageFile: where the package was stored.
    QString packagePath;
    // DecryptFile: the files written, in order: the message file, the image, the attached files.
    QStringList outputFiles;
    // Why the operation failed. Set after success only when EncryptText made the text but could not keep its copy.
    PackageFailure failure;
    // DecryptText, DecryptFile: what the seal of the opened input said (NotChecked when it did not decrypt: a wrong
    // password).
    SealStatus seal = SealStatus::NotChecked;
};

// The encryption engine: one object per user action, started with one operation and a request. The result arrives
// exactly once through onResult on the thread of the application object; the receiver may destroy the engine
// inside it.
class PackageEngine
{
public:
    using ResultHandler = std::function<void(PackageEngine* engine, const PackageResult& result)>;

    static inline const QString MessageFileName = QStringLiteral("quorvel_msg.txt");

    PackageEngine();
    ~PackageEngine();
    PackageEngine(const PackageEngine&) = delete;
    PackageEngine& operator=(const PackageEngine&) = delete;

    ResultHandler onResult;
    // Runs on the result thread before a failed decryption's result.
    std::function<void()> onFailureNotice;
    // Progress of the large operations, called on the worker thread.
    ProgressHandler onProgress;
    ResultDispatcher dispatcher = defaultDispatcher();

    // Synchronous: the result is delivered before they return. A failure to keep the text's copy comes with
    // success (the text was made) and the failure set.
    void encryptText(const EncryptTextRequest& request);
    void encryptMessageFile(const EncryptFilesRequest& request);
    // Asynchronous: they return at once and deliver from a worker thread, which works on a copy of the request.
    void decryptText(const DecryptTextRequest& request);
    void encryptFiles(const EncryptFilesRequest& request);
    void decryptFile(const DecryptFileRequest& request);

private:
    template <typename Request> struct Job;
    template <typename Request> std::shared_ptr<Job<Request>> snapshot(const Request& request);
    template <typename Request> static void deliver(const std::shared_ptr<Job<Request>>& job);
    static void runDecryptText(const std::shared_ptr<Job<DecryptTextRequest>>& job);
    static void runEncryptFiles(const std::shared_ptr<Job<EncryptFilesRequest>>& job);
    static void runDecryptFile(const std::shared_ptr<Job<DecryptFileRequest>>& job);
    void reportNow(PackageResult result);

    std::shared_ptr<PasswordCodec> m_codec;
};

// Runs one operation to its result for a program without a window (the command line, the installation check, the
// benchmarks): on the application's thread, an event loop turns until a worker has handed the result over. Sets
// onResult; start begins the operation.
PackageResult runAndWait(PackageEngine& engine, const std::function<void()>& start);

template <typename Request>
PackageResult runAndWait(PackageEngine& engine, void (PackageEngine::*operation)(const Request&),
                         const Request& request)
{
    return runAndWait(engine, [&engine, operation, &request] { (engine.*operation)(request); });
}

} // namespace quorvel
