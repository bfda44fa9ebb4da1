#pragma once

#include "windows/savings/settlement.h"

namespace savings {

/// Which way each posting of one bank's account number went, read in the order in which they were made. The amount
/// is stored without a sign, and the accounts of the number in several currencies share their postings.
///
/// An entry text that the postings write says it: "取", "扣税" and "清" draw, "开", "存" and "结息" pay in. For a
/// text that the person typed it is the balances that tell: each currency's balance goes, from its opening, one
/// posting's amount up or down at a time, and its product with it by the whole yuan times the days counted.
class StatementSigns {
public:
    /// 1 for money paid in, -1 for money drawn. `day` is the one on which it was posted.
    int next(const Posting& posting, Day day);

private:
    /// The balance and product of one currency, after the latest posting that went to it.
    struct Chain {
        Decimal balance;
        Decimal product;
        int lastPosting = 0;
    };

    /// Whether a posting made on `day` that follows the chain the sign's way moved its product as a posting does.
    bool movesProduct(const Chain& chain, const Posting& posting, int sign, Day day) const;

    std::vector<Chain> m_chains;
    int m_postings = 0;
    /// Of the yearly settlement, as its postings show it.
    Day m_lastRun;
    /// Read once for all the postings.
    SettlementDay m_settlementDay = settings::settlementDaySet().value_or(SettlementDay());
};

} // namespace savings
