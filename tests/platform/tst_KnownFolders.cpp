/*
 * Checks how the known-folders object derives its folders. The app data folder comes from
 * XDG_CONFIG_HOME or falls back to HOME, and the documents folder comes from HOME or an entry in
 * user-dirs.dirs. The program folder is the running executable's directory. ScopedEnv sets each
 * variable only for the scope of a test.
 */
#include "KnownFolders.h"
#include "ScopedEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using quorvel::test::ScopedEnv;

namespace {

TEST(KnownFolders, FollowTheXdgVariables)
{
    QTemporaryDir home;
    ScopedEnv homeVariable("HOME", QFile::encodeName(home.path()));
    ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/cfg"));
    // The object is made before user-dirs.dirs exists, and the check at the end expects the file
    // to be seen anyway. So the documents folder cannot be fixed at creation.
    const auto folders = quorvel::platform::createKnownFolders();

    EXPECT_EQ(folders->appDataFolder(), home.path() + "/cfg");
    EXPECT_EQ(folders->documentsFolder(), home.path() + "/Documents");

    QDir().mkpath(home.path() + "/cfg");
    QFile dirs(home.path() + "/cfg/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    dirs.close();
    // The folder named by the entry is created before the check, so the entry points at an
    // existing folder.
    QDir().mkpath(home.path() + "/Dokumente");
    EXPECT_EQ(folders->documentsFolder(), home.path() + "/Dokumente");
}

TEST(KnownFolders, ConfigFallsBackToDotConfig)
{
    QTemporaryDir home;
    ScopedEnv homeVariable("HOME", QFile::encodeName(home.path()));
    // An empty value and a relative path are both treated like an unset variable, giving
    // $HOME/.config.
    for (const QByteArray& value : {QByteArray(), QByteArray("relative/path")}) {
        ScopedEnv config("XDG_CONFIG_HOME", value);
        EXPECT_EQ(quorvel::platform::createKnownFolders()->appDataFolder(), home.path() + "/.config");
    }
}

TEST(KnownFolders, ProgramFolderHoldsTheRunningExecutable)
{
    EXPECT_EQ(quorvel::platform::createKnownFolders()->programFolder(), QCoreApplication::applicationDirPath());
}

} // namespace
