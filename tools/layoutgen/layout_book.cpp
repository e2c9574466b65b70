/*
 * Fills a six-sheet workbook row by row and keeps the row count inside the sheets themselves. The
 * constructor writes headings and counters; each adder then claims a row through nextRow(), which
 * moves the last-row number in A2, and writes its cells from column B. rows() reads that same cell
 * back, so there is no separate counter to keep in step. The column numbers used by the adders
 * must match the order in headings(). After take() the book has no workbook left, so rows can be
 * added or counted only before it.
 */
#include "layout_book.h"

namespace {

// Matches the entries of names[] and the cases of headings(); the three change together.
constexpr int kSheets = 6;

} // namespace

QString LayoutBook::sheetName(int sheet)
{
    static const char* const names[] = {"Topics", "Calculators", "Graphics",
                                        "Video",  "Tips",        "Sound"};
    // The range is tested before the index, as sheet 1 is names[0]. Sheet 0 or 7 gives a null
    // string.
    return sheet >= 1 && sheet <= kSheets ? QLatin1String(names[sheet - 1]) : QString();
}

QStringList LayoutBook::headings(int sheet)
{
    switch (sheet) {
    case 1:
        return {"Current Storyboard",
                "Previous Storyboard",
                "Next Storyboard",
                "Storyboard Type",
                "Parent",
                "Left",
                "Top",
                "Width",
                "Height",
                "Title",
                "Section"};
    case 2:
        return {"Object ID", "Storyboard", "Object Name", "Left", "Top", "Width", "Height"};
    case 3:
        return {"Graphic ID", "Storyboard", "Graphic Name", "Left", "Top", "Width", "Height"};
    case 4:
        return {"Video ID", "Storyboard", "Video Name", "Left", "Top", "Width", "Height"};
    case 5:
        return {"Tip ID", "Storyboard", "Name"};
    case 6:
        return {"Sound ID", "Storyboard", "Name"};
    default:
        return {};
    }
}

LayoutBook::LayoutBook() : m_wb(std::make_unique<sheet::Workbook>())
{
    m_wb->setAutoRecalculate(false);
    for (int s = 1; s <= kSheets; ++s) {
        m_wb->addSheet(sheetName(s));
        const QStringList h = headings(s);
        // Heading c goes to column 2 + c, so the eleven Topics headings fill columns 2 to 12.
        for (int c = 0; c < h.size(); ++c)
            text(s, 1, 2 + c, h[c]);
        number(s, 1, 1, 2);
        // A last row of 1 lies just above the first data row, which makes rows() 0 and the first
        // nextRow() 2.
        number(s, 2, 1, 1); // no data rows yet
    }
    m_wb->setAutoRecalculate(true);
}

int LayoutBook::rows(int sheet) const
{
    // Row 1 is the headings, so a last row of 4 means 3 data rows.
    return static_cast<int>(m_wb->sheet(sheet).value(2, 1).asNumber()) - 1;
}

int LayoutBook::nextRow(int sheet)
{
    // With 3 data rows the last one is row 4 and the new one 3 + 2 = 5. A2 moves at once, before
    // the row has any cells.
    const int row = rows(sheet) + 2;
    number(sheet, 2, 1, row);
    return row;
}

void LayoutBook::text(int sheet, int row, int column, const QString& value)
{
    // An empty string writes no cell, so a topic without a parent leaves its column 6 untouched.
    if (!value.isEmpty())
        m_wb->loadValue(sheet, row, column, sheet::Value::text(value));
}

void LayoutBook::number(int sheet, int row, int column, double value)
{
    m_wb->loadValue(sheet, row, column, sheet::Value::number(value));
}

void LayoutBook::topic(const QString& key, const QString& prev, const QString& next,
                       const QString& type, const QString& parent, int left, int top, int width,
                       int height, const QString& title, int section)
{
    const int r = nextRow(1);
    text(1, r, 2, key);
    text(1, r, 3, prev);
    text(1, r, 4, next);
    text(1, r, 5, type);
    text(1, r, 6, parent);
    number(1, r, 7, left);
    number(1, r, 8, top);
    number(1, r, 9, width);
    number(1, r, 10, height);
    text(1, r, 11, title);
    number(1, r, 12, section);
}

void LayoutBook::rectangle(int sheet, int id, const QString& key, const QString& name, int left,
                           int top, int width, int height)
{
    // Sheets 2 to 4 share this seven-column layout; their adders differ in the sheet number alone.
    const int r = nextRow(sheet);
    number(sheet, r, 2, id);
    text(sheet, r, 3, key);
    text(sheet, r, 4, name);
    number(sheet, r, 5, left);
    number(sheet, r, 6, top);
    number(sheet, r, 7, width);
    number(sheet, r, 8, height);
}

void LayoutBook::calculator(int id, const QString& key, const QString& name, int left, int top,
                            int width, int height)
{
    rectangle(2, id, key, name, left, top, width, height);
}

void LayoutBook::graphic(int id, const QString& key, const QString& name, int left, int top,
                         int width, int height)
{
    rectangle(3, id, key, name, left, top, width, height);
}

void LayoutBook::video(int id, const QString& key, const QString& name, int left, int top,
                       int width, int height)
{
    rectangle(4, id, key, name, left, top, width, height);
}

void LayoutBook::tip(int id, const QString& key, const QString& name)
{
    const int r = nextRow(5);
    number(5, r, 2, id);
    text(5, r, 3, key);
    text(5, r, 4, name);
}

void LayoutBook::sound(int id, const QString& key, const QString& name)
{
    const int r = nextRow(6);
    number(6, r, 2, id);
    text(6, r, 3, key);
    text(6, r, 4, name);
}
