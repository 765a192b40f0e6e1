/*
 * Turns the command's arguments into a written company list. The parser checks the options and the
 * two CSV paths, readCompanyKey takes the key from a file, and readCompanyListCsv checks both
 * files; only then is the password derived from the e-mail and key and the list written. Every
 * failure prints its reason through printError and returns ExitUsage for bad input, or ExitFailure
 * when deriving or writing throws. Both the key and the derived password go to
 * keepSecretForWiping, so they are overwritten when the program ends.
 */
#include "CompanyListCommand.h"

#include "CliCommands.h"
#include "CompanyList.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace quorvel::cli {

namespace {

const char* const kDescription
    = "Builds a company contact list (.cpwl) from two CSV files, encrypted under the e-mail address of its\n"
      "receiver followed by the company key. The receiver installs it by opening it in quorvel.\n"
      "\n"
      "Both files are UTF-8 CSV (RFC 4180: comma-separated, fields with commas, quotes or line breaks in double\n"
      "quotes, a quote inside doubled) with a header row naming these columns, in any order:\n"
      "\n"
      "  GROUPS.csv   id,firstname,lastname,company,pw,uid,t\n"
      "               one row per entry of the list: id a unique whole number above 0 (the members' FK_G);\n"
      "               firstname (the name shown) and pw (the shared password) not blank; uid empty or a valid\n"
      "               user ID; t the contact type, 2 (company entry) when empty, else 0 to 4\n"
      "  MEMBERS.csv  firstname,lastname,division,function,email,phone1,phone2,FK_G\n"
      "               one row per member of an entry: FK_G the id of its entry; firstname or lastname not blank\n"
      "\n"
      "The company key is the first line of the key file, never a command-line argument. Bad rows are reported\n"
      "with file and line, and then no list is written. An existing LIST.cpwl is replaced only by a complete list.";

void fail(const QString& message)
{
    printError(message);
}

// Reads only the first line. The loop strips any mix of trailing "\n" and "\r", so "key\r\n" gives
// "key". It returns false with a message for an unreadable file or an empty first line.
bool readCompanyKey(const QString& path, QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read the company key file %1").arg(path));
        return false;
    }
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    key = QString::fromUtf8(line);
    // The raw bytes are zeroed once the QString exists. That leaves only the kept copy, which is
    // wiped at exit.
    std::fill(line.begin(), line.end(), '\0');
    // Registered before the emptiness check, so the key is kept for wiping on the failing path
    // too.
    keepSecretForWiping(key);
    if (key.isEmpty()) {
        fail(QStringLiteral("the company key file %1 holds no key on its first line").arg(path));
        return false;
    }
    return true;
}

} // namespace

int companyListCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    // ParseAsOptions lets options follow the CSV paths, as in "company-list GROUPS.csv MEMBERS.csv
    // --out LIST.cpwl".
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption email(QStringLiteral("email"), QStringLiteral("E-mail address of the receiver."),
                                   QStringLiteral("ADDRESS"));
    const QCommandLineOption keyFile(QStringLiteral("company-key-file"),
                                     QStringLiteral("File whose first line is the company key."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The company list to write."),
                                 QStringLiteral("LIST.cpwl"));
    parser.addOptions({help, email, keyFile, out});
    parser.addPositionalArgument(QStringLiteral("GROUPS.csv"), QStringLiteral("The entries of the list."));
    parser.addPositionalArgument(QStringLiteral("MEMBERS.csv"), QStringLiteral("The members of the entries."));

    if (!parser.parse(arguments)) {
        fail(parser.errorText());
        return ExitUsage;
    }
    if (parser.isSet(help)) {
        // The parser names the program by its path; the usage line names the command, as the other commands do.
        QString text = parser.helpText();
        // Everything before " [options]" is replaced, so the help starts "Usage: quorvel-cli
        // company-list [options] ...". Without that marker the text is printed unchanged.
        if (const qsizetype options = text.indexOf(QLatin1String(" [options]")); options >= 0)
            text.replace(0, options, QStringLiteral("Usage: quorvel-cli company-list"));
        std::fputs(qPrintable(text), stdout);
        return ExitSuccess;
    }
    // An e-mail of only spaces counts as missing. Exactly two positional arguments are required,
    // so a third file is refused as well.
    if (parser.value(email).trimmed().isEmpty() || !parser.isSet(keyFile) || !parser.isSet(out)
        || parser.positionalArguments().size() != 2) {
        fail(QStringLiteral("company-list needs --email ADDRESS, --company-key-file FILE, --out LIST.cpwl, "
                            "GROUPS.csv and MEMBERS.csv"));
        return ExitUsage;
    }
    QString companyKey;
    // An unreadable or empty key file is reported as a usage error, like the other input checks.
    if (!readCompanyKey(parser.value(keyFile), companyKey))
        return ExitUsage;

    const QStringList files = parser.positionalArguments();
    quorvel::data::CompanyListContent content;
    try {
        content = quorvel::data::readCompanyListCsv(files.at(0), files.at(1));
    } catch (const quorvel::data::CompanyListError& error) {
        for (const QString& problem : error.problems())
            fail(problem);
        fail(QStringLiteral("no company list was written"));
        return ExitUsage;
    }

    // Made absolute so that the summary names the file whatever the working directory.
    const QString listFile = QFileInfo(parser.value(out)).absoluteFilePath();
    try {
        // Any std::exception from deriving the password or writing the list ends in ExitFailure,
        // kept apart from the ExitUsage of bad input.
        const QString password = quorvel::data::companyListPassword(parser.value(email), companyKey);
        keepSecretForWiping(password);
        quorvel::data::writeCompanyList(content, listFile, password);
    } catch (const std::exception& error) {
        fail(QString::fromUtf8(error.what()));
        return ExitFailure;
    }
    // The sizes are cast to long long so that they match %lld, since the width of qsizetype
    // differs between platforms.
    std::printf("%s: %lld entries, %lld members\n", qPrintable(listFile),
                static_cast<long long>(content.entries.size()), static_cast<long long>(content.members.size()));
    return ExitSuccess;
}

} // namespace quorvel::cli
