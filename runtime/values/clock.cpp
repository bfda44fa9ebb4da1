#include "runtime/values/clock.h"

namespace {

std::optional<QDateTime> stoppedAt;

} // namespace

QDateTime Clock::now()
{
    return stoppedAt ? *stoppedAt : QDateTime::currentDateTime();
}

Day Clock::today()
{
    return Day(now().date());
}

QString Clock::timeOfDay()
{
    return now().toString("HHmmss");
}

void Clock::set(std::optional<QDateTime> moment)
{
    stoppedAt = std::move(moment);
}
