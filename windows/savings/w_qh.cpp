#include "functions/messages.h"
#include "functions/settings.h"
#include "runtime/shell/boxes.h"
#include "runtime/storage/database.h"
#include "runtime/values/clock.h"
#include "windows/rates/tables.h"
#include "windows/savings/account_dialog.h"
#include "windows/savings/closing.h"
#include "windows/savings/settlement.h"

namespace {

using savings::Account;

/// Closes an account of either kind.
class w_qh : public AccountDialog {
public:
    w_qh()
        : AccountDialog({.title = "清户",
                         .action = "确定(&O)",
                         .kinds = {savings::Kind::FixedTerm, savings::Kind::Demand},
                         .entry = DropDown::Typed})
    {
        layOut(Row{
            growing(Form{
                {label("st_1", "*储种:"), ddlb_1, label("st_9", "存期(月):"), ddlb_5},
                {label("st_2", "*清户日期:"), em_1, label("st_10", "年利率(%):"), sle_1},
                {label("st_4", "*开户银行:"), ddlb_2, label("st_11", "税前利息:"), em_5},
                {label("st_5", "*账号:"), ddlb_3, label("st_12", "保值贴补率(%):"), sle_2},
                {label("st_6", "币种:"), ddlb_4, label("st_13", "保值贴息:"), em_6},
                {label("st_3", "余额:"), em_2, label("st_14", "利息税率(%):"), sle_3},
                {label("st_7", "起息日:"), em_3, label("st_15", "利息税:"), em_7},
                {label("st_8", "到期日:"), em_4, label("st_16", "税后本息合计:"), em_8},
                {label("st_17", "户名:"), sle_4, stretch, stretch},
            }),
            Column{cb_1, cb_2, stretch, Row{add<uo_runcalc>("pb_1"), stretch}, cb_3},
        });
        // The tax rate and the buttons are reached by the mouse and by their access keys.
        setTabOrder({ddlb_1, em_1, ddlb_2, ddlb_3, ddlb_5, ddlb_4});
        ddlb_4->setEnabled(false);
        ddlb_5->setEnabled(false);
        sle_3->setMaxLength(5);
        sle_3->setHoldsNumber();
        // A setting that 选项 would refuse leaves the field to be typed (see `act`).
        sle_3->setText(settings::interestTax.checkedText().value_or(QString()));

        on(ddlb_1, &DropDown::chosen, [this] { em_1->setFocus(); });
        onClick(cb_3, [this] { compute(); });
    }

private:
    void load(const std::optional<Account>& found) override
    {
        m_account = found;
        const Account account = found.value_or(Account());
        sle_4->setText(account.holder);
        em_2->setValue(account.balance);
        em_3->setDay(account.valueDate);
        ddlb_5->setText(account.term);
        if (key().kind == savings::Kind::Demand) {
            em_4->setDay(Clock::today());
            sle_1->setNumber(rates::demandRate(sqlca, account.key.currency, em_1->day()).value_or(0));
            sle_2->setNumber(0);
        } else {
            em_4->setDay(account.maturity);
        }
        display({});
        compute();
    }

    void display(const std::optional<rates::Payout>& payout)
    {
        em_5->setValue(payout ? std::optional(payout->interest) : std::nullopt);
        em_6->setValue(payout ? std::optional(payout->subsidy) : std::nullopt);
        em_7->setValue(payout ? std::optional(payout->tax) : std::nullopt);
        em_8->setValue(payout ? std::optional(payout->total()) : std::nullopt);
    }

    /// Whether the form names the account that was loaded, and a day on which it could be closed.
    bool isComplete() const
    {
        // A deposit can mature on a day that its month lacks.
        return m_account && m_account->key == key() && m_account->balance > 0 && !m_account->holder.isEmpty()
               && !em_1->day().isNone() && (em_1->day().isInCalendar() || em_1->day() == m_account->maturity);
    }

    /// Shows what the closing would pay, or why it cannot be worked out.
    QList<TextField*> entries() const override { return {em_1, sle_3}; }

    std::optional<rates::Payout> compute()
    {
        // The figures of another day are not left beside what now shows.
        if (refusesUnreadable(entries())) {
            display({});
            return std::nullopt;
        }
        if (!isComplete()) {
            f_dbmsgbox("错误", "E02053", "s");
            return std::nullopt;
        }
        if (refusesEarlyDate())
            return std::nullopt;
        if (m_account->key.kind == savings::Kind::FixedTerm) {
            sle_1->setNumber(m_account->rate);
            sle_2->setNumber(rates::subsidyRate(sqlca, m_account->maturity));
        }
        const rates::Payout payout = savings::payoutAtClosing(sqlca, *m_account, em_1->day(), sle_3->numberOrZero());
        display(payout);
        return payout;
    }

    /// A closing dated before money that the account holds or draws is valued, before a run or after it, is refused
    /// with that day.
    bool refusesEarlyDate() const
    {
        const Day day = em_1->day();
        bool failed = false;
        const std::optional<Day> later = m_account->key.kind == savings::Kind::Demand
                                             ? savings::valuedAfter(sqlca, *m_account, day, failed)
                                         : day < m_account->valueDate ? std::optional(m_account->valueDate)
                                                                      : std::nullopt;
        if (failed)
            f_dbmsgbox("活期清户", "E02201", "s");
        else if (later)
            showMessage("错误",
                        messageWithCode("E02011") + "\n\n账户中有 " + later->text()
                            + " 起息的款项，清户日期不能早于这一天。",
                        Icon::Stop);
        return failed || later;
    }

    void act() override
    {
        const std::optional<rates::Payout> payout = compute();
        if (!payout)
            return;
        if (sle_3->trimmedText().isEmpty() && !settings::interestTax.readFor(windowTitle()))
            return sle_3->setFocus();
        // The computation reads a rate such as "20%" as 0, and a closing cannot be taken back.
        if (!sle_3->trimmedText().isEmpty() && !Decimal::parse(sle_3->text())) {
            f_dbmsgbox("错误", "E00100", "s");
            return sle_3->setFocus();
        }
        const Titles titles =
            key().kind == savings::Kind::Demand ? Titles{"活期清户", "活期清户"} : Titles{"整整清户", "清户"};
        if (const auto failure = savings::close(sqlca, key(), em_1->day(), *payout, savings::counterStamp()))
            return report(*failure, titles, em_2);

        tellStored(savings::changedRow(sqlca, key()));
        f_msgbox(titles.outcome, "E02200", "in");
        m_account.reset();
        em_2->clear();
        sle_1->clear();
        sle_2->clear();
        em_2->setFocus();
    }

    std::optional<Account> m_account;
    uo_emdec* em_2 = shown<uo_emdec>("em_2");   // balance or principal
    uo_emdate* em_3 = shown<uo_emdate>("em_3"); // value date
    uo_emdate* em_4 = shown<uo_emdate>("em_4"); // maturity
    uo_sle* sle_4 = shown<uo_sle>("sle_4");     // holder
    uo_ddlb* ddlb_5 = add<uo_ddlb>("ddlb_5");   // term
    uo_sle* sle_1 = shown<uo_sle>("sle_1");     // rate
    uo_emdec* em_5 = shown<uo_emdec>("em_5");   // interest
    uo_sle* sle_2 = shown<uo_sle>("sle_2");     // rate of the subsidy
    uo_emdec* em_6 = shown<uo_emdec>("em_6");   // subsidy
    uo_sle* sle_3 = add<uo_sle>("sle_3");       // rate of the tax
    uo_emdec* em_7 = shown<uo_emdec>("em_7");   // tax
    uo_emdec* em_8 = shown<uo_emdec>("em_8");   // total
    uo_commandbutton* cb_3 = add<uo_commandbutton>("cb_3", "计算(&C)");
};

const WindowClass<w_qh> windowClass("w_qh");

} // namespace
