// Every time is the best of several runs, and is given as a ratio to another one measured in the same run.

#include "host/database_file.h"
#include "host/program.h"
#include "runtime/grid/editor.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/pages.h"
#include "runtime/grid/text_files.h"
#include "runtime/shell/look.h"
#include "runtime/shell/window.h"
#include "runtime/storage/files.h"
#include "windows/collectibles/grids.h"
#include "windows/savings/postings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using Step = std::function<void()>;

void must(bool succeeded)
{
    if (!succeeded)
        qFatal("A step failed: %s", qUtf8Printable(sqlca.error()));
}

void paint()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// In milliseconds, up to the painting of what the step shows. `prepare` is not timed.
double bestOf(int runs, const Step& step, const Step& prepare = {})
{
    double best = INFINITY;
    for (int run = 0; run < runs; ++run) {
        if (prepare)
            prepare();
        paint();
        QElapsedTimer timer;
        timer.start();
        step();
        paint();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

void report(const QString& what, double figure, const char* unit, double limit)
{
    const QString goal = std::isinf(limit) ? QString() : QString("(at most %1)").arg(limit);
    std::printf("  %-48s %7.2f %-2s  %s%s\n", qPrintable(what), figure, unit, qPrintable(goal),
                figure > limit ? "  FALLS SHORT" : "");
    std::fflush(stdout);
}

double megabytes(const char* figure)
{
    const QByteArray status = readFile("/proc/self/status").value();
    const qsizetype at = status.indexOf(figure) + qstrlen(figure);
    return status.mid(at, status.indexOf('\n', at) - at).simplified().split(' ').first().toDouble() / 1024;
}

double peakMegabytes()
{
    return megabytes("VmHWM:");
}

/// What a step takes beyond the memory that the process held before it.
double megabytesTakenBy(const Step& step)
{
    // Starts the peak afresh at what is held now.
    QFile peak("/proc/self/clear_refs");
    must(peak.open(QIODevice::WriteOnly) && peak.write("5") == 1);
    peak.close();
    const double before = megabytes("VmRSS:");
    step();
    paint();
    return peakMegabytes() - before;
}

/// Answers every box at once, as its OK would.
class BoxAnswerer : public QObject {
public:
    BoxAnswerer() { qApp->installEventFilter(this); }
    ~BoxAnswerer() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* box = qobject_cast<QMessageBox*>(watched); box && event->type() == QEvent::Show)
            QTimer::singleShot(0, box, [box] { box->done(QMessageBox::Ok); });
        return false;
    }
};

void run(const QString& program, const QStringList& arguments, bool showsOutput = false)
{
    QProcess process;
    process.setProcessChannelMode(showsOutput ? QProcess::ForwardedChannels : QProcess::ForwardedErrorChannel);
    if (!showsOutput)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    must(process.waitForFinished(-1) && process.exitCode() == 0);
}

/// Memory is measured in a process that has done nothing else.
void runSelf(const QStringList& arguments, bool showsOutput)
{
    run(QApplication::applicationFilePath(), arguments, showsOutput);
}

/// T: what the sqlite3 shell needs to print the catalogue.
double shellTime(int runs)
{
    return bestOf(runs, [] { run("sqlite3", {database_file::path(), "select * from scp"}); });
}

void fillCatalogue(int items)
{
    must(sqlca.execute("delete from scp")
         && sqlca.execute(R"(
        with recursive n(i, r) as (select 1, 1 union all select i + 1, r * 48271 % 2147483647 from n where i < ?)
        insert into scp select iif(r % 3, '邮票', '钱币'), '类别' || (r % 60), 'T' || i,
            char(19968 + r % 20000, 19968 + r / 7 % 20000, 19968 + r / 49 % 20000) || '纪念' || (r % 100), r % 5,
            r % 90000 * 100, r % 99991 * 100, 0.25, '2003-05-20', r % 500 * 100, r % 400 * 100, '影写版', '11.5',
            '30×40', '直径25', '中国', '设计者' || (r % 200), r % 8, r % 9999999, '品相上等', 0, 0, 0, 0 from n)",
                          {items}));
}

void measureStart(const QString& folder)
{
    std::puts("The frame on an existing database");
    const double bare = bestOf(9, [] { run(QApplication::applicationDirPath() + "/bare_window", {}); });
    report("start, against a bare window", bestOf(9, [&] { runSelf({"--frame", folder}, false); }) / bare, "x", 2);
    runSelf({"--frame", folder}, true);
}

void measureGrid()
{
    GridDefinition wide = d_scpexp;
    wide.columns.push_back(columns::ratio("szl", "szl"));
    for (const char* sum : {"sjsum", "jinsum", "cpfxjsum", "cpmzsum"})
        wide.columns.push_back(columns::money(sum, sum));
    Grid grid(wide);
    grid.resize(1200, 600);
    grid.show();

    const double t = shellTime(3);
    std::printf("A grid of 100,000 rows and %d columns (T = %.0f ms)\n", grid.model().columnCount(), t);
    const Step list = [&] { must(grid.retrieve()); };
    const Step listUnsorted = [&] {
        grid.setDefinition(wide);
        list();
    };
    report("listing", bestOf(3, list) / t, "T", 2);
    // What a preview does as it opens, and a print before its first page: every row is measured and broken into lines.
    const Step layOut = [&] { must(Pages(grid.model(), "收藏品").count() > 0); };
    report("laying out its pages", bestOf(3, layOut) / t, "T", 2);
    // One long remark, and every row's remark is broken into lines.
    grid.model().setValue(0, wide.indexOf("beizu"), Value(QString(400, u'长')));
    report("laying out its pages, a remark of 400 characters among them", bestOf(3, layOut) / t, "T", 2);
    for (const char* column : {"scname", "sj"}) {
        const Step sort = [&] { grid.sort(wide.indexOf(column), Qt::AscendingOrder); };
        report(QString("sorting by ") + column, bestOf(3, sort, listUnsorted) / t, "T", 1);
    }
    report("memory of the whole process", peakMegabytes(), "MB", 150);
}

struct Figure {
    QString what;
    double time;
    /// In T, at 100,000 items.
    double limit;
    /// From one number of items to the next, or from the smallest.
    double growthLimit = 13;
    bool growsFromSmallest = false;
    /// Beyond what the process held before; measured where it is given.
    std::optional<double> megabytes = std::nullopt;
    double megabytesGrowthLimit = INFINITY;
};

std::vector<Figure> catalogueFigures(int runs)
{
    const auto closes = [](const QString& name) {
        return [name] { must(!findWindow(name) || findWindow(name)->close()); };
    };
    const auto searches = [](const QString& text) {
        return [text] {
            findWindow("w_scp")->control<QLineEdit>("sle_1")->setText(text);
            findWindow("w_scp")->control<QPushButton>("cb_1")->click();
        };
    };
    const Step sort = [] {
        findWindow("w_scp")->control<Grid>("dw_1")->sort(d_scp.indexOf("scname"), Qt::AscendingOrder);
    };
    const Step openSummaries = [] { openWindow("w_huizong"); };
    const Step outdateSums = [&] {
        closes("w_huizong")();
        must(sqlca.execute("update scp set sjsum = 0"));
    };

    std::vector<Figure> figures;
    figures.push_back({"opening the sheet",
                       bestOf(
                           runs, [] { openWindow("w_scp"); }, closes("w_scp")),
                       1});
    figures.push_back({"a search", bestOf(runs, searches("纪念42")), 1});
    figures.push_back({"the whole list", bestOf(runs, searches("")), 2});
    figures.push_back({"a sort by name", bestOf(runs, sort, searches("")), 1});

    // One remark saved in an item's details while the catalogue is open and shows that item alone.
    must(sqlca.execute("update scp set bh = 'A1' where rowid = 5"));
    searches("A1")();
    {
        const BoxAnswerer answerer;
        openWindow("w_scp2", {"A1", sqlca.select("select scname from scp where rowid = 5").value().text()});
        int remarks = 0;
        const Step typeRemark = [&] {
            editor::setText(findWindow("w_scp2")->findChild<QWidget*>("beizu"), QString("品相上等%1").arg(++remarks));
        };
        const Step saveRemark = [] { findWindow("w_scp2")->control<QPushButton>("cb_1")->click(); };
        // It is short, and is measured more often.
        const double saving = bestOf(50, saveRemark, typeRemark);
        typeRemark();
        figures.push_back(
            {"a remark saved in the details", saving, INFINITY, 1.5, true, megabytesTakenBy(saveRemark), 5});
        must(findWindow("w_scp")->control<Grid>("dw_1")->rowCount() == 1);
        // A failed save answers its box as a stored one would, and would be timed as one.
        must(sqlca.select("select beizu from scp where rowid = 5").value().text()
             == QString("品相上等%1").arg(remarks));
        closes("w_scp2")();
    }
    closes("w_scp")();
    figures.push_back({"the summaries, every sum out of date", bestOf(runs, openSummaries, outdateSums), 3});
    closes("w_huizong")();

    GridModel all(d_scpexp);
    must(all.retrieve(sqlca) && writeFile(inProgramFolder("pack.txt"), asText(all)));
    all.clear();
    const Step import = [] {
        Grid* grid = findWindow("w_scpimp")->control<Grid>("dw_1");
        grid->model().addRows(readText(readFile(inProgramFolder("pack.txt")).value(), d_scpimp).rows);
        must(grid->rowCount() > 0 && grid->save());
    };
    const Step emptyCatalogue = [&] {
        closes("w_scpimp")();
        must(sqlca.execute("delete from scp"));
        openWindow("w_scpimp");
    };
    figures.push_back({"reading and saving a pack", bestOf(runs, import, emptyCatalogue), 6});
    closes("w_scpimp")();
    return figures;
}

void measureCatalogue(const QList<int>& sizes)
{
    std::vector<Figure> smallest, before;
    for (const int items : sizes) {
        const int runs = items > 100'000 ? 2 : 5;
        fillCatalogue(items);
        const double t = shellTime(runs);
        std::printf("The catalogue with %s items (T = %.0f ms)\n", qPrintable(Decimal(items).grouped(0)), t);
        const std::vector<Figure> figures = catalogueFigures(runs);
        for (const Figure& figure : figures)
            report(figure.what, figure.time / t, "T", items >= 100'000 ? figure.limit : INFINITY);
        for (const Figure& figure : figures)
            if (figure.megabytes)
                report(figure.what + ": memory", *figure.megabytes, "MB", INFINITY);
        for (size_t i = 0; i < before.size(); ++i) {
            const Figure& from = figures[i].growsFromSmallest ? smallest[i] : before[i];
            report(figures[i].what + ": growth", figures[i].time / from.time, "x", figures[i].growthLimit);
            if (figures[i].megabytes)
                report(figures[i].what + ": memory growth", *figures[i].megabytes - *from.megabytes, "MB",
                       figures[i].megabytesGrowthLimit);
        }
        if (smallest.empty())
            smallest = figures;
        before = figures;
    }
}

void measurePosting()
{
    const savings::Key key{savings::Kind::Demand, "工商银行", "1", "人民币"};
    const Stamp stamp = savings::counterStamp();
    must(!savings::open(sqlca, {.key = key, .holder = "张三", .opened = stamp.day, .valueDate = stamp.day}, stamp));
    const auto timeWith = [&](int postings) {
        must(sqlca.execute(
            "with recursive n(i) as (select count(*) from pbhtr union all select i + 1 from n where i < ?) "
            "insert into pbhtr select pbhtr.* from pbhtr, n where pbhtr.rowid = 1",
            {postings}));
        return bestOf(25, [&] { must(!savings::deposit(sqlca, {key, 1, stamp.day}, stamp)); });
    };
    std::puts("Savings");
    const double few = timeWith(100);
    report("a posting with 100,000 stored, against 100", timeWith(100'000) / few, "x", 1.5);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "default.warning=false");
    const QApplication application(argc, argv);
    applyLook();

    const QStringList arguments = application.arguments().mid(1);
    if (arguments.value(0).startsWith("--")) {
        Program program(arguments.value(1));
        must(program.start());
        paint();
        if (arguments[0] == "--grid")
            measureGrid();
        else
            report("memory", peakMegabytes(), "MB", 70);
        std::_Exit(0);
    }

    const QTemporaryDir root;
    const QString folder = root.filePath("velmora");
    qputenv("XDG_CONFIG_HOME", root.filePath("config").toUtf8());
    const auto inProgram = [&](const Step& step) {
        Program program(folder);
        must(program.start());
        step();
    };
    QList<int> sizes;
    for (const QString& size : arguments.isEmpty() ? QStringList{"10000", "100000", "1000000"} : arguments)
        sizes << size.toInt();

    inProgram([] {});
    measureStart(folder);
    inProgram(measurePosting);
    inProgram([] { fillCatalogue(100'000); });
    runSelf({"--grid", folder}, true);
    inProgram([&] { measureCatalogue(sizes); });
}
