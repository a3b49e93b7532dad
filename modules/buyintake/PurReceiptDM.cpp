// TPurReceiptDM: providers, the header defaults of a new receipt, the save
// flags of the approving save, the unit change of the expected and checking
// quantities, and the take-over of source lines.

#include "modules/buyintake/PurReceiptDM.h"

#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/buyintake/PurReceiptPickers.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

using DocArithmetic::Text;

bool Flag(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() && f->AsBoolean();
}

// The source line's posting accounts are the receipt line's base accounts
// unless the goods came from an order, directly or through a stock receipt.
bool TakesSourceAccounts(const ClientDataSet& source)
{
    const QString type = Text(source, "ObjType");
    if (type == QLatin1String("3301"))
        return false;
    return !(type == QLatin1String("3512") && Text(source, "BaseType") == QLatin1String("3301"));
}

} // namespace

TPurReceiptDM::TPurReceiptDM(QObject* owner) : TPurTakeOverDM(owner, ObjType, "Receipt", QStringLiteral("收货"))
{
    UsePickers<TSelRefdocForm, TSelRefitForm>();
    FinderClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TPurReceiptFindFrom>(parent); };
}

void TPurReceiptDM::EntryAfterInsert()
{
    TPurTakeOverDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    for (const char* name : {"WHOpening", "OutOpening", "UpdOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
    EntryData::SetIf(e, "OpenDlvBalance", Variant(0));
}

void TPurReceiptDM::cdsEntryBeforeApplyUpdates()
{
    const bool approving = ApprovingSave();
    ImmediateStock = approving && Flag(cdsEntry, "ImmStocks");
    StockMark = approving ? QStringLiteral("A") : QStringLiteral("+");
}

void TPurReceiptDM::ChangeLineUnit()
{
    ChangeLineUnitConverting({"WaitQty", "CheckingQty"});
}

TPurEntryDM::TakeOverRules TPurReceiptDM::SourceRules()
{
    TakeOverRules rules;
    rules.takesAccounts = TakesSourceAccounts;
    return rules;
}
