// Writing a mail, the tip of the day, and the About window.

#include "controls/buttons.h"
#include "controls/inputs.h"
#include "functions/globals.h"
#include "functions/windows.h"
#include "runtime/shell/boxes.h"
#include "runtime/shell/window.h"
#include "runtime/storage/files.h"
#include "runtime/values/clock.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace {

/// Writes to the maker, or to the address that it is opened with.
class MailWindow : public Window {
public:
    explicit MailWindow(const QString& title, bool toMaker)
        : Window(Plain, title, "mail-message-new"), m_toMaker(toMaker)
    {
        layOut(Column{
            Form{{label("st_1", "收件人:"), sle_1},
                 {label("st_2", "主题:"), sle_2},
                 {label("st_3", "内容:"), growing(mle_1)}},
            Buttons{cb_1, add<uo_cb_cancel>("cb_2")},
        });
        resize(560, 380);
        mle_1->setTabChangesFocus(true);
        onClick(cb_1, [this] { send(); });
    }

private:
    void opened(const Arguments& arguments) override
    {
        f_centerwin(this);
        sle_1->setText(m_toMaker ? gs_email : arguments.value(0));
        (sle_1->text().isEmpty() ? sle_1 : sle_2)->setFocus();
    }

    void reopened(const Arguments& arguments) override
    {
        if (!m_toMaker)
            sle_1->setText(arguments.value(0));
    }

    void send()
    {
        if (sle_1->trimmedText().isEmpty()) {
            showMessage(windowTitle(), "请输入收件人的电子邮件地址。", Icon::Exclamation);
            sle_1->setFocus();
        } else if (f_sendmail(sle_1->trimmedText(), sle_2->text(), mle_1->toPlainText())) {
            close();
        }
    }

    const bool m_toMaker;
    uo_sle* sle_1 = add<uo_sle>("sle_1");
    uo_sle* sle_2 = add<uo_sle>("sle_2");
    QPlainTextEdit* mle_1 = add<QPlainTextEdit>("mle_1");
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "发送(&S)");
};

/// Shows the lines of the tips file that begin with a bullet, another each day.
class w_topic : public Window {
public:
    w_topic() : Window(Plain, "每日一贴", "Information!")
    {
        const QString bullet = "· ";
        for (const QString& line : QString(readFile(":/help/velmsyjq.txt").value()).split(u'\n'))
            if (line.startsWith(bullet))
                m_tips << line.mid(bullet.size());

        layOut(Column{growing(st_1), Row{st_2, stretch, cb_3, cb_1, add<uo_cb_exit>("cb_2")}});
        resize(500, 200);
        st_1->setWordWrap(true);
        st_1->setAutoFillBackground(true);
        st_1->setBackgroundRole(QPalette::Base);
        st_1->setMargin(20);
        onClick(cb_3, [this] { showTip(m_shown + m_tips.size() - 1); });
        onClick(cb_1, [this] { showTip(m_shown + 1); });
    }

private:
    void opened(const Arguments&) override
    {
        f_centerwin(this);
        showTip(Clock::now().date().toJulianDay());
    }

    void showTip(qsizetype number)
    {
        m_shown = number % m_tips.size();
        st_1->setText(m_tips[m_shown]);
        st_2->setText(QString("%1 / %2").arg(m_shown + 1).arg(m_tips.size()));
    }

    QStringList m_tips;
    qsizetype m_shown = 0;
    QLabel* st_1 = label("st_1");
    QLabel* st_2 = label("st_2");
    uo_commandbutton* cb_3 = add<uo_commandbutton>("cb_3", "上一条(&P)");
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "下一条(&N)");
};

class w_about : public Window {
public:
    w_about() : Window(Plain, "关于" + gs_appname)
    {
        QLabel* p_1 = label("p_1");
        p_1->setPixmap(QApplication::windowIcon().pixmap(96));
        p_1->setContentsMargins(4, 0, 14, 0);
        QLabel* st_1 = label("st_1", gs_appname);
        QFont large = font();
        large.setPointSizeF(large.pointSizeF() * 1.8);
        st_1->setFont(large);

        layOut(Column{
            Row{p_1, Column{st_1, label("st_2", "版本 " VELMORA_VERSION),
                            label("st_3", "管理邮票钱币收藏和家庭的储蓄、债务。")}},
            Buttons{add<uo_cb_exit>("cb_1", "确定")},
        });
    }

private:
    void opened(const Arguments&) override { f_centerwin(this); }
    void timerFired() override { close(); }
};

const WindowClass<MailWindow> toMakerClass("w_email", "写信给作者", true);
const WindowClass<MailWindow> toContactClass("w_email2", "发送电子邮件", false);
const WindowClass<w_topic> tipsClass("w_topic");
const WindowClass<w_about> aboutClass("w_about");

} // namespace
