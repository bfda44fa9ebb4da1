#include "controls/buttons.h"
#include "controls/inputs.h"
#include "functions/dates.h"
#include "functions/messages.h"
#include "functions/settings.h"
#include "functions/windows.h"
#include "runtime/shell/window.h"
#include "runtime/storage/database.h"
#include "runtime/values/clock.h"
#include "windows/rates/interest.h"
#include "windows/rates/tables.h"

namespace {

using namespace rates;

constexpr Day earliestStart{19930301};
const QString noTerm = "00";
const QString flexibleTerm = "DH";

const QMap<QString, QString> termsInWords{
    {noTerm, "(活期)"}, {"01", "(一个月)"}, {"03", "(三个月)"}, {"06", "(半年)"}, {"12", "(一年)"},
    {"24", "(二年)"},   {"36", "(三年)"},   {"60", "(五年)"},   {"96", "(八年)"}, {flexibleTerm, ""},
};

/// The interest calculator.
class w_jslx : public Window {
public:
    w_jslx() : Window(Modal, "计算利息", "ArrangeIcons!")
    {
        const Form inputs{
            {label("st_1", "*储种:"), ddlb_1},
            {label("st_2", "*起息日:"), em_1},
            {label("st_3", "*币种:"), ddlb_2},
            {st_4, em_2},
            {label("st_5", "*存期:"), Row{ddlb_3, growing(st_14)}},
            {label("st_15", "*支取日:"), em_8},
        };
        const Form outputs{
            {label("st_11", "到期日:"), em_3},      {label("st_6", "年利率(%):"), sle_1},
            {label("st_7", "税前到期利息:"), em_4}, {label("st_12", "保值贴补率(%):"), sle_3},
            {label("st_13", "保值贴息:"), em_7},    {label("st_8", "利息税率(%):"), sle_2},
            {label("st_9", "利息税:"), em_5},       {label("st_10", "税后本息合计:"), Row{growing(em_6), pb_1}},
        };
        alignLabels({inputs, outputs});
        layOut(Row{
            growing(Column{Group{group("gb_1", "输入"), inputs}, Group{group("gb_2", "输出"), outputs}}),
            Column{cb_1, add<uo_cb_exit>("cb_2"), stretch},
        });
        setTabOrder({ddlb_1, em_1, ddlb_2, em_2, ddlb_3, em_8, sle_1, em_4, sle_3, sle_2, em_7, em_5, em_6, pb_1, cb_1,
                     control<QWidget>("cb_2")});
        ddlb_3->setColumns(6);
        for (uo_sle* percentage : {sle_1, sle_2, sle_3}) {
            percentage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            percentage->setHoldsNumber();
        }

        on(ddlb_1, &DropDown::chosen, [this] { chooseKind(); });
        on(ddlb_3, &DropDown::chosen, [this] { chooseTerm(); });
        onClick(cb_1, [this] { calculate(); });
    }

private:
    void opened(const Arguments&) override
    {
        f_centerwin(this);
        ddlb_1->setEntries({fixedTermKind, instalmentKind, flexibleKind, demandKind});
        ddlb_2->setEntries(sqlca.distinct("rate", "bi"));
        ddlb_3->setEntries(termsInWords.keys());
        ddlb_1->setText(fixedTermKind);
        ddlb_2->setText(homeCurrency);
        em_1->setDay(Clock::today());
        sle_2->setText(settings::interestTax.readFor(windowTitle()).value_or(QString()));
    }

    QString kind() const { return ddlb_1->text(); }
    QString currency() const { return ddlb_2->text(); }
    QString term() const { return ddlb_3->text(); }
    bool hasMaturity() const { return kind() == fixedTermKind || kind() == instalmentKind; }

    /// A term, and the rates, the maturity and the results that it brought, belong to the kind it was chosen for.
    void chooseKind()
    {
        st_4->setText(kind() == instalmentKind ? "*月存金额:" : "*金额:");
        if (!hasMaturity())
            em_8->setDay(Clock::today());
        ddlb_3->setText({});
        st_14->clear();
        em_3->setDay({});
        sle_1->clear();
        sle_3->clear();
        for (uo_emdec* result : {em_4, em_5, em_6, em_7})
            result->clear();
    }

    /// Only this looks rates up: a later change of kind, currency or dates refreshes nothing.
    void chooseTerm()
    {
        if (hasMaturity()) {
            em_3->setDay(f_iedate(em_1->day(), term()));
            em_8->setDay(em_3->day());
        }
        if (!currency().isEmpty())
            lookUpRate();
        sle_3->setNumber(kind() == fixedTermKind ? subsidyRate(sqlca, em_3->day()) : 0);
        clearPayout();
    }

    void lookUpRate()
    {
        std::optional<TermRates> atStart;
        if (!em_1->day().isNone()) {
            atStart = ratesInForce(sqlca, currency(), kind(), em_1->day());
            sle_1->setNumber(atStart && term() != flexibleTerm ? atStart->of(term().toInt()) : std::nullopt);
            st_14->setText(termsInWords.value(term()));
            if (term() == noTerm)
                em_8->setFocus();
        }

        // The kinds without a term earn what is in force when they are withdrawn.
        const auto showRateAtWithdrawal = [&](const QString& ofKind, int months) {
            const std::optional<TermRates> atEnd = ratesInForce(sqlca, currency(), ofKind, em_8->day());
            sle_1->setNumber(atEnd.value_or(atStart.value_or(TermRates())).of(months));
        };
        if (kind() == flexibleKind && term() == flexibleTerm) {
            st_14->setText("(定活两便)");
            showRateAtWithdrawal(fixedTermKind, flexibleTier(em_1->day(), em_8->day()));
        } else if (kind() == demandKind && term() == noTerm) {
            showRateAtWithdrawal(demandKind, 0);
        }
    }

    Deposit deposit() const
    {
        return {.amount = em_2->valueOrZero(),
                .rate = sle_1->numberOrZero(),
                .months = term().toInt(),
                .start = em_1->day(),
                .maturity = em_3->day(),
                .withdrawal = em_8->day(),
                .demandRate = demandRate(sqlca, currency(), em_8->day()).value_or(0),
                .subsidyRate = earnsSubsidy(currency(), term()) ? sle_3->numberOrZero() : 0,
                .taxPercent = sle_2->numberOrZero()};
    }

    void calculate()
    {
        // The figures of another day or amount are not left beside what now shows.
        if (refusesUnreadable({em_1, em_2, em_8, sle_1, sle_3, sle_2}))
            return clearPayout();
        const Deposit entered = deposit();
        const auto refuse = [](const char* code) { f_msgbox("提示", code, "ex"); };
        const auto askForTerm = [&] {
            refuseEntry(ddlb_3, "没有选好：请在列表中选一个存期。");
            clearPayout();
        };
        if (entered.start < earliestStart)
            return refuse("E02001");
        if (entered.withdrawal < entered.start)
            return refuse("E02011");
        if (term().isEmpty())
            return askForTerm();
        if (entered.rate <= 0)
            return;
        if (kind() == fixedTermKind && currency() != homeCurrency && term() == noTerm)
            return showPayout(foreignWithoutTerm(entered));
        if (hasMaturity() && entered.maturity.isNone())
            return askForTerm();

        static const QMap<QString, Payout (*)(const Deposit&)> rules{{fixedTermKind, fixedTerm},
                                                                     {instalmentKind, byInstalments},
                                                                     {flexibleKind, flexible},
                                                                     {demandKind, onDemand}};
        showPayout(rules[kind()](entered));
    }

    void clearPayout()
    {
        for (uo_emdec* result : {em_4, em_5, em_6, em_7})
            result->clear();
    }

    void showPayout(const Payout& payout)
    {
        em_4->setValue(payout.interest);
        em_7->setValue(kind() == fixedTermKind ? std::optional(payout.subsidy) : std::nullopt);
        em_5->setValue(payout.tax);
        em_6->setValue(payout.total());
    }

    uo_ddlb* ddlb_1 = add<uo_ddlb>("ddlb_1", DropDown::PickedOnly); // kind
    uo_emdate* em_1 = add<uo_emdate>("em_1");                       // start
    uo_ddlb* ddlb_2 = add<uo_ddlb>("ddlb_2", DropDown::PickedOnly); // currency
    QLabel* st_4 = label("st_4", "*金额:");
    uo_emdec* em_2 = add<uo_emdec>("em_2");     // amount
    uo_ddlb* ddlb_3 = add<uo_ddlb>("ddlb_3");   // term
    QLabel* st_14 = label("st_14");             // the term in words
    uo_emdate* em_8 = add<uo_emdate>("em_8");   // withdrawal
    uo_emdate* em_3 = shown<uo_emdate>("em_3"); // maturity
    uo_sle* sle_1 = add<uo_sle>("sle_1");       // rate
    uo_emdec* em_4 = add<uo_emdec>("em_4");     // interest
    uo_sle* sle_3 = add<uo_sle>("sle_3");       // subsidy rate
    uo_emdec* em_7 = add<uo_emdec>("em_7");     // subsidy
    uo_sle* sle_2 = add<uo_sle>("sle_2");       // tax rate
    uo_emdec* em_5 = add<uo_emdec>("em_5");     // tax
    uo_emdec* em_6 = add<uo_emdec>("em_6");     // total
    uo_runcalc* pb_1 = add<uo_runcalc>("pb_1");
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "计算(&C)");
};

const WindowClass<w_jslx> windowClass("w_jslx");

} // namespace
