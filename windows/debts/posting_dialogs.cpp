// The two dialogs that post to an open debt: repayment, and the change of its terms.

#include "controls/buttons.h"
#include "controls/inputs.h"
#include "controls/tooltip.h"
#include "functions/messages.h"
#include "functions/windows.h"
#include "runtime/shell/window.h"
#include "runtime/storage/database.h"
#include "runtime/values/clock.h"
#include "windows/debts/loans.h"

namespace {

using debts::Debt;
using debts::Failure;

/// Shows the debt chosen, posts to it, and clears itself for the next.
class DebtDialog : public Window {
protected:
    DebtDialog(const QString& title, DropDown::Entry entry, const QString& interestField)
        : Window(Modal, title), ddlb_1(add<uo_ddlb>("ddlb_1", entry)), m_interest(shown<uo_emdec>(interestField))
    {
        ddlb_1->setColumns(24);
        for (TextField* party : {sle_1, sle_2})
            party->setCharacters(nameCharacters);
        on(ddlb_1, &DropDown::chosen, [this] { choose(); });
        onClick(cb_1, [this] { save(); });
    }

    void layOutBesideButtons(const Form& form) { layOut(Row{growing(form), Column{cb_1, cb_2, stretch}}); }

    void opened(const Arguments&) override
    {
        f_centerwin(this);
        ddlb_1->setEntries(debts::unpaidNumbers(sqlca));
    }

    /// Fills the dialog's own fields from a debt, or empties them. Gives the one that is typed in first.
    virtual QWidget* propose(const std::optional<Debt>& debt) = 0;
    virtual std::optional<Failure> post(const Debt& debt) = 0;
    /// The fields that the posting reads, which must hold values of their kinds: a whole day, a number.
    virtual QList<TextField*> entries() const = 0;

    uo_ddlb* ddlb_1;                            // account number
    uo_emdec* m_interest;                       // still owed
    uo_sle* sle_1 = shown<uo_sle>("sle_1");     // debtor
    uo_sle* sle_2 = shown<uo_sle>("sle_2");     // creditor
    uo_sle* sle_3 = shown<uo_sle>("sle_3");     // currency
    uo_emdec* em_1 = shown<uo_emdec>("em_1");   // principal still owed
    uo_emdate* em_3 = shown<uo_emdate>("em_3"); // day of the loan
    uo_sle* sle_4 = shown<uo_sle>("sle_4");     // term

private:
    void choose() { display(debts::find(sqlca, ddlb_1->entryOrTrimmedText()))->setFocus(); }

    QWidget* display(const std::optional<Debt>& debt)
    {
        m_debt = debt;
        const Debt values = debt.value_or(Debt());
        sle_1->setText(values.debtor);
        sle_2->setText(values.creditor);
        sle_3->setText(values.currency);
        em_3->setDay(values.lent);
        sle_4->setText(debt ? QString::number(debt->months) : QString());
        em_1->setValue(debt ? std::optional(debt->principal) : std::nullopt);
        m_interest->setValue(debt ? std::optional(debt->interest) : std::nullopt);
        return propose(debt);
    }

    void save()
    {
        // A number typed over the one chosen must not be posted to with another debt's figures in view.
        const bool isShown = m_debt && m_debt->number == ddlb_1->entryOrTrimmedText();
        if (refusesUnreadable(entries()))
            return;
        if (const std::optional<Failure> failure = isShown ? post(*m_debt) : Failure::NotValid)
            return report(*failure);
        f_msgbox(windowTitle(), "E03120", "in");
        display({});
        ddlb_1->setFocus();
    }

    void report(Failure failure) const
    {
        static const QMap<Failure, QString> refusals{
            {Failure::NotValid, "E00100"}, {Failure::TooMuchPrincipal, "E03131"}, {Failure::TooMuchInterest, "E03132"}};
        if (refusals.contains(failure))
            f_msgbox(windowTitle(), refusals[failure], "s");
        else
            f_dbmsgbox(failure == Failure::PrincipalMovement ? "还本" : windowTitle(), "E03121", "s");
    }

    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "保存(&S)");
    uo_cb_exit* cb_2 = add<uo_cb_exit>("cb_2");
    std::optional<Debt> m_debt;
};

class w_hk : public DebtDialog {
public:
    w_hk() : DebtDialog("还款", DropDown::Typed, "em_6")
    {
        layOutBesideButtons(Form{
            {label("st_1", "账号:"), ddlb_1},
            {label("st_2", "借款人:"), sle_1},
            {label("st_3", "债权人:"), sle_2},
            {label("st_4", "币别:"), sle_3},
            {label("st_5", "余额:"), em_1},
            {label("st_9", "约定利息:"), m_interest},
            {label("st_8", "借款日:"), em_3},
            {label("st_6", "期限(月):"), sle_4},
            {label("st_7", "到期日:"), em_2},
            {label("st_12", "交易日期:"), em_7},
            {label("st_10", "*本次还款:"), em_4},
            {label("st_11", "*本次还息:"), em_5},
        });
        em_7->setDay(Clock::today());
    }

private:
    QWidget* propose(const std::optional<Debt>& debt) override
    {
        em_2->setDay(debt ? debt->maturity : Day());
        em_4->setValue(em_1->value());
        em_5->setValue(m_interest->value());
        return em_7;
    }
    QList<TextField*> entries() const override { return {em_7, em_4, em_5}; }

    std::optional<Failure> post(const Debt& debt) override
    {
        if ((!em_4->value() && !em_5->value()) || em_4->holdsNoNumber() || em_5->holdsNoNumber())
            return Failure::NotValid;
        return debts::repay(sqlca, debt, {em_7->day(), em_4->valueOrZero(), em_5->valueOrZero()}, Stamp::now());
    }

    uo_emdate* em_2 = shown<uo_emdate>("em_2"); // maturity
    uo_emdate* em_7 = add<uo_emdate>("em_7");   // day of the repayment
    uo_emdec* em_4 = add<uo_emdec>("em_4");     // principal repaid
    uo_emdec* em_5 = add<uo_emdec>("em_5");     // interest paid
};

class w_updqx : public DebtDialog {
public:
    w_updqx() : DebtDialog("延期/变更利息", DropDown::PickedOnly, "em_2")
    {
        layOutBesideButtons(Form{
            {label("st_1", "*账号:"), ddlb_1},
            {label("st_2", "借款人:"), sle_1},
            {label("st_3", "债权人:"), sle_2},
            {label("st_4", "币别:"), sle_3},
            {label("st_5", "余额:"), em_1},
            {label("st_6", "原利息总额:"), m_interest},
            {label("st_7", "借款日:"), em_3},
            {label("st_8", "期限(月):"), sle_4},
            {label("st_9", "*到期日:"), em_4},
            {label("st_10", "*新利息总额:"), em_5},
        });
        tooltip.addtool(ddlb_1, "选择一个账号修改新的到期日和新的利息总额");
        selectAllOnFocus(em_5);
    }

private:
    QWidget* propose(const std::optional<Debt>& debt) override
    {
        em_4->setDay(debt ? debt->maturity : Day());
        em_5->setValue(m_interest->value());
        return em_4;
    }
    QList<TextField*> entries() const override { return {em_4, em_5}; }

    std::optional<Failure> post(const Debt& debt) override
    {
        if (em_5->holdsNoNumber())
            return Failure::NotValid;
        return debts::changeTerms(sqlca, debt, {em_4->day(), em_5->valueOrZero()}, Stamp::now());
    }

    uo_emdate* em_4 = add<uo_emdate>("em_4"); // new maturity
    uo_emdec* em_5 = add<uo_emdec>("em_5");   // new interest
    nvo_tooltip tooltip;
};

const WindowClass<w_hk> repaymentClass("w_hk");
const WindowClass<w_updqx> newTermsClass("w_updqx");

} // namespace
