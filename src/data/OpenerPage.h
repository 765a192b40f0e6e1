#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel::data {

// The opener page (quorvel-open.html): one self-contained web page that opens and makes packages and armoured
// texts in a browser, for contacts who have not installed the program. The build embeds the same bytes that it
// installs to share/quorvel/ and puts into the portable bundle, so every copy a user hands on is the same file.
class OpenerPage
{
public:
    // False when the program was built without the page (no node and npm at build time).
    static bool isAvailable();
    // The page's bytes, empty when it is not available.
    static QByteArray bytes();
    // The name a saved copy gets.
    static QString fileName();
};

} // namespace quorvel::data
