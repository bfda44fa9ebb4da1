// The chart of an item's quotes: beside a list of the numbers, or beside a tree of them.

#include "controls/inputs.h"
#include "functions/settings.h"
#include "functions/setup.h"
#include "runtime/shell/look.h"
#include "runtime/values/text.h"
#include "windows/collectibles/grids.h"
#include "windows/common/grid_window.h"

#include <QTreeWidget>

namespace {

constexpr Setting lastKind{"last", "wsjhqfxcpzl"};

/// Of one kind, or for the empty text of all.
QStringList quotedNumbers(const QString& kind)
{
    return gbk::sorted(
        sqlca
            .select(
                "select distinct trim(bh, ' ') from scphtr where trim(bh, ' ') <> '' and ? in ('', trim(cpzl, ' '))",
                {kind})
            .texts());
}

class PriceHistory : public GridWindow {
protected:
    explicit PriceHistory(Kind kind) : GridWindow(kind, "市场价格行情分析", "Graph!", d_sjhqfx) { f_scphtr(); }

    /// After the number's latest quote.
    void retitle(const QString& number)
    {
        const std::optional<Record> quote =
            sqlca
                .select("select cptype, bh, scname from scphtr where bh = nullif(?, '') order by rowid desc limit 1",
                        {number})
                .single();
        const auto field = [&](int column) { return quote ? quote->at(column).text() : QString(); };
        setWindowTitle("市场价格行情分析:(" + field(0) + ") " + field(1) + ": " + field(2));
    }

    void draw(const QString& number)
    {
        retitle(number);
        dw_1->setTitle((number + ' ' + d_sjhqfx.title).trimmed());
        dw_1->retrieve({number});
    }
};

class w_sjhqfx : public PriceHistory {
public:
    w_sjhqfx() : PriceHistory(Sheet)
    {
        layOut(Row{Column{ddlb_1, plb_1}, growing(dw_1)});
        setTabOrder({plb_1, dw_1, ddlb_1});
        tooltip.addtool(plb_1, "单击这里选择一个收藏品");
        tooltip.addtool(dw_1, "这里显示的统计图是动态生成的");
        tooltip.addtool(ddlb_1, "单击这里选择一个种类");
        ddlb_1->setPlaceholderText("选择种类");
        setPopup("m_sjhqfx");
        on(ddlb_1, &DropDown::chosen, [this] { listNumbers(ddlb_1->text()); });
        on(plb_1, &ListBox::chosen, [this] { drawChosen(); });
    }

private:
    void opened(const Arguments&) override
    {
        const QString kind = lastKind.text();
        ddlb_1->setEntries(sqlca.distinct("scphtr", "cpzl"));
        ddlb_1->setText(kind);
        listNumbers(kind);
        if (kind.isEmpty() && plb_1->count() > 0)
            plb_1->select(0);
        drawChosen();
    }

    void closed() override { lastKind.write(ddlb_1->trimmedText()); }

    void listNumbers(const QString& kind)
    {
        std::vector<ListBox::Entry> entries;
        for (const QString& number : quotedNumbers(kind))
            entries.push_back({"  " + number, number});
        plb_1->setEntries(entries);
    }

    void drawChosen() { draw(plb_1->selected().value_or(ListBox::Entry()).value); }

    uo_ddlb* ddlb_1 = add<uo_ddlb>("ddlb_1", DropDown::PickedOnly); // kind
    ListBox* plb_1 = add<ListBox>("plb_1");                         // number
};

class w_sjhqfx2 : public PriceHistory {
public:
    w_sjhqfx2() : PriceHistory(Plain)
    {
        layOut(Row{tv_1, growing(dw_1)});
        resize(900, 480);
        tv_1->setHeaderHidden(true);
        tintSelection(tv_1);
        tv_1->setFixedWidth(190);
        on(tv_1, &QTreeWidget::currentItemChanged, [this] { choose(tv_1->currentItem()); });
    }

private:
    void opened(const Arguments&) override
    {
        for (const QString& kind : sqlca.distinct("scphtr", "cpzl")) {
            auto* branch = new QTreeWidgetItem(tv_1, {kind});
            branch->setIcon(0, picture("Picture!"));
            for (const QString& number : quotedNumbers(kind))
                (new QTreeWidgetItem(branch, {number}))->setIcon(0, picture("Graph!"));
        }
        // With the focus the tree would choose its first entry.
        dw_1->setFocus();
    }

    void choose(const QTreeWidgetItem* item)
    {
        if (item && item->parent())
            draw(item->text(0));
        else if (item)
            retitle(item->text(0));
    }

    QTreeWidget* tv_1 = add<QTreeWidget>("tv_1"); // kinds, then numbers
};

const WindowClass<w_sjhqfx> sheetClass("w_sjhqfx");
const WindowClass<w_sjhqfx2> treeClass("w_sjhqfx2");

} // namespace
