#include "functions/windows.h"
#include "runtime/storage/database.h"
#include "windows/postal/calculator.h"

namespace {

/// The postage of express mail sent abroad, or to Hong Kong and Macao.
class w_gjems : public PostageCalculator {
public:
    w_gjems()
        : PostageCalculator({
            .title = "计算国际/港澳EMS邮费(不含关税)",
            .weight = {"st_3", "sle_1"},
            .declaredValue = {"st_4", "em_1"},
            .postage = {"st_5", "em_2"},
            .insurance = {"st_6", "em_3"},
            .total = {"st_7", "em_4"},
        })
    {
        std::vector<std::vector<Part>> lines{
            {label("st_1", "种类:"), ddlb_1},
            {label("st_2", "*寄往地:"), ddlb_2},
        };
        std::ranges::copy(amountLines(), std::back_inserter(lines));
        layOut(Row{growing(Form(lines)), Column{cb_1, cb_2, stretch, pb_1}});
        ddlb_2->setColumns(20);
        on(ddlb_2, &DropDown::chosen, [this] { m_weight->setFocus(); });
    }

private:
    void opened(const Arguments&) override
    {
        f_centerwin(this);
        ddlb_2->setEntries(QStringList{""} + sqlca.distinct("emspg", "ccname"));
    }

    bool isComplete() const override { return !ddlb_2->text().isEmpty() && PostageCalculator::isComplete(); }

    postal::Quote quote(qint64 grams, const Decimal& declaredValue) const override
    {
        return postal::quote(postal::EmsItem{.destination = ddlb_2->text(),
                                             .grams = grams,
                                             .isGoods = ddlb_1->text() == "物品",
                                             .declaredValue = declaredValue});
    }

    uo_ddlb* ddlb_1 = addList("ddlb_1", QStringList{"文件", "物品"});
    uo_ddlb* ddlb_2 = add<uo_ddlb>("ddlb_2", DropDown::PickedOnly); // destination
};

const WindowClass<w_gjems> windowClass("w_gjems");

} // namespace
