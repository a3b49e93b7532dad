// TPurReceiptDM: providers, the header defaults of a new receipt, the save
// flags of the approving save, the unit change of the expected and checking
// quantities, and the take-over of source lines.

#include "modules/buyintake/PurReceiptDM.h"

#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryLineTools.h"
#include "documents/entry/SourceTakeOver.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/buyintake/PurReceiptPickers.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

using DocArithmetic::Text;
using EntryData::HasRow;
using PartLineRules::Value;

bool Flag(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() && f->AsBoolean();
}

int IntOf(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The decimals of a copied line's packs: 0 for whole packs, else its
// QtyDecimal; the session's without that column or value.
int PackDigits(const ClientDataSet& line)
{
    if (Flag(line, "PackQtyToInt"))
        return 0;
    const Field* digits = line.FindField(QStringLiteral("QtyDecimal"));
    return digits && !digits->IsNull() && !digits->AsString().isEmpty() ? digits->AsInteger()
                                                                        : QXDllExport::SysDecimal.Quantities;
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

TPurReceiptDM::TPurReceiptDM(QObject* owner) : TPurEntryDM(owner, ObjType)
{
    cdsEntry.SetProviderName(QStringLiteral("QX_PURDocReceipt"));
    cdsItem.SetProviderName(QStringLiteral("QX_PURDocReceiptIt"));
    cdsItem.SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_PURDocReceipt"));
    cdsExpns.SetProviderName(QStringLiteral("QX_PURDocReceiptExpns"));
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { cdsEntryBeforeApplyUpdates(); };
    FinderClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TPurReceiptFindFrom>(parent); };
}

TPurReceiptDM::~TPurReceiptDM()
{
    delete m_linePicker.data();
    delete m_docPicker.data();
}

TSelRefdocForm* TPurReceiptDM::DocPicker()
{
    if (!m_docPicker)
        m_docPicker = TQXCustomForm::Create<TSelRefdocForm>(Host() ? Host()->HostWidget() : nullptr);
    return m_docPicker;
}

TSelRefitForm* TPurReceiptDM::LinePicker()
{
    if (!m_linePicker) {
        m_linePicker = TQXCustomForm::Create<TSelRefitForm>(Host() ? Host()->HostWidget() : nullptr);
        m_linePicker->TemplateView = Host() ? Host()->LineView() : nullptr;
    }
    return m_linePicker;
}

void TPurReceiptDM::EntryAfterInsert()
{
    TPurEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    for (const char* name : {"WHOpening", "OutOpening", "UpdOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
    EntryData::SetIf(e, "OpenDlvBalance", Variant(0));
    EntryData::SetIf(e, "ImmStocks", Variant(PurOption(QStringLiteral("ImmStocks")).ToBool()));
}

void TPurReceiptDM::cdsEntryBeforeApplyUpdates()
{
    ClientDataSet& e = cdsEntry;
    UseServerHooks = true;
    const bool approving = DocState() != 3 && HasRow(e) && Text(e, "DocStatus") == QLatin1String("AC");
    ImmediateStock = approving && Flag(e, "ImmStocks");
    StockMark = approving ? QStringLiteral("A") : QStringLiteral("+");
}

void TPurReceiptDM::ChangeLineUnit()
{
    ClientDataSet& line = cdsItem;
    if (!HasRow(line)) {
        TPurEntryDM::ChangeLineUnit();
        return;
    }
    const int partID = IntOf(line, "PartID");
    const QString before = Text(line, "UMCode");
    TPurEntryDM::ChangeLineUnit();
    const QString after = Text(line, "UMCode");
    if (LineCount() <= 0 || after == before)
        return;
    for (const char* name : {"WaitQty", "CheckingQty"}) {
        const Decimal qty = Value(line, name);
        if (qty.IsZero())
            continue;
        PartLineRules::EnsureEdit(line);
        PartLineRules::StoreIfPresent(line, name, EntryLineTools::ConvertedQty(partID, before, after, qty));
    }
}

bool TPurReceiptDM::PickSourceLines(bool copyMode)
{
    ClientDataSet& e = cdsEntry;
    if (!HasRow(e))
        return false;
    if (e.State() != platform::dsBrowse) {
        e.Post();
        e.Edit();
    }
    const SourceTakeOver::Partner supplier{QStringLiteral("SupplierID = ") + QString::number(IntOf(e, "SupplierID")) +
                                               QStringLiteral(" AND FTCode = ") + EntryData::Quoted(Text(e, "FTCode")),
                                           QStringLiteral("DocSuppName")};
    return SourceTakeOver::Run(*this, *DocPicker(), *LinePicker(), copyMode, supplier,
                               copyMode ? QStringLiteral(" 需拷贝的收货源凭证") : QStringLiteral(" 待收货处理源凭证"),
                               copyMode ? QStringLiteral("需要拷贝的收货处理行") : QStringLiteral("待收货处理源凭证行"),
                               [this, copyMode] { TakeSourceLines(copyMode); });
}

void TPurReceiptDM::TakeSourceLines(bool copyMode)
{
    TSelRefitForm* picker = LinePicker();
    ClientDataSet& source = *picker->cdsData;
    const bool currentRate = picker->UseCurrentRate();
    const QList<Variant> rows = picker->SelectedRowIDs();
    // Nothing chosen: the receipt keeps its lines.
    if (rows.isEmpty())
        return;
    ClientDataSet& line = cdsItem;
    const QString plant = Text(cdsEntry, "FTCode");
    RunLineBatch(
        [&] {
            DeleteAllLines();
            for (const Variant& rowID : rows) {
                if (!source.Locate(QStringLiteral("RowID"), rowID))
                    continue;
                line.Last();
                line.Append();
                EntryData::SetIf(line, "ItNum", Variant(LineCount() + 1));
                EntryData::SetIf(line, "DocIt", Variant(LineCount() + 1));
                const int partID = IntOf(source, "PartID");
                line.FieldByName(QStringLiteral("PartID")).SetAsInteger(partID);
                OpenBuyItem(partID, plant);
                ItemChanged();
                PartLineRules::EnsureEdit(line);
                CopySourceLine(source, currentRate);
                if (copyMode) {
                    for (const char* name : {"BaseRef", "BaseType", "BaseEntry", "BaseIt", "WaitQty", "OrdEntry", "OrdIt",
                                             "OrdRef", "OrdDate"}) {
                        if (Field* f = line.FindField(QLatin1String(name)))
                            f->Clear();
                    }
                    const Decimal qty = Value(source, "Qty");
                    PartLineRules::StoreIfPresent(line, "Qty", qty);
                    PartLineRules::StoreIfPresent(line, "OpenQty", qty);
                    PartLineRules::StoreIfPresent(
                        line, "PackQty", PartLineRules::SafeQuotient(qty, Value(line, "PackUMRate"), PackDigits(line)));
                } else {
                    PartLineRules::StoreIfPresent(line, "WaitQty", Value(line, "Qty"));
                    if (TakesSourceAccounts(source)) {
                        for (const auto& [to, from] : {std::pair{"BaseCreditAcctID", "CreditAcctID"},
                                                       std::pair{"BaseDebitAcctID", "DebitAcctID"}}) {
                            Field* f = line.FindField(QLatin1String(to));
                            const Field* g = source.FindField(QLatin1String(from));
                            if (f && g)
                                f->SetValue(g->Value());
                        }
                    }
                }
                PartLineRules::StoreIfPresent(line, "ItTotalFC", Value(line, "Price") * Value(line, "Qty"));
                FinishNewLine();
            }
        },
        0);
    if (!copyMode) {
        ClientDataSet& e = cdsEntry;
        if (e.State() == platform::dsBrowse)
            e.Edit();
        e.FieldByName(QStringLiteral("Remark")).SetAsString(DocPicker()->RemarkText);
    }
}
