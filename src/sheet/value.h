// A cell's value: empty, a number, a text, a boolean or one of the error
// values, with the conversions that formulas apply between them.
#pragma once

#include <QString>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

namespace sheet {

enum class ErrorCode : uint8_t { Null = 1, Div0, Value, Ref, Name, Num, NA };

// "#DIV/0!" and the others, as a cell shows them.
QString errorText(ErrorCode e);
// The error named by text (exact spelling, any case), if any.
std::optional<ErrorCode> parseErrorText(QStringView text);

class Value
{
public:
    enum class Type : uint8_t { Empty, Number, Text, Boolean, Error };

    Value() = default;
    // A number that is not finite becomes #NUM!; -0 becomes 0 (it would
    // show as "-0" under some formats).
    static Value number(double d)
    {
        if (!std::isfinite(d))
            return error(ErrorCode::Num);
        return Value(Storage(d == 0.0 ? 0.0 : d));
    }
    static Value text(QString s) { return Value(Storage(SharedText(std::move(s)))); }
    static Value boolean(bool b) { return Value(Storage(b)); }
    static Value error(ErrorCode e) { return Value(Storage(e)); }

    Type type() const { return static_cast<Type>(m_v.index()); }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNumber() const { return type() == Type::Number; }
    bool isText() const { return type() == Type::Text; }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isError() const { return type() == Type::Error; }

    double asNumber() const { return std::get<double>(m_v); }
    const QString& asText() const { return std::get<SharedText>(m_v).get(); }
    bool asBoolean() const { return std::get<bool>(m_v); }
    ErrorCode asError() const { return std::get<ErrorCode>(m_v); }

    // The value as the text that concatenation and the tools show: numbers
    // with up to 15 significant digits, "TRUE"/"FALSE", error texts, "" for empty.
    QString toText() const;

    bool operator==(const Value& o) const = default;

private:
    // A text held by one pointer, shared by every copy of the value: a
    // value is then two words, where a QString alone would take three, and
    // workbooks hold tens of thousands of values that are numbers.
    class SharedText
    {
    public:
        explicit SharedText(QString s) : m_node(new Node{1, std::move(s)}) {}
        SharedText(const SharedText& o) noexcept : m_node(o.m_node) { ++m_node->ref; }
        SharedText(SharedText&& o) noexcept : m_node(std::exchange(o.m_node, nullptr)) {}
        SharedText& operator=(SharedText o) noexcept
        {
            std::swap(m_node, o.m_node);
            return *this;
        }
        ~SharedText()
        {
            if (m_node && --m_node->ref == 0)
                delete m_node;
        }
        // A text moved away from reads as empty.
        const QString& get() const { return m_node ? m_node->text : empty(); }
        bool operator==(const SharedText& o) const
        {
            return m_node == o.m_node || get() == o.get();
        }

    private:
        static const QString& empty();
        struct Node
        {
            std::atomic<int> ref;
            QString text;
        };
        Node* m_node;
    };
    using Storage = std::variant<std::monostate, double, SharedText, bool, ErrorCode>;
    explicit Value(Storage s) : m_v(std::move(s)) {}
    Storage m_v;
};

// A number written with up to 15 significant digits, the way a formula turns
// a number into text ("0.333333333333333", "1E+20").
QString numberToText(double d);

// Reads a number the way a typed entry or a text operand is read: blanks
// around it, a sign, a leading "$", thousands commas, a decimal point, an
// exponent and a trailing "%". Nothing else is accepted.
std::optional<double> parseNumber(QStringView text);

} // namespace sheet
