#include "windows/debts/loans.h"

#include "runtime/storage/database.h"
#include "runtime/values/text.h"
#include "windows/records/memos.h"

namespace debts {
namespace {

const QString paidOff = "还清";

QString stateAfterRepayment(const Debt& debt)
{
    if (debt.owed() == 0)
        return paidOff;
    if (debt.principal == 0)
        return "欠息本清";
    return debt.interest == 0 ? "欠本息清" : "未还清";
}

bool isComplete(const Debt& debt)
{
    const auto isBlank = [](const QString& text) { return trimBlanks(text).isEmpty(); };
    return std::ranges::none_of(std::array{debt.number, debt.debtor, debt.creditor, debt.currency}, isBlank)
           && !debt.lent.isNone() && debt.principal >= 0 && debt.rate >= 0 && debt.interest >= 0;
}

/// The debt as it is stored now, if its number still stands for the same parties and currency.
std::optional<Debt> readAnew(Database& database, const Debt& debt)
{
    const std::optional<Debt> stored = find(database, debt.number);
    const bool isSame = stored && stored->debtor == debt.debtor && stored->creditor == debt.creditor
                        && stored->currency == debt.currency;
    return isSame ? stored : std::nullopt;
}

/// Writes the movements of one posting.
struct Movements {
    Database& database;
    const Debt& debt;
    Day day;
    const Stamp& stamp;

    bool add(const QString& kind, const Decimal& amount, const Decimal& owedAfter) const
    {
        return database.insert("zqhtr", {
                                            {"actno", debt.number},
                                            {"jdate", day},
                                            {"jtime", stamp.time},
                                            {"juser", debt.debtor},
                                            {"zy", kind},
                                            {"txamt", amount},
                                            {"avbal", owedAfter},
                                            {"kinbr", stamp.branch},
                                            {"termno", stamp.terminal},
                                            {"terno", stamp.user},
                                        });
    }
};

bool insertAccount(Database& database, const Debt& debt, const Stamp& stamp)
{
    return database.insert("zqmr", {
                                       {"actno", debt.number},
                                       {"jdate", debt.lent},
                                       {"juser", debt.debtor},
                                       {"bi", debt.currency},
                                       {"avbal", debt.principal},
                                       {"rete", debt.rate},
                                       {"zqr", debt.creditor},
                                       {"jkqx", debt.months},
                                       {"ydlx", debt.interest},
                                       {"hkflg", "未还"},
                                       {"hkdate", Day()},
                                       {"hdbj", 0},
                                       {"hklx", 0},
                                       {"docnum", debt.document},
                                       {"kinbr", stamp.branch},
                                       {"termno", stamp.terminal},
                                       {"tlrno", stamp.user},
                                       {"iedate", debt.maturity},
                                   });
}

} // namespace

Decimal agreedInterest(const Decimal& principal, const Decimal& rate, qint64 months)
{
    return (principal * rate / 12 / 100 * months).rounded(2);
}

std::optional<Debt> find(Database& database, const QString& number)
{
    const std::optional<Record> found = database.select("select * from zqmr where actno = ?", {number}).single();
    if (!found)
        return std::nullopt;
    const Record& row = *found;
    return Debt{.number = number,
                .debtor = row["juser"].text(),
                .creditor = row["zqr"].text(),
                .currency = row["bi"].text(),
                .principal = row["avbal"].money(),
                .interest = row["ydlx"].money(),
                .rate = row["rete"].money(),
                .lent = row["jdate"].day(),
                .months = row["jkqx"].integer(),
                .maturity = row["iedate"].day(),
                .document = row["docnum"].text()};
}

QStringList unpaidNumbers(Database& database)
{
    return gbk::sorted(database.select("select actno from zqmr where hkflg <> ?", {paidOff}).texts());
}

std::optional<Failure> open(Database& database, const Debt& debt, const Stamp& stamp)
{
    if (!isComplete(debt))
        return Failure::NotValid;
    if (find(database, debt.number))
        return Failure::NumberTaken;
    if (debt.debtor == debt.creditor)
        return Failure::SameParties;

    Transaction transaction(database);
    const Movements movements{database, debt, debt.lent, stamp};
    if (!insertAccount(database, debt, stamp))
        return Failure::Account;
    if (!movements.add("开本", debt.principal, debt.principal))
        return Failure::PrincipalMovement;
    if (!movements.add("开息", debt.interest, debt.owed()) || !transaction.commit())
        return Failure::InterestMovement;
    return std::nullopt;
}

std::optional<Failure> repay(Database& database, const Debt& debt, const Repayment& repayment, const Stamp& stamp)
{
    if (repayment.day.isNone() || repayment.principal < 0 || repayment.interest < 0)
        return Failure::NotValid;

    Transaction transaction(database);
    std::optional<Debt> rest = readAnew(database, debt);
    if (!rest)
        return Failure::Account;
    rest->principal -= repayment.principal;
    rest->interest -= repayment.interest;
    if (rest->principal < 0)
        return Failure::TooMuchPrincipal;
    if (rest->interest < 0)
        return Failure::TooMuchInterest;

    const Movements movements{database, debt, repayment.day, stamp};
    if (!database.change("update zqmr set avbal = ?, ydlx = ?, hkflg = ?, hkdate = ?, hdbj = ?, hklx = ?, "
                         "kinbr = ?, termno = ?, tlrno = ? where actno = ?",
                         {rest->principal, rest->interest, stateAfterRepayment(*rest), repayment.day,
                          repayment.principal, repayment.interest, stamp.branch, stamp.terminal, stamp.user,
                          debt.number}))
        return Failure::Account;
    if (!movements.add("还本", repayment.principal, rest->owed() + repayment.interest))
        return Failure::PrincipalMovement;
    if (!movements.add("还息", repayment.interest, rest->owed()) || !transaction.commit())
        return Failure::InterestMovement;
    return std::nullopt;
}

std::optional<Failure> changeTerms(Database& database, const Debt& debt, const NewTerms& terms, const Stamp& stamp)
{
    if (terms.interest < 0)
        return Failure::NotValid;

    Transaction transaction(database);
    const std::optional<Debt> before = readAnew(database, debt);
    if (!before
        || !database.change("update zqmr set ydlx = ?, iedate = ? where actno = ?",
                            {terms.interest, terms.maturity, debt.number}))
        return Failure::Account;
    const Movements movements{database, debt, stamp.day, stamp};
    if (!movements.add("调息", terms.interest - before->interest, before->principal + terms.interest)
        || !transaction.commit())
        return Failure::InterestMovement;
    return std::nullopt;
}

bool addReminder(Database& database, const Debt& debt, qint64 noticeDays)
{
    const QString text = QString("%1 向 %2 借款 %3:%4,约定 %5 归还!到期本息合计:%6")
                             .arg(debt.debtor, debt.creditor, debt.currency, debt.principal.fixed(),
                                  debt.maturity.text(), debt.owed().fixed());
    return records::addReminder(database, debt.maturity.toDateWithinMonth(), noticeDays, text);
}

} // namespace debts
