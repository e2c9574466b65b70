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

class SearchIndex
{
public:
    // Reads the index of the title open in db, which must outlive it. The
    // topic list is read at the first search.
    explicit SearchIndex(sqlite3* db) : m_db(db) {}

    // Topics holding any (or all) of the terms, best first, at most limit.
    std::vector<SearchHit> search(const std::vector<QByteArray>& terms, bool allTerms,
                                  int limit) const;

    // Ranking weights: a word of the title counts as kTitleWeight words of
    // the text; kK1 and kB are BM25's saturation and length weights.
    static constexpr double kTitleWeight = 3.0;
    static constexpr double kK1 = 1.2;
    static constexpr double kB = 0.75;

private:
    struct Entry
    {
        int32_t number = 0;
        QString title;
        uint32_t titleWords = 0;
        uint32_t textWords = 0;
    };
    bool load() const;

    sqlite3* m_db;
    mutable bool m_loaded = false;
    mutable std::vector<Entry> m_topics;
    mutable double m_averageLength = 1; // of title and text, weighted
};

} // namespace hypertext
