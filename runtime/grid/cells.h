#pragma once

#include "runtime/storage/value.h"

#include <deque>
#include <memory>

class Statement;

/// The values of a grid, packed: nine bytes a cell, and the texts as UTF-8 in large blocks. Rows are only ever
/// appended, so that a row's number here stays its identity however the grid is sorted.
class Cells {
public:
    explicit Cells(int columns = 0) : m_columns(columns) {}

    int rowCount() const { return m_rowCount; }
    /// Missing values are NULL.
    void append(const Values& values);
    /// Appends the row that the statement stands on.
    void append(const Statement& statement);

    Value at(int row, int column) const;
    void set(int row, int column, const Value& value);

    /// About how many characters the value shows, counting one of a wide script, as Chinese, as two: for a number,
    /// its digits and sign.
    int breadth(int row, int column) const;

    /// Sorts row numbers by a column: NULL, then numbers, then texts in pinyin order. Equal rows keep their order.
    /// Where every text of the rows is a number, as codes are, the texts sort as numbers, an empty one first. Moments
    /// sort by their day and time, with one blank between them or two.
    void sort(std::vector<int>& rows, int column, Qt::SortOrder order, bool isMoment = false) const;

private:
    enum class Kind : quint8 { Null, Whole, Ratio, Text };
    union Content {
        qint64 whole;
        double ratio;
        const char* text;
    };
    struct Column {
        std::deque<Kind> kinds;
        std::deque<Content> contents;
    };

    /// Copies a text into the blocks, behind its length.
    const char* keep(std::string_view text);
    static std::string_view kept(const char* text);

    std::vector<Column> m_columns;
    int m_rowCount = 0;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_free = nullptr;
    size_t m_freeBytes = 0;
};
