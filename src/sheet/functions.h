// The table of worksheet functions that formulas may call.
#pragma once

#include "sheet/value.h"

#include <QStringView>
#include <memory>
#include <span>
#include <vector>

namespace sheet {

class Evaluator;
struct Expr;

using ArgList = std::span<const std::unique_ptr<Expr>>;

struct FunctionInfo
{
    const char* name;
    int minArgs;
    int maxArgs; // -1: any number
    Value (*impl)(Evaluator&, ArgList);
};

// The function of that name (any case), or nullptr.
const FunctionInfo* findFunction(QStringView name);
// Every function, in name order.
std::span<const FunctionInfo> allFunctions();

} // namespace sheet
