#pragma once

#include "runtime/grid/model.h"
#include "runtime/grid/printing.h"

#include <QWidget>

class ListView;
class QStackedLayout;

/// The control that shows a definition's rows from `sqlca`, as a list, a form or a chart, or as printed pages.
/// Rows count from 0; -1 is no row. It shows no box of its own: its results say what failed.
class Grid : public QWidget {
    Q_OBJECT
public:
    explicit Grid(const GridDefinition& definition, QWidget* parent = nullptr);

    GridModel& model() const { return *m_model; }
    const GridDefinition& definition() const { return m_model->definition(); }
    /// Empties the grid, also when it is the same definition again.
    void setDefinition(const GridDefinition& definition);
    void setHeading(const QString& column, const QString& text);
    /// In place of the definition's title, until the next definition.
    void setTitle(const QString& title);
    const QString& title() const { return m_title; }
    /// What stands in the list until it is first retrieved.
    void setHint(const QString& text);

    /// Replaces the rows and drops the changes. After a failure the grid is empty.
    bool retrieve(const Values& arguments = {});
    void clear();

    int rowCount() const { return m_model->rowCount(); }
    Value value(int row, const QString& column) const;
    void setValue(int row, const QString& column, const Value& value);

    int currentRow() const;
    void setCurrentRow(int row);

    /// What names the row to the user: the texts of the definition's `naming`.
    QString rowName(int row) const;

    /// The selection is apart from the current row. In rising order.
    std::vector<int> selectedRows() const;
    /// Keys select rows as in any list, the arrows the row they move to; off, they only move the cursor.
    void setKeysSelect(bool on);
    /// Adds the rows from `first` to `last` to the selection.
    void selectRows(int first, int last);
    void clearSelection();

    /// Adds an empty row at the end and puts the cursor into its first column. The selection stays.
    /// Gives -1, and adds none, while the text being typed is refused.
    int addRow();
    /// Takes the selected rows out, to be deleted by the next save. None while the text being typed is refused.
    bool deleteSelectedRows();
    /// Shows what another window wrote to the grid's table, reading only those rows: the rows deleted there are taken
    /// out, with their changes here; the rows shown that were written there show what is stored now, beside the
    /// changes here; the rows added or changed there that the last retrieval would give now join at the end.
    /// False if the table cannot be read: what could not be read shows as it was.
    [[nodiscard]] bool followStoredRows(const StoredRows& stored);
    /// What the last save wrote.
    const StoredRows& lastSaved() const { return m_model->lastSaved(); }
    /// The selection and the current row follow their rows. Not while the text being typed is refused.
    void sort(int column, Qt::SortOrder order);

    /// Puts the text being typed into its cell. If the column refuses it, the cursor stays there.
    bool acceptText();
    /// As `acceptText`, but a refusal also raises `textRefused`, for the one who owns the grid to say why.
    bool leaveCell();
    /// Why the text being typed is refused, for the user.
    QString refusal() const;
    /// Counts the text being typed too.
    bool hasChanges();
    /// Accepts the text being typed, writes the changes and commits. After a failure they are all still pending.
    [[nodiscard]] bool save();

    /// Shows the pages that `print` would give, with rulers. Not while the text being typed is refused: that cell
    /// stays in sight, and this gives false.
    bool setPreview(bool on);
    bool isPreview() const { return m_isPreview; }
    /// Prints the grid as one job; not while the text being typed is refused.
    PrintOutcome print();

    QSize sizeHint() const override;

signals:
    void retrieved();
    void headingClicked(int column);
    /// `row` is -1 below the last one.
    void rowClicked(int row, Qt::KeyboardModifiers modifiers);
    /// While nothing is connected to this, a double-click opens the cell for typing.
    void doubleClicked();
    /// A right-click, which leaves the selection as it is.
    void popupRequested();
    /// A click, a sort, an addition or a deletion was not done, because the text being typed is refused (`refusal` says
    /// why). Its cell is in sight, with the cursor.
    void textRefused();

protected:
    void contextMenuEvent(QContextMenuEvent*) override { emit popupRequested(); }

private:
    /// Shows what the definition and the preview call for. Charts and pages are made anew from the rows.
    void showView();
    void dropView();
    void select(const std::vector<int>& rows);
    /// Takes the rows, in rising order, out of the model as `takeOut` says; the cursor stays where it was.
    void removeRows(const std::vector<int>& rows, const std::function<void(const std::vector<int>&)>& takeOut);

    GridModel* m_model;
    ListView* m_list;
    QStackedLayout* m_views;
    /// The form, chart or preview that lies over the list, if any.
    QWidget* m_view = nullptr;
    QString m_title;
    bool m_isPreview = false;
};
