#pragma once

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

// What an operation takes. Each operation reads only the fields named for it.
struct PackageRequest
{
    QString password;
    // EncryptText, EncryptFiles, encryptMessageFile: the message to pack (may be empty with files).
    QString message;
    // DecryptText: the armoured text to open.
    QString armouredText;
    // DecryptText: when set, the armoured text is read from this device as it comes (standard input, for one) in
    // place of armouredText, and copied into its Incoming file on the way: only the message is held in memory, and
    // a text that is no message fails within its first chunk.
    std::shared_ptr<QIODevice> armouredInput;
    // EncryptFiles: the files to pack, in order.
    QStringList files;
    // DecryptFile: the package to open.
    QString package;
    // EncryptFiles, encryptMessageFile: the folder the package goes into (below a folder named after the peer).
    // DecryptFile: the existing folder the received files are written into.
    QString outputFolder;
    // EncryptText, DecryptText, DecryptFile: the folder below which the copies of texts and the archived package
    // are kept ("Encrypted/PEER/Plaintextmsg", "Decrypted/…", "Incoming/…").
    QString copiesRoot;
    // The user's own ID and the peer's, for package names and folders; an empty peer ID means "nsu".
    QString ownUserId;
    QString peerUserId;
    // DecryptFile: replace files of the same name in the output folder, or (by default) give the new ones the next
    // free name.
    bool overwriteExisting = false;
    // EncryptText, EncryptFiles, encryptMessageFile: append the seal (off: the bytes older programs write).
    bool sealNewOutput = true;
    // DecryptText, DecryptFile: refuse input without a seal.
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
    // The peer ID used for names and folders ("nsu" when none was given).
    QString peerUserId;
    // Why the operation failed: what, on which path, and the reason. Empty after success, except when EncryptText
    // made the text but could not keep its copy.
    QString errorText;
    // DecryptText, DecryptFile: what the seal of the opened input said (NotChecked when it did not decrypt: a wrong
    // password). A failure with Broken or Refused failed over its seal.
    SealStatus seal = SealStatus::NotChecked;
};

// The encryption engine: one object per user action, started with one operation and a request. The result arrives
// exactly once through onResult on the thread of the application object; the receiver may destroy the engine
// inside it.
class PackageEngine
{
public:
    using ResultHandler = std::function<void(PackageEngine* engine, const PackageResult& result)>;
    using Operation = void (PackageEngine::*)(const PackageRequest& request);

    static inline const QString MessageFileName = QStringLiteral("quorvel_msg.txt");
    // Why an opening failed over its seal (errorText then holds one of them).
    static inline const QString SealBrokenText
        = QStringLiteral("The package was changed or damaged after it was packed.");
    static inline const QString SealRefusedText
        = QStringLiteral("Refused: it carries no seal, and unsealed packages are not accepted.");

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

    // Synchronous: the result is delivered before they return. encryptText rethrows, after the result, a failure to
    // keep the text's copy.
    void encryptText(const PackageRequest& request);
    void encryptMessageFile(const PackageRequest& request);
    // Asynchronous: they return at once and deliver from a worker thread, which works on a copy of the request.
    void decryptText(const PackageRequest& request);
    void encryptFiles(const PackageRequest& request);
    void decryptFile(const PackageRequest& request);

private:
    struct Job;
    std::shared_ptr<Job> snapshot(PackageOperation operation, const PackageRequest& request);
    static void deliver(const std::shared_ptr<Job>& job, bool success);
    static void runDecryptText(const std::shared_ptr<Job>& job);
    static void runEncryptFiles(const std::shared_ptr<Job>& job);
    static void runDecryptFile(const std::shared_ptr<Job>& job);
    // Records the seal's verdict; throws when it refuses the input.
    static void acceptSeal(Job& job, SealStatus status);
    void reportNow(PackageResult result);

    std::shared_ptr<PasswordCodec> m_codec;
};

// Runs one operation to its result for a program without a window (the command line, the installation check, the
// benchmarks): on the application's thread, an event loop turns until a worker has handed the result over. Sets
// onResult.
PackageResult runAndWait(PackageEngine& engine, PackageEngine::Operation operation, const PackageRequest& request);

} // namespace quorvel
