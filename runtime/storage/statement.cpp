#include "runtime/storage/statement.h"

#include <sqlite3.h>

Statement::Statement(Database& database, const QString& sql) : m_database(database)
{
    database.forgetError();
    if (sqlite3_prepare_v2(database.m_handle, sql.toUtf8(), -1, &m_handle, nullptr) != SQLITE_OK)
        database.fail();
    m_failed = !m_handle;
}

Statement::~Statement()
{
    sqlite3_finalize(m_handle);
}

void Statement::start(const Values& parameters)
{
    if (!m_handle)
        return;
    m_database.forgetError();
    sqlite3_reset(m_handle);
    // Without its transaction a write would be stored on its own.
    m_failed = m_database.hasLostTransaction() && !sqlite3_stmt_readonly(m_handle);
    const size_t named = sqlite3_bind_parameter_count(m_handle);
    for (size_t i = 0; i < named && !m_failed; ++i)
        m_failed = !bind(int(i) + 1, i < parameters.size() ? parameters[i] : Value());
}

bool Statement::bind(int position, const Value& value)
{
    int result = SQLITE_OK;
    if (const auto* text = std::get_if<QString>(&value.stored())) {
        const QByteArray utf8 = text->toUtf8();
        result = sqlite3_bind_text64(m_handle, position, utf8.constData(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (const auto* whole = std::get_if<qint64>(&value.stored())) {
        result = sqlite3_bind_int64(m_handle, position, *whole);
    } else if (const auto* ratio = std::get_if<double>(&value.stored())) {
        result = sqlite3_bind_double(m_handle, position, *ratio);
    } else if (value.isNull()) {
        result = sqlite3_bind_null(m_handle, position);
    } else {
        m_database.setError("金额过大，无法保存。");
        return false;
    }
    return result == SQLITE_OK || m_database.fail();
}

bool Statement::next()
{
    if (m_failed)
        return false;
    const int result = sqlite3_step(m_handle);
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        m_failed = !m_database.fail();
    return result == SQLITE_ROW;
}

bool Statement::execute(const Values& parameters)
{
    start(parameters);
    while (next()) {
    }
    return !m_failed;
}

bool Statement::change(const Values& parameters)
{
    if (!execute(parameters))
        return false;
    if (sqlite3_changes(m_database.m_handle) > 0)
        return true;
    m_database.setError("要修改的记录已不存在。");
    return false;
}

int Statement::indexOf(const char* parameter) const
{
    return m_handle ? sqlite3_bind_parameter_index(m_handle, parameter) - 1 : -1;
}

QStringList Statement::columnNames() const
{
    QStringList names;
    for (int column = 0; column < sqlite3_column_count(m_handle); ++column)
        names << sqlite3_column_name(m_handle, column);
    return names;
}

Values Statement::row() const
{
    Values values;
    for (int column = 0; column < sqlite3_column_count(m_handle); ++column) {
        switch (sqlite3_column_type(m_handle, column)) {
        case SQLITE_NULL:
            values.emplace_back();
            break;
        case SQLITE_INTEGER:
            values.emplace_back(sqlite3_column_int64(m_handle, column));
            break;
        case SQLITE_FLOAT:
            values.emplace_back(sqlite3_column_double(m_handle, column));
            break;
        default:
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_handle, column));
            values.emplace_back(QString::fromUtf8(text, sqlite3_column_bytes(m_handle, column)));
        }
    }
    return values;
}

QString placeholders(qsizetype count)
{
    return QStringList(count, "?").join(", ");
}
