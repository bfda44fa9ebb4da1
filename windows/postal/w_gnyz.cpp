#include "functions/settings.h"
#include "windows/postal/calculator.h"

namespace {

using enum postal::Service;

/// The postage of mail within the mainland.
class w_gnyz : public PostageCalculator {
public:
    w_gnyz()
        : PostageCalculator({
            .title = "计算大陆邮件邮费",
            .weight = {"st_4", "em_1"},
            .declaredValue = {"st_5", "em_2"},
            .postage = {"st_6", "em_3"},
            .insurance = {"st_7", "em_4"},
            .total = {"st_8", "em_5"},
            .takesZeroGrams = false,
        })
    {
        const Form choices{
            {label("st_1", "*地域分类:"), addList("ddlb_1", QStringList{postal::mainland})},
            {label("st_2", "*邮件种类:"), ddlb_2},
            {label("st_3", "*本外埠:"), ddlb_3},
        };
        const Form amounts(amountLines());
        alignLabels({choices, amounts});
        layOut(Row{
            growing(Column{
                Group(group("gb_2", "业务选择"), choices),
                Group(group("gb_1", "附加业务"), Row{Column{cbx_1, cbx_2}, Column{cbx_3, cbx_4}}),
                Group(group("gb_3", "计算结果"), amounts),
            }),
            Column{cb_1, cb_2, stretch, addNote(), stretch, addTrackingLink(), pb_1},
        });
        offerInsuranceAndReceipt(false);

        on(ddlb_2, &DropDown::chosen, [this] { chooseMailClass(); });
        on(ddlb_3, &DropDown::chosen, [this] { m_weight->setFocus(); });
        onClick(cbx_1, [this] { offerInsuranceAndReceipt(cbx_1->isChecked()); });
        onClick(cbx_3, [this] { askForValue(cbx_3->isChecked()); });
    }

private:
    QLabel* addNote()
    {
        QLabel* mle_1 = label("mle_1", "自2003-8-30起，国内特快专递邮件计费单位改为500克，重量超过500克的，"
                                       "按空间距离远近分区计费。因此，实际邮费以邮局计算为准。");
        mle_1->setWordWrap(true);
        mle_1->setFixedWidth(10 * fontMetrics().horizontalAdvance(u'汉'));
        return mle_1;
    }

    Link* addTrackingLink()
    {
        auto* shl_1 = add<Link>("shl_1", "查询EMS邮件(&Q)");
        shl_1->followAddress([] { return settings::emsPage.checkedText().value_or(QString()); });
        shl_1->setBuddy(m_weight);
        shl_1->setFocusPolicy(Qt::ClickFocus);
        onFocus(shl_1, [this] { m_weight->setFocus(); });
        return shl_1;
    }

    postal::Service mailClass() const { return mailClasses.at(ddlb_2->currentIndex()).second; }

    /// Express mail is never registered, yet can be insured and have a receipt.
    void chooseMailClass()
    {
        const bool isExpress = mailClass() == DomesticExpress;
        offer(cbx_1, !isExpress);
        offerInsuranceAndReceipt(isExpress);
        askForWeight(mailClass());
        if (mailClass() == Letter || mailClass() == PrintedMatter || mailClass() == BlindLiterature)
            clearResults();
    }

    void offerInsuranceAndReceipt(bool available)
    {
        offer(cbx_3, available);
        offer(cbx_4, available);
        askForValue(false);
    }

    postal::Quote quote(qint64 grams, const Decimal& declaredValue) const override
    {
        return postal::quote(postal::DomesticItem{.mailClass = mailClass(),
                                                  .grams = grams,
                                                  .isLocal = ddlb_3->text() == "本埠",
                                                  .extras = extras(),
                                                  .declaredValue = declaredValue});
    }

    static inline const MailClasses mailClasses{
        {"信函", Letter},          {"明信片", Postcard},          {"邮简", LetterCard},
        {"印刷品", PrintedMatter}, {"盲人读物", BlindLiterature}, {"特快专递", DomesticExpress},
    };

    uo_ddlb* ddlb_2 = addList("ddlb_2", mailClasses);
    uo_ddlb* ddlb_3 = addList("ddlb_3", QStringList{"外埠", "本埠"});
    QCheckBox* cbx_1 = addExtra("cbx_1", "挂号", Registration);
    QCheckBox* cbx_2 = addExtra("cbx_2", "存局候领", PosteRestante);
    QCheckBox* cbx_3 = addBox("cbx_3", "保价");
    QCheckBox* cbx_4 = addExtra("cbx_4", "回执", ReturnReceipt);
};

const WindowClass<w_gnyz> windowClass("w_gnyz");

} // namespace
