#pragma once

#include "controls/buttons.h"
#include "controls/inputs.h"
#include "runtime/shell/window.h"
#include "windows/savings/account_picker.h"

/// A dialog in which the user picks a kind of deposit, a bank and an account, and then does something to it.
class AccountDialog : public Window {
protected:
    struct Description {
        QString title;
        QString action = "保存(&S)";
        /// The first is preselected.
        std::vector<savings::Kind> kinds{savings::Kind::Demand};
        savings::Listed listed = savings::Listed::InOrder;
        /// Of the account's number and its currency.
        DropDown::Entry entry = DropDown::PickedOnly;
    };

    explicit AccountDialog(const Description& description);

    /// Another bank was chosen, and its accounts are listed.
    virtual void bankChosen() {}
    /// An account was chosen, and its currency shows. Nothing if it does not exist in the kind that shows now.
    virtual void load(const std::optional<savings::Account>& account) = 0;
    /// `cb_1` was pressed, and the fields that it reads hold values of their kinds.
    virtual void act() = 0;
    /// The fields that `cb_1` reads, which must hold values of their kinds: a whole day, a number.
    virtual QList<TextField*> entries() const { return {em_1}; }

    /// What the four lists show.
    savings::Key key() const;

    struct Titles {
        QString balanceTooLow;
        QString outcome;
    };
    /// Says why nothing was posted. Where the amount may be at fault, its field gets the focus.
    void report(savings::Failure failure, const Titles& titles, QWidget* amount) const;

    void opened(const Arguments&) override;

    uo_ddlb* ddlb_1; // kind
    uo_emdate* em_1; // day
    uo_ddlb* ddlb_2; // bank
    uo_ddlb* ddlb_3; // account number
    uo_ddlb* ddlb_4; // currency
    uo_commandbutton* cb_1;
    uo_cb_exit* cb_2;

private:
    void chooseBank(savings::Listed listed);
    void chooseAccount(int index);
    void chooseCurrency();

    AccountPicker m_picker;
};
