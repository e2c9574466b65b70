// The words of a text as the full-text search sees them: the database's own
// word breaker with English stemming and accent folding, so that "Taxes",
// "taxed" and "tax" are one term and "épargne" is "epargne". The index is
// built and queried with the same one, and topic text is marked with it.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

struct sqlite3;
struct Fts5Tokenizer;
struct fts5_tokenizer;

namespace hypertext {

// The tokenizer the index is built with, in the database's own notation;
// a title records it and a reader refuses a title built with another.
inline constexpr const char* kSearchTokenizer = "porter unicode61 remove_diacritics 2";

// At most this many terms of a query take part in a search.
inline constexpr int kMaxQueryTerms = 64;

class SearchTokenizer
{
public:
    // Uses the word breaker of the connection db, which must outlive this
    // object; ok() is false when the connection has none.
    explicit SearchTokenizer(sqlite3* db);
    ~SearchTokenizer();
    SearchTokenizer(const SearchTokenizer&) = delete;
    SearchTokenizer& operator=(const SearchTokenizer&) = delete;

    bool ok() const { return m_tokenizer != nullptr; }

    struct Token
    {
        QByteArray term; // UTF-8, as stored in the index
        int start = 0;   // position of the word in the text (UTF-16 units)
        int end = 0;     // one past its last unit
    };
    // Every word of text in order, with where it stands.
    std::vector<Token> tokens(const QString& text) const;
    // The terms of a query: its words in order, each term once, at most
    // kMaxQueryTerms. Punctuation and operators are nothing but separators.
    std::vector<QByteArray> queryTerms(const QString& text) const;

private:
    std::unique_ptr<fts5_tokenizer> m_api;
    Fts5Tokenizer* m_tokenizer = nullptr;
};

} // namespace hypertext
