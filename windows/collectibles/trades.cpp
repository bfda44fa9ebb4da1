#include "windows/collectibles/trades.h"

#include "runtime/storage/database.h"

namespace collectibles {
namespace {

bool insertTrade(Database& database, const Trade& trade)
{
    return database.insert("scpsale", {
                                          {"bh", trade.item.number},
                                          {"scname", trade.item.name},
                                          {"cpzl", trade.item.kind},
                                          {"cptype", trade.item.category},
                                          {"jydate", trade.day},
                                          {"jytime", trade.time},
                                          {"saletype", trade.type},
                                          {"num", trade.quantity},
                                          {"cjj", trade.unitPrice},
                                          {"yf", trade.postage},
                                          {"zf", trade.fees},
                                          {"tax", trade.tax},
                                          {"name", trade.party.name},
                                          {"qh", trade.party.areaCode},
                                          {"tel1", trade.party.telephone},
                                          {"email1", trade.party.email},
                                          {"postcode", trade.party.postcode},
                                          {"adds", trade.party.address},
                                          {"memotxt", trade.remark},
                                      });
}

/// The items whose holding it wrote; nothing if that failed.
std::optional<std::vector<qint64>> updateHolding(Database& database, const Trade& trade)
{
    const Value date = trade.day.toDate().toString(Qt::ISODate);
    if (trade.type == lent)
        return database.writeRows("update scp set indate = ?5" + whereItem + " returning rowid",
                                  trade.item.parameters({date}));
    const bool buys = trade.type != sold;
    return database.writeRows(
        "update scp set indate = ?5, num = ifnull(num, 0) + ?6, jin = ifnull(?7, jin)" + whereItem + " returning rowid",
        trade.item.parameters({date, buys ? trade.quantity : -trade.quantity, buys ? trade.unitPrice : Value()}));
}

} // namespace

bool Trade::isComplete() const
{
    const std::array required{item.number, item.name, item.kind, item.category, type, party.name};
    return std::ranges::none_of(required, &QString::isEmpty) && quantity >= 1 && unitPrice > 0 && day.isInCalendar();
}

std::optional<TradeFailure> record(Database& database, const Trade& trade, std::vector<StoredRows>& written)
{
    Transaction transaction(database);
    if (!insertTrade(database, trade))
        return TradeFailure::Trade;
    const qint64 traded = database.lastInsertedRow();
    const std::optional<std::vector<qint64>> items = updateHolding(database, trade);
    if (!items)
        return TradeFailure::Trade;
    if (!records::addContactUnlessKnown(database, trade.party))
        return TradeFailure::Contact;
    if (!transaction.commit())
        return TradeFailure::Trade;
    written = {{.table = "scpsale", .added = {traded}}, {.table = "scp", .changed = *items}};
    return std::nullopt;
}

qint64 holdingOf(Database& database, const Item& item)
{
    return database.select("select max(num) from scp" + whereItem, item.parameters()).value().integer();
}

std::optional<std::vector<StoredRows>> record(Database& database, const Quote& quote)
{
    Transaction transaction(database);
    if (!database.change(
            "insert into scphtr (bh, scname, cpzl, cptype, sjdate, sjtime, sj) values (?, ?, ?, ?, ?, ?, ?)",
            quote.item.parameters({quote.day, quote.time, quote.price})))
        return std::nullopt;
    std::vector<StoredRows> written{{.table = "scphtr", .added = {database.lastInsertedRow()}}};
    if (quote.isCurrent) {
        // The item must be in the catalogue.
        const auto items = database.writeRows("update scp set sj = ?5" + whereItem + " returning rowid",
                                              quote.item.parameters({quote.price}));
        if (!items || items->empty())
            return std::nullopt;
        written.push_back({.table = "scp", .changed = *items});
    }
    if (!transaction.commit())
        return std::nullopt;
    return written;
}

} // namespace collectibles
