#pragma once

#include <QString>

#include <memory>

namespace quorvel::platform {

// The per-user folders the application lays its files out in. Returned paths are absolute, use '/' as separator
// and carry no trailing separator.
class IKnownFolders
{
public:
    virtual ~IKnownFolders() = default;

    // The user's personal documents folder.
    virtual QString documentsFolder() const = 0;
    // The user's roaming application-data folder (per-user configuration root).
    virtual QString appDataFolder() const = 0;
    // The folder that holds the running program file.
    virtual QString programFolder() const = 0;
};

// The known folders of the platform the program runs on.
std::unique_ptr<IKnownFolders> createKnownFolders();

} // namespace quorvel::platform
