#include "windows/postal/calculator.h"

namespace {

using enum postal::Service;

/// The postage of mail sent abroad, or to Hong Kong, Macao and Taiwan.
class w_gjpg : public PostageCalculator {
public:
    w_gjpg()
        : PostageCalculator({
            .title = "计算国际/港澳台邮件邮费",
            .weight = {"st_7", "sle_1"},
            .declaredValue = {"st_3", "em_1"},
            .postage = {"st_4", "em_2"},
            .insurance = {"st_5", "em_3"},
            .total = {"st_6", "em_4"},
        })
    {
        m_total->setDisplayOnly(false);
        const Form choices{
            {label("st_1", "*地域分类:"), ddlb_1},
            {label("st_2", "*邮件种类:"), ddlb_2},
        };
        const Form amounts(amountLines());
        alignLabels({choices, amounts});
        layOut(Row{
            growing(Column{
                Group(group("gb_2", "业务选择"), choices),
                Group(group("gb_1", "附加业务"),
                      Row{Column{cbx_1, stretch, cbx_2}, Column{cbx_3, stretch, cbx_4}, Column{cbx_5, cbx_6, cbx_7}}),
                Group(group("gb_3", "计算结果"), amounts),
            }),
            Column{cb_1, cb_2, stretch, pb_1},
        });
        ddlb_1->setText(postal::abroad);
        cbx_1->setChecked(true);
        followRegistration();

        on(ddlb_1, &DropDown::chosen, [this] { offer(cbx_5, ddlb_1->text() == postal::abroad); });
        on(ddlb_2, &DropDown::chosen, [this] { chooseMailClass(); });
        onClick(cbx_2, [this] { followRegistration(); });
        onClick(cbx_3, [this] { askForValue(cbx_3->isChecked()); });
    }

private:
    postal::Service mailClass() const { return mailClasses.at(ddlb_2->currentIndex()).second; }

    /// An aerogramme's price includes the flight.
    void chooseMailClass()
    {
        const bool paysForAirmail = mailClass() != LetterCard;
        cbx_1->setEnabled(paysForAirmail);
        cbx_1->setChecked(paysForAirmail);
        askForWeight(mailClass());
    }

    /// Only a registered item can be insured or have a receipt.
    void followRegistration()
    {
        offer(cbx_3, cbx_2->isChecked());
        offer(cbx_4, cbx_2->isChecked());
        askForValue(false);
    }

    postal::Quote quote(qint64 grams, const Decimal& declaredValue) const override
    {
        return postal::quote(postal::InternationalItem{.region = ddlb_1->text(),
                                                       .mailClass = mailClass(),
                                                       .grams = grams,
                                                       .extras = extras(),
                                                       .declaredValue = declaredValue});
    }

    static inline const MailClasses mailClasses{
        {"信函", Letter},    {"明信片", Postcard},          {"航空邮简", LetterCard}, {"印刷品", PrintedMatter},
        {"印刷品专袋", Bag}, {"盲人读物", BlindLiterature}, {"小包", SmallPacket},
    };

    uo_ddlb* ddlb_1 = addList("ddlb_1", QStringList{postal::hongKongMacaoTaiwan, postal::abroad});
    uo_ddlb* ddlb_2 = addList("ddlb_2", mailClasses);
    QCheckBox* cbx_1 = addExtra("cbx_1", "航空", Airmail);
    QCheckBox* cbx_2 = addExtra("cbx_2", "挂号", Registration);
    QCheckBox* cbx_3 = addBox("cbx_3", "保价");
    QCheckBox* cbx_4 = addExtra("cbx_4", "回执", ReturnReceipt);
    QCheckBox* cbx_5 = addExtra("cbx_5", "快递", ExpressDelivery);
    QCheckBox* cbx_6 = addExtra("cbx_6", "存局候领", PosteRestante);
    QCheckBox* cbx_7 = addExtra("cbx_7", "确认投递", Confirmation);
};

const WindowClass<w_gjpg> windowClass("w_gjpg");

} // namespace
