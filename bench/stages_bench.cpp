// CPU work per byte of each stage a package passes through: Base64 encoding and decoding of the armour, the
// AES-256-OFB cipher and the seal's HMAC-SHA-256. Each stage runs over the same buffer several times and the best run
// counts; cycles come from the time-stamp counter where the processor has one, and from perf's cycle counter when it is
// given as PERF_CYCLES_PER_NS (the benchmark script measures it), so a regression shows as a larger figure.
//
// Usage: quorvel-bench-stages [SIZE_MIB]
#include "Base64Stream.h"
#include "PasswordCodec.h"
#include "Seal.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define QUORVEL_HAVE_TSC 1
#endif

using namespace quorvel;

namespace {

struct StageFigure
{
    double nsPerByte = 0;
    double cyclesPerByte = 0;
};

// Cycles per nanosecond of the time-stamp counter, measured against the steady clock.
double tscCyclesPerNs()
{
#ifdef QUORVEL_HAVE_TSC
    const auto start = std::chrono::steady_clock::now();
    const unsigned long long c0 = __rdtsc();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const unsigned long long c1 = __rdtsc();
    const auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return double(c1 - c0) / ns;
#else
    return 0;
#endif
}

StageFigure measure(qint64 bytes, double cyclesPerNs, const std::function<void()>& stage)
{
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        stage();
        best = std::min(best, double(timer.nsecsElapsed()));
    }
    return {best / double(bytes), best * cyclesPerNs / double(bytes)};
}

void print(const char* stage, const StageFigure& figure, double cyclesPerNs)
{
    std::printf("%-22s %6.3f ns/byte  %7.1f MB/s", stage, figure.nsPerByte, 1e3 / figure.nsPerByte);
    if (cyclesPerNs > 0) {
        std::printf("  %5.2f cycles/byte", figure.cyclesPerByte);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    const qint64 sizeMiB = argc > 1 ? std::atoll(argv[1]) : 64;
    const qint64 size = sizeMiB * 1024 * 1024;

    double cyclesPerNs = 0;
    if (const char* given = std::getenv("PERF_CYCLES_PER_NS"); given && std::atof(given) > 0) {
        cyclesPerNs = std::atof(given);
        std::printf("cycles: perf cycle counter, %.3f GHz\n", cyclesPerNs);
    } else {
        cyclesPerNs = tscCyclesPerNs();
        std::printf("cycles: time-stamp counter, %.3f GHz\n", cyclesPerNs);
    }

    QByteArray plain(size, Qt::Uninitialized);
    quint64 x = 88172645463325252ULL;
    for (char& c : plain) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        c = static_cast<char>(x);
    }

    QByteArray armour;
    armour.reserve(Base64StreamEncoder::encodedLength(size));
    const StageFigure encode = measure(size, cyclesPerNs, [&] {
        armour.resize(0);
        Base64StreamEncoder encoder;
        encoder.encode(plain.constData(), plain.size(), armour);
        encoder.finish(armour);
    });

    QByteArray decoded;
    decoded.reserve(size);
    const StageFigure decode = measure(size, cyclesPerNs, [&] {
        decoded.resize(0);
        Base64StreamDecoder decoder;
        decoder.decode(armour.constData(), armour.size(), decoded);
        decoder.finish();
    });
    if (decoded != plain) {
        std::printf("Base64 round trip MISMATCH\n");
        return 1;
    }

    const std::array<unsigned char, 32> key = PasswordCodec::deriveKey(QStringLiteral("benchmark password"));
    QByteArray cipherText(size, Qt::Uninitialized);
    const StageFigure cipher = measure(size, cyclesPerNs, [&] {
        OfbStream stream(key, QByteArray(PasswordCodec::NonceSize, '\x01'));
        stream.process(plain.constData(), cipherText.data(), plain.size());
    });

    // The seal hashes every plaintext byte once, beside the cipher on the other core.
    const StageFigure seal = measure(size, cyclesPerNs, [&] {
        SealMac mac(key, QByteArray(PasswordCodec::NonceSize, '\x01'));
        for (qint64 at = 0; at < plain.size(); at += 1024 * 1024) {
            mac.update(plain.constData() + at, qMin<qint64>(1024 * 1024, plain.size() - at));
        }
        mac.finalTag();
    });

    std::printf("per byte of plaintext, best of 5 runs over %lld MiB:\n", static_cast<long long>(sizeMiB));
    print("Base64 encode", encode, cyclesPerNs);
    print("Base64 decode", decode, cyclesPerNs);
    print("AES-256-OFB", cipher, cyclesPerNs);
    print("seal (HMAC-SHA-256)", seal, cyclesPerNs);
    return 0;
}
