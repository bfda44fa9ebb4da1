#include "functions/stamp.h"

#include "functions/globals.h"
#include "functions/settings.h"
#include "runtime/values/clock.h"

Stamp Stamp::now()
{
    return {Clock::today(), Clock::timeOfDay(), settings::branch.text(), settings::terminal.text(), gs_username};
}
