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

bool updateHolding(Database& database, const Trade& trade)
{
    const Value date = trade.day.toDate().toString(Qt::ISODate);
    if (trade.type == lent)
        return database.execute("update scp set indate = ?5" + whereItem, trade.item.parameters({date}));
    const bool buys = trade.type != sold;
    return database.execute(
        "update scp set indate = ?5, num = ifnull(num, 0) + ?6, jin = ifnull(?7, jin)" + whereItem,
        trade.item.parameters({date, buys ? trade.quantity : -trade.quantity, buys ? trade.unitPrice : Value()}));
}

} // namespace

bool Trade::isComplete() const
{
    const std::array required{item.number, item.name, item.kind, item.category, type, party.name};
    return std::ranges::none_of(required, &QString::isEmpty) && quantity >= 1 && unitPrice > 0 && day.isInCalendar();
}

std::optional<TradeFailure> record(Database& database, const Trade& trade)
{
    Transaction transaction(database);
    if (!insertTrade(database, trade) || !updateHolding(database, trade))
        return TradeFailure::Trade;
    if (!records::addContactUnlessKnown(database, trade.party))
        return TradeFailure::Contact;
    return transaction.commit() ? std::nullopt : std::optional(TradeFailure::Trade);
}

qint64 holdingOf(Database& database, const Item& item)
{
    return database.select("select max(num) from scp" + whereItem, item.parameters()).value().integer();
}

bool record(Database& database, const Quote& quote)
{
    Transaction transaction(database);
    return database.change("insert into scphtr (bh, scname, cpzl, cptype, sjdate, sjtime, sj) "
                           "values (?, ?, ?, ?, ?, ?, ?)",
                           quote.item.parameters({quote.day, quote.time, quote.price}))
           && (!quote.isCurrent
               || database.change("update scp set sj = ?5" + whereItem, quote.item.parameters({quote.price})))
           && transaction.commit();
}

} // namespace collectibles
