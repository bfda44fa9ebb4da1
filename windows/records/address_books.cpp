// The address book, and its simpler sister with buttons in place of a menu bar.

#include "controls/buttons.h"
#include "controls/inputs.h"
#include "windows/common/record_sheet.h"
#include "windows/records/grids.h"

namespace {

const QString questionTitle = gs_appname + "通讯录";

void writeToCurrentContact(const Grid& grid)
{
    if (grid.currentRow() >= 0)
        openWindow("w_email2", {grid.value(grid.currentRow(), "email1").text()});
}

const RecordSheet::Description addressBook{
    .title = "通讯录管理",
    .icon = "Custom020!",
    .menu = "m_tel_print",
    .grid = &d_tel2,
    .gridTip = "双击姓名发送 Outlook Express 电子邮件",
    .side = {.allEntry = "所有关系", .column = "gx", .tip = "单击这里选择一个关系"},
    .query = {.tip = "可根据输入的缩写、姓名、关系或电话等等内容进行模糊查询"},
    .hasPopup = true,
};

class w_tel2 : public RecordSheet {
public:
    w_tel2() : RecordSheet(addressBook)
    {
        m_questionTitle = questionTitle;
        on(dw_1, &Grid::doubleClicked, [this] { writeToCurrentContact(*dw_1); });
    }
};

class w_tel : public GridWindow {
public:
    w_tel() : GridWindow(Sheet, "通讯录(双击姓名发送Email)", "Custom020!", d_tel2)
    {
        m_questionTitle = questionTitle;
        QLabel* st_1 = label("st_1", "查询条件");
        st_1->setBuddy(sle_1);
        layOut(Row{growing(dw_1), Column{st_1, sle_1, cb_1, cb_2, cb_3, cb_4, stretch, cb_5}});
        setTabOrder({sle_1, cb_1, cb_2, cb_3, cb_4, cb_5, dw_1});

        onClick(cb_1, [this] { query(); });
        onClick(cb_2, [this] { save(); });
        onClick(cb_3, [this] { dw_1->addRow(); });
        onClick(cb_4, [this] { deleteContacts(); });
        on(sle_1, &QLineEdit::textEdited, [this] { setDefaultButton(cb_1); });
        on(dw_1, &Grid::doubleClicked, [this] { writeToCurrentContact(*dw_1); });
    }

private:
    void opened(const Arguments&) override { cb_4->setEnabled(gi_qx <= 0); }

    void query()
    {
        if (!settleChanges())
            return;
        dw_1->retrieve({sle_1->trimmedText()});
        sle_1->setFocus();
        sle_1->clear();
    }

    void save() override
    {
        GridWindow::save();
        if (dw_1->acceptText())
            sle_1->setFocus();
    }

    void deleteContacts()
    {
        if (deleteSelectedRows(*dw_1, {.title = questionTitle}))
            sle_1->setFocus();
    }

    uo_sle* sle_1 = add<uo_sle>("sle_1");
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "查询(&R)");
    uo_commandbutton* cb_2 = add<uo_commandbutton>("cb_2", "保存(&S)");
    uo_commandbutton* cb_3 = add<uo_commandbutton>("cb_3", "增加(&A)");
    uo_commandbutton* cb_4 = add<uo_commandbutton>("cb_4", "删除(&W)");
    uo_cb_exit* cb_5 = add<uo_cb_exit>("cb_5");
};

const WindowClass<w_tel2> addressBookClass("w_tel2");
const WindowClass<w_tel> simpleAddressBookClass("w_tel");

} // namespace
