#include "functions/grid_actions.h"

#include "functions/messages.h"
#include "runtime/grid/grid.h"

bool saveGrid(Grid& grid, Success success)
{
    if (!grid.acceptText())
        return false;
    if (!grid.save()) {
        f_dbmsgbox("错误", "E00080", "s");
        return false;
    }
    if (success == Success::Announced)
        f_msgbox("恭喜", "E00082", "in");
    return true;
}

bool settleChanges(Grid& grid, const std::function<void()>& save, const QString& title)
{
    if (!grid.hasChanges())
        return true;
    const Answer answer = ask(title, "数据已经改变。\n\n是否保存更改?", Icon::Exclamation, Choices::YesNoCancel);
    if (answer != Answer::Yes)
        return answer == Answer::No;
    save();
    return !grid.hasChanges();
}

bool deleteSelectedRows(Grid& grid, const DeleteQuestion& question)
{
    if (!confirm(question.title, question.text, question.preselected))
        return false;
    grid.deleteSelectedRows();
    return true;
}

void printGrid(Grid& grid, const QString& question)
{
    if (question.isEmpty() || confirm(gs_appname, question, Answer::No))
        grid.print();
}
