// The record of the opening stock.

#include "modules/stockopening/InitIntoDM.h"

#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>

using platform::ClientDataSet;

namespace {

OtherStockKind MakeOpeningStock()
{
    OtherStockKind k;
    k.objType = TInitIntoDM::ObjType;
    k.formName = QStringLiteral("InitIntoCForm");
    k.title = QStringLiteral("存货期初入库");
    k.headerProvider = QStringLiteral("QX_InitDocInto");
    k.lineProvider = QStringLiteral("QX_InitDocIntoIt");
    k.bearing = QStringLiteral("A");
    k.memo = QStringLiteral("初始库存量");
    k.listForWarehouse = QStringLiteral("仓库入库");
    k.listForDepartment = QStringLiteral("部门入库");
    k.dateCaption = QStringLiteral("入库日期");
    k.qtyCaption = QStringLiteral("入库数量");
    k.opening = true;
    // The factory must stay a lambda that runs later: TInitIntoDM's constructor calls
    // OpeningStock(), so building a module here would re-enter the initialisation of that
    // function's static.
    k.MakeModule = [](QObject* owner) -> TInvOtherDM* { return new TInitIntoDM(owner); };
    return k;
}

} // namespace

const OtherStockKind& StockOpeningKinds::OpeningStock()
{
    static const OtherStockKind kind = MakeOpeningStock();
    return kind;
}

// ------------------------------------------------------------------ the opening change

bool TInitIntoDM::CanBeginOpeningChange() const
{
    // Refusing while m_change is set keeps a second start from overwriting the stored status;
    // HasRow rules out an empty header.
    return !m_change && AccessLevel() == 1 && (StateCode() == 3 || StateCode() == 5) && EntryData::HasRow(cdsEntry);
}

void TInitIntoDM::BeginOpeningChange()
{
    if (!CanBeginOpeningChange())
        return;
    const QXDllExport::WaitScope wait;
    m_storedStatus = cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString();
    m_storedDesc = cdsEntry.FieldByName(QStringLiteral("StatusDesc")).AsString();
    // Set before UpdateStateCode, whose override reports state 1 only when it finds this flag.
    m_change = true;
    UpdateStateCode();
    {
        // Loading is true only while the lines are trimmed and the view refreshed; the block's end
        // restores it before the edit mode is worked out.
        const QScopedValueRollback<bool> loading(Loading, true);
        TrimItemRows();
        RefreshItemView();
    }
    UpdateEditMode();
    UpdateGridEditing();
    if (m_form) {
        m_form->UpdateState();
        m_form->UpdateShellActions();
    }
}

void TInitIntoDM::UpdateStateCode()
{
    // The base derives the state first and 1 then replaces it, so DocStatus itself stays untouched
    // by the change mode.
    TInvOtherDM::UpdateStateCode();
    if (!m_change || !EntryData::HasRow(cdsEntry))
        return;
    m_stateCode = 1;
    if (m_form)
        m_form->SetSubTitle(ChangeTitle());
}

void TInitIntoDM::LoadBill(int docEntry)
{
    // Cleared before the base loads, so a state update during the load already sees the ordinary
    // mode and not the previous document's change.
    m_change = false;
    TInvOtherDM::LoadBill(docEntry);
}

bool TInitIntoDM::SaveBill()
{
    if (!m_change)
        return TInvOtherDM::SaveBill();
    // The change keeps the stored state ("AC" or "CL"); the approve
    // command only re-signs it.
    ClientDataSet& e = cdsEntry;
    if (e.State() == platform::dsBrowse)
        e.Edit();
    e.FieldByName(QStringLiteral("DocStatus")).SetAsString(m_storedStatus);
    e.FieldByName(QStringLiteral("StatusDesc")).SetAsString(m_storedDesc);
    const bool saved = TInvOtherDM::SaveBill();
    // After a failed save m_change stays set and the lines remain open for correction and another
    // attempt. It also has to last through the base's SaveBill, because ApplyDocumentUpdates
    // chooses its path by it.
    if (saved)
        EndOpeningChange();
    return saved;
}

void TInitIntoDM::ApplyDocumentUpdates()
{
    if (!m_change) {
        TInvOtherDM::ApplyDocumentUpdates();
        return;
    }
    const QString entry = QString::number(EntryData::IntOf(cdsEntry, "DocEntry"));
    // The order matters: the old booking comes off before the lines are replaced, and the new one
    // goes on after. With 84 in stock, of which 24 came from this document, a change to 30 gives
    // 60 and then 90.
    QXDllExport::ExecuteBatch(QStringLiteral("exec P0350906 ") + entry);
    TInvOtherDM::ApplyDocumentUpdates();
    QXDllExport::ExecuteBatch(QStringLiteral("exec P0350907 ") + entry);
}

void TInitIntoDM::EndOpeningChange()
{
    // Cleared first so that the refresh below shows the state that DocStatus gives, for example 3
    // for "AC".
    m_change = false;
    UpdateStateCode();
    UpdateEditMode();
    UpdateGridEditing();
    if (m_form) {
        m_form->UpdateState();
        m_form->UpdateShellActions();
    }
}
