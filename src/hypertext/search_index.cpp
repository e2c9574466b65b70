/*
 * Packs each term's topic list into varint bytes and ranks topics for a query from such lists. A
 * search has load() fill the topic list once, then decodes the postings of each query term, adds
 * their share to one score slot per topic, and sorts the topics that qualify. A posting's ordinal
 * is used directly as an index into m_topics, so the rows must be read in the same number order
 * the ordinals were counted in. Const calls fill the cached list without a lock, so one object
 * belongs to one thread at a time.
 */
#include "hypertext/search_index.h"

#include "hypertext/sqlite_statement.h"

#include <algorithm>
#include <cmath>

namespace hypertext {

namespace {

// Seven bits go into each byte, lowest first, and the top bit says that another byte follows: 300
// becomes 0xAC 0x02.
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
    // Five bytes carry 35 bits, enough for the largest distance, 2^32 (from -1 to UINT32_MAX).
    // Input that ends early or runs on longer gives false.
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
    out.reserve(qsizetype(postings.size()) * 3);
    int64_t previous = -1;
    for (const TermCount& p : postings) {
        // Ordinals must rise strictly. Counting from -1 makes every distance at least 1 (0, 4, 5
        // is stored as 1, 4, 1), which lets the decoder take a 0 for damage.
        putVarint(out, uint64_t(int64_t(p.ordinal) - previous));
        putVarint(out, p.inTitle);
        putVarint(out, p.inText);
        previous = p.ordinal;
    }
    return out;
}

std::vector<TermCount> decodePostings(const QByteArray& bytes)
{
    std::vector<TermCount> out;
    qsizetype pos = 0;
    int64_t ordinal = -1;
    while (pos < bytes.size()) {
        uint64_t delta = 0, title = 0, text = 0;
        if (!getVarint(bytes, pos, delta) || !getVarint(bytes, pos, title) ||
            !getVarint(bytes, pos, text) || delta == 0)
            break;
        ordinal += int64_t(delta);
        // The sum is kept in 64 bits, so an ordinal too large is caught here before it is
        // narrowed.
        if (ordinal > UINT32_MAX)
            break;
        out.push_back({uint32_t(ordinal), uint32_t(title), uint32_t(text)});
    }
    return out;
}

bool SearchIndex::load() const
{
    if (m_loaded)
        return !m_topics.empty();
    // Set before the query runs, so an empty or failed read is not tried again by later searches.
    m_loaded = true;
    SqliteStatement q(m_db,
                      "SELECT number, title, title_words, text_words FROM topics ORDER BY number");
    double total = 0;
    while (q.step()) {
        Entry e;
        e.number = int32_t(q.integer(0));
        e.title = q.text(1);
        e.titleWords = uint32_t(std::max<int64_t>(0, q.integer(2)));
        e.textWords = uint32_t(std::max<int64_t>(0, q.integer(3)));
        total += kTitleWeight * e.titleWords + e.textWords;
        m_topics.push_back(std::move(e));
    }
    // A list cut short by an error is dropped whole, and searches then find nothing.
    if (q.failed())
        m_topics.clear();
    // The floor of 1 keeps search() from dividing by zero when no topic has words.
    if (!m_topics.empty())
        m_averageLength = std::max(1.0, total / double(m_topics.size()));
    return !m_topics.empty();
}

std::vector<SearchHit> SearchIndex::search(const std::vector<QByteArray>& terms, bool allTerms,
                                           int limit) const
{
    std::vector<SearchHit> out;
    if (terms.empty() || limit <= 0 || !load())
        return out;
    const std::size_t n = m_topics.size();

    struct Score
    {
        double score = 0;
        uint16_t terms = 0;   // query terms the topic holds
        uint16_t inTitle = 0; // of them, in its title
    };
    std::vector<Score> acc(n);
    std::size_t known = 0; // query terms that some topic holds
    SqliteStatement q(m_db, "SELECT postings FROM search_terms WHERE term = ?");
    for (const QByteArray& term : terms) {
        q.reset();
        q.bind(1, term);
        if (!q.step())
            continue;
        const std::vector<TermCount> postings = decodePostings(q.blob(0));
        if (postings.empty())
            continue;
        ++known;
        const double df = double(postings.size());
        // Rare terms weigh more: of 100 topics, a term in one gets ln(67.3), about 4.2, and a term
        // in 50 gets ln 2, about 0.7. The added 1 keeps the weight positive even for a term in
        // every topic.
        const double idf = std::log(1.0 + (double(n) - df + 0.5) / (df + 0.5));
        for (const TermCount& p : postings) {
            // Ordinals rise, so the first one past the topic list ends the term; without this acc
            // would be indexed out of range.
            if (p.ordinal >= n)
                break;
            Score& s = acc[p.ordinal];
            const Entry& e = m_topics[p.ordinal];
            const double len = (kTitleWeight * e.titleWords + e.textWords) / m_averageLength;
            const double tf = kTitleWeight * p.inTitle + p.inText;
            // Repeats level off: in a topic of average length the factor is 1 for tf 1 and about
            // 1.57 for tf 3. A longer topic raises the divisor.
            s.score += idf * tf * (kK1 + 1) / (tf + kK1 * (1 - kB + kB * len));
            if (p.inTitle > 0)
                ++s.inTitle;
            ++s.terms;
        }
    }
    // With allTerms one unknown term empties the result; otherwise unknown terms are ignored.
    if (known == 0 || (allTerms && known < terms.size()))
        return out;

    struct Candidate
    {
        uint32_t ordinal;
        bool wholeTitle; // the title holds every word found in the title file
        uint32_t titleWords;
        double score;
    };
    std::vector<Candidate> found;
    for (std::size_t i = 0; i < n; ++i) {
        const Score& s = acc[i];
        if (s.terms == 0 || (allTerms && s.terms < known))
            continue;
        // Measured against known, not terms.size(), so a word no topic holds does not cost a title
        // its whole match.
        found.push_back({uint32_t(i), s.inTitle == known, m_topics[i].titleWords, s.score});
    }
    // The ordinal as last key leaves no ties, so equal scores come out in the same order each
    // time.
    const auto better = [](const Candidate& a, const Candidate& b) {
        if (a.wholeTitle != b.wholeTitle)
            return a.wholeTitle;
        if (a.wholeTitle && a.titleWords != b.titleWords)
            return a.titleWords < b.titleWords;
        if (a.score != b.score)
            return a.score > b.score;
        return a.ordinal < b.ordinal;
    };
    const std::size_t take = std::min(found.size(), std::size_t(limit));
    if (take < found.size())
        std::partial_sort(found.begin(), found.begin() + std::ptrdiff_t(take), found.end(), better);
    else
        std::sort(found.begin(), found.end(), better);
    out.reserve(take);
    for (std::size_t i = 0; i < take; ++i) {
        const Entry& e = m_topics[found[i].ordinal];
        out.push_back({e.number, e.title});
    }
    return out;
}

} // namespace hypertext
