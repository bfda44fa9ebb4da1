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
#include "runtime/values/text.h"
#include "windows/rates/tables.h"
#include "windows/records/memos.h"
#include "windows/savings/postings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

namespace {

using savings::Failure;
using savings::Opening;
using savings::Safeguard;

constexpr Setting lastBank{"last", "obank"};
constexpr Setting lastIdentityNumber{"last", "cerno"};
constexpr Setting lastIdentityType{"last", "certype"};

/// The typed bank and document are offered again at the next opening. Nothing depends on that succeeding.
void rememberChoices(const Opening& opening)
{
    const std::tuple<QString, QString, Setting> choices[]{
        {savings::bankList, opening.key.bank, lastBank},
        {savings::documentNumberList, opening.identityNumber, lastIdentityNumber},
        {savings::documentTypeList, opening.identityType, lastIdentityType},
    };
    for (const auto& [list, value, setting] : choices) {
        savings::addToPickList(sqlca, list, value);
        setting.write(value);
    }
}

/// Opens a demand or a fixed-term deposit.
class w_kh : public Window {
public:
    w_kh() : Window(Modal, "储蓄账户开户")
    {
        arrange();
        for (QLineEdit* field :
             std::initializer_list<QLineEdit*>{sle_1, sle_99, sle_100, ddlb_5->lineEdit(), ddlb_7->lineEdit(),
                                               ddlb_14->lineEdit(), ddlb_15->lineEdit()})
            field->setMaxLength(20);
        sle_10->setMaxLength(3);
        for (TextField* number : {sle_6, sle_8, sle_10})
            number->setHoldsNumber();
        sle_99->setEchoMode(QLineEdit::Password);
        sle_100->setEchoMode(QLineEdit::Password);
        em_3->clear();
        cbx_1->setChecked(true);
        cb_1->setEnabled(false);

        on(ddlb_1, &DropDown::chosen, [this] { chooseKind(); });
        on(ddlb_2, &DropDown::chosen, [this] { sle_1->setFocus(); });
        on(ddlb_7, &DropDown::chosen, [this] { chooseTerm(); });
        on(&m_safeguards, &QButtonGroup::idClicked, [this] { chooseSafeguard(); });
        on(cbx_1, &QCheckBox::toggled, [this](bool reminds) { sle_33->setEnabled(reminds); });
        onFocus(sle_6, [this] { cb_1->setEnabled(cb_1->isEnabled() || !isFixedTerm()); });
        onFocus(sle_8, [this] { preview(); });
        onClick(cb_3, [this] { preview(); });
        onClick(cb_1, [this] { save(); });
    }

private:
    void arrange()
    {
        const auto safeguard = [this](const QString& name, const QString& text, Safeguard value) {
            auto* button = add<QRadioButton>(name, text);
            button->setChecked(value == Safeguard::Password);
            m_safeguards.addButton(button, static_cast<int>(value));
            return button;
        };
        const Form account{
            {label("st_1", "*储种:"), ddlb_1},
            {label("st_2", "*开户银行:"), ddlb_2},
            {label("st_16", "*户名:"), sle_1},
            {label("st_3", "开户日:"), Row{em_1, growing(label("st_19", "(YYYYMMDD)"))}},
            {label("st_4", "*起息日:"), Row{em_2, growing(label("st_20", "(YYYYMMDD)"))}},
            {label("st_13", "*银行账号:"), sle_13},
            {label("st_5", "*币种:"), ddlb_5},
            {label("st_6", "*金额:"), sle_6},
            {label("st_7", "*存期(月):"), Row{ddlb_7, growing(st_17)}},
            {label("st_8", "年利率(%):"), sle_8},
        };
        const Form safeguards{
            {safeguard("rb_1", "取款密码:", Safeguard::Password), sle_99},
            {label("st_23", "查询密码:"), sle_100},
            {safeguard("rb_3", "指纹", Safeguard::Fingerprint), stretch},
            {safeguard("rb_2", "印鉴", Safeguard::Seal), stretch},
            {safeguard("rb_4", "无标志", Safeguard::None), stretch},
        };
        const Form yield{
            {label("st_9", "到期利息(税前):"), Row{growing(sle_9), add<uo_runcalc>("pb_1"), cb_3}},
            {label("st_10", "利息税率(%):"), sle_10},
            {label("st_11", "利息税:"), sle_11},
            {label("st_12", "本息合计(税后):"), sle_12},
            {label("st_21", "到期日:"), em_3},
            {label("st_14", "证件种类:"), ddlb_14},
            {label("st_15", "证件号码:"), ddlb_15},
            {label("st_18", "存单(折)号/卡号:"), sle_2},
            {stretch, Row{cbx_1, sle_33, label("st_22", "天提醒"), stretch}},
        };
        layOut(Column{
            Row{growing(account), Column{Group(group("gb_1", "密印标志"), safeguards), stretch},
                growing(Column{yield, stretch})},
            Buttons{cb_1, cb_2},
        });
        setTabOrder({ddlb_1, ddlb_2, sle_1, sle_99, sle_100, sle_13, sle_6, ddlb_7, sle_8, sle_9, sle_10, sle_11,
                     sle_12, ddlb_14, ddlb_15, sle_2, sle_33, cb_1, cb_2});
        ddlb_2->setCharacters(nameCharacters);
        sle_13->setColumns(24);
        ddlb_7->setColumns(6);
        for (TextField* field : {sle_99, sle_100})
            field->setColumns(10);
        sle_9->setColumns(14);
        sle_33->setColumns(4);
        sle_33->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void opened(const Arguments&) override
    {
        f_centerwin(this);
        ddlb_1->setEntries({rates::demandKind, rates::fixedTermKind});
        ddlb_2->setEntries(savings::pickList(sqlca, savings::bankList));
        ddlb_5->setEntries(sqlca.distinct("wh", "bi"));
        ddlb_7->setEntries({"01", "03", "06", "12", "24", "36", "60"});
        ddlb_14->setEntries(gbk::sorted(savings::pickList(sqlca, savings::documentTypeList)));
        ddlb_15->setEntries(gbk::sorted(savings::pickList(sqlca, savings::documentNumberList)));

        ddlb_1->setText(rates::fixedTermKind);
        ddlb_2->setText(lastBank.text());
        ddlb_5->setText(rates::homeCurrency);
        ddlb_14->setText(lastIdentityType.text());
        ddlb_15->setText(lastIdentityNumber.text());
        em_1->setDay(Clock::today());
        em_2->setDay(Clock::today());
        sle_10->setText(settings::interestTax.readFor(windowTitle()).value_or(QString()));
        sle_33->setText(settings::maturityLeadDays.readFor(windowTitle()).value_or(QString()));
        ddlb_2->setFocus();
    }

    bool isFixedTerm() const { return ddlb_1->text() == rates::fixedTermKind; }

    void chooseKind()
    {
        for (QWidget* control : QWidgetList{ddlb_7, sle_8, sle_9, sle_10, sle_11, sle_12, cb_3, em_3, cbx_1})
            control->setEnabled(isFixedTerm());
        sle_33->setEnabled(isFixedTerm() && cbx_1->isChecked());
        if (!isFixedTerm()) {
            sle_8->clear();
            st_17->clear();
        }
        ddlb_2->setFocus();
    }

    void chooseTerm()
    {
        if (!ddlb_5->text().isEmpty()) {
            sle_8->setNumber(
                rates::rateInForce(sqlca, ddlb_5->text(), ddlb_1->text(), ddlb_7->text().toInt(), em_2->day()));
            st_17->setText(termInWords(ddlb_7->text()));
        }
        sle_8->setFocus();
        cb_1->setEnabled(true);
    }

    void chooseSafeguard()
    {
        const bool hasPassword = m_safeguards.checkedId() == static_cast<int>(Safeguard::Password);
        for (QLineEdit* field : {sle_99, sle_100}) {
            field->setEnabled(hasPassword);
            if (!hasPassword)
                field->clear();
        }
        if (hasPassword)
            sle_99->setFocus();
    }

    void preview()
    {
        const Opening opening = entered();
        const rates::Payout payout = opening.expectedPayout(sle_10->numberOrZero());
        sle_9->setText(payout.interest.fixed());
        sle_11->setText(payout.tax.fixed());
        sle_12->setText(payout.total().fixed());
        em_3->setDay(opening.maturity());
    }

    Opening entered() const
    {
        return {.key = {savings::kindNamed(ddlb_1->text()), ddlb_2->trimmedText(), sle_13->trimmedText(),
                        ddlb_5->trimmedText()},
                .holder = sle_1->trimmedText(),
                .amount = sle_6->numberOrZero().rounded(2),
                .opened = em_1->day(),
                .valueDate = em_2->day(),
                .document = sle_2->trimmedText(),
                .identityType = ddlb_14->trimmedText(),
                .identityNumber = ddlb_15->trimmedText(),
                .safeguard = static_cast<Safeguard>(m_safeguards.checkedId()),
                .withdrawalPassword = sle_99->trimmedText(),
                .queryPassword = sle_100->trimmedText(),
                .term = ddlb_7->trimmedText(),
                .rate = sle_8->numberOrZero()};
    }

    bool reminds() const { return isFixedTerm() && cbx_1->isChecked(); }

    /// Says what is wrong with the form, if anything is.
    bool check(const Opening& opening)
    {
        if (refusesUnreadable({em_1, em_2, sle_6, isFixedTerm() ? sle_8 : nullptr, reminds() ? sle_33 : nullptr}))
            return false;
        if (!opening.isComplete() || !Decimal::parse(sle_6->text()) || (reminds() && !sle_33->count())) {
            f_msgbox("开户", "E00100", "s");
        } else if (isFixedTerm() && sle_6->numberOrZero() < 0.01_d) {
            showMessage(windowTitle(), "整存整取开户金额必须大于零", Icon::Stop);
        } else if (isFixedTerm() && !Decimal::parse(sle_8->text())) {
            f_msgbox("开户", "E02101", "s");
            sle_8->setFocus();
        } else {
            return true;
        }
        return false;
    }

    void save()
    {
        const Opening opening = entered();
        if (!check(opening))
            return;

        const QString title = ddlb_1->text() + "开户";
        const std::optional<Failure> failure = savings::open(sqlca, opening, savings::counterStamp());
        if (failure == Failure::NumberTaken) {
            f_dbmsgbox(title, "E02202", "s");
            return;
        }
        if (failure == Failure::SettlementDaySetting)
            return showMessage(title, settings::settlementDay.refusal().value_or(QString()), Icon::Stop);
        if (failure == Failure::Account && !isFixedTerm()) {
            f_dbmsgbox("活期主档", "E02091", "s");
            return;
        }

        if (failure)
            f_dbmsgbox(isFixedTerm() ? title : "活期明细", "E02091", "s");
        else
            f_msgbox(title, "E02090", "in");
        if (!failure && reminds())
            addReminder(opening);
        if (!failure && !isFixedTerm())
            warnOfMissingDemandRate(title, opening.key.currency);
        rememberChoices(opening);
    }

    /// The yearly run settles every demand account at its currency's rate in force, and stops for all of them while
    /// one currency has none: the account is open, but the user must know that before the settlement day.
    static void warnOfMissingDemandRate(const QString& title, const QString& currency)
    {
        if (rates::demandRate(sqlca, currency, Clock::today()))
            return;
        showMessage(title,
                    "利率表中没有" + currency
                        + "的活期利率。\n\n活期结息要用每个币种的活期利率，缺少其中一个，"
                          "所有活期账户都不能结息。请在 管理 > 利率 中补充"
                        + currency + "的活期利率。",
                    Icon::Exclamation);
    }

    void addReminder(const Opening& opening) const
    {
        const QDate maturity = opening.maturity().toDateWithinMonth();
        const qint64 noticeDays = sle_33->count().value_or(0);
        // What is stored is due, also where the rate was changed after the preview.
        const rates::Payout due = opening.expectedPayout(sle_10->numberOrZero());
        const QString text = QString("%1 %2 %3 %4 %5 %6 元到期! 税后本息合计:%7")
                                 .arg(maturity.toString(Qt::ISODate), opening.key.bank, opening.holder, ddlb_1->text(),
                                      opening.key.currency, opening.amount.fixed(), due.total().fixed());
        if (records::addReminder(sqlca, maturity, noticeDays, text))
            showMessage("备忘录", QString("已加入备忘录成功。\n\n系统将会在到期前 %1 天提醒!").arg(noticeDays));
        else
            f_dbmsgbox("备忘录", "E02191", "s");
    }

    uo_ddlb* ddlb_1 = add<uo_ddlb>("ddlb_1", DropDown::PickedOnly); // kind
    uo_ddlb* ddlb_2 = add<uo_ddlb>("ddlb_2");                       // bank
    uo_sle* sle_1 = add<uo_sle>("sle_1");                           // holder
    uo_emdate* em_1 = add<uo_emdate>("em_1");                       // day of the opening
    uo_emdate* em_2 = add<uo_emdate>("em_2");                       // value date
    uo_sle* sle_13 = add<uo_sle>("sle_13");                         // account number
    uo_ddlb* ddlb_5 = add<uo_ddlb>("ddlb_5");                       // currency
    uo_sle* sle_6 = add<uo_sle>("sle_6");                           // amount
    uo_ddlb* ddlb_7 = add<uo_ddlb>("ddlb_7");                       // term in months
    QLabel* st_17 = label("st_17");                                 // the term in words
    uo_sle* sle_8 = add<uo_sle>("sle_8");                           // rate

    QButtonGroup m_safeguards;
    uo_sle* sle_99 = add<uo_sle>("sle_99");   // withdrawal password
    uo_sle* sle_100 = add<uo_sle>("sle_100"); // query password

    uo_sle* sle_9 = add<uo_sle>("sle_9");                 // interest
    uo_sle* sle_10 = add<uo_sle>("sle_10");               // rate of the tax
    uo_sle* sle_11 = add<uo_sle>("sle_11");               // tax
    uo_sle* sle_12 = add<uo_sle>("sle_12");               // total
    uo_emdate* em_3 = add<uo_emdate>("em_3");             // maturity
    uo_ddlb* ddlb_14 = add<uo_ddlb>("ddlb_14");           // type of the identity document
    uo_ddlb* ddlb_15 = add<uo_ddlb>("ddlb_15");           // its number
    uo_sle* sle_2 = add<uo_sle>("sle_2");                 // passbook, certificate or card
    QCheckBox* cbx_1 = add<QCheckBox>("cbx_1", "到期前"); // whether to remind
    uo_sle* sle_33 = add<uo_sle>("sle_33");               // days of notice

    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "保存(&S)");
    uo_cb_exit* cb_2 = add<uo_cb_exit>("cb_2");
    uo_commandbutton* cb_3 = add<uo_commandbutton>("cb_3", "计算(&C)");
};

const WindowClass<w_kh> windowClass("w_kh");

} // namespace
