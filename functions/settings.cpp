#include "functions/settings.h"

#include "runtime/storage/ini_file.h"
#include "runtime/values/decimal.h"

#include <algorithm>
#include <climits>

QString Setting::text() const
{
    return IniFile(settings::fileName).read(section, key).value_or(fallback);
}

int Setting::number() const
{
    return int(std::clamp<Decimal>(Decimal::parse(text()).value_or(0), INT_MIN, INT_MAX).toInteger());
}

bool Setting::write(const QString& value) const
{
    return IniFile(settings::fileName).write(section, key, value);
}
