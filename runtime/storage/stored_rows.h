#pragma once

#include <QString>

#include <optional>
#include <vector>

/// What a window or a menu has written to one table, by rowid, so that an open window that shows rows of the table
/// reads those again, and only those.
struct StoredRows {
    /// A value given a new name in every row that held it, as a category is.
    struct Renaming {
        QString column;
        QString from;
        QString to;
    };

    QString table;
    std::vector<qint64> added;
    std::vector<qint64> changed;
    std::vector<qint64> deleted;
    /// The rows that held the value are among `changed`.
    std::optional<Renaming> renamed;

    bool isEmpty() const { return added.empty() && changed.empty() && deleted.empty(); }
};
