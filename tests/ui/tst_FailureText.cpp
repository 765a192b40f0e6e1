// What a handler shows of an exception: the program's own errors as written, never a library's raw text.
#include "OutputFolder.h"
#include "QuorvelSettings.h"
#include "dialogs/FailureText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <system_error>

using quorvel::TextId;
using quorvel::ui::failureText;

namespace {

// Turns each TextId into a string that carries its number, so an expected text can be compared
// exactly without any language database behind it.
QString words(TextId id)
{
    return QStringLiteral("<text %1>").arg(static_cast<int>(id));
}

TEST(FailureText, OwnErrorsAreShownAsWrittenAndOthersAreNot)
{
    // The program's own write error for a full disk must come through unchanged, and its message
    // must include the system's wording for ENOSPC.
    const quorvel::platform::FileWriteError full(QStringLiteral("cannot write"), QStringLiteral("/media/stick/a.aes"),
                                                 ENOSPC);
    EXPECT_EQ(failureText(full, words), full.message());
    EXPECT_TRUE(failureText(full, words).contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));

    const quorvel::data::SettingsError settings(QStringLiteral("cannot create /home/ada/Documents/Quorvel"));
    EXPECT_EQ(failureText(settings, words), QStringLiteral("cannot create /home/ada/Documents/Quorvel"));

    // Library exceptions never show their what() text: bad_alloc maps to NoResourcesLeft, and
    // out_of_range and system_error both map to ProcessFailed.
    EXPECT_EQ(failureText(std::bad_alloc(), words), words(TextId::NoResourcesLeft));
    EXPECT_EQ(failureText(std::out_of_range("vector::_M_range_check: __n (which is 3)"), words),
              words(TextId::ProcessFailed));
    EXPECT_EQ(failureText(std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)), words),
              words(TextId::ProcessFailed));
}

} // namespace
