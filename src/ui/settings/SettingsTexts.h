#pragma once

#include <QLocale>
#include <QString>

namespace quorvel::ui {

// Messages of the settings screen and the portable copies that the language database does not carry (it holds the
// texts of the original screens only). Looked up by the language name the settings hold; English for any other.
enum class SettingsText {
    // The machine-wide file-type registration needed administrator rights that were not granted.
    MachineRegistrationRefused,
    // Removing the machine-wide file-type registration needed administrator rights that were not granted.
    MachineRemovalRefused,
    // Some step of a file-type registration failed; the reason follows.
    RegistrationFailed,
    // The running program is a single file: what a copy of it needs on the other computer.
    CopyIsProgramFileOnly,
    // A copy finished; the target folder follows.
    CopyFinished,
    // The heading of the progress page while a copy runs.
    Copying,
};

QString settingsMessage(SettingsText text, const QString& language);

// The locale that writes dates and numbers as the program's language does (not as the desktop's does).
QLocale languageLocale(const QString& language);

} // namespace quorvel::ui
