#include "windows/savings/statement.h"

#include "functions/dates.h"
#include "windows/savings/settlement.h"

#include <QStringList>
#include <algorithm>

namespace savings {
int StatementSigns::next(const Posting& posting, Day day)
{
    ++m_postings;
    static const QStringList drawing{entries::withdrawal, entries::tax, entries::closing};
    static const QStringList payingIn{entries::opening, entries::deposit, entries::interest};
    const int coded = drawing.contains(posting.entry) ? -1 : payingIn.contains(posting.entry) ? 1 : 0;
    if (posting.entry == entries::interest && posting.valueDate == day)
        m_lastRun = day;
    if (posting.entry == entries::opening) {
        m_chains.push_back({posting.balance, posting.product, m_postings});
        return 1;
    }

    // The currencies whose balance this posting can follow, and which way.
    struct Candidate {
        Chain* chain;
        int sign;
        bool productMoves;
    };
    std::vector<Candidate> candidates;
    for (Chain& chain : m_chains)
        for (const int sign : {1, -1})
            if ((coded == 0 || coded == sign) && chain.balance + posting.amount * sign == posting.balance)
                candidates.push_back({&chain, sign, movesProduct(chain, posting, sign, day)});
    if (candidates.empty()) {
        // Its currency's opening is not among the postings: its balance starts here.
        m_chains.push_back({posting.balance, posting.product, m_postings});
        return coded == 0 ? 1 : coded;
    }

    // Where the balances meet, the product decides. Where the postings cannot tell, the amount shows as it is stored,
    // and goes to the currency that was posted to last.
    const auto best = std::ranges::max_element(candidates, {}, [](const Candidate& candidate) {
        return std::tuple(candidate.productMoves, candidate.sign, candidate.chain->lastPosting);
    });
    *best->chain = {posting.balance, posting.product, m_postings};
    return best->sign;
}

bool StatementSigns::movesProduct(const Chain& chain, const Posting& posting, int sign, Day day) const
{
    const Decimal yuan = posting.amount.truncated();
    if (posting.entry == entries::interest)
        return posting.product == posting.balance.truncated() * daysInYear;
    // The days as they are counted now and as they were before the last run came into the count; a year for the tax.
    const Decimal moved = (posting.product - chain.product) * sign;
    return std::ranges::any_of(
        std::array{f_hqdays(posting.valueDate),
                   SettlementYear{m_settlementDay, m_lastRun}.daysCounted(posting.valueDate, day), daysInYear},
        [&](int days) { return moved == yuan * days; });
}

} // namespace savings
