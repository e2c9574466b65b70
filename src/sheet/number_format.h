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

// How a displayed number writes its separators and its currency and
// percent signs: the English form (1,234.56  $5.00  5.00%) or the French
// Canadian one (1 234,56  5,00 $  5,00 %, the blanks being no-break
// spaces). Only the text shown changes; values and codes stay as they are.
enum class NumberStyle : uint8_t { English, FrenchCanadian };

// The style cells and charts are shown in, English unless set.
NumberStyle numberStyle();
void setNumberStyle(NumberStyle style);

// The English text of a number turned into its French Canadian form: each
// run of digits takes blanks between its thousands and a decimal comma, a
// dollar sign before it moves after it, and a percent sign after it stands
// apart. Fill and blank positions are moved with the characters.
FormattedText toFrenchCanadian(FormattedText english);

class NumberFormat
{
public:
    explicit NumberFormat(const QString& code);

    // The displayed text in the style set for the display, or in the one
    // given (functions that make text from numbers keep to English).
    FormattedText format(const Value& v) const;
    FormattedText format(const Value& v, NumberStyle style) const;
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
