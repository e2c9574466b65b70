// A title file opened for reading: its topics by number or context string,
// its pictures and its full-text search. Titles live on read-only media, so
// the file is opened read-only and immutable. Every read that meets a damaged
// file gives "nothing" rather than failing hard.
#pragma once

#include "hypertext/search_index.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace hypertext {

class SearchLanguage;
class SearchTokenizer;

struct Topic
{
    int32_t number = 0;
    QString context;
    QString title;
    QString heading; // rich text
    QString body;    // rich text
};

struct TopicEntry
{
    int32_t number = 0;
    QString context;
    QString title;
};

class TitleFile
{
public:
    ~TitleFile();
    TitleFile(const TitleFile&) = delete;
    TitleFile& operator=(const TitleFile&) = delete;

    // Opens a title; nullptr (and a reason in error) when the file is
    // missing, is not a title or is damaged.
    static std::unique_ptr<TitleFile> open(const QString& path, QString* error = nullptr);

    const QString& path() const { return m_path; }
    const QString& name() const { return m_name; }
    int topicCount() const;

    std::optional<Topic> topic(int32_t number) const;
    // The context string is matched without regard to case.
    std::optional<Topic> topic(const QString& context) const;
    // The topic number of a context string, 0 when the title has none.
    int32_t numberOf(const QString& context) const;
    // Every topic in number order.
    std::vector<TopicEntry> topics() const;
    // A picture's bytes; empty when the title has no picture of that name.
    QByteArray picture(const QString& name) const;

    // Topics holding any (or all) of the query's words, best first (ties in
    // topic number order), at most limit of them, with the words taken for
    // misspellings and the terms found (see search_index.h). The query is a
    // list of words whatever it holds: there are no operators.
    SearchResult find(const QString& query, bool allWords, int limit = 32767) const;
    // The topics alone.
    std::vector<SearchHit> search(const QString& query, bool allWords, int limit = 32767) const;
    // A result as a list shows it: its title, and for a glossary entry the
    // word "glossary" after a dash ("Probate — glossary").
    QString resultLine(const SearchHit& hit) const;
    // The same search, each title to be read when it is asked for, and the
    // line of a topic it found.
    RankedSearch rank(const QString& query, bool allWords, int limit = 32767) const;
    QString resultLine(const RankedTopic& topic) const;
    // The search terms of a query, as search() looks them up.
    std::vector<QByteArray> queryTerms(const QString& query) const;
    // The word breaker the title's index was built with.
    const SearchTokenizer& tokenizer() const { return *m_tokenizer; }
    // The language the title is written in.
    const SearchLanguage& language() const { return *m_language; }

private:
    TitleFile() = default;
    std::optional<Topic> readTopic(const char* sql, const QString* text, int64_t number) const;

    sqlite3* m_db = nullptr;
    const SearchLanguage* m_language = nullptr;
    // Both use m_db and go before it.
    std::unique_ptr<SearchTokenizer> m_tokenizer;
    std::unique_ptr<SearchIndex> m_index;
    QString m_path;
    QString m_name;
};

} // namespace hypertext
