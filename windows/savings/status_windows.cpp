// Locking an amount, reporting a loss, and freezing.

#include "functions/messages.h"
#include "functions/settings.h"
#include "runtime/storage/database.h"
#include "runtime/values/clock.h"
#include "windows/common/grid_window.h"
#include "windows/records/memos.h"
#include "windows/savings/account_dialog.h"
#include "windows/savings/grids.h"
#include "windows/savings/status.h"

#include <QRadioButton>

namespace {

using savings::Account;

const std::vector bothKinds{savings::Kind::Demand, savings::Kind::FixedTerm};

/// Shows the holder and the balance of the account chosen.
class StatusDialog : public AccountDialog {
protected:
    using AccountDialog::AccountDialog;

    void bankChosen() override { display({}); }

    virtual void display(const std::optional<Account>& account)
    {
        sle_1->setText(account ? account->holder : QString());
        em_2->setValue(account ? std::optional(account->balance) : std::nullopt);
    }

    Account seen() const { return {.key = key(), .holder = sle_1->text(), .balance = em_2->valueOrZero()}; }
    bool isComplete() const { return !em_1->day().isNone() && !ddlb_2->text().isEmpty() && !ddlb_3->text().isEmpty(); }

    uo_emdec* em_2 = shown<uo_emdec>("em_2"); // balance
    uo_sle* sle_1 = shown<uo_sle>("sle_1");   // holder
};

class w_lockamt : public StatusDialog {
public:
    w_lockamt() : StatusDialog({.title = "锁定/解锁定", .entry = DropDown::Typed})
    {
        layOut(Row{
            growing(Form{
                {label("st_1", "储种:"), ddlb_1},
                {label("st_2", "日期:"), em_1},
                {label("st_4", "开户行:"), ddlb_2},
                {label("st_5", "账号:"), ddlb_3},
                {label("st_6", "币种:"), ddlb_4},
                {label("st_8", "余额:"), em_2},
                {label("st_7", "户名:"), sle_1},
                {label("st_3", "*锁定金额:"), em_3},
            }),
            Column{Group(group("gb_1", "选择"), Column{rb_1, add<QRadioButton>("rb_2", "解锁定")}), stretch},
            Column{cb_1, cb_2, stretch},
        });
        rb_1->setChecked(true);
        cb_1->setEnabled(gi_qx == 0);
    }

private:
    void display(const std::optional<Account>& account) override
    {
        StatusDialog::display(account);
        em_3->setValue(account ? std::optional(account->locked) : std::nullopt);
    }

    void load(const std::optional<Account>& account) override
    {
        display(account);
        em_3->setFocus();
        em_3->selectAll();
    }

    /// Unlocking reads no amount.
    QList<TextField*> entries() const override { return {em_1, rb_1->isChecked() ? em_3 : nullptr}; }

    void act() override
    {
        if (!isComplete() || sle_1->text().isEmpty())
            return report(isComplete() ? savings::Failure::NotFound : savings::Failure::NotValid, {}, em_3);
        if (rb_1->isChecked() && !mayLock())
            return;
        const bool isStored = savings::setLock(sqlca, seen(), rb_1->isChecked() ? em_3->valueOrZero() : 0);
        if (isStored)
            tellStored(savings::changedRow(sqlca, seen().key));
        f_msgbox(windowTitle(), isStored ? "E02200" : "E02201", "in");
    }

    bool mayLock()
    {
        if (const Decimal locked = savings::lockedAmount(sqlca, seen()); locked > 0) {
            showMessage("锁定出错", "账户已经锁定!\n\n锁定金额为:" + locked.fixed(), Icon::Stop);
            return false;
        }
        if (em_3->valueOrZero() <= 0) {
            f_dbmsgbox("错误", "E02211", "s");
            em_3->setFocus();
            return false;
        }
        return true;
    }

    uo_emdec* em_3 = add<uo_emdec>("em_3"); // amount to lock
    QRadioButton* rb_1 = add<QRadioButton>("rb_1", "锁定");
};

class w_guasi : public StatusDialog {
public:
    w_guasi() : StatusDialog({.title = "挂失/撤消挂失", .kinds = bothKinds, .listed = savings::Listed::NotClosed})
    {
        layOut(Row{
            growing(Form{
                {label("st_8", "*挂失类型:"), ddlb_type},
                {label("st_1", "*储种:"), ddlb_1},
                {label("st_2", "*日期:"), em_1},
                {label("st_3", "*开户行:"), ddlb_2},
                {label("st_4", "*账号:"), ddlb_3},
                {label("st_5", "币种:"), ddlb_4},
                {label("st_6", "余额:"), em_2},
                {label("st_7", "户名:"), sle_1},
            }),
            Column{cb_1, cb_2, stretch},
        });
        // The buttons are reached by their access keys.
        setTabOrder({ddlb_type, ddlb_1, em_1, ddlb_2, ddlb_3, ddlb_4, em_2, sle_1});
        ddlb_type->addItems({"存折/单正式挂失", "卡正式挂失", "密码正式挂失", "印鉴正式挂失", "存折临时挂失",
                             "卡临时挂失", "密码临时挂失", "印鉴临时挂失", cancellation});
        ddlb_4->setEnabled(false);
        cb_1->setEnabled(false);
    }

private:
    void load(const std::optional<Account>& account) override
    {
        display(account);
        cb_1->setEnabled(true);
    }

    void act() override
    {
        if (!isComplete() || em_2->text().isEmpty())
            return report(savings::Failure::NotValid, {}, ddlb_3);
        const bool cancels = ddlb_type->text() == cancellation;
        // The follow-up of a report is part of it.
        if (!cancels
            && (!settings::lossFollowUpDays.readFor(windowTitle()) || !settings::lossLeadDays.readFor(windowTitle())))
            return;
        if (!savings::setState(sqlca, seen(), cancels ? savings::inOrder : ddlb_type->text()))
            return report(savings::Failure::Account, {.outcome = windowTitle()}, ddlb_3);

        tellStored(savings::changedRow(sqlca, seen().key));
        f_msgbox(windowTitle(), "E02200", "in");
        if (!cancels)
            addFollowUp();
        display({});
        ddlb_3->setText({});
        ddlb_3->setFocus();
    }

    /// A memo to go to the bank and complete the report.
    void addFollowUp() const
    {
        const QDate followUp = Clock::now().date().addDays(settings::lossFollowUpDays.number());
        const int noticeDays = settings::lossLeadDays.number();
        const QString text = QString("%1 %2 %3 %4 余额:%5 的账户已于 %6 办理 %7! %8 需要前往办理手续!账号:%9")
                                 .arg(ddlb_2->text(), sle_1->text(), ddlb_1->text(), ddlb_4->text(), em_2->text(),
                                      em_1->text(), ddlb_type->text(), Day(followUp).text(), ddlb_3->text());
        const QString reminded = followUp.addDays(-noticeDays).toString(Qt::ISODate);
        if (records::addReminder(sqlca, followUp, noticeDays, text))
            showMessage("备忘录", "已加入备忘录成功。\n\n系统将会在 " + reminded + " 提醒!");
        else
            f_dbmsgbox("备忘录", "E02191", "s");
    }

    static inline const QString cancellation = "撤消挂失";
    uo_ddlb* ddlb_type = add<uo_ddlb>("ddlb_type", DropDown::PickedOnly);
};

/// The accounts of one kind, of which only the freeze flag can be changed.
class w_fzn : public GridWindow {
public:
    w_fzn() : GridWindow(Sheet, "冻结/解冻结", "object-locked", d_pbfzn)
    {
        layOut(Column{dw_1, Row{label("st_1", "储种:"), ddlb_1, stretch, cb_1, add<uo_cb_exit>("cb_2")}});
        m_questionTitle = windowTitle();
        for (const savings::Kind kind : bothKinds)
            ddlb_1->addItem(savings::nameOf(kind));
        ddlb_1->setColumns(12);
        cb_1->setEnabled(gi_qx == 0);

        on(ddlb_1, &DropDown::chosen, [this] { chooseKind(); });
        onClick(cb_1, [this] { save(); });
    }

    bool mayClose() override { return gi_qx != 0 || settleChanges(); }

private:
    void opened(const Arguments&) override { dw_1->retrieve(); }

    void save() override
    {
        GridWindow::save();
        tellStored(dw_1->lastSaved());
    }

    /// An account closed, reported lost or posted to elsewhere shows so at once.
    void storedElsewhere(const StoredRows& stored) override
    {
        if (!dw_1->followStoredRows(stored))
            showMessage(windowTitle(), "已保存的数据无法在此显示，请重新查询。\n" + sqlca.takeError(),
                        Icon::Exclamation);
    }

    void chooseKind()
    {
        if (!mayClose())
            return ddlb_1->setText(savings::nameOf(m_kind));
        m_kind = savings::kindNamed(ddlb_1->text());
        dw_1->setDefinition(m_kind == savings::Kind::Demand ? d_pbfzn : d_zzfzn);
        dw_1->retrieve();
    }

    savings::Kind m_kind = savings::Kind::Demand;
    uo_ddlb* ddlb_1 = add<uo_ddlb>("ddlb_1", DropDown::PickedOnly);
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "保存(&S)");
};

const WindowClass<w_lockamt> lockClass("w_lockamt");
const WindowClass<w_guasi> lossClass("w_guasi");
const WindowClass<w_fzn> freezeClass("w_fzn");

} // namespace
