#include "hypertext/title_writer.h"

#include "hypertext/rich_text.h"
#include "hypertext/search_index.h"
#include "hypertext/search_tokenizer.h"
#include "hypertext/sqlite_statement.h"
#include "hypertext/title_schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QHash>
#include <algorithm>
#include <sqlite3.h>

namespace hypertext {

TitleWriter::TitleWriter(QString name) : m_name(std::move(name)) {}

bool TitleWriter::addTopic(TopicData topic)
{
    QByteArray heading = topic.heading.toUtf8(), body = topic.body.toUtf8();
    // A conversion keeps the room of the longest text it could have made.
    heading.squeeze();
    body.squeeze();
    return addTopic(std::move(topic), std::move(heading), std::move(body));
}

bool TitleWriter::addTopic(TopicData topic, QByteArray headingUtf8, QByteArray bodyUtf8)
{
    const QString key = topic.context.toCaseFolded();
    if (topic.number <= 0 || topic.context.isEmpty() || m_topics.count(topic.number) ||
        m_contexts.count(key))
        return false;
    m_contexts[key] = topic.number;
    topic.heading = QString();
    topic.body = QString();
    const int32_t number = topic.number;
    m_topics[number] = {std::move(topic), std::move(headingUtf8), std::move(bodyUtf8)};
    return true;
}

void TitleWriter::addPicture(const QString& name, const QByteArray& data)
{
    m_pictures[name] = data;
}

bool TitleWriter::hasContext(const QString& context) const
{
    return m_contexts.count(context.toCaseFolded()) != 0;
}

namespace {

bool run(sqlite3* db, const char* sql, QString* error)
{
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(msg ? msg : "unknown SQLite error");
    sqlite3_free(msg);
    return false;
}

// A word of the title's vocabulary: how often it is used and, where it is
// written with accents, how often in each spelling.
struct Vocable
{
    int64_t count = 0;
    QHash<QString, int64_t> spellings; // lower case, with accents

    void add(const QString& text, const SearchTokenizer::Token& t)
    {
        ++count;
        const QStringView written = QStringView(text).mid(t.start, t.end - t.start);
        if (std::any_of(written.begin(), written.end(), [](QChar c) { return c.unicode() > 0x7F; }))
            ++spellings[written.toString().toLower()];
    }
    // The spelling used most; the word as the breaker gives it when that is
    // used as often (ties go to the first in alphabetical order).
    QString spelling(const QByteArray& word) const
    {
        QString best = QString::fromUtf8(word);
        int64_t bestCount = count;
        for (auto it = spellings.begin(); it != spellings.end(); ++it)
            bestCount -= it.value();
        for (auto it = spellings.begin(); it != spellings.end(); ++it)
            if (it.value() > bestCount || (it.value() == bestCount && it.key() < best)) {
                best = it.key();
                bestCount = it.value();
            }
        return best;
    }
};

} // namespace

bool TitleWriter::write(const QString& path, QString* error) const
{
    // The title is made in a scratch database in the temporary folder, not
    // in memory: a title holds every topic's text and index, and only the
    // pages at hand need be in memory. Nothing of it needs to survive a
    // crash, so it keeps no journal and waits for no disk.
    QTemporaryFile scratch(QDir::temp().filePath(QStringLiteral("varnelle-title-XXXXXX.db")));
    if (!scratch.open()) {
        if (error)
            *error = QStringLiteral("cannot create a scratch file in %1: %2")
                         .arg(QDir::tempPath(), scratch.errorString());
        return false;
    }
    scratch.close();
    sqlite3* db = nullptr;
    if (sqlite3_open(scratch.fileName().toUtf8().constData(), &db) != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("cannot create the title in %1").arg(scratch.fileName());
        sqlite3_close(db);
        return false;
    }
    struct Closer
    {
        sqlite3* db;
        ~Closer() { sqlite3_close(db); }
    } closer{db};

    if (!run(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -256", error) ||
        !run(db, schema::kCreate, error) || !run(db, "BEGIN", error))
        return false;
    const SearchTokenizer tokenizer(db, *m_language);
    if (!tokenizer.ok()) {
        if (error)
            *error = QStringLiteral("the database has no word breaker for the search index");
        return false;
    }
    {
        SqliteStatement info(db, "INSERT INTO title_info(key, value) VALUES(?, ?)");
        const std::pair<QString, QString> rows[] = {
            {QStringLiteral("format"), QString::fromLatin1(schema::kFormat)},
            {QStringLiteral("version"), QString::number(schema::kVersion)},
            {QStringLiteral("name"), m_name},
            {QStringLiteral("language"), m_language->code()},
            {QStringLiteral("tokenizer"), QString::fromLatin1(m_language->wordBreaker())}};
        for (const auto& [k, v] : rows) {
            info.bind(1, k);
            info.bind(2, v);
            if (!info.exec()) {
                if (error)
                    *error = QString::fromUtf8(sqlite3_errmsg(db));
                return false;
            }
            info.reset();
        }
        SqliteStatement topic(db, "INSERT INTO topics(number, context, context_key, title, "
                                  "title_words, text_words, glossary, heading, body) "
                                  "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Postings per term, in topic order (the topics' map is ordered by
        // number).
        // Function words are indexed too: a search made of nothing else
        // looks for them.
        // Looked up for every word of every topic: hashed, and put in order
        // once, when they are written.
        QHash<QByteArray, std::vector<TermCount>> postings;
        QHash<QByteArray, Vocable> vocabulary;
        std::vector<TopicRank> ranks;
        ranks.reserve(m_topics.size());
        uint32_t ordinal = 0;
        for (const auto& [number, stored] : m_topics) {
            const TopicData& t = stored.topic;
            const RichText heading = parseRichText(QString::fromUtf8(stored.heading));
            const RichText body = parseRichText(QString::fromUtf8(stored.body));
            const QString text = heading.plainText + QLatin1Char('\n') + body.plainText;
            std::vector<RichTextSpan> headings = heading.headings;
            const int bodyStart = int(heading.plainText.size()) + 1;
            for (const RichTextSpan& h : body.headings)
                headings.push_back({h.start + bodyStart, h.end + bodyStart});
            const auto titleWords = tokenizer.tokens(t.title);
            const auto textWords = tokenizer.tokens(text);
            auto count = [&](const QByteArray& term) -> TermCount& {
                std::vector<TermCount>& list = postings[term];
                if (list.empty() || list.back().ordinal != ordinal)
                    list.push_back({ordinal, 0, 0, 0, {}});
                return list.back();
            };
            int64_t titleSubject = 0, textSubject = 0;
            for (const auto& w : titleWords) {
                ++count(w.term).inTitle;
                titleSubject += !w.function;
                vocabulary[w.word].add(t.title, w);
            }
            uint32_t position = 0;
            int previousEnd = 0;
            auto nextHeading = headings.cbegin();
            for (const auto& w : textWords) {
                // Words of two paragraphs, items or headings are never near.
                if (position > 0 &&
                    QStringView(text).mid(previousEnd, w.start - previousEnd).contains(u'\n'))
                    position += kBlockDistance;
                previousEnd = w.end;
                while (nextHeading != headings.cend() && nextHeading->end <= w.start)
                    ++nextHeading;
                TermCount& c = count(w.term);
                ++c.inText;
                if (nextHeading != headings.cend() && nextHeading->start <= w.start)
                    ++c.inHeading;
                c.positions.push_back(position++);
                textSubject += !w.function;
                vocabulary[w.word].add(text, w);
            }
            topic.bind(1, number);
            topic.bind(2, t.context);
            topic.bind(3, t.context.toCaseFolded());
            topic.bind(4, t.title);
            topic.bind(5, titleSubject);
            topic.bind(6, textSubject);
            topic.bind(7, int64_t(t.glossary ? 1 : 0));
            topic.bindText(8, stored.heading);
            topic.bindText(9, stored.body);
            if (!topic.exec()) {
                if (error)
                    *error = QString::fromUtf8(sqlite3_errmsg(db));
                return false;
            }
            topic.reset();
            ranks.push_back(
                {number, uint32_t(titleSubject), uint32_t(textSubject), t.glossary, t.title});
            ++ordinal;
        }
        SqliteStatement rankList(db, "INSERT INTO search_topics(part, data) VALUES(1, ?)");
        rankList.bind(1, encodeTopicList(ranks));
        if (!rankList.exec()) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
        SqliteStatement term(db, "INSERT INTO search_terms(term, postings) VALUES(?, ?)");
        auto sortedKeys = [](const auto& hash) {
            std::vector<QByteArray> keys;
            keys.reserve(std::size_t(hash.size()));
            for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                keys.push_back(it.key());
            std::sort(keys.begin(), keys.end());
            return keys;
        };
        for (const QByteArray& word : sortedKeys(postings)) {
            const std::vector<TermCount>& list = postings[word];
            term.bind(1, word);
            term.bind(2, encodePostings(list));
            if (!term.exec()) {
                if (error)
                    *error = QString::fromUtf8(sqlite3_errmsg(db));
                return false;
            }
            term.reset();
        }
        SqliteStatement word(db, "INSERT INTO search_words(word, spelling, count) VALUES(?, ?, ?)");
        for (const QByteArray& w : sortedKeys(vocabulary)) {
            const Vocable& v = vocabulary[w];
            word.bind(1, QString::fromUtf8(w));
            word.bind(2, v.spelling(w));
            word.bind(3, v.count);
            if (!word.exec()) {
                if (error)
                    *error = QString::fromUtf8(sqlite3_errmsg(db));
                return false;
            }
            word.reset();
        }
        SqliteStatement picture(db, "INSERT INTO pictures(name, data) VALUES(?, ?)");
        for (const auto& [name, data] : m_pictures) {
            picture.bind(1, name);
            picture.bind(2, data);
            if (!picture.exec()) {
                if (error)
                    *error = QString::fromUtf8(sqlite3_errmsg(db));
                return false;
            }
            picture.reset();
        }
    }
    if (!run(db, "COMMIT", error))
        return false;

    const QString tmp = path + QStringLiteral(".tmp");
    QFile::remove(tmp);
    {
        SqliteStatement vacuum(db, "VACUUM INTO ?");
        vacuum.bind(1, tmp);
        if (!vacuum.exec()) {
            if (error)
                *error = QStringLiteral("cannot write %1: %2")
                             .arg(tmp, QString::fromUtf8(sqlite3_errmsg(db)));
            QFile::remove(tmp);
            return false;
        }
    }
    QFile::remove(path);
    if (!QFile::rename(tmp, path)) {
        if (error)
            *error = QStringLiteral("cannot rename %1 to %2").arg(tmp, path);
        QFile::remove(tmp);
        return false;
    }
    return true;
}

} // namespace hypertext
