// TSalReturnDM: providers, the header defaults of a new return and the save
// flags of the approving save.

#include "modules/salesrefunds/SalReturnDM.h"

#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/salesrefunds/SalReturnPickers.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

// A missing column and a null value both read as false, so a switch the data set does not carry
// counts as off and raises no error.
bool Flag(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() && f->AsBoolean();
}

} // namespace

TSalReturnDM::TSalReturnDM(QObject* owner) : TSalEntryDM(owner, ObjType)
{
    cdsEntry.SetProviderName(QStringLiteral("QX_SALDocReturn"));
    cdsItem.SetProviderName(QStringLiteral("QX_SALDocReturnIt"));
    cdsItem.SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_SALDocReturn"));
    cdsExpns.SetProviderName(QStringLiteral("QX_SALDocReturnExpns"));
    // The handler ignores the data set and owner data it is handed and works on the member
    // cdsEntry, which is why only this is captured.
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { cdsEntryBeforeApplyUpdates(); };
    FinderClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TSalReturnFindForm>(parent); };
}

// The overrides are empty on purpose of the document type: a call through the base class changes
// no row and gives no message.
void TSalReturnDM::CancelDocument() {}
void TSalReturnDM::RestoreDocument() {}
void TSalReturnDM::CloseDocument() {}

void TSalReturnDM::EntryAfterInsert()
{
    TSalEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    // The progress marks are text, not numbers; the pickers' conditions compare columns of the
    // same names with quoted values such as '0' and 'C'.
    for (const char* name : {"OutOpening", "WHOpening", "UpdOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
    EntryData::SetIf(e, "OpenDlvBalance", Variant(0));
    // The option only seeds the field. The save reads ImmStocks from the header row, so a change
    // made on the document wins over the option.
    EntryData::SetIf(e, "ImmStocks", Variant(SalOption(QStringLiteral("ImmStocks")).ToBool()));
}

// Runs before each save of the header and works out ImmediateStock and StockMark afresh, so the
// result of an earlier approving save cannot leak into a later one.
void TSalReturnDM::cdsEntryBeforeApplyUpdates()
{
    ClientDataSet& e = cdsEntry;
    UseServerHooks = true;
    // HasRow is tested before DocStatus is read, as there may be no header row. A document already
    // in state 3 is not approving again, even though its DocStatus is still "AC".
    const bool approving = DocState() != 3 && EntryData::HasRow(e) &&
                           e.FieldByName(QStringLiteral("DocStatus")).AsString() == QLatin1String("AC");
    if (approving && !Flag(e, "FreeDlv")) {
        // Only a browsing row needs Edit; one already being edited or inserted keeps its pending
        // changes, and the Post below stores them together with the balance.
        if (e.State() == platform::dsBrowse)
            e.Edit();
        e.FieldByName(QStringLiteral("OpenDlvBalance")).SetValue(e.FieldByName(QStringLiteral("DocTotal")).Value());
        e.Post();
    }
    // Both conditions must hold: approving with ImmStocks on gives true and "A", while a draft
    // with ImmStocks on gives false and "+".
    ImmediateStock = approving && Flag(e, "ImmStocks");
    StockMark = ImmediateStock ? QStringLiteral("A") : QStringLiteral("+");
}

TSalReturnDM::~TSalReturnDM()
{
    // A picker may have been destroyed with its host widget; the QPointer is then null and delete
    // does nothing. A picker made without a host has no parent to free it, so it is freed here.
    delete m_linePicker.data();
    delete m_docPicker.data();
}

TSelRefdocForm* TSalReturnDM::DocPicker()
{
    // Built on first use and then kept, so the checked kind and RemarkText can still be read after
    // the dialog closes. A picker destroyed with its host is built again.
    if (!m_docPicker)
        m_docPicker = TQXCustomForm::Create<TSelRefdocForm>(Host() ? Host()->HostWidget() : nullptr);
    return m_docPicker;
}

TSelRefitForm* TSalReturnDM::LinePicker()
{
    if (!m_linePicker) {
        m_linePicker = TQXCustomForm::Create<TSelRefitForm>(Host() ? Host()->HostWidget() : nullptr);
        // The host's line view is handed over only when the picker is built; later calls return
        // the same picker without setting it again.
        m_linePicker->TemplateView = Host() ? Host()->LineView() : nullptr;
    }
    return m_linePicker;
}

bool TSalReturnDM::CopyFromSource(bool copyMode)
{
    // TakeSourceLines gets no pickers passed: it asks the same two accessors again and so finds
    // the choices the user made in this run.
    return TakeCustomerSources(*DocPicker(), *LinePicker(), copyMode,
                               copyMode ? QStringLiteral(" 需拷贝的退货源凭证") : QStringLiteral(" 待退货处理源凭证"),
                               copyMode ? QStringLiteral("需要拷贝的退货处理行") : QStringLiteral("待退货处理源凭证行"),
                               [this, copyMode] { TakeSourceLines(copyMode); });
}

void TSalReturnDM::TakeSourceLines(bool copyMode)
{
    TSelRefdocForm* docs = DocPicker();
    TSelRefitForm* picker = LinePicker();
    ClientDataSet& source = *picker->cdsData;
    const SourceKind& kind = docs->CheckedKind();
    // Invoices are recognised by their open column, not by their position in the list. The name
    // must match the one set in MakeSalesReturn, or invoice lines would miss the quantity step
    // below.
    const bool invoice = kind.openColumn == QLatin1String("OReturnQty");
    const bool documentRate = picker->UseCurrentRate(); // true: the line takes the document's rate
    // The ids are gathered before the loop because Locate moves the cursor of the picker's data
    // set.
    const QList<Variant> rows = picker->SelectedRowIDs();
    ClientDataSet& line = cdsItem;
    RunLineBatch(
        [&] {
            DeleteAllLines();
            for (const Variant& rowID : rows) {
                // A row that can't be found is skipped before a line is appended, so it leaves no
                // half-filled line behind.
                if (!source.Locate(QStringLiteral("RowID"), rowID))
                    continue;
                // The item comes first, then the source's values go over it; the steps after that
                // correct what was copied.
                AppendPartnerLine(source.FieldByName(QStringLiteral("PartID")).AsInteger(), true);
                CopySourceLine(source, documentRate);
                const Field* digits = line.FindField(QStringLiteral("QtyDecimal"));
                const int qd = digits && !digits->IsNull() ? digits->AsInteger() : QXDllExport::SysDecimal.Quantities;
                // Qty must be stored first, because PackQty is worked out from the line's Qty
                // field: Qty 24 with PackUMRate 12 gives PackQty 2. The digits are the line's
                // QtyDecimal, or the system's quantity digits if that is missing or null.
                const auto setQty = [&](const Variant& qty) {
                    line.FieldByName(QStringLiteral("Qty")).SetValue(qty);
                    line.FieldByName(QStringLiteral("OpenQty")).SetValue(qty);
                    PartLineRules::Store(line.FieldByName(QStringLiteral("PackQty")),
                                     PartLineRules::SafeQuotient(PartLineRules::Exact(line.FindField(QStringLiteral("Qty"))),
                                                             PartLineRules::Exact(line.FindField(QStringLiteral("PackUMRate"))),
                                                             qd));
                };
                if (copyMode) {
                    for (const char* name : {"BaseRef", "BaseType", "BaseEntry", "BaseIt", "WaitQty", "OrdEntry", "OrdIt",
                                             "OrdRef", "OrdDate"}) {
                        if (Field* f = line.FindField(QLatin1String(name)))
                            f->Clear();
                    }
                    // A copy takes the full quantity, whatever is still open: a source line of 10
                    // with 4 open gives 10.
                    setQty(source.FieldByName(QStringLiteral("Qty")).Value());
                } else {
                    // An invoice line of 10 with 6 returnable becomes Qty and OpenQty 6. The other
                    // kinds keep the quantity CopySourceLine left.
                    if (invoice) {
                        if (Field* wait = line.FindField(QStringLiteral("WaitQty")))
                            wait->Clear();
                        setQty(source.FieldByName(QStringLiteral("OReturnQty")).Value());
                    }
                    // A pair is copied only if both data sets have the column; a null in the
                    // source then overwrites the line's value.
                    for (const auto& [to, from] : {std::pair{"BaseItPrice", "PostPrice"}, std::pair{"BaseCreditAcctID", "CreditAcctID"},
                                                   std::pair{"BaseDebitAcctID", "DebitAcctID"}}) {
                        Field* f = line.FindField(QLatin1String(to));
                        const Field* g = source.FindField(QLatin1String(from));
                        if (f && g)
                            f->SetValue(g->Value());
                    }
                }
                // Closes the line in both modes, so anything that sets line values belongs above
                // it.
                FinishNewLine();
            }
        },
        0);
    // The picker's text replaces a remark already entered. A copy keeps the header's remark, as
    // its lines refer to no source.
    if (!copyMode) {
        ClientDataSet& e = cdsEntry;
        if (e.State() == platform::dsBrowse)
            e.Edit();
        e.FieldByName(QStringLiteral("Remark")).SetAsString(docs->RemarkText);
    }
}
