#pragma once

#include "runtime/grid/cells.h"
#include "runtime/grid/definition.h"
#include "runtime/storage/database.h"
#include "runtime/storage/stored_rows.h"

#include <QAbstractTableModel>
#include <QHash>

#include <map>

/// A grid's rows and the changes to them that are not stored yet. Rows count from 0, in the order shown.
class GridModel : public QAbstractTableModel {
public:
    struct Sort {
        int column;
        Qt::SortOrder order;
    };

    explicit GridModel(const GridDefinition& definition, QObject* parent = nullptr);

    const GridDefinition& definition() const { return *m_definition; }
    const GridColumn& column(int index) const { return m_definition->columns[index]; }
    bool isEditable(int column) const;
    /// Drops the rows, the changes, the sort and any changed headings.
    void setDefinition(const GridDefinition& definition);
    QString heading(int column) const { return m_headings[column]; }
    void setHeading(int column, const QString& text);

    /// Counts the times that the rows have been replaced or dropped; a sort or a deletion leaves it.
    int retrievals() const { return m_retrievals; }
    /// Replaces the rows and drops the changes; the sort stays in force. After a failure there are no rows.
    bool retrieve(Database& database, const Values& arguments = {});
    void clear();

    Value value(int row, int column) const { return m_cells.at(m_order.at(row), column); }
    QString shown(int row, int column) const { return this->column(column).shown(value(row, column)); }
    void setValue(int row, int column, const Value& value);
    /// Of the rows from `first` to `last`, what those show in the column that are likely to show widest; at most
    /// `count`. It looks at every row, but shows only these.
    QStringList widestShown(int column, int first, int last, int count) const;

    /// Adds an empty row at the end. It is neither counted nor written until it is typed in.
    int addRow();
    /// Adds rows at the end that are to be written as they are.
    void addRows(const std::vector<Values>& rows);
    void deleteRows(const std::vector<int>& rows);
    /// Takes out rows, with their changes, without writing anything for them.
    void forgetRows(const std::vector<int>& rows);
    /// The rows shown, in rising order, that are stored under these rowids.
    std::vector<int> rowsStoredAs(const std::vector<qint64>& rowids) const;
    /// Reads the rows stored under these rowids, and only those. A row shown gets what is stored now, but in the cells
    /// that are changed here; it stays where the last retrieval would no longer give it. A row that is not shown joins
    /// at the end where the last retrieval would give it now, unless it is deleted here. False if the table cannot be
    /// read: what could not be read shows as it was.
    bool readStoredRows(Database& database, std::vector<qint64> rowids);

    /// Whether the row shown is stored, rather than one that a save would add.
    bool isStored(int row) const { return !rowidOf(m_order.at(row)).isNull(); }
    bool hasChanges() const { return !m_changed.empty() || !m_deleted.empty(); }
    /// Writes the changes in one transaction, and forgets them only once it is committed.
    [[nodiscard]] bool save(Database& database);
    /// What the last save wrote, for the other windows that show the table.
    const StoredRows& lastSaved() const { return m_lastSaved; }

    void sort(int column, Qt::SortOrder order) override;
    const std::optional<Sort>& sorting() const { return m_sort; }
    /// What stays with a row wherever a sort puts it.
    int identity(int row) const { return m_order[row]; }

    /// The number of a series' colour in the charts of the grid, by its name. A name keeps it across definitions, so
    /// that it has one colour in every chart that the grid shows.
    int seriesColour(const QString& name) const;
    /// The numbers of the colours of the groups of a grid's pies, the slices, in the order given, each another. A
    /// group keeps its number in every pie of the grid while few groups have been shown.
    QHash<QString, int> groupColours(const QStringList& names) const;

    /// One line for each value of the definition's `totalsBy`, with a text for every column. None if no column is
    /// totalled.
    std::vector<QStringList> totals() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    /// Whether `setData` would take the typed text.
    bool takes(const QModelIndex& index, const QString& typed) const;
    /// Takes a typed text. False if the column refuses it.
    bool setData(const QModelIndex& index, const QVariant& typed, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    /// A bit for each column, so a grid has at most 64.
    using ColumnSet = quint64;

    void dropRows();
    /// By the sort in force, if any.
    void sortRows();
    void takeOut(const std::vector<int>& rows, bool isDeletion);
    /// NULL for a row that is not stored yet.
    Value rowidOf(int identity) const { return m_cells.at(identity, columnCount()); }
    bool writeDeletions(Database& database) const;
    bool writeUpdates(Database& database) const;
    /// Gives the new rows' identities with their rowids.
    std::optional<std::vector<std::pair<int, qint64>>> writeInsertions(Database& database) const;

    const GridDefinition* m_definition = nullptr;
    QStringList m_headings;
    Cells m_cells;
    std::vector<int> m_order;
    std::optional<Sort> m_sort;
    /// Those of the last retrieval that succeeded, until the rows are dropped.
    std::optional<Values> m_arguments;
    /// By identity.
    std::map<int, ColumnSet> m_changed;
    Values m_deleted;
    StoredRows m_lastSaved;
    int m_retrievals = 0;
    mutable QHash<QString, int> m_seriesColours;
    mutable QHash<QString, int> m_groupColours;
};
