#include "host/options.h"

#include "host/data_folder.h"
#include "host/database_file.h"
#include "host/session.h"
#include "runtime/storage/database.h"
#include "runtime/storage/files.h"
#include "runtime/values/clock.h"
#include "windows/savings/settlement.h"

#include <QDir>

namespace {

bool isFolder(const QString& text)
{
    const QFileInfo folder(inProgramFolder(text));
    return !text.isEmpty() && (folder.isDir() || !folder.exists());
}

const Option::Check anything{[](const QString&) { return std::optional<QString>(); }};
const Option::Check backupFile{data_folder::faultOfBackupFile};
const Option::Check folder = [](const QString& text) -> std::optional<QString> {
    if (!isFolder(text))
        return "应为一个文件夹";
    // The start takes such a folder for one that a copy brought from its original, and puts back its own.
    if (const std::optional<QString> other = database_file::otherDataFolderAround(inProgramFolder(text)))
        return "不能在另一个数据文件夹中:\n" + *other;
    return std::nullopt;
};

/// The rule that every reader of the setting applies too.
Option ruled(const Setting& setting)
{
    return {setting, setting.label, setting.rule};
}

} // namespace

const std::vector<OptionGroup>& optionGroups()
{
    // clang-format off
    static const std::vector<OptionGroup> groups{
        {"储蓄", {
            ruled(settings::interestTax),
            ruled(settings::settlementDay),
            ruled(settings::maturityLeadDays),
            ruled(settings::lossFollowUpDays),
            ruled(settings::lossLeadDays),
        }},
        {"债务及其他", {
            ruled(settings::loanTerm),
            ruled(settings::loanLeadDays),
            {settings::branch, "机构号", anything},
            {settings::terminal, "终端号", anything},
            ruled(settings::reminderSeconds),
        }},
        {"文件", {
            {settings::backupFile, "备份文件", backupFile},
            {settings::pictureFolder, "图片文件夹", folder},
            ruled(settings::pictureFormat),
            {settings::stockProgram, "股票软件", anything},
        }},
        {"网址", {
            ruled(settings::homePage),
            ruled(settings::contactAddress),
            ruled(settings::downloadPage),
            ruled(settings::bankRatesPage),
            ruled(settings::emsPage),
        }},
    };
    // clang-format on
    return groups;
}

std::optional<QString> followSettlementDay()
{
    Transaction transaction(sqlca);
    const std::variant<savings::SettlementYear, savings::YearFault> followed =
        savings::followSettlementDay(sqlca, Clock::today());
    const savings::YearFault* fault = std::get_if<savings::YearFault>(&followed);
    if (fault && *fault == savings::YearFault::Setting)
        return settings::settlementDay.refusal();
    if (fault || !transaction.commit())
        return "活期存款的积数没有移到设置的结息日:\n" + sqlca.takeError();
    return std::nullopt;
}
