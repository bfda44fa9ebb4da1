#include "functions/settings.h"

#include "functions/dates.h"
#include "runtime/shell/boxes.h"
#include "runtime/storage/ini_file.h"
#include "runtime/values/day.h"
#include "runtime/values/decimal.h"
#include "runtime/values/text.h"

#include <QRegularExpression>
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

std::optional<QString> Setting::refusal() const
{
    const QString stored = text();
    const std::optional<QString> why = rule ? rule(trimBlanks(stored)) : std::nullopt;
    if (!why)
        return std::nullopt;
    return QString("设置文件 kavo.ini 中的“%1”(%2=%3)%4。\n\n请在 设置 > 选项 中改正。").arg(label, key, stored, *why);
}

std::optional<QString> Setting::checkedText() const
{
    if (refusal())
        return std::nullopt;
    return trimBlanks(text());
}

std::optional<int> Setting::checkedNumber() const
{
    const std::optional<QString> checked = checkedText();
    if (!checked)
        return std::nullopt;
    return number();
}

std::optional<QString> Setting::readFor(const QString& title) const
{
    if (const std::optional<QString> refused = refusal()) {
        showMessage(title, *refused, Icon::Stop);
        return std::nullopt;
    }
    return trimBlanks(text());
}

QString MonthAndDay::text() const
{
    return QString("%1%2").arg(month, 2, 10, QChar('0')).arg(day, 2, 10, QChar('0'));
}

namespace rules {
namespace {

bool matches(const QString& text, const char* pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

std::optional<QString> expecting(bool accepted, const char* expectation)
{
    return accepted ? std::nullopt : std::optional("应为" + QString(expectation));
}

} // namespace

std::optional<QString> wholePercent(const QString& text)
{
    // The yearly run and the opening's preview tax in whole percent only.
    return expecting(matches(text, "[0-9]{1,3}") && text.toInt() <= 100, "0到100之间的整数，不带小数");
}

std::optional<QString> monthAndDay(const QString& text)
{
    // In a year without 29 February, since the day must come every year.
    return expecting(matches(text, "[0-9]{4}") && Day::parse("2001" + text).value_or(Day()).isInCalendar(),
                     "四位的月和日，例如0630");
}

std::optional<QString> days(const QString& text)
{
    return expecting(matches(text, "[0-9]{1,4}"), "0到9999之间的整数");
}

std::optional<QString> seconds(const QString& text)
{
    return expecting(matches(text, "[0-9]{1,5}"), "整数秒，0表示不提醒");
}

std::optional<QString> loanTerm(const QString& text)
{
    return expecting(text == "00" || monthsOfTerm(text), "00、01、02、03、06、09、12、24、36、60或96");
}

std::optional<QString> extension(const QString& text)
{
    return expecting(matches(text, R"(\.[A-Za-z0-9]{1,5})"), "以点开头的扩展名，例如.jpg");
}

std::optional<QString> page(const QString& text)
{
    return expecting(matches(text, R"((https?://\S+)?)"), "以http://或https://开头的网址，或者留空");
}

std::optional<QString> mailbox(const QString& text)
{
    return expecting(matches(text, R"(([^@\s]+@[^@\s]+)?)"), "电子邮件地址，或者留空");
}

} // namespace rules

namespace settings {

std::optional<MonthAndDay> settlementDaySet()
{
    const std::optional<QString> set = settlementDay.checkedText();
    if (!set)
        return std::nullopt;
    return MonthAndDay{set->left(2).toInt(), set->right(2).toInt()};
}

} // namespace settings
