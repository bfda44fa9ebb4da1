#pragma once

#include "runtime/shell/fields.h"
#include "windows/common/grid_window.h"

/// A sheet for keeping one table: a list of its groups at the side, the grid, and a query row below that. Its menu
/// bar adds, saves, deletes and prints. The grid's one argument is the query text, or the group chosen.
class RecordSheet : public GridWindow {
public:
    struct SideList {
        /// Stands for the empty query: "所有图书". Without it the sheet has no side list.
        QString allEntry;
        /// The groups are this column's values.
        QString column;
        QString tip;
        QString name = "plb_1";
    };
    struct Query {
        enum Field {
            /// `ddlb_1`, which offers the groups. Enter moves on.
            List,
            /// The same, but Enter stays in it.
            PlainList,
            /// `sle_1`
            Line,
        };
        Field field = List;
        QString label = "查询条件:";
        QString tip;
        QString initialText;
        bool emptiedAfterUse = false;
    };
    struct Description {
        QString title;
        QString icon;
        QString menu;
        const GridDefinition* grid;
        QString gridTip;
        SideList side;
        Query query;
        bool listsAllOnOpening = false;
        /// Whether a right-click on the grid shows the bar's 数据.
        bool hasPopup = false;
    };

    explicit RecordSheet(const Description& description);

protected:
    void opened(const Arguments&) override;
    /// Runs on opening only. Both lists get the groups, unless a sheet knows better.
    virtual void fillLists();
    /// The user has chosen an entry of the side list, in place of the one at `before`.
    virtual void showGroup(int before);
    virtual void search(const QString& text) { dw_1->retrieve({text}); }

    /// The side list's entries, in pinyin order: the groups, indented, and so the entry for all after them.
    std::vector<ListBox::Entry> sideEntries(const QStringList& groups) const;
    static ListBox::Entry groupEntry(const QString& group) { return {"  " + group, group}; }
    /// Room for a sheet's own controls: above the side list, and at the left end of the query row.
    void addAboveSideList(QWidget* control);
    void addToQueryRow(QWidget* control);

    /// Null without a side list.
    ListBox* m_sideList = nullptr;
    /// One of these two is the query field, and the other null.
    DropDown* ddlb_1 = nullptr;
    TextField* sle_1 = nullptr;
    QWidget* queryField() const;

private:
    void addQueryField();
    void runQuery();

    const Description m_description;
    Column m_side{std::vector<Part>()};
    Row m_besideQuery{std::vector<Part>()};
};
