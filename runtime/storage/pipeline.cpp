#include "runtime/storage/pipeline.h"

#include "runtime/storage/statement.h"

#include <sqlite3.h>

namespace {

constexpr int rowsPerMeter = 100;

/// Whether the last failure was the row's own, and not the table's or the disk's.
bool refusedRow(const Database& database)
{
    const int code = sqlite3_errcode(database.handle());
    return code == SQLITE_CONSTRAINT || code == SQLITE_MISMATCH;
}

} // namespace

Pipeline::Outcome Pipeline::start(Database& source, Database& destination)
{
    if (!dataobject)
        return Outcome::NoDefinition;
    rowsread = rowswritten = rowsinerror = 0;
    pipemeter();
    const Outcome outcome = copy(source, destination);
    if (outcome != Outcome::Done)
        rowswritten = 0;
    pipemeter();
    return outcome;
}

Pipeline::Outcome Pipeline::copy(Database& source, Database& destination)
{
    // Read whole, so that a pipeline within one file neither locks itself out nor reads its own rows.
    const Records rows = source.select(dataobject->query);
    if (rows.failed)
        return Outcome::ReadFailed;

    const QStringList& columns = dataobject->columns;
    Transaction transaction(destination);
    Statement insert(destination, QString("insert into %1 (%2) values (%3)")
                                      .arg(dataobject->table, columns.join(", "), placeholders(columns.size())));
    if (insert.failed())
        return Outcome::WriteFailed;
    for (const Record& row : rows) {
        ++rowsread;
        if (insert.change(row.values()))
            ++rowswritten;
        else if (refusedRow(destination))
            ++rowsinerror;
        else
            return Outcome::WriteFailed;
        if (rowsread % rowsPerMeter == 0)
            pipemeter();
    }
    return transaction.commit() ? Outcome::Done : Outcome::WriteFailed;
}
