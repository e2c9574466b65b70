// A prepared SQLite statement that finalizes itself; binds and reads Qt
// strings and byte arrays. Used by the title reader and writer.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

namespace hypertext {

class SqliteStatement
{
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // False when the statement could not be prepared (bad SQL, damaged file).
    bool ok() const { return m_stmt != nullptr; }

    // Parameters are numbered from 1.
    void bind(int index, int64_t value);
    void bind(int index, const QString& value);
    void bind(int index, const QByteArray& value);
    // A text given in UTF-8.
    void bindText(int index, const QByteArray& utf8);

    // True while a row is available; false at the end or on an error
    // (failed() tells which).
    bool step();
    bool failed() const { return m_failed; }
    // Runs a statement that returns no rows; true when it completed.
    bool exec();
    void reset();

    int64_t integer(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;
    // The column's bytes where SQLite keeps them, without a copy: valid
    // until the statement steps, is reset or is destroyed.
    QByteArray blobView(int column) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    bool m_failed = false;
};

} // namespace hypertext
