// The title's full-text index and how it ranks: every term of the title with
// the topics that hold it (how often in the title, how often in the text).
// Topics whose title holds every word searched for come first, those with
// the fewest other words in their title before the rest; all others follow
// by a score in which rare words weigh more than common ones, a word in the
// title as much as several in the text, and repeats and long texts count
// less and less (BM25 over the title and the text).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct sqlite3;

namespace hypertext {

struct SearchHit
{
    int32_t number = 0;
    QString title;
};

// A topic a search found: its number, and its place in number order, by
// which its title is asked for when it is wanted.
struct SearchResult
{
    int32_t number = 0;
    uint32_t ordinal = 0;
};

// One topic's postings as the writer collects them.
struct TermCount
{
    uint32_t ordinal = 0; // position of the topic in number order
    uint32_t inTitle = 0;
    uint32_t inText = 0;
};

// Postings are stored per term as varints: the ordinal's distance from the
// previous one (from -1 for the first), then the two counts.
QByteArray encodePostings(const std::vector<TermCount>& postings);
// Decodes what encodePostings wrote; stops at the first damaged entry.
std::vector<TermCount> decodePostings(const QByteArray& bytes);

// What the ranking needs of one topic, and its title for the results.
struct TopicRank
{
    int32_t number = 0;
    uint32_t titleWords = 0;
    uint32_t textWords = 0;
    QString title;
};
// Every topic's ranking entry in one blob, in number order, so that a
// search reads the list in one go: per topic the distance of its number
// from the previous one, its two word counts and its title's length as
// varints, then the title in UTF-8.
QByteArray encodeTopicList(const std::vector<TopicRank>& topics);

// The topics a search found, best first. The order is worked out as far as
// it is read: the first search of a large title finds tens of thousands of
// topics, and a reader of the first few hundred need not wait for all of
// them to be ordered.
class SearchResults
{
public:
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The i-th best; i < size().
    SearchResult at(std::size_t i) const;

private:
    friend class SearchIndex;
    // Topics whose title holds every word found come first (group: the
    // count of their title words), the others after (the largest group);
    // within a group the highest score first (key: the inverted bits of a
    // score, which is never negative, order as the score does), then topic
    // order.
    struct Candidate
    {
        uint32_t group;
        uint32_t ordinal;
        uint64_t key;
        int32_t number;
        bool operator<(const Candidate& o) const
        {
            if (group != o.group)
                return group < o.group;
            if (key != o.key)
                return key < o.key;
            return ordinal < o.ordinal;
        }
    };
    void orderTo(std::size_t n) const;

    mutable std::vector<Candidate> m_found;
    mutable std::size_t m_ordered = 0;
    std::size_t m_size = 0;
};

class SearchIndex
{
public:
    // Reads the index of the title open in db, which must outlive it. The
    // topic list is read at the first search: from its blob, or from the
    // topics themselves in a title that has none.
    explicit SearchIndex(sqlite3* db) : m_db(db) {}

    // Topics holding any (or all) of the terms, best first, at most limit.
    SearchResults rank(const std::vector<QByteArray>& terms, bool allTerms, int limit) const;
    // The title of a topic a search found.
    const QString& title(const SearchResult& r) const;
    // The same with their titles.
    std::vector<SearchHit> search(const std::vector<QByteArray>& terms, bool allTerms,
                                  int limit) const;

    // Ranking weights: a word of the title counts as kTitleWeight words of
    // the text; kK1 and kB are BM25's saturation and length weights.
    static constexpr double kTitleWeight = 3.0;
    static constexpr double kK1 = 1.2;
    static constexpr double kB = 0.75;

private:
    // A topic as the ranking reads it; its title stays in the list's bytes
    // until a search returns the topic.
    struct Entry
    {
        int32_t number = 0;
        uint32_t titleWords = 0;
        uint32_t textWords = 0;
        uint32_t titleAt = 0;
        uint32_t titleBytes = 0;
    };
    bool load() const;
    bool loadList(const QByteArray& list) const;
    bool loadTopics() const;

    sqlite3* m_db;
    mutable bool m_loaded = false;
    mutable std::vector<Entry> m_topics;
    mutable std::vector<double> m_norm; // of each topic, apart so that it is made in one sweep
    mutable QByteArray m_titleBytes;
    mutable std::vector<QString> m_titles; // made as searches return them
};

} // namespace hypertext
