// Logging in, and keeping the users.

#include "controls/buttons.h"
#include "controls/inputs.h"
#include "functions/globals.h"
#include "functions/windows.h"
#include "host/session.h"
#include "runtime/shell/boxes.h"
#include "runtime/shell/frame.h"
#include "runtime/storage/database.h"

namespace {

using users::Refusal;

QString explain(Refusal refusal)
{
    switch (refusal) {
    case Refusal::NotAllowed:
        return "只有管理员才能进行这项操作。";
    case Refusal::NoName:
        return "请输入用户名。";
    case Refusal::NameTaken:
        return "这个用户名已经存在。";
    case Refusal::NoSuchUser:
        return "请先选择一个用户。";
    case Refusal::WrongPassword:
        return "原密码不正确。";
    case Refusal::LastAdministrator:
        return "至少要保留一名管理员。";
    case Refusal::OwnAccount:
        return "不能在这里删除自己或更改自己的密码。";
    case Refusal::NotStored:
        break;
    }
    return "保存失败!\n" + sqlca.takeError();
}

class UserDialog : public Window {
protected:
    explicit UserDialog(const QString& title) : Window(Modal, title, "user-identity") {}

    void opened(const Arguments&) override { f_centerwin(this); }

    uo_sle* addLine(const QString& name, QLineEdit::EchoMode echo = QLineEdit::Password)
    {
        auto* field = add<uo_sle>(name);
        field->setEchoMode(echo);
        field->setColumns(28);
        return field;
    }

    uo_ddlb* addRights(const QString& name)
    {
        auto* list = add<uo_ddlb>(name, DropDown::PickedOnly);
        list->setEntries({"管理员", "普通用户"}); // in the order of users::Rights
        list->setCurrentIndex(users::Ordinary);
        return list;
    }

    bool agree(const uo_sle* password, uo_sle* again) const
    {
        if (password->text() == again->text())
            return true;
        showMessage(windowTitle(), "两次输入的密码不一致。", Icon::Exclamation);
        again->setFocus();
        return false;
    }

    /// Shows the outcome, and says whether it was a success.
    bool report(const std::optional<Refusal>& refusal, const QString& success) const
    {
        showMessage(windowTitle(), refusal ? explain(*refusal) : success, refusal ? Icon::Stop : Icon::Information);
        return !refusal;
    }
};

class w_login : public UserDialog {
public:
    w_login() : UserDialog("用户登录")
    {
        layOut(Column{
            Form{{label("st_1", "用户名:"), sle_1}, {label("st_2", "密码:"), sle_2}},
            Buttons{cb_1, add<uo_cb_cancel>("cb_2")},
        });
        if (const QStringList names = users::names(sqlca); names.size() == 1) {
            sle_1->setText(names.first());
            sle_2->setFocus();
        }
        onClick(cb_1, [this] { logIn(); });
    }

private:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Enter in the name only moves on to the password; from there it logs in.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() == cb_1)
            cb_1->click();
        else
            UserDialog::keyPressEvent(event);
    }

    void logIn()
    {
        const std::optional<users::User> user = users::authenticate(sqlca, sle_1->trimmedText(), sle_2->text());
        if (!user) {
            showMessage(windowTitle(), "用户名或密码不正确。", Icon::Stop);
            sle_2->clear();
            return sle_2->setFocus();
        }
        close();
        if (Frame::instance()->closeWindows())
            session::logIn(*user);
    }

    uo_sle* sle_1 = addLine("sle_1", QLineEdit::Normal);
    uo_sle* sle_2 = addLine("sle_2");
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "登录(&L)");
};

class w_change_pwd : public UserDialog {
public:
    w_change_pwd() : UserDialog("修改密码")
    {
        layOut(Column{
            Form{{label("st_1", "原密码:"), sle_1},
                 {label("st_2", "新密码:"), sle_2},
                 {label("st_3", "再输一次:"), sle_3}},
            Buttons{cb_1, add<uo_cb_cancel>("cb_2")},
        });
        sle_2->setPlaceholderText("留空则不设密码");
        onClick(cb_1, [this] {
            if (agree(sle_2, sle_3)
                && report(users::changeOwnPassword(sqlca, gs_username, sle_1->text(), sle_2->text()), "密码已经修改。"))
                close();
        });
    }

private:
    uo_sle* sle_1 = addLine("sle_1");
    uo_sle* sle_2 = addLine("sle_2");
    uo_sle* sle_3 = addLine("sle_3");
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "保存(&S)");
};

/// Opens for an administrator only.
class AdministratorDialog : public UserDialog {
protected:
    using UserDialog::UserDialog;

    void opened(const Arguments& arguments) override
    {
        if (session::requireAdministrator(windowTitle()))
            UserDialog::opened(arguments);
        else
            close();
    }
};

class w_add_user : public AdministratorDialog {
public:
    w_add_user() : AdministratorDialog("增加用户")
    {
        layOut(Column{
            Form{{label("st_1", "用户名:"), sle_1},
                 {label("st_2", "密码:"), sle_2},
                 {label("st_3", "再输一次:"), sle_3},
                 {label("st_4", "权限:"), ddlb_1}},
            Buttons{cb_1, add<uo_cb_cancel>("cb_2")},
        });
        onClick(cb_1, [this] {
            const users::User user{sle_1->trimmedText(), users::Rights(ddlb_1->currentIndex())};
            if (agree(sle_2, sle_3) && report(users::add(sqlca, gs_username, user, sle_2->text()), "用户已经增加。"))
                close();
        });
    }

private:
    uo_sle* sle_1 = addLine("sle_1", QLineEdit::Normal);
    uo_sle* sle_2 = addLine("sle_2");
    uo_sle* sle_3 = addLine("sle_3");
    uo_ddlb* ddlb_1 = addRights("ddlb_1");
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "保存(&S)");
};

class w_upd_qx : public AdministratorDialog {
public:
    w_upd_qx() : AdministratorDialog("修改/删除用户")
    {
        layOut(Column{
            Form{{label("st_1", "用户:"), ddlb_1},
                 {label("st_2", "权限:"), ddlb_2},
                 {label("st_3", "新密码:"), sle_1},
                 {label("st_4", "再输一次:"), sle_2}},
            Buttons{cb_1, cb_3, add<uo_cb_exit>("cb_2")},
        });
        sle_1->setPlaceholderText("留空则不改变");
        listUsers();
        on(ddlb_1, &DropDown::chosen, [this] { showUser(); });
        onClick(cb_1, [this] { save(); });
        onClick(cb_3, [this] { remove(); });
    }

private:
    void listUsers()
    {
        ddlb_1->setEntries(users::names(sqlca));
        ddlb_1->setText(gs_username);
        showUser();
    }

    void showUser()
    {
        if (const std::optional<users::User> user = users::find(sqlca, ddlb_1->text()))
            ddlb_2->setCurrentIndex(user->rights);
        sle_1->clear();
        sle_2->clear();
    }

    void save()
    {
        const users::User user{ddlb_1->text(), users::Rights(ddlb_2->currentIndex())};
        const auto password = sle_1->text().isEmpty() ? std::nullopt : std::optional(sle_1->text());
        // The windows that the new rights refuse go first, with whatever the old ones allow them to save; but only
        // once the change is known to be allowed.
        const bool lowersOwn = user.name == gs_username && user.rights > gi_qx;
        if (!agree(sle_1, sle_2))
            return;
        if (lowersOwn) {
            if (const std::optional<Refusal> refusal = users::refusalOfChange(sqlca, gs_username, user, password)) {
                report(refusal, {});
                return;
            }
            if (!session::closeAdministratorWindows())
                return;
        }
        if (!report(users::change(sqlca, gs_username, user, password), "用户已经修改。"))
            return;
        showUser();
        if (user.name == gs_username)
            session::logIn(user);
        if (lowersOwn)
            close();
    }

    void remove()
    {
        if (confirm(windowTitle(), "确实要删除用户“" + ddlb_1->text() + "”吗?", Answer::No)
            && report(users::remove(sqlca, gs_username, ddlb_1->text()), "用户已经删除。"))
            listUsers();
    }

    uo_ddlb* ddlb_1 = add<uo_ddlb>("ddlb_1", DropDown::PickedOnly);
    uo_ddlb* ddlb_2 = addRights("ddlb_2");
    uo_sle* sle_1 = addLine("sle_1");
    uo_sle* sle_2 = addLine("sle_2");
    uo_commandbutton* cb_1 = add<uo_commandbutton>("cb_1", "保存(&S)");
    uo_commandbutton* cb_3 = add<uo_commandbutton>("cb_3", "删除(&D)");
};

const WindowClass<w_login> loginClass("w_login");
const WindowClass<w_change_pwd> passwordClass("w_change_pwd");
const WindowClass<w_add_user> newUserClass("w_add_user");
const WindowClass<w_upd_qx> rightsClass("w_upd_qx");

} // namespace
