#include "menus/main/main_menu.h"

#include "functions/dates.h"
#include "functions/globals.h"
#include "functions/messages.h"
#include "functions/settings.h"
#include "runtime/desktop/programs.h"
#include "runtime/shell/boxes.h"
#include "runtime/shell/frame.h"
#include "runtime/storage/files.h"
#include "runtime/values/clock.h"
#include "runtime/values/text.h"

#include <QDir>

Command opens(const QString& window, const QStringList& arguments)
{
    return [=](Menu&) { openWindow(window, arguments); };
}

namespace {

using enum MenuItem::State;
using enum Frame::Arrangement;

constexpr bool gap = true;

// What the items do, beyond opening a window

void logIn(Menu& menu)
{
    QTimer::singleShot(500, menu.window(), [] { guarded([] { openWindow("w_login"); }); });
}

void leave(Menu&)
{
    Frame::instance()->close();
}

void shareData(Menu& menu)
{
    const QString question =
        "在一台计算机上使用多个Windows操作系统的用户，可以实现数据共享。\n\n"
        "共享数据的好处在于您所有的数据无论在哪个Windows系统中都是已经更新的。\n"
        "确定您的计算机安装了多系统并准备使用这项功能，请单击确定，然后切换Windows直接启动本软件。\n\n"
        "警告：切换Windows以后不可再次安装本软件，否则将丢失所有数据!\n\n"
        "确实要使用多系统数据共享吗?";
    if (ask(gs_appname + "多Windows系统数据共享", question, Icon::Question, Choices::OkCancel, Answer::Cancel)
        != Answer::Ok)
        return;

    const QString title = gs_appname + "多系统数据共享";
    if (!settings::dataSharing.write("1"))
        return showMessage(title, "设置失败，请与作者联系", Icon::Exclamation);
    showMessage(title, "多系统数据共享已准备启用。\n\n"
                       "请立即切换Windows并启动本软件，您就可以在以后享受数据共享所带来的方便与乐趣!");
    leave(menu);
}

void settleInterest(Menu&)
{
    if (const std::optional<QString> refusal = settings::settlementDay.refusal())
        return showMessage("活期结息", *refusal, Icon::Stop);
    if (isSettlementDay(Clock::today())) {
        openWindow("w_jiexi");
        return;
    }
    f_dbmsgbox("提示:结息日应为 " + settings::settlementDaySet()->text(), "E02300", "s");
}

Command starts(const std::vector<desktop::CommandLine>& firstInstalledOf)
{
    return [=](Menu&) { desktop::startFirstOf(firstInstalledOf); };
}

/// A page of the desktop's settings, by its names in GNOME and in KDE. Xfce takes the first.
Command controlPanel(const QStringList& gnomePage = {}, const QStringList& kdePage = {})
{
    return starts({QStringList{"gnome-control-center"} + gnomePage, QStringList{"systemsettings"} + kdePage,
                   QStringList{"xfce4-settings-manager"} + gnomePage});
}

void startStockProgram(Menu&)
{
    if (desktop::startCommandLine(settings::stockProgram.text()))
        return;
    showMessage("提示", "股票软件启动失败!", Icon::Exclamation);
    openWindow("w_option");
}

Command arranges(Frame::Arrangement arrangement)
{
    return [=](Menu&) { Frame::instance()->arrangeSheets(arrangement); };
}

Command showsHelpFile(const QString& name)
{
    return [=](Menu&) { openOrSay(QDir(inProgramFolder(settings::programFolder.text())).absoluteFilePath(name)); };
}

void nameAboutItem(Menu& menu)
{
    menu.item("m_help/m_about")->setText("关于" + trimBlanks(gs_appname) + "(&A)");
}

// The eleven submenus: name, caption, help, command, toolbar button

// clang-format off
MenuItem systemMenu()
{
    return submenu("m_system", "系统(&S)", {
        {"m_login", "用户登录(&L)...", "输入用户名和密码，进入系统", logIn},
        MenuItem{"m_logout", "退出登录(&O)", "用户退出"}.with(Hidden),
        separator("m_-"),
        {"m_exit", "退出系统(&X)", "退出系统", leave, {"Exit!", "退出,退出系统", 25, gap}},
    });
}

MenuItem maintenanceMenu()
{
    return submenu("m_admin", "维护(&A)", {
        {"m_passwd", "修改密码(&P)...", "修改用户密码", opens("w_change_pwd")},
        {"m_adduser", "增加用户(&A)...", "增加使用系统的用户", opens("w_add_user")},
        {"m_upd_qx", "修改/删除用户(&U)...", "修改/删除用户", opens("w_upd_qx")},
        {"m_restone", "恢复数据(&R)...", "将备份数据恢复到当前系统中...", opens("w_restone")},
        separator("m_-777"),
        {"m_impzl", "导入资料库(&I)...", "导入下载的资料库文件...", opens("w_scpimp", {"收藏品"})},
        {"m_scpexp", "导出资料库(&E)...", "导出并保存为资料库文件...", opens("w_scpexp", {"我的收藏品"})},
        {"m_datashared", "数据共享(&S)", "使用多个Windows系统的用户共享所有数据", shareData},
    });
}

MenuItem recordsMenu()
{
    return submenu("m_select", "管理(&L)", {
        {"m_scp", "收藏品(&C)...\tF2", "收藏品管理", opens("w_scp"), {"Picture!", "收藏品,收藏品管理", 0, gap}},
        {"m_txl", "通讯录(&A)...\tF3", "增加、修改、删除通讯录", opens("w_tel2"), {"Custom020!", "通讯录"}},
        {"m_post", "邮编/区号/地名查询(&P)...\tF4", "邮政编码/电话区号/地名模糊查询...", opens("w_pcode")},
        {"m_rate", "利率(&R)...", "利率查询", opens("w_rate")},
        {"m_bzrate", "保值贴补率(&I)...", "保值贴补率管理...", opens("w_bzrate")},
        {"m_wh", "外汇(&W)...", "外币汇率查询", opens("w_wh")},
        {"m_book", "图书(&B)...", "图书管理", opens("w_book")},
        {"m_gaojian", "稿件(&G)...", "稿件管理", opens("w_gj")},
        {"m_ziliao", "资料(&Z)...", "资料管理", opens("w_zl")},
        {"m_bwl", "备忘录(&L)...", "备忘录管理", opens("w_bwlmx")},
        {"m_postpage", "邮资表(&O)", "邮政资费表查询...", opens("w_postpage")},
        {"m_emspg", "国际及港澳EMS邮资(&E)...", "国际及港澳特快专递资费表", opens("w_emspg")},
        MenuItem{"m_youji", "邮集(&J)...", "邮集管理"}.with(Hidden),
        {"m_ypgs", "邮票公司资料(&Y)...", "各地邮票公司资料管理...", opens("w_ypgs")},
    });
}

MenuItem savingsMenu()
{
    return submenu("m_cuxu", "储蓄(&C)", {
        {"m_zhdjb", "账户登记簿(&D)...", "打开储蓄账户登记簿...", opens("w_zhzd")},
        {"m_select0", "活期明细查询(&S)...", "查询活期账户明细...", opens("w_hqmx")},
        separator("m_-0123"),
        submenu("m_tesu", "特殊业务(&T)", {
            {"m_guasi", "挂失/撤消挂失(&G)...", "账户挂失/撤消挂失...", opens("w_guasi")},
            {"m_fzn", "冻结/解冻结(&D)...", "冻结账户...", opens("w_fzn")},
            {"m_lock", "锁定/解锁定(&L)...", "锁定账户...", opens("w_lockamt")},
            separator("m_-7780"),
            {"m_jiexi", "活期结息(&J)...", "活期储蓄结息...", settleInterest},
        }),
        separator("m_-770"),
        {"m_kh", "开户(&K)...", "储蓄账户开户", opens("w_kh")},
        {"m_续存c", "续存(&C)...", "储蓄账户续存...", opens("w_xc"), {"Custom060!", "续存,储蓄账户续存", 0, gap}},
        {"m_ziqu", "支取(&Q)...", "储蓄账户取款...", opens("w_zq"), {"Custom092!", "支取,储蓄账户取款"}},
        {"m_清户x", "清户(&X)...", "储蓄账户清户...", opens("w_qh")},
    });
}

MenuItem debtsMenu()
{
    return submenu("m_zaiwu", "债务(&Z)", {
        {"m_zhdjb2", "账户登记簿(&D)...", "债权/债务账户登记簿", opens("w_zqmr")},
        {"m_zqhtr", "债务明细查询(&L)...", "债务明细查询...", opens("w_zqhtr")},
        separator("m_789"),
        submenu("m_tesu0", "特殊(&T)", {
            {"m_yanqi", "延期/变更利息(&Y)...", "延长借款期限/变更利息...", opens("w_updqx")},
        }),
        separator("m_771"),
        {"m_kaihu", "开户(&K)...", "债权/债务账户开户", opens("w_zwkh")},
        {"m_huankuan", "还款(&H)...", "债权/债务账户还款...", opens("w_hk")},
    });
}

MenuItem calculatorsMenu()
{
    return submenu("m_jisuan", "计算(&J)", {
        {"m_lixi", "存款利息(&L)...\tF5", "计算存款利息...", opens("w_jslx"), {"ArrangeIcons!", "算息,计算存款利息"}},
        separator("m_-701"),
        {"m_homepg", "大陆邮件邮费(&H)...\tF6", "计算大陆内邮件邮费...", opens("w_gnyz")},
        {"m_gjpg", "国际/港澳台邮件邮费(&G)...\tF7", "计算国际/港澳台邮件邮费...", opens("w_gjpg")},
        {"m_gjemspg", "国际及港澳特快专递(EMS)邮费(&E)...", "计算国际及港澳地区特快专递(EMS)邮费...", opens("w_gjems")},
        {.name = "m_postage", .text = "邮资(&P)", .help = "计算邮政资费", .state = Hidden, .items = {
            MenuItem{"m_港澳台邮件邮费o", "港澳台邮件邮费(&O)...", "计算港澳台邮件邮费"}.with(Hidden),
        }},
        separator("m_-702"),
        {"m_change", "外币兑换(&C)...\tF8", "计算外币兑换", opens("w_change")},
    });
}

MenuItem statisticsMenu()
{
    return submenu("m_tongji", "统计(&T)", {
        {"m_hz", "收藏品汇总图表(&H)...\tF9", "收藏品汇总图表...", opens("w_huizong"),
         {"Custom067!", "汇总图形,收藏品汇总图表", 0, gap}},
        MenuItem{"m_jh", "计划与预算(&J)...", "计划与预算"}.with(Hidden),
        {"m_cxtj", "储蓄存款汇总图表(&C)...\tF10", "储蓄存款汇总图表", opens("w_cxtj")},
        {"m_zqtj", "债权债务汇总图表(&Z)...\tF11", "债权债务汇总图表...", opens("w_zqtj")},
        {"m_sjhqfx", "市场价格行情分析(&F)...\tF12", "市场价格行情分析...", opens("w_sjhqfx"),
         {"Graph!", "行情分析,市场价格行情分析"}},
    });
}

MenuItem settingsMenu()
{
    return submenu("m_setup", "设置(&E)", {
        {"m_option", "选项(&O)...", "选项设置", opens("w_option"), {"Options!", "选项", 0, gap}},
        separator("m_-73"),
        submenu("m_control", "控制面板(&C)", {
            {"m_all", "所有内容(&A)...", "显示控制面板所有内容...", controlPanel()},
            separator("m_-234"),
            MenuItem{"m_odbc", "ODBC数据源(&O)...", "设置ODBC数据源", controlPanel()}.with(Hidden),
            MenuItem{"m_printer", "打印机(&P)...", "设置控制面板打印机",
                     controlPanel({"printers"}, {"kcm_printer_manager"})}.with(Hidden),
            {"m_display", "显示(&D)...", "设置显示属性", controlPanel({"display"}, {"kcm_kscreen"})},
            {"m_system0", "系统(&S)...", "设置系统属性", controlPanel({"info-overview"}, {"kcm_about-distro"})},
            {"m_datetime", "日期/时间(&T)...", "设置日期/时间", controlPanel({"datetime"}, {"kcm_clock"})},
            {"m_power", "电源管理(&W)", "设置电源管理", controlPanel({"power"}, {"kcm_powerdevilprofilesconfig"})},
        }),
    });
}

MenuItem toolsMenu()
{
    return submenu("m_gongnum", "功能(&G)", {
        {"m_open", "弹出光驱(&O)", "弹出光驱托盘", starts({{"eject"}})},
        {"m_close", "关闭光驱(&C)", "关闭光驱托盘", starts({{"eject", "-t"}})},
        separator("m_-78"),
        {"m_scanvirus", "检查病毒(&V)...", "检查病毒与木马", opens("w_scanvirus")},
        separator("m_72"),
        {"m_screensever", "启动屏幕保护(&S)", "立即启动屏幕保护", starts({{"xdg-screensaver", "activate"}}),
         {"Custom054!", "屏保,启动屏幕保护", 0, gap}},
        {"m_calc", "计算器(&J)", "启动计算器", [](Menu&) { desktop::startCalculator(); }, {"Compute!", "计算器"}},
        {"m_notepad", "记事本(&N)", "启动记事本", starts({{"gnome-text-editor"}, {"gedit"}, {"kate"}, {"mousepad"}}),
         {"Custom070!", "记事本"}},
        {"m_explore", "资源管理器(&E)", "打开资源管理器", [](Menu&) { openOrSay(QDir::homePath()); }},
        separator("m_-9874"),
        {"m_gupiao", "启动股票软件(&G)", "启动股票软件...", startStockProgram, {"Report!", "股票,启动股票软件"}},
    });
}

MenuItem windowMenu()
{
    return submenu("m_window", "窗口(&W)", {
        submenu("m_tools", "设置工具栏(&T)", {
            {"m_hide", "隐藏文本(&H)", "工具栏隐藏文本"},
            {"m_show", "显示文本(&S)", "工具栏显示文本"},
        }).with(Hidden),
        MenuItem{"m_ll", "层叠(&L)", "窗口按层叠方式排列", arranges(Cascade)}.with(Hidden),
        {"m_vv", "水平排列(&V)", "窗口按水平方式排列", arranges(TileHorizontally)},
        MenuItem{"m_hh", "垂直排列(&H)", "窗口按垂直方式排列", arranges(TileVertically)}.with(Disabled),
    });
}

MenuItem helpMenu()
{
    return {.name = "m_help", .text = "帮助(&H)", .command = nameAboutItem, .items = {
        {"m_index", "目录和索引(&I)\tF1", "帮助目录和索引", showsHelpFile("kavo.html"), {"Help!", "帮助", 24, gap}},
        separator("m_-79"),
        {"m_new", "新版特点(&N)", "新版特点及更新历史", showsHelpFile("whatsnew.txt")},
        {"m_jiqiao", "使用技巧(&J)", "使用技巧", showsHelpFile("velmsyjq.txt")},
        {"m_topic", "每日一贴(&T)...", "", opens("w_topic")},
        {"m_email", "写信给作者(&M)...", "给作者发送Email", opens("w_email")},
        {"m_internet", "访问作者主页(&I)", "访问作者主页", [](Menu&) { openOrSay(gs_url1); }},
        separator("m_-77"),
        {"m_about", "关于Velmora(&A)...", "关于本软件", opens("w_about")},
    }};
}
// clang-format on

const MenuClass m_main("m_main", mainMenu);

} // namespace

MenuItems mainMenu()
{
    return {systemMenu(),     maintenanceMenu(), recordsMenu(), savingsMenu(), debtsMenu(), calculatorsMenu(),
            statisticsMenu(), settingsMenu(),    toolsMenu(),   windowMenu(),  helpMenu()};
}
