/*
 * Keeps track of which cells and ranges each formula reads, finds the formulas a change reaches
 * and puts them in calculation order. Formulas are handled by small ids that index m_nodes and are
 * reused after removal, while callers see 64-bit keys. set() and remove() keep each node in step
 * with two reverse indexes, one by cell and one by sheet for ranges, and the queries walk from a
 * cell to its readers. The schedule functions all end in scheduleIds(), and the schedule of the
 * whole graph is cached until the next change. The affected and schedule queries are const but
 * write shared marks and positions, so two of them must not run on one graph at once.
 */
#include "sheet/dependency_graph.h"

#include <algorithm>
#include <functional>

namespace sheet {

// Must follow each change to nodes or edges. It empties m_all in place, so a reference obtained
// from scheduleAll() does not keep its contents past the next set(), remove() or clear().
void DependencyGraph::changedShape()
{
    ++m_version;
    m_allValid = false;
    m_all = {};
}

void DependencyGraph::set(uint64_t formula, const Precedents& precedents)
{
    // One lookup: a formula seen before keeps its id.
    Id& id = m_idOf[{formula}].id;
    if (id != kNoId) {
        // The old reverse entries are found through the node's own lists, so this has to come
        // before those lists are overwritten below.
        unlink(id);
    } else if (!m_free.empty()) {
        id = m_free.back();
        m_free.pop_back();
    } else {
        id = static_cast<Id>(m_nodes.size());
        m_nodes.emplace_back();
    }
    Node& n = m_nodes[id];
    n.key = formula;
    n.cells.clear();
    n.cells.reserve(static_cast<uint32_t>(precedents.cells.size()));
    for (uint64_t c : precedents.cells)
        n.cells.push_back(c);
    // A cell read twice, as in =A1+A1, should stand here once, so that the formula gets one
    // reverse entry for it.
    std::sort(n.cells.data(), n.cells.data() + n.cells.size());
    n.cells.erase_duplicates();
    n.rangeSheets.clear();
    for (const auto& r : precedents.ranges) {
        m_rangeDependents[r.sheet].push_back({r.range, id});
        // One entry per sheet is enough, however many ranges lie on it: unlink() drops all of the
        // formula's ranges on a sheet in one pass.
        if (std::find(n.rangeSheets.begin(), n.rangeSheets.end(), r.sheet) == n.rangeSheets.end())
            n.rangeSheets.push_back(r.sheet);
    }
    for (uint64_t c : n.cells)
        m_cellDependents[{c}].push_back(id);
    n.live = true;
    changedShape();
}

// Takes the formula out of both reverse indexes but leaves the node's own lists as they are; the
// caller then refills or resets them. Entries left without readers are erased, so the indexes do
// not grow with cells that are no longer read.
void DependencyGraph::unlink(Id id)
{
    Node& n = m_nodes[id];
    for (uint64_t c : n.cells) {
        auto d = m_cellDependents.find({c});
        if (d == m_cellDependents.end())
            continue;
        d.value().erase(id);
        if (d.value().empty())
            m_cellDependents.erase(d);
    }
    for (int sheet : n.rangeSheets) {
        auto d = m_rangeDependents.find(sheet);
        if (d == m_rangeDependents.end())
            continue;
        std::erase_if(d->second, [&](const RangeDependent& rd) { return rd.formula == id; });
        if (d->second.empty())
            m_rangeDependents.erase(d);
    }
}

void DependencyGraph::remove(uint64_t formula)
{
    auto it = m_idOf.find({formula});
    if (it == m_idOf.end())
        return;
    const Id id = it.value().id;
    unlink(id);
    // The slot stays in m_nodes, since removing it would shift the ids of other formulas; the id
    // goes to the free list for set() to hand out again.
    m_nodes[id] = Node{};
    m_free.push_back(id);
    m_idOf.erase(it);
    changedShape();
}

void DependencyGraph::reserve(size_t more)
{
    // Called once a sheet, a file's sheets after one another: grow by at
    // least twice, so that the table is not made again for every sheet.
    const auto wanted = static_cast<qsizetype>(m_idOf.size() + more);
    if (wanted <= m_idOf.capacity())
        return;
    // With 1000 formulas, room for 1024 and 100 more to come, wanted is 1100 and the table is
    // given room for 2000.
    const qsizetype room = std::max(wanted, 2 * m_idOf.size());
    m_nodes.reserve(static_cast<size_t>(room));
    m_idOf.reserve(room);
    // Formulas mostly read as many cells as there are formulas.
    if (m_cellDependents.capacity() < room)
        m_cellDependents.reserve(std::max(room, 2 * m_cellDependents.size()));
}

void DependencyGraph::clear()
{
    m_nodes.clear();
    // The free ids must go together with the nodes, or set() would hand out an id beyond the end
    // of m_nodes.
    m_free.clear();
    m_idOf.clear();
    m_cellDependents.clear();
    m_rangeDependents.clear();
    m_mark.clear();
    m_position.clear();
    changedShape();
}

std::vector<uint64_t> DependencyGraph::formulas() const
{
    std::vector<uint64_t> r;
    r.reserve(m_idOf.size());
    for (auto it = m_idOf.cbegin(); it != m_idOf.cend(); ++it)
        r.push_back(it.key().key);
    std::sort(r.begin(), r.end());
    return r;
}

// Starts a fresh set of marks without clearing the old ones: an id counts as marked only if its
// mark equals the returned number. Each call therefore ends the previous round, whose marks and
// positions may no longer be used.
uint32_t DependencyGraph::newRound() const
{
    if (m_mark.size() < m_nodes.size()) {
        m_mark.resize(m_nodes.size(), 0);
        m_position.resize(m_nodes.size(), 0);
    }
    if (++m_round == 0) {
        // The counter wrapped: old marks could look current again.
        std::fill(m_mark.begin(), m_mark.end(), 0);
        m_round = 1;
    }
    return m_round;
}

// Follows readers of readers from the changed cells. Changed cells that hold formulas are included
// themselves. A formula is marked when first met, so it appears once and a cycle cannot keep the
// walk going. With B1 =A1 and C1 =B1, a change of A1 gives B1, then C1. The result is in order of
// discovery, which is not a calculation order.
std::vector<DependencyGraph::Id>
DependencyGraph::affectedIds(const std::vector<uint64_t>& changed) const
{
    const uint32_t round = newRound();
    std::vector<Id> out;
    std::vector<uint64_t> stack;
    for (uint64_t c : changed) {
        if (auto it = m_idOf.constFind({c});
            it != m_idOf.constEnd() && m_mark[it.value().id] != round) {
            m_mark[it.value().id] = round;
            out.push_back(it.value().id);
        }
        stack.push_back(c);
    }
    while (!stack.empty()) {
        const uint64_t c = stack.back();
        stack.pop_back();
        forEachDependentId(c, [&](Id d) {
            if (m_mark[d] != round) {
                m_mark[d] = round;
                out.push_back(d);
                stack.push_back(m_nodes[d].key);
            }
        });
    }
    return out;
}

std::vector<uint64_t> DependencyGraph::affected(const std::vector<uint64_t>& changed) const
{
    std::vector<uint64_t> r;
    for (Id id : affectedIds(changed))
        r.push_back(m_nodes[id].key);
    return r;
}

// Keys that are not formulas in the graph are skipped, and readers of the given formulas are not
// added.
DependencyGraph::Schedule DependencyGraph::schedule(const std::vector<uint64_t>& formulas) const
{
    std::vector<Id> ids;
    ids.reserve(formulas.size());
    for (uint64_t k : formulas) {
        if (auto it = m_idOf.constFind({k}); it != m_idOf.constEnd())
            ids.push_back(it.value().id);
    }
    return scheduleIds(ids);
}

DependencyGraph::Schedule
DependencyGraph::scheduleAffected(const std::vector<uint64_t>& changed) const
{
    return scheduleIds(affectedIds(changed));
}

const DependencyGraph::Schedule& DependencyGraph::scheduleAll() const
{
    if (!m_allValid) {
        std::vector<Id> ids;
        ids.reserve(m_idOf.size());
        // Freed slots are still in m_nodes, hence the test of live.
        for (Id id = 0; id < m_nodes.size(); ++id) {
            if (m_nodes[id].live)
                ids.push_back(id);
        }
        m_all = scheduleIds(std::move(ids));
        m_allValid = true;
    }
    return m_all;
}

DependencyGraph::Schedule DependencyGraph::scheduleIds(std::vector<Id> ids) const
{
    // Positions in key order: the order among formulas that do not depend
    // on each other.
    std::sort(ids.begin(), ids.end(),
              [this](Id a, Id b) { return m_nodes[a].key < m_nodes[b].key; });
    const size_t n = ids.size();
    const uint32_t round = newRound();
    for (size_t i = 0; i < n; ++i) {
        m_mark[ids[i]] = round;
        m_position[ids[i]] = static_cast<uint32_t>(i);
    }
    auto keyOf = [&](size_t i) { return m_nodes[ids[i]].key; };

    // Edges from each formula to the formulas that read it, as one array
    // filled in order of i: the edges of i are edge[first[i]] ..
    // edge[first[i + 1] - 1].
    std::vector<size_t> edge;
    std::vector<size_t> first(n + 1, 0);
    std::vector<size_t> indegree(n, 0);
    for (size_t i = 0; i < n; ++i) {
        forEachDependentId(keyOf(i), [&](Id d) {
            // Readers outside the given set are left out; their m_position may be left over from
            // an earlier round.
            if (m_mark[d] != round)
                return;
            const uint32_t j = m_position[d];
            edge.push_back(j);
            // Counted per edge, so a reader reported twice is also counted down twice in kahn.
            ++indegree[j];
        });
        // If three formulas have 2, 0 and 1 edges, first becomes 0, 2, 2, 3.
        first[i + 1] = edge.size();
    }
    struct Edges
    {
        const size_t* b;
        const size_t* e;
        const size_t* begin() const { return b; }
        const size_t* end() const { return e; }
        size_t size() const { return static_cast<size_t>(e - b); }
        size_t operator[](size_t k) const { return b[k]; }
    };
    auto out = [&](size_t i) { return Edges{edge.data() + first[i], edge.data() + first[i + 1]}; };

    Schedule s;
    s.order.reserve(n);
    std::vector<char> done(n, 0);
    // Of the formulas that are ready, the first in key order goes next: a
    // sheet is worked through top to bottom instead of a row of every sheet
    // at a time, so what a formula reads is still in the cache.
    auto kahn = [&](std::vector<size_t>& deg, const std::vector<char>& active) {
        std::vector<size_t> ready;
        for (size_t i = 0; i < n; ++i) {
            if (active[i] && deg[i] == 0)
                ready.push_back(i);
        }
        // The standard heap keeps the largest element in front; comparing with greater brings the
        // smallest position there instead.
        const auto later = std::greater<size_t>();
        std::make_heap(ready.begin(), ready.end(), later);
        while (!ready.empty()) {
            std::pop_heap(ready.begin(), ready.end(), later);
            const size_t i = ready.back();
            ready.pop_back();
            done[i] = 1;
            s.order.push_back(keyOf(i));
            for (size_t j : out(i)) {
                // The active test comes first so that counts of formulas outside this pass are not
                // touched; an unsigned count already at 0 would wrap.
                if (active[j] && --deg[j] == 0) {
                    ready.push_back(j);
                    std::push_heap(ready.begin(), ready.end(), later);
                }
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
            // Copied because pushing a frame may move the vector and invalidate f, and because v
            // is still needed after the frame is popped. For the same reason f.edge is advanced
            // before the push.
            const size_t v = f.node;
            if (f.edge < out(v).size()) {
                const size_t w = out(v)[f.edge++];
                if (!rest[w])
                    continue;
                // A formula that reads itself, such as A1 holding =A1+1, can be a component of
                // one, which the count below would not show as a cycle.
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
            // No path from v leads back to an earlier node on the stack, so everything above v,
            // with v itself, is one component.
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
            s.cyclic.push_back(keyOf(i));
        else
            downstream[i] = 1;
    }
    // Only edges between downstream formulas count, since the cyclic ones never get placed and
    // would block their readers for good. With A1 =B1, B1 =A1 and C1 =A1, the first pass places
    // nothing, A1 and B1 are cyclic, and C1 starts here with a count of 0.
    for (size_t i = 0; i < n; ++i) {
        if (!downstream[i])
            continue;
        for (size_t j : out(i)) {
            if (downstream[j])
                ++deg[j];
        }
    }
    kahn(deg, downstream);
    return s;
}

} // namespace sheet
