/*
 * Ranks the topics of a title for a search, over index tables read through SQLite. A query passes
 * from find() to rankQuery(), which turns the typed words into index terms and corrects words the
 * index lacks, and then to rank(), which adds up BM25 scores from the postings and returns topics
 * that are sorted only as far as they are read. The byte formats of postings and topic list are
 * written and read here, so each writer must change together with its reader. Topic list,
 * vocabulary, titles and working memory are filled on first use and then kept.
 */
#include "hypertext/search_index.h"

#include "hypertext/search_language.h"
#include "hypertext/search_tokenizer.h"
#include "hypertext/sqlite_statement.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <sqlite3.h>

namespace hypertext {

namespace {

// Seven bits to a byte, lowest first, with the high bit set on every byte but the last: 300
// becomes AC 02.
void putVarint(QByteArray& out, uint64_t v)
{
    while (v >= 0x80) {
        out.append(char(0x80 | (v & 0x7F)));
        v >>= 7;
    }
    out.append(char(v));
}

} // namespace

// Appends one topic's entry: the gap to the previous ordinal, three counts, the byte length of the
// positions, and the positions. previous is -1 before the first entry, so a gap is at least 1 as
// long as ordinals rise. where is the caller's buffer, emptied here, so that its memory can serve
// entry after entry.
void appendPostings(QByteArray& out, int64_t previous, uint32_t ordinal, uint32_t inTitle,
                    uint32_t inText, uint32_t inHeading, const uint32_t* positions,
                    std::size_t positionCount, QByteArray& where)
{
    // Ordinals 4 and 7 at the start of a list are written as 5 and 3.
    putVarint(out, uint64_t(int64_t(ordinal) - previous));
    putVarint(out, inTitle);
    putVarint(out, inText);
    putVarint(out, inHeading);
    where.resize(0);
    int64_t before = -1;
    for (std::size_t i = 0; i < positionCount; ++i) {
        // Positions are gaps too, counted from -1, and must rise: 0, 3, 4 are written as 1, 3, 1.
        putVarint(where, uint64_t(int64_t(positions[i]) - before));
        before = positions[i];
    }
    // The length lets a reader step over the positions without decoding them.
    putVarint(out, uint64_t(where.size()));
    out.append(where);
}

// Postings must come in rising order of ordinal, each ordinal once. A repeat would give the gap 0
// and a step back a huge one, and PostingsReader::next() refuses both.
QByteArray encodePostings(const std::vector<TermCount>& postings)
{
    QByteArray out;
    // Enough when the five numbers and a single position take one byte each; longer entries make
    // the array grow.
    out.reserve(qsizetype(postings.size()) * 6);
    QByteArray where;
    int64_t previous = -1;
    for (const TermCount& p : postings) {
        appendPostings(out, previous, p.ordinal, p.inTitle, p.inText, p.inHeading,
                       p.positions.data(), p.positions.size(), where);
        previous = p.ordinal;
    }
    return out;
}

namespace {

// A varint at pos, of at most 35 bits; the one-byte varint, the common one,
// first.
inline bool readVarint(const uint8_t* data, qsizetype size, qsizetype& pos, uint64_t& v)
{
    if (pos < size && !(data[pos] & 0x80)) {
        v = data[pos++];
        return true;
    }
    v = 0;
    // Five bytes at most, which is enough for any 32-bit value and ends the loop on damaged data.
    for (int shift = 0; shift < 35; shift += 7) {
        if (pos >= size)
            return false;
        const uint8_t b = data[pos++];
        v |= uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return true;
    }
    return false;
}

} // namespace

// Moves to the next entry and fills the public fields. The positions are not decoded; only their
// byte range is noted. The end of the data and a damaged entry both give false and put m_pos at
// the end, so later calls give false as well.
bool PostingsReader::next()
{
    const auto* data = reinterpret_cast<const uint8_t*>(m_bytes.constData());
    const qsizetype size = m_bytes.size();
    qsizetype pos = m_pos;
    uint64_t delta = 0, title = 0, text = 0, heading = 0, length = 0;
    // The order matters: each number is read where the one before it ended. A gap of 0 would
    // repeat a topic. A heading count above the text count would make the unsigned subtraction in
    // rank() wrap. The length is compared with the bytes left before it is used as an offset.
    if (pos >= size || !readVarint(data, size, pos, delta) ||
        !readVarint(data, size, pos, title) || !readVarint(data, size, pos, text) ||
        !readVarint(data, size, pos, heading) || !readVarint(data, size, pos, length) ||
        delta == 0 || heading > text || length > uint64_t(size - pos) ||
        m_ordinal + int64_t(delta) > UINT32_MAX) {
        m_pos = size;
        return false;
    }
    m_ordinal += int64_t(delta);
    ordinal = uint32_t(m_ordinal);
    inTitle = uint32_t(title);
    inText = uint32_t(text);
    inHeading = uint32_t(heading);
    positionsBegin = pos;
    positionsEnd = pos + qsizetype(length);
    m_pos = positionsEnd;
    return true;
}

// Appends to out and keeps what is there, so WordPlaces can gather several forms in one vector. On
// failure out is cut back to its former size, so no part of a damaged entry remains.
bool PostingsReader::readPositions(const QByteArray& bytes, qsizetype begin, qsizetype end,
                                   uint32_t count, std::vector<uint32_t>& out)
{
    const std::size_t first = out.size();
    out.reserve(first + count);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData()) + begin;
    const auto* last = reinterpret_cast<const uint8_t*>(bytes.constData()) + end;
    // The steps 1, 3, 1 take it to 1, 4, 5, which gives the positions 0, 3, 4.
    uint64_t at = 0; // one past the previous position
    while (p < last) {
        uint64_t step = *p++;
        if (step & 0x80) { // the rare step of more than one byte
            step &= 0x7F;
            for (int shift = 7;; shift += 7) {
                // Refuses a step that the data cuts off or that runs past five bytes.
                if (p == last || shift >= 35) {
                    out.resize(first);
                    return false;
                }
                const uint8_t b = *p++;
                step |= uint64_t(b & 0x7F) << shift;
                if (!(b & 0x80))
                    break;
            }
        }
        at += step;
        // A step of 0 would repeat a position, and the range must be checked before the value is
        // narrowed to 32 bits.
        if (step == 0 || at - 1 > UINT32_MAX) {
            out.resize(first);
            return false;
        }
        out.push_back(uint32_t(at - 1));
    }
    // The positions must be as many as the caller's count says, or none of them are used.
    if (out.size() - first != count) {
        out.resize(first);
        return false;
    }
    return true;
}

// Stops at the first entry that does not decode and returns those before it.
std::vector<TermCount> decodePostings(const QByteArray& bytes)
{
    std::vector<TermCount> out;
    PostingsReader r(bytes);
    while (r.next()) {
        TermCount c{r.ordinal, r.inTitle, r.inText, r.inHeading, {}};
        if (!r.positions(c.positions))
            break;
        out.push_back(std::move(c));
    }
    return out;
}

// An inserted, missing or changed letter and a swap of two neighbours cost 1 each, so "recieve" is
// 1 away from "receive", not 2. Anything above limit comes back as limit + 1, which lets the work
// end early.
int editDistance(QStringView a, QStringView b, int limit)
{
    // Each insertion or deletion changes the length by one, so the distance is at least the
    // difference in length.
    if (std::abs(int(a.size()) - int(b.size())) > limit)
        return limit + 1;
    // Three rows of the table of distances between prefixes: two back for
    // a swap of neighbours.
    const int m = int(b.size());
    std::vector<int> before(std::size_t(m) + 1), previous(std::size_t(m) + 1),
        row(std::size_t(m) + 1);
    // Reaching the first j letters of b from nothing takes j insertions.
    for (int j = 0; j <= m; ++j)
        previous[std::size_t(j)] = j;
    for (int i = 1; i <= int(a.size()); ++i) {
        row[0] = i;
        int least = row[0];
        for (int j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            // In this order: a letter of a left out, a letter of b put in, a letter changed or
            // matched.
            int d = std::min({previous[std::size_t(j)] + 1, row[std::size_t(j - 1)] + 1,
                              previous[std::size_t(j - 1)] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d = std::min(d, before[std::size_t(j - 2)] + 1);
            row[std::size_t(j)] = d;
            least = std::min(least, d);
        }
        // No later row can come back under the limit. Even a swap, which reaches two rows back,
        // has a cell diagonally between its ends that costs no more than the swap itself, so this
        // row would hold a value within the limit.
        if (least > limit)
            return limit + 1;
        // Moves the rows on by one. The oldest becomes the buffer for the next row and is
        // overwritten there.
        std::swap(before, previous);
        std::swap(previous, row);
    }
    return std::min(previous[std::size_t(m)], limit + 1);
}

// Layout: the count n, four columns of n little-endian 32-bit numbers (topic number, title words,
// text words, end of title), then the titles in UTF-8 without gaps. Topics must come in rising
// order of number, or TopicList::assign() refuses the bytes.
QByteArray encodeTopicList(const std::vector<TopicRank>& topics)
{
    const auto n = uint32_t(topics.size());
    QByteArray titles;
    std::vector<uint32_t> ends;
    ends.reserve(n);
    for (const TopicRank& t : topics) {
        titles.append(t.title.toUtf8());
        // Titles "Ab" and "Cde" have the ends 2 and 5. The glossary flag shares the number with
        // the end, so all titles together must stay shorter than the value of that bit.
        ends.push_back(uint32_t(titles.size()) | (t.glossary ? TopicList::kGlossaryBit : 0));
    }
    QByteArray out;
    out.reserve(4 + qsizetype(n) * 16 + titles.size());
    auto put = [&out](uint32_t v) {
        const uint32_t le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&le), sizeof le);
    };
    put(n);
    for (const TopicRank& t : topics)
        put(uint32_t(t.number));
    for (const TopicRank& t : topics)
        put(t.titleWords);
    for (const TopicRank& t : topics)
        put(t.textWords);
    for (const uint32_t e : ends)
        put(e);
    out.append(titles);
    return out;
}

// Takes the bytes only when their structure holds, and is left empty otherwise. The checks here
// are what allows title() to work out its range without any of its own.
bool TopicList::assign(const QByteArray& bytes)
{
    m_bytes.clear();
    m_size = 0;
    if (bytes.size() < 4)
        return false;
    uint32_t n;
    std::memcpy(&n, bytes.constData(), sizeof n);
    n = qFromLittleEndian(n);
    // In 64 bits, because n comes from the data and n * 16 may not fit in 32.
    const auto columns = 4 + uint64_t(n) * 16;
    if (columns > uint64_t(bytes.size()))
        return false;
    // Set before the checks below, because column() and number() read from the members; a failed
    // check empties them again.
    m_bytes = bytes;
    m_size = n;
    // Numbers rise; each title ends where the next begins or later, and
    // within the titles.
    const uint64_t titles = uint64_t(bytes.size()) - columns;
    uint32_t end = 0;
    for (std::size_t i = 0; i < m_size; ++i) {
        const uint32_t e = column(kEnds, i) & ~kGlossaryBit;
        if ((i > 0 && number(i) <= number(i - 1)) || e < end || e > titles) {
            m_bytes.clear();
            m_size = 0;
            return false;
        }
        end = e;
    }
    return true;
}

// A title begins where the one before it ends, the first at 0. The glossary bit must be masked off
// both ends. i must be below the size.
QString TopicList::title(std::size_t i) const
{
    const uint32_t end = column(kEnds, i) & ~kGlossaryBit;
    const uint32_t begin = i > 0 ? column(kEnds, i - 1) & ~kGlossaryBit : 0;
    return QString::fromUtf8(m_bytes.constData() + 4 + m_size * 16 + begin,
                             qsizetype(end - begin));
}

// Builds from the topics table the same bytes that a stored list has, so the rest of the code
// knows one form. ORDER BY gives the rising numbers that assign() demands, and clamping fits
// SQLite's signed 64-bit counts into the columns. A title without topics counts as a failure.
bool SearchIndex::loadTopics() const
{
    std::vector<TopicRank> topics;
    SqliteStatement q(m_db, "SELECT number, title, title_words, text_words, glossary FROM topics "
                            "ORDER BY number");
    while (q.step())
        topics.push_back({int32_t(q.integer(0)),
                          uint32_t(std::clamp<int64_t>(q.integer(2), 0, UINT32_MAX)),
                          uint32_t(std::clamp<int64_t>(q.integer(3), 0, UINT32_MAX)),
                          q.integer(4) != 0, q.text(1)});
    return !q.failed() && m_list.assign(encodeTopicList(topics)) && m_list.size() > 0;
}

bool SearchIndex::load() const
{
    if (m_loaded)
        return m_list.size() > 0;
    // Set before the work, so a failed load is not tried again: later calls find an empty list and
    // return false at once.
    m_loaded = true;
    // Titles written before the list was kept have only their topics. The
    // list is read straight into the bytes it is kept in, and read where
    // it lies.
    bool listed = false;
    sqlite3_blob* blob = nullptr;
    if (sqlite3_blob_open(m_db, "main", "search_topics", "data", 1, 0, &blob) == SQLITE_OK) {
        // The bytes need no initial value, as the read below fills the whole array or the list is
        // not used.
        QByteArray list(sqlite3_blob_bytes(blob), Qt::Uninitialized);
        listed = sqlite3_blob_read(blob, list.data(), int(list.size()), 0) == SQLITE_OK &&
                 m_list.assign(list) && m_list.size() > 0;
    }
    // Closing a null handle does nothing, so a failed open needs no branch of its own.
    sqlite3_blob_close(blob);
    if (!listed && !loadTopics())
        return false;
    // BM25's length term of a topic's text, 1 - kB + kB * length / average.
    // A length is a whole number and most topics share a few hundred of
    // them: those below kShared are worked out here, once.
    const std::size_t n = m_list.size();
    double total = 0;
    for (std::size_t i = 0; i < n; ++i)
        total += m_list.textWords(i);
    // At least 1, so that topics without any text do not make the length term divide by zero. It
    // must be set before the lengthNorm() calls below.
    m_averageText = std::max(1.0, total / double(n));
    m_norms.resize(kShared);
    for (std::size_t length = 0; length < kShared; ++length)
        m_norms[length] = lengthNorm(double(length));
    return true;
}

// Each title is decoded once and then kept. An ordinal past the list gives an empty string, which
// is static because a reference is returned.
const QString& SearchIndex::title(uint32_t ordinal) const
{
    static const QString none;
    if (ordinal >= m_list.size())
        return none;
    const auto known = m_titles.find(ordinal);
    if (known != m_titles.end())
        return known->second;
    return m_titles.emplace(ordinal, m_list.title(ordinal)).first->second;
}

SearchHit SearchIndex::hit(const RankedTopic& t) const
{
    return {t.number, title(t.ordinal), t.glossary};
}

// Sorts further when i lies past the ordered part, so reading the first few hits of a large result
// does not pay for sorting it all. i must be below size().
RankedTopic RankedTopics::at(std::size_t i) const
{
    if (i >= m_ordered)
        orderTo(i + 1);
    const Candidate& c = m_found[i];
    return {m_list.number(c.ordinal), c.ordinal, (c.group & kGlossaryBit) != 0};
}

// What lies before m_ordered is final and comes before all the rest, so only the remainder is
// touched. Reading entry 0 orders up to 4096 candidates, reading entry 4096 up to 8192, and so on,
// doubling.
void RankedTopics::orderTo(std::size_t n) const
{
    // Ahead in steps that grow, so that reading all of them costs about
    // one sort; the first step holds a list's worth (the guide shows 2000).
    const std::size_t end = std::min(m_size, std::max({n, 2 * m_ordered, std::size_t(4096)}));
    const auto first = m_found.begin() + std::ptrdiff_t(m_ordered);
    const auto last = m_found.begin() + std::ptrdiff_t(end);
    // nth_element brings the next candidates to the front in any order and sort then orders just
    // those. When the range reaches the end there is nothing to divide.
    if (last != m_found.end())
        std::nth_element(first, last, m_found.end());
    std::sort(first, last);
    m_ordered = end;
}

// The flag is set first, so a failed read is not repeated. A list read only in part is emptied,
// and no word is then corrected from it.
void SearchIndex::loadVocabulary() const
{
    if (m_vocabularyLoaded)
        return;
    m_vocabularyLoaded = true;
    SqliteStatement q(m_db, "SELECT word, spelling, count FROM search_words");
    while (q.step())
        m_vocabulary.push_back({q.text(0), q.text(1), q.integer(2)});
    if (q.failed())
        m_vocabulary.clear();
}

// Finds the vocabulary word nearest to word. The least distance wins, then the higher count, then
// the lower word in string order, so the answer does not depend on the order of the rows.
std::optional<SearchIndex::Nearest> SearchIndex::nearestWord(const QString& word) const
{
    const int letters = int(word.toUcs4().size());
    // Short words, function words and anything with a character that is not a letter are not
    // corrected; these tests also come before the vocabulary is loaded.
    if (letters < 4 || SearchLanguage::isFunctionWordOfAnyLanguage(word) ||
        std::any_of(word.begin(), word.end(), [](QChar c) { return !c.isLetter(); }))
        return std::nullopt;
    // One edit is allowed for 4 to 7 letters, two from 8 letters on.
    const int limit = letters <= 7 ? 1 : 2;
    loadVocabulary();
    const Vocable* best = nullptr;
    int bestDistance = limit + 1;
    for (const Vocable& v : m_vocabulary) {
        const int d = editDistance(word, v.word, limit);
        // Distance 0 is the word itself, which would be no correction.
        if (d == 0 || d > limit)
            continue;
        if (!best || d < bestDistance || (d == bestDistance && v.count > best->count) ||
            (d == bestDistance && v.count == best->count && v.word < best->word)) {
            best = &v;
            bestDistance = d;
        }
    }
    if (!best)
        return std::nullopt;
    return Nearest{best->word, best->spelling};
}

// Reads every ranked topic, so unlike rankQuery() it pays for the full order and for all the
// titles.
SearchResult SearchIndex::find(const QString& query, bool allWords, int limit) const
{
    RankedSearch r = rankQuery(query, allWords, limit);
    SearchResult result;
    result.hits.reserve(r.topics.size());
    for (std::size_t i = 0; i < r.topics.size(); ++i)
        result.hits.push_back(hit(r.topics.at(i)));
    result.corrections = std::move(r.corrections);
    result.matchedTerms = std::move(r.matchedTerms);
    return result;
}

// Turns typed words into lists of terms: function words go unless there is nothing else, a word
// the index lacks is corrected, and repeats are dropped. The typed order is kept, because rank()
// looks for neighbouring words standing close together in the text.
RankedSearch SearchIndex::rankQuery(const QString& query, bool allWords, int limit) const
{
    RankedSearch result;
    const std::vector<SearchTokenizer::QueryWord> typed = m_tokenizer.queryWords(query);
    // A search made of function words alone looks for them.
    const bool onlyFunctionWords =
        std::all_of(typed.begin(), typed.end(), [](const auto& w) { return w.function; });
    std::vector<Word> words;
    std::set<std::vector<QByteArray>> seen; // husband and wife are one word
    std::set<QByteArray> matched;
    SqliteStatement probe(m_db, "SELECT 1 FROM search_terms WHERE term = ?");
    auto holds = [&](const QByteArray& term) {
        // The one statement serves every term. It must be reset before each bind, as SQLite
        // refuses new bindings on a statement that has been stepped and not reset.
        probe.reset();
        probe.bind(1, term);
        return probe.step();
    };
    for (const SearchTokenizer::QueryWord& w : typed) {
        if (w.function && !onlyFunctionWords)
            continue;
        std::vector<QByteArray> terms = m_tokenizer.forms(w.term);
        if (!onlyFunctionWords && std::none_of(terms.begin(), terms.end(),
                                               [&](const QByteArray& t) { return holds(t); })) {
            // Tried when none of the word's forms is in the index. Without a near word the unknown
            // terms stay, so a search for all words finds nothing instead of passing over the
            // word.
            if (const auto near = nearestWord(QString::fromUtf8(w.word))) {
                const QByteArray word = near->word.toUtf8();
                // A misspelt function word (whta) is no word of the search.
                if (!m_tokenizer.language().isFunctionWord(near->word)) {
                    terms = m_tokenizer.forms(m_tokenizer.termOf(word));
                    result.corrections.push_back({w.typed, near->spelling});
                } else {
                    continue;
                }
            }
        }
        // A sorted copy serves as the key, so the order of the forms does not matter. As this
        // follows the correction, a word typed once rightly and once misspelt counts once.
        std::vector<QByteArray> key = terms;
        std::sort(key.begin(), key.end());
        if (!seen.insert(key).second)
            continue;
        // A search of function words alone leaves matchedTerms empty.
        if (!onlyFunctionWords)
            matched.insert(terms.begin(), terms.end());
        words.push_back({std::move(terms)});
    }
    result.matchedTerms.assign(matched.begin(), matched.end());
    result.topics = rank(words, allWords, limit);
    return result;
}

namespace {

// BM25's saturation of a count: each repeat adds less, and a count in a
// long text (norm above 1) less than in a short one.
double saturated(double count, double norm)
{
    // A count of 1 at norm 1 gives exactly 1, and growing counts approach kK1 + 1 without reaching
    // it.
    return count * (SearchIndex::kK1 + 1) / (count + SearchIndex::kK1 * norm);
}

// Rare words weigh more: held by 1 topic of 10, a word weighs about 1.99. The 1 inside the
// logarithm keeps the weight above 0 even when all 10 hold it, at about 0.047.
double inverseFrequency(double topics, double holding)
{
    return std::log(1.0 + (topics - holding + 0.5) / (holding + 0.5));
}

// The topics whose text holds a word, in topic order, from the postings
// of its forms read side by side, and the word's positions in each.
class WordPlaces
{
public:
    // forms holds indexes into postings. Each reader is put on its first topic at once, so next()
    // can compare them from the first call. The bytes lie in rank()'s statements, which must
    // outlive this object.
    WordPlaces(const std::vector<QByteArray>& postings, const std::vector<uint32_t>& forms,
               std::size_t topics)
        : m_topics(topics)
    {
        m_readers.reserve(forms.size());
        for (const uint32_t f : forms) {
            m_readers.push_back({PostingsReader(postings[f])});
            advance(m_readers.back());
        }
    }
    // Goes to the next topic; false after the last.
    bool next()
    {
        // A merge of the forms: readers that stood at the last topic move on, then the least
        // ordinal is taken. The 64-bit end mark cannot be confused with a 32-bit ordinal.
        uint64_t least = UINT64_MAX;
        for (Reader& r : m_readers) {
            if (r.here)
                advance(r);
            if (r.live)
                least = std::min<uint64_t>(least, r.postings.ordinal);
        }
        if (least == UINT64_MAX)
            return false;
        ordinal = uint32_t(least);
        for (Reader& r : m_readers)
            r.here = r.live && r.postings.ordinal == ordinal;
        return true;
    }
    // The word's positions in the topic, in order.
    void positions(std::vector<uint32_t>& out) const
    {
        out.clear();
        int forms = 0;
        for (const Reader& r : m_readers)
            if (r.here) {
                r.postings.positions(out);
                ++forms;
            }
        // The positions of a single form are in order already; those of several follow one another
        // and need sorting.
        if (forms > 1)
            std::sort(out.begin(), out.end());
    }

    uint32_t ordinal = 0;

private:
    struct Reader
    {
        PostingsReader postings;
        bool live = true;
        bool here = false; // at the topic next() went to
    };
    // To the reader's next topic whose text holds the form.
    void advance(Reader& r)
    {
        // Passes over topics that have the form in the title only, as they give no positions in
        // the text. An ordinal beyond the topic list ends the reader.
        do
            r.live = r.postings.next() && r.postings.ordinal < m_topics;
        while (r.live && r.postings.inText == 0);
        r.here = false;
    }
    std::size_t m_topics;
    std::vector<Reader> m_readers;
};

// For every topic where a word of the first is followed, within
// kPairWindow words, by a word of the second: the topic and how often.
void countPairs(WordPlaces& first, WordPlaces& second,
                std::vector<std::pair<uint32_t, uint32_t>>& out, std::vector<uint32_t>& a,
                std::vector<uint32_t>& b)
{
    out.clear();
    bool moreFirst = first.next(), moreSecond = second.next();
    while (moreFirst && moreSecond) {
        // Both sides run in topic order, so the one that is behind moves until they meet in the
        // same topic.
        if (second.ordinal < first.ordinal) {
            moreSecond = second.next();
            continue;
        }
        if (second.ordinal > first.ordinal) {
            moreFirst = first.next();
            continue;
        }
        first.positions(a);
        second.positions(b);
        uint32_t count = 0;
        std::size_t k = 0;
        // k goes to the first place of the second word after at, and never back, since both lists
        // rise. Each place of the first word counts once at most: with a = 2, 10 and b = 3, 4, 30
        // the distances tested are 1 and 20.
        for (const uint32_t at : a) {
            while (k < b.size() && b[k] <= at)
                ++k;
            if (k < b.size() && b[k] - at <= kPairWindow)
                ++count;
        }
        if (count)
            out.emplace_back(first.ordinal, count);
        moreFirst = first.next();
        moreSecond = second.next();
    }
}

} // namespace

// Working memory kept between searches, so that the arrays with one entry per topic are not
// allocated anew each time. Nothing in it carries a result over to the next search.
struct SearchIndex::Scratch
{
    struct Score
    {
        double score = 0;
        uint16_t words = 0;     // words of the search the topic holds
        uint16_t inTitle = 0;   // of them, in its title
        uint32_t titleHits = 0; // words of its title that are words of the search
    };
    // A word's counts in a topic, summed over its forms; back to 0 once
    // the word is scored.
    struct Counts
    {
        uint32_t title = 0, text = 0, heading = 0;
    };
    std::vector<Score> acc;
    std::vector<Counts> counts;
    std::vector<uint32_t> touched;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    std::vector<uint32_t> first, second;
};

SearchIndex::SearchIndex(sqlite3* db, const SearchTokenizer& tokenizer)
    : m_db(db), m_tokenizer(tokenizer)
{
}

// Defined here, where Scratch is a complete type and its unique_ptr can delete it.
SearchIndex::~SearchIndex() = default;

std::vector<SearchHit> SearchIndex::search(const std::vector<Word>& words, bool allTerms,
                                           int limit) const
{
    std::vector<SearchHit> out;
    const RankedTopics found = rank(words, allTerms, limit);
    out.reserve(found.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        out.push_back(hit(found.at(i)));
    return out;
}

// Scores word by word, adds a bonus for neighbouring words, then packs what decides each topic's
// place into integers and leaves the sorting to RankedTopics. No words, a limit of 0 or less, or
// no topic list give an empty result.
RankedTopics SearchIndex::rank(const std::vector<Word>& words, bool allTerms, int limit) const
{
    RankedTopics out;
    if (words.empty() || limit <= 0 || !load())
        return out;
    const std::size_t n = m_list.size();

    if (!m_scratch)
        m_scratch = std::make_unique<Scratch>();
    Scratch& sc = *m_scratch;
    std::vector<Scratch::Score>& acc = sc.acc;
    acc.assign(n, {});
    std::vector<Scratch::Counts>& counts = sc.counts;
    // Resized but not cleared: the counts are 0 already, because scoring a word resets each one it
    // touched.
    counts.resize(n);
    std::vector<uint32_t>& touched = sc.touched;
    std::size_t known = 0; // words that some topic holds
    // Each term's postings stay where SQLite read them, on the row of a
    // statement of their own, until the ranking is done: the pairs of
    // words written one after the other read them again, for where the
    // words stand.
    std::vector<QByteArray> postings;
    std::vector<std::unique_ptr<SqliteStatement>> rows;
    std::vector<std::vector<uint32_t>> forms(words.size()); // of each word, its postings
    for (std::size_t w = 0; w < words.size(); ++w) {
        touched.clear();
        for (const QByteArray& term : words[w].terms) {
            auto q = std::make_unique<SqliteStatement>(
                m_db, "SELECT postings FROM search_terms WHERE term = ?");
            q->bind(1, term);
            if (!q->step())
                continue;
            forms[w].push_back(uint32_t(postings.size()));
            // A view into the row, valid while the statement stays on it. The statement is
            // therefore kept in rows and not stepped again; behind a unique_ptr it also stays put
            // while the vector grows.
            postings.push_back(q->blobView(0));
            rows.push_back(std::move(q));
            PostingsReader p(postings.back());
            while (p.next()) {
                // Ordinals rise, so the first one beyond the topic list ends the term.
                if (p.ordinal >= n)
                    break;
                Scratch::Counts& c = counts[p.ordinal];
                // Both counts are still 0 when the first form of the word reaches the topic, so a
                // topic found again through another form is not listed a second time.
                if (c.title == 0 && c.text == 0)
                    touched.push_back(p.ordinal);
                c.title += p.inTitle;
                c.text += p.inText;
                c.heading += p.inHeading;
                acc[p.ordinal].titleHits += p.inTitle;
            }
        }
        if (touched.empty())
            continue;
        ++known;
        // Worked out for the word as a whole, so a rare form of a common word gains no extra
        // weight.
        const double idf = inverseFrequency(double(n), double(touched.size()));
        for (const uint32_t o : touched) {
            Scratch::Score& s = acc[o];
            Scratch::Counts& c = counts[o];
            // A count of 0 adds 0: most topics hold a word in neither their
            // title nor a heading.
            const double inTitle = c.title ? kTitleWeight * saturated(c.title, 1) : 0.0;
            const double inHeading = c.heading ? kHeadingWeight * saturated(c.heading, 1) : 0.0;
            // Heading words are part of the text count and are taken off here, or they would score
            // twice. The result cannot fall below 0, as next() refuses a heading count above the
            // text count.
            const double body = double(c.text - c.heading);
            // Only the body is judged by the length of the text; titles and headings use the norm
            // 1.
            s.score += idf * (inTitle + inHeading + saturated(body, norm(o)));
            if (c.title > 0)
                ++s.inTitle;
            ++s.words;
            // Puts the count back to 0 for the next word and the next search.
            c = {};
        }
    }
    // When all words are wanted, one that no topic holds rules out every topic.
    if (known == 0 || (allTerms && known < words.size()))
        return out;
    std::vector<std::pair<uint32_t, uint32_t>>& found = sc.pairs;
    // Pairs are neighbours in the query: three words give two pairs, the first with the second and
    // the second with the third. A word without postings has no readers and so gives no pair.
    for (std::size_t w = 0; w + 1 < words.size(); ++w) {
        WordPlaces first(postings, forms[w], n), second(postings, forms[w + 1], n);
        countPairs(first, second, found, sc.first, sc.second);
        if (found.empty())
            continue;
        const double idf = inverseFrequency(double(n), double(found.size()));
        // The topics of a pair hold both words and have been scored already, so the bonus changes
        // their order but adds no candidate.
        for (const auto& [o, count] : found)
            acc[o].score += kPairWeight * idf * saturated(count, norm(o));
    }

    std::vector<RankedTopics::Candidate>& candidates = out.m_found;
    candidates.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Scratch::Score& s = acc[i];
        // For a search of all words, known equals the number of words at this point.
        if (s.words == 0 || (allTerms && s.words < known))
            continue;
        // Compared with the words that some topic holds, so in a search for any word an unknown
        // one does not keep a title from counting as whole.
        const bool wholeTitle = s.inTitle == known;
        const uint32_t titleWords = m_list.titleWords(i);
        // The comparison stops at 0, where a plain unsigned subtraction could wrap.
        const uint32_t other = titleWords > s.titleHits ? titleWords - s.titleHits : 0;
        uint64_t bits;
        // The bits of doubles that are not negative sort as integers in the order of their values.
        // Inverted below, they put the highest score first in an ascending sort.
        std::memcpy(&bits, &s.score, sizeof bits);
        // A title that holds all the known words is grouped by how many other words it has, up to
        // kMostOtherWords: four title words with one of them searched for give 3 if the cap allows
        // it.
        const uint32_t group =
            (wholeTitle ? std::min(other, RankedTopics::kMostOtherWords)
                        : RankedTopics::kNotWholeBit) |
            (m_list.glossary(i) ? RankedTopics::kGlossaryBit : 0);
        candidates.push_back({~bits, group, uint32_t(i)});
    }
    out.m_list = m_list;
    // The limit cuts only what is given out. All candidates stay in m_found, because which are the
    // best is not known until orderTo() has compared them.
    out.m_size = std::min(candidates.size(), std::size_t(limit));
    return out;
}

} // namespace hypertext
