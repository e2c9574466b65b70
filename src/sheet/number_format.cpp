#include "sheet/number_format.h"

#include "sheet/decimal.h"
#include "sheet/palette.h"

#include <cmath>
#include <string>

namespace sheet {

namespace {

std::vector<QStringView> splitSections(QStringView code)
{
    std::vector<QStringView> out;
    qsizetype start = 0;
    bool quoted = false, bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            quoted = c != QLatin1Char('"');
        } else if (bracket) {
            bracket = c != QLatin1Char(']');
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('[')) {
            bracket = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char(';')) {
            out.push_back(code.mid(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(code.mid(start));
    if (out.size() > 4)
        out.resize(4);
    return out;
}

std::optional<uint32_t> namedColour(QStringView name)
{
    static const struct
    {
        const char* name;
        uint32_t rgb;
    } kColours[] = {{"Black", 0x000000}, {"Blue", 0x0000FF},    {"Cyan", 0x00FFFF},
                    {"Green", 0x00FF00}, {"Magenta", 0xFF00FF}, {"Red", 0xFF0000},
                    {"White", 0xFFFFFF}, {"Yellow", 0xFFFF00}};
    for (const auto& c : kColours) {
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.rgb;
    }
    if (name.startsWith(QLatin1String("Color"), Qt::CaseInsensitive)) {
        bool ok = false;
        const int n = name.mid(5).toInt(&ok);
        if (ok && n >= 1 && n <= Palette::kSize)
            return Palette::defaultEntry(n);
    }
    return std::nullopt;
}

// Places digits into placeholders right-aligned; extra digits go to the first
// placeholder. '0' shows a zero, '?' a blank, '#' nothing where no digit is left.
std::vector<QString> fillPlaceholders(const std::string& digits, const QString& placeholders)
{
    const qsizetype n = placeholders.size();
    std::vector<QString> out(static_cast<size_t>(n));
    const qsizetype len = static_cast<qsizetype>(digits.size());
    for (qsizetype j = 0; j < n; ++j) {
        const qsizetype fromRight = n - 1 - j;
        QString& s = out[static_cast<size_t>(j)];
        if (fromRight < len) {
            s = QChar(QLatin1Char(digits[static_cast<size_t>(len - 1 - fromRight)]));
        } else if (placeholders[j] == QLatin1Char('0')) {
            s = QStringLiteral("0");
        } else if (placeholders[j] == QLatin1Char('?')) {
            s = QStringLiteral(" ");
        }
    }
    if (n > 0 && len > n)
        out[0] = QString::fromLatin1(digits.substr(0, static_cast<size_t>(len - n + 1)));
    return out;
}

} // namespace

bool NumberFormat::Condition::test(double v) const
{
    switch (op) {
    case Op::Lt:
        return v < value;
    case Op::Le:
        return v <= value;
    case Op::Gt:
        return v > value;
    case Op::Ge:
        return v >= value;
    case Op::Eq:
        return v == value;
    case Op::Ne:
        return v != value;
    }
    return false;
}

NumberFormat::NumberFormat(const QString& code) : m_code(code)
{
    const QString c = code.isEmpty() ? QStringLiteral("General") : code;
    for (QStringView s : splitSections(c))
        m_sections.push_back(parseSection(s));
}

NumberFormat::Section NumberFormat::parseSection(QStringView s)
{
    Section sec;
    auto literal = [&](QString t) {
        if (!sec.tokens.empty() && sec.tokens.back().kind == Token::Kind::Literal)
            sec.tokens.back().text += t;
        else
            sec.tokens.push_back({Token::Kind::Literal, std::move(t)});
    };
    bool seenPoint = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const char16_t u = c.unicode();
        if (u == u'"') {
            const qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            literal(s.mid(i + 1, stop - i - 1).toString());
            i = stop;
        } else if (u == u'\\') {
            if (i + 1 < s.size())
                literal(QString(s[++i]));
        } else if (u == u'_') {
            // A blank as wide as the next character: one blank in the text,
            // reported with that character so that a painter can size it.
            sec.tokens.push_back(
                {Token::Kind::Blank, i + 1 < s.size() ? QString(s[++i]) : QString()});
        } else if (u == u'*') {
            if (i + 1 < s.size())
                sec.tokens.push_back({Token::Kind::Fill, QString(s[++i])});
        } else if (u == u'[') {
            const qsizetype end = s.indexOf(QLatin1Char(']'), i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            const QStringView inner = s.mid(i + 1, stop - i - 1);
            i = stop;
            if (auto col = namedColour(inner)) {
                sec.colour = col;
            } else if (!inner.isEmpty() &&
                       (inner[0] == u'<' || inner[0] == u'>' || inner[0] == u'=')) {
                Condition cond{Condition::Op::Eq, 0};
                qsizetype k = 1;
                if (inner.startsWith(QLatin1String("<="))) {
                    cond.op = Condition::Op::Le;
                    k = 2;
                } else if (inner.startsWith(QLatin1String(">="))) {
                    cond.op = Condition::Op::Ge;
                    k = 2;
                } else if (inner.startsWith(QLatin1String("<>"))) {
                    cond.op = Condition::Op::Ne;
                    k = 2;
                } else if (inner[0] == u'<') {
                    cond.op = Condition::Op::Lt;
                } else if (inner[0] == u'>') {
                    cond.op = Condition::Op::Gt;
                }
                if (auto d = parseNumber(inner.mid(k))) {
                    cond.value = *d;
                    sec.condition = cond;
                }
            } else if (inner.startsWith(QLatin1Char('$'))) {
                // [$sym-locale]: the symbol is shown, the locale ignored.
                const qsizetype dash = inner.indexOf(QLatin1Char('-'));
                literal(inner.mid(1, dash < 0 ? -1 : dash - 1).toString());
            }
        } else if (u == u'0' || u == u'#' || u == u'?') {
            sec.tokens.push_back({Token::Kind::Digit, QString(c)});
            sec.numeric = true;
        } else if (u == u'.' && !seenPoint) {
            seenPoint = true;
            sec.tokens.push_back({Token::Kind::Point, {}});
        } else if (u == u',') {
            sec.tokens.push_back({Token::Kind::Comma, {}});
        } else if (u == u'%') {
            sec.tokens.push_back({Token::Kind::Percent, {}});
        } else if ((u == u'E' || u == u'e') && i + 1 < s.size() &&
                   (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            sec.tokens.push_back({Token::Kind::Exponent, QString(s[i + 1])});
            ++i;
        } else if (u == u'@') {
            sec.tokens.push_back({Token::Kind::Text, {}});
            sec.hasText = true;
        } else if ((u == u'G' || u == u'g') &&
                   s.mid(i, 7).compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) {
            sec.tokens.push_back({Token::Kind::General, {}});
            sec.numeric = true;
            i += 6;
        } else {
            literal(QString(c));
        }
    }
    sec.empty = sec.tokens.empty();
    return sec;
}

QString NumberFormat::general(double d)
{
    if (d == 0.0 || !std::isfinite(d))
        return QStringLiteral("0");
    const double a = std::fabs(d);
    const QString sign = d < 0 ? QStringLiteral("-") : QString();
    if (a >= 1e11 || a < 1e-5) {
        int exp = static_cast<int>(std::floor(std::log10(a)));
        const int expDigits = std::abs(exp) >= 100 ? 3 : 2;
        const int decimals = 11 - 2 - (2 + expDigits);
        Decimal m = Decimal::fromDouble(a / std::pow(10.0, exp));
        m.roundToFraction(decimals);
        if (m.pointPosition() > 1) {
            ++exp;
            m = Decimal::fromDouble(a / std::pow(10.0, exp));
            m.roundToFraction(decimals);
        }
        QString s =
            sign + QString::fromStdString(m.integerDigits().empty() ? "0" : m.integerDigits());
        const std::string frac = m.fractionDigits(decimals);
        std::string trimmed = frac;
        while (!trimmed.empty() && trimmed.back() == '0')
            trimmed.pop_back();
        if (!trimmed.empty())
            s += QLatin1Char('.') + QString::fromStdString(trimmed);
        s += exp < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        s += QStringLiteral("%1").arg(std::abs(exp), expDigits, 10, QLatin1Char('0'));
        return s;
    }
    const int intDigits = a >= 1 ? static_cast<int>(std::floor(std::log10(a))) + 1 : 1;
    const int decimals = std::max(0, 10 - intDigits);
    Decimal m = Decimal::fromDouble(a);
    m.roundToFraction(decimals);
    std::string intPart = m.integerDigits();
    if (intPart.empty())
        intPart.push_back('0');
    std::string frac = m.fractionDigits(decimals);
    while (!frac.empty() && frac.back() == '0')
        frac.pop_back();
    QString s = sign + QString::fromStdString(intPart);
    if (!frac.empty())
        s += QLatin1Char('.') + QString::fromStdString(frac);
    return s;
}

FormattedText NumberFormat::renderNumber(const Section& s, double v, bool showSign) const
{
    FormattedText out;
    out.colour = s.colour;
    enum class Part { Integer, Fraction, Exponent };
    // First pass: what the placeholders ask for.
    QString intPlaces, fracPlaces, expPlaces;
    int percents = 0, scaling = 0;
    bool grouping = false;
    QString expSign;
    bool hasGeneral = false;
    std::vector<Part> partOf(s.tokens.size(), Part::Integer);
    std::vector<char> commaIsLiteral(s.tokens.size(), 0);
    {
        Part part = Part::Integer;
        bool seenDigit = false;
        for (size_t i = 0; i < s.tokens.size(); ++i) {
            const Token& t = s.tokens[i];
            partOf[i] = part;
            switch (t.kind) {
            case Token::Kind::Digit:
                seenDigit = true;
                (part == Part::Integer ? intPlaces
                                       : (part == Part::Fraction ? fracPlaces : expPlaces)) +=
                    t.text;
                break;
            case Token::Kind::Point:
                if (part == Part::Integer)
                    part = Part::Fraction;
                break;
            case Token::Kind::Exponent:
                part = Part::Exponent;
                expSign = t.text;
                partOf[i] = part;
                break;
            case Token::Kind::Percent:
                ++percents;
                break;
            case Token::Kind::General:
                hasGeneral = true;
                break;
            case Token::Kind::Comma: {
                bool digitFollows = false;
                for (size_t j = i + 1; j < s.tokens.size(); ++j) {
                    const auto k = s.tokens[j].kind;
                    if (k == Token::Kind::Point || k == Token::Kind::Exponent)
                        break;
                    if (k == Token::Kind::Digit) {
                        digitFollows = true;
                        break;
                    }
                }
                if (!seenDigit)
                    commaIsLiteral[i] = 1;
                else if (digitFollows && part == Part::Integer)
                    grouping = true;
                else if (!digitFollows && part != Part::Exponent)
                    ++scaling;
                else
                    commaIsLiteral[i] = 1;
                break;
            }
            default:
                break;
            }
        }
    }

    const bool negative = v < 0;
    double a = std::fabs(v);
    for (int i = 0; i < percents; ++i)
        a *= 100.0;
    for (int i = 0; i < scaling; ++i)
        a /= 1000.0;

    std::string intDigits, fracDigits;
    std::string expDigits;
    bool expNegative = false;
    const int fracCount = static_cast<int>(fracPlaces.size());
    if (!expSign.isEmpty()) {
        const int intCount = std::max<int>(1, static_cast<int>(intPlaces.size()));
        int exp = 0;
        if (a != 0.0) {
            exp = static_cast<int>(std::floor(std::log10(a)));
            if (intCount > 1 && intPlaces[0] == QLatin1Char('#'))
                exp = static_cast<int>(std::floor(static_cast<double>(exp) / intCount)) * intCount;
            else
                exp -= intCount - 1;
        }
        Decimal m = Decimal::fromDouble(a / std::pow(10.0, exp));
        m.roundToFraction(fracCount);
        const int limit = (intCount > 1 && intPlaces[0] == QLatin1Char('#')) ? intCount : intCount;
        if (m.pointPosition() > limit) {
            exp += (intPlaces.size() > 1 && intPlaces[0] == QLatin1Char('#')) ? intCount : 1;
            m = Decimal::fromDouble(a / std::pow(10.0, exp));
            m.roundToFraction(fracCount);
        }
        intDigits = m.integerDigits();
        fracDigits = m.fractionDigits(fracCount);
        expNegative = exp < 0;
        expDigits = std::to_string(std::abs(exp));
    } else if (!hasGeneral) {
        Decimal d = Decimal::fromDouble(a);
        d.roundToFraction(fracCount);
        intDigits = d.integerDigits();
        fracDigits = d.fractionDigits(fracCount);
    }

    // Integer placeholders with their digits; grouping commas between them.
    const std::vector<QString> intFill = fillPlaceholders(intDigits, intPlaces);
    qsizetype intDigitTotal = 0;
    for (const QString& f : intFill) {
        for (QChar ch : f)
            intDigitTotal += ch.isDigit() ? 1 : 0;
    }
    // Fraction: trailing zeros under # vanish and under ? become blanks.
    std::vector<QString> fracFill(fracPlaces.size());
    {
        bool trailing = true;
        for (qsizetype j = fracPlaces.size() - 1; j >= 0; --j) {
            const QChar p = fracPlaces[j];
            const char d = fracDigits[static_cast<size_t>(j)];
            QString& f = fracFill[static_cast<size_t>(j)];
            if (trailing && d == '0' && p != QLatin1Char('0'))
                f = p == QLatin1Char('?') ? QStringLiteral(" ") : QString();
            else {
                trailing = false;
                f = QChar(QLatin1Char(d));
            }
        }
    }
    const std::vector<QString> expFill = fillPlaceholders(expDigits, expPlaces);

    QString text;
    if (showSign && negative && !(hasGeneral && intPlaces.isEmpty()))
        text += QLatin1Char('-');
    size_t intIndex = 0, fracIndex = 0, expIndex = 0;
    qsizetype intEmitted = 0;
    bool intDone = false;
    auto emitBareInteger = [&]() {
        // A format without integer placeholders still shows the integer part.
        if (!intDone && intPlaces.isEmpty() && !hasGeneral) {
            text += QString::fromStdString(intDigits);
        }
        intDone = true;
    };
    for (size_t i = 0; i < s.tokens.size(); ++i) {
        const Token& t = s.tokens[i];
        switch (t.kind) {
        case Token::Kind::Literal:
            text += t.text;
            break;
        case Token::Kind::Digit:
            if (partOf[i] == Part::Integer) {
                const QString& f = intFill[intIndex++];
                for (QChar ch : f) {
                    text += ch;
                    if (ch.isDigit()) {
                        ++intEmitted;
                        const qsizetype left = intDigitTotal - intEmitted;
                        if (grouping && left > 0 && left % 3 == 0)
                            text += QLatin1Char(',');
                    }
                }
            } else if (partOf[i] == Part::Fraction) {
                emitBareInteger();
                text += fracFill[fracIndex++];
            } else {
                text += expFill[expIndex++];
            }
            break;
        case Token::Kind::Point:
            emitBareInteger();
            text += QLatin1Char('.');
            break;
        case Token::Kind::Comma:
            if (commaIsLiteral[i])
                text += QLatin1Char(',');
            break;
        case Token::Kind::Percent:
            text += QLatin1Char('%');
            break;
        case Token::Kind::Exponent:
            emitBareInteger();
            text += QLatin1Char('E');
            if (expNegative)
                text += QLatin1Char('-');
            else if (t.text == QLatin1String("+"))
                text += QLatin1Char('+');
            break;
        case Token::Kind::Fill:
            out.fillPosition = text.size();
            out.fillCharacter = t.text.isEmpty() ? QChar(u' ') : t.text[0];
            break;
        case Token::Kind::Blank:
            out.blanks.push_back({text.size(), t.text.isEmpty() ? QChar(u' ') : t.text[0]});
            text += QLatin1Char(' ');
            break;
        case Token::Kind::General:
            text += general(showSign ? v : a);
            break;
        case Token::Kind::Text:
            break;
        }
    }
    out.text = text;
    return out;
}

FormattedText NumberFormat::renderText(const Section& s, const QString& value) const
{
    FormattedText out;
    out.colour = s.colour;
    for (const Token& t : s.tokens) {
        switch (t.kind) {
        case Token::Kind::Literal:
            out.text += t.text;
            break;
        case Token::Kind::Text:
            out.text += value;
            break;
        case Token::Kind::Fill:
            out.fillPosition = out.text.size();
            out.fillCharacter = t.text.isEmpty() ? QChar(u' ') : t.text[0];
            break;
        case Token::Kind::Blank:
            out.blanks.push_back({out.text.size(), t.text.isEmpty() ? QChar(u' ') : t.text[0]});
            out.text += QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return out;
}

namespace {
NumberStyle g_numberStyle = NumberStyle::English;
} // namespace

NumberStyle numberStyle()
{
    return g_numberStyle;
}

void setNumberStyle(NumberStyle style)
{
    g_numberStyle = style;
}

FormattedText toFrenchCanadian(FormattedText english)
{
    const QString& in = english.text;
    const QChar nbsp(0x00A0);
    QString out;
    out.reserve(in.size() + 4);
    // Where each character of the English text went (one past the end too),
    // so that fills and blanks keep their places.
    std::vector<qsizetype> moved(size_t(in.size()) + 1, 0);
    const auto isRunChar = [](QChar c) {
        return c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.');
    };
    // A run of digits and separators that holds at least one digit, from i.
    const auto runEnd = [&](qsizetype i) {
        qsizetype j = i;
        bool digit = false;
        while (j < in.size() && isRunChar(in[j])) {
            digit |= in[j].isDigit();
            ++j;
        }
        return digit ? j : i;
    };
    bool pendingDollar = false;
    for (qsizetype i = 0; i < in.size();) {
        const QChar c = in[i];
        if (c == QLatin1Char('$')) {
            // A dollar sign before the number (or before its minus sign)
            // goes after it.
            qsizetype k = i + 1;
            if (k < in.size() && in[k] == QLatin1Char('-'))
                ++k;
            if (runEnd(k) > k) {
                moved[size_t(i)] = out.size();
                pendingDollar = true;
                ++i;
                continue;
            }
        }
        const qsizetype end = isRunChar(c) ? runEnd(i) : i;
        if (end == i) {
            moved[size_t(i)] = out.size();
            out += c;
            ++i;
            continue;
        }
        for (; i < end; ++i) {
            moved[size_t(i)] = out.size();
            if (in[i] == QLatin1Char(','))
                out += nbsp;
            else if (in[i] == QLatin1Char('.'))
                out += QLatin1Char(',');
            else
                out += in[i];
        }
        if (pendingDollar) {
            out += nbsp;
            out += QLatin1Char('$');
            pendingDollar = false;
        }
        if (i < in.size() && in[i] == QLatin1Char('%'))
            out += nbsp;
    }
    moved[size_t(in.size())] = out.size();
    if (english.fillPosition >= 0)
        english.fillPosition = moved[size_t(english.fillPosition)];
    for (FormattedText::Blank& b : english.blanks)
        b.position = moved[size_t(b.position)];
    english.text = out;
    return english;
}

FormattedText NumberFormat::format(const Value& v) const
{
    return format(v, g_numberStyle);
}

FormattedText NumberFormat::format(const Value& v, NumberStyle style) const
{
    if (style == NumberStyle::FrenchCanadian && v.type() == Value::Type::Number)
        return toFrenchCanadian(format(v, NumberStyle::English));
    switch (v.type()) {
    case Value::Type::Empty:
        return {};
    case Value::Type::Boolean:
    case Value::Type::Error:
        return {v.toText(), std::nullopt, -1, QChar(), {}};
    case Value::Type::Text: {
        if (m_sections.size() >= 4)
            return renderText(m_sections[3], v.asText());
        if (m_sections.size() == 1 && m_sections[0].hasText)
            return renderText(m_sections[0], v.asText());
        return {v.asText(), std::nullopt, -1, QChar(), {}};
    }
    case Value::Type::Number:
        break;
    }
    const double d = v.asNumber();
    // Sections for numbers: the text section takes no part.
    size_t numeric = m_sections.size();
    if (numeric == 4 || (numeric > 1 && m_sections.back().hasText && !m_sections.back().numeric))
        --numeric;
    bool conditional = false;
    for (size_t i = 0; i < numeric; ++i)
        conditional |= m_sections[i].condition.has_value();

    const Section* chosen = nullptr;
    bool showSign = true;
    if (conditional) {
        const Section* fallback = nullptr;
        for (size_t i = 0; i < numeric; ++i) {
            const Section& s = m_sections[i];
            if (s.condition) {
                if (s.condition->test(d)) {
                    chosen = &s;
                    break;
                }
            } else if (!fallback) {
                fallback = &s;
            }
        }
        if (!chosen)
            chosen = fallback;
        if (!chosen)
            return {QStringLiteral("###"), std::nullopt, -1, QChar(), {}};
        // A section written for negative numbers carries its own sign.
        if (chosen->condition &&
            ((chosen->condition->op == Condition::Op::Lt && chosen->condition->value <= 0) ||
             (chosen->condition->op == Condition::Op::Le && chosen->condition->value < 0)))
            showSign = false;
    } else if (numeric <= 1) {
        chosen = &m_sections[0];
    } else if (d > 0) {
        chosen = &m_sections[0];
    } else if (d < 0) {
        chosen = &m_sections[1];
        showSign = false;
    } else {
        chosen = numeric >= 3 ? &m_sections[2] : &m_sections[0];
    }
    if (chosen->empty)
        return {};
    return renderNumber(*chosen, d, showSign);
}

QString NumberFormat::render(const Value& v, const QString& code)
{
    return NumberFormat(code).format(v).text;
}

} // namespace sheet
