#include "windows/common/table_sheet.h"

#include "controls/buttons.h"

TableSheet::TableSheet(const Description& description)
    : GridWindow(Sheet, description.title, description.icon, *description.grid)
{
    auto* cb_1 = add<uo_commandbutton>("cb_1", "增加(&A)");
    auto* cb_2 = add<uo_commandbutton>("cb_2", "删除(&D)");
    auto* cb_3 = add<uo_commandbutton>("cb_3", "保存(&S)");
    auto* cb_4 = add<uo_commandbutton>("cb_4", "打印(&P)");
    layOut(Column{dw_1, Buttons{cb_1, cb_2, cb_3, cb_4, add<uo_cb_exit>("cb_5")}});
    if (!description.popup.isEmpty())
        setPopup(description.popup);

    onClick(cb_1, [this] { dw_1->addRow(); });
    onClick(cb_2, [this, description] {
        if (deleteSelectedRows(*dw_1, description.deleteQuestion) && description.offersToSaveDeletions)
            settleChanges();
    });
    onClick(cb_3, [this] { save(); });
    onClick(cb_4, [this, description] {
        if (confirm(gs_appname, usualPrintQuestion, Answer::No))
            printGrid(*dw_1, description.printQuestion, description.printTitle);
    });
}
