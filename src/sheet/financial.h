// Time-value-of-money arithmetic behind PMT, PV, FV, NPER, RATE, IPMT,
// PPMT, NPV and IRR. Cash paid out is negative, cash received positive;
// `type` 1 means payments at the start of each period. An empty result
// means the inputs have no answer (#NUM!).
#pragma once

#include <optional>
#include <span>

namespace sheet::financial {

std::optional<double> pmt(double rate, double nper, double pv, double fv, int type);
std::optional<double> pv(double rate, double nper, double pmt, double fv, int type);
std::optional<double> fv(double rate, double nper, double pmt, double pv, int type);
std::optional<double> nper(double rate, double pmt, double pv, double fv, int type);
std::optional<double> rate(double nper, double pmt, double pv, double fv, int type, double guess);
std::optional<double> ipmt(double rate, double per, double nper, double pv, double fv, int type);
std::optional<double> ppmt(double rate, double per, double nper, double pv, double fv, int type);
// Values at the ends of periods 1, 2, ...
std::optional<double> npv(double rate, std::span<const double> values);
// Values at periods 0, 1, ...; needs a payment and a receipt.
std::optional<double> irr(std::span<const double> values, double guess);

} // namespace sheet::financial
