// Turns formula source text into an expression tree, with the spreadsheet's
// grammar and operator precedence.
#pragma once

#include "sheet/expr.h"

#include <QString>
#include <functional>
#include <memory>

namespace sheet {

struct ParseResult
{
    std::unique_ptr<Expr> expr; // null when the text is not a formula
    QString error;              // what is wrong, when expr is null
};

class FormulaParser
{
public:
    // Maps a sheet name to its number (from 1), or 0 when no sheet has it.
    using SheetResolver = std::function<int(QStringView)>;

    // Longest formula accepted, and the deepest nesting of operators and calls.
    static constexpr int kMaxLength = 8192;
    static constexpr int kMaxDepth = 200;

    explicit FormulaParser(SheetResolver resolver = {});
    // Parses the text after the leading "=" (a leading "=" is skipped if present).
    ParseResult parse(QStringView formula) const;

private:
    SheetResolver m_resolver;
};

} // namespace sheet
