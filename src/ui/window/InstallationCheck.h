#pragma once

#include <QStringList>

namespace quorvel::ui {

// A scripted look at the installation the program finds, for checking a copy on another machine or a stick without
// anybody at the screen:
//
//   quorvel --check-installation [--contacts-password-file FILE] [--decrypt PACKAGE --contact NAME]
//
// Runs the start-up's settings search (portable copy beside the program first, then the installed one) and prints
// one "key: value" line each for the layout, the settings file, the documents folder and the language database. With
// a password file (its first line) it opens the contact database and lists the contacts; with --decrypt it opens the
// package with the password of the named contact into the decrypted-files folder and prints the files written.
// Nothing is shown on screen and nothing asked. Exit status: 0 every step worked; 1 a step failed; 2 usage error.
bool isInstallationCheck(const QStringList& arguments);
int runInstallationCheck(const QStringList& arguments);

} // namespace quorvel::ui
