/*
 * Converts between row and column numbers and A1 names. Range parsing rests on cell parsing, which
 * in turn uses the column parser, so the sheet limits are enforced at the lower levels. Bad input
 * yields an empty name, 0 or nullopt.
 */
#include "sheet/cell_address.h"

#include <algorithm>

namespace sheet {

QString columnName(int column)
{
    if (column < 1 || column > kMaxColumn)
        return {};
    QString r;
    while (column > 0) {
        // The letters have no zero digit, hence the minus one. For 28, m is 1 ("B") and 27 / 26
        // leaves 1 ("A"), giving "AB".
        const int m = (column - 1) % 26;
        r.prepend(QChar(u'A' + m));
        column = (column - 1) / 26;
    }
    return r;
}

int parseColumnName(QStringView letters)
{
    // Three letters reach at most 18278, so the sum cannot overflow before the limit check.
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int c = 0;
    for (QChar ch : letters) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        c = c * 26 + (u - u'A' + 1);
    }
    return c <= kMaxColumn ? c : 0;
}

QString cellName(int row, int column)
{
    return columnName(column) + QString::number(row);
}

std::optional<CellAddress> parseCellName(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && text[i] == QLatin1Char('$'))
        ++i;
    const qsizetype lettersStart = i;
    while (i < text.size() && text[i].isLetter() && text[i].unicode() < 128)
        ++i;
    const int column = parseColumnName(text.mid(lettersStart, i - lettersStart));
    if (column == 0)
        return std::nullopt;
    if (i < text.size() && text[i] == QLatin1Char('$'))
        ++i;
    const qsizetype digitsStart = i;
    long row = 0;
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        row = row * 10 + (text[i].unicode() - u'0');
        // Checked at each digit, so a long run of digits cannot overflow.
        if (row > kMaxRow)
            return std::nullopt;
        ++i;
    }
    // The test for no digits comes before the first digit is read, which keeps "B" from being
    // indexed past its end.
    if (i != text.size() || i == digitsStart || row < 1 || text[digitsStart] == QLatin1Char('0'))
        return std::nullopt;
    return CellAddress{static_cast<int>(row), column};
}

std::optional<CellRange> parseRangeName(QStringView text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        auto a = parseCellName(text);
        if (!a)
            return std::nullopt;
        return CellRange{*a, *a};
    }
    auto a = parseCellName(text.left(colon));
    auto b = parseCellName(text.mid(colon + 1));
    if (!a || !b)
        return std::nullopt;
    // "C1:A3" becomes A1 to C3.
    return CellRange{{std::min(a->row, b->row), std::min(a->column, b->column)},
                     {std::max(a->row, b->row), std::max(a->column, b->column)}};
}

} // namespace sheet
