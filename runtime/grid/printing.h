#pragma once

/// Shows the print setup, which every grid shares.
void showPrintSetup();
