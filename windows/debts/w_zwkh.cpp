#include "controls/buttons.h"
#include "controls/inputs.h"
#include "functions/dates.h"
#include "functions/messages.h"
#include "functions/settings.h"
#include "functions/windows.h"
#include "runtime/shell/boxes.h"
#include "runtime/shell/window.h"
#include "runtime/storage/database.h"
#include "runtime/values/clock.h"
#include "windows/debts/loans.h"

#include <QCheckBox>

namespace {

using debts::Failure;

void report(Failure failure)
{
    static const QMap<Failure, std::pair<QString, QString>> titlesAndCodes{
        {Failure::NumberTaken, {"开户", "E03101"}},          {Failure::SameParties, {"错误", "E03111"}},
        {Failure::Account, {"债务主档", "E03091"}},          {Failure::PrincipalMovement, {"债务开户", "E03091"}},
        {Failure::InterestMovement, {"债务明细", "E02091"}},
    };
    if (failure == Failure::NotValid)
        f_msgbox("开户", "E00100", "s");
    else
        f_dbmsgbox(titlesAndCodes[failure].first, titlesAndCodes[failure].second, "s");
}

/// Opens a debt.
class w_zwkh : public Window {
public:
    w_zwkh() : Window(Modal, "债务开户")
    {
        layOut(Row{
            growing(Form{
                {label("st_1", "*账号:"), sle_1},
                {label("st_2", "*借款日:"), em_1},
                {label("st_3", "*借款债务人:"), ddlb_1},
                {label("st_10", "*债权人:"), ddlb_2},
                {label("st_4", "*币别:"), ddlb_3},
                {label("st_5", "*金额:"), em_2},
                {label("st_6", "*期限(月):"), Row{ddlb_4, growing(st_12)}},
                {label("st_7", "年利率(%):"), em_3},
                {label("st_8", "约定利息金额:"), Row{growing(em_4), add<uo_runcalc>("pb_1")}},
                {label("st_9", "单据编号:"), sle_3},
                {label("st_11", "到期日:"), em_5},
                {stretch, Row{cbx_1, sle_4, label("st_13", "天提醒"), stretch}},
            }),
            Column{cb_1, cb_2, stretch},
        });
        // The buttons are reached by their access keys.
        setTabOrder({sle_1, em_1, ddlb_1, ddlb_2, ddlb_3, em_2, ddlb_4, em_3, em_4, sle_3, em_5, sle_4});
        sle_1->setMaxLength(20);
        sle_1->setColumns(28);
        for (DropDown* party : {ddlb_1, ddlb_2})
            party->setCharacters(nameCharacters);
        ddlb_4->setColumns(6);
        sle_4->setColumns(4);
        sle_4->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        cbx_1->setChecked(true);

        selectAllOnFocus(sle_1);
        selectAllOnFocus(sle_4);
        on(ddlb_2, &DropDown::chosen, [this] { em_2->setFocus(); });
        on(ddlb_4, &DropDown::chosen, [this] { chooseTerm(); });
        onLeave(em_3, [this] { proposeInterest(); });
        on(cbx_1, &QCheckBox::toggled, [this](bool reminds) { sle_4->setEnabled(reminds); });
        onClick(cb_1, [this] { save(); });
    }

private:
    void opened(const Arguments&) override
    {
        f_centerwin(this);
        const QStringList contacts = sqlca.distinct("tel", "name");
        ddlb_1->setEntries(contacts);
        ddlb_2->setEntries(contacts);
        ddlb_3->setEntries(
            sqlca.select("select trim(bi, ' ') from wh group by trim(bi, ' ') order by min(rowid)").texts());
        ddlb_4->setEntries({"00", "01", "02", "03", "06", "09", "12", "24", "36", "60", "96"});

        sle_1->setText(Clock::today().text() + "-0001");
        em_1->setDay(Clock::today());
        ddlb_3->setText("人民币");
        ddlb_4->setText(settings::loanTerm.readFor(windowTitle()).value_or(QString()));
        em_5->setDay(f_iedate(em_1->day(), ddlb_4->text()));
        sle_4->setText(settings::loanLeadDays.readFor(windowTitle()).value_or(QString()));
    }

    void chooseTerm()
    {
        em_5->setDay(f_iedate(em_1->day(), ddlb_4->text()));
        st_12->setText(termInWords(ddlb_4->text()));
    }

    void proposeInterest()
    {
        em_4->setValue(debts::agreedInterest(em_2->valueOrZero(), em_3->valueOrZero(), ddlb_4->text().toLongLong()));
    }

    /// Nothing if a field that takes a number holds something else.
    std::optional<debts::Debt> debt() const
    {
        bool hasTerm = false;
        const qint64 months = ddlb_4->text().toLongLong(&hasTerm);
        if (!hasTerm || !em_2->value() || em_3->holdsNoNumber() || em_4->holdsNoNumber())
            return std::nullopt;
        // The number, the parties and the currency are what debts are found and totalled by: no blank at their edges
        // makes a second one that reads the same.
        return debts::Debt{.number = sle_1->trimmedText(),
                           .debtor = ddlb_1->trimmedText(),
                           .creditor = ddlb_2->trimmedText(),
                           .currency = ddlb_3->trimmedText(),
                           .principal = em_2->valueOrZero(),
                           .interest = em_4->valueOrZero(),
                           .rate = em_3->valueOrZero(),
                           .lent = em_1->day(),
                           .months = months,
                           .maturity = em_5->day(),
                           .document = sle_3->text()};
    }

    void save()
    {
        // Alt+S, unlike a click, does not leave the rate field, and the debt would be opened without its interest.
        cb_1->setFocus();
        const std::optional<debts::Debt> entered = debt();
        const std::optional<qint64> noticeDays = sle_4->count();
        if (refusesUnreadable({em_1, em_2, em_3, em_4, em_5}))
            return;
        if (!entered || (cbx_1->isChecked() && !noticeDays))
            return report(Failure::NotValid);
        if (const std::optional<Failure> failure = debts::open(sqlca, *entered, Stamp::now()))
            return report(*failure);

        f_msgbox("债务开户", "E02090", "in");
        ddlb_1->setText({});
        ddlb_2->setText({});
        for (QLineEdit* field : std::initializer_list<QLineEdit*>{em_2, em_3, em_4, sle_3})
            field->clear();

        if (!cbx_1->isChecked())
            return;
        if (debts::addReminder(sqlca, *entered, *noticeDays))
            showMessage("备忘录", QString("加入备忘录成功。\n\n系统将会在到期前 %1 天提醒!").arg(*noticeDays));
        else
            f_dbmsgbox("备忘录", "E02191", "s");
    }

    uo_sle* sle_1 = add<uo_sle>("sle_1");                 // account number
    uo_emdate* em_1 = add<uo_emdate>("em_1");             // day of the loan
    uo_ddlb* ddlb_1 = add<uo_ddlb>("ddlb_1");             // debtor
    uo_ddlb* ddlb_2 = add<uo_ddlb>("ddlb_2");             // creditor
    uo_ddlb* ddlb_3 = add<uo_ddlb>("ddlb_3");             // currency
    uo_emdec* em_2 = add<uo_emdec>("em_2");               // amount
    uo_ddlb* ddlb_4 = add<uo_ddlb>("ddlb_4");             // term in months
    QLabel* st_12 = label("st_12");                       // the term in words
    uo_emdec* em_3 = add<uo_emdec>("em_3");               // rate
    uo_emdec* em_4 = add<uo_emdec>("em_4");               // agreed interest
    uo_sle* sle_3 = add<uo_sle>("sle_3");                 // document number
    uo_emdate* em_5 = add<uo_emdate>("em_5");             // maturity
    QCheckBox* cbx_1 = add<QCheckBox>("cbx_1", "到期前"); // whether to remind
    uo_sle* sle_4 = add<uo_sle>("sle_4");                 // days of notice
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "保存(&S)");
    uo_cb_exit* cb_2 = add<uo_cb_exit>("cb_2");
};

const WindowClass<w_zwkh> windowClass("w_zwkh");

} // namespace
