// Gives a workbook the labels of another copy of its template: the texts,
// formulas, formats and check box captions that the template holds, as a
// copy of the same workbook in another language holds them, while every
// cell a user changed keeps what the user gave it.
#pragma once

#include <vector>

namespace sheet {

class Workbook;

// A cell of book is a label where its content (value or formula) is the
// one some known template has there; it then takes target's content (and
// its format, where its format is a known template's). Check boxes whose
// caption is a known template's take target's caption. Sheets are matched
// by number. Returns how many cells changed.
int relabel(Workbook& book, const Workbook& target, const std::vector<const Workbook*>& known);

} // namespace sheet
