#include "hypertext/search_index.h"

#include "hypertext/sqlite_statement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    out.reserve(qsizetype(postings.size()) * 3);
    int64_t previous = -1;
    for (const TermCount& p : postings) {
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
        if (ordinal > UINT32_MAX)
            break;
        out.push_back({uint32_t(ordinal), uint32_t(title), uint32_t(text)});
    }
    return out;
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
        putVarint(out, uint64_t(title.size()));
        out.append(title);
        previous = t.number;
    }
    return out;
}

bool SearchIndex::loadList(const QByteArray& list) const
{
    std::vector<Entry> topics;
    // A topic takes at least its four counts and a title of some letters.
    topics.reserve(std::size_t(list.size() / 8));
    qsizetype pos = 0;
    int64_t number = 0;
    while (pos < list.size()) {
        uint64_t delta = 0, titleWords = 0, textWords = 0, bytes = 0;
        if (!getVarint(list, pos, delta) || !getVarint(list, pos, titleWords) ||
            !getVarint(list, pos, textWords) || !getVarint(list, pos, bytes) || delta == 0 ||
            bytes > uint64_t(list.size() - pos))
            return false;
        number += int64_t(delta);
        if (number > INT32_MAX)
            return false;
        Entry e;
        e.number = int32_t(number);
        e.titleWords = uint32_t(std::min<uint64_t>(titleWords, UINT32_MAX));
        e.textWords = uint32_t(std::min<uint64_t>(textWords, UINT32_MAX));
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
    SqliteStatement q(m_db,
                      "SELECT number, title, title_words, text_words FROM topics ORDER BY number");
    while (q.step()) {
        Entry e;
        e.number = int32_t(q.integer(0));
        e.titleWords = uint32_t(std::max<int64_t>(0, q.integer(2)));
        e.textWords = uint32_t(std::max<int64_t>(0, q.integer(3)));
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
    // BM25's length term of each topic: kK1 * (1 - kB + kB * length / average).
    // A length is a whole number and topics share a few hundred of them:
    // each is worked out once.
    const std::size_t n = m_topics.size();
    double total = 0;
    for (const Entry& e : m_topics)
        total += kTitleWeight * e.titleWords + e.textWords;
    const double average = std::max(1.0, total / double(n));
    auto norm = [average](double length) { return kK1 * (1 - kB + kB * (length / average)); };
    static_assert(kTitleWeight == double(uint64_t(kTitleWeight)), "lengths are whole numbers");
    constexpr uint64_t kShared = 1 << 16;
    std::vector<double> known(kShared, -1.0);
    m_norm.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& e = m_topics[i];
        const uint64_t length = uint64_t(kTitleWeight) * e.titleWords + e.textWords;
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

const QString& SearchIndex::title(const SearchResult& r) const
{
    static const QString none;
    if (r.ordinal >= m_titles.size())
        return none;
    QString& t = m_titles[r.ordinal];
    if (t.isNull()) {
        const Entry& e = m_topics[r.ordinal];
        t = QString::fromUtf8(m_titleBytes.constData() + e.titleAt, qsizetype(e.titleBytes));
    }
    return t;
}

std::vector<SearchHit> SearchIndex::search(const std::vector<QByteArray>& terms, bool allTerms,
                                           int limit) const
{
    std::vector<SearchHit> out;
    const SearchResults found = rank(terms, allTerms, limit);
    out.reserve(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        const SearchResult r = found.at(i);
        out.push_back({r.number, title(r)});
    }
    return out;
}

SearchResult SearchResults::at(std::size_t i) const
{
    if (i >= m_ordered)
        orderTo(i + 1);
    const Candidate& c = m_found[i];
    return {c.number, c.ordinal};
}

void SearchResults::orderTo(std::size_t n) const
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

SearchResults SearchIndex::rank(const std::vector<QByteArray>& terms, bool allTerms,
                                int limit) const
{
    SearchResults out;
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
    std::vector<TermCount> postings;
    for (const QByteArray& term : terms) {
        q.reset();
        q.bind(1, term);
        if (!q.step())
            continue;
        postings = decodePostings(q.blob(0));
        if (postings.empty())
            continue;
        ++known;
        const double df = double(postings.size());
        const double idf = std::log(1.0 + (double(n) - df + 0.5) / (df + 0.5));
        for (const TermCount& p : postings) {
            if (p.ordinal >= n)
                break;
            Score& s = acc[p.ordinal];
            const double tf = kTitleWeight * p.inTitle + p.inText;
            s.score += idf * tf * (kK1 + 1) / (tf + m_norm[p.ordinal]);
            if (p.inTitle > 0)
                ++s.inTitle;
            ++s.terms;
        }
    }
    if (known == 0 || (allTerms && known < terms.size()))
        return out;

    std::vector<SearchResults::Candidate>& found = out.m_found;
    found.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Score& s = acc[i];
        if (s.terms == 0 || (allTerms && s.terms < known))
            continue;
        uint64_t bits;
        std::memcpy(&bits, &s.score, sizeof bits);
        const uint32_t group =
            s.inTitle == known ? std::min<uint32_t>(m_topics[i].titleWords, UINT32_MAX - 1)
                               : UINT32_MAX;
        found.push_back({group, uint32_t(i), ~bits, m_topics[i].number});
    }
    out.m_size = std::min(found.size(), std::size_t(limit));
    return out;
}

} // namespace hypertext
