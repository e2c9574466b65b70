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
//  4. then a score (BM25 over three fields) in which rare words weigh more
//     than common ones. A topic's title, its headings and the rest of its
//     text each count a word on their own, with repeats counting less and
//     less within each: a word in the title says what the whole topic is
//     about and weighs twice a word of the text however often the text
//     repeats it, a heading says what a section is about, and in the text
//     a long topic's mentions count less than a short one's. Two words
//     written one after the other in the search that also stand so in the
//     text ("tax return", "power of attorney") add a little, as a word of
//     their own;
//  5. then topic number order.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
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

// The topics of a title as the ranking reads them, in number order (a
// topic's place in it is its ordinal), in fixed-width columns over the
// bytes encodeTopicList writes: nothing is taken apart topic by topic to
// read them. Copies share the bytes.
class TopicList
{
public:
    // Takes the bytes of a list; false (and empty) if they are not a whole
    // one.
    bool assign(const QByteArray& bytes);
    std::size_t size() const { return m_size; }
    int32_t number(std::size_t i) const { return int32_t(column(kNumbers, i)); }
    uint32_t titleWords(std::size_t i) const { return column(kTitleWords, i); }
    uint32_t textWords(std::size_t i) const { return column(kTextWords, i); }
    bool glossary(std::size_t i) const { return (column(kEnds, i) & kGlossaryBit) != 0; }
    QString title(std::size_t i) const;

    // In the column of title ends, the bit that marks a glossary entry.
    static constexpr uint32_t kGlossaryBit = uint32_t(1) << 31;

private:
    enum Column { kNumbers, kTitleWords, kTextWords, kEnds };
    uint32_t column(Column c, std::size_t i) const
    {
        uint32_t v;
        std::memcpy(&v, m_bytes.constData() + 4 + (std::size_t(c) * m_size + i) * 4, sizeof v);
        return qFromLittleEndian(v);
    }
    QByteArray m_bytes;
    std::size_t m_size = 0;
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
    // entry, then for a whole title the count of its other words, which is
    // below 2^30 as a title's text is below a gigabyte), key the score,
    // highest first (the inverted bits of a score, which is never negative,
    // order as the score does), then topic order.
    struct Candidate
    {
        uint64_t key;
        uint32_t group;
        uint32_t ordinal;
        bool operator<(const Candidate& o) const
        {
            if (group != o.group)
                return group < o.group;
            if (key != o.key)
                return key < o.key;
            return ordinal < o.ordinal;
        }
    };
    static constexpr uint32_t kNotWholeBit = uint32_t(1) << 31;
    static constexpr uint32_t kGlossaryBit = uint32_t(1) << 30;
    static constexpr uint32_t kMostOtherWords = kGlossaryBit - 1;
    void orderTo(std::size_t n) const;

    TopicList m_list;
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

// In the positions of postings, the break between two blocks of text (a
// paragraph, an item, a heading) counts as this many words: words on two
// sides of it are not near each other.
inline constexpr uint32_t kBlockDistance = 20;
// Two words of a search stand together in a text when the second follows
// the first at most this many words on (two words between: "power of an
// attorney").
inline constexpr uint32_t kPairWindow = 3;

// One topic's postings as the writer collects them.
struct TermCount
{
    uint32_t ordinal = 0; // position of the topic in number order
    uint32_t inTitle = 0;
    uint32_t inText = 0;    // in the heading and the body, headings included
    uint32_t inHeading = 0; // of those, in headings (h1 to h3)
    // Where in the text, as word numbers counted from 0 (function words
    // count, and each break between blocks kBlockDistance); ascending, one
    // for each of inText.
    std::vector<uint32_t> positions;
};

// Postings are stored per term as varints: the ordinal's distance from the
// previous one (from -1 for the first), the three counts, the length in
// bytes of the positions that follow, then each position's distance from
// the one before (from -1).
QByteArray encodePostings(const std::vector<TermCount>& postings);
// Appends one topic's entry to a term's postings as encodePostings writes
// it, for a writer that builds them topic by topic: previous is the ordinal
// of the term's entry before (-1 for none), then its counts and positions;
// where is room to work in.
void appendPostings(QByteArray& out, int64_t previous, uint32_t ordinal, uint32_t inTitle,
                    uint32_t inText, uint32_t inHeading, const uint32_t* positions,
                    std::size_t positionCount, QByteArray& where);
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
// search reads the list in one go, as 32-bit little-endian words: the
// count of topics, then each topic's number, then each one's count of title
// words, then of text words, then where each title ends in the titles
// (with TopicList::kGlossaryBit set for a glossary entry); then the titles
// in UTF-8, one after the other.
QByteArray encodeTopicList(const std::vector<TopicRank>& topics);

// Reads postings one topic at a time into its fields, without allocating;
// the positions are only located, and decoded on demand.
class PostingsReader
{
public:
    explicit PostingsReader(const QByteArray& bytes) : m_bytes(bytes) {}
    // False at the end and at the first damaged entry.
    bool next();
    // Appends the current entry's positions to out; false if they are
    // damaged.
    bool positions(std::vector<uint32_t>& out) const
    {
        return readPositions(m_bytes, positionsBegin, positionsEnd, inText, out);
    }
    // Appends the count positions stored in bytes from begin to end.
    static bool readPositions(const QByteArray& bytes, qsizetype begin, qsizetype end,
                              uint32_t count, std::vector<uint32_t>& out);

    uint32_t ordinal = 0;
    uint32_t inTitle = 0;
    uint32_t inText = 0;
    uint32_t inHeading = 0;
    qsizetype positionsBegin = 0; // where the entry's positions are in the bytes
    qsizetype positionsEnd = 0;

private:
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
    int64_t m_ordinal = -1;
};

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
    SearchIndex(sqlite3* db, const SearchTokenizer& tokenizer);
    ~SearchIndex();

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

    // Ranking weights: how much a word weighs in the title and in the
    // headings against the rest of the text, and a pair of the reader's
    // words standing together (kPairWindow); kK1 and kB are BM25's
    // saturation and length weights (length counts in the text only:
    // titles and headings are short).
    static constexpr double kTitleWeight = 2.0;
    static constexpr double kHeadingWeight = 1.0;
    static constexpr double kPairWeight = 0.25;
    static constexpr double kK1 = 1.2;
    static constexpr double kB = 0.75;

private:
    struct Vocable
    {
        QString word;
        QString spelling;
        int64_t count = 0;
    };
    bool load() const;
    bool loadTopics() const;
    double lengthNorm(double length) const { return 1 - kB + kB * length / m_averageText; }
    double norm(uint32_t ordinal) const
    {
        const uint32_t length = m_list.textWords(ordinal);
        return length < kShared ? m_norms[length] : lengthNorm(double(length));
    }
    void loadVocabulary() const;
    const QString& title(uint32_t ordinal) const;

    sqlite3* m_db;
    const SearchTokenizer& m_tokenizer;
    mutable bool m_loaded = false;
    mutable TopicList m_list;
    mutable double m_averageText = 1; // words of the text of a topic
    static constexpr uint32_t kShared = 4096;
    mutable std::vector<double> m_norms; // lengthNorm of the lengths below kShared
    // The titles made as searches returned them (every title, in a title
    // without the list).
    mutable std::unordered_map<uint32_t, QString> m_titles;
    mutable bool m_vocabularyLoaded = false;
    mutable std::vector<Vocable> m_vocabulary;
    // What a ranking works in, one entry a topic, kept from search to
    // search: a large title's first search need not wait for its pages to
    // be handed out and back.
    struct Scratch;
    mutable std::unique_ptr<Scratch> m_scratch;
};

} // namespace hypertext
