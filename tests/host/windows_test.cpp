#include "functions/globals.h"
#include "functions/settings.h"
#include "host/options.h"
#include "host/users.h"
#include "runtime/shell/frame.h"
#include "tests/support/fixture.h"

#include <QLabel>
#include <QMessageBox>
#include <QtTest/QTest>

namespace {

using enum Answer;

class Users : public Fixture {
protected:
    static void logIn(const QString& name, const QString& password)
    {
        const Driver w = open("w_login");
        w.type("sle_1", name);
        w.press(Qt::Key_Return);
        w.type("sle_2", password);
        w.press(Qt::Key_Return);
    }

    static void addOrdinaryUser()
    {
        const Driver w = open("w_add_user");
        for (const auto& [field, text] : {std::pair("sle_1", "小王"), {"sle_2", "秘密1"}, {"sle_3", "秘密1"}})
            w.type(field, text);
        w.click("cb_1");
    }
};

TEST_F(Users, WithAPasswordNothingWorksUntilTheLoginSucceeds)
{
    const Driver w = open("w_change_pwd");
    for (const auto& [old, again] : {std::pair("x", "新"), {"", "错"}, {"", "新"}}) {
        w.type("sle_1", old);
        w.type("sle_2", "新");
        w.type("sle_3", again);
        w.click("cb_1");
    }
    EXPECT_EQ(boxes(),
              Texts({"修改密码: 原密码不正确。", "修改密码: 两次输入的密码不一致。", "修改密码: 密码已经修改。"}));
    EXPECT_TRUE(stored("select pwd from users").first().startsWith("$argon2id$"));

    ASSERT_TRUE(restart());
    ASSERT_TRUE(isOpen("w_login"));
    logIn("管理员", "");
    window("w_login").close();
    EXPECT_EQ(boxes(), Texts{"用户登录: 用户名或密码不正确。"});
    EXPECT_FALSE(menuItem("m_select/m_scp")->isEnabled() || menuItem("m_cuxu/m_tesu")->isEnabled());
    EXPECT_TRUE(menuItem("m_system/m_exit")->isEnabled() && menuItem("m_help/m_index")->isEnabled());
    EXPECT_EQ(Frame::instance()->timerSeconds(), 0);

    logIn("管理员", "新");
    EXPECT_TRUE(menuItem("m_select/m_scp")->isEnabled());
    EXPECT_FALSE(menuItem("m_window/m_hh")->isEnabled());
    EXPECT_EQ(Frame::instance()->timerSeconds(), 60);
}

TEST_F(Users, ALaterLoginFirstClosesTheSheets)
{
    addOrdinaryUser();
    const Driver sheet = open("w_ypgs");
    sheet.typeInCell(sheet.grid().addRow(), "ss", "北京");
    answer({Cancel, No});
    logIn("小王", "秘密1");
    EXPECT_EQ(gs_username, "管理员");
    logIn("小王", "秘密1");
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(gs_username + QString::number(gi_qx), "小王1");

    takeBoxes();
    for (const char* item : {"m_admin/m_adduser", "m_admin/m_upd_qx", "m_admin/m_restone"}) {
        choose(item);
        EXPECT_TRUE(boxes().value(0).contains("只有管理员")) << item;
    }
    EXPECT_EQ(openWindows().size(), 1);
    EXPECT_EQ(users::change(sqlca, "小王", {"小王", users::Administrator}, {}), users::Refusal::NotAllowed);
}

TEST_F(Users, TheLastAdministratorStays)
{
    addOrdinaryUser();
    takeBoxes();
    const Driver w = open("w_upd_qx");
    w.pick("ddlb_2", "普通用户");
    w.click("cb_1");
    answer({Yes, Yes});
    w.click("cb_3");
    EXPECT_EQ(boxes().filter("至少要保留一名管理员").size(), 2);

    w.pick("ddlb_1", "小王");
    w.click("cb_3");
    EXPECT_EQ(stored("select name, qx from users"), Texts{"管理员|0"});
}

TEST_F(Users, TheLastAdministratorKeepsHisWindowsWhenHisRightsCannotBeLowered)
{
    put("pbmr", {{"obank", "工商银行"}, {"actno", "1"}, {"actcls", "正常"}, {"fznflg", "0"}});
    const Driver freezing = open("w_fzn");
    freezing.setCell(0, "fznflg", "冻结");
    const Driver locking = open("w_lockamt");
    takeBoxes();

    const Driver rights = open("w_upd_qx");
    rights.pick("ddlb_2", "普通用户");
    rights.click("cb_1");
    EXPECT_EQ(boxes(), Texts{"修改/删除用户: 至少要保留一名管理员。"}) << "no window is asked to close";
    EXPECT_TRUE(freezing.isOpen() && locking.isOpen() && rights.isOpen());
    EXPECT_EQ(freezing.rows({"fznflg"}), Texts{"冻结"}) << "the edit is still there to be saved";
    EXPECT_EQ(stored("select qx from users"), Texts{"0"});
    EXPECT_EQ(gi_qx, users::Administrator);
}

TEST_F(Users, LoweringOnesOwnRightsClosesTheWindowsThatNeedThemWithTheirQuestion)
{
    const Driver w = open("w_add_user");
    w.fill({{"sle_1", "小王"}, {"sle_2", "1"}, {"sle_3", "1"}});
    w.pick("ddlb_1", "管理员");
    w.click("cb_1");
    put("pbmr", {{"obank", "工商银行"}, {"actno", "1"}, {"actcls", "正常"}, {"fznflg", "0"}});
    const Driver freezing = open("w_fzn");
    freezing.setCell(0, "fznflg", "冻结");
    const Driver locking = open("w_lockamt");
    const Driver book = open("w_book");
    takeBoxes();

    const Driver rights = open("w_upd_qx");
    rights.pick("ddlb_2", "普通用户");
    answer({Cancel});
    rights.click("cb_1");
    EXPECT_EQ(boxes(), Texts{"冻结/解冻结: 数据已经改变。\n\n是否保存更改?"});
    EXPECT_TRUE(freezing.isOpen() && rights.isOpen());
    EXPECT_EQ(stored("select qx from users where name = '管理员'"), Texts{"0"});
    EXPECT_EQ(gi_qx, users::Administrator);

    answer({No});
    rights.click("cb_1");
    EXPECT_EQ(boxes(), Texts({"冻结/解冻结: 数据已经改变。\n\n是否保存更改?", "修改/删除用户: 用户已经修改。"}));
    EXPECT_FALSE(freezing.isOpen() || locking.isOpen() || rights.isOpen());
    EXPECT_TRUE(book.isOpen());
    EXPECT_EQ(stored("select qx from users where name = '管理员'"), Texts{"1"});
    EXPECT_EQ(stored("select fznflg from pbmr"), Texts{"0"});
    EXPECT_EQ(gi_qx, users::Ordinary);
}

using HostWindows = Fixture;

TEST_F(HostWindows, OptionsAreCheckedAndTakeEffectAtOnce)
{
    const std::pair<const char*, const char*> refused[]{
        {"sle_pbjx", "0631"},     {"sle_pbjx", "630"}, {"sle_lxsl", "101"},        {"sle_lxsl", "12.5"},
        {"sle_zztq", "-1"},       {"sle_jkqx", "3"},   {"sle_picformat", "/../a"}, {"sle_backup", "kavotest.mdb"},
        {"sle_homepage", "rm -r"}};
    for (const auto& [field, text] : refused) {
        const Driver w = open("w_option");
        w.type("sle_brno", "7");
        w.type(field, text);
        w.click("cb_1");
        EXPECT_EQ(w.focused(), field);
        EXPECT_EQ(settings::branch.text(), "");
        w.close();
    }

    const Driver w = open("w_option");
    w.type("sle_checker", "5");
    w.type("sle_homepage", "https://example.cn/a?b;c");
    w.click("cb_1");
    EXPECT_EQ(Frame::instance()->timerSeconds(), 5);
    choose("m_help/m_internet");
    EXPECT_EQ(launched(), Texts{"xdg-open|https://example.cn/a?b;c"});
}

TEST_F(HostWindows, EverySettingThatOptionsRefusesStopsTheWorkThatReadsIt)
{
    // The boxes that a piece of work shows, and whether it wrote nothing
    using Work = std::function<void()>;
    const auto books = [] {
        return stored("select * from pbmr") + stored("select * from pbhtr") + stored("select * from bwlmx")
               + stored("select * from zqmr");
    };
    const auto openAccount = [] {
        const Driver w = open("w_kh");
        w.pick("ddlb_1", "活期");
        w.fill({{"ddlb_2", "工商银行"}, {"sle_1", "张三"}, {"sle_13", "1"}, {"sle_6", "1000"}});
        w.click("cb_1");
        w.close();
    };
    const auto onAccount = [](const char* window, Typing typing, const char* button = "cb_1") {
        return [=] {
            const Driver w = open(window);
            w.pick("ddlb_1", "活期");
            w.pick("ddlb_2", "工商银行");
            w.pick("ddlb_3", "1");
            if (QString(window) == "w_guasi")
                w.pick("ddlb_type", "存折临时挂失");
            w.fill(typing);
            w.click(button);
            w.close();
        };
    };
    const auto opens = [](const char* window) { return [=] { open(window).close(); }; };
    const auto runs = [] {
        choose("m_cuxu/m_tesu/m_jiexi");
        if (isOpen("w_jiexi")) {
            window("w_jiexi").click("cb_1");
            window("w_jiexi").close();
        }
    };
    const auto closes = onAccount("w_qh", {{"em_1", "20030630"}});
    const auto pays = onAccount("w_xc", {{"em_1", "20030630"}, {"em_2", "10"}});

    struct Case {
        Setting setting;
        std::vector<const char*> refused;
        std::vector<std::pair<const char*, Work>> works;
    };
    const Case cases[]{
        {settings::interestTax,
         {"-20", "250", "20%", "1e30", "12.5", ""},
         {{"the run", runs},
          {"the opening", opens("w_kh")},
          {"the closing", closes},
          {"the calculator", opens("w_jslx")}}},
        {settings::settlementDay,
         {"0230", "630", "1301", ""},
         {{"the run", runs}, {"a deposit", pays}, {"the closing", closes}}},
        {settings::maturityLeadDays, {"-1", "七", "12345"}, {{"the opening", opens("w_kh")}}},
        {settings::lossFollowUpDays, {"-1", "x"}, {{"a loss report", onAccount("w_guasi", {{"em_1", "20030630"}})}}},
        {settings::lossLeadDays, {"2.5"}, {{"a loss report", onAccount("w_guasi", {{"em_1", "20030630"}})}}},
        {settings::loanTerm, {"05", "3"}, {{"a loan", opens("w_zwkh")}}},
        {settings::loanLeadDays, {"-30"}, {{"a loan", opens("w_zwkh")}}},
    };
    setClock("2003-06-30");
    openAccount();
    for (const Case& example : cases) {
        for (const char* value : example.refused) {
            ASSERT_TRUE(example.setting.write(value));
            for (const auto& [name, work] : example.works) {
                const std::string label = std::string(example.setting.key) + "=" + value + ", " + name;
                const Texts before = books();
                work();
                const std::vector<Box> shown = takeBoxes();
                const bool says = std::ranges::any_of(shown, [&](const Box& box) {
                    return box.text.contains(QString("(%1=%2)").arg(example.setting.key, value))
                           && box.text.contains(example.setting.label) && box.text.contains("选项");
                });
                EXPECT_TRUE(std::ranges::all_of(shown, &Box::whole)) << label;
                EXPECT_TRUE(says) << label << " "
                                  << (shown.empty() ? std::string("no box") : shown[0].text.toStdString());
                EXPECT_EQ(books(), before) << label;
            }
        }
        ASSERT_TRUE(example.setting.write(example.setting.fallback));
    }

    // What the program takes at its start: the reminders, the pictures' format, the author's page and mailbox
    const std::pair<Setting, const char*> atStart[]{{settings::reminderSeconds, "-5"},
                                                    {settings::pictureFormat, "/../a"},
                                                    {settings::homePage, "rm -r"},
                                                    {settings::contactAddress, "a b@c"}};
    for (const auto& [setting, value] : atStart)
        ASSERT_TRUE(setting.write(value));
    ASSERT_TRUE(restart());
    const Texts shown = boxes();
    for (const auto& [setting, value] : atStart) {
        const QString named = QString("(%1=%2)").arg(setting.key, value);
        EXPECT_TRUE(std::ranges::any_of(shown, [&](const QString& box) { return box.contains(named); }))
            << named.toStdString();
    }
    EXPECT_EQ(Frame::instance()->timerSeconds(), 0);
    EXPECT_EQ(QStringList({gs_picformat, gs_url1, gs_email}), QStringList({"", "", ""}));
    // The details of an item look for no picture.
    put("scp", {{"cpzl", "邮票"}, {"bh", "JN1"}, {"scname", "建国35周年"}});
    const Driver details = open("w_scp2", {"JN1", "建国35周年"});
    EXPECT_TRUE(details.text("mle_1").contains("(picformat=/../a)")) << details.text("mle_1").toStdString();
}

TEST_F(HostWindows, OptionsLeaveEveryValueTooLongForItsFieldAsItStands)
{
    const QString tooLong = QString(32'767, u'长') + "尾";
    for (const OptionGroup& group : optionGroups())
        for (const Option& option : group.options) {
            SCOPED_TRACE(option.setting.key);
            ASSERT_TRUE(option.setting.write(tooLong));
            const Driver w = open("w_option");
            const QString field = QString("sle_") + option.setting.key;
            EXPECT_FALSE(w->control<QLineEdit>(field)->isEnabled());
            w.click("cb_1");
            // Saved as it stands, the value is still refused by its rule wherever it is read at once, and by nothing
            // else: no box speaks of a cut or of another setting.
            const Texts said = boxes();
            EXPECT_LE(said.size(), 1);
            for (const QString& box : said)
                EXPECT_TRUE(option.setting.rule && box.contains(QString("(%1=").arg(option.setting.key)))
                    << box.left(80).toStdString();
            EXPECT_FALSE(w.isOpen());
            EXPECT_EQ(option.setting.text(), tooLong);
            // A value that the field holds whole is the user's to change.
            ASSERT_TRUE(option.setting.write(tooLong.left(32'767)));
            EXPECT_TRUE(open("w_option")->control<QLineEdit>(field)->isEnabled());
            window("w_option").close();
            ASSERT_TRUE(option.setting.write(option.setting.fallback));
        }
}

TEST_F(HostWindows, ABoxShowsEachLineWhole)
{
    struct Seen : ::QObject {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* box = qobject_cast<QMessageBox*>(watched);
            if (box && event->type() == QEvent::Show)
                // Once the box has its size, and before the test's answer closes it.
                QTimer::singleShot(0, box, [this, box] {
                    const QLabel* text = box->findChild<QLabel*>("qt_msgbox_label");
                    const int needed =
                        text->wordWrap() ? text->heightForWidth(text->width()) : text->sizeHint().height();
                    whole << (text->width() >= text->minimumSizeHint().width() && text->height() >= needed
                              && (text->wordWrap() || text->width() >= text->sizeHint().width()));
                });
            return false;
        }
        QList<bool> whole;
    } seen;
    qApp->installEventFilter(&seen);
    const QString medium = "数据库文件正被其他程序使用，请先关闭那个程序。当前的数据没有改动。";
    for (const QString& text : {QString("好"), medium, medium + medium + medium, "第一行\n\n" + medium})
        showMessage("备份数据", text);
    qApp->removeEventFilter(&seen);
    EXPECT_EQ(seen.whole, QList<bool>({true, true, true, true}));
}

TEST_F(HostWindows, TheTimerRemindsOnlyOfADueMemoAndNotOverADialog)
{
    const auto tick = [] {
        QMetaObject::invokeMethod(Frame::instance()->findChild<QTimer*>({}, Qt::FindDirectChildrenOnly), "timeout");
        settle();
    };
    tick();
    put("bwlmx", {{"tdate", "2003-05-20"}});
    const Driver dialog = open("w_option");
    tick();
    EXPECT_FALSE(isOpen("w_bwltx"));
    dialog.close();
    tick();
    EXPECT_TRUE(isOpen("w_bwltx"));
}

TEST_F(HostWindows, AScanSaysOnlyWhatTheScannerSaid)
{
    const std::pair<const char*, const char*> cases[]{
        {"exit 0", "没有发现病毒"}, {"exit 1", "发现病毒!"}, {"exit 2", "未能完成"}, {"kill -9 $$", "未能完成"}};
    for (const auto& [script, verdict] : cases) {
        installProgram("clamscan", script);
        const Driver w = open("w_scanvirus");
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isEnabled("cb_1"); }));
        EXPECT_TRUE(w.text("st_1").contains(verdict)) << script;
        w.close();
    }
    qputenv("PATH", "/nonexistent");
    EXPECT_TRUE(open("w_scanvirus").text("st_1").startsWith("没有安装"));
}

TEST_F(HostWindows, ADoubleClickOnAContactWritesToThem)
{
    put("tel", {{"name", "张三"}, {"email1", "zs@example.cn"}});
    const Driver book = open("w_tel2");
    book.click("cb_1");
    book.doubleClickRow(0);
    const Driver w = window("w_email2");
    w.type("sle_2", "hi");
    w.click("cb_1");
    EXPECT_EQ(launched(), Texts{"xdg-email|mailto:zs@example.cn?subject=hi&body="});
    EXPECT_FALSE(w.isOpen());
}

} // namespace
