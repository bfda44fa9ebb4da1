#include "host/schema.h"

#include "runtime/storage/files.h"
#include "runtime/storage/statement.h"

#include <QDir>

namespace {

QString textOf(const QFileInfo& resource)
{
    return QString::fromUtf8(readFile(resource.filePath()).value());
}

/// The file is named after its table. Its first line names the columns, and an empty field is NULL.
bool insertRows(Database& database, const QFileInfo& file)
{
    const QString table = file.baseName();
    QStringList lines = textOf(file).split(u'\n', Qt::SkipEmptyParts);
    const QStringList names = lines.takeFirst().split(u'\t');
    const QStringList amounts =
        database.select("select name from pragma_table_info(?) where type = 'currency'", {table}).texts();

    Statement insertion(
        database, QString("insert into %1 (%2) values (%3)").arg(table, names.join(", "), placeholders(names.size())));
    return std::ranges::all_of(lines, [&](const QString& line) {
        Values values;
        for (const QString& field : line.split(u'\t')) {
            const bool isAmount = amounts.contains(names.value(values.size()));
            values.push_back(field.isEmpty() ? Value()
                             : isAmount      ? Value(Decimal::parse(field).value())
                                             : Value(field));
        }
        return insertion.change(values);
    });
}

} // namespace

bool createTables(Database& database)
{
    Transaction transaction(database);
    return std::ranges::all_of(QDir(":/schema").entryInfoList({"*.sql"}),
                               [&](const QFileInfo& file) { return database.executeScript(textOf(file)); })
           && std::ranges::all_of(QDir(":/data").entryInfoList({"*.tsv"}),
                                  [&](const QFileInfo& file) { return insertRows(database, file); })
           && database.execute(QString("pragma user_version = %1").arg(schemaVersion)) && transaction.commit();
}
