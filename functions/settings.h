#pragma once

#include <QString>

#include <optional>

/// Why a setting's text will not do, completing "“图片格式”…" as "应为以点开头的扩展名"; nothing if it will.
using SettingRule = std::optional<QString> (*)(const QString& text);

/// A key of "kavo.ini", which is read anew at each use.
struct Setting {
    const char* section;
    const char* key;
    /// While the key is missing.
    const char* fallback = "";
    /// The one that 选项 applies, and every reader with it; none takes any text.
    SettingRule rule = nullptr;
    /// As 选项 names it.
    const char* label = "";

    QString text() const;
    /// The fraction is dropped, and a text that is no number is 0.
    int number() const;
    bool write(const QString& value) const;

    /// Why the text stored will not do, naming the setting, the value and 选项; nothing if it will.
    std::optional<QString> refusal() const;
    /// The text stored, without its blanks, if the rule takes it.
    std::optional<QString> checkedText() const;
    /// The number stored, if the rule takes it.
    std::optional<int> checkedNumber() const;
    /// The text stored, without its blanks, if the rule takes it; otherwise the refusal is said in a box with this
    /// title, and the work that needs the setting is not to be done.
    std::optional<QString> readFor(const QString& title) const;
};

/// The rules of the settings that 选项 checks, each as its refusal completes the setting's name.
namespace rules {
std::optional<QString> wholePercent(const QString& text);
/// Four digits of a month and day that every year has.
std::optional<QString> monthAndDay(const QString& text);
std::optional<QString> days(const QString& text);
std::optional<QString> seconds(const QString& text);
std::optional<QString> loanTerm(const QString& text);
std::optional<QString> extension(const QString& text);
std::optional<QString> page(const QString& text);
std::optional<QString> mailbox(const QString& text);
} // namespace rules

/// A month and a day of every year.
struct MonthAndDay {
    int month = 6;
    int day = 30;

    bool operator==(const MonthAndDay&) const = default;
    /// "mmdd"
    QString text() const;
};

/// The settings that more than one window knows. What a single window remembers stands with that window.
namespace settings {

/// In the program folder.
inline constexpr const char* fileName = "kavo.ini";

constexpr Setting interestTax{"main", "lxsl", "0", rules::wholePercent, "利息税率(%)"};
constexpr Setting settlementDay{"main", "pbjx", "0630", rules::monthAndDay, "活期结息日(月日)"};
constexpr Setting maturityLeadDays{"main", "zztq", "7", rules::days, "定期到期提前提醒(天)"};
constexpr Setting lossFollowUpDays{"main", "gsdd", "7", rules::days, "挂失后办理手续(天)"};
constexpr Setting lossLeadDays{"main", "gstq", "2", rules::days, "挂失手续提前提醒(天)"};
constexpr Setting loanTerm{"main", "jkqx", "03", rules::loanTerm, "默认借款期限(月)"}; // months, two digits
constexpr Setting loanLeadDays{"main", "jktq", "30", rules::days, "借款到期提前提醒(天)"};
constexpr Setting branch{"main", "brno"};     // written into postings
constexpr Setting terminal{"main", "termno"}; // written into postings
constexpr Setting reminderSeconds{"tx", "checker", "60", rules::seconds, "检查备忘录的间隔(秒)"}; // 0 is off

constexpr Setting programFolder{"main", "workdir"};
constexpr Setting backupFile{"main", "backup"};
constexpr Setting dataSharing{"main", "odbcregflg"};
constexpr Setting pictureFolder{"main", "picdir", "pic"};
constexpr Setting pictureFormat{"main", "picformat", ".jpg", rules::extension, "图片格式"};
constexpr Setting stockProgram{"main", "gp"};

constexpr Setting homePage{"main", "homepage", "", rules::page, "作者主页"};
constexpr Setting contactAddress{"main", "email", "", rules::mailbox, "作者信箱"};
constexpr Setting downloadPage{"main", "downloadpage", "", rules::page, "资料库下载"};
constexpr Setting bankRatesPage{"main", "ratespage", "https://www.boc.cn/sourcedb/whpj/", rules::page, "外汇牌价"};
constexpr Setting emsPage{"main", "emspage", "https://www.ems.com.cn/", rules::page, "EMS查询"};

/// The day of the yearly settlement of demand deposits as the settings name it, if its rule takes it.
std::optional<MonthAndDay> settlementDaySet();

} // namespace settings
