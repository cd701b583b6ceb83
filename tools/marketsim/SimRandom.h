#pragma once
// Deterministic pseudo-random numbers: every value is a pure function of its
// inputs, so separate processes draw the same market for the same minute.
// (qHash is seeded per process and must not be used here.)

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace marketsim {

inline std::uint64_t Mix64(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

inline std::uint64_t Fnv1a(const QByteArray& bytes) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ULL;
    }
    return h;
}

inline std::uint64_t SeedOf(const QString& id) {
    return Mix64(Fnv1a(id.toUtf8()));
}

inline std::uint64_t Draw(std::uint64_t seed, std::int64_t a, std::int64_t b = 0, std::int64_t c = 0) {
    std::uint64_t h = Mix64(seed ^ Mix64(static_cast<std::uint64_t>(a)));
    h = Mix64(h ^ static_cast<std::uint64_t>(b) * 0xD6E8FEB86659FD93ULL);
    return Mix64(h ^ static_cast<std::uint64_t>(c) * 0xA0761D6478BD642FULL);
}

// In [0, 1).
inline double Uniform(std::uint64_t h) {
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

// Roughly standard normal: the sum of four 16-bit uniforms, rescaled
// (Irwin-Hall). Cheap, bounded at about +-3.5, good enough for prices.
inline double Normal(std::uint64_t h) {
    double s = 0;
    for (int i = 0; i < 4; ++i)
        s += static_cast<double>((h >> (16 * i)) & 0xFFFF) / 65536.0;
    return (s - 2.0) * 1.7320508075688772;
}

} // namespace marketsim
