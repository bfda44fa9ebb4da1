#include "controls/buttons.h"
#include "controls/inputs.h"
#include "functions/categories.h"
#include "functions/messages.h"
#include "functions/windows.h"
#include "runtime/shell/boxes.h"
#include "runtime/shell/window.h"
#include "runtime/storage/database.h"

namespace {

/// Renames a category, or merges it into another.
class w_updcptype : public Window {
public:
    w_updcptype() : Window(Modal, "修改收藏品类别名称")
    {
        auto* cb_1 = add<uo_commandbutton>("cb_1", "保存(&U)");
        auto* cb_2 = add<uo_cb_exit>("cb_2");
        layOut(Row{growing(Form{{label("st_1", "原类别"), ddlb_1}, {label("st_2", "修改为"), ddlb_2}}),
                   Column{cb_1, cb_2}});
        setTabOrder({ddlb_2, cb_1, cb_2});
        ddlb_2->setCharacters(nameCharacters);
        on(ddlb_1, &DropDown::chosen, [this] { ddlb_2->setText(ddlb_1->text()); });
        onClick(cb_1, [this] { rename(); });
    }

private:
    void opened(const Arguments& arguments) override
    {
        f_centerwin(this);
        const QStringList categories = sqlca.distinct("scp", "cptype");
        for (DropDown* list : {ddlb_1, ddlb_2}) {
            list->setEntries(categories);
            list->setText(arguments.value(0));
        }
    }

    void rename()
    {
        const QString category = ddlb_1->text();
        if (category.isEmpty() || ddlb_2->trimmedText().isEmpty()) {
            f_msgbox(windowTitle(), "E00100", "s");
            return;
        }
        const std::optional<qint64> count = collectibles::countCategory(sqlca, category);
        const QString question = QString("是否要将 “%1” 改为 “%2” ？\r\n共有 %3 行数据将会被修改。确实要修改吗？")
                                     .arg(category, ddlb_2->text(), QString::number(count.value_or(0)));
        if (count && !confirm(windowTitle(), question, Answer::No))
            return;

        const std::optional<StoredRows> renamed =
            count ? collectibles::renameCategory(sqlca, category, ddlb_2->trimmedText()) : std::nullopt;
        const bool isRenamed = renamed.has_value();
        // The sheet is to show the new name, also when its close question is cancelled.
        if (renamed)
            tellStored(*renamed);
        showMessage(windowTitle(), isRenamed ? "修改成功!" : "修改失败!");
        close();
        if (Window* sheet = findWindow("w_scp"); sheet && isRenamed)
            sheet->close();
    }

    uo_ddlb* ddlb_1 = add<uo_ddlb>("ddlb_1", DropDown::PickedOnly); // old name
    uo_ddlb* ddlb_2 = add<uo_ddlb>("ddlb_2");                       // new name
};

const WindowClass<w_updcptype> windowClass("w_updcptype");

} // namespace
