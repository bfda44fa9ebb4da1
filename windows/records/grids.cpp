#include "windows/records/grids.h"

#include "windows/records/memos.h"

using namespace columns;

// clang-format off
const GridDefinition d_tel2{
    .title = "通讯录",
    .table = "tel",
    .columns = {
        text("name", "姓名").key().wide(10), text("sx", "缩写"), text("gx", "关系").key(), text("sj", "手机").wide(12),
        text("qh", "区号"), text("tel1", "电话").wide(10), text("email1", "电子邮件").wide(18),
        text("postcode", "邮编"), text("adds", "地址").wide(26), text("l1name", "地区"),
        text("sex", "性别"), text("bday", "生日"),
        text("tel2", "电话2"), text("tel3", "电话3"), text("tel4", "电话4"),
        text("fax1", "传真"), text("fax2", "传真2"), text("cf", "传呼"), text("oicq", "QQ号"), text("icq", "ICQ号"),
        text("email2", "电子邮件2"), text("email3", "电子邮件3"), text("email4", "电子邮件4"),
        text("url1", "主页"), text("url2", "主页2"), text("xy", "信誉"), text("memo1", "备注"), text("memo2", "备注2"),
    },
    .search = {"sx", "name", "gx", "tel1", "tel2", "tel3", "tel4", "sj", "email1", "adds"},
    .editable = true,
};

const GridDefinition d_book{
    .title = "图书",
    .table = "book",
    .columns = {
        text("title", "书名").wide(32), text("bno", "编号").wide(14), text("bdate", "日期").wide(10),
        text("btype", "分类").key().wide(10), text("author", "作者").wide(14), text("memo", "备注").wide(28),
    },
    .search = {"title", "bno", "bdate", "btype", "author"},
    .editable = true,
};

const GridDefinition d_gj_ok{
    .title = "稿件",
    .table = "gj",
    .columns = {
        text("title", "稿件名称").wide(34), text("mname", "投往媒体").key().wide(18), text("gdate", "日期").wide(10),
        text("penname", "笔名").wide(12), text("memo", "备注").wide(30),
    },
    .search = {"title", "mname", "gdate", "penname"},
    .editable = true,
};

const GridDefinition d_ziliao{
    .title = "资料",
    .table = "ziliao",
    .columns = {text("title", "题目").wide(28), text("summary", "摘要").wide(40), text("content", "内容").wide(64)},
    .search = {"title", "summary", "content"},
    .editable = true,
};

const GridDefinition d_ypgs{
    .title = "邮票公司",
    .table = "ypgs",
    .columns = {
        text("ss", "省市").key().wide(10), text("ypgs", "邮票公司").wide(32), text("postcode", "邮政编码"),
        text("addr", "地址").wide(44), text("tel", "电话").wide(16),
    },
    .search = {"ss"},
    .editable = true,
    .naming = {"ypgs"},
};

const GridDefinition d_bwlmx{
    .title = "备忘录",
    .table = "bwlmx",
    .columns = {
        moment("tdate", "事件发生时间").inOneForm().wide(19).required(), whole("tql", "提前量(天)").count(), text("txt", "提醒内容").wide(116),
        moment("jdate", "记录时间").wide(19).readOnly(),
    },
    .orderBy = records::memoOrder,
    .editable = true,
    .naming = {"tdate", "txt"},
};

const GridDefinition d_bwltx{
    .title = "备忘录提醒",
    .table = "bwlmx",
    .columns = {moment("tdate", "事件发生时间"), whole("tql", "提前量(天)"), text("txt", "提醒内容").wide(104)},
    .where = records::memoIsDue,
    .orderBy = records::dueMemoOrder,
};
// clang-format on
