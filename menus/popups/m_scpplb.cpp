// The right-click menu of the collectibles sheet's list. It acts on the entry that is selected.

#include "functions/categories.h"
#include "runtime/shell/boxes.h"
#include "runtime/shell/fields.h"
#include "runtime/shell/menu.h"
#include "runtime/shell/window.h"
#include "runtime/storage/database.h"
#include "runtime/values/text.h"

namespace {

/// The category as it is stored. If the entry is none, says so: `verb` is what cannot be done to it.
std::optional<QString> selectedCategory(const Menu& menu, const QString& verb, const QString& titleWithoutEntry)
{
    const QString category = menu.window()->control<ListBox>("plb_1")->selected().value_or(ListBox::Entry()).value;
    if (trimBlanks(category).isEmpty())
        showMessage(titleWithoutEntry, "您尚未选择一个类别名称，因此无法" + verb + "。", Icon::Stop);
    else if (collectibles::views.contains(trimBlanks(category)))
        showMessage(verb + "收藏品类别",
                    "“市场价格行情”、“我的交易明细”、“我的收藏品”、“显示所有”等项目不是类别名称，不允许修改或删除。",
                    Icon::Stop);
    else
        return category;
    return std::nullopt;
}

void renameCategory(Menu& menu)
{
    if (const std::optional<QString> category = selectedCategory(menu, "修改", "修改收藏品类别"))
        openWindow("w_updcptype", {*category});
}

void deleteCategory(Menu& menu)
{
    const std::optional<QString> category = selectedCategory(menu, "删除", "删除收藏品类别和数据");
    if (!category)
        return;
    const QString title = menu.window()->windowTitle();
    const std::optional<qint64> count = collectibles::countCategory(sqlca, *category);
    if (!count)
        return showMessage(title, "删除失败!");

    const QString question =
        QString("是否要删除收藏品类别 “%1” ？\r\n共有 %2 行数据将会被删除，被删除的数据是不可恢复的。确实要删除吗？")
            .arg(*category, QString::number(*count));
    if (!confirm(title, question, Answer::No))
        return;
    const std::optional<StoredRows> deleted = collectibles::deleteCategory(sqlca, *category);
    // The sheet is to show none of them, and to list its categories anew, also when its close question is
    // cancelled.
    if (deleted)
        tellStored(*deleted);
    showMessage(title, deleted ? "删除成功!" : "删除失败!");
    menu.window()->close();
}

MenuItems categoryPopup()
{
    return {submenu("m_other", "other",
                    {
                        {"m_updsctype", "修改类别(&U)...", "批量修改收藏品类别名称", renameCategory},
                        {"m_delsctype", "删除类别(&D)...", "删除收藏品类别名称和数据", deleteCategory},
                    })};
}

const MenuClass m_scpplb("m_scpplb", categoryPopup);

} // namespace
