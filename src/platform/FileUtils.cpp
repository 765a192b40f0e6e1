/*
 * Measures a file and formats its size for display, scaling by powers of 1024 to an exponent that
 * doubles as the SizeUnit value. measureFileSize opens the file and turns a size-read failure into
 * a zero size plus the error's demangled class name and message. It then picks the exponent and
 * trims the number through the locale. fixedUnitSymbol gives the symbol for exponents 4 to 8.
 */
#include "FileUtils.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cmath>
#include <exception>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#endif

namespace quorvel::platform {

namespace {

// The units with a language text come first (Bytes, KB, MB, GB), then the fixed ones.
constexpr int TextUnitCount = 4;
constexpr std::array LargeUnits {"TB", "PB", "EB", "ZB", "YB"};
// 4 + 5 - 1 = 8, the exponent of YB; the assertion keeps SizeUnit in step with the table.
constexpr int LargestExponent = TextUnitCount + int(LargeUnits.size()) - 1;
static_assert(static_cast<int>(SizeUnit::Yottabytes) == LargestExponent);

class FileSizeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

QString className(const std::exception& error)
{
    const char* name = typeid(error).name();
#if __has_include(<cxxabi.h>)
    int status = 0;
    // __cxa_demangle allocates with malloc, so the result is released with std::free; on failure
    // the raw typeid name is used.
    const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                                &std::free);
    if (status == 0 && demangled)
        return QString::fromUtf8(demangled.get());
#endif
    return QString::fromUtf8(name);
}

qint64 openFileSize(QFile& file)
{
    const qint64 size = file.size();
    if (size < 0 || file.error() != QFileDevice::NoError)
        throw FileSizeError(file.errorString().toStdString());
    return size;
}

// The number of powers of 1024 the size is greater than: exactly 1024 bytes stay in bytes.
int sizeExponent(qint64 size)
{
    int exponent = 0;
    // Example: 1024 is not greater than 1024^1 and stays at 0 (Bytes); 1536 gives 1, shown as 1.5
    // with Kilobytes. The exponent never goes past 8.
    while (exponent<LargestExponent&& double(size)> std::pow(1024.0, exponent + 1))
        ++exponent;
    return exponent;
}

// At most two decimals, trailing zeros and a bare separator dropped, no group separator.
QString formatNumber(double value, QLocale locale)
{
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', 2);
    const QString decimalPoint = locale.decimalPoint();
    if (!text.contains(decimalPoint))
        return text;
    const QString zero = locale.zeroDigit();
    // The loop stops at the separator, since it is not a zero digit: "2.50" becomes "2.5", and
    // "3.00" becomes "3" once the bare separator is dropped.
    while (text.endsWith(zero))
        text.chop(zero.size());
    if (text.endsWith(decimalPoint))
        text.chop(decimalPoint.size());
    return text;
}

} // namespace

std::optional<FileSize> measureFileSize(const QString& path, const QLocale& locale)
{
    const QFileInfo info(path);
    // Missing paths and folders give no result rather than an exception.
    if (!info.exists() || info.isDir())
        return std::nullopt;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileOpenError("Cannot open " + path.toStdString() + ": " + file.errorString().toStdString());

    FileSize result;
    qint64 size = 0;
    try {
        size = openFileSize(file);
    } catch (const std::exception& error) {
        result.readErrorClass = className(error);
        result.readErrorMessage = QString::fromStdString(error.what());
        size = 0;
    }

    const int exponent = sizeExponent(size);
    result.number = formatNumber(double(size) / std::pow(1024.0, exponent), locale);
    result.unit = static_cast<SizeUnit>(exponent);
    return result;
}

QString fixedUnitSymbol(SizeUnit unit)
{
    const int exponent = static_cast<int>(unit);
    if (exponent < TextUnitCount || exponent > LargestExponent)
        return {};
    return QString::fromLatin1(LargeUnits[exponent - TextUnitCount]);
}

} // namespace quorvel::platform
