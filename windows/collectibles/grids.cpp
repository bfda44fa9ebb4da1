#include "windows/collectibles/grids.h"

#include "windows/collectibles/catalogue.h"

using namespace columns;

// clang-format off
namespace {

/// The four names of an item, then the other columns.
std::vector<GridColumn> itemWith(const std::vector<GridColumn>& others)
{
    std::vector<GridColumn> all{text("cpzl", "种类").key().wide(9), text("cptype", "类别").key().wide(14),
                                text("bh", "编号").key().wide(11), text("scname", "名称").wide(26)};
    all.insert(all.end(), others.begin(), others.end());
    return all;
}

std::vector<GridColumn> catalogueColumns()
{
    return itemWith({
        money("cpmz", "面值"), money("cpfxj", "发行价"), whole("num", "数量").startingAs(0), money("jin", "购买价"),
        money("sj", "市价"), moment("indate", "最近交易日"),
    });
}

} // namespace

const GridDefinition d_scp{
    .title = "收藏品目录",
    .table = "scp",
    .columns = catalogueColumns(),
    .search = {"cpzl", "cptype", "bh", "scname"},
    .editable = true,
    .naming = {"bh", "scname"},
};

const GridDefinition d_scp3{
    .title = "我的收藏品",
    .table = "scp",
    .columns = catalogueColumns(),
    .where = "num > 0",
    .editable = true,
    .naming = {"bh", "scname"},
};

const GridDefinition d_sjhq{
    .title = "市场价格行情",
    .table = "scphtr",
    .columns = itemWith({day("sjdate", "日期"), text("sjtime", "时间"), money("sj", "市价")}),
    .editable = true,
    .naming = {"bh", "scname", "sjdate"},
};

const GridDefinition d_scpsale{
    .title = "我的交易明细",
    .table = "scpsale",
    .columns = itemWith({
        day("jydate", "交易日期"), text("jytime", "时间"), text("saletype", "交易类型").key(), whole("num", "数量").positive(),
        money("cjj", "成交价"), money("yf", "邮费"), money("zf", "杂费"), money("tax", "税费"), text("name", "买卖者").key(),
        text("qh", "区号"), text("tel1", "电话"), text("postcode", "邮政编码"), text("adds", "地址"),
        text("email1", "Email"), text("memotxt", "备注"),
    }),
    .editable = true,
    .naming = {"bh", "scname", "jydate"},
};

const GridDefinition d_scp2{
    .title = "收藏品附加信息",
    .style = GridDefinition::Form,
    .table = "scp",
    .columns = {
        text("scname", "名称").wide(40).readOnly(),
        text("bh", "编号").readOnly(),   text("cpzl", "种类").readOnly(),
        text("cptype", "类别").readOnly(), text("gj", "国家/地区"),
        text("ban", "版别"),             text("zz", "设计者"),
        text("nd", "齿孔"),              text("cpsize", "票幅"),
        text("coinsize", "钱币尺寸"),    whole("ms", "全套枚数"),
        whole("fxl", "发行量"),          money("cpmz", "面值"),
        money("cpfxj", "发行价"),        whole("num", "数量"),
        money("jin", "购买价"),          money("sj", "市价"),
        ratio("szl", "升值率(%)").as("100 * " + collectibles::appreciation), moment("indate", "最近交易日"),
        text("beizu", "备注").wide(40),
    },
    .where = collectibles::sameNumberAndName,
    .editable = true,
};

const GridDefinition d_sjhqfx{
    .title = "市场价格行情",
    .style = GridDefinition::Lines,
    .table = "scphtr",
    .columns = {
        text("item", "收藏品").as("trim(printf('%s %s %s', cpzl, cptype, scname))"), day("sjdate", "日期"),
        money("sj", "市价"),
    },
    .where = "bh = nullif(?1, '')",
    .orderBy = "sjdate, sjtime, rowid",
    .chart = {.category = "sjdate", .value = "sj", .series = "item"},
};

const GridDefinition d_scpexp{
    .title = "收藏品",
    .table = "scp",
    .columns = itemWith({
        money("cpfxj", "发行价"), money("cpmz", "面值"), text("ban", "版别"), text("nd", "齿孔"), text("cpsize", "票幅"),
        text("coinsize", "钱币尺寸"), text("gj", "国家/地区"), text("zz", "设计者"), whole("ms", "全套枚数"),
        whole("fxl", "发行量"), text("beizu", "备注"), whole("num", "数量").startingAs(0), money("jin", "购买价"),
        money("sj", "市价"), moment("indate", "最近交易日"),
    }),
    .editable = true,
    .naming = {"bh", "scname"},
};

const GridDefinition d_scpimp = d_scpexp;
// clang-format on
