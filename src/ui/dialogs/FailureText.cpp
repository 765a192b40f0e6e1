/*
 * Picks the words for a caught exception by testing its dynamic type in a fixed order, so the
 * first match decides: one file error gives its message(), the listed program errors their what()
 * text as UTF-8, and memory failure or anything else a text from the caller's lookup.
 */
#include "dialogs/FailureText.h"

#include "CompanyList.h"
#include "Database.h"
#include "FileUtils.h"
#include "IniFile.h"
#include "OutputFolder.h"
#include "PackageFailure.h"
#include "QuorvelSettings.h"
#include "SecureWipe.h"

#include <new>

namespace quorvel::ui {
namespace {

template <typename... Errors> bool isOneOf(const std::exception& error)
{
    // The fold over || stops at the first type that matches; an empty list of types gives false.
    return (... || (dynamic_cast<const Errors*>(&error) != nullptr));
}

} // namespace

QString failureText(const std::exception& error, const std::function<QString(TextId)>& text)
{
    if (const auto* written = dynamic_cast<const platform::FileWriteError*>(&error))
        return written->message();
    if (isOneOf<data::SettingsError, data::SettingsFileError, data::DbError, data::IniError, data::CompanyListError,
                platform::FileTimesError, platform::FileOpenError, WipeOpenError>(error))
        return QString::fromUtf8(error.what());
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return text(TextId::NoResourcesLeft);
    return text(TextId::ProcessFailed);
}

} // namespace quorvel::ui
