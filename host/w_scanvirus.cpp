#include "controls/buttons.h"
#include "functions/windows.h"
#include "runtime/shell/window.h"
#include "runtime/storage/files.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>

namespace {

/// Has ClamAV scan the program folder, and shows what it says.
class w_scanvirus : public Window {
public:
    w_scanvirus() : Window(Plain, "检查病毒", "security-medium")
    {
        layOut(Column{st_1, hpb_1, growing(mle_1), Buttons{cb_1, add<uo_cb_exit>("cb_2")}});
        resize(560, 340);
        hpb_1->setRange(0, 0);
        mle_1->setReadOnly(true);
        m_scanner.setProcessChannelMode(QProcess::MergedChannels);

        onClick(cb_1, [this] { scan(); });
        on(&m_scanner, &QProcess::finished, [this](int code, QProcess::ExitStatus status) {
            mle_1->setPlainText(m_scanner.readAll());
            const bool ranToEnd = status == QProcess::NormalExit && code <= 1;
            setState(!ranToEnd   ? "检查未能完成，无法判断是否有病毒。"
                     : code == 0 ? "检查完毕，没有发现病毒。"
                                 : "发现病毒!");
        });
        on(&m_scanner, &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                setState("无法启动 clamscan，没有进行检查。");
        });
    }

    ~w_scanvirus() override
    {
        m_scanner.disconnect(this);
        m_scanner.kill();
        m_scanner.waitForFinished();
    }

private:
    void opened(const Arguments&) override
    {
        f_centerwin(this);
        scan();
    }

    void scan()
    {
        mle_1->clear();
        const QString program = QStandardPaths::findExecutable("clamscan");
        if (program.isEmpty())
            return setState("没有安装病毒扫描程序(ClamAV 的 clamscan)，无法检查。");
        setState("正在检查数据文件夹……", true);
        m_scanner.start(program, {"--recursive", "--infected", programFolder()});
    }

    void setState(const QString& text, bool scanning = false)
    {
        st_1->setText(text);
        hpb_1->setVisible(scanning);
        cb_1->setEnabled(!scanning);
    }

    QProcess m_scanner;
    QLabel* st_1 = label("st_1");                         // the verdict
    QProgressBar* hpb_1 = add<QProgressBar>("hpb_1");     // while it scans
    QPlainTextEdit* mle_1 = add<QPlainTextEdit>("mle_1"); // the scanner's own words
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "重新检查(&R)");
};

const WindowClass<w_scanvirus> windowClass("w_scanvirus");

} // namespace
