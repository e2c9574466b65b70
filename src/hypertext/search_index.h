// The title's full-text index and how it answers a reader: every term of the
// title with the topics that hold it (how often in the title, how often in
// the text), and the title's vocabulary.
//
// A search reads the reader's words as follows. Function words (the, my,
// what) take no part, unless the search holds nothing else. Each other word
// stands for all its forms (died: die, dying, death). A word that the title
// holds in none of its forms is taken for a misspelling of the title's
// nearest word, when one is near enough.
//
// Topics are then ranked by these rules, each deciding only where the one
// before leaves a tie:
//  1. topics whose title holds every word searched for come first;
//  2. of topics equal so far, a glossary entry comes after the topics that
//     explain its subject: a definition answers the reader only where no
//     topic treats the subject;
//  3. of topics whose title holds every word, those with the fewest other
//     words in their title come first;
//  4. then a score in which rare words weigh more than common ones, a word
//     in the title as much as several in the text, and repeats and long
//     texts count less and less (BM25 over the title and the text);
//  5. then topic number order.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct sqlite3;

namespace hypertext {

class SearchTokenizer;

struct SearchHit
{
    int32_t number = 0;
    QString title;
    bool glossary = false; // the topic is a glossary entry
};

// A word of a search replaced by the title's nearest word.
struct SearchCorrection
{
    QString typed;     // as the reader wrote it
    QString corrected; // the title's word, in lower case
};

struct SearchResult
{
    std::vector<SearchHit> hits; // best first
    std::vector<SearchCorrection> corrections;
    // The terms whose words count as found in a topic (the forms of the
    // words searched for and of the corrections; no function word).
    std::vector<QByteArray> matchedTerms;
};

// A topic a search found: its number, whether it is a glossary entry, and
// its place in number order, by which its title is asked for when wanted.
struct RankedTopic
{
    int32_t number = 0;
    uint32_t ordinal = 0;
    bool glossary = false;
};

// The topics a search found, best first. The order is worked out as far as
// it is read: the first search of a large title finds tens of thousands of
// topics, and a reader of the first few hundred need not wait for all of
// them to be ordered.
class RankedTopics
{
public:
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The i-th best; i < size().
    RankedTopic at(std::size_t i) const;

private:
    friend class SearchIndex;
    // The ranking's rules as integers, compared one after the other:
    // group holds the first three (a whole title, then not a glossary
    // entry, then the title's word count for a whole title), key the
    // score, highest first (the inverted bits of a score, which is never
    // negative, order as the score does), then topic order.
    struct Candidate
    {
        uint64_t group;
        uint64_t key;
        uint32_t ordinal;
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
    static constexpr uint64_t kGlossaryBit = uint64_t(1) << 32;
    static constexpr uint64_t kNotWholeBit = uint64_t(1) << 33;
    void orderTo(std::size_t n) const;

    mutable std::vector<Candidate> m_found;
    mutable std::size_t m_ordered = 0;
    std::size_t m_size = 0;
};

// A search as a display control keeps it: the topics, whose titles are read
// as they are asked for, and what find() also gives.
struct RankedSearch
{
    RankedTopics topics;
    std::vector<SearchCorrection> corrections;
    std::vector<QByteArray> matchedTerms;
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
    bool glossary = false;
    QString title;
};
// Every topic's ranking entry in one blob, in number order, so that a
// search reads the list in one go: per topic the distance of its number
// from the previous one, its two word counts, 1 for a glossary entry (else
// 0) and its title's length as varints, then the title in UTF-8.
QByteArray encodeTopicList(const std::vector<TopicRank>& topics);

// The distance between two words in single-letter edits: a letter added,
// left out, replaced, or two neighbours swapped. Stops counting above
// limit (and returns limit + 1).
int editDistance(QStringView a, QStringView b, int limit);

class SearchIndex
{
public:
    // Reads the index of the title open in db with the title's word
    // breaker; both must outlive it. The topic list is read at the first
    // search (from its blob, or from the topics themselves in a title that
    // has none), the vocabulary at the first misspelling.
    SearchIndex(sqlite3* db, const SearchTokenizer& tokenizer) : m_db(db), m_tokenizer(tokenizer) {}

    // Topics holding any (or all) of the words of query, best first, at
    // most limit.
    SearchResult find(const QString& query, bool allWords, int limit) const;
    // The same, each title to be asked for when it is wanted.
    RankedSearch rankQuery(const QString& query, bool allWords, int limit) const;

    // A word of a search: the terms of all its forms.
    struct Word
    {
        std::vector<QByteArray> terms;
    };
    // Topics holding any (or all) of the words, best first, at most limit.
    std::vector<SearchHit> search(const std::vector<Word>& words, bool allWords, int limit) const;
    RankedTopics rank(const std::vector<Word>& words, bool allWords, int limit) const;
    // A topic a search found, with its title.
    SearchHit hit(const RankedTopic& t) const;

    // The title's word nearest to a word it does not hold: at most one edit
    // away for words of 4 to 7 letters, two for longer ones; of words
    // equally near, the one the title uses most. Words shorter than 4
    // letters, words with digits and function words have none.
    struct Nearest
    {
        QString word;     // as the word breaker gives it
        QString spelling; // as the title writes it most often
    };
    std::optional<Nearest> nearestWord(const QString& word) const;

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
        bool glossary = false;
        uint32_t titleAt = 0;
        uint32_t titleBytes = 0;
    };
    struct Vocable
    {
        QString word;
        QString spelling;
        int64_t count = 0;
    };
    bool load() const;
    bool loadList(const QByteArray& list) const;
    bool loadTopics() const;
    void loadVocabulary() const;
    const QString& title(uint32_t ordinal) const;

    sqlite3* m_db;
    const SearchTokenizer& m_tokenizer;
    mutable bool m_loaded = false;
    mutable std::vector<Entry> m_topics;
    mutable std::vector<double> m_norm; // BM25's length term of each topic
    mutable QByteArray m_titleBytes;
    mutable std::vector<QString> m_titles; // made as searches return them
    mutable bool m_vocabularyLoaded = false;
    mutable std::vector<Vocable> m_vocabulary;
};

} // namespace hypertext
