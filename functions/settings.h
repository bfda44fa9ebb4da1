#pragma once

#include <QString>

/// A key of "kavo.ini", which is read anew at each use.
struct Setting {
    const char* section;
    const char* key;
    /// While the key is missing.
    const char* fallback = "";

    QString text() const;
    /// The fraction is dropped, and a text that is no number is 0.
    int number() const;
    bool write(const QString& value) const;
};

/// The settings that more than one window knows. What a single window remembers stands with that window.
namespace settings {

/// In the program folder.
inline constexpr const char* fileName = "kavo.ini";

constexpr Setting interestTax{"main", "lxsl", "0"};       // percent
constexpr Setting settlementDay{"main", "pbjx", "0630"};  // "mmdd"
constexpr Setting maturityLeadDays{"main", "zztq", "7"};  // of a fixed-term deposit's reminder
constexpr Setting lossFollowUpDays{"main", "gsdd", "7"};  // from a loss report to its follow-up
constexpr Setting lossLeadDays{"main", "gstq", "2"};      // of that follow-up's reminder
constexpr Setting loanTerm{"main", "jkqx", "03"};         // months, two digits
constexpr Setting loanLeadDays{"main", "jktq", "30"};     // of a loan's reminder
constexpr Setting branch{"main", "brno"};                 // written into postings
constexpr Setting terminal{"main", "termno"};             // written into postings
constexpr Setting reminderSeconds{"tx", "checker", "60"}; // 0 is off

constexpr Setting programFolder{"main", "workdir"};
constexpr Setting backupFile{"main", "backup"};
constexpr Setting dataSharing{"main", "odbcregflg"};
constexpr Setting pictureFolder{"main", "picdir", "pic"};
constexpr Setting pictureFormat{"main", "picformat", ".jpg"};
constexpr Setting stockProgram{"main", "gp"};

constexpr Setting homePage{"main", "homepage"};
constexpr Setting contactAddress{"main", "email"};
constexpr Setting downloadPage{"main", "downloadpage"};
constexpr Setting bankRatesPage{"main", "ratespage", "https://www.boc.cn/sourcedb/whpj/"};
constexpr Setting emsPage{"main", "emspage", "https://www.ems.com.cn/"};

} // namespace settings
