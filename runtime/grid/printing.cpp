#include "runtime/grid/printing.h"

#include "runtime/desktop/printers.h"
#include "runtime/grid/pages.h"
#include "runtime/shell/boxes.h"

#include <QApplication>
#include <QFile>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

struct Setup {
    QString printer;
    QPageLayout paper;
    int copies;
    QPrinter::DuplexMode duplex;
    /// Where the user chose "print to file".
    QString file;
};

/// Nothing until the user has been through the print setup.
std::optional<Setup> setup;

bool hasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void applySetup(QPrinter& printer, const QPageLayout& paper)
{
    if (setup) {
        if (!setup->printer.isEmpty())
            printer.setPrinterName(setup->printer);
        if (!setup->file.isEmpty())
            printer.setOutputFileName(setup->file);
        printer.setCopyCount(setup->copies);
        printer.setDuplex(setup->duplex);
    } else {
        desktop::presetJob(printer);
    }
    printer.setPageLayout(paper);
}

std::optional<QString> askPdfFile(const QString& name)
{
    const auto path = askFileToSave("没有安装打印机，另存为PDF文件", "PDF文件 (*.pdf)", "pdf",
                                    QString(name).replace(u'/', u'-') + ".pdf");
    const bool mayWrite =
        path && (!QFile::exists(*path) || confirm("打印", *path + " 已经存在，是否覆盖?", Answer::No));
    return mayWrite ? path : std::nullopt;
}

PrintOutcome failureOf(const QPrinter& printer)
{
    const QString file = printer.outputFileName();
    return {.failure =
                file.isEmpty() ? "无法把打印任务交给打印机 " + printer.printerName() + "。" : "无法写入文件: " + file};
}

} // namespace

void showPrintSetup()
{
    QPrinter printer;
    applySetup(printer, printPaper().layout);
    std::unique_ptr<QDialog> dialog;
    if (hasPrinter()) {
        auto choice = std::make_unique<QPrintDialog>(&printer, frontWindow());
        choice->setOptions(QPrintDialog::PrintToFile | QPrintDialog::PrintShowPageSize);
        dialog = std::move(choice);
    } else {
        dialog = std::make_unique<QPageSetupDialog>(&printer, frontWindow());
    }
    dialog->setWindowTitle("打印设置");
    if (runDialog(*dialog) == QDialog::Accepted)
        setup = {printer.printerName(), printer.pageLayout(), printer.copyCount(), printer.duplex(),
                 printer.outputFileName()};
}

void forgetPrintSetup()
{
    setup.reset();
}

PrintPaper printPaper()
{
    if (setup)
        return {setup->paper, false};
    const auto usual = desktop::findPrinter(desktop::defaultPrinter()).value_or(desktop::Printer()).settings;
    const QPageLayout layout(usual.paper.pageSize(), usual.orientation.value_or(QPageLayout::Portrait),
                             {15, 15, 15, 15}, QPageLayout::Millimeter);
    return {layout, !usual.orientation};
}

PrintOutcome printPages(const Pages& pages, const QString& jobName)
{
    QPrinter printer(QPrinter::HighResolution);
    applySetup(printer, pages.paper());
    if (!hasPrinter()) {
        const std::optional<QString> path = askPdfFile(jobName);
        if (!path)
            return {};
        printer.setOutputFileName(*path);
    }
    printer.setDocName(jobName);
    printer.setCreator(QApplication::applicationName());
    printer.setFullPage(true);

    const BusyPointer busy;
    QPainter painter;
    if (!painter.begin(&printer))
        return failureOf(printer);
    const double scale = printer.paperRect(QPrinter::DevicePixel).width() / pages.size().width();
    painter.scale(scale, scale);
    for (int page = 0; page < pages.count(); ++page) {
        if (page > 0 && !printer.newPage())
            return failureOf(printer);
        pages.paint(painter, page);
    }
    if (!painter.end())
        return failureOf(printer);
    // Qt hands the job to the scheduler as the painter ends, and does not say whether it was taken.
    const std::optional<QString> refusal =
        printer.outputFileName().isEmpty() ? desktop::refusalOfLastJob() : std::nullopt;
    return refusal ? PrintOutcome{.failure = *refusal} : PrintOutcome{.printed = true};
}
