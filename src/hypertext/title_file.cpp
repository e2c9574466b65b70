/*
 * Reads a title, which is an SQLite database, and answers requests for topics, pictures and
 * searches. Objects come only from open(), which checks format, version, language, word breaker
 * and tables before it builds the search index on the same connection. After that each topic or
 * picture lookup runs its own statement and turns a missing row into an empty result. Searches go
 * to the index, which works with the tokenizer made for the title's language.
 */
#include "hypertext/title_file.h"

#include "hypertext/search_language.h"
#include "hypertext/search_tokenizer.h"
#include "hypertext/sqlite_statement.h"
#include "hypertext/title_schema.h"

#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

namespace hypertext {

// The index holds on to the tokenizer, and both use the connection, so they go in the reverse of
// the order open() made them. Members are destroyed only after this body, so without the resets
// they would outlive the connection. Closing a null handle does nothing, which covers an open()
// that gave up early.
TitleFile::~TitleFile()
{
    m_index.reset();
    m_tokenizer.reset();
    sqlite3_close(m_db);
}

std::unique_ptr<TitleFile> TitleFile::open(const QString& path, QString* error)
{
    // Returning through here also destroys a partly built t, whose destructor closes the
    // connection. The caller may pass no error string.
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return std::unique_ptr<TitleFile>();
    };
    const QFileInfo fi(path);
    if (!fi.isFile())
        return fail(QStringLiteral("%1: no such file").arg(path));

    std::unique_ptr<TitleFile> t(new TitleFile);
    t->m_path = path;
    // immutable=1: no locks and no journal look-ups, which read-only media
    // and network shares need.
    const QByteArray uri =
        QUrl::fromLocalFile(fi.absoluteFilePath()).toEncoded() + "?mode=ro&immutable=1";
    // SQLITE_OPEN_URI makes SQLite read the part after the question mark as options. The path is
    // percent-encoded, so a ? or # in a file name does not end it early. SQLite may set the handle
    // even when opening fails, and t then closes it.
    if (sqlite3_open_v2(uri.constData(), &t->m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) != SQLITE_OK)
        return fail(QStringLiteral("%1: cannot open").arg(path));
    // Lets SQLite read up to 1 GiB of the file through a memory map. The result is ignored because
    // this affects only speed.
    sqlite3_exec(t->m_db, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);

    // The rows may come in any order, so the values are gathered first and judged after the loop;
    // unknown keys are passed over.
    SqliteStatement info(t->m_db, "SELECT key, value FROM title_info");
    QString format, version, tokenizer, language;
    while (info.step()) {
        const QString key = info.text(0);
        if (key == u"format")
            format = info.text(1);
        else if (key == u"version")
            version = info.text(1);
        else if (key == u"name")
            t->m_name = info.text(1);
        else if (key == u"tokenizer")
            tokenizer = info.text(1);
        else if (key == u"language")
            language = info.text(1);
    }
    // SQLite does not look at the content until the first query, so a file that is no database
    // passes the open above and is caught here.
    if (!info.ok() || info.failed() || format != QLatin1String(schema::kFormat))
        return fail(QStringLiteral("%1: not a title file").arg(path));
    // Only the exact version is accepted; older and newer titles are both refused.
    if (version != QString::number(schema::kVersion))
        return fail(QStringLiteral("%1: title version %2 is not supported").arg(path, version));
    t->m_language = SearchLanguage::find(language);
    if (!t->m_language)
        return fail(QStringLiteral("%1: the title is written in the unknown language \"%2\"")
                        .arg(path, language));
    // A search must break words as the index did.
    if (tokenizer != QLatin1String(t->m_language->wordBreaker()))
        return fail(QStringLiteral("%1: the title's search index uses the unknown word breaker "
                                   "\"%2\"")
                        .arg(path, tokenizer));
    t->m_tokenizer = std::make_unique<SearchTokenizer>(t->m_db, *t->m_language);
    if (!t->m_tokenizer->ok())
        return fail(QStringLiteral("%1: no word breaker for the search index").arg(path));
    // The tables a reader needs must all be there and readable.
    SqliteStatement probe(t->m_db, "SELECT (SELECT count(*) FROM topics),"
                                   " (SELECT count(*) FROM pictures),"
                                   " (SELECT count(*) FROM search_terms),"
                                   " (SELECT word FROM search_words LIMIT 1),"
                                   " (SELECT title_words + text_words + glossary FROM topics "
                                   "LIMIT 1)");
    // A missing table or column makes the statement fail, so step() gives no row. Empty tables
    // still pass, because a subselect without rows yields NULL and the outer row is there all the
    // same.
    if (!probe.step() || probe.failed())
        return fail(QStringLiteral("%1: the title is damaged").arg(path));
    // Made last, as it takes the tokenizer by reference and needs one that is known to work.
    t->m_index = std::make_unique<SearchIndex>(t->m_db, *t->m_tokenizer);
    return t;
}

int TitleFile::topicCount() const
{
    SqliteStatement q(m_db, "SELECT count(*) FROM topics");
    return q.step() ? int(q.integer(0)) : 0;
}

// The SQL must have one parameter and select number, context, title, heading and body in that
// order. A non-null text is bound and number is then ignored; otherwise number is bound.
std::optional<Topic> TitleFile::readTopic(const char* sql, const QString* text,
                                          int64_t number) const
{
    SqliteStatement q(m_db, sql);
    if (text)
        q.bind(1, *text);
    else
        q.bind(1, number);
    if (!q.step())
        return std::nullopt;
    Topic t;
    t.number = int32_t(q.integer(0));
    t.context = q.text(1);
    t.title = q.text(2);
    t.heading = q.text(3);
    t.body = q.text(4);
    return t;
}

std::optional<Topic> TitleFile::topic(int32_t number) const
{
    return readTopic("SELECT number, context, title, heading, body FROM topics WHERE number = ?",
                     nullptr, number);
}

std::optional<Topic> TitleFile::topic(const QString& context) const
{
    // The folding is done by Qt because SQLite's own case-blind comparison covers only ASCII
    // letters. It must stay the same folding that filled context_key.
    const QString key = context.toCaseFolded();
    return readTopic(
        "SELECT number, context, title, heading, body FROM topics WHERE context_key = ?", &key, 0);
}

// 0 can mean "none" because automatic numbering starts at 1 and treats 0 as not yet numbered.
int32_t TitleFile::numberOf(const QString& context) const
{
    SqliteStatement q(m_db, "SELECT number FROM topics WHERE context_key = ?");
    q.bind(1, context.toCaseFolded());
    return q.step() ? int32_t(q.integer(0)) : 0;
}

std::vector<TopicEntry> TitleFile::topics() const
{
    std::vector<TopicEntry> out;
    // Leaves out heading and body, so listing a large title does not load its texts.
    SqliteStatement q(m_db, "SELECT number, context, title FROM topics ORDER BY number");
    while (q.step())
        out.push_back({int32_t(q.integer(0)), q.text(1), q.text(2)});
    return out;
}

QByteArray TitleFile::picture(const QString& name) const
{
    SqliteStatement q(m_db, "SELECT data FROM pictures WHERE name = ?");
    // The name is bound as it stands, without the folding that context strings get, so callers
    // should pass it as the topic writes it.
    q.bind(1, name);
    return q.step() ? q.blob(0) : QByteArray();
}

SearchResult TitleFile::find(const QString& query, bool allWords, int limit) const
{
    return m_index->find(query, allWords, limit);
}

std::vector<SearchHit> TitleFile::search(const QString& query, bool allWords, int limit) const
{
    return find(query, allWords, limit).hits;
}

QString TitleFile::resultLine(const SearchHit& hit) const
{
    return hit.glossary ? hit.title + QStringLiteral(" \u2014 ") + m_language->glossaryLabel()
                        : hit.title;
}

RankedSearch TitleFile::rank(const QString& query, bool allWords, int limit) const
{
    return m_index->rankQuery(query, allWords, limit);
}

QString TitleFile::resultLine(const RankedTopic& topic) const
{
    // Fetches the full hit for this one topic, so a long ranked list costs a title read only for
    // the lines really shown.
    return resultLine(m_index->hit(topic));
}

std::vector<QByteArray> TitleFile::queryTerms(const QString& query) const
{
    return m_tokenizer->queryTerms(query);
}

} // namespace hypertext
