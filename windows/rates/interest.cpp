#include "windows/rates/interest.h"

#include "functions/dates.h"
#include "windows/rates/tables.h"

namespace rates {
namespace {

constexpr Day subsidyStart{19930711};

/// Not rounded.
Decimal forDays(const Decimal& principal, const Decimal& rate, int days)
{
    return principal * rate / 100 * days / 360;
}

Decimal forDays(const Decimal& principal, const Decimal& rate, Day from, Day to)
{
    return forDays(principal, rate, f_cxday(from, to));
}

/// On n monthly instalments, the first of which lies n months and the last one. Not rounded.
Decimal forInstalments(const Decimal& instalment, const Decimal& rate, int count)
{
    return instalment * count * (Decimal(count) + 1) / 2 * rate / 100 / 12;
}

int wholeMonths(Day from, Day to)
{
    return f_cxday(from, to) / 30;
}

/// A maturity on a day that its month lacks ("20020631") is reached on the last day of that month.
bool isEarly(const Deposit& d)
{
    const QDate lastOfMonth = d.maturity.toDateWithinMonth();
    return d.withdrawal < (d.maturity.isInCalendar() || !lastOfMonth.isValid() ? d.maturity : Day(lastOfMonth));
}

/// Counted from the maturity as it stands, so that the 30th of a month that lacks the 31st is no day late.
int daysOverdue(const Deposit& d)
{
    return std::max(0, f_cxday(d.maturity, d.withdrawal));
}

/// `earnedSinceTaxStart` counts only for a deposit that began before the tax did, and never for more than it earned.
Decimal taxOf(const Deposit& deposit, const Decimal& interest, const Decimal& earnedSinceTaxStart)
{
    if (deposit.withdrawal <= taxStart)
        return 0;
    return deposit.start < taxStart ? taxOn(std::min(earnedSinceTaxStart, interest), deposit.taxPercent.truncated())
                                    : taxOn(interest, deposit.taxPercent);
}

/// A deposit without a term has matured on its first day, and so earns the demand rate.
Decimal fixedTermSinceTaxStart(const Deposit& d)
{
    if (isEarly(d) || d.maturity < taxStart)
        return forDays(d.amount, d.demandRate, taxStart, d.withdrawal).rounded(3);
    const Decimal agreed = forDays(d.amount, d.rate, taxStart, d.maturity);
    const int overdue = daysOverdue(d);
    return overdue == 0 ? agreed : (agreed + forDays(d.amount, d.demandRate, overdue)).rounded(3);
}

/// The plan is taken to begin anew on the day that the tax did.
Decimal instalmentsSinceTaxStart(const Deposit& d)
{
    if (isEarly(d))
        return forInstalments(d.amount, d.demandRate, wholeMonths(taxStart, d.withdrawal)).rounded(2);
    const Day planEnd = std::max(d.maturity, taxStart);
    return (forInstalments(d.amount, d.rate, wholeMonths(taxStart, planEnd))
            + forDays(d.amount * d.months, d.demandRate, std::max(0, f_cxday(planEnd, d.withdrawal))))
        .rounded(2);
}

/// It runs to maturity whenever the deposit is withdrawn, and is not taxed.
Decimal subsidyOf(const Deposit& d)
{
    const Day from = std::max(d.start, subsidyStart);
    return d.maturity < from ? 0 : forDays(d.amount, d.subsidyRate, from, d.maturity).rounded(2);
}

Payout byTheDay(const Deposit& d, const Decimal& rate, const Decimal& least = 0)
{
    const Decimal earned = forDays(d.amount, rate, d.start, d.withdrawal).rounded(2);
    const Decimal interest = least != 0 && earned < least ? least : earned;
    return {.principal = d.amount,
            .interest = interest,
            .tax = taxOf(d, interest, forDays(d.amount, rate, taxStart, d.withdrawal).rounded(2))};
}

} // namespace

bool earnsSubsidy(const QString& currency, const QString& termCode)
{
    return currency == homeCurrency && termCode >= "36";
}

Decimal taxOn(const Decimal& interest, const Decimal& percent)
{
    return (interest * percent / 100).rounded(2);
}

Payout fixedTerm(const Deposit& d)
{
    const Decimal agreed = d.amount * d.rate / 100 * d.months / 12;
    const Decimal interest = isEarly(d)
                                 ? forDays(d.amount, d.demandRate, d.start, d.withdrawal).rounded(2)
                                 : (agreed + forDays(d.amount, d.demandRate, daysOverdue(d)).rounded(3)).rounded(2);
    return {d.amount, interest, subsidyOf(d), taxOf(d, interest, fixedTermSinceTaxStart(d))};
}

Payout foreignWithoutTerm(const Deposit& d)
{
    Payout payout = byTheDay(d, d.rate);
    payout.tax = taxOf(d, payout.interest, forDays(d.amount, d.rate, taxStart, d.withdrawal).rounded(3));
    return payout;
}

Payout byInstalments(const Deposit& d)
{
    const bool early = isEarly(d);
    const int count = early ? wholeMonths(d.start, d.withdrawal) : d.months;
    const Decimal overdue = early ? 0 : forDays(d.amount * count, d.demandRate, daysOverdue(d)).rounded(3);
    const Decimal interest = forInstalments(d.amount, early ? d.demandRate : d.rate, count).rounded(2) + overdue;
    // The first instalment is paid in on the first day, before it has earned anything.
    return {.principal = d.amount * std::max(count, 1),
            .interest = interest.rounded(2),
            .tax = taxOf(d, interest, instalmentsSinceTaxStart(d))};
}

Payout onDemand(const Deposit& d)
{
    return byTheDay(d, d.rate);
}

Payout flexible(const Deposit& d)
{
    return byTheDay(d, d.rate * 0.6_d, forDays(d.amount, d.demandRate, d.start, d.withdrawal).rounded(2));
}

int flexibleTier(Day start, Day withdrawal)
{
    const int held = wholeMonths(start, withdrawal);
    return held < 3 ? 0 : held < 6 ? 3 : held < 12 ? 6 : 12;
}

} // namespace rates
