// The sources of the guide's pictures, worked examples and tip cards
// (content/guide/*.txt): blocks that start with a line "KIND NAME ..." and go
// on with "KEY TEXT" lines, and the figures of a block, computed by the
// spreadsheet engine the calculators use.
#pragma once

#include "sheet/workbook.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace guide {

struct SourceLine
{
    int number = 0;
    QString key;  // first word
    QString text; // the rest, trimmed
    // The text split at '|', each part trimmed.
    QStringList fields() const;
};

struct SourceBlock
{
    QString file;
    int number = 0;    // line of the block's first line
    QString kind;      // "picture", "example" or "tip"
    QStringList words; // the words after the kind: name, size, ...
    std::vector<SourceLine> lines;

    // "file:line" of the block, or of one of its lines.
    QString where(int line = 0) const;
    // The text of the first line with this key; empty when there is none.
    QString value(const QString& key) const;
};

// Reads every block of a source file; false with the reason in *error.
bool readBlocks(const QString& path, std::vector<SourceBlock>* blocks, QString* error);

// The figures of one block: a sheet whose cells are filled from numbers and
// formulas, and read back as numbers or as the text a number format shows.
class Figures
{
public:
    Figures();
    // TEXT is a number or "=formula"; an empty text leaves the cell empty.
    bool set(int row, int column, const QString& text, QString* error);
    // Recalculates; false when a figure is not a number (an error value or
    // a formula that refers to an empty cell's text).
    bool compute(QString* error);
    double number(int row, int column) const;
    bool isEmpty(int row, int column) const;
    QString text(int row, int column, const QString& format) const;
    // Replaces every {=FORMULA|FORMAT} in TEXT by the formula's value shown
    // in that format; false when a formula fails.
    bool expand(const QString& text, QString* out, QString* error) const;

private:
    sheet::Workbook m_book;
    int m_sheet = 0;
};

} // namespace guide
