#include "sheet/workbook.h"

#include "sheet/evaluator.h"
#include "sheet/formula_parser.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace sheet {

namespace {

bool validAddress(int row, int column)
{
    return row >= 1 && row <= kMaxRow && column >= 1 && column <= kMaxColumn;
}

void collect(const Expr& e, int ownSheet, Workbook::Collected& out)
{
    if (e.kind == Expr::Kind::Reference) {
        if (e.sheet < 0) {
            out.unresolved = true;
            return;
        }
        const int s = e.sheet == 0 ? ownSheet : e.sheet;
        if (e.range.first == e.range.last)
            out.precedents.cells.push_back(
                DependencyGraph::key(s, e.range.first.row, e.range.first.column));
        else
            out.precedents.ranges.push_back({s, e.range});
    }
    for (const auto& a : e.args)
        collect(*a, ownSheet, out);
}

} // namespace

// The thread that records a file's formulas in the graph while the file is
// read, fed in batches.
struct Workbook::Loading
{
    struct Item
    {
        uint64_t key;
        int sheet;
        const Expr* expr; // the cell's tree, which stays where it is
    };
    static constexpr size_t kBatch = 2048;

    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::vector<Item>> queue;
    bool done = false;
    std::vector<Item> batch;
    std::vector<uint64_t> unresolved; // found by the thread
    std::thread thread;
};

Workbook::Workbook() = default;

Workbook::~Workbook()
{
    finishLoading();
}

void Workbook::beginLoading(size_t formulas)
{
    m_graph.reserve(formulas);
    // A thread costs more than the graph of a small file.
    if (m_loading || formulas < 8 * Loading::kBatch)
        return;
    auto loading = std::make_unique<Loading>();
    Loading* l = loading.get();
    try {
        l->thread = std::thread([this, l] {
            Collected scratch;
            for (;;) {
                std::vector<Loading::Item> items;
                {
                    std::unique_lock lock(l->mutex);
                    l->wake.wait(lock, [l] { return !l->queue.empty() || l->done; });
                    if (l->queue.empty())
                        return;
                    items = std::move(l->queue.front());
                    l->queue.erase(l->queue.begin());
                }
                for (const Loading::Item& i : items)
                    if (link(i.key, i.sheet, i.expr, scratch))
                        l->unresolved.push_back(i.key);
            }
        });
    } catch (const std::system_error&) {
        return; // no thread to be had: the formulas are recorded as they come
    }
    l->batch.reserve(Loading::kBatch);
    m_loading = std::move(loading);
}

void Workbook::finishLoading()
{
    if (!m_loading)
        return;
    Loading& l = *m_loading;
    {
        std::lock_guard lock(l.mutex);
        if (!l.batch.empty())
            l.queue.push_back(std::move(l.batch));
        l.done = true;
    }
    l.wake.notify_one();
    l.thread.join();
    m_unresolved.insert(l.unresolved.begin(), l.unresolved.end());
    m_loading.reset();
}

Sheet* Workbook::findSheet(int number)
{
    return number >= 1 && number <= sheetCount() ? m_sheets[static_cast<size_t>(number - 1)].get()
                                                 : nullptr;
}

const Sheet* Workbook::findSheet(int number) const
{
    return number >= 1 && number <= sheetCount() ? m_sheets[static_cast<size_t>(number - 1)].get()
                                                 : nullptr;
}

int Workbook::sheetNumber(QStringView name) const
{
    for (int i = 0; i < sheetCount(); ++i) {
        if (m_sheets[static_cast<size_t>(i)]->name().compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

int Workbook::addSheet(const QString& name)
{
    QString n = name;
    for (int i = sheetCount() + 1; n.isEmpty() || sheetNumber(n) != 0; ++i)
        n = QStringLiteral("Sheet%1").arg(i);
    m_sheets.push_back(std::make_unique<Sheet>(n));
    reparseUnresolved();
    return sheetCount();
}

bool Workbook::renameSheet(int number, const QString& name)
{
    Sheet* s = findSheet(number);
    if (!s || name.isEmpty())
        return false;
    const int other = sheetNumber(name);
    if (other != 0 && other != number)
        return false;
    s->setName(name);
    // Formulas keep their source text: references written with the old
    // name no longer resolve, those with the new one now do.
    for (uint64_t k : m_graph.formulas())
        m_unresolved.insert(k);
    reparseUnresolved();
    return true;
}

void Workbook::setActiveSheet(int number)
{
    if (findSheet(number))
        m_activeSheet = number;
}

ExprTree Workbook::parse(const QString& formula, QString* error) const
{
    FormulaParser parser([this](QStringView name) { return sheetNumber(name); });
    ParseResult r = parser.parse(formula);
    if (!r.expr) {
        if (error)
            *error = r.error;
        return {};
    }
    return compactExpr(std::move(r.expr));
}

bool Workbook::link(uint64_t key, int sheet, const Expr* expr, Collected& c)
{
    // One list, used again for every formula: the graph keeps what it
    // needs in room of its own.
    c.precedents.cells.clear();
    c.precedents.ranges.clear();
    c.unresolved = false;
    if (expr)
        collect(*expr, sheet, c);
    m_graph.set(key, c.precedents);
    return c.unresolved;
}

void Workbook::attach(int sheet, int row, int column, Cell& cell)
{
    const uint64_t k = DependencyGraph::key(sheet, row, column);
    if (link(k, sheet, cell.expr.get(), m_collected))
        m_unresolved.insert(k);
    else
        m_unresolved.erase(k);
}

void Workbook::reparseUnresolved()
{
    if (m_unresolved.empty())
        return;
    const std::set<uint64_t> keys = std::move(m_unresolved);
    m_unresolved.clear();
    for (uint64_t k : keys) {
        Sheet* s = findSheet(DependencyGraph::keySheet(k));
        if (!s)
            continue;
        Cell* c = s->findCell(DependencyGraph::keyRow(k), DependencyGraph::keyColumn(k));
        if (!c || !c->hasFormula())
            continue;
        c->expr = parse(c->formula, nullptr);
        attach(DependencyGraph::keySheet(k), DependencyGraph::keyRow(k),
               DependencyGraph::keyColumn(k), *c);
        changed(k);
    }
}

void Workbook::changed(uint64_t key)
{
    m_pending.push_back(key);
    if (m_autoRecalc)
        recalculate();
}

void Workbook::setValue(int sheet, int row, int column, const Value& value)
{
    Sheet* s = findSheet(sheet);
    if (!s || !validAddress(row, column))
        return;
    Cell& c = s->cellForEdit(row, column);
    const uint64_t k = DependencyGraph::key(sheet, row, column);
    if (c.hasFormula()) {
        c.formula.clear();
        c.expr.reset();
        m_graph.remove(k);
        m_unresolved.erase(k);
    }
    c.value = value;
    s->dropIfBlank(row, column);
    changed(k);
}

bool Workbook::setFormula(int sheet, int row, int column, const QString& formula, QString* error)
{
    Sheet* s = findSheet(sheet);
    if (!s || !validAddress(row, column)) {
        if (error)
            *error = QStringLiteral("no such cell");
        return false;
    }
    auto expr = parse(formula, error);
    if (!expr)
        return false;
    Cell& c = s->cellForEdit(row, column);
    c.formula = formula.startsWith(QLatin1Char('=')) ? formula : QLatin1Char('=') + formula;
    c.expr = std::move(expr);
    attach(sheet, row, column, c);
    changed(DependencyGraph::key(sheet, row, column));
    return true;
}

void Workbook::loadFormula(int sheet, int row, int column, const QString& formula,
                           const Value& last)
{
    Sheet* s = findSheet(sheet);
    if (!s || !validAddress(row, column) || formula.isEmpty())
        return;
    Cell& c = s->cellForEdit(row, column);
    c.formula = formula.startsWith(QLatin1Char('=')) ? formula : QLatin1Char('=') + formula;
    c.expr = parse(c.formula, nullptr);
    c.value = c.expr ? last : Value::error(ErrorCode::Name);
    attach(sheet, row, column, c);
}

void Workbook::loadFormula(int sheet, int row, int column, const CellStyleRef& style,
                           QString formula, ExprTree expr, Value last)
{
    Sheet* s = findSheet(sheet);
    if (!s || !validAddress(row, column) || formula.isEmpty())
        return;
    Cell& c = s->cellForEdit(row, column);
    c.style = style;
    c.formula = formula.startsWith(QLatin1Char('=')) ? std::move(formula)
                                                     : QLatin1Char('=') + formula;
    c.expr = expr ? std::move(expr) : parse(c.formula, nullptr);
    c.value = c.expr ? std::move(last) : Value::error(ErrorCode::Name);
    if (m_loading && c.expr) {
        Loading& l = *m_loading;
        l.batch.push_back({DependencyGraph::key(sheet, row, column), sheet, c.expr.get()});
        if (l.batch.size() == Loading::kBatch) {
            {
                std::lock_guard lock(l.mutex);
                l.queue.push_back(std::move(l.batch));
            }
            l.wake.notify_one();
            l.batch.clear();
            l.batch.reserve(Loading::kBatch);
        }
        return;
    }
    attach(sheet, row, column, c);
}

void Workbook::dropLoadedFormula(int sheet, int row, int column, Cell& c)
{
    if (!c.hasFormula())
        return;
    c.formula.clear();
    c.expr.reset();
    m_graph.remove(DependencyGraph::key(sheet, row, column));
}

void Workbook::loadCell(int sheet, int row, int column, const CellStyleRef& style, Value value)
{
    Sheet* s = findSheet(sheet);
    if (!s || !validAddress(row, column))
        return;
    if (value.isEmpty() && style == CellStyleRef()) {
        loadValue(sheet, row, column, value);
        return;
    }
    Cell& c = s->cellForEdit(row, column);
    dropLoadedFormula(sheet, row, column, c);
    c.style = style;
    c.value = std::move(value);
}

void Workbook::loadValue(int sheet, int row, int column, const Value& value)
{
    Sheet* s = findSheet(sheet);
    if (!s || !validAddress(row, column))
        return;
    Cell& c = s->cellForEdit(row, column);
    dropLoadedFormula(sheet, row, column, c);
    c.value = value;
    s->dropIfBlank(row, column);
}

bool Workbook::setEntry(int sheet, int row, int column, const QString& text, QString* error)
{
    if (text.startsWith(QLatin1Char('=')) && text.size() > 1)
        return setFormula(sheet, row, column, text, error);
    Value v;
    if (text.isEmpty())
        v = Value();
    else if (auto d = parseNumber(text))
        v = Value::number(*d);
    else if (text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        v = Value::boolean(true);
    else if (text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        v = Value::boolean(false);
    else if (auto e = parseErrorText(text))
        v = Value::error(*e);
    else
        v = Value::text(text);
    setValue(sheet, row, column, v);
    return true;
}

void Workbook::clearContents(int sheet, const CellRange& range)
{
    Sheet* s = findSheet(sheet);
    if (!s)
        return;
    std::vector<std::pair<int, int>> cells;
    s->forEachCell(range, [&](int r, int c, const Cell& cell) {
        if (!cell.value.isEmpty() || cell.hasFormula())
            cells.emplace_back(r, c);
    });
    const bool wasAuto = m_autoRecalc;
    m_autoRecalc = false;
    for (auto [r, c] : cells)
        setValue(sheet, r, c, Value());
    m_autoRecalc = wasAuto;
    if (m_autoRecalc)
        recalculate();
}

void Workbook::setAutoRecalculate(bool on)
{
    m_autoRecalc = on;
    if (on)
        recalculate();
}

void Workbook::recalculate()
{
    if (m_pending.empty())
        return;
    std::vector<uint64_t> changedCells;
    changedCells.swap(m_pending);
    run(m_graph.scheduleAffected(changedCells));
}

void Workbook::recalculateAll()
{
    m_pending.clear();
    run(m_graph.scheduleAll(), true);
}

uint64_t Workbook::layoutChanges() const
{
    uint64_t n = 0;
    for (const auto& s : m_sheets)
        n += s->cells().layoutChanges();
    return n + m_sheets.size();
}

void Workbook::run(const DependencyGraph::Schedule& plan, bool everything)
{
    auto cellOf = [this](uint64_t k) -> Cell* {
        Sheet* s = findSheet(DependencyGraph::keySheet(k));
        return s ? s->findCell(DependencyGraph::keyRow(k), DependencyGraph::keyColumn(k)) : nullptr;
    };
    for (uint64_t k : plan.cyclic) {
        if (Cell* c = cellOf(k))
            c->value = Value::error(kCycleError);
    }
    const std::vector<OrderedCell>* cells = nullptr;
    if (everything) {
        // Recalculating everything again and again (a workbook opened, a
        // view refreshed) finds the same cells in the same places.
        const uint64_t layout = layoutChanges();
        if (m_allCellsGraph != m_graph.version() || m_allCellsLayout != layout ||
            m_allCells.size() != plan.order.size()) {
            m_allCells.clear();
            for (uint64_t k : plan.order) {
                Cell* c = cellOf(k);
                const bool formula = c && c->expr;
                m_allCells.push_back({c, formula ? c->expr.get() : nullptr,
                                      formula ? c->expr.treeBytes() : 0});
            }
            m_allCellsGraph = m_graph.version();
            m_allCellsLayout = layout;
        }
        cells = &m_allCells;
    }
    const size_t count = plan.order.size();
    for (size_t i = 0; i < count; ++i) {
        const uint64_t k = plan.order[i];
        Cell* c = cells ? (*cells)[i].cell : cellOf(k);
        if (cells) {
            // A workbook's formulas are far more than the caches hold, and
            // each is read once a pass: ask for the cells and the formulas a
            // few steps ahead, so that they are there when their turn comes.
            constexpr size_t kCellsAhead = 16, kFormulasAhead = 4;
            if (i + kCellsAhead < count)
                if (const Cell* ahead = (*cells)[i + kCellsAhead].cell) {
                    // Both lines a cell may lie across.
                    __builtin_prefetch(ahead);
                    __builtin_prefetch(reinterpret_cast<const char*>(ahead + 1) - 1);
                }
            if (i + kFormulasAhead < count) {
                const OrderedCell& ahead = (*cells)[i + kFormulasAhead];
                const char* at = static_cast<const char*>(ahead.exprAt);
                for (size_t b = 0; b < ahead.exprBytes; b += 64)
                    __builtin_prefetch(at + b);
            }
        }
        if (!c)
            continue;
        if (!c->expr) {
            c->value = Value::error(ErrorCode::Name);
            continue;
        }
        Evaluator ev(*this, DependencyGraph::keySheet(k), DependencyGraph::keyRow(k),
                     DependencyGraph::keyColumn(k));
        // The root kept with the order needs no look at the tree's block.
        const Expr& root = cells ? *static_cast<const Expr*>((*cells)[i].exprAt) : *c->expr;
        Value v = ev.evaluate(root);
        // A formula that points at an empty cell shows 0.
        c->value = v.isEmpty() ? Value::number(0) : std::move(v);
    }
    m_lastRecalcCount = plan.order.size() + plan.cyclic.size();
}

Value Workbook::evaluate(const QString& formula, int sheet, int row, int column,
                         QString* error) const
{
    auto expr = parse(formula, error);
    if (!expr)
        return Value::error(ErrorCode::Name);
    Evaluator ev(*this, sheet, row, column);
    Value v = ev.evaluate(*expr);
    return v.isEmpty() ? Value::number(0) : v;
}

} // namespace sheet
