#pragma once

#include "tests/support/fixture.h"
#include "windows/savings/postings.h"

class Savings : public Fixture {
protected:
    static inline const QString bank = "工商银行";

    static savings::Key demand(const QString& number, const QString& currency = "人民币")
    {
        return {savings::Kind::Demand, bank, number, currency};
    }

    static savings::Key fixedTerm(const QString& number) { return {savings::Kind::FixedTerm, bank, number, "人民币"}; }

    static void openAccount(const savings::Key& key, const Decimal& amount, Day day = Day(20030101),
                            const QString& term = "12", const Decimal& rate = 1.98_d)
    {
        const savings::Opening opening{.key = key,
                                       .holder = "张三",
                                       .amount = amount,
                                       .opened = day,
                                       .valueDate = day,
                                       .term = term,
                                       .rate = rate};
        ASSERT_EQ(savings::open(sqlca, opening, savings::counterStamp()), std::nullopt);
    }

    static Texts books()
    {
        return stored("select * from pbmr") + stored("select * from zzmr") + stored("select * from pbhtr");
    }
};
