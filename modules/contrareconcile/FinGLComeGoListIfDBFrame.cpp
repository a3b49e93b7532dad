/*
 * Gives the shared condition frame its statement settings, and on request turns the period boxes
 * into the period fields of the condition record cdsWhere. The item condition is built as SQL text
 * from that same record.
 */
#include "modules/contrareconcile/FinGLComeGoListIfDBFrame.h"

#include "modules/contrareconcile/FinGLComeGoListSql.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Editors.h"

namespace {

contrareconcile::FrameSettings StatementSettings()
{
    contrareconcile::FrameSettings s;
    s.allCurrencies = true;
    s.periodRange = true;
    s.refreshOnAccount = false;
    s.refreshOnAnyCurrency = true;
    s.refreshAfterAnyPick = false;
    s.periodCaption = QStringLiteral("会计期间");
    return s;
}

} // namespace

TFinGLComeGoListIfDBFrame::TFinGLComeGoListIfDBFrame(QWidget* parent) : ComeGoIfFrame(parent, StatementSettings())
{
    setObjectName(QStringLiteral("FinGLComeGoListIfDBFrame"));
}

void TFinGLComeGoListIfDBFrame::ResolvePeriod()
{
    // Both ends are read before the record goes into edit, so cdsWhere keeps its former period
    // until both reads have returned.
    const glqueryframes::PostingPeriod begin = glqueryframes::ReadBeginPeriod(Periods(), *cdsPeriods);
    const glqueryframes::PostingPeriod end = glqueryframes::ReadEndPeriod(Periods(), *cdsPeriods);
    EditWhere();
    glqueryframes::WriteBeginPeriod(*cdsWhere, begin);
    glqueryframes::WriteEndPeriod(*cdsWhere, end);
    PostWhere();
}

QString TFinGLComeGoListIfDBFrame::BuildItemCondition() const
{
    return ComeGoStatementSql::ItemCondition(*cdsWhere);
}
