#include "windows/savings/account_picker.h"

#include "runtime/storage/database.h"
#include "runtime/values/text.h"

AccountPicker::AccountPicker(DropDown* banks, DropDown* numbers) : m_banks(banks), m_numbers(numbers)
{
    banks->setCharacters(nameCharacters);
    numbers->setColumns(24);
    banks->setEntries(gbk::sorted(savings::pickList(sqlca, savings::bankList)));
}

void AccountPicker::listAccounts(savings::Kind kind, savings::Listed listed)
{
    m_accounts = savings::accountsAt(sqlca, kind, m_banks->text(), listed);
    QStringList numbers;
    for (const savings::Key& key : m_accounts)
        numbers << key.number;
    // A statement belongs to the number alone.
    if (listed == savings::Listed::All)
        numbers.removeDuplicates();

    if (!m_numbers->isEditable())
        m_numbers->setText({});
    m_numbers->setEntries(numbers);
}
