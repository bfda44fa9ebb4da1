#pragma once

#include "runtime/storage/database.h"

struct sqlite3_stmt;

/// A prepared statement, for work on many rows. Everything else is simpler through `Database`.
class Statement {
public:
    Statement(Database& database, const QString& sql);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    /// Starts the statement anew. Parameters beyond those that it names are ignored; missing ones are NULL.
    void start(const Values& parameters);
    /// Moves to the next row. False after the last one, and on failure.
    bool next();
    bool failed() const { return m_failed; }

    /// Starts the statement and runs it to its end.
    [[nodiscard]] bool execute(const Values& parameters);
    /// As `execute`, but changing no row is a failure.
    [[nodiscard]] bool change(const Values& parameters);

    /// Where a named parameter, ":first", stands among those that `start` binds, counting from 0; -1 if it is not used.
    int indexOf(const char* parameter) const;

    QStringList columnNames() const;
    Values row() const;
    sqlite3_stmt* handle() const { return m_handle; }

private:
    bool bind(int position, const Value& value);

    Database& m_database;
    sqlite3_stmt* m_handle = nullptr;
    bool m_failed = false;
};

/// "?, ?, ?"
QString placeholders(qsizetype count);
