#pragma once

#include "functions/settings.h"
#include "windows/savings/accounts.h"

#include <functional>
#include <variant>

namespace savings {

/// The day on which the yearly settlement was last made, `Day()` if it never was; nothing if that could not be read.
/// The run settles the accounts that are not closed on that day; one opened later on the day is not settled, but its
/// product, as theirs, runs to the next year's settlement. A run that found no account leaves its day all the same.
std::optional<Day> lastSettlement(Database& database);

/// The month and day of the yearly run.
using SettlementDay = MonthAndDay;

/// The rule of the days of demand deposits, the one that the postings, the notes, the run, its refusal, the closing
/// and a move of the settlement day follow.
struct SettlementYear {
    SettlementDay day;
    /// `Day()` where no run was ever made.
    Day lastRun;
    /// The days by which the products stored have yet to move to the day set (see `followSettlementDay`).
    int pendingMove = 0;

    /// The settlement day that a product runs to, counted from `from`: the first day on or after it that has the month
    /// and day of the run, in a year after that of the last run. A run on that day is the year's run, also where the
    /// day was moved earlier since the last.
    Day runsTo(Day from) const;
    /// The days for which a posting's amount counts in a product, when it is made on `today`: from its value date to
    /// the settlement day that the product runs to, that day counted. A value date past that day counts negative, so
    /// that the amount earns from its value date on and a closing is paid up to its day. A value date on or before
    /// the last run was left out of that run: its days up to the run count with the year that follows.
    int daysCounted(Day valueDate, Day today) const;
};

/// Why the settlement year cannot be told.
enum class YearFault {
    /// The settings name no day that every year has.
    Setting,
    Database,
};

/// The settlement year as it stands, and how far the products have yet to move to the day set.
std::variant<SettlementYear, YearFault> settlementYear(Database& database, Day today);

/// Moves the products of the demand deposits that are not closed to the settlement day set, where it is not the one
/// that they run to (the whole balance times the days between the day that comes and the new one), and keeps the
/// day in the database, by which a settings file changed by hand is found. A step of the caller's transaction.
std::variant<SettlementYear, YearFault> followSettlementDay(Database& database, Day today);

/// What a posting adds to a demand deposit's product: its whole yuan times `daysCounted`.
Decimal productOf(const SettlementYear& year, const Decimal& amount, Day valueDate, Day today);

/// Keeps a posting valued past the day on which it is made, with its amount negative where it draws: a run that comes
/// before its value date pays it nothing and carries its days into the following year, wherever the day is moved
/// meanwhile. A step of the caller's transaction.
[[nodiscard]] bool noteLaterValueDate(Database& database, const Key& key, const Decimal& amount, Day valueDate,
                                      Day today);

/// The latest value date after `day` of the money that an account holds or draws; nothing if there is none.
/// Nothing too, and `failed` set, if it could not be read.
std::optional<Day> valuedAfter(Database& database, const Account& account, Day day, bool& failed);

struct SettlementFailure {
    /// The account that lacks a demand rate, a balance or a product. Without one, the database says what failed.
    std::optional<Key> unsettleable;
    /// Whether what it lacks is the demand rate of its currency.
    bool lacksRate = false;
    /// The day of the last run, whose products run to a day still to come.
    std::optional<Day> settledOn;
    /// The settlement day that the settings name is no day of every year.
    bool isSettingRefused = false;
};

/// Why no run may be made today: the day that the products of the last run run to is still to come, or the books could
/// not be read.
std::optional<SettlementFailure> settlementRefusal(Database& database, Day today);

/// Credits a year's interest to every demand deposit that is not closed, and deducts the tax: to all or to none.
/// It is refused before the day that the last run's products run to, once they are moved to the day set.
/// `progress` is told how many are done, and of how many.
[[nodiscard]] std::optional<SettlementFailure> settle(Database& database, int taxPercent,
                                                      const std::function<void(int done, int count)>& progress);

/// The interest on a product of yuan and days, to the fen. A negative product earns nothing.
Decimal interestOn(const Decimal& product, const Decimal& rate);

} // namespace savings
