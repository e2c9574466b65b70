/*
 * Two separate passes over topic HTML. parseRichText runs a Parser once across the text: run()
 * hands each '<' to tag() or comment() and each '&' to entity(), and they share the read position,
 * the stack of open elements, the growing plain text and the list of issues. A fault becomes an
 * issue and reading goes on behind it. limitNesting reports nothing; it writes the HTML out again,
 * takes as tags only what readPlainTag accepts, and drops the tags of elements that lie too deep
 * while still tracking them, so that closing tags find their partners.
 */
#include "hypertext/rich_text.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <optional>

namespace hypertext {
namespace {

// One row of the allow list. An isVoid element never goes on the stack of open elements; an
// isBlock one ends the line of plain text where it opens and where it closes.
struct TagRule
{
    const char* name;
    bool isVoid;
    bool isBlock;
    std::array<const char*, 4> attributes; // allowed; nullptr ends the list
    const char* required;                  // attribute that must be present
};

// Names stand in lower case because Parser::name() lowers what it reads before the comparison. The
// block and void names are repeated in limitNesting's isBlock and in isVoidElement, so a row added
// here may need an entry there too.
constexpr TagRule kTags[] = {
    {"p", false, true, {"align", nullptr}, nullptr},
    {"h1", false, true, {"align", nullptr}, nullptr},
    {"h2", false, true, {"align", nullptr}, nullptr},
    {"h3", false, true, {"align", nullptr}, nullptr},
    {"ul", false, true, {nullptr}, nullptr},
    {"ol", false, true, {nullptr}, nullptr},
    {"li", false, true, {nullptr}, nullptr},
    {"b", false, false, {nullptr}, nullptr},
    {"strong", false, false, {nullptr}, nullptr},
    {"i", false, false, {nullptr}, nullptr},
    {"em", false, false, {nullptr}, nullptr},
    {"u", false, false, {nullptr}, nullptr},
    {"font", false, false, {"color", "size", "face", nullptr}, nullptr},
    {"a", false, false, {"href", nullptr}, "href"},
    {"br", true, true, {nullptr}, nullptr},
    {"img", true, false, {"src", "width", "height", "align"}, "src"},
    {"hr", true, true, {nullptr}, nullptr},
};

const TagRule* findTag(const QString& name)
{
    for (const TagRule& t : kTags)
        if (name == QLatin1String(t.name))
            return &t;
    return nullptr;
}

// img fills all four places and has no nullptr, so the loop must also stop at the end of the
// array; a fifth attribute would need a larger array.
bool allowsAttribute(const TagRule& t, const QString& attr)
{
    for (const char* a : t.attributes) {
        if (!a)
            break;
        if (attr == QLatin1String(a))
            return true;
    }
    return false;
}

// ASCII only, unlike QChar::isLetterOrNumber: a letter of another script ends a tag name and is
// refused in a picture name.
bool isNameChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Keeps the name relative: no leading '/' and no ".." anywhere, so even "a..b.png" is refused.
// "img/logo-2.png" passes, while a blank, a backslash or a colon fails in the loop below.
bool isPictureName(const QString& s)
{
    if (s.isEmpty() || s.startsWith(u'/') || s.contains(QLatin1String("..")))
        return false;
    for (QChar c : s)
        if (!(isNameChar(c) || c == u'_' || c == u'-' || c == u'.' || c == u'/'))
            return false;
    return true;
}

// Made for one text and run once, since run() moves the results out of the members. m_pos only
// goes forward, and every newline it passes must be counted in m_line, or later issues name the
// wrong line.
class Parser
{
public:
    Parser(QStringView text, int firstLine) : m_s(text), m_line(firstLine)
    {
        // One reservation is enough: an entity or a block tag is longer in the source than the
        // character or break it leaves in the plain text.
        m_plain.reserve(text.size());
    }

    // Each branch moves m_pos by at least one character, whatever the input, so the loop ends.
    RichText run()
    {
        while (m_pos < m_s.size()) {
            const QChar c = m_s[m_pos];
            if (c == u'<') {
                if (m_s.mid(m_pos).startsWith(u"<!--"))
                    comment();
                else
                    tag();
            } else if (c == u'&') {
                // Decoded characters go through appendText() like typed ones, so &nbsp; or &#10;
                // folds into the blanks around it.
                appendText(entity());
            } else {
                // A run of plain characters up to the next tag or entity.
                const qsizetype start = m_pos;
                while (m_pos < m_s.size() && m_s[m_pos] != u'<' && m_s[m_pos] != u'&') {
                    // Counts lines itself in place of advance(), so that the whole run can be
                    // handed on in one piece.
                    if (m_s[m_pos] == u'\n')
                        ++m_line;
                    ++m_pos;
                }
                appendText(m_s.mid(start, m_pos - start));
            }
        }
        // What is left on the stack was never closed. It is reported from the innermost element
        // outwards, each at the line of its opening tag.
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it)
            issue(it->line, QStringLiteral("<%1> is never closed").arg(it->name));
        m_plain = std::move(m_plain).trimmed();
        // Nothing is trimmed before the first word, so spans keep their
        // place; only a trailing break may be cut.
        const int size = int(m_plain.size());
        // A heading without text has start equal to end and is dropped. An h1 holding "Intro " as
        // the whole topic has the span 0 to 6; the text trims to 5 characters and the span becomes
        // 0 to 5.
        std::erase_if(m_out.headings, [&](RichTextSpan& h) {
            h.end = std::min(h.end, size);
            return h.start >= h.end;
        });
        // The text exactly as long as it is: topics keep it until they are
        // written.
        m_plain.squeeze();
        m_out.plainText = std::move(m_plain);
        // m_out is a member, so a plain return would copy its strings and vectors.
        return std::move(m_out);
    }

private:
    struct Open
    {
        QString name;
        int line;
    };

    // Reads m_s[m_pos] without a check, so the caller must know that m_pos lies inside the text.
    void advance()
    {
        if (m_s[m_pos] == u'\n')
            ++m_line;
        ++m_pos;
    }

    void issue(int line, const QString& message) { m_out.issues.push_back({line, message}); }

    // An element past the limit is reported and still pushed, so that its closing tag finds it.
    // With a limit of 32 the 33rd open element gives the message, and m_tooDeep keeps further ones
    // quiet.
    void push(const QString& tagName, int line)
    {
        if (int(m_open.size()) == kMaxNesting && !m_tooDeep) {
            m_tooDeep = true;
            issue(line, QStringLiteral("<%1> nests elements %2 deep: a reader's page shows at "
                                       "most %3 levels; close some first")
                            .arg(tagName)
                            .arg(kMaxNesting + 1)
                            .arg(kMaxNesting));
        }
        m_open.push_back({tagName, line});
        ++m_openCount[tagName];
    }

    // The stack and m_openCount must change together, which is why elements come and go through
    // push() and pop() alone. The stack must not be empty here.
    void pop()
    {
        --m_openCount[m_open.back().name];
        m_open.pop_back();
    }

    // Folds a run of blanks, newlines and no-break spaces into one space, and drops it at the
    // start of the text or after a break. The test looks at the end of m_plain, not of t, so
    // folding works across calls: "a " and " b" from either side of a tag give "a b".
    void appendText(QStringView t)
    {
        for (QChar c : t) {
            if (c.isSpace() || c == QChar(0xa0)) {
                if (!m_plain.isEmpty() && !m_plain.back().isSpace())
                    m_plain += u' ';
            } else {
                m_plain += c;
            }
        }
    }

    // Adds at most one newline however many blocks end together: after the closing tags of an li
    // and its ul there is one break, not two. At the start of the text it adds none.
    void breakLine()
    {
        while (!m_plain.isEmpty() && m_plain.back() == u' ')
            m_plain.chop(1);
        if (!m_plain.isEmpty() && m_plain.back() != u'\n')
            m_plain += u'\n';
    }

    void comment()
    {
        const int line = m_line;
        // The search starts behind the four opening characters, so their dashes cannot serve as
        // part of the end mark.
        const qsizetype end = m_s.indexOf(u"-->", m_pos + 4);
        if (end < 0) {
            issue(line, QStringLiteral("comment is never closed"));
            // An unclosed comment swallows the rest of the text, still by advance(), so that
            // m_line is right for what run() reports afterwards.
            while (m_pos < m_s.size())
                advance();
            return;
        }
        while (m_pos < end + 3)
            advance();
    }

    // Reads "&...;" at m_pos and returns the character it stands for. An
    // '&' that starts no entity (a name or a number and ';') stands for
    // itself and is reported with the word it stands in.
    QString entity()
    {
        const int line = m_line;
        qsizetype end = m_pos + 1;
        if (end < m_s.size() && m_s[end] == u'#')
            ++end;
        // The length test stops the scan at a name of 12 characters, a '#' included, so a long
        // word after a bare '&' is not read to its end.
        while (end < m_s.size() && end - m_pos <= 12 && m_s[end].isLetterOrNumber() &&
               m_s[end].unicode() < 128)
            ++end;
        // The last two tests refuse an empty name, "&;", and an empty number, "&#;".
        if (end >= m_s.size() || m_s[end] != u';' || end == m_pos + 1 ||
            (end == m_pos + 2 && m_s[m_pos + 1] == u'#')) {
            issue(line, QStringLiteral("a bare '&' in \"%1\": write &amp; for an ampersand")
                            .arg(wordAround(m_pos)));
            // Only the '&' is passed. The word behind it is read again as plain text, so nothing
            // the author typed is lost.
            advance();
            return QStringLiteral("&");
        }
        const QString name = m_s.mid(m_pos + 1, end - m_pos - 1).toString();
        while (m_pos <= end)
            advance();
        if (auto v = decodeEntity(name))
            return *v;
        // Unlike a bare '&', an unknown entity has been read whole and leaves nothing in the plain
        // text.
        issue(line, QStringLiteral("unknown entity &%1;").arg(name));
        return {};
    }

    // The run of text without blanks or tags around position at, at most
    // kWordReach characters to each side: a message quotes a word, not a
    // page of text run together.
    QString wordAround(qsizetype at) const
    {
        constexpr qsizetype kWordReach = 24;
        auto inWord = [this](qsizetype i) {
            return !m_s[i].isSpace() && m_s[i] != u'<' && m_s[i] != u'>';
        };
        // The word is the range from a up to but not including b, widened from at. With a reach of
        // 24 it is at most 24 + 1 + 24 = 49 characters.
        qsizetype a = at, b = at + 1;
        while (a > 0 && at - a < kWordReach && inWord(a - 1))
            --a;
        while (b < m_s.size() && b - at <= kWordReach && inWord(b))
            ++b;
        QString word = m_s.mid(a, b - a).toString();
        // A word character just outside the range means that the reach cut the word there; dots
        // mark the cut.
        if (a > 0 && inWord(a - 1))
            word.prepend(QStringLiteral("..."));
        if (b < m_s.size() && inWord(b))
            word.append(QStringLiteral("..."));
        return word;
    }

    // Takes the text between '&' and ';'. Names are compared with regard to case, so "AMP" is
    // unknown.
    static std::optional<QString> decodeEntity(const QString& name)
    {
        static const std::pair<const char*, char16_t> named[] = {{"amp", u'&'},   {"lt", u'<'},
                                                                 {"gt", u'>'},    {"quot", u'"'},
                                                                 {"apos", u'\''}, {"nbsp", 0xa0}};
        for (const auto& [n, c] : named)
            if (name == QLatin1String(n))
                return QString(QChar(c));
        // "#65" and "#x41" both give "A". The size test comes first because name[1] is read next.
        if (name.size() >= 2 && name[0] == u'#') {
            bool ok = false;
            uint code = (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                             : name.mid(1).toUInt(&ok, 10);
            // toUInt leaves ok false for stray letters, for no digits and on overflow. The ranges
            // refuse zero, the surrogate halves, U+FFFE, U+FFFF and anything beyond Unicode.
            if (ok && code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff) &&
                code != 0xfffe && code != 0xffff) {
                const char32_t c32 = code;
                // A code point above U+FFFF becomes two UTF-16 units, which one QChar could not
                // hold.
                return QString::fromUcs4(&c32, 1);
            }
        }
        return std::nullopt;
    }

    void skipSpace()
    {
        while (m_pos < m_s.size() && m_s[m_pos].isSpace())
            advance();
    }

    // Lowers as it reads, so tags and attributes compare without regard to case. Returns an empty
    // string, with m_pos unmoved, when no name starts here; tag() tells a stray '<' and a stray
    // character in a tag by that.
    QString name()
    {
        QString n;
        while (m_pos < m_s.size() && (isNameChar(m_s[m_pos]) || m_s[m_pos] == u'-')) {
            n += m_s[m_pos].toLower();
            advance();
        }
        return n;
    }

    // Works in stages: the name, the attributes up to '>', then either the match of a closing tag
    // against the stack or the checks of an opening tag and its push. A tag that is not allowed
    // still has its attributes read, so that reading resumes behind its '>'. Issues carry the line
    // the tag starts on, even when it spans several.
    void tag()
    {
        const int line = m_line;
        advance(); // '<'
        const bool closing = m_pos < m_s.size() && m_s[m_pos] == u'/';
        if (closing)
            advance();
        const QString tagName = name();
        if (tagName.isEmpty()) {
            issue(line, QStringLiteral("'<' must start a tag (write &lt;)"));
            // In "a < b" the '<' is kept as text and reading goes on behind it.
            appendText(QStringLiteral("<"));
            return;
        }
        const TagRule* rule = findTag(tagName);
        // A tag that is not allowed is reported once, where it opens; its
        // closing tag is passed over.
        if (!rule && !closing)
            issue(line, QStringLiteral("<%1> is not allowed in topic text").arg(tagName));

        struct Attr
        {
            QString name, value;
            // Null when the value is unquoted or missing; the href check needs to know which quote
            // was written.
            QChar quote;
        };
        std::vector<Attr> attrs;
        bool selfClosed = false;
        // Each round ends the tag, takes one attribute or passes one unexpected character, so it
        // always moves on. A tag cut off by the end of the text returns from in here, before its
        // attributes are judged or anything is pushed.
        for (;;) {
            skipSpace();
            if (m_pos >= m_s.size()) {
                issue(line, QStringLiteral("tag <%1 is never closed with '>'").arg(tagName));
                return;
            }
            const QChar c = m_s[m_pos];
            if (c == u'>') {
                advance();
                break;
            }
            if (c == u'/' && m_pos + 1 < m_s.size() && m_s[m_pos + 1] == u'>') {
                advance();
                advance();
                selfClosed = true;
                break;
            }
            Attr a;
            a.name = name();
            if (a.name.isEmpty()) {
                issue(line, QStringLiteral("unexpected '%1' in tag <%2>").arg(c).arg(tagName));
                advance();
                continue;
            }
            skipSpace();
            if (m_pos < m_s.size() && m_s[m_pos] == u'=') {
                advance();
                skipSpace();
                if (m_pos < m_s.size() && (m_s[m_pos] == u'"' || m_s[m_pos] == u'\'')) {
                    a.quote = m_s[m_pos];
                    advance();
                    const qsizetype start = m_pos;
                    while (m_pos < m_s.size() && m_s[m_pos] != a.quote)
                        advance();
                    if (m_pos >= m_s.size()) {
                        issue(line, QStringLiteral("attribute %1 is never closed").arg(a.name));
                        return;
                    }
                    a.value = m_s.mid(start, m_pos - start).toString();
                    advance();
                } else {
                    const qsizetype start = m_pos;
                    // A '/' belongs to an unquoted value: src=a.png/> has the value "a.png/", and
                    // the tag is not self-closed.
                    while (m_pos < m_s.size() && !m_s[m_pos].isSpace() && m_s[m_pos] != u'>')
                        advance();
                    a.value = m_s.mid(start, m_pos - start).toString();
                }
            }
            attrs.push_back(std::move(a));
        }

        if (closing && !rule)
            return;
        if (closing) {
            if (!attrs.empty())
                issue(line, QStringLiteral("closing tag </%1> has attributes").arg(tagName));
            if (rule->isVoid) {
                issue(line, QStringLiteral("<%1> has no closing tag").arg(tagName));
                return;
            }
            if (m_open.empty()) {
                issue(line, QStringLiteral("</%1> closes nothing").arg(tagName));
            } else if (m_open.back().name != tagName) {
                issue(line, QStringLiteral("</%1> does not close <%2> of line %3")
                                .arg(tagName, m_open.back().name)
                                .arg(m_open.back().line));
                // Recover when the tag closes an outer element.
                if (m_openCount.value(tagName) > 0) {
                    // The count proves that the name is on the stack, so the loop stops before
                    // emptying it. With ul, li and b open, a closing ul pops b, li and ul, and the
                    // one issue above stands for all of them. A tag whose element is not open pops
                    // nothing.
                    while (m_open.back().name != tagName)
                        pop();
                    pop();
                }
            } else {
                pop();
            }
            // The end is taken before breakLine() adds its newline. A start of -1 means that no
            // heading is open, so a stray closing tag records no span.
            if (isHeading(tagName) && m_headingStart >= 0) {
                m_out.headings.push_back({m_headingStart, int(m_plain.size())});
                m_headingStart = -1;
            }
            if (rule->isBlock)
                breakLine();
            return;
        }
        if (!rule)
            return;

        QSet<QString> given;
        for (const Attr& a : attrs) {
            if (!allowsAttribute(*rule, a.name))
                issue(line, QStringLiteral("<%1> has no attribute %2").arg(tagName, a.name));
            if (given.contains(a.name))
                issue(line, QStringLiteral("attribute %1 given twice").arg(a.name));
            given.insert(a.name);
        }
        // Gives the first attribute of that name; a repeat has been reported above and is not
        // used.
        auto find = [&](const char* n) -> const Attr* {
            for (const Attr& a : attrs)
                if (a.name == QLatin1String(n))
                    return &a;
            return nullptr;
        };
        if (rule->required && !find(rule->required))
            issue(line, QStringLiteral("<%1> needs %2").arg(tagName, rule->required));

        if (tagName == u"a") {
            // This element is pushed further down, so any count here is of an enclosing hotspot,
            // however many elements lie between.
            if (m_openCount.value(tagName) > 0)
                issue(line, QStringLiteral("a hotspot cannot contain another hotspot"));
            if (const Attr* href = find("href")) {
                // Values are stored as written, without decoding entities. Refusing '&' keeps the
                // stored data equal to what an HTML reader would make of it.
                if (href->quote != u'"')
                    issue(line, QStringLiteral("hotspot data must be written in double quotes"));
                else if (href->value.contains(u'&') || href->value.contains(u'<'))
                    issue(line, QStringLiteral("hotspot data cannot contain '&' or '<'"));
                else if (href->value.contains(u'\n'))
                    issue(line, QStringLiteral("hotspot data must fit on one line"));
                else
                    m_out.links.push_back({line, href->value});
            }
        } else if (tagName == u"img") {
            if (const Attr* src = find("src")) {
                if (!isPictureName(src->value))
                    issue(line, QStringLiteral("picture name '%1' may hold only letters, digits "
                                               "and _ - . / (relative, no ..)")
                                    .arg(src->value));
                else
                    m_out.images.push_back({line, src->value});
            }
        }
        // Must come before the heading's start is taken, so that the span begins behind the break.
        if (rule->isBlock)
            breakLine();
        if (isHeading(tagName) && !selfClosed)
            m_headingStart = int(m_plain.size());
        // A self-closed element that needs content is reported but not pushed; otherwise it would
        // be reported a second time as never closed.
        if (!rule->isVoid && !selfClosed)
            push(tagName, line);
        else if (!rule->isVoid && selfClosed)
            issue(line, QStringLiteral("<%1/> must have content and a closing tag").arg(tagName));
    }

    static bool isHeading(const QString& tag)
    {
        return tag == u"h1" || tag == u"h2" || tag == u"h3";
    }

    QStringView m_s;
    qsizetype m_pos = 0;
    int m_headingStart = -1; // where the open heading's text starts
    // The line of m_pos, counted from firstLine.
    int m_line;
    QString m_plain;
    std::vector<Open> m_open;
    // How many of each element are open, so that no tag searches the stack.
    QHash<QString, int> m_openCount;
    bool m_tooDeep = false;
    RichText m_out;
};

} // namespace

// The result holds strings of its own, so html need not outlive the call.
RichText parseRichText(QStringView html, int firstLine)
{
    return Parser(html, firstLine).run();
}

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A tag read by limitNesting: only forms that any HTML reader ends where
// this one does (a plain name; attributes of a name, optionally "=" and a
// value that is quoted or holds no quote, '<', '>', '=' or '`'). end is
// the position after its '>'; 0 when the text at the '<' is no such tag.
struct PlainTag
{
    QString name; // lower case
    bool closing = false;
    bool selfClosed = false;
    // 0 can stand for "no tag" because even the shortest tag ends at position 3 or later.
    qsizetype end = 0;
};

// s[at] must be the '<'. Any doubtful character gives an empty PlainTag, and limitNesting then
// writes that '<' as text. Being strict matters: if a reader ended a tag elsewhere, its depth and
// the one counted here would part.
PlainTag readPlainTag(QStringView s, qsizetype at)
{
    PlainTag t;
    qsizetype i = at + 1;
    const qsizetype n = s.size();
    if (i < n && s[i] == u'/') {
        t.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    if (i >= n || !isAsciiLetter(s[i]))
        return {};
    while (i < n && isNameChar(s[i]))
        ++i;
    t.name = s.mid(nameStart, i - nameStart).toString().toLower();
    auto isSpace = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    auto isValueChar = [&](QChar c) {
        return !isSpace(c) && c != u'"' && c != u'\'' && c != u'<' && c != u'>' && c != u'=' &&
               c != u'`';
    };
    // The name ends at a blank, '>' or "/>".
    if (i < n && !isSpace(s[i]) && s[i] != u'>' && s[i] != u'/')
        return {};
    for (;;) {
        while (i < n && isSpace(s[i]))
            ++i;
        if (i >= n)
            return {};
        if (s[i] == u'>') {
            t.end = i + 1;
            return t;
        }
        if (s[i] == u'/') {
            if (i + 1 < n && s[i + 1] == u'>') {
                t.selfClosed = true;
                t.end = i + 2;
                return t;
            }
            return {};
        }
        const qsizetype keyStart = i;
        // A '/' ends an attribute name, so that the next round can see "/>".
        while (i < n && isValueChar(s[i]) && s[i] != u'/')
            ++i;
        if (i == keyStart)
            return {};
        // j looks past blanks for '=' while i stays behind the name. So two names with a blank
        // between them are two attributes, and a = "x" is one.
        qsizetype j = i;
        while (j < n && isSpace(s[j]))
            ++j;
        if (j >= n || s[j] != u'=')
            continue;
        i = j + 1;
        while (i < n && isSpace(s[i]))
            ++i;
        if (i >= n)
            return {};
        if (s[i] == u'"' || s[i] == u'\'') {
            const QChar quote = s[i];
            const qsizetype close = s.indexOf(quote, i + 1);
            // A quoted value may hold '>', which does not end the tag, but a '<' in it makes the
            // whole tag refused.
            if (close < 0 || s.mid(i + 1, close - i - 1).contains(u'<'))
                return {};
            i = close + 1;
        } else {
            const qsizetype valueStart = i;
            // Here '/' is part of the value, unlike in a name, so href=a/> has the value "a/" and
            // does not count as self-closed.
            while (i < n && isValueChar(s[i]))
                ++i;
            if (i == valueStart)
                return {};
        }
        // A value ends at a blank, '>' or "/>".
        if (i < n && !isSpace(s[i]) && s[i] != u'>' && s[i] != u'/')
            return {};
    }
}

// Elements that never hold others. Any other name counts as holding what
// follows, which at worst counts deeper than a reader would.
bool isVoidElement(const QString& name)
{
    return name == u"br" || name == u"img" || name == u"hr";
}

} // namespace

// Scans html once and copies it to out. Each element goes on the stack whether its tags are kept
// or not, and keptDepth counts the kept ones. With maxDepth 1, a ul with the items "a" and "b"
// comes out as the ul holding two paragraphs, "a" and "b".
QString limitNesting(QStringView html, int maxDepth)
{
    struct Open
    {
        QString name;
        bool kept;
    };
    std::vector<Open> open;
    int keptDepth = 0;
    QString out;
    out.reserve(html.size());
    // The paragraphs, lists and items left out still break the text: each
    // run of text between them becomes a paragraph of its own one level
    // below the deepest kept, so that no block grows to the length of the
    // whole topic (a reader lays out and prints a block as one).
    bool leafOpen = false, breakPending = false;
    // A pending break waits for something other than blanks, so left-out tags with only blanks
    // between them make no empty paragraphs.
    auto content = [&](QStringView t) {
        if (breakPending && !t.trimmed().isEmpty()) {
            out += leafOpen ? QStringLiteral("</p><p>") : QStringLiteral("<p>");
            leafOpen = true;
            breakPending = false;
        }
        out += t;
    };
    // The paragraph that content() opened must be closed before a kept tag, or it would reach
    // across the end of the element it lies in.
    auto keptTag = [&](QStringView t) {
        if (leafOpen)
            out += QStringLiteral("</p>");
        leafOpen = breakPending = false;
        out += t;
    };
    auto isBlock = [](const QString& name) {
        return name == u"p" || name == u"h1" || name == u"h2" || name == u"h3" || name == u"ul" ||
               name == u"ol" || name == u"li";
    };
    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        const qsizetype lt = html.indexOf(u'<', i);
        if (lt < 0) {
            content(html.mid(i));
            break;
        }
        content(html.mid(i, lt - i));
        if (html.mid(lt).startsWith(u"<!--")) {
            // Ended at the first "-->" after "<!", the earliest any reader
            // could end it.
            const qsizetype close = html.indexOf(u"-->", lt + 2);
            const qsizetype end = close < 0 ? n : close + 3;
            // Written straight to out instead of through content(), so that a comment opens no
            // paragraph.
            out += html.mid(lt, end - lt);
            i = end;
            continue;
        }
        const PlainTag t = readPlainTag(html, lt);
        if (t.end == 0) {
            // Only the '<' is replaced. The scan goes on with the next character, so a proper tag
            // close behind is still found.
            content(u"&lt;");
            i = lt + 1;
            continue;
        }
        const QStringView text = html.mid(lt, t.end - lt);
        i = t.end;
        if (t.closing) {
            // Only a tag that closes the innermost open element is kept, so
            // that every reader closes the same element.
            if (!open.empty() && open.back().name == t.name) {
                // A closing tag goes the way its opening tag went. One that does not match the
                // innermost element is dropped without a trace.
                if (open.back().kept) {
                    keptTag(text);
                    --keptDepth;
                } else if (isBlock(t.name)) {
                    breakPending = true;
                }
                open.pop_back();
            }
            continue;
        }
        if (isVoidElement(t.name)) {
            // Void elements add no depth, so they stay even where other tags are left out.
            content(text);
            continue;
        }
        // A self-closed element is counted as open, as a reader that does
        // not know the form keeps it open.
        const bool keep = keptDepth < maxDepth;
        if (keep) {
            keptTag(text);
            ++keptDepth;
        } else if (isBlock(t.name)) {
            // A left-out inline tag, such as b, vanishes without a break.
            breakPending = true;
        }
        open.push_back({t.name, keep});
    }
    // Reached when html ends with elements still open. Only the paragraph added here is closed;
    // the author's elements stay as open as they were.
    if (leafOpen)
        out += QStringLiteral("</p>");
    return out;
}

} // namespace hypertext
