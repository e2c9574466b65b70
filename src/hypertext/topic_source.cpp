#include "hypertext/topic_source.h"

#include <QStringList>

namespace hypertext {

QString Diagnostic::toString() const
{
    return QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message);
}

bool isValidContext(const QString& context)
{
    if (context.isEmpty() || context.size() > 64)
        return false;
    for (QChar c : context) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                        (c >= u'0' && c <= u'9') || c == u'_' || c == u'.' || c == u'-';
        if (!ok)
            return false;
    }
    return true;
}

namespace {

class SourceParser
{
public:
    SourceParser(const QString& file, QStringView text) : m_file(file), m_text(text) {}

    TopicSource run()
    {
        int lineNo = 0;
        qsizetype start = 0;
        while (start < m_text.size()) {
            qsizetype end = m_text.indexOf(u'\n', start);
            if (end < 0)
                end = m_text.size();
            QStringView line = m_text.mid(start, end - start);
            if (line.endsWith(u'\r'))
                line.chop(1);
            ++lineNo;
            handle(line, lineNo);
            if (end == m_text.size())
                break;
            start = end + 1;
        }
        finishTopic();
        return std::move(m_out);
    }

private:
    enum class Region { None, Heading, Body };

    void error(int line, const QString& message)
    {
        m_out.diagnostics.push_back({m_file, line, message});
    }

    void handle(QStringView line, int lineNo)
    {
        if (line.startsWith(u"@@")) {
            textLine(line.mid(1), lineNo);
            return;
        }
        if (line.startsWith(u'@')) {
            directive(line.mid(1), lineNo);
            return;
        }
        if (m_region != Region::None) {
            textLine(line, lineNo);
            return;
        }
        const QStringView t = line.trimmed();
        if (t.isEmpty() || t.startsWith(u'#'))
            return;
        error(lineNo, QStringLiteral("text outside @heading or @body"));
    }

    void textLine(QStringView line, int lineNo)
    {
        if (m_region == Region::None) {
            error(lineNo, QStringLiteral("text outside @heading or @body"));
            return;
        }
        QString& text = m_region == Region::Heading ? m_heading : m_body;
        int& first = m_region == Region::Heading ? m_headingLine : m_bodyLine;
        if (first == 0)
            first = lineNo;
        else
            text += u'\n';
        // Blank lines before the first text line keep the line numbers right.
        text += line;
    }

    void directive(QStringView rest, int lineNo)
    {
        qsizetype sp = 0;
        while (sp < rest.size() && !rest[sp].isSpace())
            ++sp;
        const QString word = rest.left(sp).toString();
        const QString arg = rest.mid(sp).trimmed().toString();
        m_region = Region::None;
        if (word == u"topic") {
            finishTopic();
            startTopic(arg, lineNo);
            return;
        }
        if (!m_inTopic) {
            error(lineNo, QStringLiteral("@%1 before the first @topic").arg(word));
            return;
        }
        if (word == u"title") {
            if (m_hasTitle)
                error(lineNo, QStringLiteral("the topic has a second @title"));
            else if (arg.isEmpty())
                error(lineNo, QStringLiteral("@title needs a text"));
            m_hasTitle = true;
            m_topic.data.title = arg;
        } else if (word == u"heading" || word == u"body") {
            const bool heading = word == u"heading";
            bool& seen = heading ? m_hasHeading : m_hasBody;
            if (seen)
                error(lineNo, QStringLiteral("the topic has a second @%1").arg(word));
            else if (!arg.isEmpty())
                error(lineNo, QStringLiteral("@%1 stands alone on its line").arg(word));
            seen = true;
            m_region = heading ? Region::Heading : Region::Body;
        } else if (word == u"glossary") {
            if (!arg.isEmpty())
                error(lineNo, QStringLiteral("@glossary stands alone on its line"));
            m_topic.data.glossary = true;
        } else if (word.isEmpty()) {
            error(lineNo, QStringLiteral("'@' without a directive (write @@ for a text '@')"));
        } else {
            error(lineNo, QStringLiteral("unknown directive @%1").arg(word));
        }
    }

    void startTopic(const QString& arg, int lineNo)
    {
        m_inTopic = true;
        m_topic = SourceTopic{};
        m_topic.file = m_file;
        m_topic.line = lineNo;
        // Emptied, their room kept for the next topic's lines.
        m_heading.resize(0);
        m_body.resize(0);
        m_headingLine = m_bodyLine = 0;
        m_hasTitle = m_hasHeading = m_hasBody = false;

        const QStringList parts = arg.split(u' ', Qt::SkipEmptyParts);
        if (parts.isEmpty()) {
            error(lineNo, QStringLiteral("@topic needs a context string"));
            m_inTopic = false;
            return;
        }
        if (!isValidContext(parts[0]))
            error(lineNo, QStringLiteral("'%1' is not a context string (1 to 64 letters, digits, "
                                         "_ . or -)")
                              .arg(parts[0]));
        m_topic.data.context = parts[0];
        if (parts.size() > 2)
            error(lineNo, QStringLiteral("@topic takes a context string and a number"));
        if (parts.size() >= 2) {
            bool ok = false;
            const int n = parts[1].toInt(&ok);
            if (!ok || n <= 0 || n > kMaxTopicNumber)
                error(lineNo, QStringLiteral("topic number '%1' is not between 1 and %2")
                                  .arg(parts[1])
                                  .arg(kMaxTopicNumber));
            else
                m_topic.data.number = n;
        }
    }

    void finishTopic()
    {
        if (!m_inTopic)
            return;
        m_inTopic = false;
        m_region = Region::None;
        if (!m_hasTitle)
            error(m_topic.line, QStringLiteral("topic %1 has no @title").arg(m_topic.data.context));
        // Blank lines at the end of a region belong to the layout of the
        // source, not to the text.
        while (!m_heading.isEmpty() && m_heading.back().isSpace())
            m_heading.chop(1);
        while (!m_body.isEmpty() && m_body.back().isSpace())
            m_body.chop(1);
        // Copies exactly as long as the texts: a title's topics are all
        // kept until it is written.
        m_topic.data.heading = QString(m_heading.constData(), m_heading.size());
        m_topic.data.body = QString(m_body.constData(), m_body.size());
        m_topic.heading = parseRichText(m_heading, m_headingLine);
        m_topic.body = parseRichText(m_body, m_bodyLine);
        for (const auto* rt : {&m_topic.heading, &m_topic.body})
            for (const RichTextIssue& i : rt->issues)
                error(i.line, i.message);
        m_out.topics.push_back(std::move(m_topic));
    }

    QString m_file;
    QStringView m_text;
    TopicSource m_out;
    bool m_inTopic = false;
    Region m_region = Region::None;
    SourceTopic m_topic;
    QString m_heading, m_body;
    int m_headingLine = 0, m_bodyLine = 0;
    bool m_hasTitle = false, m_hasHeading = false, m_hasBody = false;
};

} // namespace

TopicSource parseTopicSource(const QString& fileName, QStringView text)
{
    return SourceParser(fileName, text).run();
}

} // namespace hypertext
