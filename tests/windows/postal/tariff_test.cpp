#include "tests/support/fixture.h"
#include "windows/postal/tariff.h"

namespace {

using namespace postal;
using enum Service;

/// On the tariff that a new database starts with.
class Postage : public Fixture {
protected:
    /// "postage|insurance", or the name of the missing price.
    static QString told(const auto& item)
    {
        const Quote outcome = quote(item);
        if (const auto* price = std::get_if<Price>(&outcome))
            return price->postage.plain() + '|' + price->insurance.plain();
        return std::get<MissingPrice>(outcome).name;
    }

    static InternationalItem toHongKong(Service mailClass, qint64 grams, std::vector<Service> extras = {},
                                        const Decimal& value = 0)
    {
        return {hongKongMacaoTaiwan, mailClass, grams, std::move(extras), value};
    }

    static void setPrice(const QString& region, Service service, const Decimal& price, const QString& column = "pg1")
    {
        sql("update postage set " + column + " = ? where pwhere = ? and ptype = ?", {price, region, codeOf(service)});
    }
};

TEST_F(Postage, EachWeightBandEndsWhereItShould)
{
    setPrice(mainland, DomesticExpress, 6, "pg2");
    setPrice(hongKongMacaoTaiwan, GoodsFee, 5);
    const auto domestic = [](Service mailClass) {
        return [=](qint64 grams) { return told(DomesticItem{mailClass, grams}); };
    };
    const auto hongKong = [](Service mailClass, std::vector<Service> extras = {}) {
        return [=](qint64 grams) { return told(toHongKong(mailClass, grams, extras)); };
    };
    const auto ems = [](qint64 grams) { return told(EmsItem{"日本", grams}); };

    struct Band {
        qint64 lightest, heaviest;
        QString postage;
    };
    // clang-format off
    const std::pair<std::function<QString(qint64)>, std::vector<Band>> cases[]{
        {domestic(Letter), {{1, 20, "1.2"}, {21, 40, "2.4"}, {81, 100, "6"}, {101, 200, "8"}, {201, 300, "10"}}},
        {domestic(PrintedMatter), {{1, 100, "0.7"}, {101, 200, "1.1"}, {201, 300, "1.5"}}},
        {domestic(DomesticExpress), {{1, 500, "20"}, {501, 1000, "26"}, {1001, 1500, "32"}}},
        {domestic(Postcard), {{1, 99'999, "0.8"}}},
        {domestic(BlindLiterature), {{1, 99'999, "0"}}},
        {hongKong(Letter), {{1, 20, "1.5"}, {21, 50, "2.8"}, {51, 100, "4"}, {101, 250, "8.5"}, {251, 500, "16.7"},
                            {501, 1000, "31.7"}, {1001, 2000, "55.8"}}},
        {hongKong(PrintedMatter), {{1, 20, "0.8"}, {1001, 2000, "25.5"}, {2001, 3000, "37"}, {3001, 4000, "48.5"}}},
        {hongKong(SmallPacket), {{1, 100, "9.4"}, {101, 250, "14"}, {251, 500, "21.2"}, {501, 1000, "32"},
                                 {1001, 2000, "55.4"}}},
        {hongKong(Bag), {{0, 1000, "10"}, {1001, 2000, "20"}}},
        {hongKong(BlindLiterature, {Airmail}), {{0, 10, "0.5"}, {11, 20, "1"}}},
        {ems, {{0, 500, "115"}, {501, 1000, "155"}, {1001, 1500, "195"}, {99'501, 99'999, "8075"}}},
    };
    // clang-format on
    for (const auto& [price, bands] : cases)
        for (const Band& band : bands)
            for (const qint64 grams : {band.lightest, band.heaviest})
                EXPECT_EQ(price(grams), band.postage + "|0") << grams << " g";
}

TEST_F(Postage, ExtrasAreReadFromTheirOwnRows)
{
    EXPECT_EQ(told(DomesticItem{Letter, 20, true, {Registration, ReturnReceipt, PosteRestante}}), "7.8|0");

    setPrice(hongKongMacaoTaiwan, BagConfirmation, 7);
    EXPECT_EQ(told(toHongKong(Letter, 20, {Registration, Confirmation})), "5.9|0");
    EXPECT_EQ(told(toHongKong(Bag, 20, {Registration, Confirmation})), "32|0");
    sql("delete from postage where ptype in ('20', '21', '27')");
    EXPECT_EQ(told(toHongKong(Bag, 20, {Registration, Confirmation})), "10|0");
    EXPECT_EQ(told(EmsItem{"香港", 20, true}), "130|0");
}

TEST_F(Postage, EachKindOfMailHasItsOwnInsuranceRule)
{
    const auto domestic = [](const Decimal& value) { return told(DomesticItem{Postcard, 5, false, {}, value}); };
    EXPECT_EQ(domestic(0.01_d), "0.8|1");
    EXPECT_EQ(domestic(123.45_d), "0.8|1.2345");

    EXPECT_EQ(told(toHongKong(Postcard, 5, {}, 0.5_d)), "1|3");
    EXPECT_EQ(told(toHongKong(Postcard, 5, {}, 200)), "1|3");
    EXPECT_EQ(told(toHongKong(Postcard, 5, {}, 201)), "1|6");

    const auto ems = [](const Decimal& value) { return told(EmsItem{"香港", 5, false, value}); };
    EXPECT_EQ(ems(100), "90|1") << "a minimum that is not known is not applied";
    setPrice(abroad, Insurance, 2);
    EXPECT_EQ(ems(0.4_d), "90|0");
    EXPECT_EQ(ems(0.5_d), "90|2");
    EXPECT_EQ(ems(234.5_d), "90|2.35");
}

TEST_F(Postage, AMissingPriceIsNamedAndNeverCountedAsNothing)
{
    EXPECT_EQ(told(DomesticItem{DomesticExpress, 501}), "大陆 外埠 特快专递 续重");
    EXPECT_EQ(told(InternationalItem{abroad, Letter, 30}), "国际 信函 30克");
    EXPECT_EQ(told(InternationalItem{abroad, Letter, 20, {Airmail}}), "国际 航空附加费");
    EXPECT_EQ(told(InternationalItem{abroad, Letter, 20, {}, 100}), "国际 保价费");
    EXPECT_EQ(told(toHongKong(Letter, 2001)), "港澳台 信函 2001克");
    EXPECT_EQ(told(toHongKong(PrintedMatter, 0)), "港澳台 印刷品 0克");
    EXPECT_EQ(told(EmsItem{"香港", 20, true}), "国际 物品验关费");
    EXPECT_EQ(told(EmsItem{"月球", 20}), "月球 EMS 文件");

    put("postage", {{"pwhere", "港澳台"}, {"ptype", "9"}, {"bwb", "1"}, {"sdate", "20130930"}, {"pg1", 9_d}});
    EXPECT_EQ(told(toHongKong(Letter, 20, {Registration})), "港澳台 挂号费") << "two rows";
    put("postage", {{"pwhere", "国际"}, {"ptype", "2"}, {"bwb", "0"}, {"sdate", "20200101"}, {"pg1", 5_d}});
    EXPECT_EQ(told(DomesticItem{Letter, 20, true}), "大陆 本埠 信函") << "a newer tariff hides every older row";
    sql("drop table postage");
    EXPECT_EQ(told(EmsItem{"香港", 20, true}), "国际 物品验关费");
    EXPECT_EQ(told(EmsItem{"香港", 20, false, 100}), "国际 保价费");
}

} // namespace
