#include "controls/inputs.h"
#include "functions/categories.h"
#include "functions/settings.h"
#include "functions/setup.h"
#include "runtime/shell/menu.h"
#include "runtime/values/text.h"
#include "windows/collectibles/grids.h"
#include "windows/common/record_sheet.h"

namespace {

using namespace collectibles;

constexpr Setting lastKind{"last", "wscpcpzl"};
const QString allKinds = "所有种类";

/// The catalogue, the holdings, the quotes and the trades, one at a time.
class w_scp : public RecordSheet {
public:
    w_scp()
        : RecordSheet({
            .title = "收藏品管理(双击编号显示图片)",
            .icon = "Picture!",
            .menu = "m_scpmenu",
            .grid = &d_scp,
            .gridTip = "双击这里显示收藏品附加信息(含图片)，点击右键显示菜单",
            .side = {.allEntry = allItemsView, .tip = "单击这里选择一个类别"},
            .query = {.field = Query::Line,
                      .tip = "可根据输入的种类、类别、编号或名称进行模糊查询",
                      .emptiedAfterUse = true},
        })
    {
        auto* shl_1 = add<Link>("shl_1", "下载导入资料库/图片包");
        shl_1->followAddress([] { return settings::downloadPage.checkedText().value_or(QString()); });
        addToQueryRow(shl_1);
        addAboveSideList(m_kinds);
        m_kinds->setPlaceholderText("选择种类");
        setTabOrder(
            {sle_1, control<QWidget>("cb_2"), control<QWidget>("cb_1"), m_kinds, control<QWidget>("plb_1"), dw_1});
        tooltip.addtool(shl_1, "点击这里下载资料库文件");
        tooltip.addtool(m_kinds, "单击这里选择一个种类");

        on(m_kinds, &DropDown::chosen, [this] { chooseKind(); });
        on(m_sideList, &ListBox::popupRequested, [this] { popUp("m_scpplb", "m_other"); });
        on(dw_1, &Grid::popupRequested, [this] { showDataMenu(); });
        on(dw_1, &Grid::doubleClicked, [this] { showDetails(); });
    }

private:
    /// What another window stored shows at once. Where items have been added or deleted, or a category renamed,
    /// the kinds and categories are listed anew; the entry chosen stays chosen while it is listed, by its new name if
    /// it was renamed.
    void storedElsewhere(const StoredRows& stored) override
    {
        // What was stored is stored: only the sheet could not show it.
        if (!dw_1->followStoredRows(stored))
            showMessage(windowTitle(), "已保存的数据无法在此显示，请重新查询。\n" + sqlca.takeError(),
                        Icon::Exclamation);
        if (stored.table != "scp" || (stored.added.empty() && stored.deleted.empty() && !stored.renamed))
            return;
        const bool isRenamed = stored.renamed && stored.renamed->column == "cptype";
        relist(isRenamed ? stored.renamed->from : QString(), isRenamed ? stored.renamed->to : QString());
    }

    void relist(const QString& renamedFrom, const QString& renamedTo)
    {
        QString chosen = m_sideList->selected().value_or(ListBox::Entry()).value;
        if (!renamedFrom.isEmpty() && chosen == renamedFrom)
            chosen = renamedTo;
        listKinds();
        const std::vector<ListBox::Entry> entries = listCategories(m_listedKind);
        const auto kept = std::ranges::find(entries, chosen, &ListBox::Entry::value);
        if (kept != entries.end())
            m_sideList->select(int(kept - entries.begin()));
    }

    void fillLists() override
    {
        listKinds();
        m_kinds->setText(lastKind.text());
        listCategories(m_kinds->text());
    }

    void listKinds() { m_kinds->setEntries(sqlca.distinct("scp", "cpzl") << allKinds); }

    void closed() override { lastKind.write(m_kinds->text() == allKinds ? QString() : m_kinds->trimmedText()); }

    /// Those of one kind, or of every kind.
    std::vector<ListBox::Entry> listCategories(const QString& kind)
    {
        m_listedKind = kind;
        // A kind or a category stored with blanks at its edges is the same one. The few pairs are trimmed here rather
        // than every row in SQL, which would take several times as long over a large catalogue.
        QStringList categories;
        for (const Record& stored : sqlca.select("select distinct cpzl, cptype from scp where cptype <> ''")) {
            const QString category = trimBlanks(stored["cptype"].text());
            if ((kind.isEmpty() || trimBlanks(stored["cpzl"].text()) == kind) && !category.isEmpty()
                && !categories.contains(category))
                categories << category;
        }
        std::vector<ListBox::Entry> entries;
        for (const QString& category : gbk::sorted(categories))
            entries.push_back(groupEntry(category));
        for (const QString& view : views)
            entries.push_back({view, view});
        m_sideList->setEntries(entries);
        return entries;
    }

    void chooseKind()
    {
        sle_1->setFocus();
        if (m_kinds->text() != allKinds) {
            listCategories(m_kinds->text());
            return;
        }
        lastKind.write({});
        showMessage(windowTitle(), "请先关闭收藏品管理窗口，再次打开时将会显示所有类别。");
    }

    QString chosenEntry() const { return trimBlanks(m_sideList->selected().value_or(ListBox::Entry()).value); }

    void enable(const QString& item, bool enabled) const { menu()->item("m_data/" + item)->setEnabled(enabled); }

    void showGroup(int before) override
    {
        // No question here: the list that shows is saved before another takes its place.
        save();
        if (dw_1->hasChanges())
            return m_sideList->select(before);

        const QString entry = chosenEntry();
        enable("m_add", entry != quotesView && entry != tradesView);
        enable("m_delete", entry != holdingsView);
        enable("m_saveas", entry != allItemsView);
        if (entry == holdingsView) {
            showList(d_scp3);
        } else if (entry == quotesView) {
            f_scphtr();
            showList(d_sjhq);
        } else if (entry == tradesView) {
            f_scpsale();
            showList(d_scpsale);
        } else {
            enable("m_save", true);
            search(entry == allItemsView ? QString() : entry);
        }
        sle_1->setFocus();
    }

    void search(const QString& text) override { showList(d_scp, {text}); }

    void showList(const GridDefinition& definition, const Values& arguments = {})
    {
        dw_1->setDefinition(definition);
        dw_1->retrieve(arguments);
    }

    void showDataMenu()
    {
        const bool hasRows = dw_1->rowCount() > 0;
        enable("m_save", hasRows);
        enable("m_delete", hasRows && chosenEntry() != holdingsView);
        enable("m_saveas", hasRows && chosenEntry() != allItemsView);
        menu()->popUp("m_data");
    }

    void showDetails()
    {
        if (const int row = dw_1->currentRow(); row >= 0 && acceptTypedText(*dw_1))
            openWindow("w_scp2", {dw_1->value(row, "bh").text(), dw_1->value(row, "scname").text()});
    }

    uo_ddlb* m_kinds = add<uo_ddlb>("ddlb_1", DropDown::PickedOnly);
    /// Whose categories the side list shows; empty for every kind. "所有种类" lists them only when the sheet opens.
    QString m_listedKind;
};

const WindowClass<w_scp> windowClass("w_scp");

} // namespace
