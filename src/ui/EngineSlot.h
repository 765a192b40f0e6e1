#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QStackedWidget;
class QTimer;

namespace quorvel {
class PackageEngine;
}

namespace quorvel::ui {

class IWindowContext;
class TDecryptPage;
class TDecryptedContentPage;
class TEncryptPage;
class TEncryptedContentPage;
class TProgressPage;

// The one engine of the encrypt and decrypt screens and the handler of its results (EncryptedResult). An engine
// lives from NewEngine() until its result has been shown; meanwhile no second one is created, and a window that
// closes earlier leaves it to finish on its own, so that its worker never reports to a destroyed engine.
class TEngineSlot : public QObject
{
    Q_OBJECT

public:
    struct Pages
    {
        QStackedWidget* stack;
        TEncryptPage* encrypt;
        TDecryptPage* decrypt;
        TEncryptedContentPage* encrypted;
        TDecryptedContentPage* decrypted;
        TProgressPage* progress;
    };

    TEngineSlot(IWindowContext& context, const Pages& pages, QObject* parent = nullptr);
    ~TEngineSlot() override;

    // Whether an engine exists: its operation runs or its result is being shown.
    bool IsBusy() const;
    // A new engine reporting to EncryptedResult; null, after telling the user, while the previous one is busy.
    PackageEngine* NewEngine();
    // Starts an operation of the engine NewEngine() gave, e.g. Run(&PackageEngine::DecryptFile).
    void Run(void (PackageEngine::*operation)());
    // Releases the engine when its operation was not started after all.
    void AbandonIfNotStarted();
    PackageEngine* Engine() const;

    // Folders made for the running package decryption, outermost first. The innermost one is removed with what it
    // holds when the decryption fails; each is removed when it is left empty.
    void SetCreatedFolders(const QStringList& folders) { m_createdFolders = folders; }

    // Switches the loading indicator on and shows the progress page.
    void ShowProgressPage();
    // Puts the engine's latest progress on the progress page; a timer calls it while an operation runs.
    void RefreshProgress();

    // The result of any engine operation, on the GUI thread.
    void EncryptedResult(PackageEngine* engine, bool success, const QString& tag);

signals:
    // A result has been shown and its engine released.
    void ResultHandled(const QString& tag, bool success);

private:
    struct Shared;

    void showSuccess(PackageEngine& engine, const QString& tag);
    void showFailure(const QString& tag, const QString& detail);
    // What the user can do something about; empty when the password or the input is simply wrong.
    QString failureDetail(const PackageEngine& engine, const QString& tag) const;
    void cleanUpOutput(const PackageEngine& engine, const QString& tag, bool success);

    IWindowContext& m_context;
    Pages m_pages;
    std::shared_ptr<Shared> m_shared;
    QTimer* m_progressTimer;
    QStringList m_createdFolders;
    bool m_started = false;
};

// Whether the password opens the package: its first entry deciphers to the container's type entry. Tells a wrong
// password (or a file that is no package) from a package that is damaged further on.
bool PasswordOpensPackage(const QString& packagePath, const QString& password);

} // namespace quorvel::ui
