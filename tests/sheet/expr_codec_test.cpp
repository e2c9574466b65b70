// The binary form of parsed formulas that workbook files keep: what the
// parser makes comes back node for node, forms no parse could give are
// refused, and a file that numbers its functions otherwise is renumbered.
#include "sheet/expr_codec.h"
#include "sheet/formula_parser.h"
#include "sheet/functions.h"

#include <gtest/gtest.h>
#include <vector>

using sheet::ByteReader;
using sheet::ByteWriter;
using sheet::Expr;
using sheet::ExprTree;
using sheet::FunctionInfo;

namespace {

// Turns parsed formulas into their stored bytes, decodes them and compares the two trees, then
// gives the decoder hand-built bytes that it must accept or refuse. roundTrip() and expectSame()
// serve the first part, stored() and decodes() the second. A stored function number is a position,
// counted from 1, in the function table passed to the decoder, and 0 stands for an unknown name.
// ownFunctions() supplies that table in this program's order; a reordered copy plays the part of a
// file with another numbering.
ExprTree parsed(const QString& formula)
{
    // Other resolves to sheet 2 and any other name to 0, so 'Gone'!A1 below exercises a reference
    // whose sheet was not found.
    sheet::FormulaParser p([](QStringView name) { return name == u"Other" ? 2 : 0; });
    return sheet::compactExpr(p.parse(formula).expr);
}

// The entries are addresses inside the table of allFunctions(), not copies, because expectSame()
// compares functions by pointer.
std::vector<const FunctionInfo*> ownFunctions()
{
    std::vector<const FunctionInfo*> out;
    for (const FunctionInfo& f : sheet::allFunctions())
        out.push_back(&f);
    return out;
}

// The tree as a file keeps it, read back.
ExprTree roundTrip(const ExprTree& tree, bool* failed = nullptr)
{
    ByteWriter w;
    sheet::encodeStoredExpr(tree, w);
    ByteReader r(w.at(0), static_cast<size_t>(w.size()));
    ExprTree back = sheet::decodeExpr(r, ownFunctions(), 2, true);
    // Bytes left over count as failure too: a tree may look right although the decoder stopped
    // short of the end.
    if (failed)
        *failed = r.failed() || !r.atEnd();
    return back;
}

// Two trees are the same when every node holds the same.
void expectSame(const Expr& a, const Expr& b)
{
    // A failed ASSERT leaves only this call of the recursion, so the sibling nodes are still
    // compared.
    ASSERT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.op, b.op);
    EXPECT_EQ(a.boolean, b.boolean);
    EXPECT_EQ(a.error, b.error);
    EXPECT_EQ(a.isRange, b.isRange);
    EXPECT_EQ(a.columns, b.columns);
    EXPECT_EQ(a.sheet, b.sheet);
    EXPECT_EQ(a.range, b.range);
    if (a.kind == Expr::Kind::Call) {
        EXPECT_EQ(a.function, b.function);
    }
    if (a.kind == Expr::Kind::Number) {
        // -0.0 equals 0.0 under ==, so the sign is compared separately. The formula ={-0} depends
        // on it.
        EXPECT_EQ(std::signbit(a.number), std::signbit(b.number));
        EXPECT_EQ(a.number, b.number);
    }
    EXPECT_EQ(a.text.get(), b.text.get());
    // The sizes must agree before the loop, which indexes b.args by the length of a.args.
    ASSERT_EQ(a.args.size(), b.args.size());
    for (size_t i = 0; i < a.args.size(); ++i)
        expectSame(*a.args[i], *b.args[i]);
}

TEST(ExprCodec, EveryKindOfNodeComesBackAsParsed)
{
    const char* formulas[] = {
        "=1.05*A1+B2/3-2^-1",
        "=\"Ünïcode \"\"quoted\"\"\"&C3",
        "=TRUE<>FALSE",
        "=#DIV/0!",
        "=-A1%",
        "=+B4>=7",
        "=SUM($A$1:B9,Other!C2:D4,'Gone'!A1)",
        "=PMT(0.06/12,360,,1)",
        "=NOSUCHFUNCTION(1)",
        "=IF(A1<=0,{1,2;3,-4},{\"a\",TRUE,#N/A})",
        "=A1:A1",
        "={-0}",
        "=((((((((((1))))))))))+2",
    };
    for (const char* f : formulas) {
        SCOPED_TRACE(f);
        const ExprTree tree = parsed(QString::fromUtf8(f));
        ASSERT_TRUE(tree);
        // Starts as true, so the check below passes only if roundTrip() has really set it.
        bool failed = true;
        const ExprTree back = roundTrip(tree, &failed);
        ASSERT_TRUE(back);
        EXPECT_FALSE(failed);
        expectSame(*tree, *back);
        EXPECT_EQ(back.storedForm(), tree.storedForm());
    }
}

// A stored tree of the nodes given (the count in front is computed unless
// given).
QByteArray stored(const std::vector<uint8_t>& nodes, int count)
{
    // The form is a 16-bit node count followed by the nodes, and its length in bytes goes in front
    // as a varint. For the single number 1.0 the nodes take 9 bytes, so the length is 11.
    ByteWriter form;
    form.u16(static_cast<uint16_t>(count));
    for (uint8_t b : nodes)
        form.u8(b);
    ByteWriter w;
    w.varint(static_cast<uint64_t>(form.size()));
    w.bytes(form.at(0), form.size());
    return w.take();
}

bool decodes(const QByteArray& bytes)
{
    ByteReader r(bytes.constData(), static_cast<size_t>(bytes.size()));
    const ExprTree t = sheet::decodeExpr(r, ownFunctions(), 2, true);
    return t && !r.failed() && r.atEnd();
}

uint8_t kind(Expr::Kind k)
{
    return static_cast<uint8_t>(k);
}

TEST(ExprCodec, FormsNoParseCouldGiveAreRefused)
{
    using K = Expr::Kind;
    const uint8_t num = kind(K::Number), ref = kind(K::Reference), bin = kind(K::Binary);
    // After the kind come the eight bytes of the double, lowest first: 0x3FF0000000000000 is 1.0.
    // The case that is not finite ends in 0x7F instead and gives infinity.
    const std::vector<uint8_t> one = {num, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}; // 1.0
    auto cat = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> out;
        for (const auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const std::vector<uint8_t> a1 = {ref, 0, 1, 1, 1}; // own sheet, A1
    // The offset in the table plus one, since 0 is taken by unknown names.
    const auto pmt = static_cast<uint8_t>(sheet::findFunction(u"PMT") - sheet::allFunctions().data() + 1);
    const auto past = static_cast<uint8_t>(sheet::allFunctions().size() + 1);
    // A number of 0x80 or more would need two varint bytes, and the cases below, which write one,
    // would then test something else.
    ASSERT_LT(past, 0x80); // function numbers of one byte as varints

    struct Case
    {
        const char* what;
        std::vector<uint8_t> nodes;
        int count;
        bool good;
    };
    // Nodes are written parent first, and the count includes the parent: a sum of two has 3. A
    // reference holds kind, range flag, sheet, row and column, and a range adds its last row and
    // column. In the column case the varint 0x81 0x80 0x01 is 16384 + 0 + 1 = 16385, one past the
    // last column.
    const Case cases[] = {
        {"a number", one, 1, true},
        {"a cell", a1, 1, true},
        {"a sum of two", cat({{bin, 0}, one, a1}), 3, true},
        {"PMT of three", cat({{kind(K::Call), pmt, 3}, one, one, one}), 4, true},
        {"a call of an unknown name", cat({{kind(K::Call), 0, 1}, one}), 2, true},
        {"a kind past the last", {13}, 1, false},
        {"an operator past the last", cat({{bin, 12}, one, one}), 3, false},
        {"an operator short of an operand", cat({{bin, 0}, one}), 2, false},
        {"more nodes counted than given", one, 2, false},
        {"fewer nodes counted than given", cat({{bin, 0}, one, one}), 2, false},
        {"no node at all", {}, 0, false},
        {"an error code of 0", {kind(K::Error), 0}, 1, false},
        {"an error code past #N/A", {kind(K::Error), 8}, 1, false},
        {"a boolean of 2", {kind(K::Boolean), 2}, 1, false},
        {"a number that is not finite", {num, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F}, 1, false},
        {"row 0", {ref, 0, 1, 0, 1}, 1, false},
        {"a column past the last", {ref, 0, 1, 1, 0x81, 0x80, 0x01}, 1, false},
        {"a sheet past the last", {ref, 0, 4, 1, 1}, 1, false},
        {"a range ending before it starts", {ref, 1, 1, 5, 1, 4, 1}, 1, false},
        {"a range flag of 2", {ref, 2, 1, 1, 1}, 1, false},
        {"PMT of one", cat({{kind(K::Call), pmt, 1}, one}), 2, false},
        {"a function number past the table", cat({{kind(K::Call), past, 1}, one}), 2, false},
        {"an argument left out, alone", {kind(K::Missing)}, 1, false},
        {"an argument left out of an operator", cat({{bin, 0}, one, {kind(K::Missing)}}), 3,
         false},
        {"an array of no columns", cat({{kind(K::Array), 0, 0, 1}, one}), 2, false},
        {"an array not filling its rows", cat({{kind(K::Array), 2, 0, 3}, one, one, one}), 4,
         false},
        {"an array holding a cell", cat({{kind(K::Array), 1, 0, 1}, a1}), 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodes(stored(c.nodes, c.count)), c.good) << c.what;

    // Bytes left over after the tree, and a length past the end.
    QByteArray extra = stored(one, 1);
    // The length goes from 11 to 12 to take in the appended zero, so the extra byte lies inside
    // the form but behind its only node.
    extra[0] = static_cast<char>(extra[0] + 1);
    extra.append('\0');
    EXPECT_FALSE(decodes(extra));
    QByteArray cut = stored(one, 1);
    // The length still says 11, but only 10 bytes follow.
    cut.chop(1);
    EXPECT_FALSE(decodes(cut));

    // Nesting deeper than a formula may go.
    std::vector<uint8_t> deep(300, kind(K::Negate));
    // 300 negations and one number make 301 nodes, so the count is right and only the depth can be
    // the reason for refusal.
    deep.insert(deep.end(), one.begin(), one.end());
    EXPECT_FALSE(decodes(stored(deep, 301)));
}

TEST(ExprCodec, AFileThatNumbersItsFunctionsOtherwiseIsRenumbered)
{
    const ExprTree tree = parsed("=MAX(SUM(A1:A3),2)");
    ByteWriter w;
    sheet::encodeStoredExpr(tree, w);
    // The file numbers MAX as this program numbers SUM, and the other way.
    const FunctionInfo* maxFn = sheet::findFunction(u"MAX");
    const FunctionInfo* sum = sheet::findFunction(u"SUM");
    std::vector<const FunctionInfo*> theirs = ownFunctions();
    const auto ri = static_cast<size_t>(maxFn - sheet::allFunctions().data());
    const auto si = static_cast<size_t>(sum - sheet::allFunctions().data());
    // After the swap, the number stored for MAX leads to SUM and the number stored for SUM leads
    // to MAX.
    std::swap(theirs[ri], theirs[si]);
    ByteReader r(w.at(0), static_cast<size_t>(w.size()));
    const ExprTree read = sheet::decodeExpr(r, theirs, 1, false);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->function, sum);
    EXPECT_EQ(read->args[0]->function, maxFn);
    // What is kept is in this program's numbering: read with it, the same.
    ByteWriter again;
    sheet::encodeStoredExpr(read, again);
    ByteReader r2(again.at(0), static_cast<size_t>(again.size()));
    const ExprTree kept = sheet::decodeExpr(r2, ownFunctions(), 1, true);
    ASSERT_TRUE(kept);
    expectSame(*read, *kept);
    // The two function numbers have changed places, so the bytes kept must differ from those first
    // written.
    EXPECT_NE(read.storedForm(), tree.storedForm());
}

} // namespace
