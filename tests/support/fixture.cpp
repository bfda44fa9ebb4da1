#include "tests/support/fixture.h"

#include "runtime/shell/frame.h"
#include "runtime/shell/menu.h"
#include "runtime/storage/files.h"
#include "runtime/storage/statement.h"
#include "runtime/values/clock.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTextLayout>

#include <sqlite3.h>

namespace {

const QMap<Answer, QMessageBox::StandardButton> buttons{{Answer::Ok, QMessageBox::Ok},
                                                        {Answer::Cancel, QMessageBox::Cancel},
                                                        {Answer::Yes, QMessageBox::Yes},
                                                        {Answer::No, QMessageBox::No}};

/// Whether the box's text has the room that its lines take, as the box shows it.
bool showsWhole(const QMessageBox& box)
{
    const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    const QSize needed =
        label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width())) : label->sizeHint();
    return label->isVisible() && label->width() >= needed.width() && label->height() >= needed.height()
           && box.rect().contains(label->geometry());
}

/// The last lines of the box's paragraphs that hold only their last one or two characters, as its text is drawn.
QStringList orphansIn(const QMessageBox& box)
{
    const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    QStringList orphans;
    if (!label->wordWrap())
        return orphans;
    for (const QString& paragraph : label->text().split(u'\n')) {
        QTextLayout lines(paragraph, label->font());
        QTextOption wrapping;
        wrapping.setWrapMode(QTextOption::WordWrap);
        lines.setTextOption(wrapping);
        lines.beginLayout();
        for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine())
            line.setLineWidth(label->contentsRect().width());
        lines.endLayout();
        const QTextLine last = lines.lineAt(lines.lineCount() - 1);
        const QString shown = paragraph.mid(last.textStart(), last.textLength()).trimmed();
        if (lines.lineCount() > 1 && shown.size() <= 2)
            orphans << shown;
    }
    return orphans;
}

} // namespace

void Fixture::SetUp()
{
    qputenv("HOME", m_root.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", scratch("config").toUtf8());
    qputenv("PATH", scratch("bin").toUtf8() + ':' + m_path);
    installProgram("xdg-open");
    installProgram("xdg-email");
    setClock("2003-05-20");
    qApp->installEventFilter(this);
    ASSERT_TRUE(restart()) << sqlca.error().toStdString();
}

void Fixture::TearDown()
{
    EXPECT_TRUE(m_answers.empty() && m_dialogHandlers.empty()) << "a question that the test answers was never asked";
    for (const Box& box : m_boxes)
        EXPECT_FALSE(box.text.startsWith("操作未能完成")) << box.text.toStdString();
    stop();
    qputenv("PATH", m_path);
    Clock::set({});
}

bool Fixture::restart()
{
    stop();
    const bool started = m_program.emplace(scratch("velmora")).start();
    settle();
    return started;
}

void Fixture::stop()
{
    if (sqlca.isOpen())
        heal();
    m_program.reset();
    sqlca.takeError();
    settle();
}

void Fixture::setClock(const QString& moment)
{
    Clock::set(QDateTime::fromString(moment.contains(u' ') ? moment : moment + " 10:00:00", "yyyy-MM-dd HH:mm:ss"));
}

Driver Fixture::open(const QString& window, const Arguments& arguments)
{
    openWindow(window, arguments);
    settle();
    return Fixture::window(window);
}

void Fixture::onScreen(QSize size)
{
    const QList<QScreen*> screens = QApplication::screens();
    const auto screen = std::ranges::find(screens, size, [](const QScreen* s) { return s->geometry().size(); });
    if (screen == screens.end())
        throw std::out_of_range("no screen of that size");
    Frame::instance()->setScreen(*screen);
    settle();
}

QAction* Fixture::menuItem(const QString& path)
{
    return Frame::instance()->showingMenu()->item(path);
}

void Fixture::choose(const QString& path)
{
    for (int last = 0; last <= path.count(u'/'); ++last)
        ASSERT_TRUE(menuItem(path.section(u'/', 0, last))->isEnabled()) << path.toStdString() << " cannot be chosen";
    menuItem(path)->trigger();
    settle();
}

void Fixture::command(const Driver& w, const QString& way)
{
    if (way.startsWith("popup "))
        w.chooseFromPopup("dw_1", way.mid(6));
    else if (way.startsWith("m_"))
        choose(way);
    else
        w.click(way);
}

void Fixture::answerFile(const QString& path)
{
    answerDialog([path](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(path);
        dialog.accept();
    });
}

bool Fixture::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && event->type() == QEvent::Show)
        QTimer::singleShot(0, dialog, [this, dialog] { work(*dialog); });
    return false;
}

void Fixture::work(QDialog& dialog)
{
    EXPECT_FALSE(sqlca.inTransaction()) << "a transaction is open while the program waits for the user";
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    if (!box) {
        if (m_dialogHandlers.empty())
            return dialog.reject();
        const auto handler = m_dialogHandlers.front();
        m_dialogHandlers.pop_front();
        return handler(dialog);
    }

    Answer given = buttons.key(box->standardButton(box->defaultButton()));
    m_boxes.push_back({box->windowTitle(), box->text(), box->icon(), given, showsWhole(*box), orphansIn(*box)});
    EXPECT_TRUE(m_boxes.back().whole) << "the box cuts its text: " << box->text().toStdString();
    EXPECT_EQ(m_boxes.back().orphans, QStringList()) << "a line of its own: " << box->text().toStdString();
    if (box->buttons().size() > 1 && !m_answers.empty()) {
        given = m_answers.front();
        m_answers.pop_front();
    } else {
        QList<Answer> offered{given};
        for (const Answer other : buttons.keys())
            if (other != given && box->button(buttons[other]))
                offered << other;
        given = unpreparedAnswer(offered);
    }
    QAbstractButton* button = box->button(buttons[given]);
    EXPECT_TRUE(button) << "the box has no such answer: " << box->text().toStdString();
    (button ? button : box->defaultButton())->click();
}

Texts Fixture::boxes()
{
    static const QRegularExpression codeInFront(R"(^\[(E\d{5})\] )");
    Texts brief;
    for (const Box& box : takeBoxes()) {
        QString code = codeInFront.match(box.text).captured(1);
        if (code.isEmpty() && sqlca.isOpen())
            code = sqlca.select("select ecode from errcode where etext = ?", {box.text}).value().text();
        brief << box.title + ": " + (code.isEmpty() ? box.text : code);
    }
    return brief;
}

void Fixture::sql(const QString& statement, const Values& parameters)
{
    ASSERT_TRUE(sqlca.execute(statement, parameters)) << sqlca.error().toStdString();
}

void Fixture::put(const QString& table, const std::vector<std::pair<QString, Value>>& columns)
{
    ASSERT_TRUE(sqlca.insert(table, columns)) << sqlca.error().toStdString();
}

Texts Fixture::stored(const QString& query, const Values& parameters)
{
    Statement statement(sqlca, query);
    statement.start(parameters);
    Texts lines;
    while (statement.next()) {
        Texts cells;
        for (const Value& value : statement.row()) {
            const bool isAmount = qstricmp(sqlite3_column_decltype(statement.handle(), cells.size()), "currency") == 0;
            cells << (value.isNull() ? "NULL"
                      : isAmount     ? value.money().fixed(value.money().placesNeeded(2))
                                     : value.text());
        }
        lines << cells.join(u'|');
    }
    EXPECT_FALSE(statement.failed()) << sqlca.error().toStdString();
    return lines;
}

void Fixture::failWrites(const QString& table, const QString& operation)
{
    sql(QString("create temp trigger fail_%1_%2 before %2 on %1 begin select raise(abort, 'the write failed'); end")
            .arg(table, operation));
}

void Fixture::failCommits()
{
    sqlite3_commit_hook(
        sqlca.handle(), [](void*) { return 1; }, nullptr);
}

void Fixture::heal()
{
    sqlite3_commit_hook(sqlca.handle(), nullptr, nullptr);
    for (const QString& trigger : sqlca.select("select name from sqlite_temp_master where type = 'trigger'").texts())
        sql("drop trigger " + trigger);
}

void Fixture::installProgram(const QString& name, const QString& script) const
{
    const QString path = scratch("bin/" + name);
    const QString note = QString(R"((IFS='|'; printf '%s\n' "%1${1+|}$*") >>'%2')").arg(name, scratch("launched"));
    ASSERT_TRUE(QDir().mkpath(scratch("bin")) && writeFile(path, ("#!/bin/sh\n" + note + '\n' + script).toUtf8())
                && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

Texts Fixture::launched(int count) const
{
    Texts starts;
    std::ignore = QTest::qWaitFor([&] {
        starts = QString(readFile(scratch("launched")).value_or("")).split(u'\n', Qt::SkipEmptyParts);
        return starts.size() >= count;
    });
    return starts;
}
