#include "host/options.h"

#include "functions/dates.h"
#include "host/data_folder.h"
#include "host/database_file.h"
#include "host/session.h"
#include "runtime/storage/files.h"
#include "runtime/values/decimal.h"

#include <QDir>
#include <QRegularExpression>

namespace {

bool matches(const QString& text, const char* pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

bool isPercentage(const QString& text)
{
    return matches(text, R"([0-9]+(\.[0-9]+)?)") && Decimal::parse(text) <= 100;
}

bool isMonthAndDay(const QString& text)
{
    // In a year without 29 February, since the day must come every year.
    return Day::parse(QString("2001" + text)).value_or(Day()).isInCalendar();
}

bool isFolder(const QString& text)
{
    const QFileInfo folder(inProgramFolder(text));
    return !text.isEmpty() && (folder.isDir() || !folder.exists());
}

Option::Check expecting(bool (*accepts)(const QString& text), const char* expectation)
{
    return [=](const QString& text) {
        return accepts(text) ? std::nullopt : std::optional("应为" + QString(expectation));
    };
}

const Option::Check anything{[](const QString&) { return std::optional<QString>(); }};
const Option::Check percentage = expecting(isPercentage, "0到100之间的数");
const Option::Check monthAndDay = expecting(isMonthAndDay, "四位的月和日，例如0630");
const Option::Check days =
    expecting([](const QString& text) { return matches(text, "[0-9]{1,4}"); }, "0到9999之间的整数");
const Option::Check seconds =
    expecting([](const QString& text) { return matches(text, "[0-9]{1,5}"); }, "整数秒，0表示不提醒");
const Option::Check term = expecting([](const QString& text) { return text == "00" || monthsOfTerm(text); },
                                     "00、01、02、03、06、09、12、24、36、60或96");
const Option::Check extension =
    expecting([](const QString& text) { return matches(text, R"(\.[A-Za-z0-9]{1,5})"); }, "以点开头的扩展名，例如.jpg");
const Option::Check backupFile{data_folder::faultOfBackupFile};
const Option::Check folder = [](const QString& text) -> std::optional<QString> {
    if (!isFolder(text))
        return "应为一个文件夹";
    // The start takes such a folder for one that a copy brought from its original, and puts back its own.
    if (const std::optional<QString> other = database_file::otherDataFolderAround(inProgramFolder(text)))
        return "不能在另一个数据文件夹中:\n" + *other;
    return std::nullopt;
};
const Option::Check page = expecting([](const QString& text) { return matches(text, R"((https?://\S+)?)"); },
                                     "以http://或https://开头的网址，或者留空");
const Option::Check mailbox =
    expecting([](const QString& text) { return matches(text, R"(([^@\s]+@[^@\s]+)?)"); }, "电子邮件地址，或者留空");

} // namespace

const std::vector<OptionGroup>& optionGroups()
{
    // clang-format off
    static const std::vector<OptionGroup> groups{
        {"储蓄", {
            {settings::interestTax, "利息税率(%)", percentage},
            {settings::settlementDay, "活期结息日(月日)", monthAndDay},
            {settings::maturityLeadDays, "定期到期提前提醒(天)", days},
            {settings::lossFollowUpDays, "挂失后办理手续(天)", days},
            {settings::lossLeadDays, "挂失手续提前提醒(天)", days},
        }},
        {"债务及其他", {
            {settings::loanTerm, "默认借款期限(月)", term},
            {settings::loanLeadDays, "借款到期提前提醒(天)", days},
            {settings::branch, "机构号", anything},
            {settings::terminal, "终端号", anything},
            {settings::reminderSeconds, "检查备忘录的间隔(秒)", seconds},
        }},
        {"文件", {
            {settings::backupFile, "备份文件", backupFile},
            {settings::pictureFolder, "图片文件夹", folder},
            {settings::pictureFormat, "图片格式", extension},
            {settings::stockProgram, "股票软件", anything},
        }},
        {"网址", {
            {settings::homePage, "作者主页", page},
            {settings::contactAddress, "作者信箱", mailbox},
            {settings::downloadPage, "资料库下载", page},
            {settings::bankRatesPage, "外汇牌价", page},
            {settings::emsPage, "EMS查询", page},
        }},
    };
    // clang-format on
    return groups;
}
