#pragma once

#include "host/program.h"
#include "runtime/shell/boxes.h"
#include "runtime/storage/database.h"
#include "tests/support/driver.h"

#include <QMessageBox>
#include <QTemporaryDir>

#include <deque>
#include <gmock/gmock.h>

using Texts = QStringList;

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const Decimal& number, std::ostream* out)
{
    *out << number.fixed(number.placesNeeded(2, 8)).toStdString();
}

inline void PrintTo(Day day, std::ostream* out)
{
    *out << day.text().toStdString();
}

/// A message box that was shown.
struct Box {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    Answer preselected;
    /// Every line of the text has room in the box, as it is laid out.
    bool whole;
    /// Lines that hold no more than the last two characters of a paragraph, which a wider line would have taken.
    QStringList orphans;
};

/// The running program, on a new program folder, HOME and XDG_CONFIG_HOME, at 10:00 on 20 May 2003.
/// Message boxes are answered as `answer` says, otherwise by their default button.
class Fixture : public testing::Test, private QObject {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Ends the program without a question, as its last step does, and starts it again.
    bool restart();
    void stop();
    /// A path in a folder of the test's own.
    QString scratch(const QString& name) const { return m_root.filePath(name); }
    /// "2003-06-30", or "2003-06-30 23:59:00".
    static void setClock(const QString& moment);

    // Windows and menus

    static Driver open(const QString& window, const Arguments& arguments = {});
    /// Puts the frame, and with it the dialogs that it owns, on a screen of this size: 1366 by 768, 683 by 384,
    /// which is the room that the same screen leaves at twice the scale, or 2732 by 1536.
    static void onScreen(QSize size);
    static Driver window(const QString& name) { return Driver(findWindow(name)); }
    static bool isOpen(const QString& name) { return findWindow(name) != nullptr; }
    /// An item of the menu bar that shows: "m_data/m_save".
    static QAction* menuItem(const QString& path);
    static void choose(const QString& path);
    /// Gives a window's command the way a person does: "popup m_save" from the grid's popup, "m_data/m_save" from
    /// the menu bar, else a click on the button of that name.
    static void command(const Driver& w, const QString& way);

    // Boxes and dialogs

    /// For the coming boxes that leave a choice, in their order.
    void answer(std::initializer_list<Answer> answers) { m_answers.insert(m_answers.end(), answers); }
    /// For the next file dialog. Without one it is cancelled.
    void answerFile(const QString& path);
    /// Works the next of Qt's own dialogs, and must end it. Without a handler it is cancelled.
    void answerDialog(std::function<void(QDialog&)> handler) { m_dialogHandlers.push_back(std::move(handler)); }
    /// For a box that leaves a choice while `answer` has none. The default button's answer is the first offered.
    virtual Answer unpreparedAnswer(const QList<Answer>& offered) { return offered.first(); }
    /// The boxes shown since the last call.
    std::vector<Box> takeBoxes() { return std::exchange(m_boxes, {}); }
    /// The same in brief: "错误: E00080" for a message by code, otherwise "title: text".
    Texts boxes();

    // The database

    /// Must succeed.
    static void sql(const QString& statement, const Values& parameters = {});
    static void put(const QString& table, const std::vector<std::pair<QString, Value>>& columns);
    /// A query's rows, joined by "|": NULL as "NULL", a currency column as "1234.50".
    static Texts stored(const QString& query, const Values& parameters = {});
    /// From now on every "insert", "update" or "delete" on the table fails.
    static void failWrites(const QString& table, const QString& operation);
    static void failCommits();
    /// Ends both kinds of failure.
    static void heal();

    // Outside programs

    /// Puts a shell script on PATH. xdg-open and xdg-email are there already, and only note how they were started.
    void installProgram(const QString& name, const QString& script = {}) const;
    /// Waits for so many starts, and gives each as the program and its arguments, joined by "|".
    Texts launched(int count = 1) const;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void work(QDialog& dialog);

    QTemporaryDir m_root;
    QByteArray m_path = qgetenv("PATH");
    std::optional<Program> m_program;
    std::deque<Answer> m_answers;
    std::deque<std::function<void(QDialog&)>> m_dialogHandlers;
    std::vector<Box> m_boxes;
};
