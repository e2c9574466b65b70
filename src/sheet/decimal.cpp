#include "sheet/decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sheet {

Decimal Decimal::fromDouble(double d, int significant)
{
    Decimal r;
    if (d == 0.0 || !std::isfinite(d))
        return r;
    r.m_negative = d < 0;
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
    std::string s = m_negative ? "-0." : "0.";
    s += m_digits;
    s += 'e';
    s += std::to_string(m_point);
    return std::strtod(s.c_str(), nullptr);
}

} // namespace sheet
