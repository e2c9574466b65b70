// A workbook: numbered sheets, the colour palette, and the formulas kept
// current through a dependency graph. Every change of a cell's contents goes
// through here so that exactly the formulas it reaches are recalculated.
#pragma once

#include "sheet/dependency_graph.h"
#include "sheet/palette.h"
#include "sheet/sheet.h"

#include <QString>
#include <memory>
#include <set>
#include <vector>

namespace sheet {

class Workbook
{
public:
    // The value a formula takes when it lies on a cycle of references.
    static constexpr ErrorCode kCycleError = ErrorCode::Ref;

    Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    ~Workbook();

    int sheetCount() const { return static_cast<int>(m_sheets.size()); }
    // Sheets are numbered from 1; findSheet gives nullptr outside the range.
    Sheet* findSheet(int number);
    const Sheet* findSheet(int number) const;
    Sheet& sheet(int number) { return *findSheet(number); }
    const Sheet& sheet(int number) const { return *findSheet(number); }
    // The number of the sheet with that name (any case), 0 when none.
    int sheetNumber(QStringView name) const;
    // Appends a sheet and returns its number; an empty or taken name is
    // replaced by "SheetN".
    int addSheet(const QString& name = {});
    // False when the name is empty or taken by another sheet.
    bool renameSheet(int number, const QString& name);

    int activeSheet() const { return m_activeSheet; }
    void setActiveSheet(int number);

    Palette& palette() { return m_palette; }
    const Palette& palette() const { return m_palette; }

    // Contents. Each call recalculates what it reaches unless automatic
    // recalculation is off. Addresses outside the sheet's limits are ignored.
    void setValue(int sheet, int row, int column, const Value& value);
    // Sets a formula ("=..." or without the "="); false (and nothing
    // changes) when the text does not parse, with the reason in *error.
    bool setFormula(int sheet, int row, int column, const QString& formula,
                    QString* error = nullptr);
    // A formula as a file stores it: source text and last value, without
    // recalculating; a text that does not parse is kept and shows #NAME?.
    void loadFormula(int sheet, int row, int column, const QString& formula, const Value& last);
    // The same with the tree the file keeps beside the text (a null tree:
    // the text is parsed) and the cell's style, in one step.
    void loadFormula(int sheet, int row, int column, const CellStyleRef& style, QString formula,
                     ExprTree expr, Value last);
    // A constant as a file stores it, without recalculating.
    void loadValue(int sheet, int row, int column, const Value& value);
    // A cell's style and constant as a file stores them, in one step.
    void loadCell(int sheet, int row, int column, const CellStyleRef& style, Value value);
    // A file's formulas, about this many, are loaded between the two calls.
    // A workbook's graph takes as long to make as its cells: for a large
    // file it is made on a thread of its own meanwhile, from the trees the
    // file gives to loadFormula. In between, the workbook may only be given
    // sheets and loaded cells.
    void beginLoading(size_t formulas);
    void finishLoading();
    // Takes text the way a typed entry is taken: "=" starts a formula,
    // numbers (with "$", thousands commas, "%"), TRUE/FALSE, else text. An
    // empty text clears the value.
    bool setEntry(int sheet, int row, int column, const QString& text, QString* error = nullptr);
    // Empties values and formulas of the range; styles stay.
    void clearContents(int sheet, const CellRange& range);

    bool autoRecalculate() const { return m_autoRecalc; }
    void setAutoRecalculate(bool on);
    // Recalculates the formulas reached by the edits since the last
    // recalculation.
    void recalculate();
    // Recalculates every formula.
    void recalculateAll();
    // How many formulas the last recalculation evaluated.
    size_t lastRecalculationCount() const { return m_lastRecalcCount; }

    // Evaluates a formula as if it stood in the given cell, without storing it.
    Value evaluate(const QString& formula, int sheet = 1, int row = 1, int column = 1,
                   QString* error = nullptr) const;

    const DependencyGraph& graph() const { return m_graph; }

    // What a formula reads, as attaching it to the graph collects it.
    struct Collected
    {
        DependencyGraph::Precedents precedents;
        bool unresolved = false;
    };

private:
    struct Loading;
    ExprTree parse(const QString& formula, QString* error) const;
    void attach(int sheet, int row, int column, Cell& cell);
    // A loaded constant takes the place of the cell's formula, if it has one.
    void dropLoadedFormula(int sheet, int row, int column, Cell& cell);
    // Records what the formula at key reads; true when it names a sheet
    // that is missing.
    bool link(uint64_t key, int sheet, const Expr* expr, Collected& scratch);
    void changed(uint64_t key);
    void run(const DependencyGraph::Schedule& plan, bool everything = false);
    // Changes of the cells' places in memory, over all sheets.
    uint64_t layoutChanges() const;
    void reparseUnresolved();

    std::vector<std::unique_ptr<Sheet>> m_sheets;
    Palette m_palette;
    DependencyGraph m_graph;
    int m_activeSheet = 1;
    bool m_autoRecalc = true;
    std::vector<uint64_t> m_pending;
    std::set<uint64_t> m_unresolved; // formulas naming a sheet that is missing
    size_t m_lastRecalcCount = 0;
    Collected m_collected;
    std::unique_ptr<Loading> m_loading;
    // The formula cells of the full order, kept while no cell moves and the
    // order stays the same, with where each one's parsed formula lies and
    // its size (only ever used to fetch it ahead: a formula changed since
    // leaves a stale hint, never a wrong result).
    struct OrderedCell
    {
        Cell* cell;
        const void* exprAt;
        size_t exprBytes;
    };
    std::vector<OrderedCell> m_allCells;
    uint64_t m_allCellsGraph = ~uint64_t(0);
    uint64_t m_allCellsLayout = 0;
};

} // namespace sheet
