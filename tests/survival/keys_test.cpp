#include "controls/datagrid.h"
#include "runtime/shell/frame.h"
#include "runtime/shell/menu.h"
#include "tests/support/fixture.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

/// Every key of Qt's key set, and every combination of the four modifiers.
std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> everyKeyWithEveryModifier()
{
    const QMetaEnum keys = QMetaEnum::fromType<Qt::Key>();
    const Qt::KeyboardModifier modifiers[]{Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier};
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses;
    for (int combination = 0; combination < 16; ++combination) {
        Qt::KeyboardModifiers held;
        for (int bit = 0; bit < 4; ++bit)
            if (combination & (1 << bit))
                held |= modifiers[bit];
        for (int index = 0; index < keys.keyCount(); ++index)
            presses.emplace_back(Qt::Key(keys.value(index)), held);
    }
    return presses;
}

/// What a keyboard gives for the key: its character, where Ctrl, Alt and Meta are not held.
QString textOf(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (key >= Qt::Key_Escape || (modifiers & ~Qt::ShiftModifier))
        return {};
    const QChar character(key);
    return modifiers & Qt::ShiftModifier ? QString(character) : QString(character.toLower());
}

QString nameOf(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    return QKeySequence(QKeyCombination(modifiers, key)).toString() + " ("
           + QMetaEnum::fromType<Qt::Key>().valueToKey(key) + ")";
}

/// The items of a menu that open a window, but for those that leave the program or the login.
void collect(const QList<QAction*>& items, QList<QAction*>& leaves)
{
    for (QAction* item : items) {
        if (!item->isVisible() || !item->isEnabled() || item->isSeparator()
            || Texts{"m_system", "m_datashared"}.contains(item->objectName()))
            continue;
        if (item->menu())
            collect(item->menu()->actions(), leaves);
        else
            leaves << item;
    }
}

/// A text that the column refuses, where there is one.
QString refusedIn(const GridColumn& column)
{
    if (column.isNumber())
        return "1,5";
    if (column.type == GridColumn::Date)
        return "2003";
    if (column.type == GridColumn::Moment)
        return "2003-13-01";
    return {};
}

class KeysInEveryGrid : public Fixture {
protected:
    /// While set, a question is answered No, so that a window closes without saving.
    bool m_givesUp = false;

    Answer unpreparedAnswer(const QList<Answer>& offered) override
    {
        return m_givesUp && offered.contains(Answer::No) ? Answer::No : offered.first();
    }

    void SetUp() override
    {
        Fixture::SetUp();
        put("scp", {{"cpzl", "邮票"}, {"cptype", "T票"}, {"bh", "T46"}, {"scname", "庚申年"}, {"num", 1}, {"sj", 1}});
        put("scp", {{"cpzl", "邮票"}, {"cptype", "T票"}, {"bh", "T46-X"}, {"scname", "小型张"}, {"num", 1}});
        put("bwlmx", {{"jdate", "2003-05-01 08:00:00"}, {"tdate", "2003-06-01"}, {"tql", 3}, {"txt", "甲"}});
        put("bwlmx", {{"jdate", "2003-05-02 08:00:00"}, {"tdate", "2003-06-02"}, {"tql", 3}, {"txt", "乙"}});
        put("bwlmx", {{"jdate", "2003-05-03 08:00:00"}, {"tdate", "2003-06-03"}, {"tql", 3}, {"txt", "丙"}});
        // The import deletes one of them, and the catalogue another.
        for (const char* number : {"T46-1", "T46-2", "T46-3"})
            put("scp", {{"cpzl", "邮票"}, {"cptype", "T票"}, {"bh", number}, {"scname", "猴"}, {"num", 1}});
        for (const char* name : {"张三", "李四", "王五"}) {
            put("tel", {{"name", name}, {"gx", "朋友"}});
            put("ypgs", {{"ss", "北京"}, {"ypgs", name + QString("邮票公司")}});
        }
    }

    /// Opens the window of each item of the main menu in turn, works it, and closes what it left open unsaved.
    void workEveryWindowOfTheMenu(const std::function<void(QAction* item, Window* window)>& work)
    {
        // Nothing that is worked starts one of the desktop's programs.
        qputenv("PATH", scratch("bin").toUtf8());
        QList<QAction*> items;
        collect(Frame::instance()->showingMenu()->topLevel(), items);
        for (QAction* item : items) {
            const QList<Window*> before = openWindows();
            item->trigger();
            settle();
            takeBoxes();
            if (Window* window = openWindows().last(); !before.contains(window))
                work(item, window);
            m_givesUp = true;
            closeWhatOpened(before);
            m_givesUp = false;
            takeBoxes();
        }
    }

    /// Ends what a key opened: popups, and the windows that were not open before.
    void closeWhatOpened(const QList<Window*>& before)
    {
        // Alt alone takes the keys to the menu bar, until Esc gives them back.
        if (auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget())) {
            QTest::keyClick(bar, Qt::Key_Escape);
            settle();
        }
        for (int round = 0; round < 4 && QApplication::activePopupWidget(); ++round) {
            QApplication::activePopupWidget()->close();
            settle();
        }
        for (Window* window : openWindows())
            if (!before.contains(window)) {
                window->close();
                settle();
            }
    }

    /// The editable list of a window, and a column of it in which a text can be refused.
    static std::optional<std::pair<Grid*, int>> refusingGrid(Window* window)
    {
        auto* grid = window->findChild<Grid*>("dw_1");
        if (!grid || !grid->isVisible() || !grid->definition().editable
            || grid->definition().style != GridDefinition::List)
            return std::nullopt;
        for (int column = 0; column < grid->model().columnCount(); ++column)
            if (grid->model().isEditable(column) && !refusedIn(grid->model().column(column)).isEmpty())
                return std::pair{grid, column};
        return std::nullopt;
    }

    /// Every key with every modifier over a refused cell of the window, which `opens` opens again. Gives what went
    /// wrong.
    Texts pressEveryKey(Window* sheet, const std::function<void()>& opens)
    {
        // By its name: a key that closes it, or a timer, may leave another window at its place.
        const QString name = sheet->objectName();
        const auto [grid, column] = *refusingGrid(sheet);
        const QString refused = refusedIn(grid->model().column(column));
        if (grid->rowCount() == 0)
            grid->addRow();
        const int row = std::min(1, grid->rowCount() - 1);
        const Value kept = grid->model().value(row, column);
        Texts faults;
        for (const auto& [key, modifiers] : everyKeyWithEveryModifier()) {
            // A modal window opens once the events before it are done, which on a busy machine may take a while.
            for (int wait = 0; wait < 40 && !isOpen(name); ++wait) {
                if (wait % 10 == 0)
                    opens();
                settle();
                QTest::qWait(10);
            }
            const QList<Window*> others = openWindows();
            const Driver w = window(name);
            auto* table = w.grid().findChild<QTableView*>();
            const QModelIndex cell = table->model()->index(row, column);
            auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(cell));
            if (!editor || !editor->isVisible()) {
                w.typeInCell(row, w.grid().definition().columns[column].name, refused);
                w.press(Qt::Key_Return);
                editor = qobject_cast<QLineEdit*>(table->indexWidget(cell));
            } else if (editor->text() != refused) {
                editor->setText(refused);
            }
            // An access key or a command may have taken the focus to another control, and left the cell open.
            for (int wait = 0; wait < 20 && editor && QApplication::focusWidget() != editor; ++wait) {
                editor->activateWindow();
                editor->setFocus();
                settle();
                QTest::qWait(5);
            }
            const QString what = name + ' ' + nameOf(key, modifiers);
            if (!editor || QApplication::focusWidget() != editor) {
                faults << what + ": the cell cannot be opened again";
                break;
            }
            takeBoxes();
            const int retrievals = w.grid().model().retrievals();
            QTest::sendKeyEvent(QTest::Click, editor, key, textOf(key, modifiers), modifiers);
            settle();
            closeWhatOpened(others);
            for (const Box& box : takeBoxes())
                if (!box.text.contains("中的内容不能接受") && !box.text.endsWith(u'?'))
                    faults << what + ": a box said " + box.text;
            if (!w.isOpen()) {
                // Esc, with a modifier or not, gives up what was typed; a window that it closes is opened again.
                if (key != Qt::Key_Escape)
                    faults << what + ": the window closed";
                continue;
            }
            // A command that reads the list again, as 刷新 does, gives up all its changes.
            if (w.grid().model().retrievals() != retrievals)
                continue;
            if (table->currentIndex() != cell)
                faults << what + ": the cursor left the cell";
            if (w.grid().model().value(row, column) != kept)
                faults << what + ": a value was stored";
            if (key == Qt::Key_Escape)
                continue;
            if (!table->indexWidget(cell) || !table->indexWidget(cell)->isVisible())
                faults << what + ": the text was dropped";
            else if (w.grid().isAncestorOf(QApplication::focusWidget())
                     && QApplication::focusWidget() != table->indexWidget(cell))
                faults << what + ": the cell lost the focus";
        }
        if (isOpen(name)) {
            window(name).press(Qt::Key_Escape);
            window(name)->close();
            settle();
        }
        return faults;
    }
};

TEST_F(KeysInEveryGrid, NoKeyLeavesARefusedCellInAnyEditableGrid)
{
    QStringList tried;
    Texts faults;
    workEveryWindowOfTheMenu([&](QAction* item, Window* window) {
        if (tried.contains(window->objectName()) || !refusingGrid(window))
            return;
        tried << window->objectName();
        faults += pressEveryKey(window, [item] { item->trigger(); });
    });
    const Texts editable{"w_rate", "w_bzrate", "w_wh", "w_emspg", "w_bwlmx", "w_scp", "w_scpexp", "w_scpimp"};
    for (const QString& window : editable)
        EXPECT_TRUE(tried.contains(window)) << window.toStdString() << " was not tried";
    EXPECT_EQ(faults.mid(0, 40), Texts()) << faults.size() << " faults, in " << tried.join(", ").toStdString();
}

/// The way to delete a window's selected rows: its button, else its menu bar's item.
std::function<void()> deleteCommand(const Driver& w)
{
    for (QPushButton* button : w->findChildren<QPushButton*>())
        if (button->text().startsWith("删除") && button->isVisible() && button->isEnabled())
            return [button] { button->click(); };
    QList<QAction*> items;
    collect(Frame::instance()->showingMenu()->topLevel(), items);
    for (QAction* item : items)
        if (item->text().startsWith("删除(&D)"))
            return [item] { item->trigger(); };
    return {};
}

TEST_F(KeysInEveryGrid, ADeleteAfterMovesByKeysTakesTheRowMovedToAndNamesIt)
{
    QStringList tried;
    workEveryWindowOfTheMenu([&](QAction*, Window* window) {
        const Driver w(window);
        auto* grid = window->findChild<uo_datagrid*>("dw_1");
        const std::function<void()> remove = deleteCommand(w);
        // A sheet that lists its rows only when asked is asked for all of them.
        if (grid && remove && grid->rowCount() < 3)
            grid->retrieve({""});
        if (grid && grid->isVisible() && grid->definition().style == GridDefinition::List && grid->rowCount() >= 3
            && !tried.contains(window->objectName()) && remove) {
            tried << window->objectName();
            const std::string what = window->objectName().toStdString();
            w.focus("dw_1");
            for (int down = 0; down < 2; ++down)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            EXPECT_EQ(grid->selectedRows(), std::vector<int>{2}) << what;
            const QString name = grid->rowName(2);
            const int rows = grid->rowCount();
            Texts kept;
            for (int row = 0; row < rows; ++row)
                if (row != 2)
                    kept << grid->rowName(row);
            answer({Answer::Yes});
            remove();
            settle();
            const std::vector<Box> shown = takeBoxes();
            ASSERT_FALSE(shown.empty()) << what;
            EXPECT_TRUE(shown[0].text.startsWith("选中的数据：" + name + "\n\n"))
                << what << shown[0].text.toStdString();
            Texts left;
            for (int row = 0; row < grid->rowCount(); ++row)
                left << grid->rowName(row);
            EXPECT_EQ(left, kept) << what;

            w.focus("dw_1");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);
            answer({Answer::No});
            remove();
            settle();
            const std::vector<Box> counted = takeBoxes();
            ASSERT_FALSE(counted.empty()) << what;
            EXPECT_TRUE(counted[0].text.startsWith("选中的数据共 2 行。\n\n")) << what << counted[0].text.toStdString();
        }
    });
    for (const char* window : {"w_rate", "w_scp", "w_tel2", "w_bwlmx", "w_emspg", "w_ypgs"})
        EXPECT_TRUE(tried.contains(window)) << window << " was not tried, only " << tried.join(", ").toStdString();
}

} // namespace
