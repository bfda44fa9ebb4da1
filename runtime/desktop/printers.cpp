#include "runtime/desktop/printers.h"
#include "runtime/storage/files.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QUrl>

#include <cups/cups.h>
#include <span>

namespace desktop {

namespace {

const QMap<QPrinter::DuplexMode, QString> sidesKeywords{
    {QPrinter::DuplexNone, CUPS_SIDES_ONE_SIDED},
    {QPrinter::DuplexLongSide, CUPS_SIDES_TWO_SIDED_PORTRAIT},
    {QPrinter::DuplexShortSide, CUPS_SIDES_TWO_SIDED_LANDSCAPE},
};

/// The scheduler's answer to one question.
class Reply {
public:
    explicit Reply(ipp_op_t operation, const QString& printer = {})
    {
        ipp_t* request = ippNewRequest(operation);
        if (!printer.isEmpty()) {
            const QByteArray address = "ipp://localhost/printers/" + QUrl::toPercentEncoding(printer);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, address);
        }
        m_attributes.reset(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
        m_status = m_attributes ? ippGetStatusCode(m_attributes.get()) : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    }

    bool succeeded() const { return m_status < IPP_STATUS_REDIRECTION_OTHER_SITE; }
    bool foundNothing() const { return m_status == IPP_STATUS_ERROR_NOT_FOUND; }

    /// Every value of every attribute of that name.
    QStringList texts(const char* name) const
    {
        QStringList texts;
        for (auto* found = first(name); found; found = ippFindNextAttribute(m_attributes.get(), name, IPP_TAG_ZERO))
            for (int i = 0; i < ippGetCount(found); ++i)
                texts << ippGetString(found, i, nullptr);
        return texts;
    }
    QString text(const char* name) const { return ippGetString(first(name), 0, nullptr); }
    int number(const char* name) const { return ippGetInteger(first(name), 0); }

private:
    ipp_attribute_t* first(const char* name) const { return ippFindAttribute(m_attributes.get(), name, IPP_TAG_ZERO); }

    std::unique_ptr<ipp_t, decltype(&ippDelete)> m_attributes{nullptr, ippDelete};
    ipp_status_t m_status;
};

/// The printers with the user's own options. CUPS can only store them all together.
class Destinations {
public:
    Destinations() { m_count = cupsGetDests2(CUPS_HTTP_DEFAULT, &m_first); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;
    ~Destinations() { cupsFreeDests(m_count, m_first); }

    std::span<cups_dest_t> all() const { return {m_first, size_t(m_count)}; }
    cups_dest_t* find(const QString& name) const { return cupsGetDest(name.toUtf8(), nullptr, m_count, m_first); }
    [[nodiscard]] bool store() const { return cupsSetDests2(CUPS_HTTP_DEFAULT, m_count, m_first) == 0; }

private:
    cups_dest_t* m_first = nullptr;
    int m_count;
};

using Destination = std::unique_ptr<cups_dest_t, decltype([](cups_dest_t* one) { cupsFreeDests(1, one); })>;

/// One printer with the user's own options; the default printer for a null name.
Destination destination(const char* name)
{
    return Destination(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name, nullptr));
}

QString option(const cups_dest_t& printer, const char* name)
{
    return cupsGetOption(name, printer.num_options, printer.options);
}

void setOption(cups_dest_t& printer, const char* name, const QString& value)
{
    printer.num_options = cupsAddOption(name, value.toUtf8(), printer.num_options, &printer.options);
}

void removeOption(cups_dest_t& printer, const char* name)
{
    printer.num_options = cupsRemoveOption(name, printer.num_options, &printer.options);
}

/// CUPS knows a paper by several names: "iso_a4_210x297mm", "iso-a4", "A4", "Custom.100x150mm".
std::optional<Paper> paperNamed(const QString& name)
{
    for (const auto lookUp : {pwgMediaForLegacy, pwgMediaForPWG, pwgMediaForPPD}) {
        if (const pwg_media_t* media = lookUp(name.toUtf8())) {
            const QSizeF millimetres = QSizeF(media->width, media->length) / 100;
            const bool isCustom = name.startsWith("custom", Qt::CaseInsensitive);
            const int code = isCustom ? Paper::custom : Paper::of(QPageSize(millimetres, QPageSize::Millimeter)).code;
            return Paper{code, (millimetres * 10).toSize()};
        }
    }
    return std::nullopt;
}

bool isSamePaper(const Paper& a, const Paper& b)
{
    // Sizes that have been through whole points are off by up to this many tenths of a millimetre.
    constexpr int tolerance = 2;
    const QSize off = a.size - b.size;
    return a.code == b.code
           && (a.code != Paper::custom || std::max(qAbs(off.width()), qAbs(off.height())) <= tolerance);
}

/// The name by which a printer takes a paper, if it does.
std::optional<QString> nameOfPaper(const Paper& paper, const QStringList& supported)
{
    QSize smallest, largest;
    for (const QString& name : supported) {
        const std::optional<Paper> listed = paperNamed(name);
        if (!listed)
            continue;
        if (name.startsWith("custom_min_"))
            smallest = listed->size;
        else if (name.startsWith("custom_max_"))
            largest = listed->size;
        else if (isSamePaper(*listed, paper))
            return name;
    }
    const bool fits = !paper.size.isEmpty() && paper.size.expandedTo(smallest).boundedTo(largest) == paper.size;
    if (paper.code != Paper::custom || !fits)
        return std::nullopt;
    return QString("Custom.%1x%2mm").arg(paper.size.width() / 10.0).arg(paper.size.height() / 10.0);
}

/// The user's options hold over the printer's own defaults.
PrinterSettings settingsOf(const cups_dest_t& printer, const Reply& description)
{
    PrinterSettings settings;
    // "media" may name a tray and a kind of paper as well: "A4,Upper".
    const QStringList papers = QStringList(option(printer, "PageSize")) + option(printer, CUPS_MEDIA).split(u',')
                               + description.texts("media-default");
    for (const QString& name : papers) {
        if (const std::optional<Paper> paper = paperNamed(name)) {
            settings.paper = *paper;
            break;
        }
    }
    const int turn = option(printer, CUPS_ORIENTATION).toInt();
    if (turn == IPP_ORIENT_LANDSCAPE || turn == IPP_ORIENT_REVERSE_LANDSCAPE)
        settings.orientation = QPageLayout::Landscape;
    else if (turn == IPP_ORIENT_PORTRAIT || turn == IPP_ORIENT_REVERSE_PORTRAIT)
        settings.orientation = QPageLayout::Portrait;
    settings.copies = std::max(1, option(printer, CUPS_COPIES).toInt());

    const auto keyword = [&](const QByteArray& name) {
        const QString own = option(printer, name);
        return own.isEmpty() ? description.text(name + "-default") : own;
    };
    settings.duplex = sidesKeywords.key(keyword(CUPS_SIDES), QPrinter::DuplexNone);
    if (keyword(CUPS_PRINT_COLOR_MODE) == CUPS_PRINT_COLOR_MODE_MONOCHROME)
        settings.colour = QPrinter::GrayScale;
    return settings;
}

int statusOf(const Reply& description)
{
    static const std::pair<const char*, Printer::Status> reasons[]{
        {"media-jam", Printer::PaperJam},    {"media-empty", Printer::PaperOut},
        {"media-needed", Printer::PaperOut}, {"offline", Printer::Offline},
        {"toner-low", Printer::TonerLow},    {"marker-supply-low", Printer::TonerLow},
        {"toner-empty", Printer::NoToner},   {"marker-supply-empty", Printer::NoToner},
        {"door-open", Printer::DoorOpen},    {"output-area-full", Printer::OutputBinFull},
        {"cover-open", Printer::DoorOpen},
    };
    const int state = description.number("printer-state");
    int status = state == IPP_PSTATE_STOPPED ? Printer::Paused : state == IPP_PSTATE_PROCESSING ? Printer::Printing : 0;
    if (description.number("printer-type") & CUPS_PRINTER_REJECTING)
        status |= Printer::NotAvailable;
    // A reason may end in how grave it is: "media-jam-error".
    for (const QString& given : description.texts("printer-state-reasons")) {
        if (given.endsWith("-error"))
            status |= Printer::Error;
        for (const auto& [reason, bit] : reasons)
            if (given.startsWith(reason))
                status |= bit;
    }
    return status;
}

int attributesOf(const Reply& description)
{
    const int type = description.number("printer-type");
    const bool isDefault = description.text("printer-name") == defaultPrinter();
    return Printer::Queued | (isDefault ? Printer::Default : 0) | (type & CUPS_PRINTER_NOT_SHARED ? 0 : Printer::Shared)
           | (type & CUPS_PRINTER_REMOTE ? Printer::Network : Printer::Local);
}

/// The printer that a file of the user's options names as the default: its line "Default office/2 copies=2".
QString defaultIn(const QString& options)
{
    // Such a file holds a line for each printer.
    constexpr qint64 longest = 1 << 20;
    for (const QByteArray& line : readFile(options, longest).value_or(QByteArray()).split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 2 && words[0].compare("Default", Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(words[1]).section(u'/', 0, 0);
    }
    return {};
}

} // namespace

Paper Paper::of(const QPageSize& page)
{
    return {page.windowsId() > 0 ? page.windowsId() : custom, (page.size(QPageSize::Millimeter) * 10).toSize()};
}

QPageSize Paper::pageSize() const
{
    return code == custom ? QPageSize(QSizeF(size) / 10, QPageSize::Millimeter, {}, QPageSize::ExactMatch)
                          : QPageSize(QPageSize::id(code));
}

PrinterSettings PrinterSettings::of(const QPrinter& job)
{
    return {Paper::of(job.pageLayout().pageSize()), job.pageLayout().orientation(), job.copyCount(), job.duplex(),
            job.colorMode()};
}

std::optional<QStringList> printerNames()
{
    const Reply printers(IPP_OP_CUPS_GET_PRINTERS);
    if (!printers.succeeded() && !printers.foundNothing())
        return std::nullopt;
    return printers.texts("printer-name");
}

std::optional<Printer> findPrinter(const QString& name)
{
    const Reply description(IPP_OP_GET_PRINTER_ATTRIBUTES, name);
    const Destination printer = description.succeeded() ? destination(name.toUtf8()) : nullptr;
    if (!printer)
        return std::nullopt;
    return Printer{description.text("printer-make-and-model"), description.text("device-uri"), statusOf(description),
                   attributesOf(description), settingsOf(*printer, description)};
}

QString defaultPrinter()
{
    const Destination printer = destination(nullptr);
    return printer ? printer->name : "";
}

QString namedDefaultPrinter()
{
    // As libcups reads them: LPDEST first, and PRINTER unless it is the old default "lp"; then the user's options,
    // then the machine's. A name may end in an instance, "office/2".
    for (const char* variable : {"LPDEST", "PRINTER"}) {
        const QString named = qEnvironmentVariable(variable);
        if (!named.isEmpty() && (named != "lp" || qstrcmp(variable, "PRINTER") != 0))
            return named.section(u'/', 0, 0);
    }
    const QString machine = qEnvironmentVariable("CUPS_SERVERROOT", "/etc/cups");
    for (const QString& options : {QDir::home().filePath(".cups/lpoptions"), machine + "/lpoptions"})
        if (const QString named = defaultIn(options); !named.isEmpty())
            return named;
    return defaultPrinter();
}

void presetJob(QPrinter& job)
{
    const std::optional<Printer> printer = findPrinter(job.printerName());
    if (!printer)
        return;
    const PrinterSettings& settings = printer->settings;
    job.setPageSize(settings.paper.pageSize());
    job.setPageOrientation(settings.orientation.value_or(QPageLayout::Portrait));
    job.setCopyCount(settings.copies);
    job.setDuplex(settings.duplex);
    job.setColorMode(settings.colour);
}

bool setDefaultPrinter(const QString& name)
{
    const Destinations printers;
    const cups_dest_t* chosen = printers.find(name);
    if (!chosen)
        return false;
    for (cups_dest_t& printer : printers.all())
        printer.is_default = &printer == chosen;
    // LPDEST or PRINTER in the environment holds over what is stored.
    return printers.store() && defaultPrinter() == chosen->name;
}

bool setPrinterSettings(const QString& name, const PrinterSettings& settings)
{
    const Reply description(IPP_OP_GET_PRINTER_ATTRIBUTES, name);
    const Destinations printers;
    cups_dest_t* printer = printers.find(name);
    if (!printer || !description.succeeded())
        return false;

    // Only what differs is written, so that the rest keeps following the printer's own defaults.
    const PrinterSettings old = settingsOf(*printer, description);
    if (!isSamePaper(settings.paper, old.paper)) {
        const std::optional<QString> media = nameOfPaper(settings.paper, description.texts("media-supported"));
        if (!media)
            return false;
        setOption(*printer, CUPS_MEDIA, *media);
        removeOption(*printer, "PageSize");
    }
    if (settings.orientation && settings.orientation != old.orientation)
        setOption(*printer, CUPS_ORIENTATION,
                  settings.orientation == QPageLayout::Portrait ? CUPS_ORIENTATION_PORTRAIT
                                                                : CUPS_ORIENTATION_LANDSCAPE);
    if (settings.copies != old.copies)
        setOption(*printer, CUPS_COPIES, QString::number(settings.copies));
    if (settings.duplex != old.duplex)
        setOption(*printer, CUPS_SIDES, sidesKeywords.value(settings.duplex, CUPS_SIDES_TWO_SIDED_PORTRAIT));
    if (settings.colour != old.colour)
        setOption(*printer, CUPS_PRINT_COLOR_MODE,
                  settings.colour == QPrinter::Color ? CUPS_PRINT_COLOR_MODE_COLOR : CUPS_PRINT_COLOR_MODE_MONOCHROME);
    return printers.store();
}

std::optional<QString> refusalOfLastJob(const QString& printer)
{
    const ipp_status_t status = cupsLastError();
    if (status < IPP_STATUS_REDIRECTION_OTHER_SITE)
        return std::nullopt;
    // The scheduler's own words are English; the code alone tells a rare case.
    const QString named = "打印机“" + printer + "”";
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return named + "现在不接受打印任务。";
    case IPP_STATUS_ERROR_NOT_FOUND:
        return "找不到" + named + "。";
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return "打印服务没有响应，" + named + "没有收到打印任务。";
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        return "没有使用" + named + "的权限。";
    default:
        return named + QString("没有接受打印任务（错误代码 0x%1）。").arg(int(status), 4, 16, QChar(u'0'));
    }
}

} // namespace desktop
