#pragma once

#include "KnownFolders.h"

#include <QString>

namespace quorvel::test {

// Known folders inside a test's own temporary folder, so no test reaches the user's folders.
class FakeKnownFolders final : public platform::IKnownFolders
{
public:
    FakeKnownFolders(const QString& documents, const QString& appData, const QString& program)
        : m_documents(documents)
        , m_appData(appData)
        , m_program(program)
    {
    }
    QString documentsFolder() const override { return m_documents; }
    QString appDataFolder() const override { return m_appData; }
    QString programFolder() const override { return m_program; }

private:
    QString m_documents;
    QString m_appData;
    QString m_program;
};

} // namespace quorvel::test
