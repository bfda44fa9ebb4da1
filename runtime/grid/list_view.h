#pragma once

#include "runtime/grid/model.h"

#include <QPointer>
#include <QTableView>

/// Column widths for `room`. Where the widths wanted fit, the room left goes to the columns that they hold narrower
/// than whole, up to that; where they do not, the widest give way first, none below its least. Where even the least
/// widths do not fit, the columns scroll, each as wide as it wants.
std::vector<int> shareWidths(const std::vector<int>& wanted, const std::vector<int>& least,
                             const std::vector<int>& whole, int room);

/// A grid's rows as a table. Clicks and keys move the current cell; what a click selects is for its owner to say.
class ListView : public QTableView {
    Q_OBJECT
public:
    static constexpr int cellPadding = 8;

    explicit ListView(GridModel* model, QWidget* parent = nullptr);

    /// Puts the text being typed into its cell. If the column refuses it, the cell stays open and has the focus.
    bool acceptText();
    /// Opens the current cell for typing, if it can be edited.
    void editCurrent();
    /// What stands in the list while it has no rows.
    void setEmptyText(const QString& text);
    /// Keys select rows as in any list: a move selects the row it moves to alone, with Shift the rows from where the
    /// last move or click began; with Ctrl it only moves, and Ctrl+Space adds or drops the row. Off, keys select
    /// nothing.
    void setKeysSelect(bool on) { m_keysSelect = on; }

signals:
    void headingClicked(int column);
    /// `row` is -1 below the last one.
    void rowClicked(int row, Qt::KeyboardModifiers modifiers);
    void rowDoubleClicked();
    /// A click, a key or a command that would leave a cell whose text is refused; the cell stays open, in sight, with
    /// the focus.
    void textRefused();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    class Delegate;
    class Cursor;

    /// Whether the cell being typed holds a text that its column does not take.
    bool holdsRefusedText() const;
    /// Whether the current cell may move on: not while the text being typed is refused. Then the cell stays open, in
    /// sight, with the focus, and the list says why, once for all that asked in the same event.
    bool mayLeave();

    /// As `acceptText`, but the cell stays open and the focus where it is.
    bool storeText();
    void showColumns();
    void showSortArrow();
    /// A heading whole, with its sort arrow.
    int headingWidth(int column) const;
    /// Notes what the headings alone ask of the columns.
    void fitHeadings();
    /// Notes what the rows from `firstRow` to `lastRow` ask of each column, and spreads the columns.
    void fitColumns(int firstRow, int lastRow);
    /// Shares the view's width among the columns, so that all of them are in sight where they can be.
    void spreadColumns();
    /// Moves on as Tab does. False past either end.
    bool step(bool forward);
    /// Opens the cell again, with the text that was being typed, when rows were taken out around it.
    void keepTyped();

    GridModel* m_model;
    const GridDefinition* m_shownDefinition = nullptr;
    /// What each column's heading and texts ask for, to show whole.
    std::vector<int> m_whole;
    /// What each column's broadest texts ask for, the most first: those of them that fit a column are not cut for
    /// one that does not.
    std::vector<std::vector<int>> m_broadest;
    /// The model's retrieval whose rows `m_whole` has measured.
    int m_measuredRetrieval = -1;
    /// The columns whose width the user has dragged.
    std::vector<bool> m_isSetByUser;
    bool m_isSpreading = false;
    QString m_emptyText;
    QPointer<QWidget> m_editor;
    /// What was being typed in a cell, and not stored, when the rows were last taken out: by the row's identity.
    struct Typed {
        int identity;
        int column;
        QString text;
    };
    std::optional<Typed> m_typed;
    bool m_pressedCurrentCell = false;
    bool m_keysSelect = false;
    bool m_isRefusalPosted = false;
};
