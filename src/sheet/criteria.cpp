/*
 * Tests cell values against a criterion such as ">=10" or "a*". The constructor splits the
 * criterion once into an operator, a typed operand and a wildcard flag, and matches then applies
 * these to each value. The operand's type decides which values can be compared at all, and
 * wildcardMatch serves only equality and inequality on text.
 */
#include "sheet/criteria.h"

#include "sheet/evaluator.h"

#include <cstring>

namespace sheet {

Criteria::Criteria(const Value& criterion)
{
    if (!criterion.isText()) {
        // An empty criterion becomes empty text and so takes the blank-cell branch in matches.
        m_operand = criterion.isEmpty() ? Value::text(QString()) : criterion;
        return;
    }
    QStringView t = criterion.asText();
    static const struct
    {
        // Two-character operators come first; otherwise "<=5" would be taken as "<" with the
        // operand "=5".
        const char* text;
        Op op;
    } kOps[] = {{"<=", Op::Le}, {">=", Op::Ge}, {"<>", Op::Ne},
                {"<", Op::Lt},  {">", Op::Gt},  {"=", Op::Eq}};
    for (const auto& o : kOps) {
        if (t.startsWith(QLatin1String(o.text))) {
            m_op = o.op;
            t = t.mid(static_cast<qsizetype>(std::strlen(o.text)));
            break;
        }
    }
    // Text is kept only when nothing else fits, so ">5" compares with the number 5.
    if (auto d = parseNumber(t))
        m_operand = Value::number(*d);
    else if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        m_operand = Value::boolean(true);
    else if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        m_operand = Value::boolean(false);
    else if (auto e = parseErrorText(t))
        m_operand = Value::error(*e);
    else {
        m_operand = Value::text(t.toString());
        m_wildcards = t.contains(QLatin1Char('*')) || t.contains(QLatin1Char('?')) ||
                      t.contains(QLatin1Char('~'));
    }
}

bool Criteria::matches(const Value& v) const
{
    // An empty operand text: "=" or "" match blank cells, "<>" non-blank ones.
    if (m_operand.isText() && m_operand.asText().isEmpty()) {
        const bool blank = v.isEmpty() || (v.isText() && v.asText().isEmpty());
        if (m_op == Op::Eq)
            return blank;
        // Stricter than the blank test above: a cell holding empty text matches both "=" and "<>".
        if (m_op == Op::Ne)
            return !v.isEmpty();
        return false;
    }
    bool equal = false;
    int order = 0;
    bool comparable = false;
    switch (m_operand.type()) {
    case Value::Type::Number:
        if (v.isNumber()) {
            comparable = true;
            // Numeric text counts only for equality and inequality: a cell with the text "5"
            // matches "=5" but not ">4".
            order = Evaluator::compare(v, m_operand);
        } else if (v.isText() && (m_op == Op::Eq || m_op == Op::Ne)) {
            if (auto d = parseNumber(v.asText())) {
                comparable = true;
                order = Evaluator::compare(Value::number(*d), m_operand);
            }
        }
        break;
    case Value::Type::Text:
        if (v.isText()) {
            comparable = true;
            // A wildcard match has no order, so 1 merely means unequal; ordering operators compare
            // the pattern as plain text.
            if (m_wildcards && (m_op == Op::Eq || m_op == Op::Ne))
                order = wildcardMatch(m_operand.asText(), v.asText()) ? 0 : 1;
            else
                order = Evaluator::compare(v, m_operand);
        }
        break;
    case Value::Type::Boolean:
    case Value::Type::Error:
        if (v.type() == m_operand.type()) {
            comparable = true;
            order = v == m_operand ? 0 : (m_operand.isBoolean() && v.asBoolean() ? 1 : -1);
        }
        break;
    case Value::Type::Empty:
        break;
    }
    equal = comparable && order == 0;
    switch (m_op) {
    case Op::Eq:
        return equal;
    // Values of another type are never equal, so "<>5" matches the text "abc", while the ordering
    // operators below reject it.
    case Op::Ne:
        return !equal;
    case Op::Lt:
        return comparable && order < 0;
    case Op::Le:
        return comparable && order <= 0;
    case Op::Gt:
        return comparable && order > 0;
    case Op::Ge:
        return comparable && order >= 0;
    }
    return false;
}

bool Criteria::wildcardMatch(QStringView pattern, QStringView text)
{
    // Iterative matching with backtracking to the last '*'.
    qsizetype p = 0, t = 0, star = -1, mark = 0;
    auto same = [](QChar a, QChar b) { return a.toCaseFolded() == b.toCaseFolded(); };
    while (t < text.size()) {
        // A tilde makes the next character literal, so "~*" matches only an asterisk. A tilde at
        // the very end stands for itself.
        if (p < pattern.size() && pattern[p] == QLatin1Char('~') && p + 1 < pattern.size()) {
            if (same(pattern[p + 1], text[t])) {
                p += 2;
                ++t;
                continue;
            }
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            // The star first matches nothing; its place and the text position are kept for a
            // retry.
            star = p++;
            mark = t;
            continue;
        } else if (p < pattern.size() &&
                   (pattern[p] == QLatin1Char('?') || same(pattern[p], text[t]))) {
            ++p;
            ++t;
            continue;
        }
        if (star < 0)
            return false;
        // On a mismatch the last star takes one more character. For "a*c" against "abc", "c" fails
        // at "b", the star absorbs "b", and "c" then matches.
        p = star + 1;
        t = ++mark;
    }
    // Stars left at the end match nothing; any other remaining pattern character means failure.
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace sheet
