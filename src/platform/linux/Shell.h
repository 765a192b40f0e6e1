#pragma once

// Linux-only hook of the shell operations, for the platform layer's tests.

#include <QDBusConnection>

#include <optional>

namespace quorvel::platform::xdg {

// The bus on which the file manager is asked; nothing restores the session bus.
void setFileManagerBus(std::optional<QDBusConnection> bus);

} // namespace quorvel::platform::xdg
