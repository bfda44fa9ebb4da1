#pragma once

#include "runtime/storage/database.h"

struct PipelineDefinition {
    /// Runs on the source.
    QString query;
    /// Of the destination.
    QString table;
    /// The table's columns, in the order of the query's.
    QStringList columns;
};

/// Copies the rows of a query into a table, which may be of another connection.
class Pipeline {
public:
    enum class Outcome { Done, NoDefinition, ReadFailed, WriteFailed };

    virtual ~Pipeline() = default;

    /// A row that breaks a rule of the table is counted and left out. The others are stored together, or not at all.
    /// Why a run failed is the `error` of the connection concerned.
    [[nodiscard]] Outcome start(Database& source, Database& destination);

    const PipelineDefinition* dataobject = nullptr;
    qint64 rowsread = 0;
    qint64 rowswritten = 0;
    qint64 rowsinerror = 0;

protected:
    /// Runs when a run begins, every hundred rows, and at its end. It must not wait for the user.
    virtual void pipemeter() {}

private:
    Outcome copy(Database& source, Database& destination);
};
