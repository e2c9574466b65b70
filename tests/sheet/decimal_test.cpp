// Decimal digits of doubles agree with the C library's conversions: the
// digits of "%.14e" and the value strtod reads back, for numbers of every
// size, halfway cases included.
#include "sheet/decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

struct Reference
{
    std::string digits; // significant digits, trailing zeros removed
    int point = 0;      // value = 0.<digits> * 10^point
};

Reference printfDigits(double d, int significant)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(d));
    const std::string s(buf);
    const auto e = s.find('e');
    Reference r;
    r.digits.push_back(s[0]);
    for (size_t i = 2; i < e; ++i)
        r.digits.push_back(s[i]);
    r.point = std::atoi(s.c_str() + e + 1) + 1;
    while (!r.digits.empty() && r.digits.back() == '0')
        r.digits.pop_back();
    return r;
}

double strtodOf(const sheet::Decimal& d)
{
    std::string s = d.negative() ? "-0." : "0.";
    s += d.digits();
    s += 'e';
    s += std::to_string(d.pointPosition());
    return std::strtod(s.c_str(), nullptr);
}

void expectLikeLibrary(double x, int significant = 15)
{
    if (x == 0) {
        EXPECT_TRUE(sheet::Decimal::fromDouble(x, significant).isZero());
        return;
    }
    const sheet::Decimal d = sheet::Decimal::fromDouble(x, significant);
    const Reference r = printfDigits(x, significant);
    ASSERT_EQ(d.digits(), r.digits) << x;
    ASSERT_EQ(d.pointPosition(), r.point) << x;
    ASSERT_EQ(d.negative(), x < 0) << x;
    const double back = d.toDouble();
    const double expected = strtodOf(d);
    ASSERT_EQ(std::memcmp(&back, &expected, sizeof back), 0) << x;
}

TEST(DecimalTest, DigitsAndValueMatchTheLibraryForRandomNumbersOfEverySize)
{
    std::mt19937_64 gen(20261222);
    // Uniform over the bit patterns: every exponent the format has.
    for (int i = 0; i < 100000; ++i) {
        uint64_t bits = gen();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x) || x == 0)
            continue;
        expectLikeLibrary(x);
    }
    // The sizes money and rates have, where the fast paths are taken.
    std::uniform_real_distribution<double> exponent(-9, 16);
    std::uniform_real_distribution<double> sign(-1, 1);
    for (int i = 0; i < 200000; ++i) {
        const double x = std::pow(10.0, exponent(gen)) * (sign(gen) < 0 ? -1 : 1);
        expectLikeLibrary(x);
        expectLikeLibrary(std::round(x * 100) / 100); // two decimals, as currency
    }
}

TEST(DecimalTest, HalfwayCasesAndCarriesRoundAsTheLibraryDoes)
{
    const double cases[] = {
        1234567890123465.0, // exact tie at the 15th digit: to even
        1234567890123475.0,
        9999999999999995.0, // carries into a new digit
        999999999999999.5,  // 0.5 past 15 digits
        0.5,
        2.5,
        2.675,
        1e22,
        1e23,
        123456789012345678e10,
        5e-324, // the smallest subnormal
        1.7976931348623157e308,
        0.1,
        1.0 / 3.0,
    };
    for (double x : cases) {
        expectLikeLibrary(x);
        expectLikeLibrary(-x);
        for (int significant : {1, 2, 7, 16, 17})
            expectLikeLibrary(x, significant);
    }
}

TEST(DecimalTest, RoundingWorksOnTheDigitsAUserSees)
{
    struct Case
    {
        double value;
        int places;
        double nearest;
    };
    const Case cases[] = {
        {2.675, 2, 2.68},      // binary 2.67499999... still rounds up
        {1.005, 2, 1.01},      //
        {-2.5, 0, -3},         // half away from zero
        {1234.5678, -2, 1200}, // tens and hundreds
        {0.000123456, 6, 0.000123},
        {99999.995, 2, 100000},
    };
    for (const Case& c : cases) {
        sheet::Decimal d = sheet::Decimal::fromDouble(c.value);
        d.roundToFraction(c.places);
        EXPECT_EQ(d.toDouble(), c.nearest) << c.value << " at " << c.places;
    }
}

} // namespace
