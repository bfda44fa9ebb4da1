#include "windows/savings/account_dialog.h"

#include "functions/messages.h"
#include "functions/settings.h"
#include "functions/windows.h"
#include "runtime/shell/boxes.h"
#include "runtime/storage/database.h"
#include "runtime/values/clock.h"
#include "runtime/values/text.h"

using savings::Failure;

AccountDialog::AccountDialog(const Description& description)
    : Window(Modal, description.title), ddlb_1(add<uo_ddlb>("ddlb_1", DropDown::PickedOnly)),
      em_1(add<uo_emdate>("em_1")), ddlb_2(add<uo_ddlb>("ddlb_2", DropDown::PickedOnly)),
      ddlb_3(add<uo_ddlb>("ddlb_3", description.entry)), ddlb_4(add<uo_ddlb>("ddlb_4", description.entry)),
      cb_1(add<uo_commandbutton>("cb_1", description.action)), cb_2(add<uo_cb_exit>("cb_2")), m_picker(ddlb_2, ddlb_3)
{
    for (const savings::Kind kind : description.kinds)
        ddlb_1->addItem(savings::nameOf(kind));
    em_1->setDay(Clock::today());

    on(ddlb_2, &DropDown::chosen, [this, listed = description.listed] { chooseBank(listed); });
    on(ddlb_3, &DropDown::chosen, [this](int index) { chooseAccount(index); });
    on(ddlb_4, &DropDown::chosen, [this] { chooseCurrency(); });
    onClick(cb_1, [this] {
        if (!refusesUnreadable(entries()))
            act();
    });
}

void AccountDialog::opened(const Arguments&)
{
    f_centerwin(this);
}

savings::Key AccountDialog::key() const
{
    return {savings::kindNamed(ddlb_1->text()), ddlb_2->text(), ddlb_3->text(), ddlb_4->text()};
}

void AccountDialog::chooseBank(savings::Listed listed)
{
    m_picker.listAccounts(key().kind, listed);
    QStringList currencies = ddlb_4->entries();
    for (const savings::Key& account : m_picker.accounts())
        currencies << account.currency;
    currencies.removeDuplicates();
    ddlb_4->setEntries(gbk::sorted(currencies));
    bankChosen();
}

void AccountDialog::chooseAccount(int index)
{
    savings::Key chosen = m_picker.accounts().at(index);
    chosen.kind = key().kind;
    const std::optional<savings::Account> account = savings::find(sqlca, chosen);
    ddlb_4->setText(account ? chosen.currency : QString());
    load(account);
}

void AccountDialog::chooseCurrency()
{
    // The same number in another currency is another account, if the list holds it.
    const savings::Key chosen = key();
    const bool isListed = std::ranges::any_of(m_picker.accounts(), [&](const savings::Key& listed) {
        return listed.number == chosen.number && listed.currency == chosen.currency;
    });
    load(isListed ? savings::find(sqlca, chosen) : std::nullopt);
}

void AccountDialog::report(Failure failure, const Titles& titles, QWidget* amount) const
{
    switch (failure) {
    case Failure::NotValid:
        f_dbmsgbox("错误", "E00100", "s");
        break;
    case Failure::NotFound:
        f_dbmsgbox("错误", "E02053", "s");
        amount->setFocus();
        break;
    case Failure::Frozen:
        f_dbmsgbox("错误", "E02077", "s");
        break;
    case Failure::BalanceTooLow:
        f_msgbox(titles.balanceTooLow, "E02051", "s");
        break;
    case Failure::WholeBalance:
        showMessage(titles.balanceTooLow, "支取金额等于账户余额。\n\n全部余额请以清户支取。", Icon::Stop);
        amount->setFocus();
        break;
    case Failure::Locked: {
        const savings::Account account = savings::find(sqlca, key()).value_or(savings::Account());
        showMessage("账户已锁定",
                    QString("锁定金额为:%1\n\n可用金额为:%2").arg(account.locked.fixed(), account.available().fixed()),
                    Icon::Stop);
        amount->setFocus();
        break;
    }
    case Failure::ValuedLater:
        f_dbmsgbox("错误", "E02011", "s");
        break;
    case Failure::SettlementDaySetting:
        showMessage(titles.outcome, settings::settlementDay.refusal().value_or(QString()), Icon::Stop);
        break;
    default:
        f_dbmsgbox(titles.outcome, "E02201", "s");
    }
}
