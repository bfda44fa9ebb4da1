#include "controls/buttons.h"
#include "functions/dates.h"
#include "functions/messages.h"
#include "functions/settings.h"
#include "functions/windows.h"
#include "runtime/shell/boxes.h"
#include "runtime/shell/window.h"
#include "runtime/storage/database.h"
#include "runtime/values/clock.h"
#include "windows/rates/tables.h"
#include "windows/savings/settlement.h"

#include <QProgressBar>

namespace {

/// The yearly settlement of all demand deposits.
class w_jiexi : public Window {
public:
    w_jiexi() : Window(Modal, "活期结息")
    {
        auto* cb_2 = add<uo_cb_cancel>("cb_2");
        cb_2->setText("退出(&X)");
        layOut(Row{growing(Column{hpb_1, st_1, stretch}), Column{cb_1, cb_2}});
        hpb_1->setMinimumWidth(320);
        hpb_1->setValue(0);
        onClick(cb_1, [this] { start(); });
    }

private:
    void opened(const Arguments&) override
    {
        f_centerwin(this);
        cb_1->setEnabled(isSettlementDay(Clock::today()));
    }

    void start()
    {
        // Before the question, so that nobody is asked about a run that would be refused.
        if (const auto refusal = savings::settlementRefusal(sqlca, Clock::today()))
            return showMessage(windowTitle(), explanation(*refusal), Icon::Stop);
        const std::optional<int> taxPercent = settings::interestTax.checkedNumber();
        if (!taxPercent)
            return showMessage(windowTitle(), *settings::interestTax.refusal(), Icon::Stop);
        const Decimal rate = rates::demandRate(sqlca, rates::homeCurrency, Clock::today()).value_or(0);
        const QString question =
            "当前人民币活期利率为: " + rate.fixed(rate.placesNeeded(2))
            + " %\n\n警告:一但启动结息程序，所有活期数据将不可恢复到以前的状态!\n\n确实要启动结息程序吗?";
        if (!confirm("结息确认", question, Answer::No))
            return;

        const auto failure =
            savings::settle(sqlca, *taxPercent, [this](int done, int count) { showProgress(done, count); });
        if (failure)
            return showMessage(windowTitle(), explanation(*failure), Icon::Stop);
        f_msgbox(windowTitle(), "E02301", "in");
        close();
    }

    /// The bar paints itself at once, so that no event gets in between two accounts.
    void showProgress(int done, int count)
    {
        st_1->setText(done > 0 ? QString("%1 OF %2").arg(done).arg(count) : QString());
        hpb_1->setMaximum(std::max(count, 1));
        hpb_1->setValue(done);
    }

    static QString explanation(const savings::SettlementFailure& failure)
    {
        // Nothing has failed when the year's run is made already.
        if (const std::optional<Day>& day = failure.settledOn)
            return "上次结息已于 " + day->text() + " 完成，一年之内不能再次结息。";
        if (failure.isSettingRefused)
            return settings::settlementDay.refusal().value_or(QString());
        if (const std::optional<savings::Key>& key = failure.unsettleable) {
            const QString account = "结息失败!\n" + QStringList{key->bank, key->number, key->currency}.join(u' ');
            if (!failure.lacksRate)
                return account;
            return account + "\n\n没有" + key->currency + "的活期利率，请在 管理 > 利率 中补充后再结息。";
        }
        return QString("结息失败!\nSQLCODE = %1\n").arg(sqlca.errorCode()) + sqlca.takeError();
    }

    QProgressBar* hpb_1 = add<QProgressBar>("hpb_1");
    QLabel* st_1 = label("st_1");
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "开始(&S)");
};

const WindowClass<w_jiexi> windowClass("w_jiexi");

} // namespace
