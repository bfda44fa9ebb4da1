#include "controls/buttons.h"
#include "controls/inputs.h"
#include "controls/tooltip.h"
#include "functions/messages.h"
#include "functions/setup.h"
#include "functions/windows.h"
#include "runtime/shell/boxes.h"
#include "runtime/shell/window.h"
#include "runtime/storage/database.h"
#include "runtime/values/clock.h"
#include "windows/collectibles/trades.h"

#include <QCheckBox>

namespace {

/// Records market prices. It is opened with an item and its present price.
class w_sjhq : public Window {
public:
    w_sjhq() : Window(Modal, "输入收藏品市价行情")
    {
        auto* cb_1 = add<uo_commandbutton>("cb_1", "保存(&S)");
        const Form item{
            {label("st_1", "种类:"), st_9},      {label("st_2", "类别:"), st_10}, {label("st_3", "编号:"), st_11},
            {label("st_4", "藏品名称:"), mle_1}, {label("st_5", "市价:"), em_1},
        };
        const Form quote{
            {label("st_6", "*日期:"), em_2},
            {label("st_7", "*时间:"), em_3},
            {label("st_8", "*新市价:"), em_4},
            {stretch, cbx_1},
        };
        alignLabels({item, quote});
        layOut(Row{
            growing(Column{Group(group("gb_1", "原始信息"), item), Group(group("gb_2", "变动信息"), quote)}),
            Column{cb_1, add<uo_cb_exit>("cb_2"), stretch},
        });
        for (TextField* field : {st_9, st_10, st_11})
            field->setCharacters(nameCharacters);
        cbx_1->setChecked(true);
        tooltip.addtool(cbx_1, "选中这里的对勾，会在保存市价的同时将上面输入的新市价保存为当前的市价");
        tooltip.addtool(em_4, "这里的金额必须大于零");
        selectAllOnFocus(em_4);
        onClick(cb_1, [this] { save(); });
    }

private:
    void opened(const Arguments& arguments) override
    {
        f_centerwin(this);
        f_scphtr();
        m_item = collectibles::Item::of(arguments);
        st_9->setText(m_item.kind);
        st_10->setText(m_item.category);
        st_11->setText(m_item.number);
        mle_1->setText(m_item.name);
        em_1->setValue(Decimal::parse(arguments.value(4)));
        em_2->setDay(Clock::today());
        em_3->setText(Clock::timeOfDay());
        em_4->setValue(em_1->value());
        em_2->setFocus();
    }

    void save()
    {
        if (refusesUnreadable({em_2, em_3, em_4}))
            return;
        if (em_4->valueOrZero() <= 0)
            return showMessage(windowTitle(), "新市价必须大于零!", Icon::Stop);
        const collectibles::Quote quote{m_item, em_2->day(), em_3->digits(), em_4->valueOrZero(), cbx_1->isChecked()};
        if (const auto written = record(sqlca, quote)) {
            for (const StoredRows& stored : *written)
                tellStored(stored);
            showMessage(windowTitle(), "数据保存成功!");
        } else {
            showMessage(windowTitle(), "数据保存失败!", Icon::Stop);
        }
        em_2->setFocus();
    }

    collectibles::Item m_item;
    uo_sle* st_9 = shown<uo_sle>("st_9");         // kind
    uo_sle* st_10 = shown<uo_sle>("st_10");       // category
    uo_sle* st_11 = shown<uo_sle>("st_11");       // number
    ShownLines* mle_1 = add<ShownLines>("mle_1"); // name
    uo_emdec* em_1 = shown<uo_emdec>("em_1");     // present price
    uo_emdate* em_2 = add<uo_emdate>("em_2");     // day of the quote
    TimeInput* em_3 = add<TimeInput>("em_3");     // its time
    uo_emdec* em_4 = add<uo_emdec>("em_4");       // new price
    QCheckBox* cbx_1 = add<QCheckBox>("cbx_1", "同时更新当前市价(&S)");
    nvo_tooltip tooltip;
};

const WindowClass<w_sjhq> windowClass("w_sjhq");

} // namespace
