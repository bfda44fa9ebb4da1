#pragma once

#include "menus/main/grid_commands.h"

/// How one item reads where it differs from the usual. Fields left empty stay as they are.
struct Wording {
    QString path;
    QString name;
    QString text;
    QString help;
    QString toolText;
    QString picture;
};

void reword(MenuItems& items, const std::vector<Wording>& wordings);

/// The usual 数据 (增加, 保存, 删除) and 打印 (setup, preview, print, 退出), without commands.
/// `subject` is what the exit item says that it leaves: "利率管理".
MenuItems dataAndPrintMenus(const QString& subject = {});

/// A sheet's menu bar, as its differences from the others.
struct SheetBar {
    QString subject;
    GridCommands commands;
    /// Further items at the end of 数据.
    MenuItems moreData;
    std::vector<Wording> wordings;
    /// The last word on the finished table, for what a wording cannot say.
    std::function<void(MenuItems&)> adjust;

    /// The main menu without 用户登录, 数据共享 and 帮助, then 数据 and 打印.
    MenuItems operator()() const;
};

/// 导入 and 导出 for one kind of data pack.
MenuItem importItem(const QString& kind, const QString& help = {});
MenuItem exportItem(const QString& kind, const QString& help);

/// The menu `m_printdata`: 数据 and 打印 without the main menu, and without a grid to act on.
MenuItems printDataMenu();
