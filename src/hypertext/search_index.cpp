#include "hypertext/search_index.h"

#include "hypertext/search_language.h"
#include "hypertext/search_tokenizer.h"
#include "hypertext/sqlite_statement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace hypertext {

namespace {

void putVarint(QByteArray& out, uint64_t v)
{
    while (v >= 0x80) {
        out.append(char(0x80 | (v & 0x7F)));
        v >>= 7;
    }
    out.append(char(v));
}

bool getVarint(const QByteArray& in, qsizetype& pos, uint64_t& v)
{
    v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (pos >= in.size())
            return false;
        const auto b = uint8_t(in[pos++]);
        v |= uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return true;
    }
    return false;
}

} // namespace

QByteArray encodePostings(const std::vector<TermCount>& postings)
{
    QByteArray out;
    out.reserve(qsizetype(postings.size()) * 6);
    QByteArray where;
    int64_t previous = -1;
    for (const TermCount& p : postings) {
        putVarint(out, uint64_t(int64_t(p.ordinal) - previous));
        putVarint(out, p.inTitle);
        putVarint(out, p.inText);
        putVarint(out, p.inHeading);
        where.clear();
        int64_t before = -1;
        for (const uint32_t at : p.positions) {
            putVarint(where, uint64_t(int64_t(at) - before));
            before = at;
        }
        putVarint(out, uint64_t(where.size()));
        out.append(where);
        previous = p.ordinal;
    }
    return out;
}

bool PostingsReader::next()
{
    uint64_t delta = 0, title = 0, text = 0, heading = 0, length = 0;
    if (m_pos >= m_bytes.size() || !getVarint(m_bytes, m_pos, delta) ||
        !getVarint(m_bytes, m_pos, title) || !getVarint(m_bytes, m_pos, text) ||
        !getVarint(m_bytes, m_pos, heading) || !getVarint(m_bytes, m_pos, length) || delta == 0 ||
        heading > text || length > uint64_t(m_bytes.size() - m_pos) ||
        m_ordinal + int64_t(delta) > UINT32_MAX) {
        m_pos = m_bytes.size();
        return false;
    }
    m_ordinal += int64_t(delta);
    ordinal = uint32_t(m_ordinal);
    inTitle = uint32_t(title);
    inText = uint32_t(text);
    inHeading = uint32_t(heading);
    positionsBegin = m_pos;
    positionsEnd = m_pos + qsizetype(length);
    m_pos = positionsEnd;
    return true;
}

bool PostingsReader::readPositions(const QByteArray& bytes, qsizetype begin, qsizetype end,
                                   uint32_t count, std::vector<uint32_t>& out)
{
    const std::size_t first = out.size();
    out.reserve(first + count);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData()) + begin;
    const auto* last = reinterpret_cast<const uint8_t*>(bytes.constData()) + end;
    uint64_t at = 0; // one past the previous position
    while (p < last) {
        uint64_t step = *p++;
        if (step & 0x80) { // the rare step of more than one byte
            step &= 0x7F;
            for (int shift = 7;; shift += 7) {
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
        if (step == 0 || at - 1 > UINT32_MAX) {
            out.resize(first);
            return false;
        }
        out.push_back(uint32_t(at - 1));
    }
    if (out.size() - first != count) {
        out.resize(first);
        return false;
    }
    return true;
}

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

int editDistance(QStringView a, QStringView b, int limit)
{
    if (std::abs(int(a.size()) - int(b.size())) > limit)
        return limit + 1;
    // Three rows of the table of distances between prefixes: two back for
    // a swap of neighbours.
    const int m = int(b.size());
    std::vector<int> before(std::size_t(m) + 1), previous(std::size_t(m) + 1),
        row(std::size_t(m) + 1);
    for (int j = 0; j <= m; ++j)
        previous[std::size_t(j)] = j;
    for (int i = 1; i <= int(a.size()); ++i) {
        row[0] = i;
        int least = row[0];
        for (int j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int d = std::min({previous[std::size_t(j)] + 1, row[std::size_t(j - 1)] + 1,
                              previous[std::size_t(j - 1)] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d = std::min(d, before[std::size_t(j - 2)] + 1);
            row[std::size_t(j)] = d;
            least = std::min(least, d);
        }
        if (least > limit)
            return limit + 1;
        std::swap(before, previous);
        std::swap(previous, row);
    }
    return std::min(previous[std::size_t(m)], limit + 1);
}

QByteArray encodeTopicList(const std::vector<TopicRank>& topics)
{
    QByteArray out;
    out.reserve(qsizetype(topics.size()) * 32);
    int64_t previous = 0;
    for (const TopicRank& t : topics) {
        const QByteArray title = t.title.toUtf8();
        putVarint(out, uint64_t(int64_t(t.number) - previous));
        putVarint(out, t.titleWords);
        putVarint(out, t.textWords);
        putVarint(out, t.glossary ? 1 : 0);
        putVarint(out, uint64_t(title.size()));
        out.append(title);
        previous = t.number;
    }
    return out;
}

bool SearchIndex::loadList(const QByteArray& list) const
{
    std::vector<Entry> topics;
    // A topic takes at least its five counts and a title of some letters.
    topics.reserve(std::size_t(list.size() / 8));
    qsizetype pos = 0;
    int64_t number = 0;
    while (pos < list.size()) {
        uint64_t delta = 0, titleWords = 0, textWords = 0, glossary = 0, bytes = 0;
        if (!getVarint(list, pos, delta) || !getVarint(list, pos, titleWords) ||
            !getVarint(list, pos, textWords) || !getVarint(list, pos, glossary) ||
            !getVarint(list, pos, bytes) || delta == 0 || glossary > 1 ||
            bytes > uint64_t(list.size() - pos))
            return false;
        number += int64_t(delta);
        if (number > INT32_MAX)
            return false;
        Entry e;
        e.number = int32_t(number);
        e.titleWords = uint32_t(std::min<uint64_t>(titleWords, UINT32_MAX));
        e.textWords = uint32_t(std::min<uint64_t>(textWords, UINT32_MAX));
        e.glossary = glossary == 1;
        e.titleAt = uint32_t(pos);
        e.titleBytes = uint32_t(bytes);
        pos += qsizetype(bytes);
        topics.push_back(e);
    }
    m_topics = std::move(topics);
    m_titleBytes = list;
    return true;
}

bool SearchIndex::loadTopics() const
{
    SqliteStatement q(m_db, "SELECT number, title, title_words, text_words, glossary FROM topics "
                            "ORDER BY number");
    while (q.step()) {
        Entry e;
        e.number = int32_t(q.integer(0));
        e.titleWords = uint32_t(std::max<int64_t>(0, q.integer(2)));
        e.textWords = uint32_t(std::max<int64_t>(0, q.integer(3)));
        e.glossary = q.integer(4) != 0;
        m_topics.push_back(e);
        m_titles.push_back(q.text(1));
    }
    if (q.failed()) {
        m_topics.clear();
        m_titles.clear();
    }
    return !m_topics.empty();
}

bool SearchIndex::load() const
{
    if (m_loaded)
        return !m_topics.empty();
    m_loaded = true;
    // Titles written before the list was kept have only their topics.
    bool listed = false;
    {
        SqliteStatement list(m_db, "SELECT data FROM search_topics WHERE part = 1");
        listed = list.ok() && list.step() && loadList(list.blob(0));
    }
    if (!listed && !loadTopics())
        return false;
    m_titles.resize(m_topics.size());
    // BM25's length term of each topic's text: 1 - kB + kB * length / average.
    // A length is a whole number and topics share a few hundred of them:
    // each is worked out once.
    const std::size_t n = m_topics.size();
    double total = 0;
    for (const Entry& e : m_topics)
        total += e.textWords;
    const double average = std::max(1.0, total / double(n));
    auto norm = [average](double length) { return 1 - kB + kB * (length / average); };
    constexpr uint64_t kShared = 1 << 16;
    std::vector<double> known(kShared, -1.0);
    m_norm.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const uint64_t length = m_topics[i].textWords;
        if (length >= kShared) {
            m_norm[i] = norm(double(length));
            continue;
        }
        double& k = known[length];
        if (k < 0)
            k = norm(double(length));
        m_norm[i] = k;
    }
    return true;
}

const QString& SearchIndex::title(uint32_t ordinal) const
{
    static const QString none;
    if (ordinal >= m_titles.size())
        return none;
    QString& t = m_titles[ordinal];
    if (t.isNull()) {
        const Entry& e = m_topics[ordinal];
        t = QString::fromUtf8(m_titleBytes.constData() + e.titleAt, qsizetype(e.titleBytes));
    }
    return t;
}

SearchHit SearchIndex::hit(const RankedTopic& t) const
{
    return {t.number, title(t.ordinal), t.glossary};
}

RankedTopic RankedTopics::at(std::size_t i) const
{
    if (i >= m_ordered)
        orderTo(i + 1);
    const Candidate& c = m_found[i];
    return {c.number, c.ordinal, (c.group & kGlossaryBit) != 0};
}

void RankedTopics::orderTo(std::size_t n) const
{
    // Ahead in steps that grow, so that reading all of them costs about
    // one sort; the first step holds a list's worth (the guide shows 2000).
    const std::size_t end = std::min(m_size, std::max({n, 2 * m_ordered, std::size_t(4096)}));
    const auto first = m_found.begin() + std::ptrdiff_t(m_ordered);
    const auto last = m_found.begin() + std::ptrdiff_t(end);
    if (last != m_found.end())
        std::nth_element(first, last, m_found.end());
    std::sort(first, last);
    m_ordered = end;
}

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

std::optional<SearchIndex::Nearest> SearchIndex::nearestWord(const QString& word) const
{
    const int letters = int(word.toUcs4().size());
    if (letters < 4 || SearchLanguage::isFunctionWordOfAnyLanguage(word) ||
        std::any_of(word.begin(), word.end(), [](QChar c) { return !c.isLetter(); }))
        return std::nullopt;
    const int limit = letters <= 7 ? 1 : 2;
    loadVocabulary();
    const Vocable* best = nullptr;
    int bestDistance = limit + 1;
    for (const Vocable& v : m_vocabulary) {
        const int d = editDistance(word, v.word, limit);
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
        std::vector<QByteArray> key = terms;
        std::sort(key.begin(), key.end());
        if (!seen.insert(key).second)
            continue;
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
    return count * (SearchIndex::kK1 + 1) / (count + SearchIndex::kK1 * norm);
}

double inverseFrequency(double topics, double holding)
{
    return std::log(1.0 + (topics - holding + 0.5) / (holding + 0.5));
}

// Where a word's positions in one topic are: in which term's postings and
// at which bytes.
struct Place
{
    uint32_t ordinal;
    uint32_t postings;
    qsizetype begin, end;
    uint32_t count;
};

// The positions of a word in one topic, from each of its places there.
void positionsOf(const std::vector<QByteArray>& postings, const Place* first, const Place* last,
                 std::vector<uint32_t>& out)
{
    out.clear();
    for (const Place* p = first; p != last; ++p)
        PostingsReader::readPositions(postings[p->postings], p->begin, p->end, p->count, out);
    if (last - first > 1)
        std::sort(out.begin(), out.end());
}

// For every topic where a word of the first places is followed, within
// kPairWindow words, by a word of the second: the topic and how often.
void countPairs(const std::vector<QByteArray>& postings, const std::vector<Place>& first,
                const std::vector<Place>& second, std::vector<std::pair<uint32_t, uint32_t>>& out)
{
    out.clear();
    std::vector<uint32_t> a, b;
    std::size_t i = 0, j = 0;
    while (i < first.size() && j < second.size()) {
        const uint32_t o = first[i].ordinal;
        if (second[j].ordinal < o) {
            ++j;
            continue;
        }
        std::size_t iEnd = i;
        while (iEnd < first.size() && first[iEnd].ordinal == o)
            ++iEnd;
        if (second[j].ordinal > o) {
            i = iEnd;
            continue;
        }
        std::size_t jEnd = j;
        while (jEnd < second.size() && second[jEnd].ordinal == o)
            ++jEnd;
        positionsOf(postings, &first[i], &first[0] + iEnd, a);
        positionsOf(postings, &second[j], &second[0] + jEnd, b);
        uint32_t count = 0;
        std::size_t k = 0;
        for (const uint32_t at : a) {
            while (k < b.size() && b[k] <= at)
                ++k;
            if (k < b.size() && b[k] - at <= kPairWindow)
                ++count;
        }
        if (count)
            out.emplace_back(o, count);
        i = iEnd;
        j = jEnd;
    }
}

} // namespace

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

RankedTopics SearchIndex::rank(const std::vector<Word>& words, bool allTerms, int limit) const
{
    RankedTopics out;
    if (words.empty() || limit <= 0 || !load())
        return out;
    const std::size_t n = m_topics.size();

    struct Score
    {
        double score = 0;
        uint16_t words = 0;     // words of the search the topic holds
        uint16_t inTitle = 0;   // of them, in its title
        uint32_t titleHits = 0; // words of its title that are words of the search
    };
    std::vector<Score> acc(n);
    // A word's counts in each topic, summed over its forms.
    std::vector<uint32_t> titleCount(n), textCount(n), headingCount(n);
    std::vector<uint32_t> touched;
    std::size_t known = 0; // words that some topic holds
    // Where each word stands, for the pairs of words written one after the
    // other: located while counting, read only where both words of a pair
    // stand.
    const bool pairs = words.size() > 1;
    std::vector<QByteArray> postings;
    std::vector<std::vector<Place>> where(pairs ? words.size() : 0);
    SqliteStatement q(m_db, "SELECT postings FROM search_terms WHERE term = ?");
    for (std::size_t w = 0; w < words.size(); ++w) {
        touched.clear();
        for (const QByteArray& term : words[w].terms) {
            q.reset();
            q.bind(1, term);
            if (!q.step())
                continue;
            postings.push_back(q.blob(0));
            const QByteArray& bytes = postings.back();
            PostingsReader p(bytes);
            const std::size_t before = pairs ? where[w].size() : 0;
            while (p.next()) {
                if (p.ordinal >= n)
                    break;
                if (titleCount[p.ordinal] == 0 && textCount[p.ordinal] == 0)
                    touched.push_back(p.ordinal);
                titleCount[p.ordinal] += p.inTitle;
                textCount[p.ordinal] += p.inText;
                headingCount[p.ordinal] += p.inHeading;
                acc[p.ordinal].titleHits += p.inTitle;
                if (pairs && p.inText > 0)
                    where[w].push_back({p.ordinal, uint32_t(postings.size() - 1), p.positionsBegin,
                                        p.positionsEnd, p.inText});
            }
            // Each form's places come in topic order; those of several forms
            // are merged into one order.
            if (pairs && before > 0) {
                auto& all = where[w];
                std::inplace_merge(
                    all.begin(), all.begin() + std::ptrdiff_t(before), all.end(),
                    [](const Place& a, const Place& b) { return a.ordinal < b.ordinal; });
            }
        }
        if (touched.empty())
            continue;
        ++known;
        const double idf = inverseFrequency(double(n), double(touched.size()));
        for (const uint32_t o : touched) {
            Score& s = acc[o];
            const double body = double(textCount[o] - headingCount[o]);
            s.score += idf * (kTitleWeight * saturated(titleCount[o], 1) +
                              kHeadingWeight * saturated(headingCount[o], 1) +
                              saturated(body, m_norm[o]));
            if (titleCount[o] > 0)
                ++s.inTitle;
            ++s.words;
            titleCount[o] = textCount[o] = headingCount[o] = 0;
        }
    }
    if (known == 0 || (allTerms && known < words.size()))
        return out;
    if (pairs) {
        std::vector<std::pair<uint32_t, uint32_t>> found;
        for (std::size_t w = 0; w + 1 < words.size(); ++w) {
            countPairs(postings, where[w], where[w + 1], found);
            if (found.empty())
                continue;
            const double idf = inverseFrequency(double(n), double(found.size()));
            for (const auto& [o, count] : found)
                acc[o].score += kPairWeight * idf * saturated(count, m_norm[o]);
        }
    }

    std::vector<RankedTopics::Candidate>& found = out.m_found;
    found.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Score& s = acc[i];
        if (s.words == 0 || (allTerms && s.words < known))
            continue;
        const Entry& e = m_topics[i];
        const bool wholeTitle = s.inTitle == known;
        const uint32_t other = e.titleWords > s.titleHits ? e.titleWords - s.titleHits : 0;
        uint64_t bits;
        std::memcpy(&bits, &s.score, sizeof bits);
        const uint64_t group = (wholeTitle ? other : RankedTopics::kNotWholeBit) |
                               (e.glossary ? RankedTopics::kGlossaryBit : 0);
        found.push_back({group, ~bits, uint32_t(i), e.number});
    }
    out.m_size = std::min(found.size(), std::size_t(limit));
    return out;
}

} // namespace hypertext
