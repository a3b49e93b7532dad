// The rate-adjustment and carry-forward runs of TPeriodCloseDM: one engine
// with the two runs' differences as parameters.

#include "modules/periodclose/PeriodClose_DM.h"

struct TPeriodCloseDM::RunKind {};

bool TPeriodCloseDM::Run(const RunKind&) { return false; }
bool TPeriodCloseDM::RunRateAdjustment() { return Run(RunKind{}); }
bool TPeriodCloseDM::RunCarryForward() { return Run(RunKind{}); }
