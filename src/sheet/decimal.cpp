#include "sheet/decimal.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace sheet {

namespace {

__extension__ using u128 = unsigned __int128;

// 10^n for n = 0 .. 38 (10^38 < 2^128).
struct Powers
{
    u128 p[39];
    constexpr Powers() : p()
    {
        p[0] = 1;
        for (int i = 1; i < 39; ++i)
            p[i] = p[i - 1] * 10;
    }
};
constexpr Powers kPowers;

u128 pow10u(int n)
{
    return kPowers.p[n];
}

int bitLength(u128 v)
{
    const auto hi = static_cast<uint64_t>(v >> 64);
    const auto lo = static_cast<uint64_t>(v);
    if (hi)
        return 128 - __builtin_clzll(hi);
    return lo ? 64 - __builtin_clzll(lo) : 0;
}

struct Scaled
{
    u128 floor;   // the integer part
    u128 rounded; // to the nearest integer, a half to the even one (printf's rounding)
};

Scaled divide(u128 a, u128 b)
{
    if (b == 1)
        return {a, a};
    const u128 q = a / b;
    const u128 r = a - q * b;
    const u128 twice = r * 2; // r < b < 2^127, so this cannot overflow
    if (twice > b || (twice == b && (q & 1)))
        return {q, q + 1};
    return {q, q};
}

// The value |d| * 10^k as an integer, computed exactly from the binary form
// of d; nullopt where 128 bits do not hold it.
std::optional<Scaled> scaled(double d, int k)
{
    int q = 0;
    const double frac = std::frexp(std::fabs(d), &q); // |d| = frac * 2^q, frac in [0.5, 1)
    const auto m = static_cast<uint64_t>(std::ldexp(frac, 53)); // exact: 53 bits
    q -= 53;                                                    // |d| = m * 2^q
    if (k > 38 || k < -38)
        return std::nullopt;
    u128 num = m;
    u128 den = 1;
    if (k >= 0) {
        const u128 p = pow10u(k);
        if (bitLength(p) + 53 > 127)
            return std::nullopt;
        num *= p;
    } else {
        den = pow10u(-k);
    }
    if (q >= 0) {
        if (bitLength(num) + q > 127)
            return std::nullopt;
        num <<= q;
    } else {
        if (bitLength(den) - q > 127)
            return std::nullopt;
        den <<= -q;
    }
    return divide(num, den);
}

} // namespace

Decimal Decimal::fromDouble(double d, int significant)
{
    Decimal r;
    if (d == 0.0 || !std::isfinite(d))
        return r;
    r.m_negative = d < 0;
    // The digits are those of printf's "%.*e" (correctly rounded, a tie to
    // even), worked out in integer arithmetic: d = N * 10^(e - significant
    // + 1) with N of exactly `significant` digits.
    if (significant >= 1 && significant <= 17) {
        const u128 low = pow10u(significant - 1);
        const u128 high = low * 10;
        // e is the power of ten of the first digit; log10 may be one off.
        int e = static_cast<int>(std::floor(std::log10(std::fabs(d))));
        for (int attempt = 0; attempt < 3; ++attempt) {
            const auto n = scaled(d, significant - 1 - e);
            if (!n)
                break;
            if (n->floor >= high) {
                ++e;
                continue;
            }
            if (n->floor < low) {
                --e;
                continue;
            }
            // At most 17 digits: 64 bits hold them.
            auto v = static_cast<uint64_t>(n->rounded);
            if (n->rounded == high) { // 9.99...96 rounds up to a new digit
                v = static_cast<uint64_t>(low);
                ++e;
            }
            r.m_digits.assign(static_cast<size_t>(significant), '0');
            for (int i = significant - 1; i >= 0; --i) {
                r.m_digits[static_cast<size_t>(i)] =
                    static_cast<char>('0' + static_cast<int>(v % 10));
                v /= 10;
            }
            r.m_point = e + 1;
            r.trim();
            return r;
        }
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(d));
    // buf: d.ddddde[+-]xx
    std::string s(buf);
    const auto e = s.find('e');
    r.m_digits.push_back(s[0]);
    for (size_t i = 2; i < e; ++i)
        r.m_digits.push_back(s[i]);
    r.m_point = std::atoi(s.c_str() + e + 1) + 1;
    r.trim();
    return r;
}

void Decimal::trim()
{
    while (!m_digits.empty() && m_digits.back() == '0')
        m_digits.pop_back();
    size_t lead = 0;
    while (lead < m_digits.size() && m_digits[lead] == '0')
        ++lead;
    if (lead) {
        m_digits.erase(0, lead);
        m_point -= static_cast<int>(lead);
    }
    if (m_digits.empty()) {
        m_point = 0;
        m_negative = false;
    }
}

void Decimal::roundToFraction(int places)
{
    if (isZero())
        return;
    const long keep = static_cast<long>(m_point) + places;
    if (keep < 0) {
        m_digits.clear();
        trim();
        return;
    }
    if (static_cast<size_t>(keep) >= m_digits.size())
        return;
    const bool up = m_digits[static_cast<size_t>(keep)] >= '5';
    m_digits.resize(static_cast<size_t>(keep));
    if (up) {
        long i = keep - 1;
        while (i >= 0 && m_digits[static_cast<size_t>(i)] == '9') {
            m_digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            m_digits.insert(m_digits.begin(), '1');
            ++m_point;
        } else {
            ++m_digits[static_cast<size_t>(i)];
        }
    }
    trim();
}

void Decimal::truncateToFraction(int places)
{
    if (isZero())
        return;
    const long keep = static_cast<long>(m_point) + places;
    if (keep <= 0) {
        m_digits.clear();
    } else if (static_cast<size_t>(keep) < m_digits.size()) {
        m_digits.resize(static_cast<size_t>(keep));
    }
    trim();
}

void Decimal::roundUpToFraction(int places)
{
    if (isZero())
        return;
    const long keep = static_cast<long>(m_point) + places;
    if (keep >= 0 && static_cast<size_t>(keep) >= m_digits.size())
        return;
    if (keep < 0) {
        // Less than one unit of the last place: becomes that unit.
        m_digits = "1";
        m_point = -places + 1;
        return;
    }
    m_digits.resize(static_cast<size_t>(keep));
    long i = keep - 1;
    while (i >= 0 && m_digits[static_cast<size_t>(i)] == '9') {
        m_digits[static_cast<size_t>(i)] = '0';
        --i;
    }
    if (i < 0) {
        m_digits.insert(m_digits.begin(), '1');
        ++m_point;
    } else {
        ++m_digits[static_cast<size_t>(i)];
    }
    trim();
}

std::string Decimal::integerDigits() const
{
    if (m_point <= 0)
        return {};
    std::string r = m_digits.substr(0, static_cast<size_t>(m_point));
    r.resize(static_cast<size_t>(m_point), '0');
    return r;
}

std::string Decimal::fractionDigits(int n) const
{
    std::string r;
    r.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const long idx = static_cast<long>(m_point) + i;
        r.push_back(idx >= 0 && static_cast<size_t>(idx) < m_digits.size()
                        ? m_digits[static_cast<size_t>(idx)]
                        : '0');
    }
    return r;
}

double Decimal::toDouble() const
{
    if (isZero())
        return 0.0;
    // value = D * 10^e with D the digits as an integer. While D and 10^|e|
    // are exact doubles, one multiplication or division rounds correctly,
    // so the result is the one strtod gives.
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (m_digits.size() <= 15) {
        uint64_t n = 0;
        for (char c : m_digits)
            n = n * 10 + static_cast<uint64_t>(c - '0');
        const int e = m_point - static_cast<int>(m_digits.size());
        if (e >= -22 && e <= 22) {
            const double v =
                e >= 0 ? static_cast<double>(n) * kPow10[e] : static_cast<double>(n) / kPow10[-e];
            return m_negative ? -v : v;
        }
    }
    std::string s = m_negative ? "-0." : "0.";
    s += m_digits;
    s += 'e';
    s += std::to_string(m_point);
    return std::strtod(s.c_str(), nullptr);
}

} // namespace sheet
