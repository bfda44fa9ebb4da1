#include "tests/support/fixture.h"

namespace {

using Postal = Fixture;
using enum Answer;

/// "x" for each box that is ticked, "o" for one that could be, and "-" for one that is disabled.
QString ticks(const Driver& w, const Texts& names)
{
    QString marks;
    for (const QString& name : names)
        marks += w.isChecked(name) ? 'x' : w.isEnabled(name) ? 'o' : '-';
    return marks;
}

QString placeHeadings(const Driver& w)
{
    return w.grid().model().heading(1) + '|' + w.grid().model().heading(2);
}

TEST_F(Postal, DomesticMailIsPricedWithTheExtrasThatItsClassAllows)
{
    const Texts results{"em_3", "em_4", "em_5"}, extras{"cbx_1", "cbx_3", "cbx_4"};
    const Driver w = open("w_gnyz");
    EXPECT_EQ(w.focused(), "em_1");
    EXPECT_EQ(ticks(w, extras), "o--");
    w.type("em_1", "30");
    w.click("cb_1");
    EXPECT_EQ(w.texts(results), "2.40|0.00|2.40");

    w.pick("ddlb_3", "本埠");
    for (const QString& box : extras)
        w.click(box);
    w.type("em_2", "123.50");
    w.click("cb_1");
    EXPECT_EQ(w.texts(results), "7.60|1.24|8.84");

    w.pick("ddlb_2", "明信片");
    EXPECT_EQ(ticks(w, extras), "o--");
    EXPECT_EQ(w.texts({"em_1", "em_2", "em_5"}), "5||8.84");
    EXPECT_FALSE(w.isEnabled("em_1"));
    w.pick("ddlb_2", "特快专递");
    EXPECT_EQ(ticks(w, extras), "-oo");
    w.pick("ddlb_2", "印刷品");
    EXPECT_EQ(w.texts(results), "||");

    w.focus("cb_1");
    w.click("shl_1");
    EXPECT_EQ(launched(), Texts{"xdg-open|https://www.ems.com.cn/"});
    EXPECT_EQ(w.focused(), "em_1");
}

TEST_F(Postal, InternationalMailIsPricedOrItsMissingPriceNamed)
{
    const Texts results{"em_2", "em_3", "em_4"}, extras{"cbx_1", "cbx_3", "cbx_4", "cbx_5"};
    const Driver w = open("w_gjpg");
    EXPECT_EQ(ticks(w, extras), "x--o");
    w.click("cbx_5");
    w.pick("ddlb_1", "港澳台");
    w.type("sle_1", "30");
    w.click("cb_1");
    EXPECT_EQ(w.texts(results), "4.30|0.00|4.30");

    for (const char* box : {"cbx_1", "cbx_2", "cbx_3"})
        w.click(box);
    w.type("em_1", "201");
    w.click("cb_1");
    EXPECT_EQ(w.texts(results), "5.80|6.00|11.80");

    w.click("cbx_2");
    w.pick("ddlb_2", "航空邮简");
    EXPECT_EQ(ticks(w, extras), "----");
    EXPECT_EQ(w.texts({"sle_1", "em_1", "em_4"}), "5||11.80");
    w.pick("ddlb_1", "国际");
    w.click("cb_1");
    EXPECT_EQ(w.texts(results), "||");
    EXPECT_EQ(boxes(), Texts{"错误: 邮资表中没有相应的资费标准\n国际 航空邮简"});
}

TEST_F(Postal, RefusedInputLeavesTheResultsAsTheyWere)
{
    const Driver ems = open("w_gjems");
    ems.pick("ddlb_2", "日本");
    ems.type("sle_1", "0");
    ems.click("cb_1");
    const auto refusal = [&] {
        ems.click("cb_1");
        EXPECT_EQ(ems.texts({"em_2", "em_3", "em_4"}), "115.00|0.00|115.00");
        return boxes().join(u'|') + " " + ems.focused();
    };
    ems.type("sle_1", "");
    EXPECT_EQ(refusal(), "错误: E00100 sle_1");
    ems.fill({{"sle_1", "600"}, {"em_1", "-1"}});
    EXPECT_EQ(refusal(), "错误: E00100 em_1");
    ems.pick("ddlb_2", "");
    EXPECT_EQ(refusal(), "错误: E00100 sle_1");
    ems.close();

    const Driver domestic = open("w_gnyz");
    domestic.type("em_1", "0");
    domestic.click("cb_1");
    EXPECT_EQ(boxes(), Texts{"错误: 重量应大于零"});
}

TEST_F(Postal, AWeightIsWholeGramsAndNeverRoundedDown)
{
    // The window, its weight and postage, what is typed there, and what the two then show.
    const std::tuple<QString, QString, QString, QString, QString> cases[]{
        {"w_gnyz", "em_1", "em_3", "20", "20 1.20"},      {"w_gnyz", "em_1", "em_3", "21", "21 2.40"},
        {"w_gnyz", "em_1", "em_3", "20.4", "20.4 ×"},     {"w_gnyz", "em_1", "em_3", "-101", "-101 ×"},
        {"w_gjpg", "sle_1", "em_2", "50", "50 5.30"},     {"w_gjpg", "sle_1", "em_2", "51", "51 7.00"},
        {"w_gjpg", "sle_1", "em_2", "50.2", "50.2 ×"},    {"w_gjems", "sle_1", "em_2", "500", "500 115.00"},
        {"w_gjems", "sle_1", "em_2", "500.4", "500.4 ×"}, {"w_gjems", "sle_1", "em_2", "1,001", "1,001 195.00"},
        {"w_gjems", "sle_1", "em_2", "-600", "-600 ×"},
    };
    for (const auto& [window, weight, postage, typed, shown] : cases) {
        const Driver w = open(window);
        if (window == "w_gjems")
            w.pick("ddlb_2", "日本");
        if (window == "w_gjpg")
            w.pick("ddlb_1", "港澳台");
        w.type(weight, typed);
        w.click("cb_1");
        // "×": a weight with a point or a sign is refused, as no whole number of grams, and none is made of its digits.
        if (shown.endsWith(u'×')) {
            EXPECT_EQ(w.text(weight) + " ×", shown);
            EXPECT_EQ(boxes(), Texts{"错误: E00100"}) << typed.toStdString();
        } else {
            EXPECT_EQ(w.text(weight) + ' ' + w.text(postage), shown);
            EXPECT_EQ(boxes(), Texts());
        }
        w.close();
    }
}

TEST_F(Postal, ATypedPriceSurvivesAChangeOfRegionUntilItIsStored)
{
    const Driver w = open("w_postpage");
    EXPECT_EQ(w.grid().rowCount(), 52);
    w.pick("plb_1", "国际");
    EXPECT_EQ(w.rows({"pwhere", "ptype", "pg1", "pg2"}).first(), "国际|1 信函|4.00|");

    w.typeInCell(0, "pg2", "5.5");
    failCommits();
    answer({Cancel, Yes, Yes});
    w.pick("plb_1", "大陆");
    w.pick("plb_1", "大陆");
    w.close();
    ASSERT_TRUE(w.isOpen());
    EXPECT_EQ(w.text("plb_1"), "国际");

    heal();
    answer({Yes});
    w.pick("plb_1", "所有地区");
    EXPECT_EQ(w.grid().rowCount(), 52);
    EXPECT_EQ(stored("select pg2 from postage where pwhere = '国际' and ptype = '1'"), Texts{"5.50"});
}

TEST_F(Postal, TheKindsOfTariffSortAsNumbers)
{
    const Driver w = open("w_postpage");
    w.pick("plb_1", "国际");
    w.clickHeading("ptype");
    Texts codes;
    for (int row = 0; row < w.grid().rowCount(); ++row)
        codes << w.grid().value(row, "ptype").text();
    codes.removeDuplicates();
    EXPECT_EQ(codes.mid(0, 6), Texts({"1", "2", "3", "4", "6", "7"}));
    EXPECT_EQ(codes.last(), "27");
    w.clickHeading("ptype");
    EXPECT_EQ(w.grid().value(0, "ptype").text(), "27");
}

TEST_F(Postal, TheEmsTariffKeepsWhatItCouldNotStore)
{
    const Driver w = open("w_emspg");
    const int rows = w.grid().rowCount();
    answer({Yes, No});
    w.click("cb_2");
    EXPECT_EQ(boxes().size(), 2);
    w.click("cb_1");
    w.setCell(rows - 1, "ccname", "日本");
    w.click("cb_3");
    EXPECT_EQ(boxes(), Texts{"错误: E00080"});

    w.setCell(rows - 1, "ccname", "南极");
    w.click("cb_3");
    EXPECT_EQ(stored("select ccname from emspg where ccname in ('香港', '南极')"), Texts{"南极"});
    EXPECT_TRUE(w.grid().retrieve({""})) << "as the data packs ask for it";
}

TEST_F(Postal, PlacesAreFoundAndTheClassificationRemembered)
{
    const Driver w = open("w_pcode");
    w.type("sle_1", " 石家庄 ");
    w.click("cb_1");
    EXPECT_EQ(w.rows({"l2name", "postcode", "areacode"}), Texts{"石家庄市|050000|0311"});

    w.typeInCell(0, "remark", "省会");
    answer({Cancel, No});
    w.pick("ddlb_1", "国际");
    EXPECT_EQ(w.text("ddlb_1"), "");
    EXPECT_EQ(w.rows({"remark"}), Texts{"省会"});
    w.pick("ddlb_1", "国际");
    EXPECT_EQ(w.grid().rowCount(), 0);

    w.pick("lb_1", "所有地区");
    EXPECT_EQ(placeHeadings(w), "地区名称|地名");
    w.pick("lb_1", "南美洲");
    EXPECT_EQ(placeHeadings(w), "洲名|国名");
    w.close();
    EXPECT_EQ(open("w_pcode").entries("lb_1"),
              (Texts{"  北美洲", "  大洋洲", "  非洲", "  南美洲", "  欧洲", "  亚洲", "所有地区"}));
}

TEST_F(Postal, EnterGoesRoundTheBlankForm)
{
    const Driver w = open("w_jsyz");
    for (const QString field : {"ddlb_1", "ddlb_2", "ddlb_3", "sle_1", "sle_2", "ddlb_1"}) {
        EXPECT_EQ(w.focused(), field);
        w.press(Qt::Key_Return);
    }
}

TEST_F(Postal, AnOlderTableOfPlacesGetsItsClassification)
{
    sql("alter table pcode drop column qf");
    const Driver w = open("w_pcode");
    w.pick("lb_1", "北京市");
    EXPECT_EQ(w.rows({"qf", "postcode"}), Texts{"|100000"});
}

} // namespace
