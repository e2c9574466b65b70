// The condition of COUNTIF and SUMIF: a value to match, or a text such as
// ">=100", "<>x" or "a*" (wildcards * and ?, ~ to escape them).
#pragma once

#include "sheet/value.h"

namespace sheet {

class Criteria
{
public:
    explicit Criteria(const Value& criterion);
    bool matches(const Value& v) const;
    bool matchesEmpty() const { return matches(Value()); }

    // Wildcard match without regard to case.
    static bool wildcardMatch(QStringView pattern, QStringView text);

private:
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
    Op m_op = Op::Eq;
    Value m_operand;
    bool m_wildcards = false;
};

} // namespace sheet
