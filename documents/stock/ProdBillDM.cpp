// TProdBillDM: providers, the header defaults of a new production bill and
// the save flags of drafts and of the approving save.

#include "documents/stock/ProdBillDM.h"

#include "documents/entry/EntryData.h"
#include "documents/stock/StockKindDM.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

using platform::ClientDataSet;

// kind is kept by reference in m_kind, so it must outlive the module. Wire runs in the body, when
// the base module and cdsStockPrice already exist.
TProdBillDM::TProdBillDM(const ProductionKind& kind, QObject* owner) : TProdEntryDM(owner, kind.objType), m_kind(kind)
{
    StockKindDM::Wire(*this, kind);
}

bool TProdBillDM::CostTagDefault()
{
    const ClientDataSet* init = QXDllExport::SysInitInfoData;
    if (!init || !EntryData::HasRow(*init))
        return false;
    // A missing StopAutoPost field counts as not stopped: without it, a CostCalCase of " A " still
    // answers true. Missing settings answered false above.
    const platform::Field* stop = init->FindField(QStringLiteral("StopAutoPost"));
    return !(stop && stop->AsBoolean()) && EntryData::TextOf(*init, "CostCalCase").trimmed() == QLatin1String("A");
}

void TProdBillDM::EntryAfterInsert()
{
    // The base sets its own defaults first; those below then overwrite whatever it put into the
    // same fields.
    TProdEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    EntryData::EnsureEdit(e);
    e.FieldByName(QStringLiteral("FreeTag")).SetAsBoolean(false);
    e.FieldByName(QLatin1String(m_kind.costTag)).SetAsBoolean(CostTagDefault());
    e.FieldByName(QStringLiteral("PriceList")).SetAsString(QStringLiteral("A"));
    e.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(m_kind.memo);
    // Posts the defaults into the record, then reopens it so the user goes on editing.
    e.Post();
    e.Edit();
}

void TProdBillDM::cdsEntryBeforeApplyUpdates()
{
    SetApprovingSaveFlags();
}
