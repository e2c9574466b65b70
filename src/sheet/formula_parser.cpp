/*
 * Turns the text of a formula into an expression tree by recursive descent. Each operator level
 * parses its operands with the next tighter one, from comparisons through &, + and -, * and /, ^,
 * signs and % down to single operands, and a parenthesis or a call argument starts again at the
 * top. A syntax error throws a ParseError, which FormulaParser::parse turns into the result's
 * message. Unknown functions, names and sheets are no syntax errors: they become nodes that
 * evaluate to an error value.
 */
#include "sheet/formula_parser.h"

#include "sheet/functions.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace sheet {

namespace {

// Thrown by Parser::fail and caught in FormulaParser::parse, so it does not reach callers. Other
// exceptions, such as a failed allocation, pass through.
struct ParseError
{
    QString message;
};

// A subtree with its height in levels. Height is kept apart from the parser's depth because a
// chain such as 1+2+3 is parsed in a loop at one depth, yet gives a tree 3 levels high.
struct Node
{
    std::unique_ptr<Expr> e;
    int height = 1;
};

class Parser
{
public:
    Parser(QStringView text, const FormulaParser::SheetResolver& resolver)
        : m_t(text), m_resolver(resolver)
    {
    }

    std::unique_ptr<Expr> parseAll()
    {
        skipBlanks();
        if (atEnd())
            fail(QStringLiteral("empty formula"));
        Node n = comparison(0);
        skipBlanks();
        // Whatever the grammar could not use is an error: in "1 2" the first number is a complete
        // expression and the 2 is reported.
        if (!atEnd())
            fail(QStringLiteral("unexpected '%1'").arg(m_t[m_pos]));
        return std::move(n.e);
    }

private:
    // Unwinding frees the partly built tree, as its nodes are held by unique_ptr at each step.
    [[noreturn]] void fail(const QString& message) { throw ParseError{message}; }

    bool atEnd() const { return m_pos >= m_t.size(); }
    // Past the end this gives a null character, which matches none of the operators or delimiters,
    // so callers can look ahead without testing the length first.
    QChar peek(qsizetype ahead = 0) const
    {
        return m_pos + ahead < m_t.size() ? m_t[m_pos + ahead] : QChar();
    }
    void skipBlanks()
    {
        while (!atEnd() && (peek() == QLatin1Char(' ') || peek() == QLatin1Char('\n') ||
                            peek() == QLatin1Char('\r') || peek() == QLatin1Char('\t')))
            ++m_pos;
    }
    // Skips blanks even when c does not follow, so it suits places where blanks mean nothing.
    // Where they matter, as before the '!' of a sheet name, the code uses peek.
    bool take(char c)
    {
        skipBlanks();
        if (peek() == QLatin1Char(c)) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // depth limits the recursion of the parser itself, height that of later walks over the
    // finished tree, such as count and place when it is compacted.
    void guard(int depth, int height)
    {
        if (depth > FormulaParser::kMaxDepth || height > FormulaParser::kMaxDepth)
            fail(QStringLiteral("formula nested too deeply"));
    }

    static Node binary(Expr::Op op, Node a, Node b)
    {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Binary;
        e->op = op;
        const int h = std::max(a.height, b.height) + 1;
        e->args.push_back(std::move(a.e));
        e->args.push_back(std::move(b.e));
        return {std::move(e), h};
    }

    // The loosest level, and the entry point for parentheses and call arguments. Operators of this
    // level group from the left: 1<2=TRUE is (1<2)=TRUE.
    Node comparison(int depth)
    {
        Node left = concat(depth);
        for (;;) {
            skipBlanks();
            Expr::Op op;
            if (peek() == QLatin1Char('=')) {
                op = Expr::Op::Eq;
                m_pos += 1;
            } else if (peek() == QLatin1Char('<') && peek(1) == QLatin1Char('>')) {
                // The two-character operators are tested before plain '<' and '>'. Otherwise "<="
                // would be taken as '<', and the '=' left over would fail as the start of an
                // operand.
                op = Expr::Op::Ne;
                m_pos += 2;
            } else if (peek() == QLatin1Char('<') && peek(1) == QLatin1Char('=')) {
                op = Expr::Op::Le;
                m_pos += 2;
            } else if (peek() == QLatin1Char('>') && peek(1) == QLatin1Char('=')) {
                op = Expr::Op::Ge;
                m_pos += 2;
            } else if (peek() == QLatin1Char('<')) {
                op = Expr::Op::Lt;
                m_pos += 1;
            } else if (peek() == QLatin1Char('>')) {
                op = Expr::Op::Gt;
                m_pos += 1;
            } else {
                return left;
            }
            left = binary(op, std::move(left), concat(depth));
            guard(depth, left.height);
        }
    }

    // Binds looser than + and -, so "a"&1+2 joins "a" with 3.
    Node concat(int depth)
    {
        Node left = additive(depth);
        while (take('&')) {
            left = binary(Expr::Op::Concat, std::move(left), additive(depth));
            guard(depth, left.height);
        }
        return left;
    }

    // The loop makes the tree lean to the left, which subtraction needs: 10-4-3 is (10-4)-3 = 3,
    // not 10-(4-3) = 9. Division below relies on the same.
    Node additive(int depth)
    {
        Node left = multiplicative(depth);
        for (;;) {
            if (take('+'))
                left = binary(Expr::Op::Add, std::move(left), multiplicative(depth));
            else if (take('-'))
                left = binary(Expr::Op::Sub, std::move(left), multiplicative(depth));
            else
                return left;
            guard(depth, left.height);
        }
    }

    Node multiplicative(int depth)
    {
        Node left = power(depth);
        for (;;) {
            if (take('*'))
                left = binary(Expr::Op::Mul, std::move(left), power(depth));
            else if (take('/'))
                left = binary(Expr::Op::Div, std::move(left), power(depth));
            else
                return left;
            guard(depth, left.height);
        }
    }

    // "^" is taken left to right, and its operands may carry a sign: -2^2 is
    // (-2)^2 and 2^-1 is 2^(-1).
    Node power(int depth)
    {
        Node left = unary(depth);
        while (take('^')) {
            // The tree so far becomes the left operand, so 2^3^2 is (2^3)^2 = 64.
            left = binary(Expr::Op::Pow, std::move(left), unary(depth));
            guard(depth, left.height);
        }
        return left;
    }

    Node unary(int depth)
    {
        // Parentheses, call arguments and repeated signs each raise depth and come through here,
        // so a long run of '(' or '-' is stopped on the way down, before any node has been built.
        guard(depth, 0);
        skipBlanks();
        if (peek() == QLatin1Char('-') || peek() == QLatin1Char('+')) {
            const bool minus = peek() == QLatin1Char('-');
            ++m_pos;
            Node inner = unary(depth + 1);
            auto e = std::make_unique<Expr>();
            e->kind = minus ? Expr::Kind::Negate : Expr::Kind::Plus;
            e->args.push_back(std::move(inner.e));
            return {std::move(e), inner.height + 1};
        }
        return percent(depth);
    }

    // Percent signs bind tighter than a leading sign, so -50% negates 50%. They may repeat: 50%%
    // wraps the number twice and gives 0.005. Each one adds a level, hence the guard in the loop.
    Node percent(int depth)
    {
        Node n = primary(depth);
        while (take('%')) {
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Kind::Percent;
            e->args.push_back(std::move(n.e));
            n = {std::move(e), n.height + 1};
            guard(depth, n.height);
        }
        return n;
    }

    // Letters count only within ASCII, so a sheet name with other letters or with blanks has to be
    // quoted. '$' is included so that $A$1 is read as one word.
    static bool isWordChar(QChar c)
    {
        return (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('_') ||
               c == QLatin1Char('.') || c == QLatin1Char('$');
    }

    Node primary(int depth)
    {
        skipBlanks();
        if (atEnd())
            fail(QStringLiteral("formula ends too early"));
        const QChar c = peek();
        if (c == QLatin1Char('(')) {
            ++m_pos;
            // Parentheses leave no node of their own; they show just in the shape of the tree. The
            // greater depth still counts them against the limit.
            Node inner = comparison(depth + 1);
            if (!take(')'))
                fail(QStringLiteral("missing ')'"));
            return inner;
        }
        if (c == QLatin1Char('{'))
            return arrayConstant();
        if (c == QLatin1Char('"'))
            return constant(stringLiteral());
        if (c == QLatin1Char('#'))
            return errorLiteral();
        // Must come before the word test, because digits and '.' are word characters too. A '.'
        // with no digit after it falls through to word.
        if (c.isDigit() || (c == QLatin1Char('.') && peek(1).isDigit()))
            return numberLiteral();
        if (c == QLatin1Char('\'')) {
            const QString name = quotedSheetName();
            // No blank is allowed between the closing quote and the '!'.
            if (peek() != QLatin1Char('!'))
                fail(QStringLiteral("missing '!' after sheet name"));
            ++m_pos;
            return reference(resolveSheet(name));
        }
        if (isWordChar(c))
            return word(depth);
        fail(QStringLiteral("unexpected '%1'").arg(c));
    }

    // {1,2,3} or {1,2;3,4}: constants, ',' between the items of a row and
    // ';' between rows, every row as long as the first.
    Node arrayConstant()
    {
        ++m_pos; // '{'
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Array;
        int inRow = 0;
        // For {1,2;3,4} the first ';' sets columns to 2, and the closing brace finds inRow at 2
        // again, leaving four items in args. Each separator calls for another item, so {} and {1,}
        // fail in arrayItem.
        for (;;) {
            e->args.push_back(arrayItem());
            ++inRow;
            if (e->args.size() > 65536)
                fail(QStringLiteral("array constant too large"));
            if (take(',')) {
                // Once the first row has set columns, a further comma in a full row already proves
                // it too long, so there is no need to read on.
                if (e->columns > 0 && inRow >= e->columns)
                    fail(QStringLiteral("the rows of an array constant must be equally long"));
                continue;
            }
            const bool rowEnds = take(';');
            if (!rowEnds && !take('}'))
                fail(QStringLiteral("missing '}' after an array constant"));
            // columns is still 0 at the end of the first row, which therefore sets the length for
            // the others.
            if (e->columns == 0)
                e->columns = inRow;
            else if (inRow != e->columns)
                fail(QStringLiteral("the rows of an array constant must be equally long"));
            inRow = 0;
            if (!rowEnds)
                break;
        }
        return {std::move(e), 1};
    }

    // Gives a constant node: Number, Text, Boolean or Error. Evaluator::forEachValue reads items
    // by these kinds without evaluating them and takes any other kind as an error, so a sign has
    // to be worked into the number and cannot become a Negate node.
    std::unique_ptr<Expr> arrayItem()
    {
        skipBlanks();
        const QChar c = peek();
        if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
            ++m_pos;
            skipBlanks();
            if (!(peek().isDigit() || (peek() == QLatin1Char('.') && peek(1).isDigit())))
                fail(QStringLiteral("an array constant holds only numbers, texts, TRUE, "
                                    "FALSE and errors"));
            Node n = numberLiteral();
            // A literal too large for a double comes back as an Error node, which has no number to
            // negate, so {-1E999} holds #NUM!.
            if (c == QLatin1Char('-') && n.e->kind == Expr::Kind::Number)
                n.e->number = -n.e->number;
            return std::move(n.e);
        }
        if (c.isDigit() || (c == QLatin1Char('.') && peek(1).isDigit()))
            return std::move(numberLiteral().e);
        if (c == QLatin1Char('"'))
            return std::move(constant(stringLiteral()).e);
        if (c == QLatin1Char('#'))
            return std::move(errorLiteral().e);
        if (isWordChar(c)) {
            const qsizetype start = m_pos;
            const QString w = readWord();
            const bool isTrue = w.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
            if (isTrue || w.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
                auto e = std::make_unique<Expr>();
                e->kind = Expr::Kind::Boolean;
                e->boolean = isTrue;
                return e;
            }
            // Going back to the start of the word keeps the message right: for "{A1" the text
            // would otherwise look finished, and the error would speak of a missing brace.
            m_pos = start;
        }
        if (atEnd())
            fail(QStringLiteral("missing '}' after an array constant"));
        fail(QStringLiteral("an array constant holds only numbers, texts, TRUE, FALSE and "
                            "errors"));
    }

    // For "" the text arrives as a null string and ExprText stores nothing, so the kind alone
    // marks the node as a text.
    Node constant(QString text)
    {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Text;
        e->text = std::move(text);
        return {std::move(e), 1};
    }

    QString stringLiteral()
    {
        ++m_pos; // opening quote
        QString s;
        for (;;) {
            if (atEnd())
                fail(QStringLiteral("missing closing '\"'"));
            const QChar ch = m_t[m_pos++];
            if (ch == QLatin1Char('"')) {
                // A doubled quote stands for one quote within the text: "a""b" gives a"b. A single
                // one ends the literal.
                if (peek() == QLatin1Char('"')) {
                    s += QLatin1Char('"');
                    ++m_pos;
                    continue;
                }
                return s;
            }
            s += ch;
        }
    }

    QString quotedSheetName()
    {
        ++m_pos;
        QString s;
        for (;;) {
            if (atEnd())
                fail(QStringLiteral("missing closing quote of a sheet name"));
            const QChar ch = m_t[m_pos++];
            if (ch == QLatin1Char('\'')) {
                // Apostrophes are doubled in the same way: 'It''s'!A1 names the sheet It's.
                if (peek() == QLatin1Char('\'')) {
                    s += QLatin1Char('\'');
                    ++m_pos;
                    continue;
                }
                return s;
            }
            s += ch;
        }
    }

    Node errorLiteral()
    {
        static const char* const kTexts[] = {"#DIV/0!", "#VALUE!", "#NAME?", "#NULL!",
                                             "#REF!",   "#NUM!",   "#N/A"};
        // None of the spellings is the beginning of another, so their order does not matter.
        // Letter case is ignored.
        for (const char* t : kTexts) {
            const auto len = static_cast<qsizetype>(std::strlen(t));
            if (m_t.mid(m_pos, len).compare(QLatin1String(t), Qt::CaseInsensitive) == 0) {
                m_pos += len;
                auto e = std::make_unique<Expr>();
                e->kind = Expr::Kind::Error;
                // The result is used without a test, so each spelling in kTexts must be one that
                // parseErrorText knows.
                e->error = *parseErrorText(QString::fromLatin1(t));
                return {std::move(e), 1};
            }
        }
        fail(QStringLiteral("unknown error value"));
    }

    Node numberLiteral()
    {
        std::string s;
        while (!atEnd() && peek().isDigit())
            s.push_back(static_cast<char>(m_t[m_pos++].unicode()));
        if (peek() == QLatin1Char('.')) {
            s.push_back('.');
            ++m_pos;
            while (!atEnd() && peek().isDigit())
                s.push_back(static_cast<char>(m_t[m_pos++].unicode()));
        }
        // An 'e' belongs to the number when a digit follows it, directly or after a sign: 1E5 and
        // 1e-5. In "2e" it is left where it is, and the test for a malformed number below rejects
        // it.
        if ((peek() == QLatin1Char('e') || peek() == QLatin1Char('E')) &&
            (peek(1).isDigit() ||
             ((peek(1) == QLatin1Char('+') || peek(1) == QLatin1Char('-')) && peek(2).isDigit()))) {
            s.push_back('e');
            ++m_pos;
            if (peek() == QLatin1Char('+') || peek() == QLatin1Char('-'))
                s.push_back(static_cast<char>(m_t[m_pos++].unicode()));
            while (!atEnd() && peek().isDigit())
                s.push_back(static_cast<char>(m_t[m_pos++].unicode()));
        }
        // Catches a number that runs into a word, such as 12ab, and a second point, as in 1.2.3.
        if (!atEnd() && isWordChar(peek()))
            fail(QStringLiteral("malformed number"));
        const double d = std::strtod(s.c_str(), nullptr);
        auto e = std::make_unique<Expr>();
        // 1E999 overflows to infinity. The formula still parses, with #NUM! in place of the
        // number.
        if (!std::isfinite(d)) {
            e->kind = Expr::Kind::Error;
            e->error = ErrorCode::Num;
        } else {
            e->kind = Expr::Kind::Number;
            e->number = d;
        }
        return {std::move(e), 1};
    }

    // An unknown sheet, or a parser without a resolver, gives -1, which evaluates to #REF!. A 0
    // must not get through, because in a Reference it means the formula's own sheet.
    int resolveSheet(const QString& name)
    {
        const int n = m_resolver ? m_resolver(name) : 0;
        return n > 0 ? n : -1;
    }

    // Does not skip blanks and returns an empty string when no word starts here; callers decide
    // what that means.
    QString readWord()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && isWordChar(peek()))
            ++m_pos;
        return m_t.mid(start, m_pos - start).toString();
    }

    // A cell or range after "Sheet!" (sheet already resolved).
    Node reference(int sheetNumber)
    {
        const QString first = readWord();
        auto a = parseCellName(first);
        if (!a)
            fail(QStringLiteral("'%1' is not a cell").arg(first));
        return rangeTail(sheetNumber, *a);
    }

    // Takes the first cell and looks for ':' and a second one. The second has no sheet part of its
    // own and lies on the sheet of the first.
    Node rangeTail(int sheetNumber, CellAddress a)
    {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Reference;
        e->sheet = sheetNumber;
        e->range = {a, a};
        skipBlanks();
        if (peek() == QLatin1Char(':')) {
            ++m_pos;
            skipBlanks();
            const QString second = readWord();
            auto b = parseCellName(second);
            if (!b)
                fail(QStringLiteral("'%1' is not a cell").arg(second));
            // Set even when both corners are the same cell, so A1:A1 stays distinct from A1.
            e->isRange = true;
            // The corners may be written in any order: B3:A1 is stored as A1:B3, with the smaller
            // row and column first.
            e->range = {{std::min(a.row, b->row), std::min(a.column, b->column)},
                        {std::max(a.row, b->row), std::max(a.column, b->column)}};
        }
        return {std::move(e), 1};
    }

    // What follows the word decides before the word itself does. '!' makes it a sheet name and '('
    // a function, so TRUE() is a call while TRUE alone is a constant, and a name that could also
    // be a cell is a function when arguments follow.
    Node word(int depth)
    {
        const QString w = readWord();
        if (peek() == QLatin1Char('!')) {
            ++m_pos;
            return reference(resolveSheet(w));
        }
        skipBlanks();
        if (peek() == QLatin1Char('('))
            return call(w, depth);
        if (w.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
            w.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Kind::Boolean;
            e->boolean = w.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
            return {std::move(e), 1};
        }
        if (auto a = parseCellName(w))
            return rangeTail(0, *a);
        // A name that nothing defines.
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Error;
        e->error = ErrorCode::Name;
        return {std::move(e), 1};
    }

    // Called with the position on '('. An unknown name leaves function null, and the arguments are
    // still parsed, so syntax errors inside them are reported.
    Node call(const QString& name, int depth)
    {
        ++m_pos; // '('
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Call;
        e->function = findFunction(name);
        int height = 1;
        skipBlanks();
        if (peek() == QLatin1Char(')')) {
            ++m_pos;
        } else {
            for (;;) {
                skipBlanks();
                // The delimiter is left for take below. F(,) thus has two Missing arguments and
                // F(1,) has 1 and a Missing one, whereas F() was handled above and has none.
                if (peek() == QLatin1Char(',') || peek() == QLatin1Char(')')) {
                    e->args.push_back(std::make_unique<Expr>()); // Missing
                } else {
                    Node arg = comparison(depth + 1);
                    height = std::max(height, arg.height + 1);
                    e->args.push_back(std::move(arg.e));
                }
                if (e->args.size() > 255)
                    fail(QStringLiteral("too many arguments"));
                if (take(','))
                    continue;
                if (take(')'))
                    break;
                fail(QStringLiteral("missing ')' after the arguments of %1").arg(name));
            }
        }
        if (e->function) {
            const int n = static_cast<int>(e->args.size());
            // Missing arguments count as arguments here. A negative maxArgs means no upper limit
            // of the function's own, so the general limit of 255 applies.
            if (n < e->function->minArgs || (e->function->maxArgs >= 0 && n > e->function->maxArgs))
                fail(QStringLiteral("wrong number of arguments for %1").arg(name.toUpper()));
        }
        guard(depth, height);
        return {std::move(e), height};
    }

    // A view of the caller's text, which has to outlive the parser, as does the resolver held by
    // reference below. Texts that go into the tree are copied.
    QStringView m_t;
    qsizetype m_pos = 0;
    const FormulaParser::SheetResolver& m_resolver;
};

} // namespace

FormulaParser::FormulaParser(SheetResolver resolver) : m_resolver(std::move(resolver)) {}

// On failure expr stays unset and error holds the message. The length limit is tested before
// anything is parsed and counts a leading '='.
ParseResult FormulaParser::parse(QStringView formula) const
{
    ParseResult r;
    if (formula.size() > kMaxLength) {
        r.error = QStringLiteral("formula too long");
        return r;
    }
    // Removes a single '=' at the very start. A second one, or one after a blank, reaches the
    // parser and fails as the start of an operand.
    if (formula.startsWith(QLatin1Char('=')))
        formula = formula.mid(1);
    try {
        Parser p(formula, m_resolver);
        r.expr = p.parseAll();
    } catch (const ParseError& e) {
        r.error = e.message;
    }
    return r;
}

} // namespace sheet
