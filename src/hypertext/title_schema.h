// The layout of a title file: an SQLite database that the compiler writes
// once and readers open read-only. Shared by TitleWriter and TitleFile.
#pragma once

namespace hypertext::schema {

// title_info holds "format" (kFormat), "version" (kVersion) and "name".
inline constexpr const char* kFormat = "varnelle-title";
inline constexpr int kVersion = 1;

// Topics keep their context string as written and, for lookups without
// regard to case, its case-folded form. The full-text table is contentless:
// its rowid is the topic number and its columns are the plain texts of the
// title and of the heading and body together.
inline constexpr const char* kCreate = R"SQL(
CREATE TABLE title_info(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE topics(
  number INTEGER PRIMARY KEY,
  context TEXT NOT NULL,
  context_key TEXT NOT NULL UNIQUE,
  title TEXT NOT NULL,
  heading TEXT NOT NULL,
  body TEXT NOT NULL);
CREATE TABLE pictures(name TEXT PRIMARY KEY, data BLOB NOT NULL) WITHOUT ROWID;
CREATE VIRTUAL TABLE topic_text USING fts5(title, body, content='',
  tokenize='unicode61 remove_diacritics 2');
)SQL";

} // namespace hypertext::schema
