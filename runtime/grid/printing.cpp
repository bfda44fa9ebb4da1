#include "runtime/grid/printing.h"

void showPrintSetup() {}
