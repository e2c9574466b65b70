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

namespace {

bool run(sqlite3* db, const char* sql, QString* error)
{
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(msg ? msg : "unknown SQLite error");
    // SQLite allocates the message, so it must be freed with sqlite3_free, which ignores null. The
    // text has already been copied into the QString.
    sqlite3_free(msg);
    return false;
}

} // namespace

// The title is made in a scratch database in the temporary folder, not in
// memory: a title holds every topic's text and index, and only the pages at
// hand need be in memory. The topics wait in a table of the connection's
// temporary database, which the title does not take in, until the title is
// written. Nothing of it needs to survive a crash, so it keeps no journal and
// waits for no disk.
struct TitleWriter::Scratch
{
    QTemporaryFile file{QDir::temp().filePath(QStringLiteral("varnelle-title-XXXXXX.db"))};
    sqlite3* db = nullptr;
    std::unique_ptr<SqliteStatement> insert;
    std::unique_ptr<SqliteStatement> select;

    ~Scratch()
    {
        insert.reset();
        select.reset();
        sqlite3_close(db);
    }
};

bool TitleWriter::openScratch()
{
    if (m_scratch)
        return true;
    if (!m_scratchError.isEmpty())
        return false;
    auto s = std::make_unique<Scratch>();
    if (!s->file.open()) {
        m_scratchError = QStringLiteral("cannot create a scratch file in %1: %2")
                             .arg(QDir::tempPath(), s->file.errorString());
        return false;
    }
    s->file.close();
    if (sqlite3_open(s->file.fileName().toUtf8().constData(), &s->db) != SQLITE_OK) {
        m_scratchError = QStringLiteral("cannot create the title in %1").arg(s->file.fileName());
        return false;
    }
    if (!run(s->db,
             "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -256; "
             "PRAGMA temp_store = FILE",
             &m_scratchError) ||
        !run(s->db, schema::kCreate, &m_scratchError) ||
        !run(s->db,
             "CREATE TEMP TABLE waiting(number INTEGER PRIMARY KEY, context TEXT NOT NULL, "
             "title TEXT NOT NULL, glossary INTEGER NOT NULL, heading TEXT NOT NULL, "
             "body TEXT NOT NULL); "
             "PRAGMA temp.journal_mode = OFF; PRAGMA temp.cache_size = -256",
             &m_scratchError) ||
        !run(s->db, "BEGIN", &m_scratchError))
        return false;
    s->insert = std::make_unique<SqliteStatement>(
        s->db, "INSERT INTO temp.waiting(number, context, title, glossary, heading, body) "
               "VALUES(?, ?, ?, ?, ?, ?)");
    if (!s->insert->ok()) {
        m_scratchError = QString::fromUtf8(sqlite3_errmsg(s->db));
        return false;
    }
    m_scratch = std::move(s);
    return true;
}

TitleWriter::~TitleWriter() = default;

bool TitleWriter::addTopic(const TopicData& topic)
{
    return addTopic(topic, topic.heading.toUtf8(), topic.body.toUtf8());
}

bool TitleWriter::addTopic(const TopicData& topic, const QByteArray& headingUtf8,
                           const QByteArray& bodyUtf8)
{
    const QString key = topic.context.toCaseFolded();
    if (m_written || topic.number <= 0 || topic.context.isEmpty() ||
        m_numbers.count(topic.number) || m_contexts.count(key) || !openScratch())
        return false;
    SqliteStatement& insert = *m_scratch->insert;
    insert.bind(1, topic.number);
    insert.bind(2, topic.context);
    insert.bind(3, topic.title);
    insert.bind(4, int64_t(topic.glossary ? 1 : 0));
    insert.bindText(5, headingUtf8);
    insert.bindText(6, bodyUtf8);
    const bool stored = insert.exec();
    insert.reset();
    if (!stored) {
        if (m_scratchError.isEmpty())
            m_scratchError = QString::fromUtf8(sqlite3_errmsg(m_scratch->db));
        return false;
    }
    m_contexts[key] = topic.number;
    m_numbers.insert(topic.number);
    return true;
}

bool TitleWriter::texts(int32_t number, QByteArray* headingUtf8, QByteArray* bodyUtf8) const
{
    if (!m_scratch || !m_numbers.count(number))
        return false;
    if (!m_scratch->select)
        m_scratch->select = std::make_unique<SqliteStatement>(
            m_scratch->db, "SELECT heading, body FROM temp.waiting WHERE number = ?");
    SqliteStatement& select = *m_scratch->select;
    select.bind(1, number);
    const bool found = select.step();
    if (found) {
        *headingUtf8 = select.blob(0);
        *bodyUtf8 = select.blob(1);
    }
    select.reset();
    return found;
}

void TitleWriter::addPicture(const QString& name, const QByteArray& data)
{
    // A second picture of the same name replaces the first.
    m_pictures[name] = data;
}

bool TitleWriter::hasContext(const QString& context) const
{
    return m_contexts.count(context.toCaseFolded()) != 0;
}

namespace {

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

// A term's postings as they grow, topic after topic in number order, in the
// bytes the title keeps them in.
struct TermPostings
{
    QByteArray bytes;
    int64_t previous = -1; // ordinal of the last topic appended
    // Where the term stands in the entries of the topic being read (when
    // topic is that topic's ordinal).
    int64_t topic = -1;
    uint32_t entry = 0;
};

// A term of one topic: its counts, and where its positions start in the
// topic's positions put in order of their entries.
struct TopicEntry
{
    uint32_t term = 0;
    uint32_t inTitle = 0;
    uint32_t inText = 0;
    uint32_t inHeading = 0;
    uint32_t next = 0;
};

} // namespace

bool TitleWriter::write(const QString& path, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (m_written)
        return fail(QStringLiteral("the title was written already"));
    m_written = true;
    if (!openScratch())
        return fail(m_scratchError);
    if (!m_scratchError.isEmpty())
        return fail(m_scratchError);
    // Whatever comes of it, the scratch database goes when the title is
    // written.
    struct Release
    {
        std::unique_ptr<Scratch>& scratch;
        ~Release() { scratch.reset(); }
    } release{m_scratch};
    sqlite3* db = m_scratch->db;
    auto failed = [&] { return fail(QString::fromUtf8(sqlite3_errmsg(db))); };
    const SearchTokenizer tokenizer(db, *m_language);
    if (!tokenizer.ok())
        return fail(QStringLiteral("the database has no word breaker for the search index"));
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
            if (!info.exec())
                return failed();
            info.reset();
        }
        SqliteStatement waiting(db, "SELECT number, context, title, glossary, heading, body "
                                    "FROM temp.waiting ORDER BY number");
        SqliteStatement topic(db, "INSERT INTO topics(number, context, context_key, title, "
                                  "title_words, text_words, glossary, heading, body) "
                                  "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Every term with its postings, which grow as the topics are read
        // in number order (a topic's ordinal is its place in that order),
        // encoded as they are final. Function words are indexed too: a
        // search made of nothing else looks for them. Looked up for every
        // word of every topic: hashed, and put in order once, when they are
        // written.
        QHash<QByteArray, uint32_t> termIndex;
        std::vector<TermPostings> terms;
        QHash<QByteArray, Vocable> vocabulary;
        std::vector<TopicRank> ranks;
        ranks.reserve(m_numbers.size());
        // What one topic collects, kept from topic to topic.
        std::vector<TopicEntry> entries;
        std::vector<std::pair<uint32_t, uint32_t>> occurrences; // entry, position
        std::vector<uint32_t> positions;
        QByteArray where;
        uint32_t ordinal = 0;
        while (waiting.step()) {
            const int64_t number = waiting.integer(0);
            const QString context = waiting.text(1);
            const QString title = waiting.text(2);
            const bool glossary = waiting.integer(3) != 0;
            const QByteArray headingUtf8 = waiting.blobView(4);
            const QByteArray bodyUtf8 = waiting.blobView(5);
            const RichText heading = parseRichText(QString::fromUtf8(headingUtf8));
            const RichText body = parseRichText(QString::fromUtf8(bodyUtf8));
            const QString text = heading.plainText + QLatin1Char('\n') + body.plainText;
            std::vector<RichTextSpan> headings = heading.headings;
            const int bodyStart = int(heading.plainText.size()) + 1;
            for (const RichTextSpan& h : body.headings)
                headings.push_back({h.start + bodyStart, h.end + bodyStart});
            const auto titleWords = tokenizer.tokens(title);
            const auto textWords = tokenizer.tokens(text);
            entries.clear();
            occurrences.clear();
            auto entryOf = [&](const QByteArray& term) -> uint32_t {
                auto it = termIndex.constFind(term);
                uint32_t id;
                if (it == termIndex.cend()) {
                    id = uint32_t(terms.size());
                    termIndex.insert(term, id);
                    terms.emplace_back();
                } else {
                    id = it.value();
                }
                TermPostings& p = terms[id];
                if (p.topic != ordinal) {
                    p.topic = ordinal;
                    p.entry = uint32_t(entries.size());
                    entries.push_back({id, 0, 0, 0, 0});
                }
                return p.entry;
            };
            int64_t titleSubject = 0, textSubject = 0;
            for (const auto& w : titleWords) {
                ++entries[entryOf(w.term)].inTitle;
                titleSubject += !w.function;
                vocabulary[w.word].add(title, w);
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
                const uint32_t e = entryOf(w.term);
                ++entries[e].inText;
                if (nextHeading != headings.cend() && nextHeading->start <= w.start)
                    ++entries[e].inHeading;
                occurrences.emplace_back(e, position++);
                textSubject += !w.function;
                vocabulary[w.word].add(text, w);
            }
            // Each term's positions together, in order, and its entry
            // appended to its postings.
            uint32_t start = 0;
            for (TopicEntry& e : entries) {
                e.next = start;
                start += e.inText;
            }
            positions.resize(occurrences.size());
            for (const auto& [e, at] : occurrences)
                positions[entries[e].next++] = at;
            for (const TopicEntry& e : entries) {
                TermPostings& p = terms[e.term];
                appendPostings(p.bytes, p.previous, ordinal, e.inTitle, e.inText, e.inHeading,
                               positions.data() + (e.next - e.inText), e.inText, where);
                p.previous = ordinal;
            }
            topic.bind(1, number);
            topic.bind(2, context);
            topic.bind(3, context.toCaseFolded());
            topic.bind(4, title);
            topic.bind(5, titleSubject);
            topic.bind(6, textSubject);
            topic.bind(7, int64_t(glossary ? 1 : 0));
            topic.bindText(8, headingUtf8);
            topic.bindText(9, bodyUtf8);
            if (!topic.exec())
                return failed();
            topic.reset();
            ranks.push_back(
                {int32_t(number), uint32_t(titleSubject), uint32_t(textSubject), glossary, title});
            ++ordinal;
        }
        if (waiting.failed())
            return failed();
        SqliteStatement rankList(db, "INSERT INTO search_topics(part, data) VALUES(1, ?)");
        rankList.bind(1, encodeTopicList(ranks));
        if (!rankList.exec())
            return failed();
        SqliteStatement term(db, "INSERT INTO search_terms(term, postings) VALUES(?, ?)");
        auto sortedKeys = [](const auto& hash) {
            std::vector<QByteArray> keys;
            keys.reserve(std::size_t(hash.size()));
            for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                keys.push_back(it.key());
            std::sort(keys.begin(), keys.end());
            return keys;
        };
        for (const QByteArray& word : sortedKeys(termIndex)) {
            QByteArray& postings = terms[termIndex.value(word)].bytes;
            term.bind(1, word);
            term.bind(2, postings);
            if (!term.exec())
                return failed();
            term.reset();
            postings = QByteArray();
        }
        SqliteStatement word(db, "INSERT INTO search_words(word, spelling, count) VALUES(?, ?, ?)");
        for (const QByteArray& w : sortedKeys(vocabulary)) {
            const Vocable& v = vocabulary[w];
            word.bind(1, QString::fromUtf8(w));
            word.bind(2, v.spelling(w));
            word.bind(3, v.count);
            if (!word.exec())
                return failed();
            word.reset();
        }
        SqliteStatement picture(db, "INSERT INTO pictures(name, data) VALUES(?, ?)");
        for (const auto& [name, data] : m_pictures) {
            picture.bind(1, name);
            picture.bind(2, data);
            if (!picture.exec())
                return failed();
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
