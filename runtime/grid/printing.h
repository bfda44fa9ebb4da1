#pragma once

#include <QPageLayout>

#include <optional>

class Pages;

/// Shows the print setup, which every grid shares for as long as the program runs.
void showPrintSetup();

/// The paper of the print setup, once the user has been through it.
std::optional<QPageLayout> chosenPaper();
/// Until then: A4, upright.
QPageLayout usualPaper();

/// Prints the pages as one job. With no printer installed it asks for a PDF file. False if nothing was printed.
bool printPages(const Pages& pages, const QString& jobName);
