/*
 * Holds the single PackageEngine used by the encrypt and decrypt screens and turns its reported
 * result into a page change or a message. The engine lives in a shared block: its callbacks reach
 * the slot only through a weak pointer, and its progress goes into atomic counters that a timer
 * copies onto the progress page. When a result arrives, a failure reason is worked out from the
 * input and output paths, folders made for a package decryption are cleaned up, and the engine is
 * released before ResultHandled is emitted. If the slot is destroyed while a started engine still
 * runs, the block keeps itself alive and drops the engine once its result comes.
 */
#include "EngineSlot.h"

#include "Dialogs.h"
#include "FileNames.h"
#include "PasswordCodec.h"
#include "PackageEngine.h"
#include "pages/DecryptPage.h"
#include "pages/DecryptedContentPage.h"
#include "pages/EncryptPage.h"
#include "pages/EncryptedContentPage.h"
#include "pages/ProgressPage.h"
#include "pages/WindowContext.h"
#include "NamedValueContainer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStackedWidget>
#include <QStorageInfo>
#include <QTimer>

#include <atomic>
#include <exception>

namespace quorvel::ui {
namespace {

// The progress page is refreshed every 100 ms, ten times a second, while the timer runs.
constexpr int kProgressIntervalMs = 100;
// A blank line between the failure text and its detail in showFailure.
const QString kParagraph = QStringLiteral("\r\n\r\n");

// Free space below this share of what is to be written counts as the reason a write failed.
bool lacksSpaceFor(const QString& folder, qint64 bytes)
{
    // An invalid storage or a negative (unknown) free size never counts as too little space, so
    // only a known shortage is reported.
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < bytes;
}

// False for a missing path and for a file, not only for a read-only folder.
bool canWriteInto(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

} // namespace

// An empty password returns false without opening the file, and any exception along the way also
// gives false. Only the first 8 bytes of a "type" entry header are compared after the nonce, so
// the whole package is never deciphered here.
bool PasswordOpensPackage(const QString& packagePath, const QString& password)
{
    if (password.isEmpty())
        return false;
    try {
        QFile package(packagePath);
        if (!package.open(QIODevice::ReadOnly))
            return false;
        // 24 characters give the nonce and the first 10 bytes of the container.
        const QByteArray text = package.read(24);
        // The armour is decoded here and deciphered below: the nonce comes first in plain form,
        // and the container follows it.
        QByteArray bytes;
        Base64StreamDecoder decoder;
        decoder.Decode(text.constData(), text.size(), bytes);
        const QByteArray expected = NamedValueContainer::EntryHeader("type", 0, 0).left(8);
        // A file that is too short or does not decode to enough bytes is taken as no package.
        if (bytes.size() < PasswordCodec::NonceSize + expected.size())
            return false;
        PasswordCodec codec;
        codec.SetPassword(password);
        // The stream is keyed by the password and the package's own nonce, so the same password
        // gives a different stream for each package.
        const std::unique_ptr<OfbStream> cipher = codec.CreateStream(bytes.left(PasswordCodec::NonceSize));
        QByteArray head = bytes.mid(PasswordCodec::NonceSize, expected.size());
        cipher->Process(head.constData(), head.data(), head.size());
        codec.Burn();
        return NamedValueContainer::NamesEqual(head, expected);
    } catch (const std::exception&) {
        return false;
    }
}

// Lives as long as the engine it holds: the slot's window may close while a worker still runs.
struct TEngineSlot::Shared
{
    // Null once the slot is destroyed; OnResult then releases the engine instead of reporting.
    TEngineSlot* owner = nullptr;
    std::unique_ptr<PackageEngine> engine;
    // Written by OnProgress and read by RefreshProgress on the timer, so they are atomic rather
    // than plain integers.
    std::atomic<qint64> done {0};
    std::atomic<qint64> total {0};
    // Set when the slot goes while its engine still works: the block then waits for the result by itself.
    std::shared_ptr<Shared> keepAlive;
};

// The timer is created stopped and only starts in ShowProgressPage; EncryptedResult stops it.
TEngineSlot::TEngineSlot(IWindowContext& context, const Pages& pages, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_pages(pages)
    , m_shared(std::make_shared<Shared>())
    , m_progressTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("EngineSlot"));
    m_shared->owner = this;
    m_progressTimer->setInterval(kProgressIntervalMs);
    connect(m_progressTimer, &QTimer::timeout, this, &TEngineSlot::RefreshProgress);
}

// An engine that exists but was never started is not kept: without keepAlive it is destroyed
// together with the block when m_shared goes.
TEngineSlot::~TEngineSlot()
{
    // A running engine stays with the shared block and releases itself when its result arrives.
    m_shared->owner = nullptr;
    if (m_shared->engine && m_started)
        m_shared->keepAlive = m_shared;
}

bool TEngineSlot::IsBusy() const
{
    return m_shared->engine != nullptr;
}

PackageEngine* TEngineSlot::Engine() const
{
    return m_shared->engine.get();
}

// Each call that succeeds resets the counters, the created folders and m_started. The caller then
// either runs an operation with Run or calls AbandonIfNotStarted; otherwise IsBusy stays true and
// every later call is refused.
PackageEngine* TEngineSlot::NewEngine()
{
    if (IsBusy()) {
        m_context.Dialogs().ShowInfo(m_context.Text(301));
        return nullptr;
    }
    m_shared->engine = std::make_unique<PackageEngine>();
    m_shared->done = 0;
    m_shared->total = 0;
    m_createdFolders.clear();
    m_started = false;
    PackageEngine* engine = m_shared->engine.get();
    const std::weak_ptr<Shared> weak = m_shared;
    // The engine holds its callbacks; a strong reference there would keep the block alive forever.
    engine->OnResult = [weak](PackageEngine* reporting, bool success, const QString& tag) {
        // Once the block is gone there is nothing left to report to.
        const std::shared_ptr<Shared> shared = weak.lock();
        if (!shared)
            return;
        // With the slot gone, clearing keepAlive drops the block's last reference to itself,
        // ending the cycle set up in the destructor.
        if (shared->owner)
            shared->owner->EncryptedResult(reporting, success, tag);
        else {
            shared->engine.reset();
            shared->keepAlive.reset();
        }
    };
    // Progress is only stored; nothing on screen changes until the timer calls RefreshProgress.
    engine->OnProgress = [weak](qint64 done, qint64 total) {
        if (const std::shared_ptr<Shared> shared = weak.lock()) {
            shared->done = done;
            shared->total = total;
        }
    };
    return engine;
}

// Ignored without an engine or when one was already started, so each engine runs at most one
// operation.
void TEngineSlot::Run(void (PackageEngine::*operation)())
{
    PackageEngine* engine = m_shared->engine.get();
    if (!engine || m_started)
        return;
    m_started = true;
    // The synchronous operations report, and so release the engine, before they return.
    (engine->*operation)();
}

// Folders are removed innermost first, e.g. for ["out/a", "out/a/b"] b is removed before a. The
// loop stops at the first folder rmdir cannot remove, since its parents still hold it and so
// cannot be removed either.
void TEngineSlot::AbandonIfNotStarted()
{
    if (m_started)
        return;
    m_shared->engine.reset();
    for (auto folder = m_createdFolders.crbegin(); folder != m_createdFolders.crend(); ++folder) {
        if (!QDir().rmdir(*folder))
            break;
    }
    m_createdFolders.clear();
}

void TEngineSlot::ShowProgressPage()
{
    m_pages.progress->StartProgress();
    m_pages.stack->setCurrentWidget(m_pages.progress);
    m_progressTimer->start();
    // Pending events are handled so the page switch is drawn before the caller goes on to start
    // the operation.
    QCoreApplication::processEvents();
}

void TEngineSlot::RefreshProgress()
{
    m_pages.progress->SetProgress(m_shared->done, m_shared->total);
}

void TEngineSlot::EncryptedResult(PackageEngine* engine, bool success, const QString& tag)
{
    const QString operation = tag; // the reference may belong to the engine's job
    m_progressTimer->stop();
    m_pages.progress->StopProgress();
    // Any exception from working out the detail, cleaning up or showing the result ends up as a
    // plain message, and the release steps below still run.
    try {
        // The reason is read from the output folder before what the failure left there is removed.
        const QString detail = success ? QString() : failureDetail(*engine, operation);
        cleanUpOutput(*engine, operation, success);
        if (success)
            showSuccess(*engine, operation);
        else
            showFailure(operation, detail);
    } catch (const std::exception& error) {
        m_context.Dialogs().ShowPlainMessage(QString::fromUtf8(error.what()));
    }
    // Called after every result, success or failure.
    m_pages.encrypted->MMo_EncryptedTextChangeTracking();
    // Only now, with the result shown, may the next operation get an engine.
    if (m_shared->engine.get() == engine)
        m_shared->engine.reset();
    // State is cleared before the signal, so listeners already see IsBusy() false and may create
    // the next engine.
    m_createdFolders.clear();
    m_started = false;
    emit ResultHandled(operation, success);
}

// Each of the four tags shows its own page; any other tag shows nothing. For a decrypted package a
// failure to show it is reported but the page is still switched, while for encryption the page is
// switched before it is filled.
void TEngineSlot::showSuccess(PackageEngine& engine, const QString& tag)
{
    if (tag == PackageEngine::TagDecryptFile) {
        try {
            m_pages.decrypted->ShowDecryptedPackage(engine.Message, engine.OutputFiles);
        } catch (const std::exception& error) {
            m_context.Dialogs().ShowPlainMessage(QString::fromUtf8(error.what()));
        }
        m_pages.stack->setCurrentWidget(m_pages.decrypted);
    } else if (tag == PackageEngine::TagDecryptText) {
        m_pages.decrypted->ShowDecryptedMessage(engine.Message);
        m_pages.stack->setCurrentWidget(m_pages.decrypted);
    } else if (tag == PackageEngine::TagEncryptFiles) {
        m_pages.stack->setCurrentWidget(m_pages.encrypted);
        m_pages.encrypted->ShowPackage(engine.PackagePath);
    } else if (tag == PackageEngine::TagEncryptText) {
        m_pages.stack->setCurrentWidget(m_pages.encrypted);
        m_pages.encrypted->ShowArmouredText(engine.ArmouredText);
    }
}

// Both decryption tags show text 68, a file decryption going back to the decrypt page and a text
// decryption staying where it is; any other tag counts as encryption with text 69. A detail "D"
// turns text T into "T", a blank line, then "D".
void TEngineSlot::showFailure(const QString& tag, const QString& detail)
{
    const auto withDetail
        = [&detail](const QString& text) { return detail.isEmpty() ? text : text + kParagraph + detail; };
    if (tag == PackageEngine::TagDecryptFile) {
        m_pages.stack->setCurrentWidget(m_pages.decrypt);
        m_context.Dialogs().ShowInfo(withDetail(m_context.Text(68)));
    } else if (tag == PackageEngine::TagDecryptText) {
        m_context.Dialogs().ShowInfo(withDetail(m_context.Text(68)));
    } else {
        m_pages.stack->setCurrentWidget(m_pages.encrypt);
        m_context.Dialogs().ShowInfo(withDetail(m_context.Text(69)));
    }
}

// For a package decryption a password that does not open it gives no detail; then an empty or
// unwritable output folder gives 302, too little space gives 303 and anything else 304. For file
// encryption the first missing or unreadable file gives 64 with its path, then the peer's folder
// is checked as a folder, for writing and for space. Every other tag gives no detail.
QString TEngineSlot::failureDetail(const PackageEngine& engine, const QString& tag) const
{
    const auto about = [this](int text, const QString& path) {
        return m_context.Text(text) + QStringLiteral("\r\n") + QDir::toNativeSeparators(path);
    };
    if (tag == PackageEngine::TagDecryptFile) {
        if (!PasswordOpensPackage(engine.InputPackage, engine.Password))
            return {};
        const QString folder = engine.OutputFolder;
        // With no output folder the package path is shown instead, so the message still names a
        // place.
        if (folder.isEmpty() || !canWriteInto(folder))
            return about(302, folder.isEmpty() ? engine.InputPackage : folder);
        // Deciphered content is three quarters of its armour.
        if (lacksSpaceFor(folder, QFileInfo(engine.InputPackage).size() / 4 * 3))
            return about(303, folder);
        return m_context.Text(304);
    }
    if (tag == PackageEngine::TagEncryptFiles) {
        // The message counts by its UTF-8 size, the same as the bytes written for it, and each
        // file by its size on disk.
        qint64 plainBytes = engine.Message.toUtf8().size();
        for (const QString& file : engine.FilesToEncrypt) {
            const QFileInfo info(file);
            if (!info.isFile() || !info.isReadable())
                return about(64, file);
            plainBytes += info.size();
        }
        const QString folder = QDir(engine.OutputFolder).filePath(SafeIdComponent(engine.PeerUserID));
        if (QFileInfo::exists(folder) && !QFileInfo(folder).isDir())
            return about(302, folder);
        // When the peer's folder does not exist yet, the folder it would be created in is checked
        // instead.
        const QString existing = QFileInfo(folder).isDir() ? folder : engine.OutputFolder;
        if (!canWriteInto(existing))
            return about(302, existing);
        // The armour is a third larger than the plain bytes: 3,000 plain bytes need 3,000 / 3 * 4
        // = 4,000 bytes free.
        if (lacksSpaceFor(existing, plainBytes / 3 * 4))
            return about(303, existing);
    }
    return {};
}

// Only package decryption records created folders; for any other tag, or with none recorded,
// nothing is removed.
void TEngineSlot::cleanUpOutput(const PackageEngine& engine, const QString& tag, bool success)
{
    if (tag != PackageEngine::TagDecryptFile || m_createdFolders.isEmpty())
        return;
    // A failed decryption leaves nothing of what it wrote: the innermost folder was made for it alone.
    if (!success && m_createdFolders.last() == engine.OutputFolder)
        QDir(engine.OutputFolder).removeRecursively();
    for (auto folder = m_createdFolders.crbegin(); folder != m_createdFolders.crend(); ++folder) {
        // Folders that are already gone, such as the innermost one just removed with its contents,
        // are passed over instead of stopping the loop.
        if (!QFileInfo(*folder).isDir())
            continue;
        if (!QDir().rmdir(*folder))
            break; // not empty: it holds what was decrypted, and so do its parents
    }
}

} // namespace quorvel::ui
