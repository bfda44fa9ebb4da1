#include "windows/rates/grids.h"

using namespace columns;

// clang-format off
const GridDefinition d_rate{
    .title = "存款利率(年利率%)",
    .table = "rate",
    .columns = {
        text("cdk", "类别").key().startingAs("0").withTip("0 表示存款利率，计算时只使用这一类"),
        text("bi", "币种").key(), text("aptype", "储种").key(), day("txdate", "生效日期"),
        rate("int00", "活期"), rate("int01", "一个月"), rate("int03", "三个月"), rate("int06", "半年"),
        rate("int09", "九个月"), rate("int12", "一年"), rate("int24", "二年"), rate("int36", "三年"),
        rate("int60", "五年"), rate("int96", "八年"),
    },
    .search = {"bi", "txdate", "aptype"},
    .orderBy = "txdate desc, rowid",
    .editable = true,
    .naming = {"bi", "aptype", "txdate"},
};

const GridDefinition d_wh{
    .title = "外汇汇率(100外币兑换人民币)",
    .table = "wh",
    .columns = {
        text("bi", "币种").key().wide(14), text("hbfh", "货币符号").key(), day("txdate", "日期"),
        rate("xhin", "现汇买入价").wide(13), rate("xcin", "现钞买入价").wide(13),
        rate("whout", "卖出价").wide(13), rate("jzj", "中间价").wide(13),
    },
    .search = {"bi", "hbfh", "txdate"},
    .orderBy = "txdate desc, rowid",
    .editable = true,
    .naming = {"bi", "txdate"},
};

const GridDefinition d_bzrate{
    .title = "保值贴补率",
    .table = "bzrate",
    .columns = {day("txdate", "月份").wide(16).withTip("填写该月的1日，例如19950301"), rate("rate", "贴补率(%)").wide(16)},
    .orderBy = "txdate",
    .editable = true,
};
// clang-format on
