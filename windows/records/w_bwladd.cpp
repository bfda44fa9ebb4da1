#include "controls/buttons.h"
#include "controls/inputs.h"
#include "controls/tooltip.h"
#include "functions/messages.h"
#include "functions/settings.h"
#include "functions/windows.h"
#include "runtime/shell/boxes.h"
#include "runtime/shell/window.h"
#include "runtime/storage/database.h"
#include "runtime/values/clock.h"
#include "runtime/values/text.h"
#include "windows/records/memos.h"

#include <QPlainTextEdit>

namespace {

constexpr Setting lastNoticeDays{"main", "tqlinput", "3"};
constexpr int longestTextBytes = 254;
const QString momentFormat = "yyyy-MM-dd  HH:mm:ss";

/// Enters a new memo.
class w_bwladd : public Window {
public:
    w_bwladd() : Window(Modal, "添加备忘录", "Information!")
    {
        layOut(Column{
            Row{growing(Form{{label("st_1", "事件发生时间:"), em_1},
                             {label("st_2", "提前量(天):"), sle_1},
                             {label("st_3", "提醒内容:"), growing(mle_1)}}),
                Column{cb_1, cb_2, stretch}},
            Row{stretch, label("st_4", "当前日期："), st_5},
        });
        resize(520, 280);
        mle_1->setTabChangesFocus(true);

        tooltip.addtool(em_1, "点击这里设置事件发生日期");
        tooltip.addtool(sle_1, "这里输入提前天数");
        tooltip.addtool(mle_1, "这里输入提醒内容");
        selectAllOnFocus(sle_1);
        onClick(cb_1, [this] { save(); });
    }

private:
    void opened(const Arguments&) override
    {
        f_centerwin(this);
        const QDate today = Clock::now().date();
        em_1->setText(today.addDays(3).startOfDay().toString(momentFormat));
        // The proposal is typed over from its first digit.
        em_1->selectAll();
        sle_1->setText(lastNoticeDays.text());
        st_5->setText(today.toString(Qt::ISODate));
    }

    void save()
    {
        const QString noticeText = sle_1->trimmedText();
        const std::optional<QString> event = em_1->moment();
        const std::optional<qint64> noticeDays = sle_1->count();
        const records::Memo memo{.written = Clock::now().toString(momentFormat),
                                 .event = event.value_or(QString()),
                                 .noticeDays = noticeDays.value_or(0),
                                 .text = trimBlanks(mle_1->toPlainText())};
        if (refusesUnreadable({em_1}))
            return;
        if (!event) {
            f_dbmsgbox("错误", "E00100", "s");
            return em_1->setFocus();
        }
        if (noticeText.isEmpty() || !noticeDays || memo.text.isEmpty()) {
            f_dbmsgbox("错误", "E00100", "s");
            return sle_1->setFocus();
        }
        if (gbk::byteCount(memo.text) > longestTextBytes) {
            showMessage("添加备记录", "备记录内容太长,系统不允许!");
            return mle_1->setFocus();
        }

        if (records::addMemo(sqlca, memo)) {
            sle_1->clear();
            mle_1->clear();
            showMessage(windowTitle(), "保存成功!");
        } else {
            showMessage(windowTitle(), "保存失败!");
            sle_1->setFocus();
        }
        lastNoticeDays.write(noticeText);
        if (const Window* list = findWindow("w_bwlmx"))
            list->control<QPushButton>("cb_1")->click();
    }

    MomentField* em_1 = add<MomentField>("em_1");         // the event
    uo_sle* sle_1 = add<uo_sle>("sle_1");                 // days of notice
    QPlainTextEdit* mle_1 = add<QPlainTextEdit>("mle_1"); // the text
    QLabel* st_5 = label("st_5");                         // today
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "保存(&S)");
    uo_cb_exit* cb_2 = add<uo_cb_exit>("cb_2");
    nvo_tooltip tooltip;
};

const WindowClass<w_bwladd> windowClass("w_bwladd");

} // namespace
