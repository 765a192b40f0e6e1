#pragma once

#include <QStringList>

namespace quorvel::ui {

class ContactsPage;
class DecryptPage;
class EncryptPage;
class MainWindow;

// Opens the files named on the command line or handed over by a later start: a package on the decrypt screen, a
// contact list or company list on the contacts screen, anything else as an attachment of the message.
class WindowFileOpener
{
public:
    struct Parts
    {
        MainWindow& window;
        EncryptPage& encryptPage;
        DecryptPage& decryptPage;
        ContactsPage& contactsPage;
    };

    explicit WindowFileOpener(const Parts& parts);

    void openFiles(const QStringList& paths);
    void openFileByType(const QString& path);

private:
    Parts m_parts;
    MainWindow& m_window;
};

} // namespace quorvel::ui
