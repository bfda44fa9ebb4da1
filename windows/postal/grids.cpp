#include "windows/postal/grids.h"

#include "windows/postal/tariff.h"

using namespace columns;

namespace {

/// "1 信函", "9 挂号费" ...
std::vector<GridColumn::Choice> serviceChoices()
{
    std::vector<GridColumn::Choice> choices;
    for (const auto& [service, name] : postal::serviceNames())
        choices.push_back({postal::codeOf(service), postal::codeOf(service) + ' ' + name});
    return choices;
}

/// What a price column means depends on the row, so its tip has a line for each meaning.
GridColumn price(int number, const QStringList& meanings)
{
    return money(QString("pg%1").arg(number), QString("资费%1").arg(number)).withTip(meanings.join(u'\n'));
}

} // namespace

// clang-format off
const GridDefinition d_postage{
    .title = "邮资表",
    .table = "postage",
    .columns = {
        text("pwhere", "地区").key().withTip("大陆、港澳台或国际"),
        coded("ptype", "资费种类", serviceChoices()),
        coded("bwb", "本外埠", {{"0", "外埠"}, {"1", "本埠"}}).withTip("只有大陆邮件区分本埠和外埠"),
        day("sdate", "生效日期").withTip("计算邮费时只使用全表日期最新的资费"),
        price(1, {"大陆信函：100克以内每20克", "大陆印刷品：首重100克", "大陆特快专递：首重500克", "大陆保价费：最低收费",
                  "国际、港澳台信函和印刷品：1～20克", "国际、港澳台保价费：每200元", "小包：1～100克",
                  "印刷品专袋：每1000克", "航空附加费：每10克", "其他：每件"}),
        price(2, {"大陆信函和印刷品：续重每100克", "大陆特快专递：续重每500克", "国际、港澳台信函和印刷品：21～50克",
                  "小包：101～250克"}),
        price(3, {"国际、港澳台信函和印刷品：51～100克", "小包：251～500克"}),
        price(4, {"国际、港澳台信函和印刷品：101～250克", "小包：501～1000克"}),
        price(5, {"国际、港澳台信函和印刷品：251～500克", "小包：1001～2000克"}),
        price(6, {"国际、港澳台信函和印刷品：501～1000克"}),
        price(7, {"国际、港澳台信函和印刷品：1001～2000克"}),
        price(8, {"国际、港澳台印刷品：超过2000克后续重每1000克"}),
    },
    .where = "ifnull(?1, '') in ('', trim(pwhere, ' '))",
    .orderBy = "sdate desc, pwhere collate pinyin, cast(ptype as integer), bwb",
    .editable = true,
    .naming = {"pwhere", "ptype", "bwb", "sdate"},
};

const GridDefinition d_postage2 = d_postage;

const GridDefinition d_emspg{
    .title = "国际及港澳特快专递(EMS)资费表",
    .table = "emspg",
    .columns = {
        text("ccname", "寄往地").key().wide(24),
        money("pgwj", "文件首重500克(元)"), money("pgwp", "物品首重500克(元)"), money("pgxz", "续重每500克(元)"),
    },
    .editable = true,
};

const GridDefinition d_pcode{
    .title = "邮编/区号/地名",
    .table = "pcode",
    .columns = {
        text("qf", "分类").key().withTip("国内或国际"), text("l1name", "地区名称").key().wide(18), text("l2name", "地名").wide(24),
        text("postcode", "邮政编码"), text("areacode", "电话区号"), text("remark", "备注").wide(24),
    },
    .search = {"l1name", "l2name", "postcode", "areacode", "remark"},
    .editable = true,
    .naming = {"l1name", "l2name"},
};
// clang-format on
