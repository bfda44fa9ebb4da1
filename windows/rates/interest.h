#pragma once

#include "runtime/values/day.h"
#include "runtime/values/decimal.h"

/// What a deposit earns. Rates are percent a year, and days are counted 30 to the month.
namespace rates {

/// Interest earned before this day is not taxed.
constexpr Day taxStart{19991101};

struct Deposit {
    /// For a deposit by instalments, the monthly one.
    Decimal amount;
    Decimal rate;
    int months = 0;
    Day start;
    Day maturity;
    Day withdrawal;
    /// In force on the day of withdrawal.
    Decimal demandRate;
    /// 0 unless the deposit `earnsSubsidy`.
    Decimal subsidyRate;
    /// The part of a deposit that straddles the start of the tax is taxed in whole percent.
    Decimal taxPercent;
};

/// All to the fen.
struct Payout {
    Decimal principal;
    Decimal interest;
    Decimal subsidy;
    Decimal tax;

    Decimal total() const { return principal + interest + subsidy - tax; }
};

/// Only deposits in yuan for three years or more. The term's code is compared as text.
bool earnsSubsidy(const QString& currency, const QString& termCode);

/// Percent of an interest, to the fen.
Decimal taxOn(const Decimal& interest, const Decimal& percent);

/// 整存整取. Withdrawn early it earns the demand rate, and after maturity that rate for the days beyond. A maturity on
/// a day that its month lacks is reached on the month's last day. Without a term, it matures on its first day.
Payout fixedTerm(const Deposit& deposit);
/// 整存整取 in a foreign currency, without a term: its own rate by the day.
Payout foreignWithoutTerm(const Deposit& deposit);
/// 零存整取
Payout byInstalments(const Deposit& deposit);
/// 活期
Payout onDemand(const Deposit& deposit);
/// 定活两便: six tenths of its rate, but no less than the demand rate.
Payout flexible(const Deposit& deposit);
/// The fixed term, in months, whose rate a flexible deposit has earned by its withdrawal.
int flexibleTier(Day start, Day withdrawal);

} // namespace rates
