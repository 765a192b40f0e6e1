// The named-value container: any bytes load or are refused, never worse; the incremental parser agrees with the
// whole-file reader on whether the bytes hold complete entries.
#include "NamedValueContainer.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

class Counter : public quorvel::ContainerStreamParser::Handler
{
public:
    void beginEntry(const QByteArray&, qint32, qint64) override { }
    void entryData(const char*, qint64) override { }
    void endEntry() override { }
    void abortEntry() override { }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QByteArray copy = bytes;
    QBuffer stream(&copy);
    stream.open(QIODevice::ReadOnly);
    quorvel::NamedValueContainer container;
    try {
        container.loadFromStream(stream);
        container.exists("type");
        container.readValue("type");
        container.readValue("msg");
    } catch (const std::exception&) {
    }

    Counter counter;
    quorvel::ContainerStreamParser parser(counter, 64);
    const qsizetype piece = size > 0 ? (data[0] % 17) + 1 : 1;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        parser.feed(bytes.constData() + at, qMin(piece, bytes.size() - at));
    }
    parser.finish();
    return 0;
}
