#include "controls/buttons.h"
#include "controls/inputs.h"
#include "functions/windows.h"
#include "host/data_folder.h"
#include "host/database_file.h"
#include "host/session.h"
#include "runtime/shell/boxes.h"
#include "runtime/shell/frame.h"
#include "runtime/storage/database.h"
#include "runtime/storage/files.h"

#include <QFileInfo>

namespace {

const QString title = "恢复数据";

void replaceDatabase(const QString& backup)
{
    database_file::Restored restored;
    bool connected = false;
    {
        const BusyPointer busy;
        session::disconnect();
        restored = database_file::restore(backup);
        if (restored)
            session::takeAsBackedUp();
        connected = session::connect();
    }
    if (!connected) {
        showMessage(title, "无法重新打开数据库，程序将退出。\n" + sqlca.takeError(), Icon::Stop);
        Frame::instance()->close();
    } else if (!restored) {
        showMessage(title, "恢复失败，当前的数据没有改动。\n" + *restored.failure, Icon::Stop);
    } else {
        showMessage(title, "数据已经恢复。恢复前的数据保留在:\n" + restored.kept.value_or(""));
        // The restored database has users of its own.
        session::begin();
    }
}

class w_restone : public Window {
public:
    w_restone() : Window(Modal, title, "document-revert")
    {
        layOut(Column{
            label("st_2", "用备份文件替换当前的全部数据。当前的数据会改名保留在数据文件夹中。"),
            Row{label("st_1", "备份文件:"), growing(sle_1), cb_3},
            Buttons{cb_1, add<uo_cb_cancel>("cb_2")},
        });
        sle_1->setColumns(56);
        onClick(cb_3, [this] { browse(); });
        onClick(cb_1, [this] { restore(); });
    }

private:
    void opened(const Arguments&) override
    {
        f_centerwin(this);
        sle_1->setText(data_folder::backupFile());
        if (!session::requireAdministrator(title))
            close();
    }

    void browse()
    {
        if (const auto file =
                askFileToOpen("选择备份文件", "备份文件 (*.bak *.bak.1 *.old *.mdb);;所有文件 (*)", sle_1->text()))
            sle_1->setText(*file);
    }

    void restore()
    {
        const QString backup = inProgramFolder(sle_1->trimmedText());
        if (const std::optional<QString> fault = faultOfReading(backup))
            return showMessage(title, "这个文件" + *fault + ":\n" + backup, Icon::Stop);
        if (const auto state = database_file::examine(backup); state != database_file::State::Sound)
            return showMessage(title, "这个文件" + database_file::describe(state) + ":\n" + backup, Icon::Stop);
        const QString written = QFileInfo(backup).lastModified().toString("yyyy-MM-dd HH:mm");
        if (!confirm(title, "确实要用 " + written + " 的备份替换当前的全部数据吗?" + data_folder::noteOnBook(backup),
                     Answer::No))
            return;
        if (database_file::isBusy(database_file::path()))
            return showMessage(title, "数据库文件正被其他程序使用，请先关闭那个程序。当前的数据没有改动。", Icon::Stop);
        close();
        if (Frame::instance()->closeWindows())
            replaceDatabase(backup);
    }

    uo_sle* sle_1 = add<uo_sle>("sle_1"); // the backup file
    uo_commandbutton* cb_3 = add<uo_commandbutton>("cb_3", "浏览(&B)...");
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "恢复(&R)");
};

const WindowClass<w_restone> windowClass("w_restone");

} // namespace
