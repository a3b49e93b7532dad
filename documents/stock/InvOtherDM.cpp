// TInvOtherDM: providers, the header defaults of a new other stock bill and
// the save flags of drafts and of the approving save.

#include "documents/stock/InvOtherDM.h"

#include "documents/entry/EntryData.h"
#include "documents/stock/StockKindDM.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

using platform::ClientDataSet;

TInvOtherDM::TInvOtherDM(const OtherStockKind& kind, QObject* owner) : TInvEntryDM(owner, kind.objType), m_kind(kind)
{
    StockKindDM::Wire(*this, kind);
}

void TInvOtherDM::EntryAfterInsert()
{
    TInvEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    if (e.State() == platform::dsBrowse)
        e.Edit();
    e.FieldByName(QStringLiteral("FactCostTag")).SetAsBoolean(false);
    e.FieldByName(QStringLiteral("FreeTag")).SetAsBoolean(false);
    e.FieldByName(QStringLiteral("PriceList")).SetAsString(QStringLiteral("A"));
    e.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(m_kind.memo);
    if (m_kind.opening)
        e.FieldByName(QStringLiteral("UpdInvntry")).SetAsString(QStringLiteral("N"));
    e.Post();
    e.Edit();
}

void TInvOtherDM::cdsEntryBeforeApplyUpdates()
{
    SetApprovingSaveFlags();
    // The opening stock writes no batch or serial records.
    if (m_kind.opening)
        WriteBatchSerial = false;
}
