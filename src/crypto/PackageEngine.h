#pragma once

#include "PackageStreams.h"
#include "PasswordCodec.h"
#include "WorkerThreads.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace quorvel {

class PackageEngine;

// Result callback: the engine, a success flag and the operation tag
// ("EncryptText", "DecryptText", "EncryptFiles", "DecryptFile"). The receiver
// may destroy the engine inside the callback.
using ResultHandler = std::function<void(PackageEngine* engine, bool success, const QString& tag)>;

// The encryption engine: one object per user action, configured through its
// properties and started with one operation. Results arrive exactly once
// through OnResult on the thread of the application object.
class PackageEngine
{
public:
    static inline const QString TagEncryptText = QStringLiteral("EncryptText");
    static inline const QString TagDecryptText = QStringLiteral("DecryptText");
    static inline const QString TagEncryptFiles = QStringLiteral("EncryptFiles");
    static inline const QString TagDecryptFile = QStringLiteral("DecryptFile");
    static inline const QString MessageFileName = QStringLiteral("quorvel_msg.txt");
    // Why an opening failed over its seal (ErrorText then holds one of them).
    static inline const QString SealBrokenText
        = QStringLiteral("The package was changed or damaged after it was packed.");
    static inline const QString SealRefusedText
        = QStringLiteral("Refused: it carries no seal, and unsealed packages are not accepted.");

    PackageEngine();
    ~PackageEngine();
    PackageEngine(const PackageEngine&) = delete;
    PackageEngine& operator=(const PackageEngine&) = delete;

    // Properties. Worker operations take a snapshot when they start, so
    // changing a property later has no effect on a running operation.
    QString Password;
    QString Message;
    QString ArmouredText;
    QString BaseFolder;
    QString OutputFolder;
    QString OwnUserID;
    QString PeerUserID;
    QString InputPackage;
    QString PackagePath;
    QStringList FilesToEncrypt;
    QStringList OutputFiles;
    // DecryptFile: replace files of the same name in the output folder, or
    // (by default) give the new ones the next free name.
    bool OverwriteExisting = false;
    // EncryptText, EncryptMessageFile, EncryptFiles: append the seal (off: the bytes older programs write).
    bool SealNewOutput = true;
    // DecryptText, DecryptFile: refuse input without a seal.
    bool RequireSeal = false;
    // DecryptText, DecryptFile: what the seal of the opened input said (NotChecked when it did not decrypt).
    SealStatus Seal = SealStatus::NotChecked;
    // Why the last operation failed: what, on which path, and the reason.
    QString ErrorText;

    ResultHandler OnResult;
    // Runs on the result thread before a failed decryption's result.
    std::function<void()> OnFailureNotice;
    // Progress of the large operations, called on the worker thread.
    ProgressHandler OnProgress;
    ResultDispatcher Dispatcher = DefaultDispatcher();

    // Synchronous: the result is delivered before they return.
    void EncryptText();
    void EncryptMessageFile();
    // Asynchronous: they return at once and deliver from a worker thread.
    void DecryptText();
    void EncryptFiles();
    void DecryptFile();

private:
    struct Job;
    std::shared_ptr<Job> Snapshot(const QString& tag);
    static void Deliver(const std::shared_ptr<Job>& job, bool success);
    static void RunDecryptText(const std::shared_ptr<Job>& job);
    static void RunEncryptFiles(const std::shared_ptr<Job>& job);
    static void RunDecryptFile(const std::shared_ptr<Job>& job);
    // Records the seal's verdict; throws when it refuses the input.
    static void AcceptSeal(Job& job, SealStatus status);

    std::shared_ptr<PasswordCodec> m_codec;
};

// Runs one operation to its result for a program without a window (the command line, the installation check, the
// benchmarks): on the application's thread, an event loop turns until a worker has handed the result over. Sets
// OnResult; returns the success flag.
bool RunAndWait(PackageEngine& engine, void (PackageEngine::*operation)());

} // namespace quorvel
