#include "controls/printer.h"

#include "runtime/grid/printing.h"
#include "runtime/shell/boxes.h"
#include "runtime/values/text.h"

#include <QPageSetupDialog>
#include <QPrintDialog>

namespace {

using desktop::PrinterSettings;

constexpr int done = 1;
constexpr int failed = -1;

bool takeOverChoice(const n_printer& service, const QPrinter& choice)
{
    return service.of_modifyprinter(choice.printerName(), PrinterSettings::of(choice)) == done
           && service.of_setdefault(choice.printerName()) == done;
}

} // namespace

int n_printer::of_getprinterlist(QStringList& printerlist) const
{
    const std::optional<QStringList> names = desktop::printerNames();
    if (!names)
        return failed;
    printerlist = *names + printerlist.mid(names->size());
    return int(names->size());
}

int n_printer::of_direct(const QString& printername, const QString&) const
{
    return desktop::findPrinter(printername) ? done : failed;
}

int n_printer::of_printer(const QString& printername, int command, QVariant& outpara, int& papersize, int& paperwidth,
                          int& paperlength) const
{
    const std::optional<desktop::Printer> printer = desktop::findPrinter(printername);
    if (!printer)
        return failed;
    PrinterSettings settings = printer->settings;
    switch (command) {
    case GetDriver:
        outpara = printer->makeAndModel;
        return done;
    case GetPort:
        outpara = printer->deviceAddress;
        return done;
    case GetStatus:
        outpara = printer->status;
        return done;
    case GetAttributes:
        outpara = printer->attributes;
        return done;
    case GetPaperSize:
    case GetPaperExtent:
        papersize = settings.paper.code;
        paperwidth = settings.paper.size.width();
        paperlength = settings.paper.size.height();
        return done;
    case GetOrientation:
        outpara = settings.orientation == QPageLayout::Landscape ? dmorient_landscape : dmorient_portrait;
        return done;
    case SetDefault:
        return of_setdefault(printername);
    case SetPaperSize:
    case SetPaperExtent:
        settings.paper = {papersize, {paperwidth, paperlength}};
        break;
    case SetOrientation:
        if (outpara.toInt() != dmorient_portrait && outpara.toInt() != dmorient_landscape)
            return failed;
        settings.orientation = outpara.toInt() == dmorient_portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
        break;
    }
    return of_modifyprinter(printername, settings);
}

std::optional<QVariant> n_printer::ask(const QString& printername, Command command) const
{
    QVariant answer;
    int unused = 0;
    if (of_printer(printername, command, answer, unused, unused, unused) != done)
        return std::nullopt;
    return answer;
}

QString n_printer::of_getdrivername(const QString& printername) const
{
    return ask(printername, GetDriver).value_or("").toString();
}

QString n_printer::of_getportname(const QString& printername) const
{
    return ask(printername, GetPort).value_or("").toString();
}

int n_printer::of_getattribute(const QString& printername) const
{
    return ask(printername, GetAttributes).value_or(failed).toInt();
}

int n_printer::of_getstatus(const QString& printername) const
{
    return ask(printername, GetStatus).value_or(failed).toInt();
}

int n_printer::of_getpapersize(const QString& printername, int& papersize, int& paperwidth, int& paperheight) const
{
    QVariant unused;
    return of_printer(printername, GetPaperSize, unused, papersize, paperwidth, paperheight);
}

QString n_printer::of_getdefaultprinter() const
{
    return desktop::defaultPrinter();
}

int n_printer::of_setdefault(const QString& printername) const
{
    if (!desktop::setDefaultPrinter(printername))
        return failed;
    forgetPrintSetup();
    return done;
}

int n_printer::of_setpapersize(const QString& printername, int papersize, int paperwidth, int paperheight) const
{
    QVariant unused;
    return of_printer(printername, SetPaperSize, unused, papersize, paperwidth, paperheight);
}

int n_printer::of_modifyprinter(const QString& printername, const PrinterSettings& devmode) const
{
    if (!desktop::setPrinterSettings(printername, devmode))
        return failed;
    if (printername == desktop::defaultPrinter())
        forgetPrintSetup();
    return done;
}

int n_printer::of_printsetup(QWidget* owner) const
{
    QPrinter choice;
    desktop::presetJob(choice);
    QPrintDialog dialog(&choice, owner);
    dialog.setOptions(QPrintDialog::PrintShowPageSize);
    keepsTheChoice(dialog);
    return runDialog(dialog) == QDialog::Accepted && takeOverChoice(*this, choice) ? done : failed;
}

int n_printer::of_pagesetup(QWidget* owner, int& left, int& right, int& top, int& bottom) const
{
    QPrinter choice;
    desktop::presetJob(choice);
    choice.setPageMargins(choice.pageLayout().margins(QPageLayout::Millimeter), QPageLayout::Millimeter);
    QPageSetupDialog dialog(&choice, owner);
    if (runDialog(dialog) != QDialog::Accepted || !takeOverChoice(*this, choice))
        return failed;
    const QMargins margins = (choice.pageLayout().margins(QPageLayout::Millimeter) * 100).toMargins();
    left = margins.left();
    right = margins.right();
    top = margins.top();
    bottom = margins.bottom();
    return done;
}

QString n_printer::of_getstringfromblob(const QByteArray& source, int offset) const
{
    const QByteArray rest = offset >= 1 ? source.mid(offset - 1) : QByteArray();
    return gbk::decode(rest.split('\0').first()).value_or("");
}
