#include "Base64Stream.h"
// The armour's Base64 decoder: any text decodes without harm, and decoding it in pieces (as packages are read)
// gives exactly what decoding it whole gives.
#include "PasswordCodec.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using quorvel::Base64StreamDecoder;
    const char* text = reinterpret_cast<const char*>(data);
    const qint64 length = static_cast<qint64>(size);

    QByteArray whole;
    Base64StreamDecoder oneGo;
    oneGo.decode(text, length, whole);
    oneGo.finish();

    // The piece size comes from the input, so that the fuzzer explores the carries between pieces.
    const qint64 piece = size > 0 ? (data[size - 1] % 13) + 1 : 1;
    QByteArray pieces;
    Base64StreamDecoder stream;
    for (qint64 at = 0; at < length; at += piece) {
        stream.decode(text + at, qMin(piece, length - at), pieces);
    }
    stream.finish();
    if (whole != pieces) {
        __builtin_trap();
    }

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    quorvel::PasswordCodec::base64Decode(QString::fromUtf8(text, length), out);
    return 0;
}
