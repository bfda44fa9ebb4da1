#include "controls/buttons.h"
#include "controls/inputs.h"
#include "controls/tooltip.h"
#include "functions/messages.h"
#include "functions/setup.h"
#include "functions/windows.h"
#include "runtime/shell/boxes.h"
#include "runtime/shell/look.h"
#include "runtime/shell/window.h"
#include "runtime/storage/database.h"
#include "runtime/values/clock.h"
#include "runtime/values/text.h"
#include "windows/collectibles/trades.h"

namespace {

using namespace collectibles;

/// Records one trade. It is opened with an item and its price.
class w_scpsaleinput : public Window {
public:
    w_scpsaleinput() : Window(Modal, "输入我的交易明细")
    {
        auto* cb_1 = add<uo_commandbutton>("cb_1", "保存(&S)");
        auto* cb_2 = add<uo_cb_cancel>("cb_2");
        QLabel* st_23 = label("st_23", "*带星号处为必填项");
        setTextColour(st_23, colours::accent);
        layOut(Row{
            growing(Form{
                {label("st_1", "*种类:"), st_20, label("st_2", "*类别:"), st_21},
                {label("st_3", "*编号:"), st_22, stretch, stretch},
                {label("st_4", "*名称:"), mle_1},
                {label("st_17", "交易日期:"), em_2, label("st_18", "交易时间:"), em_3},
                {label("st_5", "*交易数量:"), em_1, label("st_6", "*交易类型:"), ddlb_1},
                {label("st_7", "*成交价(单价):"), em_4, label("st_8", "邮费:"), em_5},
                {label("st_9", "杂费:"), em_6, label("st_19", "税费:"), em_7},
                {label("st_10", "*买卖者姓名:"), ddlb_2, label("st_11", "邮政编码:"), ddlb_3},
                {label("st_12", "地址:"), ddlb_4},
                {label("st_13", "Email:"), ddlb_5},
                {label("st_14", "电话区号:"), sle_5, label("st_15", "电话:"), sle_6},
                {label("st_16", "备注:"), sle_7},
                {stretch, st_23},
            }),
            Column{cb_1, cb_2, stretch},
        });
        for (DropDown* list : {st_20, st_21, ddlb_2})
            list->setCharacters(nameCharacters);
        em_1->addStepButtons();
        ddlb_1->setEntries(gbk::sorted({bought, sold, lent}));

        tooltip.addtool(em_4, "这里的金额必须大于零");
        tooltip.addtool(ddlb_2, "这里的姓名是通讯录管理中的姓名");
        tooltip.addtool(ddlb_3, "这里的邮政编码是通讯录管理中的邮政编码");
        tooltip.addtool(ddlb_4, "这里的地址是通讯录管理中的地址");
        tooltip.addtool(ddlb_5, "这里的 Email 是通讯录管理中的 Email");

        for (QLineEdit* amount : {em_4, em_5, em_6, em_7})
            selectAllOnFocus(amount);
        on(st_22, &DropDown::chosen, [this] { chooseNumber(); });
        on(ddlb_1, &DropDown::chosen, [this] { em_4->setFocus(); });
        on(ddlb_1, &DropDown::currentTextChanged, [this] { colourType(); });
        onClick(cb_1, [this] { save(); });
    }

private:
    void opened(const Arguments& arguments) override
    {
        f_centerwin(this);
        f_scpsale();
        const Item item = Item::of(arguments);
        for (const auto& [list, column] : {std::pair(st_22, "bh"), {mle_1, "scname"}}) {
            const QString query = QString("select distinct %1 from scp where cpzl = ? and cptype = ?").arg(column);
            list->setEntries(gbk::sorted(sqlca.select(query, {item.kind, item.category}).texts()));
        }
        for (const auto& [list, column] :
             {std::pair(ddlb_2, "name"), {ddlb_3, "postcode"}, {ddlb_4, "adds"}, {ddlb_5, "email1"}})
            list->setEntries(sqlca.distinct("tel", column));

        st_20->setText(item.kind);
        st_21->setText(item.category);
        st_22->setText(item.number);
        mle_1->setText(item.name);
        em_2->setDay(Clock::today());
        em_3->setText(Clock::timeOfDay());
        em_1->setValue(1);
        em_4->setValue(Decimal::parse(arguments.value(4)));

        const bool isHeld = holdingOf(sqlca, item) >= 1;
        ddlb_1->setText(isHeld ? sold : bought);
        ddlb_1->setEnabled(isHeld);
    }

    void chooseNumber()
    {
        const Records found =
            sqlca.select("select scname, sj from scp where bh = ? and cpzl = ? and cptype = ? limit 1",
                         {st_22->text(), st_20->text(), st_21->text()});
        mle_1->setText(found.empty() ? QString() : found[0]["scname"].text());
        em_4->setValue(found.empty() ? 0 : found[0]["sj"].money());
    }

    void colourType()
    {
        setTextColour(ddlb_1->lineEdit(), ddlb_1->trimmedText() == sold ? QColor(Qt::red) : palette().text().color());
    }

    Trade entered() const
    {
        return {.item = {st_22->text(), mle_1->text(), st_20->text(), st_21->text()},
                .day = em_2->day(),
                .time = em_3->digits(),
                .type = ddlb_1->trimmedText(),
                .quantity = em_1->valueOrZero().toInteger(),
                .unitPrice = em_4->valueOrZero(),
                .postage = em_5->valueOrZero(),
                .fees = em_6->valueOrZero(),
                .tax = em_7->valueOrZero(),
                .party = {.name = ddlb_2->trimmedText(),
                          .relation = "商家",
                          .areaCode = sle_5->trimmedText(),
                          .telephone = sle_6->trimmedText(),
                          .email = ddlb_5->trimmedText(),
                          .postcode = ddlb_3->trimmedText(),
                          .address = ddlb_4->trimmedText()},
                .remark = sle_7->trimmedText()};
    }

    void save()
    {
        const Trade trade = entered();
        if (refusesUnreadable({em_2, em_3, em_1, em_4, em_5, em_6, em_7}))
            return;
        std::vector<StoredRows> written;
        if (!trade.isComplete() || em_5->holdsNoNumber() || em_6->holdsNoNumber() || em_7->holdsNoNumber()) {
            f_dbmsgbox("错误", "E00100", "s");
        } else if (const std::optional<TradeFailure> failure = record(sqlca, trade, written)) {
            showMessage(windowTitle(), failure == TradeFailure::Trade ? "输入交易明细数据保存失败!" : "数据保存失败!",
                        Icon::Stop);
        } else {
            for (const StoredRows& stored : written)
                tellStored(stored);
            showMessage(windowTitle(), "数据保存成功!");
            close();
        }
    }

    uo_ddlb* st_20 = add<uo_ddlb>("st_20");       // kind
    uo_ddlb* st_21 = add<uo_ddlb>("st_21");       // category
    uo_ddlb* st_22 = add<uo_ddlb>("st_22");       // number
    uo_ddlb* mle_1 = add<uo_ddlb>("mle_1");       // name
    uo_emdate* em_2 = add<uo_emdate>("em_2");     // day
    TimeInput* em_3 = add<TimeInput>("em_3");     // time
    uo_emdec* em_1 = add<uo_emdec>("em_1", 0, 9); // quantity
    uo_ddlb* ddlb_1 = add<uo_ddlb>("ddlb_1");     // type of the trade
    uo_emdec* em_4 = add<uo_emdec>("em_4");       // unit price
    uo_emdec* em_5 = add<uo_emdec>("em_5");       // postage
    uo_emdec* em_6 = add<uo_emdec>("em_6");       // other fees
    uo_emdec* em_7 = add<uo_emdec>("em_7");       // tax
    uo_ddlb* ddlb_2 = add<uo_ddlb>("ddlb_2");     // the other party
    uo_ddlb* ddlb_3 = add<uo_ddlb>("ddlb_3");     // postcode
    uo_ddlb* ddlb_4 = add<uo_ddlb>("ddlb_4");     // address
    uo_ddlb* ddlb_5 = add<uo_ddlb>("ddlb_5");     // e-mail
    uo_sle* sle_5 = add<uo_sle>("sle_5");         // area code
    uo_sle* sle_6 = add<uo_sle>("sle_6");         // telephone
    uo_sle* sle_7 = add<uo_sle>("sle_7");         // remark
    nvo_tooltip tooltip;
};

const WindowClass<w_scpsaleinput> windowClass("w_scpsaleinput");

} // namespace
