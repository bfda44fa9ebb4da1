#include "tests/support/fixture.h"
#include "windows/rates/interest.h"

namespace {

using namespace rates;

struct Case {
    Payout (*rule)(const Deposit&);
    Decimal amount, rate;
    int months, start, maturity, withdrawal;
    Decimal demandRate, subsidyRate;
    /// Interest, subsidy, tax at 20 percent, and total.
    const char* payout;
};

// clang-format off
const Case cases[]{
    // On maturity, early and late, across the start of the tax
    {fixedTerm, 10000, 2.7_d, 36, 19980101, 20010101, 20010101, 0.99_d, 0, "810.00 0.00 63.00 10747.00"},
    {fixedTerm, 10000, 2.7_d, 36, 19980101, 20010101, 20000415, 0.99_d, 0, "226.60 0.00 9.02 10217.58"},
    {fixedTerm, 10000, 2.7_d, 36, 19980101, 20010101, 20010401, 0.99_d, 0, "834.75 0.00 67.95 10766.80"},
    // The tax's first day, as the last and as the first of a deposit; matured before it
    {fixedTerm, 10000, 2.7_d, 12, 19981101, 19991101, 19991101, 0.99_d, 0, "270.00 0.00 0.00 10270.00"},
    {fixedTerm, 10000, 2.7_d, 12, 19991101, 20001101, 20001101, 0.99_d, 0, "270.00 0.00 54.00 10216.00"},
    {fixedTerm, 10000, 2.7_d, 12, 19980101, 19990101, 20000101, 0.99_d, 0, "369.00 0.00 3.30 10365.70"},
    // The subsidy: whole, from its first day, despite an early withdrawal, and not before it began
    {fixedTerm, 10000, 12.24_d, 36, 19950301, 19980301, 19980301, 0.99_d, 7.2_d, "3672.00 2160.00 0.00 15832.00"},
    {fixedTerm, 500, 9, 36, 19910711, 19940711, 19940712, 2.25_d, 7.2_d, "135.03 36.00 0.00 671.03"},
    {fixedTerm, 500, 9, 36, 19930711, 19960711, 19930711, 2.25_d, 7.2_d, "0.00 108.00 0.00 608.00"},
    {fixedTerm, 500, 9, 36, 19900101, 19930101, 19930101, 2.25_d, 7.2_d, "135.00 0.00 0.00 635.00"},
    // 0.0045 overdue is first 0.005, and then a fen
    {fixedTerm, 100, 1, 12, 19970101, 19980101, 19980102, 1.62_d, 0, "1.01 0.00 0.00 101.01"},
    // A maturity on a day that its month lacks is reached on the month's last day, and is late only after it
    {fixedTerm, 20000, 1.71_d, 3, 20020331, 20020631, 20020630, 0.72_d, 0, "85.50 0.00 17.10 20068.40"},
    {fixedTerm, 10000, 2, 3, 20011130, 20020230, 20020228, 0.72_d, 0, "50.00 0.00 10.00 10040.00"},
    {fixedTerm, 10000, 2, 6, 20010831, 20020231, 20020228, 0.72_d, 0, "100.00 0.00 20.00 10080.00"},
    {fixedTerm, 10000, 2, 6, 20010831, 20020231, 20020301, 0.72_d, 0, "100.20 0.00 20.04 10080.16"},
    {fixedTerm, 10000, 2, 6, 20010831, 20020231, 20020227, 0.72_d, 0, "35.40 0.00 7.08 10028.32"},
    {fixedTerm, 10000, 2, 6, 19990831, 20000231, 20000229, 0.72_d, 0, "100.00 0.00 13.22 10086.78"},
    // Without a term, yuan earn the demand rate, and only that part of it is taxed which was earned under the tax
    {fixedTerm, 10000, 1.44_d, 0, 19990115, 19990115, 20030115, 0.72_d, 0, "288.00 0.00 46.16 10241.84"},
    {fixedTerm, 10000, 1.44_d, 0, 19990101, 19990101, 20090101, 0.36_d, 0, "360.00 0.00 66.00 10294.00"},
    {foreignWithoutTerm, 1000, 1.8_d, 0, 19990101, 0, 20000101, 0, 0, "18.00 0.00 0.60 1017.40"},

    {byInstalments, 100, 2.88_d, 12, 20000101, 20010101, 20010101, 0.99_d, 0, "18.72 0.00 3.74 1214.98"},
    {byInstalments, 100, 2.88_d, 12, 20000101, 20010101, 20000516, 0.72_d, 0, "0.60 0.00 0.12 400.48"},
    {byInstalments, 100, 2.88_d, 12, 20000101, 20010101, 20000121, 0.72_d, 0, "0.00 0.00 0.00 100.00"},
    {byInstalments, 100, 2.88_d, 12, 20000101, 20010101, 20010311, 0.99_d, 0, "21.03 0.00 4.21 1216.82"},
    {byInstalments, 100, 2.88_d, 12, 19990601, 20000601, 20000601, 0.99_d, 0, "18.72 0.00 1.34 1217.38"},
    {byInstalments, 100, 2.88_d, 12, 19990601, 20000601, 20000711, 0.99_d, 0, "20.04 0.00 1.61 1218.43"},
    {byInstalments, 100, 2.88_d, 12, 19980101, 19990101, 20000101, 0.99_d, 0, "30.60 0.00 0.40 1230.20"},
    {byInstalments, 100, 2.88_d, 3, 20020331, 20020631, 20020630, 0.72_d, 0, "1.44 0.00 0.29 301.15"},

    {onDemand, 1000, 0.99_d, 0, 20000101, 0, 20000701, 0, 0, "4.95 0.00 0.99 1003.96"},
    {onDemand, 1000, 0.99_d, 0, 19990101, 0, 20000101, 0, 0, "9.90 0.00 0.33 1009.57"},

    {flexible, 1000, 2.25_d, 0, 20000101, 0, 20010411, 0.99_d, 0, "17.25 0.00 3.45 1013.80"},
    {flexible, 1000, 0.99_d, 0, 20000101, 0, 20000321, 0.99_d, 0, "2.20 0.00 0.44 1001.76"},
    {flexible, 1000, 0.99_d, 0, 19991001, 0, 19991221, 0.99_d, 0, "2.20 0.00 0.17 1002.03"},
    {flexible, 1000, 2.25_d, 0, 19981101, 0, 19991101, 0.99_d, 0, "13.50 0.00 0.00 1013.50"},
};
// clang-format on

TEST(Interest, IsRightToTheFen)
{
    for (const Case& c : cases) {
        const Payout paid = c.rule({c.amount, c.rate, c.months, Day(c.start), Day(c.maturity), Day(c.withdrawal),
                                    c.demandRate, c.subsidyRate, 20});
        Texts figures;
        for (const Decimal& figure : {paid.interest, paid.subsidy, paid.tax, paid.total()})
            figures << figure.fixed(figure.placesNeeded(2));
        EXPECT_EQ(figures.join(u' '), c.payout) << "case " << &c - cases;
    }
}

} // namespace
