#include "runtime/grid/printing.h"

#include "runtime/desktop/printers.h"
#include "runtime/grid/pages.h"
#include "runtime/shell/boxes.h"
#include "runtime/storage/files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cstdio>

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

PrintOutcome failureOf(const QPrinter& printer, const QString& file, const QString& cause = {})
{
    return {.failure = file.isEmpty() ? "无法把打印任务交给打印机 " + printer.printerName() + "。"
                                      : "无法写入文件: " + file + (cause.isEmpty() ? "" : "\n" + cause)};
}

/// Whether a PDF file is written to its end: its last line is the end marker, and the table that the line before
/// points to is where it says. A disk that fills up leaves the file shorter than that.
bool isWholePdf(const QString& path)
{
    QFile file(path);
    constexpr qint64 tailSize = 64;
    if (!file.open(QIODevice::ReadOnly) || file.size() < tailSize || !file.seek(file.size() - tailSize))
        return false;
    const QList<QByteArray> lines = file.read(tailSize).trimmed().split('\n');
    if (lines.size() < 3 || lines.last().trimmed() != "%%EOF" || lines[lines.size() - 3].trimmed() != "startxref")
        return false;
    bool isOffset = false;
    const qint64 table = lines[lines.size() - 2].trimmed().toLongLong(&isOffset);
    return isOffset && file.seek(table) && file.read(4) == "xref";
}

/// A PDF file is written beside the one asked for, and put in its place only when it is whole, so that a full
/// disk neither leaves half a file nor destroys the one that was there.
class PdfInPlace {
public:
    /// Links are followed to their end, so that the file they lead to is replaced.
    explicit PdfInPlace(const QString& path)
        : m_isLoop(!endOfLinks(path)), m_path(endOfLinks(path).value_or(path)),
          m_written(QDir(QFileInfo(m_path).absolutePath()).filePath("." + QFileInfo(m_path).fileName() + ".XXXXXX.pdf"))
    {
    }

    /// Why no file can be written in its place, if that is so: links that go round lead to no file, and the link
    /// is not to be replaced by one.
    std::optional<QString> refusal() const
    {
        if (m_isLoop)
            return "它是一个循环的链接，找不到它指向的文件。";
        return std::nullopt;
    }

    /// Empty if no file can be made in the folder, or if the file that is there may not be written.
    QString writtenFile()
    {
        if (m_isLoop || (QFileInfo::exists(m_path) && !QFileInfo(m_path).isWritable()) || !m_written.open())
            return {};
        m_written.close();
        return m_written.fileName();
    }

    /// The cause, if the file was not written whole or cannot take the old one's place.
    std::optional<QString> putInPlace()
    {
        if (!isWholePdf(m_written.fileName()))
            return "文件没有写完整，磁盘空间可能不足。";
        // The books hold balances and debts: for their owner alone, as the temporary file already is.
        const QByteArray path = QFile::encodeName(m_path);
        if (std::rename(QFile::encodeName(m_written.fileName()), path) != 0)
            return "无法替换原有的文件。";
        m_written.setAutoRemove(false);
        return std::nullopt;
    }

private:
    bool m_isLoop;
    QString m_path;
    QTemporaryFile m_written;
};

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

    // A job into a file, from the print setup too, is written beside it first.
    const QString file = printer.outputFileName();
    std::optional<PdfInPlace> pdf;
    if (!file.isEmpty()) {
        const QString written = pdf.emplace(file).writtenFile();
        if (written.isEmpty())
            return failureOf(printer, file, pdf->refusal().value_or(""));
        printer.setOutputFileName(written);
    }

    const BusyPointer busy;
    QPainter painter;
    if (!painter.begin(&printer))
        return failureOf(printer, file);
    const double scale = printer.paperRect(QPrinter::DevicePixel).width() / pages.size().width();
    painter.scale(scale, scale);
    for (int page = 0; page < pages.count(); ++page) {
        if (page > 0 && !printer.newPage())
            return failureOf(printer, file);
        pages.paint(painter, page);
    }
    if (!painter.end())
        return failureOf(printer, file);
    if (pdf) {
        const std::optional<QString> cause = pdf->putInPlace();
        return cause ? failureOf(printer, file, *cause) : PrintOutcome{.printed = true};
    }
    // Qt hands the job to the scheduler as the painter ends, and does not say whether it was taken.
    const std::optional<QString> refusal = desktop::refusalOfLastJob();
    return refusal ? PrintOutcome{.failure = *refusal} : PrintOutcome{.printed = true};
}
