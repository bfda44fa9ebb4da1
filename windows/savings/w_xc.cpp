// Paying into a demand deposit, and drawing from one.

#include "functions/messages.h"
#include "runtime/storage/database.h"
#include "windows/rates/tables.h"
#include "windows/savings/account_dialog.h"
#include "windows/savings/postings.h"

namespace {

using namespace savings;

enum class Direction { In, Out };

class MovementDialog : public AccountDialog {
public:
    explicit MovementDialog(Direction direction)
        : AccountDialog({.title = direction == Direction::In ? "续存" : "支取"}), m_draws(direction == Direction::Out)
    {
        std::vector<std::vector<Part>> lines{
            {label("st_1", "*储种:"), ddlb_1},
            {label("st_2", "*起息日:"), em_1},
            {label(m_draws ? "st_10" : "st_9", "摘要:"), sle_3},
            {label(m_draws ? "st_3" : "st_7", "*" + windowTitle() + "金额:"), em_2},
            {label(m_draws ? "st_4" : "st_3", "*开户银行:"), ddlb_2},
            {m_draws ? label("st_5", "*账号:") : label("st_4", "*帐号:"), ddlb_3},
            {label(m_draws ? "st_6" : "st_5", "*币种:"), ddlb_4},
            {label(m_draws ? "st_7" : "st_6", "存折号/卡号:"), sle_1},
            {label("st_8", "户名:"), sle_2},
        };
        if (m_draws) {
            em_3 = shown<uo_emdec>("em_3");
            lines.push_back({label("st_9", "当前余额:"), em_3});
        }
        layOut(Row{growing(Form(lines)), Column{cb_1, cb_2, stretch}});

        ddlb_4->addItem(rates::homeCurrency);
        sle_3->setMaxLength(20);
        sle_3->setText(m_draws ? "取" : "存");
        cb_1->setEnabled(false);
        em_1->setFocus();

        on(em_2, &QLineEdit::textEdited, [this] {
            if (!ddlb_3->text().isEmpty())
                cb_1->setEnabled(true);
        });
    }

private:
    void bankChosen() override
    {
        sle_1->clear();
        sle_2->clear();
    }

    void load(const std::optional<Account>& account) override
    {
        display(account);
        if (em_2->valueOrZero() > 0)
            cb_1->setEnabled(true);
    }

    void display(const std::optional<Account>& account)
    {
        sle_1->setText(account ? account->document : QString());
        sle_2->setText(account ? account->holder : QString());
        if (em_3)
            em_3->setValue(account ? std::optional(account->balance) : std::nullopt);
    }

    std::optional<Failure> post() const
    {
        const Movement movement{key(), em_2->valueOrZero(), em_1->day(), sle_3->trimmedText()};
        if (!m_draws)
            return deposit(sqlca, movement, counterStamp());
        // Each withdrawal needs the account chosen anew, so that a second click draws nothing.
        if (movement.isComplete() && sle_2->text().isEmpty())
            return Failure::NotFound;
        return withdraw(sqlca, movement, counterStamp());
    }

    QList<TextField*> entries() const override { return {em_1, em_2}; }

    void act() override
    {
        const QString title = "活期" + windowTitle();
        if (const std::optional<Failure> failure = post())
            return report(*failure, {title, title}, em_2);
        f_msgbox(title, "E02200", "in");
        display({});
        em_2->clear();
        em_2->setFocus();
    }

    const bool m_draws;
    uo_sle* sle_3 = add<uo_sle>("sle_3");          // entry text
    uo_emdec* em_2 = add<uo_emdec>("em_2", 2, 13); // amount
    uo_sle* sle_1 = shown<uo_sle>("sle_1");        // passbook or card
    uo_sle* sle_2 = shown<uo_sle>("sle_2");        // holder
    uo_emdec* em_3 = nullptr;                      // balance, for a withdrawal
};

const WindowClass<MovementDialog> depositClass("w_xc", Direction::In);
const WindowClass<MovementDialog> withdrawalClass("w_zq", Direction::Out);

} // namespace
