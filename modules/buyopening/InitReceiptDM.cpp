// TInitReceiptDM: providers, the header defaults of a new opening receipt
// and the save flags of its approving save.

#include "modules/buyopening/InitReceiptDM.h"

#include "documents/dialogs/DocArithmetic.h"
#include "framework/common/doctools/PartLineRules.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "modules/buyopening/InitReceiptFindFrom.h"

using platform::ClientDataSet;
using platform::Variant;

TInitReceiptDM::TInitReceiptDM(QObject* owner) : TPurTakeOverDM(owner, ObjType, "Receipt", QStringLiteral("收货"))
{
    FinderClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TInitReceiptFindFrom>(parent); };
    // One condition serves both the finder and the record navigation, so both stay within type
    // 3312.
    FinderCondition = QStringLiteral("ObjType = 3312");
    NavigationWhere = FinderCondition;
}

void TInitReceiptDM::EntryAfterInsert()
{
    // The base fills its defaults first, so the values set below win where both touch a field.
    TPurTakeOverDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    EntryData::SetIf(e, "ImmStocks", Variant(false));
    for (const char* name : {"WHOpening", "OutOpening", "UpdOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
    EntryData::SetIf(e, "OpenDlvBalance", Variant(0));
}

void TInitReceiptDM::cdsEntryBeforeApplyUpdates()
{
    const bool approving = ApprovingSave();
    // Set before the early return, so draft saves carry these stock settings too.
    ImmediateStock = false;
    StockMark = QStringLiteral("+");
    if (!approving)
        return;
    ClientDataSet& e = cdsEntry;
    EntryData::EnsureEdit(e);
    // The open balance is 0 from insertion until approval, then takes the net total: NetTotal 1200
    // gives OpenDlvBalance 1200. Posted here so that the updates about to be applied include it.
    DocArithmetic::Set(e, "OpenDlvBalance", PartLineRules::Value(e, "NetTotal"));
    e.Post();
}

void TInitReceiptDM::ChangeLineUnit()
{
    // Names the line quantities to convert along with the unit.
    ChangeLineUnitConverting({"WaitQty", "CheckingQty"});
}
