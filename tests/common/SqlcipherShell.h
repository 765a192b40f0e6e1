#pragma once

// Databases made with the database engine's own shell: files with a schema our connections would never write
// (edited through PRAGMA writable_schema), as they arrive from elsewhere.
#include <QProcess>
#include <QString>

namespace quorvel::test {

// Runs the script on the file; a non-empty key comes first. True when the shell ran it without error.
inline bool runSqlcipherShell(const QString& file, const QString& key, const QString& script)
{
    QString text;
    if (!key.isEmpty())
        text = QStringLiteral("PRAGMA key = '%1';\n").arg(QString(key).replace('\'', QStringLiteral("''")));
    text += script + '\n';
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {QStringLiteral("-batch"), QStringLiteral("-bail"), file});
    if (!shell.waitForStarted(30000))
        return false;
    shell.write(text.toUtf8());
    shell.closeWriteChannel();
    return shell.waitForFinished(60000) && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
}

// The pw table of a contact file with one row, then its schema entry turned into a table made from a query: the
// stored schema the 2016 engine crashed on while loading it.
inline QString tableFromQueryScript(const QString& table, const QString& create, const QString& columns)
{
    return create
        + QStringLiteral("\nPRAGMA writable_schema = ON;\n"
                         "UPDATE sqlite_master SET sql = 'CREATE TABLE %1 AS SELECT %2' WHERE name = '%1';\n"
                         "PRAGMA writable_schema = OFF;")
              .arg(table, columns);
}

} // namespace quorvel::test
