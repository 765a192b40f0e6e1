/*
 * Serves the opener page from one fixed Qt resource path: availability is a plain existence check,
 * and a page that exists but cannot be opened reads as empty bytes.
 */
#include "OpenerPage.h"

#include <QFile>
#include <QString>

namespace quorvel::data {

namespace {
const QString kResourcePath = QStringLiteral(":/opener/quorvel-open.html");
}

bool OpenerPage::isAvailable()
{
    return QFile::exists(kResourcePath);
}

QByteArray OpenerPage::bytes()
{
    QFile page(kResourcePath);
    if (!page.open(QIODevice::ReadOnly)) {
        return {};
    }
    return page.readAll();
}

QString OpenerPage::fileName()
{
    return QStringLiteral("quorvel-open.html");
}

} // namespace quorvel::data
