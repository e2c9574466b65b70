/*
 * Solves one cash-flow equation for the term asked for: pv*g + pmt*(1+rate*type)*(g-1)/rate + fv =
 * 0, where g is (1+rate)^nper. Payment, present value, future value and number of periods have
 * closed forms, with a separate branch for a zero rate, because the general form divides by it.
 * The rate itself and irr are found by iteration. ipmt and ppmt split the payment that pmt
 * computes into interest and the rest.
 */
#include "sheet/financial.h"

#include <cmath>

namespace sheet::financial {

namespace {

std::optional<double> finite(double d)
{
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

// Balance after nper periods; the identity every function here solves.
double futureValue(double rate, double nper, double pmt, double pv, int type)
{
    if (rate == 0.0)
        return -(pv + pmt * nper);
    const double g = std::pow(1.0 + rate, nper);
    return -(pv * g + pmt * (1.0 + rate * type) * (g - 1.0) / rate);
}

} // namespace

std::optional<double> pmt(double rate, double nper, double pv, double fv, int type)
{
    if (nper == 0.0)
        return std::nullopt;
    if (rate == 0.0)
        return finite(-(pv + fv) / nper);
    // With rate 0.1, nper 2, pv 1000 and fv 0, g is 1.21 and the payment is -121/0.21, about
    // -576.19.
    const double g = std::pow(1.0 + rate, nper);
    return finite(-(rate * (pv * g + fv)) / ((1.0 + rate * type) * (g - 1.0)));
}

std::optional<double> pv(double rate, double nper, double pmt, double fv, int type)
{
    if (rate == 0.0)
        return finite(-(fv + pmt * nper));
    const double g = std::pow(1.0 + rate, nper);
    return finite(-(fv + pmt * (1.0 + rate * type) * (g - 1.0) / rate) / g);
}

std::optional<double> fv(double rate, double nper, double pmt, double pv, int type)
{
    return finite(futureValue(rate, nper, pmt, pv, type));
}

std::optional<double> nper(double rate, double pmt, double pv, double fv, int type)
{
    if (rate == 0.0) {
        if (pmt == 0.0)
            return std::nullopt;
        return finite(-(pv + fv) / pmt);
    }
    if (rate <= -1.0)
        return std::nullopt;
    const double a = pmt * (1.0 + rate * type);
    // Solving the equation for g gives num/den, and the logarithms turn g into a count of periods.
    // For pv 1000 at 0.1 with payments of -50 the quotient is -50/50 = -1: the payments do not
    // cover the interest, so there is no answer.
    const double num = a - fv * rate;
    const double den = a + pv * rate;
    if (den == 0.0 || num / den <= 0.0)
        return std::nullopt;
    return finite(std::log(num / den) / std::log(1.0 + rate));
}

std::optional<double> rate(double nper, double pmt, double pv, double fv, int type, double guess)
{
    if (nper <= 0.0)
        return std::nullopt;
    // Newton's method on pv*(1+r)^n + pmt*(1+r*type)*((1+r)^n-1)/r + fv = 0.
    double r = guess;
    for (int i = 0; i < 100; ++i) {
        double y, dy;
        if (std::fabs(r) < 1e-10) {
            // Near zero use the limit forms to avoid dividing by r.
            y = pv + pmt * nper + fv;
            // From (1+r)^n = 1 + n*r + n*(n-1)/2*r^2 + ..., the slope of ((1+r)^n-1)/r at 0 is
            // n*(n-1)/2.
            dy = pv * nper + pmt * nper * (nper - 1.0) / 2.0 + pmt * type * nper;
        } else {
            const double g = std::pow(1.0 + r, nper);
            const double dg = nper * std::pow(1.0 + r, nper - 1.0);
            y = pv * g + pmt * (1.0 + r * type) * (g - 1.0) / r + fv;
            dy = pv * dg + pmt * type * (g - 1.0) / r +
                 pmt * (1.0 + r * type) * (dg * r - (g - 1.0)) / (r * r);
        }
        if (!std::isfinite(y) || !std::isfinite(dy) || dy == 0.0)
            return std::nullopt;
        const double next = r - y / dy;
        // At -1 or below, 1+r is zero or negative and the powers lose their meaning, so the search
        // gives up.
        if (!std::isfinite(next) || next <= -1.0)
            return std::nullopt;
        if (std::fabs(next - r) < 1e-12)
            return next;
        r = next;
    }
    return std::nullopt;
}

std::optional<double> ipmt(double rate, double per, double nper, double pv, double fv, int type)
{
    if (per < 1.0 || per > nper)
        return std::nullopt;
    const auto p = pmt(rate, nper, pv, fv, type);
    if (!p)
        return std::nullopt;
    // The amount that bears interest, with its sign turned as futureValue returns it. For pv 1000
    // at 0.1 over 2 periods, period 2 starts from -523.81, so its interest is -52.38. With type 1
    // the balance after per-2 periods lacks the payment made at the start of the next one, hence
    // the extra - *p.
    double interest;
    if (per == 1.0)
        interest = type == 1 ? 0.0 : -pv;
    else if (type == 1)
        interest = futureValue(rate, per - 2.0, *p, pv, 1) - *p;
    else
        interest = futureValue(rate, per - 1.0, *p, pv, 0);
    return finite(interest * rate);
}

std::optional<double> ppmt(double rate, double per, double nper, double pv, double fv, int type)
{
    const auto p = pmt(rate, nper, pv, fv, type);
    const auto i = ipmt(rate, per, nper, pv, fv, type);
    if (!p || !i)
        return std::nullopt;
    return finite(*p - *i);
}

std::optional<double> npv(double rate, std::span<const double> values)
{
    if (rate == -1.0)
        return std::nullopt;
    double sum = 0;
    double factor = 1.0;
    for (double v : values) {
        // Growing the factor before the division discounts the first value by one period: 110 and
        // 121 at 0.1 give 100 + 100 = 200.
        factor *= 1.0 + rate;
        sum += v / factor;
    }
    return finite(sum);
}

std::optional<double> irr(std::span<const double> values, double guess)
{
    bool positive = false, negative = false;
    for (double v : values) {
        positive |= v > 0;
        negative |= v < 0;
    }
    // With values of one sign the sum has no zero at any rate above -1.
    if (!positive || !negative)
        return std::nullopt;
    auto npv0 = [&](double r, double* derivative) {
        double y = 0, dy = 0;
        for (size_t t = 0; t < values.size(); ++t) {
            const double d = std::pow(1.0 + r, static_cast<double>(t));
            y += values[t] / d;
            dy -= static_cast<double>(t) * values[t] / (d * (1.0 + r));
        }
        if (derivative)
            *derivative = dy;
        return y;
    };
    double r = guess;
    for (int i = 0; i < 100; ++i) {
        double dy = 0;
        const double y = npv0(r, &dy);
        // Breaking out, rather than returning, hands the search over to the bisection below.
        if (!std::isfinite(y) || !std::isfinite(dy) || dy == 0.0)
            break;
        const double next = r - y / dy;
        if (!std::isfinite(next) || next <= -1.0)
            break;
        if (std::fabs(next - r) < 1e-12)
            return next;
        r = next;
    }
    // Newton wandered off: bisect where the value changes sign.
    double lo = -0.999999, hi = 10.0;
    double flo = npv0(lo, nullptr), fhi = npv0(hi, nullptr);
    if (!std::isfinite(flo) || !std::isfinite(fhi) || (flo > 0) == (fhi > 0))
        return std::nullopt;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        const double fm = npv0(mid, nullptr);
        // lo keeps the sign that flo had at the start, so the sign change stays between lo and hi.
        if ((fm > 0) == (flo > 0)) {
            lo = mid;
            flo = fm;
        } else {
            hi = mid;
        }
    }
    return (lo + hi) / 2;
}

} // namespace sheet::financial
