#include "controls/printer.h"
#include "runtime/grid/pages.h"
#include "runtime/grid/printing.h"
#include "runtime/storage/files.h"
#include "tests/controls/printer/scheduler.h"
#include "tests/support/fixture.h"
#include "tests/support/full_disk.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPainter>
#include <QPdfWriter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QUrl>

namespace {

using desktop::Printer;

QString outputOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished());
    return process.readAll();
}

class Printers : public Fixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scheduler.start()) << readFile(scheduler.path("error_log")).value_or("").toStdString();
        Fixture::SetUp();
    }
    void TearDown() override
    {
        Fixture::TearDown();
        forgetPrintSetup();
        scheduler.stop();
    }

    /// Paper code, width, length and orientation.
    QList<int> page(const QString& name) const
    {
        QVariant orientation;
        int code = 0, width = 0, length = 0;
        EXPECT_EQ(printer.of_getpapersize(name, code, width, length), 1);
        EXPECT_EQ(printer.of_printer(name, 7, orientation, code, width, length), 1);
        return {code, width, length, orientation.toInt()};
    }
    int command(const QString& name, int number, QVariant value = {}) const
    {
        int unused = 0;
        return printer.of_printer(name, number, value, unused, unused, unused);
    }
    /// Prints a grid, and gives the page size in points of the job that reached the paused queue.
    QString printed(Grid& grid, int job) const
    {
        EXPECT_TRUE(grid.print());
        EXPECT_EQ(outputOf("lpstat", {"-o"}).count(QUrl::toPercentEncoding("书房")), job);
        const QString about = outputOf("pdfinfo", {scheduler.path(QString("spool/d0000%1-001").arg(job))});
        return QRegularExpression(R"(Page size: +(.*) pts)").match(about).captured(1);
    }
    /// A folder in a file's place stops root too.
    void blockOptions() const
    {
        for (const QString& file : scheduler.optionFiles())
            ASSERT_TRUE((!QFile::exists(file) || QFile::remove(file)) && QDir().mkpath(file));
    }

    static Scheduler& theScheduler()
    {
        static Scheduler one;
        return one;
    }

    Scheduler& scheduler = theScheduler();
    n_printer printer;
};

void pick(QDialog& dialog, const QString& list, const QString& entry)
{
    auto* box = dialog.findChild<QComboBox*>(list);
    box->setCurrentIndex(box->findText(entry, Qt::MatchStartsWith));
}

void chooseStudyAndThreeCopies(QDialog& dialog)
{
    pick(dialog, "printers", "书房");
    dialog.findChild<QSpinBox*>("copies")->setValue(3);
    dialog.accept();
}

void chooseA5Landscape(QDialog& dialog)
{
    pick(dialog, "pageSizeCombo", "A5");
    dialog.findChild<QRadioButton*>("landscape")->click();
    for (const auto& [side, millimetres] : {std::pair{"left", 25.0}, {"right", 12.5}, {"top", 20.0}, {"bottom", 8.0}})
        dialog.findChild<QDoubleSpinBox*>(side + QString("Margin"))->setValue(millimetres);
    dialog.accept();
}

TEST_F(Printers, AreListedAndDescribed)
{
    Texts names{"a", "b", "c"};
    EXPECT_EQ(printer.of_getprinterlist(names), 2);
    EXPECT_THAT(names, testing::UnorderedElementsAre("office", "书房", "c"));
    EXPECT_EQ(printer.of_getdrivername("书房"), "Velmora Test Printer");
    EXPECT_EQ(printer.of_getportname("书房"), "ipp://printer.invalid/ipp/print");
    EXPECT_EQ(printer.of_getstatus("office"), 0);
    EXPECT_EQ(printer.of_getstatus("书房"), Printer::Paused | Printer::PaperOut);
    EXPECT_EQ(printer.of_getattribute("office"), Printer::Queued | Printer::Default | Printer::Shared | Printer::Local);
    EXPECT_EQ(printer.of_direct("office", "text"), 1);
}

TEST_F(Printers, ThatAreUnknownFailInEveryFunction)
{
    for (const QString name : {"nowhere", "", "office/../office"}) {
        EXPECT_EQ(printer.of_getdrivername(name) + printer.of_getportname(name), "");
        EXPECT_THAT((QList{printer.of_getstatus(name), printer.of_getattribute(name), printer.of_direct(name, ""),
                           printer.of_setdefault(name), printer.of_setpapersize(name, 9, 0, 0),
                           printer.of_modifyprinter(name, {})}),
                    testing::Each(-1));
    }
}

TEST_F(Printers, TellNoQueueFromNoScheduler)
{
    Texts names{"kept"};
    ASSERT_TRUE(scheduler.start(false));
    EXPECT_EQ(printer.of_getprinterlist(names), 0);
    EXPECT_EQ(printer.of_getdefaultprinter(), "");
    scheduler.stop();
    EXPECT_EQ(printer.of_getprinterlist(names), -1);
    EXPECT_EQ(names, Texts{"kept"});
}

TEST_F(Printers, KeepTheUsersDefaultPaperAndOrientationApart)
{
    EXPECT_EQ(printer.of_getdefaultprinter(), "office");
    EXPECT_EQ(command("书房", 103, 2), 1);
    EXPECT_EQ(command("书房", 105), 1);

    const struct {
        int code, width, length, result;
        QList<int> page;
    } steps[]{
        {11, 5, 5, 1, {11, 1480, 2100, 2}},
        {8, 0, 0, -1, {11, 1480, 2100, 2}}, // A3 is not on the printer's list
        {256, 1005, 1500, 1, {256, 1005, 1500, 2}},
        {256, 9000, 1500, -1, {256, 1005, 1500, 2}},
        {256, 0, 0, -1, {256, 1005, 1500, 2}},
        {1, 0, 0, 1, {1, 2159, 2794, 2}},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(printer.of_setpapersize("书房", step.code, step.width, step.length), step.result);
        EXPECT_EQ(page("书房"), step.page);
    }

    EXPECT_EQ(command("书房", 103, 3), -1);
    EXPECT_EQ(command("书房", 8), 1);
    EXPECT_EQ(page("书房"), (QList{1, 2159, 2794, 2}));
    EXPECT_EQ(page("office"), (QList{9, 2100, 2970, 1}));
    EXPECT_EQ(printer.of_getdefaultprinter(), "书房");
    EXPECT_EQ(printer.of_getattribute("书房"), Printer::Queued | Printer::Default | Printer::Local);
}

TEST_F(Printers, ReadAndKeepOptionsThatOtherProgramsSet)
{
    ASSERT_TRUE(writeFile(scheduler.optionFiles().first(), "Dest office PageSize=A5 number-up=2\n"));
    EXPECT_EQ(page("office").first(), 11);
    EXPECT_EQ(printer.of_setpapersize("office", 9, 0, 0), 1);
    EXPECT_EQ(page("office").first(), 9);
    EXPECT_TRUE(readFile(scheduler.optionFiles().first())->contains("number-up=2"));
}

TEST_F(Printers, TakeOverWhatThePrintDialogChose)
{
    ASSERT_EQ(printer.of_setpapersize("书房", 11, 0, 0), 1);
    EXPECT_EQ(printer.of_printsetup(nullptr), -1);
    EXPECT_EQ(printer.of_getdefaultprinter(), "office");

    answerDialog(chooseStudyAndThreeCopies);
    EXPECT_EQ(printer.of_printsetup(nullptr), 1);
    EXPECT_EQ(printer.of_getdefaultprinter(), "书房");
    EXPECT_EQ(desktop::findPrinter("书房")->settings.copies, 3);

    // Confirming a dialog as it opens changes nothing.
    ASSERT_EQ(printer.of_setpapersize("书房", 256, 1005, 1500), 1);
    ASSERT_EQ(command("书房", 103, 2), 1);
    answerDialog(&QDialog::accept);
    EXPECT_EQ(printer.of_printsetup(nullptr), 1);
    EXPECT_EQ(page("书房"), (QList{256, 1005, 1500, 2}));
    answerDialog(&QDialog::accept);
    int margin = 0;
    EXPECT_EQ(printer.of_pagesetup(nullptr, margin, margin, margin, margin), 1);
    EXPECT_EQ(page("书房"), (QList{256, 1005, 1500, 2}));
    EXPECT_EQ(desktop::findPrinter("书房")->settings.copies, 3);
}

TEST_F(Printers, TakeOverWhatThePageSetupChose)
{
    int left = 0, right = 0, top = 0, bottom = 0;
    answerDialog(chooseA5Landscape);
    EXPECT_EQ(printer.of_pagesetup(nullptr, left, right, top, bottom), 1);
    EXPECT_EQ((QList{left, right, top, bottom}), (QList{2500, 1250, 2000, 800}));
    EXPECT_EQ(page("office"), (QList{11, 1480, 2100, 2}));
}

TEST_F(Printers, FailQuietlyWhenADialogsChoiceCannotBeStored)
{
    blockOptions();
    answerDialog(chooseStudyAndThreeCopies);
    EXPECT_EQ(printer.of_printsetup(nullptr), -1);
    EXPECT_EQ(printer.of_getdefaultprinter(), "office");

    int margin = 7;
    answerDialog(chooseA5Landscape);
    EXPECT_EQ(printer.of_pagesetup(nullptr, margin, margin, margin, margin), -1);
    EXPECT_EQ(margin, 7);
    EXPECT_EQ(boxes(), Texts{});
}

TEST_F(Printers, ThatAreSetHereAreWhatGridsPrintWith)
{
    put("tel", {{"name", "张三"}});
    const GridDefinition names{.table = "tel", .columns = {columns::text("name", "姓名")}};
    Grid grid(names);
    ASSERT_TRUE(grid.retrieve());

    ASSERT_EQ(printer.of_setdefault("书房"), 1);
    ASSERT_EQ(printer.of_setpapersize("书房", 11, 0, 0), 1);
    EXPECT_TRUE(printPaper().mayTurn);
    ASSERT_EQ(command("书房", 103, 1), 1);
    EXPECT_FALSE(printPaper().mayTurn);
    EXPECT_EQ(printed(grid, 1), "420 x 595");

    // The later choice holds.
    answerDialog([](QDialog& dialog) {
        pick(dialog, "printers", "office");
        dialog.accept();
    });
    showPrintSetup();
    ASSERT_EQ(command("书房", 103, 2), 1);
    EXPECT_EQ(printed(grid, 2), "595 x 420");
    ASSERT_EQ(printer.of_setpapersize("书房", 256, 1270, 2540), 1);
    EXPECT_EQ(printed(grid, 3), "720 x 360");
}

TEST_F(Printers, AJobThatTheQueueRefusesIsReported)
{
    put("tel", {{"name", "张三"}});
    const GridDefinition names{.table = "tel", .columns = {columns::text("name", "姓名")}};
    Grid grid(names);
    ASSERT_TRUE(grid.retrieve());
    outputOf("cupsreject", {"office"});

    const PrintOutcome outcome = grid.print();
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.failure, "打印机“office”现在不接受打印任务。");

    const Driver w = open("w_bzrate");
    answer({Answer::Yes, Answer::Yes});
    w.click("cb_4");
    EXPECT_EQ(boxes().last(), "打印: 打印失败!\n打印机“office”现在不接受打印任务。");

    outputOf("cupsaccept", {"office"});
    EXPECT_TRUE(grid.print());
    answer({Answer::Yes, Answer::Yes});
    w.click("cb_4");
    EXPECT_EQ(boxes().filter("打印:"), Texts());
}

TEST_F(Printers, AJobForAPrinterThatCannotBeFoundGoesToNoOther)
{
    put("tel", {{"name", "张三"}});
    const GridDefinition names{.table = "tel", .columns = {columns::text("name", "姓名")}};
    Grid grid(names);
    ASSERT_TRUE(grid.retrieve());
    const QString missing = "找不到打印机“%1”，没有打印。请在打印设置中另选一台打印机。";

    // The user's default, removed before the print. Its options are in the home that libcups settled on.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", scheduler.path("home").toUtf8());
    ASSERT_EQ(printer.of_setdefault("书房"), 1);
    outputOf("lpadmin", {"-x", "书房"});
    EXPECT_EQ(grid.print().failure, missing.arg("书房"));
    const Driver w = open("w_bzrate");
    answer({Answer::Yes, Answer::Yes});
    w.click("cb_4");
    EXPECT_EQ(boxes().last(), "打印: 打印失败!\n" + missing.arg("书房"));
    qputenv("HOME", home);

    // Named the default in the environment, and never there.
    ASSERT_EQ(printer.of_setdefault("office"), 1);
    qputenv("LPDEST", "nowhere");
    EXPECT_EQ(grid.print().failure, missing.arg("nowhere"));
    qunsetenv("LPDEST");
    EXPECT_EQ(outputOf("lpstat", {"-W", "all", "-o"}), "");
    EXPECT_TRUE(grid.print());
    EXPECT_THAT(outputOf("lpstat", {"-W", "all", "-o"}).toStdString(), testing::StartsWith("office-1 "));

    // Chosen in the print setup, and removed before the print.
    answerDialog([](QDialog& dialog) {
        pick(dialog, "printers", "office");
        dialog.accept();
    });
    showPrintSetup();
    outputOf("lpadmin", {"-x", "office"});
    EXPECT_EQ(grid.print().failure, missing.arg("office"));
}

TEST_F(Printers, AJobThatNamesNoPrinterGoesToTheSchedulersDefaultOrNowhere)
{
    put("tel", {{"name", "张三"}});
    const GridDefinition names{.table = "tel", .columns = {columns::text("name", "姓名")}};
    Grid grid(names);
    ASSERT_TRUE(grid.retrieve());
    const auto jobs = [] { return outputOf("lpstat", {"-W", "all", "-o"}); };
    const QString study = QUrl::toPercentEncoding("书房");

    // The scheduler's default changes after the start, with no setting of the user's.
    outputOf("lpadmin", {"-d", "书房"});
    EXPECT_TRUE(grid.print());
    EXPECT_EQ(jobs().count(study), 1);
    EXPECT_EQ(jobs().count("office"), 0);
    outputOf("cupsreject", {"书房"});
    EXPECT_EQ(grid.print().failure, "打印机“书房”现在不接受打印任务。");

    // The default gone leaves a queue that nobody chose.
    outputOf("lpadmin", {"-x", "书房"});
    const QString none = "没有默认打印机，没有打印。请在打印设置中选择一台打印机。";
    EXPECT_EQ(grid.print().failure, none);
    const Driver w = open("w_bzrate");
    answer({Answer::Yes, Answer::Yes});
    w.click("cb_4");
    EXPECT_EQ(boxes().last(), "打印: 打印失败!\n" + none);
    EXPECT_EQ(jobs(), "");

    // A printer chosen in the print setup still prints.
    answerDialog([](QDialog& dialog) {
        pick(dialog, "printers", "office");
        dialog.accept();
    });
    showPrintSetup();
    EXPECT_TRUE(grid.print());
    EXPECT_THAT(jobs().toStdString(), testing::StartsWith("office-"));
}

TEST_F(Printers, APaperWithNoRoomInsideItsMarginsPrintsNothing)
{
    put("tel", {{"name", "张三"}});
    const GridDefinition names{.table = "tel", .columns = {columns::text("name", "姓名")}};
    Grid grid(names);
    ASSERT_TRUE(grid.retrieve());
    ASSERT_EQ(printer.of_setpapersize("office", 256, 600, 600), 1);
    const PrintOutcome outcome = grid.print();
    EXPECT_THAT(outcome.failure.toStdString(), testing::StartsWith("页边距太大，纸上没有可以打印的地方"));
    EXPECT_EQ(outputOf("lpstat", {"-W", "all", "-o"}), "");

    // Its preview says the same on the paper.
    const Pages pages(grid.model(), "通讯录");
    QPdfWriter pdf(scratch("preview.pdf"));
    QPainter painter(&pdf);
    painter.scale(pdf.resolution() / 96.0, pdf.resolution() / 96.0);
    pages.paint(painter, 0);
    painter.end();
    EXPECT_EQ(outputOf("pdftotext", {scratch("preview.pdf"), "-"}).remove(u'\n').remove(u'\f'), outcome.failure);
}

TEST_F(Printers, ThePrintSetupsButtonSaysThatItKeepsTheChoice)
{
    const std::function<void()> ways[]{showPrintSetup, [this] { printer.of_printsetup(nullptr); }};
    for (const auto& way : ways) {
        answerDialog([](QDialog& dialog) {
            EXPECT_EQ(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text(), "确定");
            dialog.reject();
        });
        way();
    }
}

TEST_F(Printers, AJobIntoAFileFromThePrintSetupIsWrittenWholeOrNotAtAll)
{
    const QString path = scratch("pdf/率.pdf");
    ASSERT_TRUE(QDir().mkpath(scratch("pdf")));
    answerDialog([path](QDialog& dialog) {
        auto* printers = dialog.findChild<QComboBox*>("printers");
        printers->setCurrentIndex(printers->count() - 1);
        dialog.findChild<QLineEdit*>("filename")->setText(path);
        dialog.accept();
    });
    showPrintSetup();

    const Driver w = open("w_bzrate");
    answer({Answer::Yes, Answer::Yes});
    {
        const FullDisk full(3000);
        w.click("cb_4");
    }
    EXPECT_EQ(boxes().last(), "打印: 打印失败!\n无法写入文件: " + path + "\n文件没有写完整，磁盘空间可能不足。");
    EXPECT_EQ(QDir(scratch("pdf")).entryList(QDir::Files | QDir::Hidden), Texts());

    answer({Answer::Yes, Answer::Yes});
    w.click("cb_4");
    EXPECT_EQ(boxes().filter("打印:"), Texts());
    EXPECT_THAT(outputOf("pdfinfo", {path}).toStdString(), testing::HasSubstr("Pages:"));
    EXPECT_EQ(outputOf("lpstat", {"-o"}), "");
}

TEST(PrinterNames, AreReadOutOfABlob)
{
    const QByteArray blob("\0\xCA\xE9\xB7\xBF\0lp", 8);
    for (const auto& [offset, text] : {std::pair{0, ""}, {1, ""}, {2, "书房"}, {7, "lp"}, {9, ""}})
        EXPECT_EQ(n_printer().of_getstringfromblob(blob, offset), text) << offset;
}

} // namespace

TEST_F(Printers, ThePrintDialogsKeepToASmallScreenAndScroll)
{
    // Twice the usual text, as at a scale of 2: the page setup is then taller than the screen.
    const QFont usual = QApplication::font();
    QFont large = usual;
    large.setPointSizeF(usual.pointSizeF() * 2);
    QApplication::setFont(large);
    const Driver w = open("w_hqmx2", {"1", "工行"});
    int margin = 0;
    const std::pair<std::function<void()>, bool> cases[]{
        {[&] { w.click("cb_2"); }, false},
        {[&] { printer.of_pagesetup(nullptr, margin, margin, margin, margin); }, true},
    };
    for (const auto& [way, scrolls] : cases) {
        answerDialog([&](QDialog& dialog) {
            EXPECT_TRUE(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()))
                << dialog.metaObject()->className();
            EXPECT_EQ(dialog.findChild<QScrollArea*>() != nullptr, scrolls) << dialog.metaObject()->className();
            dialog.reject();
        });
        way();
    }
    QApplication::setFont(usual);
}
