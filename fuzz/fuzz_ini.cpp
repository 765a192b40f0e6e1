// The INI reader of the deployment and settings files: any text parses, and every key it reports reads back.
#include "IniFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const quorvel::data::IniFile ini = quorvel::data::IniFile::parse(text);
    for (const char* section : {"Organisation", "Contacts", "Maker", "App", "User"}) {
        for (const char* key : {"Company", "UserId", "CompanyKey", "language", "USB", "Firstname", ""}) {
            const QString sectionName = QString::fromLatin1(section);
            const QString keyName = QString::fromLatin1(key);
            // A key that is there reads as its value whatever the default; any one default could be a value the
            // input holds, so two different defaults tell.
            if (ini.contains(sectionName, keyName)
                && ini.value(sectionName, keyName, QStringLiteral("a"))
                    != ini.value(sectionName, keyName, QStringLiteral("b"))) {
                __builtin_trap();
            }
            ini.boolValue(sectionName, keyName, false);
        }
    }
    return 0;
}
