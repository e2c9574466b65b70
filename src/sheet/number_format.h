// Renders a value through a number format code the way a cell displays it:
// up to four sections (positive; negative; zero; text), conditions, colours,
// digit placeholders 0 # ?, grouping and scaling commas, percent,
// scientific notation, literals, quoted text, escapes, _x blanks, * fill
// and @ for text. Date and fraction codes are not interpreted: their letters
// show as written.
#pragma once

#include "sheet/value.h"

#include <QString>
#include <optional>
#include <vector>

namespace sheet {

struct FormattedText
{
    QString text;
    // A colour the format asks for ([Red], [Color10]...), as 0xRRGGBB.
    std::optional<uint32_t> colour;
    // Where a * fill repeats its character to fill the cell (an index into
    // text), -1 when the format has none. The text holds no fill characters.
    qsizetype fillPosition = -1;
    QChar fillCharacter;
    // Blanks that stand for the width of a character (_x in the code): the
    // index of each such blank in text and the character whose width it takes.
    struct Blank
    {
        qsizetype position;
        QChar widthOf;
        bool operator==(const Blank&) const = default;
    };
    std::vector<Blank> blanks;
};

class NumberFormat
{
public:
    explicit NumberFormat(const QString& code);

    FormattedText format(const Value& v) const;
    // The displayed text alone (no fill).
    static QString render(const Value& v, const QString& code);
    // A number in the General format: at most 11 characters, switching to
    // scientific notation for numbers too large or too small to show so.
    static QString general(double d);

    const QString& code() const { return m_code; }

private:
    struct Token
    {
        enum class Kind : uint8_t {
            Literal,
            Digit, // 0 # ?
            Point,
            Comma,
            Percent,
            Exponent, // E+ or E-
            Text,     // @
            Fill,     // *x
            Blank,    // _x
            General,
        };
        Kind kind;
        QString text;
    };
    struct Condition
    {
        enum class Op : uint8_t { Lt, Le, Gt, Ge, Eq, Ne };
        Op op;
        double value;
        bool test(double v) const;
    };
    struct Section
    {
        std::vector<Token> tokens;
        std::optional<uint32_t> colour;
        std::optional<Condition> condition;
        bool hasText = false;
        bool numeric = false; // has digit placeholders or General
        bool empty = true;
    };

    static Section parseSection(QStringView s);
    FormattedText renderNumber(const Section& s, double v, bool showSign) const;
    FormattedText renderText(const Section& s, const QString& text) const;

    QString m_code;
    std::vector<Section> m_sections;
};

} // namespace sheet
