#include "runtime/values/day.h"

#include <algorithm>

std::optional<Day> Day::parse(QStringView text)
{
    if (text.size() != 8 || !std::ranges::all_of(text, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return Day(text.toInt());
}

QDate Day::toDateWithinMonth() const
{
    const QDate first(year(), month(), 1);
    if (!first.isValid() || day() > 31)
        return {};
    return {year(), month(), std::min(day(), first.daysInMonth())};
}
