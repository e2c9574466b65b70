// Currency arithmetic: amounts held as whole ten-thousandths in 64 bits, so
// that sums and differences are exact and every product is rounded to four
// decimals (half to the even neighbour) when it becomes an amount again.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

class Currency
{
public:
    static constexpr int64_t kScale = 10000;
    // The largest amount: 922,337,203,685,477.5807.
    static constexpr double kMax = 922337203685477.5807;

    Currency() = default;
    // The nearest amount of four decimals; nothing for a value that is not
    // finite or does not fit.
    static std::optional<Currency> from(double value)
    {
        if (!std::isfinite(value) || std::fabs(value) > kMax)
            return std::nullopt;
        Currency c;
        c.m_units = static_cast<int64_t>(std::nearbyint(value * kScale));
        return c;
    }
    // As from(), 0 for a value that does not fit.
    static Currency of(double value) { return from(value).value_or(Currency()); }

    double toDouble() const { return static_cast<double>(m_units) / kScale; }
    int64_t units() const { return m_units; }

    // Sums and differences; nothing when the result does not fit.
    std::optional<Currency> plus(Currency o) const
    {
        int64_t u;
        if (__builtin_add_overflow(m_units, o.m_units, &u))
            return std::nullopt;
        return fromUnits(u);
    }
    std::optional<Currency> minus(Currency o) const
    {
        int64_t u;
        if (__builtin_sub_overflow(m_units, o.m_units, &u))
            return std::nullopt;
        return fromUnits(u);
    }
    auto operator<=>(const Currency&) const = default;

private:
    static Currency fromUnits(int64_t u)
    {
        Currency c;
        c.m_units = u;
        return c;
    }
    int64_t m_units = 0;
};
