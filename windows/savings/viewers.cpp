// The windows that only read: the two statements, the register and the summaries.

#include "controls/buttons.h"
#include "controls/inputs.h"
#include "functions/messages.h"
#include "functions/windows.h"
#include "runtime/grid/printing.h"
#include "runtime/storage/database.h"
#include "windows/common/chart_sheet.h"
#include "windows/savings/account_picker.h"
#include "windows/savings/grids.h"

namespace {

/// The statement of a demand deposit that the user names.
class w_hqmx : public GridWindow {
public:
    w_hqmx() : GridWindow(Sheet, "活期明细", "view-financial-list", d_hqmx)
    {
        auto* cb_1 = add<uo_commandbutton>("cb_1", "查询(&S)");
        layOut(Column{dw_1, Row{stretch, label("st_1", "开户行:"), ddlb_1, label("st_2", "帐号:"), ddlb_2, cb_1,
                                add<uo_cb_exit>("cb_2")}});
        setTabOrder({ddlb_1, ddlb_2, cb_1, dw_1, control<QWidget>("cb_2")});
        dw_1->setHint("请在下方选择开户行和账号");
        setPopup("m_hqmx");
        on(ddlb_1, &DropDown::chosen, [this] { m_picker.listAccounts(savings::Kind::Demand, savings::Listed::All); });
        onClick(cb_1, [this] { query(); });
    }

private:
    void query()
    {
        if (ddlb_1->text().isEmpty() || ddlb_2->text().isEmpty()) {
            f_dbmsgbox("错误", "E00100", "s");
            return;
        }
        const Values account{ddlb_2->trimmedText(), ddlb_1->text()};
        if (dw_1->retrieve(account) && dw_1->rowCount() == 0)
            f_dbmsgbox("明细查询", "E02053", "ex");

        // The accounts of one number in several currencies share the statement.
        const auto all = [&](const QString& column) {
            const QString query = "select distinct " + column + " from pbmr where actno = ? and obank = ?";
            return sqlca.select(query, account).texts().join(u'/');
        };
        setWindowTitle("活期明细 - 币种:" + all("bi") + " 户名:" + all("name") + " 账号:" + ddlb_2->text());
        dw_1->setTitle(windowTitle());
        ddlb_2->setText({});
        ddlb_2->setFocus();
    }

    uo_ddlb* ddlb_1 = add<uo_ddlb>("ddlb_1", DropDown::PickedOnly); // bank
    uo_ddlb* ddlb_2 = add<uo_ddlb>("ddlb_2");                       // account number
    AccountPicker m_picker{ddlb_1, ddlb_2};
};

/// The statement of the account number and bank that it is opened with, to be previewed and printed.
class w_hqmx2 : public GridWindow {
public:
    w_hqmx2() : GridWindow(Plain, "活期明细", {}, d_hqmx)
    {
        auto* cb_1 = add<uo_commandbutton>("cb_1", "打印(&P)");
        layOut(Column{dw_1, Buttons{cb_1, cb_2, cb_3, cb_4, add<uo_cb_exit>("cb_5")}});
        resize(900, 560);
        cb_3->setEnabled(false);
        onClick(cb_1, [this] { printGrid(*dw_1, {}); });
        onClick(cb_2, [] { showPrintSetup(); });
        onClick(cb_3, [this] { setPreview(false); });
        onClick(cb_4, [this] { setPreview(true); });
    }

private:
    void opened(const Arguments& arguments) override
    {
        f_centerwin(this);
        reopened(arguments);
    }

    void reopened(const Arguments& arguments) override
    {
        setWindowTitle("活期明细  开户行:" + arguments.value(1) + " 账号:" + arguments.value(0));
        dw_1->setTitle(windowTitle());
        dw_1->retrieve({arguments.value(0), arguments.value(1)});
    }

    void setPreview(bool on)
    {
        dw_1->clearSelection();
        if (!previewGrid(*dw_1, on))
            return;
        cb_2->setEnabled(!on);
        cb_3->setEnabled(on);
        cb_4->setEnabled(!on);
    }

    uo_commandbutton* cb_2 = add<uo_commandbutton>("cb_2", "打印设置(&S)");
    uo_commandbutton* cb_3 = add<uo_commandbutton>("cb_3", "取消预览(&C)");
    uo_commandbutton* cb_4 = add<uo_commandbutton>("cb_4", "打印预览(&V)");
};

/// The register of the accounts of one kind.
class w_zhzd : public GridWindow {
public:
    w_zhzd() : GridWindow(Sheet, "账户登记簿", "view-bank", d_pbmr)
    {
        layOut(Row{plb_1, growing(dw_1)});
        plb_1->setEntries({{.text = nameOf(savings::Kind::Demand), .picture = "view-financial-account-checking"},
                           {.text = nameOf(savings::Kind::FixedTerm), .picture = "view-financial-account-savings"}});
        tooltip.addtool(plb_1, "单击这里选择一个储种");
        tooltip.addtool(dw_1, "双击活期账号显示活期账户明细");
        setPopup("m_zhzd");
        on(plb_1, &ListBox::chosen, [this] { showKind(savings::kindNamed(plb_1->selected()->text)); });
        on(dw_1, &Grid::doubleClicked, [this] { openStatement(); });
    }

private:
    void opened(const Arguments&) override { showKind(savings::Kind::Demand); }

    /// A posting, a closing, a loss report or a freeze elsewhere shows at once. The list is read anew: it keeps no
    /// rowids to read the rows written by.
    void storedElsewhere(const StoredRows& stored) override
    {
        if (stored.table != dw_1->definition().table)
            return;
        const int row = dw_1->currentRow();
        dw_1->retrieve();
        dw_1->setCurrentRow(std::min(row, dw_1->rowCount() - 1));
    }

    void showKind(savings::Kind kind)
    {
        setWindowTitle("账户登记簿 - " + nameOf(kind));
        dw_1->setDefinition(kind == savings::Kind::Demand ? d_pbmr : d_zzmr);
        dw_1->retrieve();
    }

    void openStatement() const
    {
        if (const int row = dw_1->currentRow(); row >= 0 && &dw_1->definition() == &d_pbmr)
            openWindow("w_hqmx2", {dw_1->value(row, "actno").text(), dw_1->value(row, "obank").text()});
    }

    ListBox* plb_1 = add<ListBox>("plb_1");
};

const ChartSheet::Description summaries{
    .title = "储蓄存款汇总图表",
    .popup = "m_cxtj",
    .summaries = {&d_zztj, &d_zztj3, &d_zztj2, &d_zz_avbal_sum, &d_hqtj, &d_hqtj3, &d_hqtj2, &d_pb_avbal_sum},
};

const WindowClass<w_hqmx> statementClass("w_hqmx");
const WindowClass<w_hqmx2> accountStatementClass("w_hqmx2");
const WindowClass<w_zhzd> registerClass("w_zhzd");
const WindowClass<ChartSheet> summariesClass("w_cxtj", summaries);

} // namespace
