#include "runtime/grid/printing.h"

#include "runtime/desktop/printers.h"
#include "runtime/grid/pages.h"
#include "runtime/shell/boxes.h"
#include "runtime/storage/files.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cerrno>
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

/// The printer that a job is meant for: the one chosen in the print setup, or else the default that the user's
/// settings name, or else the scheduler's own. Empty for a job into a file, and where no printer is meant at all.
QString intendedPrinter()
{
    if (setup)
        return setup->file.isEmpty() ? setup->printer : "";
    return desktop::namedDefaultPrinter();
}

QString notFound(const QString& printer)
{
    return "找不到打印机“" + printer + "”，没有打印。请在打印设置中另选一台打印机。";
}

/// Why a job cannot go to the printer it is meant for; nothing where it can, or where no printer is installed and
/// the job goes to a file.
std::optional<QString> missingPrinter(const QString& intended)
{
    if (!setup && !hasPrinter())
        return std::nullopt;
    if (intended.isEmpty()) {
        if (setup)
            return std::nullopt;
        // Qt would send the job to whichever queue it lists first, which nobody chose.
        return "没有默认打印机，没有打印。请在打印设置中选择一台打印机。";
    }
    if (desktop::findPrinter(intended))
        return std::nullopt;
    return notFound(intended);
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
        if (const QString named = desktop::namedDefaultPrinter(); !named.isEmpty())
            printer.setPrinterName(named);
        desktop::presetJob(printer);
    }
    printer.setPageLayout(paper);
}

/// A job's name as a file's, with nothing that a disk of any kind refuses: the sticks that hold the backups take no
/// ":" and no "?", and no name that ends in a dot or a blank.
QString fileNameOf(const QString& job)
{
    static const QHash<QChar, QChar> instead{
        {u'/', u'-'},      {u'\\', u'-'},     {u':', u'\uFF1A'}, {u'*', u'\uFF0A'}, {u'?', u'\uFF1F'},
        {u'"', u'\uFF02'}, {u'<', u'\uFF1C'}, {u'>', u'\uFF1E'}, {u'|', u'\uFF5C'},
    };
    QString name;
    for (const QChar character : job)
        if (character.unicode() >= 0x20)
            name += instead.value(character, character);
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    return (name.isEmpty() ? "打印" : name) + ".pdf";
}

/// Why a file could not be made or written, as the system said it.
QString causeOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return "没有写入这个文件夹的权限。";
    case ENOENT:
    case ENOTDIR:
        return "文件夹不存在。";
    case EROFS:
        return "磁盘是只读的。";
    case ENOSPC:
    case EDQUOT:
        return "磁盘空间不足。";
    case ENAMETOOLONG:
        return "文件名太长，请换一个短一些的名字。";
    case EINVAL:
    case EILSEQ:
        return "文件名中有这个磁盘不接受的字符，请换一个名字。";
    default:
        return QString("系统错误 %1。").arg(error);
    }
}

std::optional<QString> askPdfFile(const QString& name)
{
    const auto path = askFileToSave("没有安装打印机，另存为PDF文件", "PDF文件 (*.pdf)", "pdf", fileNameOf(name));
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
          m_written(QDir(QFileInfo(m_path).absolutePath()).filePath(".velmora-XXXXXX.pdf"))
    {
    }

    /// Makes the file that the job is written to, or says why no file can be made in the folder, or why the file
    /// that is there may not be written.
    std::optional<QString> begin()
    {
        // Links that go round lead to no file, and the link is not to be replaced by one.
        if (m_isLoop)
            return "它是一个循环的链接，找不到它指向的文件。";
        if (QFileInfo::exists(m_path) && !QFileInfo(m_path).isWritable())
            return "这个文件不允许写入。";
        errno = 0;
        if (!m_written.open())
            return causeOf(errno);
        m_written.close();
        return std::nullopt;
    }
    QString writtenFile() const { return m_written.fileName(); }

    /// The cause, if the file was not written whole or cannot take the old one's place.
    std::optional<QString> putInPlace()
    {
        if (!isWholePdf(m_written.fileName()))
            return "文件没有写完整，磁盘空间可能不足。";
        // The books hold balances and debts: for their owner alone, as the temporary file already is.
        const QByteArray path = QFile::encodeName(m_path);
        if (std::rename(QFile::encodeName(m_written.fileName()), path) != 0)
            return (QFileInfo::exists(m_path) ? "无法替换原有的文件：" : "") + causeOf(errno);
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
        keepsTheChoice(*choice);
        dialog = std::move(choice);
    } else {
        dialog = std::make_unique<QPageSetupDialog>(&printer, frontWindow());
    }
    dialog->setWindowTitle("打印设置");
    if (runDialog(*dialog) != QDialog::Accepted)
        return;
    if (const std::optional<QString> refusal = Pages::refusalOf(printer.pageLayout())) {
        showMessage("打印设置", *refusal + "\n原来的设置不变。", Icon::Exclamation);
        return;
    }
    setup = {printer.printerName(), printer.pageLayout(), printer.copyCount(), printer.duplex(),
             printer.outputFileName()};
}

void keepsTheChoice(QPrintDialog& dialog)
{
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText("确定");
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
    if (const std::optional<QString> refusal = Pages::refusalOf(pages.paper()))
        return {.failure = *refusal};
    // Qt sends a job for a printer that has gone to another one.
    const QString intended = intendedPrinter();
    if (const std::optional<QString> missing = missingPrinter(intended))
        return {.failure = *missing};
    QPrinter printer(QPrinter::HighResolution);
    applySetup(printer, pages.paper());
    if (!hasPrinter()) {
        const std::optional<QString> path = askPdfFile(jobName);
        if (!path)
            return {};
        printer.setOutputFileName(*path);
    }
    // Qt keeps the queue it began with when the one named has gone since.
    if (!intended.isEmpty() && printer.outputFileName().isEmpty() && printer.printerName() != intended)
        return {.failure = notFound(intended)};
    printer.setDocName(jobName);
    printer.setCreator(QApplication::applicationName());
    printer.setFullPage(true);

    // A job into a file, from the print setup too, is written beside it first.
    const QString file = printer.outputFileName();
    std::optional<PdfInPlace> pdf;
    if (!file.isEmpty()) {
        if (const std::optional<QString> cause = pdf.emplace(file).begin())
            return failureOf(printer, file, *cause);
        printer.setOutputFileName(pdf->writtenFile());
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
    const std::optional<QString> refusal = desktop::refusalOfLastJob(printer.printerName());
    return refusal ? PrintOutcome{.failure = *refusal} : PrintOutcome{.printed = true};
}
