#include "runtime/storage/database.h"
#include "runtime/storage/files.h"
#include "runtime/storage/registry.h"
#include "runtime/storage/statement.h"
#include "runtime/values/text.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <unordered_map>

Database sqlca;

namespace {

constexpr int lockPatienceMs = 1500;

std::string_view textOf(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? std::string_view(text, sqlite3_value_bytes(value)) : std::string_view();
}

void sqlContains(sqlite3_context* context, int count, sqlite3_value** arguments)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    const std::string_view wanted = count > 0 ? textOf(arguments[0]) : "";
    bool found = wanted.empty();
    for (int i = 1; i < count && !found; ++i)
        found = !std::ranges::search(textOf(arguments[i]), wanted, {}, lower, lower).empty();
    sqlite3_result_int(context, found);
}

bool isNull(sqlite3_value* value)
{
    return sqlite3_value_type(value) == SQLITE_NULL;
}

/// Whether SQL's product of the two would be a whole number that 64 bits hold, and which. Where a factor is a
/// floating-point number, or text that is none, or the product grows past 64 bits, SQL would give one that is no
/// amount of ten-thousandths.
bool multiplyExactly(sqlite3_value* a, sqlite3_value* b, sqlite3_int64& product)
{
    return sqlite3_value_numeric_type(a) == SQLITE_INTEGER && sqlite3_value_numeric_type(b) == SQLITE_INTEGER
           && !__builtin_mul_overflow(sqlite3_value_int64(a), sqlite3_value_int64(b), &product);
}

constexpr const char* inexactProduct = "a product is no whole number of 64 bits";

/// exact_product(x, n): x times n, null where either is null; a product that is no whole number of 64 bits fails the
/// statement.
void sqlExactProduct(sqlite3_context* context, int, sqlite3_value** arguments)
{
    sqlite3_int64 product = 0;
    if (isNull(arguments[0]) || isNull(arguments[1]))
        sqlite3_result_null(context);
    else if (multiplyExactly(arguments[0], arguments[1], product))
        sqlite3_result_int64(context, product);
    else
        sqlite3_result_error(context, inexactProduct, -1);
}

/// exact_products(n, x, ...): true where n times each x is null or a whole number that 64 bits hold; anything else
/// fails the statement. One call checks a row's products where none is to be written.
void sqlExactProducts(sqlite3_context* context, int count, sqlite3_value** arguments)
{
    sqlite3_int64 product = 0;
    for (int i = 1; i < count; ++i)
        if (!isNull(arguments[0]) && !isNull(arguments[i]) && !multiplyExactly(arguments[0], arguments[i], product))
            return sqlite3_result_error(context, inexactProduct, -1);
    sqlite3_result_int(context, 1);
}

/// What group_sums has added up so far: each key, written as JSON, with its sum, in the order the keys came.
struct GroupSums {
    /// As sum() adds up: whole numbers exactly, until one is not whole or they outgrow 64 bits.
    struct Sum {
        double real = 0;
        sqlite3_int64 whole = 0;
        bool counted = false;
        bool approximate = false;
        bool overflowed = false;
    };
    std::unordered_map<std::string, size_t> at;
    std::vector<std::pair<std::string, Sum>> sums;
};

std::string jsonOf(double number)
{
    if (std::isnan(number))
        return "null";
    if (std::isinf(number))
        return number > 0 ? "9e999" : "-9e999";
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", number);
    return text;
}

/// A key as JSON. A number that is whole is written as one, "3", as the grouping of SQL takes 3.0 for 3.
std::string jsonKey(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return "null";
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return jsonOf(sqlite3_value_double(value));
    default:
        break;
    }
    std::string json = "\"";
    for (const char c : textOf(value)) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + '"';
}

GroupSums* groupSumsOf(sqlite3_context* context, bool make)
{
    auto** groups = static_cast<GroupSums**>(sqlite3_aggregate_context(context, make ? sizeof(GroupSums*) : 0));
    if (groups && !*groups && make)
        *groups = new GroupSums;
    return groups ? *groups : nullptr;
}

/// group_sums(key, value): what sum(value) gives for each key after a group by key, as a JSON array of [key, sum] in
/// the order the keys came. It takes the few groups of a chart from many rows without sorting the rows.
void stepGroupSums(sqlite3_context* context, int, sqlite3_value** arguments)
{
    GroupSums* groups = groupSumsOf(context, true);
    if (!groups)
        return sqlite3_result_error_nomem(context);
    const auto [found, isNew] = groups->at.try_emplace(jsonKey(arguments[0]), groups->sums.size());
    if (isNew)
        groups->sums.emplace_back(found->first, GroupSums::Sum());
    GroupSums::Sum& sum = groups->sums[found->second].second;
    const int type = sqlite3_value_numeric_type(arguments[1]);
    if (type == SQLITE_NULL)
        return;
    sum.counted = true;
    if (type != SQLITE_INTEGER) {
        sum.real += sqlite3_value_double(arguments[1]);
        sum.approximate = true;
        return;
    }
    const sqlite3_int64 number = sqlite3_value_int64(arguments[1]);
    sum.real += double(number);
    if (!sum.approximate && __builtin_add_overflow(sum.whole, number, &sum.whole))
        sum.approximate = sum.overflowed = true;
}

void endGroupSums(sqlite3_context* context)
{
    const std::unique_ptr<GroupSums> groups(groupSumsOf(context, false));
    static const GroupSums none;
    std::string json = "[";
    for (const auto& [key, sum] : (groups ? *groups : none).sums) {
        if (sum.overflowed)
            return sqlite3_result_error(context, "integer overflow", -1);
        json += (json.size() > 1 ? ",[" : "[") + key + ','
                + (!sum.counted      ? "null"
                   : sum.approximate ? jsonOf(sum.real)
                                     : std::to_string(sum.whole))
                + ']';
    }
    sqlite3_result_text(context, (json + ']').c_str(), -1, SQLITE_TRANSIENT);
}

int comparePinyin(void*, int sizeA, const void* a, int sizeB, const void* b)
{
    std::string keyA, keyB;
    gbk::appendSortKey(keyA, {static_cast<const char*>(a), size_t(sizeA)});
    gbk::appendSortKey(keyB, {static_cast<const char*>(b), size_t(sizeB)});
    return keyA.compare(keyB);
}

int compareCurrencies(void*, int sizeA, const void* a, int sizeB, const void* b)
{
    const QString textA = QString::fromUtf8(static_cast<const char*>(a), sizeA);
    const QString textB = QString::fromUtf8(static_cast<const char*>(b), sizeB);
    return currencies::less(textA, textB) ? -1 : currencies::less(textB, textA) ? 1 : 0;
}

std::vector<const RunningFunction*>& runningFunctions()
{
    static std::vector<const RunningFunction*> functions;
    return functions;
}

Value valueOf(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return sqlite3_value_int64(value);
    case SQLITE_FLOAT:
        return Value(sqlite3_value_double(value));
    default:
        const std::string_view text = textOf(value);
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
}

void giveResult(sqlite3_context* context, const Value& value)
{
    std::visit(
        [context]<class Stored>(const Stored& stored) {
            if constexpr (std::is_same_v<Stored, qint64>)
                sqlite3_result_int64(context, stored);
            else if constexpr (std::is_same_v<Stored, double>)
                sqlite3_result_double(context, stored);
            else if constexpr (std::is_same_v<Stored, QString>)
                sqlite3_result_text(context, stored.toUtf8().constData(), -1, SQLITE_TRANSIENT);
            else if constexpr (std::is_same_v<Stored, Value::TooLarge>)
                sqlite3_result_error_toobig(context);
            else
                sqlite3_result_null(context);
        },
        value.stored());
}

/// What one window of a running function has seen so far.
struct Fold {
    RunningFunction::Answer answer;
    Value last;
};

/// The fold of the context's window; made at its first row unless `make` is false.
Fold* foldOf(sqlite3_context* context, bool make)
{
    auto** fold = static_cast<Fold**>(sqlite3_aggregate_context(context, make ? sizeof(Fold*) : 0));
    if (!fold)
        return nullptr;
    if (!*fold && make) {
        const auto* start = static_cast<const std::function<RunningFunction::Answer()>*>(sqlite3_user_data(context));
        *fold = new Fold{(*start)(), {}};
    }
    return *fold;
}

void stepFold(sqlite3_context* context, int count, sqlite3_value** arguments)
{
    Fold* fold = foldOf(context, true);
    if (!fold)
        return sqlite3_result_error_nomem(context);
    Values values;
    for (int i = 0; i < count; ++i)
        values.push_back(valueOf(arguments[i]));
    fold->last = fold->answer(values);
}

void giveFold(sqlite3_context* context)
{
    const Fold* fold = foldOf(context, false);
    giveResult(context, fold ? fold->last : Value());
}

void endFold(sqlite3_context* context)
{
    giveFold(context);
    delete foldOf(context, false);
}

/// A window that only grows never takes a row back.
void keepFold(sqlite3_context*, int, sqlite3_value**) {}

bool isOutOfRoom(int systemError)
{
    return systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG;
}

/// The failures that a person meets, in the person's words. A trigger's own words need none.
QString explanation(sqlite3* handle)
{
    const int code = sqlite3_extended_errcode(handle);
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return "已有相同的记录。";
    case SQLITE_CONSTRAINT_NOTNULL:
        return "缺少必须填写的内容。";
    case SQLITE_CONSTRAINT_TRIGGER:
        return {};
    // SQLite writes nothing to a file that is no longer at its name.
    case SQLITE_READONLY_DBMOVED:
        return "数据库文件已经不在原来的位置，它或者它所在的文件夹可能被移走或删除了。";
    default:
        break;
    }
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "数据库正被其他程序占用。";
    case SQLITE_FULL:
        return "磁盘空间不足。";
    case SQLITE_READONLY:
        return "数据库文件或其所在的文件夹是只读的。";
    case SQLITE_IOERR:
        if (isOutOfRoom(sqlite3_system_errno(handle)))
            return "磁盘空间不足。";
        [[fallthrough]];
    case SQLITE_CANTOPEN:
        return "无法读写数据库文件。";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "数据库文件已损坏。";
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
        return "数据不符合数据库的规定。";
    case SQLITE_TOOBIG:
        return "内容过长，无法保存。";
    case SQLITE_NOMEM:
        return "内存不足。";
    default:
        return {};
    }
}

} // namespace

const Value& Record::operator[](const QString& name) const
{
    const qsizetype column = m_names.indexOf(name);
    if (column < 0)
        throw std::out_of_range("no column " + name.toStdString());
    return m_values[column];
}

std::optional<Record> Records::single() const
{
    return size() == 1 ? std::optional(front()) : std::nullopt;
}

Value Records::value() const
{
    return size() == 1 ? front().at(0) : Value();
}

QStringList Records::texts() const
{
    QStringList texts;
    for (const Record& record : *this)
        if (!record.at(0).isNull())
            texts << record.at(0).text();
    return texts;
}

std::optional<QString> faultOfDatabasePath(const QString& path)
{
    const qsizetype length = QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).size();
    if (length <= longestDatabasePath)
        return std::nullopt;
    return QString("太长：它有 %1 个字节，而数据库文件的路径最多只能有 %2 个字节").arg(length).arg(longestDatabasePath);
}

bool Database::open(const QString& path, Access access)
{
    close();
    // SQLite would wait for a pipe's writer, and read a device as it would a file.
    std::optional<QString> fault = faultOfDatabasePath(path);
    if (fault)
        fault = "的路径" + *fault;
    else
        fault = faultOfReading(path);
    if (fault) {
        m_errorCode = SQLITE_CANTOPEN;
        m_error = "无法打开数据库文件，这个文件" + *fault + ":\n" + path;
        return false;
    }
    const int flags = access == Access::ReadOnly    ? SQLITE_OPEN_READONLY
                      : access == Access::ReadWrite ? SQLITE_OPEN_READWRITE
                                                    : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.toUtf8(), &m_handle, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        fail();
        close();
        return false;
    }
    sqlite3_busy_timeout(m_handle, lockPatienceMs);
    sqlite3_create_function(m_handle, "contains", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlContains, nullptr,
                            nullptr);
    sqlite3_create_function(m_handle, "exact_product", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlExactProduct,
                            nullptr, nullptr);
    sqlite3_create_function(m_handle, "exact_products", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            sqlExactProducts, nullptr, nullptr);
    sqlite3_create_function(m_handle, "group_sums", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                            stepGroupSums, endGroupSums);
    sqlite3_create_collation(m_handle, "pinyin", SQLITE_UTF8, nullptr, comparePinyin);
    sqlite3_create_collation(m_handle, "currency", SQLITE_UTF8, nullptr, compareCurrencies);
    defineRunningFunctions();
    // A misspelt name in double quotes is to be an error, not a text.
    sqlite3_db_config(m_handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    if (execute("pragma synchronous = extra"))
        return true;
    close();
    return false;
}

void Database::defineRunningFunctions()
{
    for (const RunningFunction* function : runningFunctions())
        sqlite3_create_window_function(m_handle, function->m_name, -1, SQLITE_UTF8,
                                       const_cast<std::function<RunningFunction::Answer()>*>(&function->m_start),
                                       stepFold, endFold, giveFold, keepFold, nullptr);
}

RunningFunction::RunningFunction(const char* name, std::function<Answer()> start)
    : m_name(name), m_start(std::move(start))
{
    runningFunctions().push_back(this);
}

bool Database::connect(const QString& dataSource, Access access)
{
    const std::optional<QString> path = registry::text(dataSourcesKey + dataSource, "DBQ");
    if (path && !path->isEmpty())
        return open(*path, access);
    setError("找不到数据源 " + dataSource + "。");
    return false;
}

void Database::close()
{
    sqlite3_close_v2(std::exchange(m_handle, nullptr));
}

bool Database::fail()
{
    if (!m_handle) {
        m_error = "数据库未连接。";
        return false;
    }
    m_errorCode = sqlite3_errcode(m_handle);
    const QString reason = sqlite3_errmsg(m_handle);
    const QString plainly = explanation(m_handle);
    m_error = plainly.isEmpty() ? reason : plainly + "(" + reason + ")";
    return false;
}

void Database::forgetError()
{
    if (hasLostTransaction())
        return;
    m_error.clear();
    m_errorCode = 0;
}

bool Database::hasLostTransaction() const
{
    return m_transactionWanted && m_handle && sqlite3_get_autocommit(m_handle);
}

Records Database::select(const QString& sql, const Values& parameters)
{
    Statement statement(*this, sql);
    statement.start(parameters);
    const QStringList names = statement.columnNames();
    Records records;
    while (statement.next())
        records.emplace_back(names, statement.row());
    records.failed = statement.failed();
    if (records.failed)
        records.clear();
    return records;
}

bool Database::execute(const QString& sql, const Values& parameters)
{
    return Statement(*this, sql).execute(parameters);
}

bool Database::change(const QString& sql, const Values& parameters)
{
    return Statement(*this, sql).change(parameters);
}

std::optional<std::vector<qint64>> Database::writeRows(const QString& sql, const Values& parameters)
{
    Statement statement(*this, sql);
    statement.start(parameters);
    std::vector<qint64> rows;
    while (statement.next())
        rows.push_back(statement.row().at(0).integer());
    return statement.failed() ? std::nullopt : std::optional(rows);
}

qint64 Database::lastInsertedRow() const
{
    return sqlite3_last_insert_rowid(m_handle);
}

bool Database::insert(const QString& table, const std::vector<std::pair<QString, Value>>& columns)
{
    QStringList names;
    Values values;
    for (const auto& [name, value] : columns) {
        names << name;
        values.push_back(value);
    }
    return change(QString("insert into %1 (%2) values (%3)").arg(table, names.join(", "), placeholders(names.size())),
                  values);
}

bool Database::executeScript(const QString& sql)
{
    if (!m_handle)
        return fail();
    if (hasLostTransaction())
        return false;
    forgetError();
    return sqlite3_exec(m_handle, sql.toUtf8(), nullptr, nullptr, nullptr) == SQLITE_OK || fail();
}

QStringList Database::distinct(const QString& table, const QString& column)
{
    // A value typed with a blank at its edge, before such blanks were dropped, is the same entry. The few values are
    // trimmed here rather than every row in SQL, which would take several times as long over a large table.
    QSet<QString> values;
    for (const QString& stored :
         select(QString("select distinct %1 from %2 where %1 <> ''").arg(column, table)).texts())
        if (const QString value = trimBlanks(stored); !value.isEmpty())
            values.insert(value);
    return gbk::sorted(values.values());
}

Found Database::hasTable(const QString& table)
{
    const Records found =
        select("select 1 from sqlite_master where type = 'table' and name = ? collate nocase", {table});
    return found.failed ? Found::Unknown : found.empty() ? Found::No : Found::Yes;
}

bool Database::addColumnIfMissing(const QString& table, const QString& column, const QString& type)
{
    return !select("select 1 from pragma_table_info(?) where name = ?", {table, column}).empty()
           || execute(QString("alter table %1 add %2 %3").arg(table, column, type));
}

Transaction::Transaction(Database& database) : m_database(&database)
{
    if (database.m_transactionWanted)
        throw std::logic_error("a transaction is open already");
    std::ignore = database.execute("begin immediate");
    database.m_transactionWanted = true;
}

bool Transaction::commit()
{
    const bool alive = m_database && m_database->m_handle && !sqlite3_get_autocommit(m_database->m_handle);
    const bool stored = alive && m_database->execute("commit");
    if (stored)
        m_database->takeError();
    end();
    return stored;
}

void Transaction::end()
{
    Database* database = std::exchange(m_database, nullptr);
    if (!database)
        return;
    if (database->m_handle && !sqlite3_get_autocommit(database->m_handle))
        sqlite3_exec(database->m_handle, "rollback", nullptr, nullptr, nullptr);
    database->m_transactionWanted = false;
}
