#include "sheet/expr.h"

namespace sheet {

namespace {

// Owns the nodes of a compacted tree. Their argument lists point into the
// same block, so they are let go of before the nodes are destroyed.
struct CompactTree
{
    std::vector<Expr> nodes;
    ~CompactTree()
    {
        for (Expr& n : nodes) {
            for (auto& a : n.args)
                static_cast<void>(a.release());
        }
    }
};

size_t countNodes(const Expr& e)
{
    size_t n = 1;
    for (const auto& a : e.args)
        n += countNodes(*a);
    return n;
}

// Copies src and its arguments into nodes, depth first; nodes has room for
// all of them, so no node moves once placed.
Expr* place(std::vector<Expr>& nodes, Expr& src)
{
    Expr& dst = nodes.emplace_back();
    dst.kind = src.kind;
    dst.op = src.op;
    dst.number = src.number;
    dst.boolean = src.boolean;
    dst.error = src.error;
    dst.text = std::move(src.text);
    dst.sheet = src.sheet;
    dst.range = src.range;
    dst.isRange = src.isRange;
    dst.function = src.function;
    dst.args.reserve(src.args.size());
    for (auto& a : src.args)
        dst.args.emplace_back(place(nodes, *a));
    return &dst;
}

} // namespace

std::shared_ptr<const Expr> compactExpr(std::unique_ptr<Expr> tree)
{
    if (!tree)
        return nullptr;
    auto block = std::make_shared<CompactTree>();
    block->nodes.reserve(countNodes(*tree));
    const Expr* root = place(block->nodes, *tree);
    return std::shared_ptr<const Expr>(block, root);
}

} // namespace sheet
