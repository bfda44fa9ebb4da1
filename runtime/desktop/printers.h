#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <QStringList>

#include <optional>

/// The printers of CUPS. Whatever is changed here is changed for the user alone, as `lpoptions` does it, so it takes
/// no administrator's rights and other programs see it too.
namespace desktop {

struct Paper {
    static constexpr int custom = 256;

    /// The Windows paper code: 9 is A4.
    int code = 9;
    /// Upright, in tenths of a millimetre. When a paper is set, only a custom one needs it.
    QSize size{2100, 2970};

    static Paper of(const QPageSize& page);
    QPageSize pageSize() const;
};

/// What a printer does with a job that asks for nothing else.
struct PrinterSettings {
    Paper paper;
    /// Nothing until one has been set: the page is then upright, unless the job needs it turned.
    std::optional<QPageLayout::Orientation> orientation;
    int copies = 1;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPrinter::ColorMode colour = QPrinter::Color;

    static PrinterSettings of(const QPrinter& job);
};

struct Printer {
    enum Status {
        Paused = 0x1,
        Error = 0x2,
        PaperJam = 0x8,
        PaperOut = 0x10,
        Offline = 0x80,
        Printing = 0x400,
        OutputBinFull = 0x800,
        NotAvailable = 0x1000,
        TonerLow = 0x20000,
        NoToner = 0x40000,
        DoorOpen = 0x400000,
    };
    enum Attribute { Queued = 0x1, Default = 0x4, Shared = 0x8, Network = 0x10, Local = 0x40 };

    QString makeAndModel;
    QString deviceAddress;
    /// `Status` bits; none for a printer that is ready.
    int status = 0;
    /// `Attribute` bits.
    int attributes = 0;
    PrinterSettings settings;
};

/// Nothing if the scheduler does not answer.
std::optional<QStringList> printerNames();
std::optional<Printer> findPrinter(const QString& name);
/// The user's own default, or else the machine's; empty if there is neither.
QString defaultPrinter();
/// The default that the user's environment (LPDEST, PRINTER) or options name, whether or not it is there; or else
/// the machine's.
QString namedDefaultPrinter();
/// Gives a job the settings of its printer, of which Qt reads only some by itself.
void presetJob(QPrinter& job);
/// Why the scheduler did not take the job that this thread handed to the printer last, if it did not; asked right
/// after.
std::optional<QString> refusalOfLastJob(const QString& printer);

[[nodiscard]] bool setDefaultPrinter(const QString& name);
/// Changes nothing if the printer does not take the paper.
[[nodiscard]] bool setPrinterSettings(const QString& name, const PrinterSettings& settings);

} // namespace desktop
