/*
 * Collects what the period inputs show into a FrameConditions value and looks up an account's
 * level in the chart.
 */
#include "modules/glqueryframes/GLFrameConditions.h"

#include "modules/glqueryframes/GLFramePeriods.h"
#include "platform/data/ClientDataSet.h"

#include <QLineEdit>

namespace glqueryframes {

void ReadShownPeriods(const PeriodInputs& periods, FrameConditions& out)
{
    // The year text is read apart from the spin value because it is kept as shown; without the
    // edit it is empty.
    out.beginYearText = periods.edBeginYear ? periods.edBeginYear->text() : QString();
    out.beginYear = periods.BeginYear();
    out.beginPeriod = periods.BeginPeriod();
    out.endYear = periods.EndYear();
    out.endPeriod = periods.EndPeriod();
}

int AccountLevels(platform::ClientDataSet* accounts, int acctId)
{
    // Tested before the lookup, so a missing or closed chart is never searched.
    if (acctId == 0 || !accounts || !accounts->Active())
        return 0;
    const platform::Variant levels =
        accounts->Lookup(QStringLiteral("AcctID"), platform::Variant(acctId), QStringLiteral("Levels"));
    return levels.IsEmpty() ? 0 : levels.ToInt();
}

} // namespace glqueryframes
