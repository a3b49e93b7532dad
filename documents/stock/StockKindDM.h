#pragma once
// The wiring that the kind-driven stock bill modules share (TInvOtherDM on
// OtherStockKind, TProdBillDM on ProductionKind): the kind's finder (the
// stock bill finder's member of its object type), its header, line and
// navigation providers, the module's cdsEntryBeforeApplyUpdates as the
// save's before-apply, the stock price bases (QX_BMListProperty, PropType
// 'StockPrice') opened into the module's cdsStockPrice, and the kind's
// direction.

#include "documents/stock/InvFindForm.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"

namespace StockKindDM {

template <class Module, class Kind>
void Wire(Module& dm, const Kind& kind)
{
    dm.FindFormClass = [&kind](QWidget* parent) -> TDocFindForm* { return TInvFindForm::CreateFor(kind.objType, parent); };
    dm.cdsEntry.SetProviderName(kind.headerProvider);
    dm.cdsItem.SetProviderName(kind.lineProvider);
    dm.cdsNavigation.SetProviderName(kind.headerProvider);
    dm.cdsEntry.BeforeApplyUpdates = [&dm](platform::ClientDataSet&, platform::Variant&) { dm.cdsEntryBeforeApplyUpdates(); };
    dm.cdsStockPrice.SetRemoteServer(QXDllExport::AppServer);
    dm.cdsStockPrice.SetProviderName(QStringLiteral("QX_BMListProperty"));
    dm.cdsStockPrice.SetCommandText(QStringLiteral("WHERE (PropType = 'StockPrice') ORDER BY PropType, SortNo"));
    dm.cdsStockPrice.Open();
    dm.Bearing = kind.bearing;
}

} // namespace StockKindDM
