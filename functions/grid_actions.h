#pragma once

#include "functions/globals.h"
#include "runtime/shell/boxes.h"

#include <QStringList>

#include <functional>

class Grid;

// What the user does with a grid, with its questions and messages. Buttons, menu bars and popups all come here.

enum class Success { Silent, Announced };

/// Puts the text being typed into its cell. If the column refuses it, the cell stays in sight with the cursor, and
/// the box of a failed save says which it is and why.
bool acceptTypedText(Grid& grid, const QString& title = "错误");

/// Stores the grid's changes and says whether it did. A failure, a refused cell too, is reported, and leaves them all
/// pending. `moreOfTheCause`, asked only when the database refused the changes, gives what the box says after the
/// database's cause.
bool saveGrid(Grid& grid, Success success, const std::function<QString(const QString& cause)>& moreOfTheCause = {});

inline const QString unsavedChangesQuestion = "数据已经改变。\n\n是否保存更改?";

/// If changes are pending, asks whether to save them, and on Yes runs `save`. Says whether to go on: not after
/// Cancel, and not while a save has left them unstored. After No they are still pending, for the caller to drop.
bool settleChanges(Grid& grid, const std::function<void()>& save, const QString& title = gs_appname);

struct DeleteQuestion {
    Answer preselected = Answer::Yes;
    QString text = "确实要删除被选中的数据吗?";
    QString title = gs_appname;
};

inline const DeleteQuestion deleteRatesQuestion{
    Answer::No,
    "确实要删除被选中的数据吗?\n\n警告：删除利率将会影响到计算利息的正确性!建议不要删除利率。\n确实要删除吗?"};

/// Asks, naming the selected row or counting the rows, and on Yes takes them out of the grid, to be deleted by the
/// next save. Says whether it took
/// them. While the text being typed is refused, it asks nothing and the grid says why.
bool deleteSelectedRows(Grid& grid, const DeleteQuestion& question = {});

/// Shows the grid's pages, or the grid again. While the text being typed is refused, its cell stays in sight and
/// the user is told why. Says whether it switched.
bool previewGrid(Grid& grid, bool on);

inline const QString usualPrintQuestion = "准备开始打印，是否继续?";

/// Asks, unless the question is empty, and prints the grid as one job. A job that is not written or not taken by
/// the printer is reported with its cause.
void printGrid(Grid& grid, const QString& question = usualPrintQuestion, const QString& title = gs_appname);

struct FileType {
    /// Of the dialog, and of the question whether to replace a file.
    QString title;
    QString filter;
    /// The first is added to a name without one.
    QStringList extensions;
};

/// Asks for a file and writes `content` to it. Another extension, a failed write, or a refused cell (as a save says)
/// is reported and touches no file.
void exportGrid(Grid& grid, const FileType& type, const std::function<QByteArray()>& content);
