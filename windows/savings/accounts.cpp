#include "windows/savings/accounts.h"

#include "runtime/storage/database.h"
#include "windows/rates/tables.h"

namespace savings {

QString nameOf(Kind kind)
{
    return kind == Kind::Demand ? rates::demandKind : rates::fixedTermKind;
}

Kind kindNamed(const QString& name)
{
    return name == rates::fixedTermKind ? Kind::FixedTerm : Kind::Demand;
}

QString tableOf(Kind kind)
{
    return kind == Kind::Demand ? "pbmr" : "zzmr";
}

StoredRows changedRow(Database& database, const Key& key)
{
    StoredRows stored{.table = tableOf(key.kind)};
    if (const Value rowid =
            database.select("select rowid from " + stored.table + whereKey, {key.bank, key.number, key.currency})
                .value();
        !rowid.isNull())
        stored.changed.push_back(rowid.integer());
    return stored;
}

std::optional<Account> find(Database& database, const Key& key)
{
    const std::optional<Record> found =
        database.select("select * from " + tableOf(key.kind) + whereKey, {key.bank, key.number, key.currency}).single();
    if (!found)
        return std::nullopt;

    const Record& row = *found;
    Account account{.key = key,
                    .holder = row["name"].text(),
                    .document = row["docnum"].text(),
                    .state = row["actcls"].text(),
                    .isFrozen = row["fznflg"].text() == "1",
                    .isLocked = row["lockflg"].text() == "1",
                    .locked = row["lockamt"].money(),
                    .balance = row["avbal"].money(),
                    .valueDate = row["isdate"].day()};
    if (key.kind == Kind::Demand) {
        account.product = row["dinum"].integer();
    } else {
        account.rate = row["rate"].money();
        account.term = row["prdcd"].text();
        account.maturity = row["iedate"].day();
    }
    return account;
}

std::vector<Key> accountsAt(Database& database, Kind kind, const QString& bank, Listed listed)
{
    const QString query = "select actno, bi, actcls from " + tableOf(kind)
                          + " where obank = ? order by actno collate pinyin, bi collate pinyin";
    std::vector<Key> keys;
    for (const Record& row : database.select(query, {bank})) {
        const QString state = row["actcls"].text();
        if (listed == Listed::All || state == inOrder || (listed == Listed::NotClosed && state != closedState))
            keys.push_back({kind, bank, row["actno"].text(), row["bi"].text()});
    }
    return keys;
}

QStringList pickList(Database& database, const QString& list)
{
    return database.select("select txt from info where qf = ? group by txt order by min(rowid)", {list}).texts();
}

bool addToPickList(Database& database, const QString& list, const QString& value)
{
    return database.execute("insert into info select ?1, ?2 "
                            "where not exists (select 1 from info where qf = ?1 and txt = ?2)",
                            {list, value});
}

bool addPosting(Database& database, const Key& key, const Posting& posting, const Stamp& stamp)
{
    return database.insert("pbhtr", {
                                        {"brno", stamp.branch},
                                        {"actno", key.number},
                                        {"txdate", stamp.day},
                                        {"txtime", stamp.time},
                                        {"zy", posting.entry},
                                        {"txamt", posting.amount},
                                        {"avbal", posting.balance},
                                        {"dinum", posting.product.toInteger()},
                                        {"kinbr", stamp.branch},
                                        {"termno", stamp.terminal},
                                        {"tlrno", stamp.user},
                                        {"isdate", posting.valueDate},
                                        {"obank", key.bank},
                                    });
}

bool post(Database& database, const Key& key, const Posting& posting, const Stamp& stamp)
{
    return addPosting(database, key, posting, stamp)
           && database.change("update pbmr set avbal = ?4, dinum = ?5, ltxdate = ?6, isdate = ?7" + whereKey,
                              {key.bank, key.number, key.currency, posting.balance, posting.product.toInteger(),
                               stamp.day, posting.valueDate});
}

Stamp counterStamp()
{
    Stamp stamp = Stamp::now();
    stamp.branch = "1234000";
    stamp.terminal = "01";
    return stamp;
}

} // namespace savings
