#include "functions/dates.h"

#include "functions/settings.h"

#include <QStringList>

int f_cxday(Day sdate, Day edate)
{
    const auto count = [](Day day) { return day.year() * 360 + day.month() * 30 + (day.day() == 31 ? 30 : day.day()); };
    return count(edate) - count(sdate);
}

int f_hqdays(Day isdate)
{
    const bool inSecondHalf = isdate.month() >= 7 && isdate.month() <= 12;
    return f_cxday(isdate, Day(isdate.year() + (inSecondHalf ? 1 : 0), 7, 1));
}

bool isSettlementDay(Day day)
{
    const std::optional<MonthAndDay> set = settings::settlementDaySet();
    return set && day.month() == set->month && day.day() == set->day;
}

std::optional<int> monthsOfTerm(const QString& code)
{
    static const QStringList codes{"01", "02", "03", "06", "09", "12", "24", "36", "60", "96"};
    return codes.contains(code) ? std::optional(code.toInt()) : std::nullopt;
}

QString termInWords(const QString& code)
{
    static const QMap<QString, QString> words{
        {"00", "(一个月以内)"}, {"01", "(一个月)"}, {"02", "(二个月)"}, {"03", "(三个月)"},
        {"06", "(半年)"},       {"09", "(九个月)"}, {"12", "(一年)"},   {"24", "(二年)"},
        {"36", "(三年)"},       {"60", "(五年)"},   {"96", "(八年)"},
    };
    return words.value(code);
}

Day f_iedate(Day isdate, const QString& months)
{
    const std::optional<int> step = monthsOfTerm(months);
    if (!step)
        return isdate;
    int year = isdate.year() + *step / 12;
    int month = isdate.month() + *step % 12;
    if (month > 12 && *step < 12) {
        month -= 12;
        ++year;
    }
    const bool losesLeapDay = month == 2 && isdate.day() == 29 && *step != 96;
    return {year, month, losesLeapDay ? 28 : isdate.day()};
}
