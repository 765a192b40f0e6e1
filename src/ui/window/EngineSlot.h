#pragma once

#include "PackageEngine.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QStackedWidget;
class QTimer;

namespace quorvel::ui {

class IWindowContext;
class DecryptPage;
class DecryptResultPage;
class EncryptPage;
class EncryptResultPage;
class ProgressPage;

// The one engine of the encrypt and decrypt screens and the handler of its results (handleResult). An engine
// lives from start() until its result has been shown; meanwhile no second one is started, and a window that
// closes earlier leaves it to finish on its own, so that its worker never reports to a destroyed engine.
class EngineSlot : public QObject
{
    Q_OBJECT

public:
    struct Pages
    {
        QStackedWidget* stack;
        EncryptPage* encrypt;
        DecryptPage* decrypt;
        EncryptResultPage* encrypted;
        DecryptResultPage* decrypted;
        ProgressPage* progress;
    };

    EngineSlot(IWindowContext& context, const Pages& pages, QObject* parent = nullptr);
    ~EngineSlot() override;

    // Whether an engine exists: its operation runs or its result is being shown.
    bool isBusy() const;
    // True, after telling the user, while an engine is busy: a screen asks before it prepares an operation.
    bool refuseWhileBusy();
    // Starts an operation on a new engine that reports to handleResult, e.g. start(&PackageEngine::decryptFile,
    // request); false, after telling the user, while the previous one is busy.
    template <typename Request> bool start(void (PackageEngine::*operation)(const Request&), const Request& request)
    {
        return startOperation(Request::operation,
                              [operation, &request](PackageEngine& engine) { (engine.*operation)(request); });
    }

    // Folders made for the package decryption about to start, outermost first. The innermost one is removed with
    // what it holds when the decryption fails; each is removed when it is left empty.
    void setCreatedFolders(const QStringList& folders) { m_createdFolders = folders; }
    // Removes the folders made for a decryption that could not be started after all.
    void removeCreatedFolders();

    // Switches the loading indicator on and shows the progress page under "Please wait" and what runs (the heading
    // is set each time: the page serves every operation).
    void showProgressPage(const QString& activity);
    // Puts the engine's latest progress on the progress page; a timer calls it while an operation runs.
    void refreshProgress();

    // The result of any engine operation, on the GUI thread.
    void handleResult(PackageEngine* engine, const PackageResult& result);

signals:
    // A result has been shown and its engine released.
    void resultHandled(quorvel::PackageOperation operation, bool success);

private:
    struct Shared;

    // operation: what the result will report.
    bool startOperation(PackageOperation operation, const std::function<void(PackageEngine&)>& run);
    void showSuccess(const PackageResult& result);
    void showFailure(PackageOperation operation, const PackageFailure& failure);
    // An operation whose worker could not be started: the screen comes back with its work and says why.
    void abandonStart(PackageOperation operation, const PackageFailure& failure);
    void cleanUpOutput(PackageOperation operation, bool success);

    IWindowContext& m_context;
    Pages m_pages;
    std::shared_ptr<Shared> m_shared;
    QTimer* m_progressTimer;
    QStringList m_createdFolders;
};

} // namespace quorvel::ui
