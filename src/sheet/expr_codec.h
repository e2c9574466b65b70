// The binary form of a parsed formula, which workbook files keep beside the
// formula's text so that opening a workbook builds each tree straight from
// its bytes instead of parsing the text again.
//
// A tree is its node count (16 bits; formulas are at most 8192 characters
// long, and no node takes less than one of them), then its nodes depth first, each a kind byte and what that kind holds: a number's 8
// bytes, a text, a boolean or error byte, a reference's range flag, sheet
// and corners, an operator byte, a function's index in allFunctions() and
// its argument count, an array constant's shape; then its arguments.
#pragma once

#include "sheet/byte_reader.h"
#include "sheet/byte_writer.h"
#include "sheet/expr.h"

#include <memory>
#include <span>

namespace sheet {

struct FunctionInfo;

// The binary form of a tree: its node count, then its nodes.
void encodeExpr(const Expr& root, ByteWriter& out);

// A tree as files keep it: the length of its binary form (a varint), then
// the form; a length of 0 stands for no tree (a formula whose text does
// not parse).
void encodeStoredExpr(const ExprTree& tree, ByteWriter& out);
inline void encodeNoExpr(ByteWriter& out)
{
    out.varint(0);
}

// Reads what encodeStoredExpr wrote: the tree, or no tree for a length of
// 0. functions maps the file's function numbers to this program's
// functions (nullptr for a name it does not know, which then evaluates to
// #NAME? as a parsed unknown name does), and sameFunctions says whether
// that map is this program's own order, so that the form can be kept as it
// is; sheetCount bounds the sheet numbers of references. Bytes that
// describe no tree the formula parser could have made (a kind, operator or
// error out of range, a wrong count of arguments, a reference outside the
// sheets or their limits, an array constant of the wrong shape, nesting
// deeper than formulas may go) give no tree and leave the reader failed.
ExprTree decodeExpr(ByteReader& in, std::span<const FunctionInfo* const> functions,
                    int sheetCount, bool sameFunctions);

} // namespace sheet
