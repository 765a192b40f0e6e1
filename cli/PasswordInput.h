#pragma once

#include <QString>

namespace quorvel::cli {

// Where the password came from, or why there is none.
struct PasswordResult
{
    QString password;
    QString error; // set when no password could be obtained
};

// The password from --password-file (its first line), else from the
// environment variable QUORVEL_PASSWORD, else from a prompt without echo
// when standard input is a terminal. Never from the command line itself,
// where every user of the machine could read it.
PasswordResult readPassword(const QString& passwordFile);

} // namespace quorvel::cli
