// The automatic transfer run of TPeriodCloseDM.

#include "modules/periodclose/PeriodClose_DM.h"

void TPeriodCloseDM::AutoPostCommands() {}
bool TPeriodCloseDM::RunAutoTransfers() { return false; }
platform::Decimal TPeriodCloseDM::EvaluateFormula() { return {}; }
void TPeriodCloseDM::RunItemValueBatch(const QString&, const QString&, const QString&) {}
void TPeriodCloseDM::ComputeLineValues() {}
void TPeriodCloseDM::AppendTransferLine() {}
