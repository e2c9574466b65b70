#include "sheet/dependency_graph.h"

#include <algorithm>
#include <unordered_set>

namespace sheet {

void DependencyGraph::set(uint64_t formula, Precedents precedents)
{
    remove(formula);
    std::sort(precedents.cells.begin(), precedents.cells.end());
    precedents.cells.erase(std::unique(precedents.cells.begin(), precedents.cells.end()),
                           precedents.cells.end());
    for (uint64_t c : precedents.cells)
        m_cellDependents[c].push_back(formula);
    for (const auto& r : precedents.ranges)
        m_rangeDependents[r.sheet].push_back({r.range, formula});
    m_precedents.emplace(formula, std::move(precedents));
}

void DependencyGraph::remove(uint64_t formula)
{
    auto it = m_precedents.find(formula);
    if (it == m_precedents.end())
        return;
    for (uint64_t c : it->second.cells) {
        auto d = m_cellDependents.find(c);
        if (d == m_cellDependents.end())
            continue;
        std::erase(d->second, formula);
        if (d->second.empty())
            m_cellDependents.erase(d);
    }
    for (const auto& r : it->second.ranges) {
        auto d = m_rangeDependents.find(r.sheet);
        if (d == m_rangeDependents.end())
            continue;
        std::erase_if(d->second, [&](const RangeDependent& rd) { return rd.formula == formula; });
        if (d->second.empty())
            m_rangeDependents.erase(d);
    }
    m_precedents.erase(it);
}

void DependencyGraph::clear()
{
    m_precedents.clear();
    m_cellDependents.clear();
    m_rangeDependents.clear();
}

std::vector<uint64_t> DependencyGraph::formulas() const
{
    std::vector<uint64_t> r;
    r.reserve(m_precedents.size());
    for (const auto& [k, p] : m_precedents)
        r.push_back(k);
    std::sort(r.begin(), r.end());
    return r;
}

std::vector<uint64_t> DependencyGraph::affected(const std::vector<uint64_t>& changed) const
{
    std::unordered_set<uint64_t> seen;
    std::vector<uint64_t> out;
    std::vector<uint64_t> stack;
    for (uint64_t c : changed) {
        if (isFormula(c) && seen.insert(c).second)
            out.push_back(c);
        stack.push_back(c);
    }
    while (!stack.empty()) {
        const uint64_t c = stack.back();
        stack.pop_back();
        forEachDependent(c, [&](uint64_t d) {
            if (seen.insert(d).second) {
                out.push_back(d);
                stack.push_back(d);
            }
        });
    }
    return out;
}

DependencyGraph::Schedule DependencyGraph::schedule(const std::vector<uint64_t>& formulas) const
{
    const size_t n = formulas.size();
    std::unordered_map<uint64_t, size_t> index;
    index.reserve(n * 2);
    for (size_t i = 0; i < n; ++i)
        index.emplace(formulas[i], i);

    // Edges from each formula to the formulas that read it.
    std::vector<std::vector<size_t>> out(n);
    std::vector<size_t> indegree(n, 0);
    for (size_t i = 0; i < n; ++i) {
        forEachDependent(formulas[i], [&](uint64_t d) {
            auto it = index.find(d);
            if (it == index.end())
                return;
            out[i].push_back(it->second);
            ++indegree[it->second];
        });
    }

    Schedule s;
    s.order.reserve(n);
    std::vector<char> done(n, 0);
    auto kahn = [&](std::vector<size_t>& deg, const std::vector<char>& active) {
        std::vector<size_t> queue;
        for (size_t i = 0; i < n; ++i) {
            if (active[i] && deg[i] == 0)
                queue.push_back(i);
        }
        for (size_t q = 0; q < queue.size(); ++q) {
            const size_t i = queue[q];
            done[i] = 1;
            s.order.push_back(formulas[i]);
            for (size_t j : out[i]) {
                if (active[j] && --deg[j] == 0)
                    queue.push_back(j);
            }
        }
    };
    std::vector<char> all(n, 1);
    kahn(indegree, all);
    if (s.order.size() == n)
        return s;

    // What is left lies on a cycle or downstream of one. Strongly connected
    // components (iterative Tarjan) tell the two apart.
    std::vector<char> rest(n, 0);
    for (size_t i = 0; i < n; ++i)
        rest[i] = !done[i];
    constexpr size_t kUnvisited = static_cast<size_t>(-1);
    std::vector<size_t> order(n, kUnvisited), low(n, 0);
    std::vector<char> onStack(n, 0), cyclic(n, 0);
    std::vector<size_t> stack;
    size_t counter = 0;
    struct Frame
    {
        size_t node;
        size_t edge;
    };
    std::vector<Frame> call;
    for (size_t root = 0; root < n; ++root) {
        if (!rest[root] || order[root] != kUnvisited)
            continue;
        call.push_back({root, 0});
        order[root] = low[root] = counter++;
        stack.push_back(root);
        onStack[root] = 1;
        while (!call.empty()) {
            Frame& f = call.back();
            const size_t v = f.node;
            if (f.edge < out[v].size()) {
                const size_t w = out[v][f.edge++];
                if (!rest[w])
                    continue;
                if (w == v) {
                    cyclic[v] = 1;
                } else if (order[w] == kUnvisited) {
                    order[w] = low[w] = counter++;
                    stack.push_back(w);
                    onStack[w] = 1;
                    call.push_back({w, 0});
                } else if (onStack[w]) {
                    low[v] = std::min(low[v], order[w]);
                }
                continue;
            }
            if (low[v] == order[v]) {
                size_t count = 0;
                size_t w;
                std::vector<size_t> members;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[w] = 0;
                    members.push_back(w);
                    ++count;
                } while (w != v);
                if (count > 1) {
                    for (size_t m : members)
                        cyclic[m] = 1;
                }
            }
            call.pop_back();
            if (!call.empty())
                low[call.back().node] = std::min(low[call.back().node], low[v]);
        }
    }

    std::vector<char> downstream(n, 0);
    std::vector<size_t> deg(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (!rest[i])
            continue;
        if (cyclic[i])
            s.cyclic.push_back(formulas[i]);
        else
            downstream[i] = 1;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!downstream[i])
            continue;
        for (size_t j : out[i]) {
            if (downstream[j])
                ++deg[j];
        }
    }
    kahn(deg, downstream);
    return s;
}

} // namespace sheet
