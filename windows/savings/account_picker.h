#pragma once

#include "runtime/shell/fields.h"
#include "windows/savings/accounts.h"

/// Two drop-down lists: the banks, and the numbers of the chosen bank's accounts. A number held in two currencies
/// stands twice, and each entry means its own account.
class AccountPicker {
public:
    AccountPicker(DropDown* banks, DropDown* numbers);

    /// For the bank that shows. A typed number stays; a picked one goes.
    void listAccounts(savings::Kind kind, savings::Listed listed);
    const std::vector<savings::Key>& accounts() const { return m_accounts; }

private:
    DropDown* m_banks;
    DropDown* m_numbers;
    std::vector<savings::Key> m_accounts;
};
