#include "modules/glqueryframes/GLFramePeriods.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

#include <QLineEdit>
#include <QSpinBox>

namespace glframes {

PeriodInputs::PeriodInputs(QWidget* parent, const PeriodRules& rules) : QObject(parent), m_rules(rules) {}

int PeriodInputs::BeginYear() const { return sbBeginYear ? sbBeginYear->value() : 0; }
int PeriodInputs::BeginPeriod() const { return sbBeginPeriod ? sbBeginPeriod->value() : 0; }
int PeriodInputs::EndYear() const { return sbEndYear ? sbEndYear->value() : 0; }
int PeriodInputs::EndPeriod() const { return sbEndPeriod ? sbEndPeriod->value() : 0; }
void PeriodInputs::SetBegin(int, int) {}
void PeriodInputs::SetEnd(int, int) {}
void PeriodInputs::SetCurrentPeriod() {}
void PeriodInputs::ValidateBeginYear() {}
void PeriodInputs::ValidateBeginPeriod() {}
void PeriodInputs::ValidateEndYear() {}
void PeriodInputs::ValidateEndPeriod() {}

bool ReadPeriod(platform::ClientDataSet&, const QString&, PostingPeriod&) { return false; }
void ResolvePeriods(PeriodInputs&, platform::ClientDataSet&, platform::ClientDataSet&) {}

} // namespace glframes
