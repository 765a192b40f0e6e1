#include "window/EngineSlot.h"

#include "PackageEngine.h"
#include "decrypt/DecryptPage.h"
#include "decrypt/DecryptResultPage.h"
#include "dialogs/IDialogs.h"
#include "encrypt/EncryptPage.h"
#include "encrypt/EncryptResultPage.h"
#include "window/IWindowContext.h"
#include "window/PackageFailureText.h"
#include "window/ProgressPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>

#include <atomic>
#include <exception>

namespace quorvel::ui {
namespace {

constexpr int kProgressIntervalMs = 100;

} // namespace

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
    m_context.userDialogs().showInfo(m_context.languageText(TextId::EngineStillRunning));
    return true;
}

bool EngineSlot::startOperation(PackageOperation operation, const std::function<void(PackageEngine&)>& run)
{
    if (refuseWhileBusy()) {
        removeCreatedFolders();
        return false;
    }
    m_shared->engine = std::make_unique<PackageEngine>();
    m_shared->done = 0;
    m_shared->total = 0;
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
        run(*engine);
    } catch (const std::exception& error) {
        // No worker could be started (the system has no thread or memory left). Without this the window would stay
        // on the progress page with an engine that never reports.
        abandonStart(operation, packageFailureFrom(error));
        return false;
    }
    return true;
}

void EngineSlot::abandonStart(PackageOperation operation, const PackageFailure& failure)
{
    m_progressTimer->stop();
    m_pages.progress->stopProgress();
    m_shared->engine.reset();
    removeCreatedFolders();
    showFailure(operation, failure);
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
    m_pages.progress->showActivity(m_context.languageText(TextId::PleaseWait) + QLatin1Char('\n') + activity);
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
        cleanUpOutput(result.operation, result.success);
        if (result.success)
            showSuccess(result);
        else
            showFailure(result.operation, result.failure);
    } catch (const std::exception& error) {
        m_context.userDialogs().showPlainMessage(
            packageFailureMessage(result.operation, packageFailureFrom(error), m_context));
    }
    m_pages.encrypted->onEncryptedTextChanged();
    // Only now, with the result shown, may the next operation get an engine.
    if (m_shared->engine.get() == engine)
        m_shared->engine.reset();
    m_createdFolders.clear();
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
            m_context.userDialogs().showPlainMessage(
                packageFailureMessage(result.operation, packageFailureFrom(error), m_context));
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
        // The text was made, but its copy could not be kept: say why.
        if (result.failure.failed())
            m_context.userDialogs().showInfo(packageFailureDetail(result.failure, m_context));
        break;
    }
}

void EngineSlot::showFailure(PackageOperation operation, const PackageFailure& failure)
{
    const QString message = packageFailureMessage(operation, failure, m_context);
    if (operation == PackageOperation::DecryptFile)
        m_pages.stack->setCurrentWidget(m_pages.decrypt);
    else if (operation != PackageOperation::DecryptText)
        m_pages.stack->setCurrentWidget(m_pages.encrypt);
    m_context.userDialogs().showInfo(message);
}

void EngineSlot::cleanUpOutput(PackageOperation operation, bool success)
{
    if (operation != PackageOperation::DecryptFile || m_createdFolders.isEmpty())
        return;
    // A failed decryption leaves nothing of what it wrote: the innermost folder was made for it alone.
    if (!success)
        QDir(m_createdFolders.last()).removeRecursively();
    for (auto folder = m_createdFolders.crbegin(); folder != m_createdFolders.crend(); ++folder) {
        if (!QFileInfo(*folder).isDir())
            continue;
        if (!QDir().rmdir(*folder))
            break; // not empty: it holds what was decrypted, and so do its parents
    }
}

} // namespace quorvel::ui
