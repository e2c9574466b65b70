// The words of a text as the full-text search sees them: the database's own
// word breaker with accent folding, words joined by an apostrophe read as
// the title's language reads them (Québec's is Québec, l'impôt is impôt),
// and each word cut to its stem, so that "Taxes", "taxed" and "tax" are one
// term and "épargne" is "epargn". The index is built and queried with the
// same one, and topic text is marked with it.
#pragma once

#include "hypertext/search_language.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

struct sqlite3;
struct Fts5Tokenizer;
struct fts5_tokenizer;

namespace hypertext {

// At most this many terms of a query take part in a search.
inline constexpr int kMaxQueryTerms = 64;

class SearchTokenizer
{
public:
    // Uses the word breaker of the connection db, which must outlive this
    // object; ok() is false when the connection has none.
    explicit SearchTokenizer(sqlite3* db,
                             const SearchLanguage& language = SearchLanguage::english());
    ~SearchTokenizer();
    SearchTokenizer(const SearchTokenizer&) = delete;
    SearchTokenizer& operator=(const SearchTokenizer&) = delete;

    bool ok() const { return m_words && (m_stemmer || m_language.hasOwnStemmer()); }
    const SearchLanguage& language() const { return m_language; }

    struct Token
    {
        QByteArray term;       // the stem, UTF-8, as stored in the index
        QByteArray word;       // the word in lower case without accents, UTF-8
        int start = 0;         // position of the word in the text (UTF-16 units)
        int end = 0;           // one past its last unit
        bool function = false; // a function word of the language
    };
    // Every word of text in order, with where it stands.
    std::vector<Token> tokens(const QString& text) const;
    // The term of one word as tokens() gives it (its word field).
    QByteArray termOf(const QByteArray& word) const;

    struct QueryWord
    {
        QString typed; // as the reader wrote it
        QByteArray word;
        QByteArray term;
        bool function = false;
    };
    // The words of a query in order, each term once, at most
    // kMaxQueryTerms. Punctuation and operators are nothing but separators.
    std::vector<QueryWord> queryWords(const QString& text) const;
    // The terms of those words.
    std::vector<QByteArray> queryTerms(const QString& text) const;
    // A term and the terms of the other forms of its word (died: die,
    // dying, death), the term itself first.
    std::vector<QByteArray> forms(const QByteArray& term) const;

private:
    struct Known
    {
        QByteArray term;
        bool function = false;
    };
    const Known& lookUp(const QByteArray& word) const;

    const SearchLanguage& m_language;
    std::unique_ptr<fts5_tokenizer> m_wordsApi;
    Fts5Tokenizer* m_words = nullptr;
    std::unique_ptr<fts5_tokenizer> m_stemmerApi;
    Fts5Tokenizer* m_stemmer = nullptr;
    // Words already met, with their term; a title's vocabulary is small.
    mutable QHash<QByteArray, Known> m_known;
    // Every term of a group of forms, by term.
    QHash<QByteArray, std::vector<QByteArray>> m_forms;
};

} // namespace hypertext
