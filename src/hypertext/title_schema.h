// The layout of a title file: an SQLite database that the compiler writes
// once and readers open read-only. Shared by TitleWriter and TitleFile.
#pragma once

namespace hypertext::schema {

// title_info holds "format" (kFormat), "version" (kVersion), "name",
// "language" (the code of the language the title is written in) and
// "tokenizer" (the word breaker the search index was built with).
inline constexpr const char* kFormat = "varnelle-title";
inline constexpr int kVersion = 5;

// Topics keep their context string as written and, for lookups without
// regard to case, its case-folded form; the number of words of their title
// and of their text (heading and body) that are not function words, which
// the ranking weighs; and whether the topic is a glossary entry (1) or not
// (0). topic_list covers what the search reads of every topic, so that it
// reads the list without reading the topics' texts.
// search_terms holds, for every term, the topics that hold it with how
// often it stands in the title, the text and the text's headings and where
// in the text, encoded as encodePostings (search_index.h) writes them; a
// topic's place in those lists is its position in number order. Its rows
// are kept by row number and found through the index of their terms: a
// row of a table without row numbers lies in the tree its key is searched
// in, and every step of a search through a long list of postings would
// read the whole list.
// search_topics holds in its part 1 what the ranking needs of every topic,
// and its title, in one blob (encodeTopicList), so that the first search of
// an opened title reads one row rather than every topic; titles written
// without it are searched from their topics.
// search_words is the title's vocabulary, which the search matches
// misspelt words against: every word as the word breaker gives it (lower
// case, no accents), its most frequent spelling in lower case, and how
// often the title uses it.
inline constexpr const char* kCreate = R"SQL(
CREATE TABLE title_info(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE topics(
  number INTEGER PRIMARY KEY,
  context TEXT NOT NULL,
  context_key TEXT NOT NULL UNIQUE,
  title TEXT NOT NULL,
  title_words INTEGER NOT NULL,
  text_words INTEGER NOT NULL,
  glossary INTEGER NOT NULL,
  heading TEXT NOT NULL,
  body TEXT NOT NULL);
CREATE INDEX topic_list ON topics(number, title, title_words, text_words, glossary);
CREATE TABLE pictures(name TEXT PRIMARY KEY, data BLOB NOT NULL) WITHOUT ROWID;
CREATE TABLE search_terms(term BLOB NOT NULL UNIQUE, postings BLOB NOT NULL);
CREATE TABLE search_topics(part INTEGER PRIMARY KEY, data BLOB NOT NULL);
CREATE TABLE search_words(word TEXT PRIMARY KEY, spelling TEXT NOT NULL, count INTEGER NOT NULL)
  WITHOUT ROWID;
)SQL";

} // namespace hypertext::schema
