#pragma once

#include <QPageLayout>

class Pages;
class QPrintDialog;

/// Shows the print setup, which every grid shares for as long as the program runs.
void showPrintSetup();
/// A dialog of the print setup only keeps what is chosen in it: its button says so.
void keepsTheChoice(QPrintDialog& dialog);
/// Goes back to the default printer and its settings.
void forgetPrintSetup();

struct PrintPaper {
    QPageLayout layout;
    /// Nobody has chosen an orientation, so wide contents may turn the page.
    bool mayTurn;
};

/// The paper of the print setup, once the user has been through it. Until then the default printer's, or else A4.
PrintPaper printPaper();

/// What became of a print job. One that the user called off has neither printed nor failed.
struct PrintOutcome {
    bool printed = false;
    /// Why the job was not written or not taken, for the user.
    QString failure;

    explicit operator bool() const { return printed; }
};

/// Prints the pages as one job. With no printer installed it asks for a PDF file. A printer that was chosen, and
/// cannot be found, is a failure: the job goes to no other.
PrintOutcome printPages(const Pages& pages, const QString& jobName);
