#include "windows/savings/postings.h"

#include "functions/dates.h"
#include "runtime/storage/database.h"
#include "runtime/values/password.h"
#include "windows/savings/settlement.h"

#include <variant>

namespace savings {

std::variant<SettlementYear, Failure> yearForPosting(Database& database, Day today)
{
    const std::variant<SettlementYear, YearFault> year = followSettlementDay(database, today);
    if (const YearFault* fault = std::get_if<YearFault>(&year))
        return *fault == YearFault::Setting ? Failure::SettlementDaySetting : Failure::Posting;
    return std::get<SettlementYear>(year);
}

namespace {

bool insertAccount(Database& database, const Opening& opening, const Decimal& product, const Stamp& stamp)
{
    std::vector<std::pair<QString, Value>> columns{
        {"obank", opening.key.bank},
        {"actno", opening.key.number},
        {"bi", opening.key.currency},
        {"name", opening.holder},
        {"certype", opening.identityType},
        {"cerno", opening.identityNumber},
        {"docnum", opening.document},
        {"pinflg", QString::number(static_cast<int>(opening.safeguard))},
        {"pin", hashPassword(opening.withdrawalPassword)},
        {"pin2", hashPassword(opening.queryPassword)},
        {"opdate", opening.opened},
        {"isdate", opening.valueDate},
        {"avbal", opening.amount},
        {"actcls", inOrder},
        {"fznflg", "0"},
        {"lockflg", "0"},
        {"lockamt", 0},
        {"clsdate", Day()},
        {"clslx", 0},
        {"lxtax", 0},
        {"brno", stamp.branch},
        {"kinbr", stamp.branch},
        {"termno", stamp.terminal},
        {"tlrno", stamp.user},
    };
    if (opening.key.kind == Kind::Demand) {
        columns.emplace_back("dinum", product.toInteger());
        columns.emplace_back("ltxdate", opening.opened);
    } else {
        columns.emplace_back("prdcd", opening.term);
        columns.emplace_back("rate", opening.rate);
        columns.emplace_back("iedate", opening.maturity());
    }
    return database.insert(tableOf(opening.key.kind), columns);
}

/// `sign` is 1 for a deposit and -1 for a withdrawal. The account is read once the products follow the settlement day.
std::optional<Failure> postMovement(Database& database, const Movement& movement, const Account& account, int sign,
                                    const Stamp& stamp)
{
    const std::variant<SettlementYear, Failure> year = yearForPosting(database, stamp.day);
    if (const Failure* failure = std::get_if<Failure>(&year))
        return *failure;
    const std::optional<Account> moved = find(database, movement.key);
    if (!moved)
        return Failure::Posting;
    const Decimal product = productOf(std::get<SettlementYear>(year), movement.amount, movement.valueDate, stamp.day);
    const QString usualEntry = sign > 0 ? entries::deposit : entries::withdrawal;
    if (!post(database, movement.key,
              {.entry = movement.entry.isEmpty() ? usualEntry : movement.entry,
               .amount = movement.amount,
               .valueDate = movement.valueDate,
               .balance = account.balance + movement.amount * sign,
               .product = moved->product + product * sign},
              stamp)
        || !noteLaterValueDate(database, movement.key, movement.amount * sign, movement.valueDate, stamp.day))
        return Failure::Posting;
    return std::nullopt;
}

} // namespace

bool Opening::isComplete() const
{
    return !key.bank.isEmpty() && !key.number.isEmpty() && !key.currency.isEmpty() && !holder.isEmpty()
           && opened.isInCalendar() && valueDate.isInCalendar() && amount.toTenThousandths()
           && (key.kind == Kind::Demand ? amount >= 0 : monthsOfTerm(term).has_value());
}

Day Opening::maturity() const
{
    return f_iedate(valueDate, term);
}

rates::Payout Opening::expectedPayout(const Decimal& taxPercent) const
{
    const Decimal interest = amount * rate / 12 * term.toInt() / 100;
    return {.principal = amount,
            .interest = interest.rounded(2),
            .tax = valueDate < rates::taxStart ? 0 : rates::taxOn(interest, taxPercent.truncated())};
}

std::optional<Failure> open(Database& database, const Opening& opening, const Stamp& stamp)
{
    if (!opening.isComplete() || (opening.key.kind == Kind::FixedTerm && opening.amount <= 0))
        return Failure::NotValid;
    if (find(database, opening.key))
        return Failure::NumberTaken;

    Transaction transaction(database);
    const bool isDemand = opening.key.kind == Kind::Demand;
    Decimal product;
    if (isDemand) {
        const std::variant<SettlementYear, Failure> year = yearForPosting(database, stamp.day);
        if (const Failure* failure = std::get_if<Failure>(&year))
            return *failure == Failure::Posting ? Failure::Account : *failure;
        product = productOf(std::get<SettlementYear>(year), opening.amount, opening.valueDate, stamp.day);
    }
    if (!insertAccount(database, opening, product, stamp) || !addToPickList(database, bankList, opening.key.bank))
        return Failure::Account;
    if (isDemand) {
        Stamp backdated = stamp;
        backdated.day = opening.opened;
        if (!addPosting(database, opening.key,
                        {entries::opening, opening.amount, opening.valueDate, opening.amount, product}, backdated)
            || !noteLaterValueDate(database, opening.key, opening.amount, opening.valueDate, stamp.day))
            return Failure::Posting;
    }
    return transaction.commit() ? std::nullopt : std::optional(Failure::Posting);
}

bool Movement::isComplete() const
{
    return amount > 0 && valueDate.isInCalendar() && !key.bank.isEmpty() && !key.number.isEmpty();
}

std::optional<Failure> deposit(Database& database, const Movement& movement, const Stamp& stamp)
{
    if (!movement.isComplete())
        return Failure::NotValid;

    Transaction transaction(database);
    const std::optional<Account> account = find(database, movement.key);
    if (!account || account->state != inOrder)
        return Failure::NotFound;
    if (const std::optional<Failure> failure = postMovement(database, movement, *account, 1, stamp))
        return failure;
    return transaction.commit() ? std::nullopt : std::optional(Failure::Posting);
}

std::optional<Failure> withdraw(Database& database, const Movement& movement, const Stamp& stamp)
{
    if (!movement.isComplete())
        return Failure::NotValid;

    Transaction transaction(database);
    Account account;
    if (const std::optional<Failure> refusal = readForDrawing(database, movement.key, account))
        return refusal;
    if (movement.amount > account.balance)
        return Failure::BalanceTooLow;
    // Before the whole balance, which a closing would take: that too is refused for the lock.
    if (movement.amount > account.available())
        return Failure::Locked;
    if (movement.amount == account.balance)
        return Failure::WholeBalance;
    if (const std::optional<Failure> failure = postMovement(database, movement, account, -1, stamp))
        return failure;
    return transaction.commit() ? std::nullopt : std::optional(Failure::Posting);
}

std::optional<Failure> readForDrawing(Database& database, const Key& key, Account& account)
{
    account = find(database, key).value_or(Account());
    if (account.state != inOrder)
        return Failure::NotFound;
    return account.isFrozen ? std::optional(Failure::Frozen) : std::nullopt;
}

} // namespace savings
