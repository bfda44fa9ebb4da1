#pragma once

#include "runtime/storage/value.h"

#include <QStringList>

#include <functional>

struct sqlite3;

/// One row of a query's result.
class Record {
public:
    Record(QStringList names, Values values) : m_names(std::move(names)), m_values(std::move(values)) {}

    const Value& at(int column) const { return m_values.at(column); }
    /// Throws `std::out_of_range` if the query has no such column.
    const Value& operator[](const QString& name) const;
    const Values& values() const { return m_values; }

private:
    QStringList m_names;
    Values m_values;
};

/// The whole result of a query, so that no cursor stays open. A query that failed has no rows.
struct Records : std::vector<Record> {
    bool failed = false;

    /// The row, if there is exactly one.
    std::optional<Record> single() const;
    /// The first column of the only row; NULL if there is none, or more than one.
    Value value() const;
    /// The first column of every row, without NULLs.
    QStringList texts() const;
};

/// The longest path, in bytes, at which SQLite keeps a database: it takes no name longer than 512 bytes, and its
/// journal's name is the database's with "-journal" after it.
inline constexpr qsizetype longestDatabasePath = 512 - 8;
/// Why SQLite cannot keep a database at the path, completing "…的路径": it is too long. Nothing if it can.
std::optional<QString> faultOfDatabasePath(const QString& path);

/// Whether a table is there. A look-up that failed knows neither.
enum class Found { Yes, No, Unknown };

/// A connection to an SQLite file. Values reach a statement only as parameters, `?` or `?1`.
///
/// Its SQL knows two more words: `contains(text, column, ...)`, true if the text stands in one of the columns (ASCII
/// case ignored; the empty text stands in every row), `collate pinyin`, and `collate currency`, in which 人民币 comes
/// first and the others in pinyin order; and the names of the running functions below.
class Database {
public:
    enum class Access { ReadOnly, ReadWrite, Create };

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { close(); }

    /// A file that is there is opened only where it is a regular file, and a path only where it is short enough.
    [[nodiscard]] bool open(const QString& path, Access access = Access::ReadWrite);
    /// Opens the file that the registry names as "DBQ" of a data source.
    [[nodiscard]] bool connect(const QString& dataSource, Access access = Access::ReadWrite);
    void close();
    bool isOpen() const { return m_handle != nullptr; }
    sqlite3* handle() const { return m_handle; }

    Records select(const QString& sql, const Values& parameters = {});
    /// Runs a statement, however many rows it changes.
    [[nodiscard]] bool execute(const QString& sql, const Values& parameters = {});
    /// Runs a statement that fails unless it changes a row.
    [[nodiscard]] bool change(const QString& sql, const Values& parameters = {});
    /// `insert("tel", {{"name", name}, {"gx", "商家"}})`
    [[nodiscard]] bool insert(const QString& table, const std::vector<std::pair<QString, Value>>& columns);
    /// Runs a statement that ends in "returning rowid", and gives the rows that it wrote. Nothing if it failed.
    [[nodiscard]] std::optional<std::vector<qint64>> writeRows(const QString& sql, const Values& parameters = {});
    /// The rowid of the row that the last insertion added.
    qint64 lastInsertedRow() const;
    /// Runs several statements that take no parameters.
    [[nodiscard]] bool executeScript(const QString& sql);

    /// A column's different values in pinyin order, without NULL and the empty text, each without the blanks at its
    /// edges.
    QStringList distinct(const QString& table, const QString& column);
    Found hasTable(const QString& table);
    /// Says whether the column is there now.
    bool addColumnIfMissing(const QString& table, const QString& column, const QString& type);
    bool inTransaction() const { return m_transactionWanted; }

    /// Why the last failed statement failed. It outlasts a rollback, until it is taken, a commit succeeds or the next
    /// statement starts; a transaction that SQLite has given up keeps it for every statement that it then refuses.
    const QString& error() const { return m_error; }
    /// SQLite's primary result code for it.
    int errorCode() const { return m_errorCode; }
    QString takeError() { return std::exchange(m_error, {}); }
    void setError(QString text) { m_error = std::move(text); }

private:
    friend class Statement;
    friend class Transaction;

    /// Notes SQLite's reason for the failure just met, and gives false.
    bool fail();
    /// A cause that no box has shown belongs to no later failure.
    void forgetError();
    /// A transaction was begun, and SQLite has given it up or never began it.
    bool hasLostTransaction() const;
    void defineRunningFunctions();

    sqlite3* m_handle = nullptr;
    bool m_transactionWanted = false;
    QString m_error;
    int m_errorCode = 0;
};

/// Everything written while this lives is stored by `commit`, or not at all. Transactions do not nest.
/// If it could not begin, or SQLite has given it up, every write fails until it ends.
class Transaction {
public:
    explicit Transaction(Database& database);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction() { end(); }

    [[nodiscard]] bool commit();

private:
    void end();

    Database* m_database;
};

/// A function of SQL that answers for each row of a window in turn, having seen the rows before it:
/// `name(...) over (partition by ... order by ... rows unbounded preceding)`. Every connection opened after it is
/// made knows it, so it is made as a constant beside what uses it.
class RunningFunction {
public:
    using Answer = std::function<Value(const Values& arguments)>;
    /// `start` makes what answers for one window.
    RunningFunction(const char* name, std::function<Answer()> start);

private:
    friend class Database;

    const char* m_name;
    std::function<Answer()> m_start;
};

/// The program's one connection.
extern Database sqlca;

/// The registry key under which the current user's data sources lie.
inline const QString dataSourcesKey = R"(HKEY_CURRENT_USER\Software\ODBC\ODBC.INI\)";
