// Conversion of a fractional result to a whole number the way the program
// does it everywhere: to the nearest integer, a half going to the even
// neighbour (2.5 -> 2, 3.5 -> 4); nothing when the result does not fit.
#pragma once

#include <cmath>
#include <limits>
#include <optional>

template <typename T> std::optional<T> roundHalfEven(double v)
{
    // nearbyint rounds in the current mode, which is to-nearest-even unless
    // someone changed it; the program never does.
    const double r = std::nearbyint(v);
    if (!std::isfinite(r) || r < double(std::numeric_limits<T>::min()) ||
        r > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return T(r);
}
