#pragma once

#include "runtime/storage/stored_rows.h"
#include "windows/collectibles/catalogue.h"
#include "windows/records/contacts.h"

namespace collectibles {

// The types of trade. Any other text counts as a buy.
inline const QString bought = "买进";
inline const QString sold = "卖出";
inline const QString lent = "借出";

struct Trade {
    Item item;
    Day day;
    /// "hhmmss"
    QString time;
    QString type;
    qint64 quantity = 0;
    Decimal unitPrice;
    Decimal postage;
    Decimal fees;
    Decimal tax;
    records::Contact party;
    QString remark;

    bool isComplete() const;
};

enum class TradeFailure { Trade, Contact };

/// Stores the trade, the item's new holding and a party not yet in the address book: all, or nothing. A sale may
/// exceed the holding, a loan leaves it as it is, and the item need not be in the catalogue. Once it is stored,
/// `written` holds the trade and the items, for the open windows that show them.
[[nodiscard]] std::optional<TradeFailure> record(Database& database, const Trade& trade,
                                                 std::vector<StoredRows>& written);

qint64 holdingOf(Database& database, const Item& item);

struct Quote {
    Item item;
    Day day;
    QString time;
    Decimal price;
    /// Whether it becomes the item's market price, whatever its day. Then the item must be in the catalogue.
    bool isCurrent = false;
};

/// Gives the quote and the item whose market price it became, for the open windows that show them; nothing if it
/// failed, and then nothing is stored.
[[nodiscard]] std::optional<std::vector<StoredRows>> record(Database& database, const Quote& quote);

} // namespace collectibles
