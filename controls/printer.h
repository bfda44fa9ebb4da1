#pragma once

#include "runtime/desktop/printers.h"

#include <QVariant>

/// The user's printers and their default settings. It keeps nothing between calls and shows no message: a function
/// that fails gives -1 or the empty text, and one that only has to succeed gives 1.
/// Papers go by `desktop::Paper`'s codes; their width and length are tenths of a millimetre.
/// Grids print with the default printer as it is set here, also after an earlier choice in their own print setup.
class n_printer {
public:
    /// The commands of `of_printer`. Any other number writes the settings back as they are.
    enum Command {
        GetDriver = 1,
        GetPort = 2,
        GetStatus = 3,
        GetAttributes = 4,
        GetPaperSize = 5,
        GetPaperExtent = 6,
        GetOrientation = 7,
        SetPaperSize = 101,
        SetPaperExtent = 102,
        SetOrientation = 103,
        SetDefault = 105,
    };
    static constexpr int dmorient_portrait = 1;
    static constexpr int dmorient_landscape = 2;

    /// Gives the number of printers. Entries beyond them stay as they were.
    int of_getprinterlist(QStringList& printerlist) const;
    /// Only tries whether the printer can be opened; the data is not sent.
    int of_direct(const QString& printername, const QString& data) const;
    /// The four paper commands use the last three arguments, all others `outpara`.
    int of_printer(const QString& printername, int command, QVariant& outpara, int& papersize, int& paperwidth,
                   int& paperlength) const;

    QString of_getdrivername(const QString& printername) const;
    QString of_getportname(const QString& printername) const;
    /// `desktop::Printer::Attribute` bits.
    int of_getattribute(const QString& printername) const;
    /// `desktop::Printer::Status` bits.
    int of_getstatus(const QString& printername) const;
    int of_getpapersize(const QString& printername, int& papersize, int& paperwidth, int& paperheight) const;
    QString of_getdefaultprinter() const;

    int of_setdefault(const QString& printername) const;
    /// Width and height count for a custom paper only.
    int of_setpapersize(const QString& printername, int papersize, int paperwidth, int paperheight) const;
    int of_modifyprinter(const QString& printername, const desktop::PrinterSettings& devmode) const;

    /// Both dialogs make the chosen printer the default one, and the chosen settings its defaults.
    int of_printsetup(QWidget* owner) const;
    /// The margins come back in hundredths of a millimetre, and only on success.
    int of_pagesetup(QWidget* owner, int& left, int& right, int& top, int& bottom) const;

    /// The GBK text that begins at a byte, counted from 1, and ends before the next zero byte.
    QString of_getstringfromblob(const QByteArray& source, int offset) const;

private:
    std::optional<QVariant> ask(const QString& printername, Command command) const;
};
