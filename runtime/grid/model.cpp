#include "runtime/grid/model.h"

#include "runtime/shell/look.h"
#include "runtime/storage/statement.h"
#include "runtime/values/text.h"

#include <QTextDocument>

#include <numeric>
#include <queue>
#include <sqlite3.h>
#include <unordered_map>
#include <unordered_set>

GridModel::GridModel(const GridDefinition& definition, QObject* parent) : QAbstractTableModel(parent)
{
    setDefinition(definition);
}

void GridModel::setDefinition(const GridDefinition& definition)
{
    beginResetModel();
    m_definition = &definition;
    m_headings.clear();
    for (const GridColumn& column : definition.columns)
        m_headings << column.heading;
    m_sort.reset();
    dropRows();
    endResetModel();
}

bool GridModel::isEditable(int index) const
{
    return m_definition->editable && column(index).isStored() && !column(index).isReadOnly;
}

void GridModel::setHeading(int column, const QString& text)
{
    m_headings[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void GridModel::dropRows()
{
    ++m_retrievals;
    m_cells = Cells(columnCount() + (m_definition->editable ? 1 : 0));
    m_order.clear();
    m_changed.clear();
    m_deleted.clear();
    m_arguments.reset();
}

void GridModel::clear()
{
    beginResetModel();
    dropRows();
    endResetModel();
}

bool GridModel::retrieve(Database& database, const Values& arguments)
{
    beginResetModel();
    dropRows();
    Statement query(database, m_definition->selectStatement());
    query.start(arguments);
    while (query.next())
        m_cells.append(query);
    if (query.failed())
        dropRows();
    else
        m_arguments = arguments;
    m_order.resize(m_cells.rowCount());
    std::iota(m_order.begin(), m_order.end(), 0);
    sortRows();
    endResetModel();
    return !query.failed();
}

void GridModel::setValue(int row, int column, const Value& value)
{
    if (value == this->value(row, column))
        return;
    m_cells.set(m_order[row], column, value);
    if (m_definition->editable && this->column(column).isStored())
        m_changed[m_order[row]] |= ColumnSet(1) << column;
    emit dataChanged(index(row, column), index(row, column));
}

QStringList GridModel::widestShown(int column, int first, int last, int count) const
{
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    // The broadest so far, by identity, the least broad on top.
    using Candidate = std::pair<int, int>;
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> broadest;
    const auto weigh = [&](int identity) {
        const int breadth = m_cells.breadth(identity, column);
        if (int(broadest.size()) < count) {
            broadest.emplace(breadth, identity);
        } else if (count > 0 && breadth > broadest.top().first) {
            broadest.pop();
            broadest.emplace(breadth, identity);
        }
    };
    // Every row that was retrieved is shown: they are read in the order in which they are kept, whatever the sort.
    if (first == 0 && last == rowCount() - 1 && rowCount() == m_cells.rowCount()) {
        for (int identity = 0; identity < m_cells.rowCount(); ++identity)
            weigh(identity);
    } else {
        for (int row = first; row <= last; ++row)
            weigh(m_order[row]);
    }
    QStringList shown;
    for (; !broadest.empty(); broadest.pop())
        shown << this->column(column).shown(m_cells.at(broadest.top().second, column));
    return shown;
}

int GridModel::addRow()
{
    Values initial;
    for (const GridColumn& column : m_definition->columns)
        initial.push_back(column.initial);
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_order.push_back(m_cells.rowCount());
    m_cells.append(initial);
    endInsertRows();
    return row;
}

void GridModel::addRows(const std::vector<Values>& rows)
{
    if (rows.empty())
        return;
    beginInsertRows({}, rowCount(), rowCount() + int(rows.size()) - 1);
    for (const Values& row : rows) {
        if (m_definition->editable)
            m_changed.emplace_hint(m_changed.end(), m_cells.rowCount(), ~ColumnSet());
        m_order.push_back(m_cells.rowCount());
        m_cells.append(row);
    }
    endInsertRows();
}

void GridModel::deleteRows(const std::vector<int>& rows)
{
    takeOut(rows, true);
}

void GridModel::forgetRows(const std::vector<int>& rows)
{
    takeOut(rows, false);
}

std::vector<int> GridModel::rowsStoredAs(const std::vector<qint64>& rowids) const
{
    std::vector<int> rows;
    if (!m_definition->editable || rowids.empty())
        return rows;
    const std::unordered_set<qint64> wanted(rowids.begin(), rowids.end());
    for (int row = 0; row < rowCount(); ++row)
        if (const Value rowid = rowidOf(m_order[row]); !rowid.isNull() && wanted.contains(rowid.integer()))
            rows.push_back(row);
    return rows;
}

bool GridModel::readStoredRows(Database& database, std::vector<qint64> rowids)
{
    if (!m_definition->editable || rowids.empty())
        return true;
    std::ranges::sort(rowids);
    rowids.erase(std::ranges::unique(rowids).begin(), rowids.end());
    struct Shown {
        int row;
        int identity;
    };
    std::unordered_map<qint64, Shown> shown;
    for (const int row : rowsStoredAs(rowids))
        shown.emplace(rowidOf(m_order[row]).integer(), Shown{row, m_order[row]});
    std::unordered_set<qint64> deletedHere;
    for (const Value& rowid : m_deleted)
        deletedHere.insert(rowid.integer());

    // Each run of rowids that follow one another is read at once, with whether the retrieval would give its rows.
    // The retrieval's own arguments come first: the bounds are numbered after every one that the statement uses.
    const QString condition = m_definition->condition();
    Statement query(database,
                    QString("select %1, %2 from %3 where rowid between :lowest and :highest")
                        .arg(m_definition->selectList(), condition.isEmpty() ? "1" : "ifnull(" + condition + ", 0)",
                             m_definition->table));
    if (query.failed())
        return false;
    const int lowest = query.indexOf(":lowest"), highest = query.indexOf(":highest");
    Values parameters = m_arguments.value_or(Values());
    parameters.resize(std::max({lowest, highest, int(parameters.size()) - 1}) + 1);
    std::vector<Values> added;
    for (size_t first = 0, last = 0; first < rowids.size(); first = ++last) {
        while (last + 1 < rowids.size() && rowids[last + 1] == rowids[last] + 1)
            ++last;
        parameters[lowest] = rowids[first];
        parameters[highest] = rowids[last];
        query.start(parameters);
        while (query.next()) {
            Values row = query.row();
            const bool isRetrieved = row.back().integer() != 0;
            row.pop_back();
            const qint64 rowid = row.back().integer();
            if (const auto found = shown.find(rowid); found != shown.end()) {
                const auto changes = m_changed.find(found->second.identity);
                const ColumnSet changed = changes == m_changed.end() ? 0 : changes->second;
                for (int column = 0; column < columnCount(); ++column)
                    if (!(changed >> column & 1))
                        m_cells.set(found->second.identity, column, row.at(column));
                emit dataChanged(index(found->second.row, 0), index(found->second.row, columnCount() - 1));
            } else if (isRetrieved && m_arguments && !deletedHere.contains(rowid)) {
                added.push_back(std::move(row));
            }
        }
        if (query.failed())
            return false;
    }
    if (added.empty())
        return true;
    beginInsertRows({}, rowCount(), rowCount() + int(added.size()) - 1);
    for (const Values& row : added) {
        m_order.push_back(m_cells.rowCount());
        m_cells.append(row);
    }
    endInsertRows();
    return true;
}

void GridModel::takeOut(const std::vector<int>& rows, bool isDeletion)
{
    constexpr int gone = -1;
    beginResetModel();
    for (const int row : rows) {
        const int identity = std::exchange(m_order.at(row), gone);
        m_changed.erase(identity);
        if (isDeletion && m_definition->editable && !rowidOf(identity).isNull())
            m_deleted.push_back(rowidOf(identity));
    }
    std::erase(m_order, gone);
    endResetModel();
}

bool GridModel::save(Database& database)
{
    m_lastSaved = {.table = m_definition->table};
    if (!hasChanges())
        return true;
    // Deletions go first, so that a new or changed row may take the key of one that is going.
    Transaction transaction(database);
    if (!writeDeletions(database) || !writeUpdates(database))
        return false;
    const auto inserted = writeInsertions(database);
    if (!inserted || !transaction.commit())
        return false;

    for (const auto& [identity, changed] : m_changed)
        if (const Value rowid = rowidOf(identity); !rowid.isNull())
            m_lastSaved.changed.push_back(rowid.integer());
    // SQLite numbers a new row after the last one stored. A row here with such a rowid has been deleted elsewhere,
    // and must not stand for the new one.
    constexpr int noStoredRow = -1;
    for (int identity = 0; !inserted->empty() && identity < m_cells.rowCount(); ++identity)
        if (rowidOf(identity).integer() >= inserted->front().second)
            m_cells.set(identity, columnCount(), noStoredRow);
    for (const auto& [identity, rowid] : *inserted)
        m_cells.set(identity, columnCount(), rowid);
    for (const Value& rowid : m_deleted)
        m_lastSaved.deleted.push_back(rowid.integer());
    for (const auto& [identity, rowid] : *inserted)
        m_lastSaved.added.push_back(rowid);
    m_changed.clear();
    m_deleted.clear();
    return true;
}

bool GridModel::writeDeletions(Database& database) const
{
    Statement deletion(database, "delete from " + m_definition->table + " where rowid = ?");
    return std::ranges::all_of(m_deleted, [&](const Value& rowid) { return deletion.execute({rowid}); });
}

bool GridModel::writeUpdates(Database& database) const
{
    struct Update {
        QString sql;
        Values values;
        /// The same cells under a value that no other row holds.
        Values aside;
        bool isAside = false;
    };
    std::vector<Update> pending;
    for (const auto& [identity, changed] : m_changed) {
        const Value rowid = rowidOf(identity);
        if (rowid.isNull())
            continue;
        // Only the cells that were edited: another window may have changed the rest of the row since it was read.
        QStringList assignments;
        Update& update = pending.emplace_back();
        for (int index = 0; index < columnCount(); ++index) {
            if (changed >> index & 1) {
                assignments << column(index).name + " = ?";
                update.values.push_back(m_cells.at(identity, index));
                update.aside.push_back(QString(u'\x1') + rowid.text());
            }
        }
        update.values.push_back(rowid);
        update.aside.push_back(rowid);
        update.sql = "update " + m_definition->table + " set " + assignments.join(", ") + " where rowid = ?";
    }
    // Rows that exchange their keys meet each other's old one. A row that meets another's waits until that one has
    // moved; where they wait in a ring, one steps aside under a key of its own. So a save is judged by the rows that
    // it leaves: it fails only where, every other row written, one still cannot be.
    while (!pending.empty()) {
        bool hasMoved = false;
        for (auto update = pending.begin(); update != pending.end();) {
            if (database.change(update->sql, update->values)) {
                update = pending.erase(update);
                hasMoved = true;
            } else if (database.errorCode() != SQLITE_CONSTRAINT) {
                return false;
            } else {
                ++update;
            }
        }
        if (hasMoved)
            continue;
        const auto waiting = std::ranges::find(pending, false, &Update::isAside);
        // The last refusal stands as the reason.
        if (waiting == pending.end())
            return false;
        const QString refusal = database.error();
        if (!database.change(waiting->sql, waiting->aside)) {
            database.setError(refusal);
            return false;
        }
        waiting->isAside = true;
    }
    return true;
}

std::optional<std::vector<std::pair<int, qint64>>> GridModel::writeInsertions(Database& database) const
{
    QStringList names;
    for (const GridColumn& column : m_definition->columns)
        if (column.isStored())
            names << column.name;
    Statement insertion(database, QString("insert into %1 (%2) values (%3)")
                                      .arg(m_definition->table, names.join(", "), placeholders(names.size())));

    std::vector<std::pair<int, qint64>> inserted;
    Values values;
    for (const auto& [identity, changed] : m_changed) {
        if (!rowidOf(identity).isNull())
            continue;
        values.clear();
        for (int index = 0; index < columnCount(); ++index)
            if (column(index).isStored())
                values.push_back(m_cells.at(identity, index));
        if (!insertion.change(values))
            return std::nullopt;
        inserted.emplace_back(identity, sqlite3_last_insert_rowid(database.handle()));
    }
    return inserted;
}

void GridModel::sort(int column, Qt::SortOrder order)
{
    beginResetModel();
    m_sort = Sort{column, order};
    sortRows();
    endResetModel();
}

void GridModel::sortRows()
{
    if (!m_sort)
        return;
    m_cells.sort(m_order, m_sort->column, m_sort->order, column(m_sort->column).type == GridColumn::Moment);
    const int by = m_definition->currencyIndex();
    if (by < 0)
        return;
    const auto isHome = [&](int identity) { return m_cells.at(identity, by).text() == currencies::home; };
    // Amounts of different currencies are never compared: each keeps its rows together, in the order of its totals.
    if (column(m_sort->column).isAmount) {
        m_cells.sort(m_order, by, Qt::AscendingOrder);
        std::ranges::stable_partition(m_order, isHome);
    } else if (m_sort->column == by) {
        const bool ascending = m_sort->order == Qt::AscendingOrder;
        std::ranges::stable_partition(m_order, [&](int identity) { return isHome(identity) == ascending; });
    }
}

std::vector<QStringList> GridModel::totals() const
{
    if (std::ranges::none_of(m_definition->columns, &GridColumn::isTotalled))
        return {};
    const int by = m_definition->totalsBy.isEmpty() ? -1 : m_definition->indexOf(m_definition->totalsBy);
    std::map<QString, std::vector<Decimal>, decltype(&currencies::less)> sums(currencies::less);
    for (int row = 0; row < rowCount(); ++row) {
        std::vector<Decimal>& sum = sums[by < 0 ? QString() : shown(row, by)];
        sum.resize(columnCount());
        for (int index = 0; index < columnCount(); ++index)
            if (column(index).isTotalled)
                sum[index] += column(index).number(value(row, index)).value_or(0);
    }

    std::vector<QStringList> lines;
    for (const auto& [group, sum] : sums) {
        QStringList& line = lines.emplace_back(columnCount());
        for (int index = 0; index < columnCount(); ++index)
            if (column(index).isTotalled)
                line[index] = sum[index].grouped(column(index).places);
        if (by >= 0)
            line[by] = group;
        line.first() = ("合计 " + line.first()).trimmed();
    }
    return lines;
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_definition->columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const GridColumn& column = this->column(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return shown(index.row(), index.column());
    case Qt::EditRole:
        return column.plain(value(index.row(), index.column()));
    case Qt::ToolTipRole: {
        // As far as a line's length the tip keeps the text in one line.
        constexpr int lineLength = 60;
        const QString text = shown(index.row(), index.column());
        return text.size() > lineLength ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal)
                                        : "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
    }
    case Qt::TextAlignmentRole:
        return int((column.isNumber() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& typed, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Opening a cell and leaving it again changes nothing: not NULL into the empty text, not four places into two.
    if (typed.toString() == data(index, Qt::EditRole).toString())
        return true;
    const std::optional<Value> value = column(index.column()).fromTyped(typed.toString());
    if (value)
        setValue(index.row(), index.column(), *value);
    return value.has_value();
}

bool GridModel::takes(const QModelIndex& index, const QString& typed) const
{
    return typed == data(index, Qt::EditRole).toString() || column(index.column()).fromTyped(typed).has_value();
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_headings[section];
    case Qt::UserRole:
        return column(section).name;
    case Qt::ToolTipRole:
        return column(section).tip.isEmpty() ? QVariant() : plainTip(column(section).tip);
    case Qt::TextAlignmentRole:
        return int((column(section).isNumber() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable
           | (isEditable(index.column()) ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

QHash<QString, int> GridModel::groupColours(const QStringList& names) const
{
    // As many as the charts have colours: past that, only the groups shown now keep theirs, so that the numbers stay
    // few and no two of them look alike.
    constexpr int remembered = 12;
    if (m_groupColours.size() + names.size() > remembered) {
        const QSet<QString> shown(names.begin(), names.end());
        m_groupColours.removeIf([&](const auto& known) { return !shown.contains(known.key()); });
    }
    QSet<int> taken;
    for (const int number : std::as_const(m_groupColours))
        taken.insert(number);
    QHash<QString, int> colours;
    for (const QString& name : names) {
        auto known = m_groupColours.find(name);
        if (known == m_groupColours.end()) {
            int number = 0;
            while (taken.contains(number))
                ++number;
            taken.insert(number);
            known = m_groupColours.insert(name, number);
        }
        colours.insert(name, *known);
    }
    return colours;
}

int GridModel::seriesColour(const QString& name) const
{
    if (const auto known = m_seriesColours.constFind(name); known != m_seriesColours.cend())
        return *known;
    return *m_seriesColours.insert(name, int(m_seriesColours.size()));
}
