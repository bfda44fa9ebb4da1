#include "functions/windows.h"

#include "functions/globals.h"
#include "runtime/desktop/programs.h"
#include "runtime/shell/boxes.h"
#include "runtime/shell/frame.h"
#include "runtime/shell/menu.h"

#include <QScreen>

namespace {

const std::pair<QString, QStringList> commandsOfUsers[]{
    {"m_admin", {"m_passwd", "m_adduser", "m_upd_qx", "m_restone", "m_impzl", "m_datashared", "m_scpexp"}},
    {"m_select",
     {"m_scp", "m_txl", "m_post", "m_rate", "m_bzrate", "m_wh", "m_book", "m_gaojian", "m_ziliao", "m_bwl",
      "m_postpage", "m_emspg", "m_ypgs"}},
    {"m_cuxu", {"m_zhdjb", "m_select0", "m_tesu", "m_kh", "m_续存c", "m_ziqu", "m_清户x"}},
    {"m_zaiwu", {"m_zhdjb2", "m_zqhtr", "m_tesu0", "m_kaihu", "m_huankuan"}},
    {"m_jisuan", {"m_lixi", "m_homepg", "m_gjpg", "m_gjemspg", "m_change"}},
    {"m_tongji", {"m_hz", "m_cxtj", "m_zqtj", "m_sjhqfx"}},
    {"m_setup", {"m_option", "m_control"}},
    {"m_gongnum",
     {"m_open", "m_close", "m_scanvirus", "m_screensever", "m_calc", "m_notepad", "m_explore", "m_gupiao"}},
};

int switchCommands(bool enabled)
{
    if (!Frame::instance())
        throw std::logic_error("no frame is open");
    const Menu* m_main = Frame::instance()->menu();
    for (const auto& [submenu, items] : commandsOfUsers)
        for (const QString& item : items)
            m_main->item(submenu + '/' + item)->setEnabled(enabled);
    return 0;
}

} // namespace

int f_centerwin(Window* wname)
{
    if (wname->isWindow() && wname->screen()) {
        const QRect screen = wname->screen()->geometry();
        const QSize margins = screen.size() - wname->frameSize();
        wname->move(screen.topLeft() + QPoint(margins.width() / 2, margins.height() / 2));
    }
    return 0;
}

bool f_use8()
{
    if (Window* w_about = findWindow("w_about"))
        w_about->setTimer(5);
    return true;
}

bool f_use9(const QString& ls_text)
{
    for (Window* window : openWindows()) {
        if (window->isWindow() && window->windowTitle() == ls_text) {
            window->close();
            return true;
        }
    }
    return false;
}

bool f_sendmail(const QString& a_s_recipient, const QString& a_s_subject, const QString& a_s_notetext)
{
    if (desktop::compose({a_s_recipient, a_s_subject, a_s_notetext}))
        return true;
    showMessage(gs_appname, "电子邮件发送失败!", Icon::Stop);
    return false;
}

int f_setmenufalse()
{
    return switchCommands(false);
}

int f_setmenutrue()
{
    return switchCommands(true);
}

int f_setmenu()
{
    return 0;
}
