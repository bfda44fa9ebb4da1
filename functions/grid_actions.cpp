#include "functions/grid_actions.h"

#include "functions/messages.h"
#include "runtime/grid/grid.h"
#include "runtime/storage/files.h"

#include <QFileInfo>
#include <QStorageInfo>

bool acceptTypedText(Grid& grid, const QString& title)
{
    if (grid.acceptText())
        return true;
    sqlca.setError(grid.refusal());
    f_dbmsgbox(title, "E00080", "s");
    return false;
}

bool saveGrid(Grid& grid, Success success, const std::function<QString(const QString& cause)>& moreOfTheCause)
{
    if (!acceptTypedText(grid))
        return false;
    if (!grid.save()) {
        if (moreOfTheCause) {
            const QString cause = sqlca.takeError();
            sqlca.setError(cause + moreOfTheCause(cause));
        }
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
    const Answer answer = ask(title, unsavedChangesQuestion, Icon::Exclamation, Choices::YesNoCancel);
    if (answer != Answer::Yes)
        return answer == Answer::No;
    save();
    return !grid.hasChanges();
}

bool deleteSelectedRows(Grid& grid, const DeleteQuestion& question)
{
    // Not a row is taken while the cell being typed holds what it cannot store.
    if (!grid.leaveCell())
        return false;
    // The question names what it takes, which a move by keys may have chosen.
    const std::vector<int> rows = grid.selectedRows();
    const QString chosen = rows.size() == 1 ? "选中的数据：" + grid.rowName(rows.front()) + "\n\n"
                           : rows.empty()   ? QString()
                                            : QString("选中的数据共 %1 行。\n\n").arg(rows.size());
    if (!confirm(question.title, chosen + question.text, question.preselected))
        return false;
    return grid.deleteSelectedRows();
}

bool previewGrid(Grid& grid, bool on)
{
    if (grid.setPreview(on))
        return true;
    showMessage("打印预览", grid.refusal(), Icon::Exclamation);
    return false;
}

void printGrid(Grid& grid, const QString& question, const QString& title)
{
    if (!question.isEmpty() && !confirm(title, question, Answer::No))
        return;
    if (const PrintOutcome outcome = grid.print(); !outcome && !outcome.failure.isEmpty())
        showMessage("打印", "打印失败!\n" + outcome.failure, Icon::Stop);
}

void exportGrid(Grid& grid, const FileType& type, const std::function<QByteArray()>& content)
{
    const std::optional<QString> path =
        acceptTypedText(grid) ? askFileToSave(type.title, type.filter, type.extensions.first()) : std::nullopt;
    if (!path)
        return;
    const auto fail = [](const QString& reason) {
        sqlca.setError(reason);
        f_dbmsgbox("错误", "E00080", "s");
    };
    // Gives the cause of a failure.
    const auto write = [&]() -> std::optional<QString> {
        const BusyPointer busy;
        const QByteArray bytes = content();
        if (writeFile(*path, bytes))
            return std::nullopt;
        // The file is written beside the old one first: both must have room.
        const QStorageInfo disk(QFileInfo(*path).absolutePath());
        const bool isFull = disk.isValid() && disk.bytesAvailable() < bytes.size() + QFileInfo(*path).size();
        return isFull ? "\n磁盘空间可能不足。" : "";
    };

    const QFileInfo file(*path);
    if (!type.extensions.contains(file.suffix(), Qt::CaseInsensitive))
        return fail("文件名必须以 ." + type.extensions.first() + " 结尾。");
    if (file.exists()
        && !confirm(type.title, "文件“ " + file.fileName() + " ”已经存在，是否替换原有文件？", Answer::No))
        return;
    if (const std::optional<QString> cause = write())
        fail("无法写入文件: " + *path + *cause);
}
