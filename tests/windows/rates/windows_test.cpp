#include "runtime/storage/files.h"
#include "tests/support/fixture.h"
#include "windows/rates/tables.h"

namespace {

using Rates = Fixture;

const Texts results{"em_4", "em_7", "em_5", "em_6"};

TEST_F(Rates, AnOlderRowNeverStandsInForTheOneInForce)
{
    const auto rate = [](int months, int day) {
        return rates::rateInForce(sqlca, "人民币", "整存整取", months, Day(day));
    };
    EXPECT_EQ(rate(12, 20151023), 1.75_d);
    EXPECT_EQ(rate(12, 20151024), 1.5_d);
    EXPECT_EQ(rate(60, 20151024), std::nullopt);
    EXPECT_EQ(rate(12, 19900101), std::nullopt);
    put("rate", {{"cdk", "1"}, {"bi", "人民币"}, {"aptype", "整存整取"}, {"txdate", "20200101"}, {"int12", 9_d}});
    EXPECT_EQ(rate(12, 20200101), std::nullopt);
    sql("drop table rate");
    EXPECT_ANY_THROW(rate(12, 20200101));
}

TEST_F(Rates, ANewUserGetsAYearsInterest)
{
    setClock("2026-12-26");
    const Driver w = open("w_jslx");
    w.type("em_2", "10000");
    w.pick("ddlb_3", "12");
    EXPECT_EQ(w.texts({"sle_1", "st_14", "em_3", "em_8"}), "1.50|(一年)|20271226|20271226");
    w.click("cb_1");
    EXPECT_EQ(w.texts(results), "150.00|0.00|0.00|10,150.00");
    w.pick("ddlb_3", "60");
    w.click("cb_1");
    EXPECT_EQ(w.texts(results), "|||") << "without a rate nothing is computed";
    EXPECT_EQ(boxes(), Texts());
}

TEST_F(Rates, ASubsidyIsNotCarriedOverToAnotherKind)
{
    const Driver w = open("w_jslx");
    w.fill({{"em_1", "19930301"}, {"em_2", "1000"}, {"sle_2", "20.9"}});
    w.pick("ddlb_3", "36");
    w.fill({{"sle_3", "3.6"}, {"sle_1", "10"}});
    w.click("cb_1");
    EXPECT_EQ(w.texts(results), "300.00|95.00|0.00|1,395.00");

    w.fill({{"ddlb_1", "活期"}, {"em_1", "20020520"}});
    w.pick("ddlb_3", "00");
    w.type("sle_1", "10");
    w.click("cb_1");
    EXPECT_EQ(w.texts(results), "100.00||20.90|1,079.10") << "taxed as a closing is";
}

TEST_F(Rates, ChoosingAKindStartsTheTermAfresh)
{
    setClock("2026-12-26");
    const Driver w = open("w_jslx");
    w.fill({{"em_1", "20151024"}, {"em_2", "10000"}});
    w.pick("ddlb_3", "36");
    w.click("cb_1");
    EXPECT_EQ(w.texts({"sle_1", "em_4"}), "2.75|825.00");
    // The figures of one day are not left beside another day typed in part.
    const QString withdrawal = w.text("em_8");
    w.type("em_8", withdrawal.left(7));
    w.click("cb_1");
    EXPECT_EQ(boxes(), Texts{"错误: E00100"});
    EXPECT_EQ(w.texts(results), "|||");
    EXPECT_EQ(w.focused(), "em_8");
    w.type("em_8", withdrawal);
    w.click("cb_1");
    EXPECT_EQ(w.texts({"sle_1", "em_4"}), "2.75|825.00");

    w.pick("ddlb_1", "活期");
    EXPECT_EQ(w.texts(Texts{"ddlb_3", "st_14", "sle_1", "sle_3", "em_3"} + results), "||||||||");
    w.click("cb_1");
    EXPECT_EQ(boxes(), Texts{"错误: E00100"});
    EXPECT_EQ(w.focused(), "ddlb_3");
    w.pick("ddlb_3", "00");
    w.click("cb_1");
    EXPECT_EQ(w.texts(Texts{"sle_1"} + results), "0.35|391.03||0.00|10,391.03");
}

TEST_F(Rates, AFixedTermDepositMaturesOnTheLastDayOfItsMonth)
{
    const Driver w = open("w_jslx");
    w.fill({{"em_1", "20020331"}, {"em_2", "20000"}, {"sle_2", "20"}});
    w.pick("ddlb_3", "03");
    EXPECT_EQ(w.texts({"sle_1", "em_3", "em_8"}), "1.71|20020631|20020631");
    for (const char* withdrawal : {"20020631", "20020630"}) {
        w.type("em_8", withdrawal);
        w.click("cb_1");
        EXPECT_EQ(w.texts(results), "85.50|0.00|17.10|20,068.40") << withdrawal;
    }

    // Without a term yuan earn the demand rate, and no more than that is taxed
    w.fill({{"em_1", "19990115"}, {"em_2", "10000"}});
    w.pick("ddlb_3", "00");
    w.type("em_8", "20030115");
    w.click("cb_1");
    EXPECT_EQ(w.texts(results), "288.00|0.00|46.16|10,241.84");
}

TEST_F(Rates, KindsWithoutATermTakeTheRateAtWithdrawal)
{
    const Driver w = open("w_jslx");
    w.fill({{"ddlb_1", "定活两便"}, {"em_1", "20150801"}});
    for (const auto& [withdrawal, rate] : {std::pair("20151030", "0.35"), {"20151101", "1.10"}, {"20160801", "1.50"}}) {
        w.type("em_8", withdrawal);
        w.pick("ddlb_3", "DH");
        EXPECT_EQ(w.texts({"sle_1", "st_14"}), QString(rate) + "|(定活两便)");
    }
    w.fill({{"ddlb_1", "活期"}, {"em_1", "19950101"}});
    w.pick("ddlb_3", "00");
    EXPECT_EQ(w.text("sle_1"), "0.72");
}

TEST_F(Rates, TheCalculatorRefusesImpossibleDates)
{
    const std::pair<Typing, QString> cases[]{
        {{{"em_1", "19930228"}}, "提示: E02001"},
        {{{"em_1", "2003052"}}, "错误: E00100"}, // as half typed, not as 20030520
        {{{"em_8", "2003052"}}, "错误: E00100"},
        {{{"em_2", "1,5"}}, "错误: E00100"},
        {{{"em_8", "20030519"}}, "提示: E02011"},
        {{{"em_8", "20040520"}, {"ddlb_3", "12"}, {"sle_1", "2"}}, "错误: E00100"},
    };
    for (const auto& [typing, message] : cases) {
        const Driver w = open("w_jslx");
        w.fill(typing);
        w.click("cb_1");
        EXPECT_EQ(boxes(), Texts{message});
        EXPECT_EQ(w.texts(results), "|||");
        w.close();
    }
}

TEST_F(Rates, TheConverterUsesOnlyTheLatestQuotation)
{
    const Texts yuan{"em_2", "em_3", "em_4", "em_5"};
    put("wh", {{"bi", "马克"}, {"txdate", "20010101"}, {"xhin", 400_d}});
    const Driver sheet = open("w_wh");
    sheet.pick("lb_1", "美元");
    sheet.doubleClickRow(0);
    const Driver w = window("w_change2");
    EXPECT_EQ(w.texts(yuan), "717.2300|717.2300|720.2500|713.6600");
    w.type("em_1", "1234.56");
    w.press(Qt::Key_Return);
    EXPECT_EQ(w.texts(yuan), "8,854.6347|8,854.6347|8,891.9184|8,810.5609");
    EXPECT_EQ(w.focused(), "em_1");
    for (const QString typed : {"1,5", "12,34.56"}) {
        w.type("em_1", typed);
        w.press(Qt::Key_Return);
        EXPECT_EQ(w.texts(yuan), "8,854.6347|8,854.6347|8,891.9184|8,810.5609") << typed.toStdString();
        EXPECT_EQ(w.focused(), "em_1");
    }
    w.type("em_1", "2,469.12");
    w.press(Qt::Key_Return);
    EXPECT_EQ(w.texts(yuan), "17,709.2694|17,709.2694|17,783.8368|17,621.1218");

    w.pick("ddlb_1", "马克");
    EXPECT_EQ(w.texts(yuan), "|||");
    w.click("cb_1");
    w.pick("ddlb_1", "");
    w.click("cb_1");
    EXPECT_EQ(boxes(), Texts({"错误: 没有该币种的最新汇率。", "错误: E00100"}));
}

TEST_F(Rates, ANewRateRowIsADepositRateAndMustNotRepeatAnother)
{
    const Driver w = open("w_rate");
    EXPECT_EQ(w.entries("lb_1"), Texts({"  人民币", "所有利率", "  活期", "  零存整取", "  整存整取"}));
    choose("m_data/m_add");
    const int row = w.grid().rowCount() - 1;
    for (const auto& [column, text] :
         Typing{{"bi", "人民币"}, {"aptype", "活期"}, {"txdate", "20151024"}, {"int00", "0.125"}})
        w.setCell(row, column, text);
    choose("m_data/m_save");
    w.setCell(row, "txdate", "20200101");
    choose("m_data/m_save");
    EXPECT_EQ(boxes(), Texts({"错误: E00080", "恭喜: E00082"}));
    EXPECT_EQ(rates::demandRate(sqlca, "人民币", Day(20200101)), 0.125_d);
}

TEST_F(Rates, ASubsidyRowIsDeletedOnlyByTheNextSave)
{
    const Driver w = open("w_bzrate");
    w.clickRow(2);
    answer({Answer::Yes});
    w.click("cb_2");
    EXPECT_EQ(rates::subsidyRate(sqlca, Day(19940331)), 1.19_d);
    w.close();
    EXPECT_EQ(rates::subsidyRate(sqlca, Day(19940331)), 0);
}

TEST_F(Rates, APrintThatCannotBeWrittenIsReported)
{
    ASSERT_TRUE(writeFile(scratch("file"), "a file"));
    struct Way {
        const char* window;
        std::function<void(const Driver&)> print;
        std::initializer_list<Answer> answers;
    };
    const Way ways[]{
        {"w_bzrate", [](const Driver& w) { w.click("cb_4"); }, {Answer::Yes, Answer::Yes}},
        {"w_rate", [](const Driver&) { choose("m_print/m_pritn0"); }, {Answer::Yes}},
    };
    for (const auto& [window, print, answers] : ways) {
        const Driver w = open(window);
        // Each says why.
        for (const QString& path : {scratch("nowhere/率.pdf"), scratch("file/率.pdf")}) {
            answer(answers);
            answerFile(path);
            print(w);
            EXPECT_EQ(boxes().last(), "打印: 打印失败!\n无法写入文件: " + path + "\n文件夹不存在。");
        }
        answer(answers);
        answerFile(scratch("率.pdf"));
        print(w);
        EXPECT_EQ(boxes().filter("打印:"), Texts());
        EXPECT_TRUE(QFile::remove(scratch("率.pdf")));
        w.close();
    }
}

TEST_F(Rates, APreviewOrAPrintShowsARefusedCellAndSaysWhy)
{
    const Driver w = open("w_rate");
    const QString halves = "select count(*) from rate where int00 = 5000";
    const int before = stored(halves).value(0).toInt();
    w.typeInCell(0, "int00", "abc");
    choose("m_print/m_preview");
    const QString why =
        "“活期”中的内容不能接受：这里只能填数目，如 1,234.50，逗号只用来分开每三位数字。请先改正或删除。";
    EXPECT_EQ(boxes(), Texts{"打印预览: " + why});
    EXPECT_FALSE(w.grid().isPreview());
    EXPECT_FALSE(menuItem("m_print/m_cancelview")->isEnabled());
    const auto* editor = w.grid().findChild<QLineEdit*>();
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(editor->text(), "abc");
    answer({Answer::Yes});
    choose("m_print/m_pritn0");
    EXPECT_EQ(boxes().last(), "打印: 打印失败!\n" + why);

    w.typeInCell(0, "int00", "0.5");
    choose("m_print/m_preview");
    EXPECT_TRUE(w.grid().isPreview());
    choose("m_data/m_save");
    EXPECT_EQ(boxes(), Texts{"恭喜: E00082"});
    EXPECT_EQ(stored(halves), Texts{QString::number(before + 1)});
}

} // namespace
