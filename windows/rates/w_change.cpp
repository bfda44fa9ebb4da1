#include "controls/buttons.h"
#include "controls/inputs.h"
#include "controls/tooltip.h"
#include "functions/messages.h"
#include "functions/windows.h"
#include "runtime/shell/boxes.h"
#include "runtime/shell/window.h"
#include "runtime/storage/database.h"
#include "windows/rates/tables.h"

namespace {

/// The currency converter. As `w_change2` it is opened with a currency.
class w_change : public Window {
public:
    w_change() : Window(Modal, "计算外币兑换")
    {
        layOut(Row{
            growing(Form{
                {label("st_1", "*币种:"), ddlb_1},
                {label("st_2", "*外币金额:"), em_1},
                {label("st_3", "现汇买入价(元):"), em_2},
                {label("st_4", "现钞买入价(元):"), em_3},
                {label("st_5", "卖出价(元):"), em_4},
                {label("st_6", "中间价(元):"), em_5},
            }),
            Column{cb_1, cb_2, stretch, pb_1},
        });
        // Enter and Esc work the buttons, so Tab goes round the fields only.
        for (QWidget* button : QWidgetList{cb_1, cb_2, pb_1})
            button->setFocusPolicy(Qt::ClickFocus);
        setDefaultButton(cb_1);
        tooltip.addtool(ddlb_1, "单击这里选择一个币种");
        tooltip.addtool(em_1, "这里输入外币金额后按回车键");
        selectAllOnFocus(em_1);
        on(ddlb_1, &DropDown::chosen, [this] { showQuotation(ddlb_1->text()); });
        onClick(cb_1, [this] { convert(); });
    }

private:
    void opened(const Arguments& arguments) override
    {
        f_centerwin(this);
        ddlb_1->setEntries(QStringList{""} + rates::foreignCurrencies(sqlca));
        ddlb_1->setText(arguments.value(0));
        if (!arguments.isEmpty() && arguments.first() != rates::homeCurrency)
            showQuotation(arguments.first());
    }

    void showQuotation(const QString& currency)
    {
        em_1->setValue(100);
        showYuan(currency);
    }

    void convert()
    {
        if (refusesUnreadable({em_1})) {
            for (uo_emdec* result : {em_2, em_3, em_4, em_5})
                result->clear();
        } else if (ddlb_1->text().isEmpty() || em_1->text().isEmpty()) {
            f_dbmsgbox("错误", "E00100", "s");
            ddlb_1->setFocus();
        } else if (!showYuan(ddlb_1->text())) {
            showMessage("错误", "没有该币种的最新汇率。", Icon::Stop);
        }
    }

    /// False, with the results empty, if the currency has no quotation.
    bool showYuan(const QString& currency)
    {
        const std::optional<rates::Exchange> found = rates::exchange(sqlca, currency, em_1->valueOrZero());
        const rates::Exchange yuan = found.value_or(rates::Exchange());
        em_2->setValue(yuan.spotBuying);
        em_3->setValue(yuan.cashBuying);
        em_4->setValue(yuan.selling);
        em_5->setValue(yuan.middle);
        em_1->setFocus();
        em_1->selectAll();
        return found.has_value();
    }

    uo_emdec* addResult(const QString& name) { return add<uo_emdec>(name, 4, 14); }

    uo_ddlb* ddlb_1 = add<uo_ddlb>("ddlb_1", DropDown::PickedOnly); // currency
    uo_emdec* em_1 = add<uo_emdec>("em_1");                         // amount
    uo_emdec* em_2 = addResult("em_2");
    uo_emdec* em_3 = addResult("em_3");
    uo_emdec* em_4 = addResult("em_4");
    uo_emdec* em_5 = addResult("em_5");
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "计算(&C)");
    uo_cb_exit* cb_2 = add<uo_cb_exit>("cb_2");
    uo_runcalc* pb_1 = add<uo_runcalc>("pb_1");
    nvo_tooltip tooltip;
};

const WindowClass<w_change> converterClass("w_change");
const WindowClass<w_change> presetConverterClass("w_change2");

} // namespace
