#include "Base64Stream.h"
// The armour's Base64 decoder: any text decodes without harm, and decoding it in pieces (as packages are read)
#include "Base64Stream.h"
// gives exactly what decoding it whole gives.
#include "Base64Stream.h"
#include "PasswordCodec.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include <QBuffer>
#include "Base64Stream.h"

#include "Base64Stream.h"
#include <cstddef>
#include "Base64Stream.h"
#include <cstdint>
#include "Base64Stream.h"

#include "Base64Stream.h"
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#include "Base64Stream.h"
{
#include "Base64Stream.h"
    using quorvel::Base64StreamDecoder;
#include "Base64Stream.h"
    const char* text = reinterpret_cast<const char*>(data);
#include "Base64Stream.h"
    const qint64 length = static_cast<qint64>(size);
#include "Base64Stream.h"

#include "Base64Stream.h"
    QByteArray whole;
#include "Base64Stream.h"
    Base64StreamDecoder oneGo;
#include "Base64Stream.h"
    oneGo.decode(text, length, whole);
#include "Base64Stream.h"
    oneGo.finish();
#include "Base64Stream.h"

#include "Base64Stream.h"
    // The piece size comes from the input, so that the fuzzer explores the carries between pieces.
#include "Base64Stream.h"
    const qint64 piece = size > 0 ? (data[size - 1] % 13) + 1 : 1;
#include "Base64Stream.h"
    QByteArray pieces;
#include "Base64Stream.h"
    Base64StreamDecoder stream;
#include "Base64Stream.h"
    for (qint64 at = 0; at < length; at += piece) {
#include "Base64Stream.h"
        stream.decode(text + at, qMin(piece, length - at), pieces);
#include "Base64Stream.h"
    }
#include "Base64Stream.h"
    stream.finish();
#include "Base64Stream.h"
    if (whole != pieces) {
#include "Base64Stream.h"
        __builtin_trap();
#include "Base64Stream.h"
    }
#include "Base64Stream.h"

#include "Base64Stream.h"
    QBuffer out;
#include "Base64Stream.h"
    out.open(QIODevice::WriteOnly);
#include "Base64Stream.h"
    quorvel::PasswordCodec::base64Decode(QString::fromUtf8(text, length), out);
#include "Base64Stream.h"
    return 0;
#include "Base64Stream.h"
}
