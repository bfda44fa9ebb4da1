// The windows that only read: the register, the two statements and the summaries.

#include "controls/buttons.h"
#include "controls/inputs.h"
#include "functions/windows.h"
#include "runtime/values/text.h"
#include "windows/common/chart_sheet.h"
#include "windows/debts/grids.h"

namespace {

/// A list above a query row, whose field is emptied by each query.
class QuerySheet : public GridWindow {
protected:
    QuerySheet(const QString& title, const GridDefinition& definition, const QString& popup, const QString& prompt)
        : GridWindow(Sheet, title, "view-financial-account-loan", definition)
    {
        layOut(Column{dw_1, Row{stretch, label("st_1", prompt), ddlb_1, cb_1, cb_2}});
        ddlb_1->setColumns(24);
        ddlb_1->setFocus();
        setPopup(popup);
        onClick(cb_1, [this] {
            query();
            ddlb_1->setText({});
            ddlb_1->setFocus();
        });
    }

    virtual void query() = 0;

    uo_ddlb* ddlb_1 = add<uo_ddlb>("ddlb_1");
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "查询(&S)");
    uo_cb_exit* cb_2 = add<uo_cb_exit>("cb_2");
};

class w_zqmr : public QuerySheet {
public:
    w_zqmr() : QuerySheet("债务账户登记簿", d_zqmr, "m_zqmr", "查询条件:")
    {
        setTabOrder({dw_1, cb_1, cb_2, ddlb_1});
        tooltip.addtool(dw_1, "双击账号查看债务明细");
        on(dw_1, &Grid::doubleClicked, [this] {
            if (dw_1->currentRow() >= 0)
                openWindow("w_zqhtr2", {dw_1->value(dw_1->currentRow(), "actno").text()});
        });
    }

private:
    void opened(const Arguments&) override
    {
        QStringList entries;
        for (const QString& column : d_zqmr.search)
            entries << sqlca.distinct("zqmr", column);
        ddlb_1->setEntries(gbk::sorted(entries));
        ddlb_1->setFocus();
        query();
    }

    void query() override { dw_1->retrieve({ddlb_1->trimmedText()}); }
};

/// The statement of an account that the user names.
class w_zqhtr : public QuerySheet {
public:
    w_zqhtr() : QuerySheet("债务明细", d_zqhtr, "m_zqhtr", "账号:") { dw_1->setHint("请在下方选择或输入账号"); }

private:
    void opened(const Arguments&) override { ddlb_1->setEntries(sqlca.distinct("zqmr", "actno")); }

    void query() override
    {
        const QString number = ddlb_1->entryOrTrimmedText();
        dw_1->retrieve({number});
        setWindowTitle("债务明细 账号:" + number);
        dw_1->setTitle(windowTitle());
    }
};

/// The statement of the account that it is opened with.
class w_zqhtr2 : public GridWindow {
public:
    w_zqhtr2() : GridWindow(Plain, "债务明细", {}, d_zqhtr)
    {
        layOut(dw_1);
        resize(880, 420);
        setPopup("m_zqhtr2");
    }

private:
    void opened(const Arguments& arguments) override
    {
        f_centerwin(this);
        reopened(arguments);
    }

    void reopened(const Arguments& arguments) override
    {
        dw_1->retrieve({arguments.value(0)});
        setWindowTitle("债务明细 - 账号:" + arguments.value(0));
        dw_1->setTitle(windowTitle());
    }
};

const ChartSheet::Description summaries{
    .title = "债权债务汇总图表",
    .popup = "m_zqtj",
    .summaries = {&d_zqtj, &d_zqtj2, &d_zqmr_avbal_sum},
};

const WindowClass<w_zqmr> registerClass("w_zqmr");
const WindowClass<w_zqhtr> statementClass("w_zqhtr");
const WindowClass<w_zqhtr2> accountStatementClass("w_zqhtr2");
const WindowClass<ChartSheet> summariesClass("w_zqtj", summaries);

} // namespace
