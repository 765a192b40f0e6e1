#include "window/EngineSlot.h"

#include "Base64Stream.h"
#include "FileNames.h"
#include "NamedValueContainer.h"
#include "PackageEngine.h"
#include "PasswordCodec.h"
#include "decrypt/DecryptPage.h"
#include "decrypt/DecryptResultPage.h"
#include "dialogs/IDialogs.h"
#include "encrypt/EncryptPage.h"
#include "encrypt/EncryptResultPage.h"
#include "window/IWindowContext.h"
#include "window/ProgressPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>
#include <QStorageInfo>
#include <QTimer>

#include <atomic>
#include <exception>

namespace quorvel::ui {
namespace {

constexpr int kProgressIntervalMs = 100;
const QString kParagraph = QStringLiteral("\r\n\r\n");

// Free space below this share of what is to be written counts as the reason a write failed.
bool lacksSpaceFor(const QString& folder, qint64 bytes)
{
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < bytes;
}

bool canWriteInto(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

} // namespace

bool passwordOpensPackage(const QString& packagePath, const QString& password)
{
    if (password.isEmpty())
        return false;
    try {
        QFile package(packagePath);
        if (!package.open(QIODevice::ReadOnly))
            return false;
        // 24 characters give the nonce and the first 10 bytes of the container.
        const QByteArray text = package.read(24);
        QByteArray bytes;
        Base64StreamDecoder decoder;
        decoder.decode(text.constData(), text.size(), bytes);
        const QByteArray expected = NamedValueContainer::entryHeader("type", 0, 0).left(8);
        if (bytes.size() < PasswordCodec::NonceSize + expected.size())
            return false;
        PasswordCodec codec;
        codec.setPassword(password);
        const std::unique_ptr<OfbStream> cipher = codec.createStream(bytes.left(PasswordCodec::NonceSize));
        QByteArray head = bytes.mid(PasswordCodec::NonceSize, expected.size());
        cipher->process(head.constData(), head.data(), head.size());
        codec.burn();
        return NamedValueContainer::namesEqual(head, expected);
    } catch (const std::exception&) {
        return false;
    }
}

// Lives as long as the engine it holds: the slot's window may close while a worker still runs.
struct EngineSlot::Shared
{
    EngineSlot* owner = nullptr;
    std::unique_ptr<PackageEngine> engine;
    std::atomic<qint64> done {0};
    std::atomic<qint64> total {0};
    // Set when the slot goes while its engine still works: the block then waits for the result by itself.
    std::shared_ptr<Shared> keepAlive;
};

EngineSlot::EngineSlot(IWindowContext& context, const Pages& pages, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_pages(pages)
    , m_shared(std::make_shared<Shared>())
    , m_progressTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("engineSlot"));
    m_shared->owner = this;
    m_progressTimer->setInterval(kProgressIntervalMs);
    connect(m_progressTimer, &QTimer::timeout, this, &EngineSlot::refreshProgress);
}

EngineSlot::~EngineSlot()
{
    // A running engine stays with the shared block and releases itself when its result arrives.
    m_shared->owner = nullptr;
    if (m_shared->engine)
        m_shared->keepAlive = m_shared;
}

bool EngineSlot::isBusy() const
{
    return m_shared->engine != nullptr;
}

bool EngineSlot::refuseWhileBusy()
{
    if (!isBusy())
        return false;
    m_context.userDialogs().showInfo(m_context.languageText(301));
    return true;
}

bool EngineSlot::start(PackageEngine::Operation operation, const PackageRequest& request)
{
    if (refuseWhileBusy()) {
        removeCreatedFolders();
        return false;
    }
    m_shared->engine = std::make_unique<PackageEngine>();
    m_shared->done = 0;
    m_shared->total = 0;
    m_request = request;
    PackageEngine* engine = m_shared->engine.get();
    const std::weak_ptr<Shared> weak = m_shared;
    // The engine holds its callbacks; a strong reference there would keep the block alive forever.
    engine->onResult = [weak](PackageEngine* reporting, const PackageResult& result) {
        const std::shared_ptr<Shared> shared = weak.lock();
        if (!shared)
            return;
        if (shared->owner)
            shared->owner->handleResult(reporting, result);
        else {
            shared->engine.reset();
            shared->keepAlive.reset();
        }
    };
    engine->onProgress = [weak](qint64 done, qint64 total) {
        if (const std::shared_ptr<Shared> shared = weak.lock()) {
            shared->done = done;
            shared->total = total;
        }
    };
    // The synchronous operations report, and so release the engine, before they return.
    try {
        (engine->*operation)(request);
    } catch (const std::exception& error) {
        // No worker could be started (the system has no thread or memory left). Without this the window would stay
        // on the progress page with an engine that never reports.
        abandonStart(reportedOperation(operation), QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

PackageOperation EngineSlot::reportedOperation(PackageEngine::Operation operation)
{
    if (operation == &PackageEngine::decryptFile)
        return PackageOperation::DecryptFile;
    if (operation == &PackageEngine::decryptText)
        return PackageOperation::DecryptText;
    if (operation == &PackageEngine::encryptText)
        return PackageOperation::EncryptText;
    // A message alone packs into a package too.
    return PackageOperation::EncryptFiles;
}

void EngineSlot::abandonStart(PackageOperation operation, const QString& reason)
{
    m_progressTimer->stop();
    m_pages.progress->stopProgress();
    m_shared->engine.reset();
    removeCreatedFolders();
    wipeString(m_request.password);
    showFailure(operation, reason);
    emit resultHandled(operation, false);
}

void EngineSlot::removeCreatedFolders()
{
    for (auto folder = m_createdFolders.crbegin(); folder != m_createdFolders.crend(); ++folder) {
        if (!QDir().rmdir(*folder))
            break;
    }
    m_createdFolders.clear();
}

void EngineSlot::showProgressPage(const QString& activity)
{
    m_pages.progress->showActivity(m_context.languageText(36) + QLatin1Char('\n') + activity);
    m_pages.progress->startProgress();
    m_pages.stack->setCurrentWidget(m_pages.progress);
    m_progressTimer->start();
    QCoreApplication::processEvents();
}

void EngineSlot::refreshProgress()
{
    m_pages.progress->setProgress(m_shared->done, m_shared->total);
}

void EngineSlot::handleResult(PackageEngine* engine, const PackageResult& result)
{
    m_progressTimer->stop();
    m_pages.progress->stopProgress();
    try {
        // The reason is read from the output folder before what the failure left there is removed.
        const QString detail = result.success ? QString() : failureDetail(result);
        cleanUpOutput(result.operation, result.success);
        if (result.success)
            showSuccess(result);
        else
            showFailure(result.operation, detail);
    } catch (const std::exception& error) {
        m_context.userDialogs().showPlainMessage(QString::fromUtf8(error.what()));
    }
    m_pages.encrypted->onEncryptedTextChanged();
    // Only now, with the result shown, may the next operation get an engine.
    if (m_shared->engine.get() == engine)
        m_shared->engine.reset();
    m_createdFolders.clear();
    wipeString(m_request.password);
    m_request = {};
    emit resultHandled(result.operation, result.success);
}

void EngineSlot::showSuccess(const PackageResult& result)
{
    switch (result.operation) {
    case PackageOperation::DecryptFile:
        m_pages.decrypted->showSealStatus(result.seal);
        try {
            m_pages.decrypted->showDecryptedPackage(result.message, result.outputFiles);
        } catch (const std::exception& error) {
            m_context.userDialogs().showPlainMessage(QString::fromUtf8(error.what()));
        }
        m_pages.stack->setCurrentWidget(m_pages.decrypted);
        break;
    case PackageOperation::DecryptText:
        m_pages.decrypted->showSealStatus(result.seal);
        m_pages.decrypted->showDecryptedMessage(result.message);
        m_pages.stack->setCurrentWidget(m_pages.decrypted);
        break;
    case PackageOperation::EncryptFiles:
        m_pages.stack->setCurrentWidget(m_pages.encrypted);
        m_pages.encrypted->showPackage(result.packagePath);
        break;
    case PackageOperation::EncryptText:
        m_pages.stack->setCurrentWidget(m_pages.encrypted);
        m_pages.encrypted->showArmouredText(result.armouredText);
        break;
    }
}

void EngineSlot::showFailure(PackageOperation operation, const QString& detail)
{
    const auto withDetail
        = [&detail](const QString& text) { return detail.isEmpty() ? text : text + kParagraph + detail; };
    if (operation == PackageOperation::DecryptFile) {
        m_pages.stack->setCurrentWidget(m_pages.decrypt);
        m_context.userDialogs().showInfo(withDetail(m_context.languageText(68)));
    } else if (operation == PackageOperation::DecryptText) {
        m_context.userDialogs().showInfo(withDetail(m_context.languageText(68)));
    } else {
        m_pages.stack->setCurrentWidget(m_pages.encrypt);
        m_context.userDialogs().showInfo(withDetail(m_context.languageText(69)));
    }
}

QString EngineSlot::failureDetail(const PackageResult& result) const
{
    // The right password opened it, but its seal refused it: say so, and not that the password was wrong.
    if (result.seal == SealStatus::Broken)
        return m_context.languageText(402);
    if (result.seal == SealStatus::Refused)
        return m_context.languageText(403);
    const PackageOperation operation = result.operation;
    const auto about = [this](int text, const QString& path) {
        return m_context.languageText(text) + QStringLiteral("\r\n") + QDir::toNativeSeparators(path);
    };
    const PackageRequest& request = m_request;
    if (operation == PackageOperation::DecryptFile) {
        if (!passwordOpensPackage(request.package, request.password))
            return {};
        const QString folder = request.outputFolder;
        if (folder.isEmpty() || !canWriteInto(folder))
            return about(302, folder.isEmpty() ? request.package : folder);
        // Deciphered content is three quarters of its armour.
        if (lacksSpaceFor(folder, QFileInfo(request.package).size() / 4 * 3))
            return about(303, folder);
        return m_context.languageText(304);
    }
    if (operation == PackageOperation::EncryptFiles) {
        qint64 plainBytes = request.message.toUtf8().size();
        for (const QString& file : request.files) {
            const QFileInfo info(file);
            if (!info.isFile() || !info.isReadable())
                return about(64, file);
            plainBytes += info.size();
        }
        const QString peer = request.peerUserId.isEmpty() ? NoSpecificUser : request.peerUserId;
        const QString folder = QDir(request.outputFolder).filePath(safeIdComponent(peer));
        if (QFileInfo::exists(folder) && !QFileInfo(folder).isDir())
            return about(302, folder);
        const QString existing = QFileInfo(folder).isDir() ? folder : request.outputFolder;
        if (!canWriteInto(existing))
            return about(302, existing);
        if (lacksSpaceFor(existing, plainBytes / 3 * 4))
            return about(303, existing);
    }
    return {};
}

void EngineSlot::cleanUpOutput(PackageOperation operation, bool success)
{
    if (operation != PackageOperation::DecryptFile || m_createdFolders.isEmpty())
        return;
    // A failed decryption leaves nothing of what it wrote: the innermost folder was made for it alone.
    if (!success && m_createdFolders.last() == m_request.outputFolder)
        QDir(m_request.outputFolder).removeRecursively();
    for (auto folder = m_createdFolders.crbegin(); folder != m_createdFolders.crend(); ++folder) {
        if (!QFileInfo(*folder).isDir())
            continue;
        if (!QDir().rmdir(*folder))
            break; // not empty: it holds what was decrypted, and so do its parents
    }
}

} // namespace quorvel::ui
