// A number as decimal digits, cut to 15 significant figures the way the
// spreadsheet sees numbers, so that rounding works on what the user sees
// (2.675 rounds to 2.68, not to the 2.67 that its binary form would give).
#pragma once

#include <string>

namespace sheet {

class Decimal
{
public:
    static Decimal fromDouble(double d, int significant = 15);

    bool negative() const { return m_negative; }
    bool isZero() const { return m_digits.empty(); }
    // Rounds half away from zero to `places` digits after the point
    // (negative places round to tens, hundreds, ...).
    void roundToFraction(int places);
    // Cuts (toward zero) or raises (away from zero) to `places` digits.
    void truncateToFraction(int places);
    void roundUpToFraction(int places);
    // Digits before the point ("" for a number below 1).
    std::string integerDigits() const;
    // Exactly n digits after the point, zero padded.
    std::string fractionDigits(int n) const;
    // Number of digits before the point (may be 0 or negative for 0.00x).
    int pointPosition() const { return m_point; }
    const std::string& digits() const { return m_digits; }
    double toDouble() const;

private:
    void trim();
    bool m_negative = false;
    std::string m_digits; // significant digits, no leading or trailing zeros
    int m_point = 0;      // value = 0.<digits> * 10^m_point
};

} // namespace sheet
