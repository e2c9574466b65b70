#include "sheet/relabel.h"

#include "sheet/sheet.h"
#include "sheet/workbook.h"

#include <algorithm>
#include <set>
#include <utility>

namespace sheet {

namespace {

// What a cell holds as its user or template gave it: a formula, or a
// value when it has none (an absent cell holds an empty value).
struct Content
{
    QString formula;
    Value value;
    bool operator==(const Content&) const = default;
};

Content contentAt(const Sheet* s, int row, int column)
{
    const Cell* c = s ? s->cell(row, column) : nullptr;
    if (!c)
        return {};
    if (c->hasFormula())
        return {c->formula, {}};
    return {{}, c->value};
}

} // namespace

int relabel(Workbook& book, const Workbook& target, const std::vector<const Workbook*>& known)
{
    int changed = 0;
    const int sheets = std::min(book.sheetCount(), target.sheetCount());
    for (int n = 1; n <= sheets; ++n) {
        Sheet* mine = book.findSheet(n);
        const Sheet* theirs = target.findSheet(n);
        if (!mine || !theirs)
            continue;
        std::vector<const Sheet*> templates;
        for (const Workbook* k : known)
            if (const Sheet* s = k ? k->findSheet(n) : nullptr)
                templates.push_back(s);
        // Labels stand only where a template holds something.
        std::set<std::pair<int, int>> places;
        for (const Sheet* s : templates)
            for (const auto& entry : s->cells())
                places.emplace(Sheet::keyRow(entry.first), Sheet::keyColumn(entry.first));
        for (const auto& entry : theirs->cells())
            places.emplace(Sheet::keyRow(entry.first), Sheet::keyColumn(entry.first));

        for (const auto& place : places) {
            // Plain copies: lambdas below capture them.
            const auto row = place.first;
            const auto column = place.second;
            const Content now = contentAt(mine, row, column);
            const bool label = std::any_of(templates.begin(), templates.end(), [&](const Sheet* s) {
                return contentAt(s, row, column) == now;
            });
            const Content wanted = contentAt(theirs, row, column);
            if (label && !(wanted == now)) {
                if (!wanted.formula.isEmpty())
                    book.setFormula(n, row, column, wanted.formula);
                else if (wanted.value.isEmpty())
                    book.clearContents(n, CellRange{{row, column}, {row, column}});
                else
                    book.setValue(n, row, column, wanted.value);
                ++changed;
            }
            const CellStyle& style = mine->style(row, column);
            const bool knownStyle =
                std::any_of(templates.begin(), templates.end(),
                            [&](const Sheet* s) { return s->style(row, column) == style; });
            if (knownStyle && !(theirs->style(row, column) == style))
                mine->setStyle(row, column, theirs->style(row, column));
        }

        for (const CheckBox& box : theirs->checkBoxes()) {
            const CheckBox* own = mine->checkBox(box.id);
            if (!own || own->caption == box.caption)
                continue;
            const bool knownCaption =
                std::any_of(templates.begin(), templates.end(), [&](const Sheet* s) {
                    const CheckBox* b = s->checkBox(box.id);
                    return b && b->caption == own->caption;
                });
            if (knownCaption) {
                CheckBox relabelled = *own;
                relabelled.caption = box.caption;
                mine->addCheckBox(relabelled);
            }
        }
    }
    if (changed)
        book.recalculate();
    return changed;
}

} // namespace sheet
