// TSalShipDM: providers, the header defaults of a new shipping document,
// the take-over of source lines, the unit change of a taken line and the
// save flags of the approving save; the shipping documents' picker record.

#include "documents/sales/SalShipDM.h"

#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "documents/entry/SourcePickers.h"
#include "documents/sales/SelWoitForm.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"

#include <QLabel>
#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

// A missing field and a null one both read as empty text, so callers can compare without checking
// for the column first.
QString Text(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

Decimal Number(const ClientDataSet& ds, const char* name)
{
    return PartLineRules::Exact(ds.FindField(QLatin1String(name)));
}

// Copies when both datasets have the field and otherwise leaves the line alone, so one list of
// calls serves sources with different columns. A null in the source is written too and replaces
// what the line held.
void SetFrom(ClientDataSet& line, const char* to, const ClientDataSet& source, const char* from)
{
    Field* f = line.FindField(QLatin1String(to));
    const Field* g = source.FindField(QLatin1String(from));
    if (f && g)
        f->SetValue(g->Value());
}

void ClearFields(ClientDataSet& line, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (Field* f = line.FindField(QLatin1String(name)))
            f->Clear();
}

// The quantity decimals of the current line: 0 for whole packs, else its
// QtyDecimal, else the session's.
int QtyDigits(const ClientDataSet& line)
{
    const Field* toInt = line.FindField(QStringLiteral("PackQtyToInt"));
    if (toInt && !toInt->IsNull() && toInt->AsBoolean())
        return 0;
    const Field* digits = line.FindField(QStringLiteral("QtyDecimal"));
    return digits && !digits->IsNull() ? digits->AsInteger() : QXDllExport::SysDecimal.Quantities;
}

// Qty, OpenQty := qty and PackQty := qty / PackUMRate at the line's digits.
void SetLineQuantity(ClientDataSet& line, const Decimal& qty)
{
    // Qty goes in first because PackQty is worked out from the Qty read back from the line, not
    // from the argument. PackUMRate must already hold its final value: Qty 25 at rate 10 gives
    // PackQty 2.5 with one decimal or more, while PackQtyToInt brings it to a whole number.
    PartLineRules::Store(line.FieldByName(QStringLiteral("Qty")), qty);
    PartLineRules::Store(line.FieldByName(QStringLiteral("OpenQty")), qty);
    PartLineRules::Store(line.FieldByName(QStringLiteral("PackQty")),
                         PartLineRules::SafeQuotient(Number(line, "Qty"), Number(line, "PackUMRate"), QtyDigits(line)));
}

} // namespace

// The kind is held by reference, not copied, so the record passed in must outlive the module.
TSalShipDM::TSalShipDM(QObject* owner, const SalShipKind& kind) : TSalEntryDM(owner, kind.objType), m_kind(kind)
{
    cdsEntry.SetProviderName(QLatin1String(kind.headerProvider));
    cdsItem.SetProviderName(QLatin1String(kind.lineProvider));
    cdsItem.SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
    cdsNavigation.SetProviderName(QLatin1String(kind.headerProvider));
    cdsExpns.SetProviderName(QLatin1String(kind.expenseProvider));
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { cdsEntryBeforeApplyUpdates(); };
    FinderClass = kind.finder;
    FinderCondition = kind.listCondition;
    NavigationWhere = kind.listCondition;
}

TSalShipDM::~TSalShipDM()
{
    delete m_linePicker.data();
    delete m_docPicker.data();
}

void TSalShipDM::CancelDocument() {}
void TSalShipDM::RestoreDocument() {}
void TSalShipDM::CloseDocument() {}

void TSalShipDM::EntryAfterInsert()
{
    // The base fills its defaults first, so the values below win where both set the same field.
    TSalEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    for (const char* name : {"UpdOpening", "WHOpening", "IntoOpening"})
        EntryData::SetIf(e, name, Variant(QStringLiteral("0")));
    EntryData::SetIf(e, "Instalment", Variant(false));
    EntryData::SetIf(e, "OpenDlvBalance", Variant(0));
    // For an opening document the left side is already true, so the sales option is not consulted.
    EntryData::SetIf(e, "ImmStocks", Variant(m_kind.opening || SalOption(QStringLiteral("ImmStocks")).ToBool()));
}

void TSalShipDM::cdsEntryBeforeApplyUpdates()
{
    // Tested before booksIn, so an opening kind gets the "-" mark whatever its other flags say.
    if (m_kind.opening) {
        UseServerHooks = true;
        ImmediateStock = false;
        StockMark = QStringLiteral("-");
        return;
    }
    if (m_kind.booksIn) {
        ClientDataSet& e = cdsEntry;
        UseServerHooks = true;
        // DocState is the state before this save and DocStatus the one being saved; both are
        // needed to tell the approving save from a later save of a document already approved.
        const bool approving = DocState() != 3 && EntryData::HasRow(e) &&
                               e.FieldByName(QStringLiteral("DocStatus")).AsString() == QLatin1String("AC");
        const auto flag = [&e](const char* name) {
            const Field* f = e.FindField(QLatin1String(name));
            return f && !f->IsNull() && f->AsBoolean();
        };
        // A missing or null flag counts as false: approving with ImmStocks on and PreInvoice null
        // marks "A", while PreInvoice on marks "+" even though the save approves.
        ImmediateStock = approving && flag("ImmStocks") && !flag("PreInvoice");
        StockMark = ImmediateStock ? QStringLiteral("A") : QStringLiteral("+");
        return;
    }
    IssuingSaveFlags();
}

void TSalShipDM::ChangeLineUnit()
{
    ClientDataSet& line = cdsItem;
    if (!EntryData::HasRow(line))
        return TSalEntryDM::ChangeLineUnit();
    // The line as it was, put back when the new unit cannot be taken whole
    // (its price or WaitQty not convertible), so that the line never mixes
    // units.
    std::vector<Variant> before;
    // The snapshot is kept by field position, which the restore below relies on: the line must
    // have the same fields in the same order at both points.
    before.reserve(size_t(line.FieldCount()));
    for (int i = 0; i < line.FieldCount(); ++i)
        before.push_back(line.Fields(i).Value());
    const QString oldUnit = Text(line, "UMCode");
    try {
        // The base's change runs inside the try as well, so an exception from it restores the line
        // just as a failed WaitQty conversion does.
        TSalEntryDM::ChangeLineUnit();
        const QString newUnit = Text(line, "UMCode");
        const Decimal wait = Number(line, "WaitQty");
        // The base has already changed the unit here; with the same unit or no waiting quantity
        // there is nothing left to convert.
        if (newUnit == oldUnit || wait.IsZero())
            return;
        // WaitQty is still in the old unit at this point. With 12 pieces to a box, a WaitQty of 24
        // pieces becomes 2 boxes; the rounding then uses the digits of the line as it stands after
        // the unit change.
        const double converted = QXDllExport::ConvertUnitQty(line.FieldByName(QStringLiteral("PartID")).AsInteger(), oldUnit,
                                                             newUnit, wait.ToDouble());
        PartLineRules::EnsureEdit(line);
        PartLineRules::Store(line.FieldByName(QStringLiteral("WaitQty")),
                             Decimal::FromDouble(converted).Round(QtyDigits(line)));
    } catch (...) {
        // The values go back without the fields' events, so that no line
        // rule recomputes (or posts) from a half-restored line.
        PartLineRules::EnsureEdit(line);
        for (int i = 0; i < line.FieldCount(); ++i) {
            Field& f = line.Fields(i);
            if (f.ReadOnly() || f.IsCalculated())
                continue;
            // Both handlers are taken out for one assignment and come back at the end of the loop
            // pass, also when SetValue throws.
            QScopedValueRollback<decltype(f.OnChange)> change(f.OnChange, {});
            QScopedValueRollback<decltype(f.OnValidate)> validate(f.OnValidate, {});
            f.SetValue(before[size_t(i)]);
        }
        // Passed on after the restore, so the caller still learns that the unit change failed.
        throw;
    }
}

// The record's kinds and sourceTypes are parallel lists matched by position: with sourceTypes
// {8101, 3522}, type 3522 finds the second kind. The loop ends with the shorter list, and the
// first match wins. The pointer refers into the record that sources() returns, so callers must not
// own or delete it.
const SourceKind* TSalShipDM::SourceKindOf(int baseType) const
{
    if (!m_kind.sources)
        return nullptr;
    const int type = baseType == 0 ? 8101 : baseType;
    const std::vector<SourceKind>& kinds = m_kind.sources().kinds;
    for (size_t at = 0; at < kinds.size() && at < m_kind.sourceTypes.size(); ++at)
        if (m_kind.sourceTypes[at] == type)
            return &kinds[at];
    return nullptr;
}

QString TSalShipDM::SourceLineProvider(int baseType) const
{
    const SourceKind* kind = SourceKindOf(baseType);
    return kind ? kind->lineProvider : QString();
}

// Looks up one source line by the typed reference and copies it into the current line. Every
// refusal comes before the line or the totals are touched, so a wrong reference leaves both
// unchanged. It sets error but never resets it, so the caller passes it in as false.
void TSalShipDM::BaseRefEntered(const Variant& value, QString& errorText, bool& error)
{
    ClientDataSet& line = cdsItem;
    const QString text = value.IsEmpty() ? QString() : value.ToString().trimmed();
    if (text.isEmpty()) {
        ClearBaseReference();
        return;
    }
    const Field* typeField = line.FindField(QStringLiteral("BaseType"));
    const int type = typeField && !typeField->IsNull() && typeField->AsInteger() != 0 ? typeField->AsInteger() : 8101;
    const SourceKind* kind = SourceKindOf(type);
    if (!kind) {
        error = true;
        errorText = QStringLiteral("输入基础凭证参考号无效。");
        return;
    }
    // The text enters as a quoted literal, its quotes doubled.
    const QString pattern = text;
    cdsPublic.Close();
    cdsPublic.SetProviderName(kind->lineProvider);
    // The markers are filled by number, not by place: PartID, CustomerID, then the text and the
    // open condition in one two-argument call. That call replaces both in a single pass, so a "%4"
    // inside the typed text is not expanded. Typing "A12-3" matches "A12-3" and also "A12-30"; the
    // order by DocDate, then DocNum, decides which one TOP 1 returns.
    cdsPublic.SetCommandText(QStringLiteral("TOP 1 WHERE PartID = %1 AND %4 AND CustomerID = %2 "
                                            "AND DocNum + '-' + CAST(ItNum as varchar) Like %3 ORDER BY DocDate, DocNum")
                                 .arg(line.FieldByName(QStringLiteral("PartID")).AsInteger())
                                 .arg(cdsEntry.FieldByName(QStringLiteral("CustomerID")).AsInteger())
                                 .arg(EntryData::Quoted(pattern + u'%'), kind->openCondition));
    cdsPublic.Open();
    if (cdsPublic.IsEmpty()) {
        error = true;
        errorText = QStringLiteral("输入基础凭证参考号无效。");
        return;
    }
    // The old amounts must leave the totals while the line still holds them; after the copy they
    // could no longer be subtracted. AddLineToTotals below is the other half of the pair.
    RemoveLineFromTotals(false);
    {
        // The copy's fields enter without their change handlers, as a
        // take-over's.
        const QScopedValueRollback<bool> quiet(m_ready, false);
        CopySourceLine(cdsPublic, true);
        PartLineRules::EnsureEdit(line);
        FollowUpRules(cdsPublic, type);
    }
    // The block has ended and m_ready has its former value again, so the price and line
    // calculation below run under normal conditions on the complete copy.
    PartLineRules::EnsureEdit(line);
    SetAmountFromPrice();
    RecalcLine();
    AddLineToTotals(true);
}

// Does for a picked row what BaseRefEntered does for a typed reference, with the same order: off
// the totals, quiet copy, follow-up rules, recalculation, back onto the totals. Each return of
// false happens before the line is changed.
bool TSalShipDM::PickLineSource()
{
    ClientDataSet& line = cdsItem;
    if (!EntryData::HasRow(line) || !EntryData::HasRow(cdsEntry))
        return false;
    const Field* typeField = line.FindField(QStringLiteral("BaseType"));
    const int type = typeField && !typeField->IsNull() && typeField->AsInteger() != 0 ? typeField->AsInteger() : 8101;
    const SourceKind* kind = SourceKindOf(type);
    if (!kind)
        return false;
    const QString provider = kind->lineProvider;
    TSelRefItForm* picker = LinePicker();
    picker->tvData->SetMultiSelect(false);
    // The same picker serves TakeSourceLines, which reads several selected rows. The destructor
    // turns multiple selection back on at every way out, including a cancelled dialog and an
    // exception.
    struct Multi {
        TSelRefItForm* p;
        ~Multi() { p->tvData->SetMultiSelect(true); }
    } multi{picker};
    picker->cdsData->Close();
    picker->cdsData->SetProviderName(provider);
    // The kind's own title is the fallback: lineTitle "待发货处理源凭证" shows as "待发货处理源凭证行".
    picker->lbTitle->setText(m_kind.pickLineTitle.isEmpty() ? kind->lineTitle + QStringLiteral("行") : m_kind.pickLineTitle);
    picker->SetQtyColumn(QStringLiteral("OpenQty"), QStringLiteral("数量"));
    picker->SetAmountColumn(QStringLiteral("OpenSumFC"));
    picker->SetFixedWhere(QStringLiteral("CustomerID = %1 AND PartID = %2 AND %3")
                              .arg(cdsEntry.FieldByName(QStringLiteral("CustomerID")).AsInteger())
                              .arg(line.FieldByName(QStringLiteral("PartID")).AsInteger())
                              .arg(kind->openCondition));
    picker->OpenPlusPurchase = kind->openPlusPurchase;
    picker->MadeLessDelivered = kind->madeLessDelivered;
    picker->OfferMadeFilter(kind->madeFilter);
    picker->lbPartner->setText(cdsEntry.FieldByName(QStringLiteral("DocCustName")).AsString());
    picker->ShowPrices(!kind->unpriced);
    if (picker->exec() != QDialog::Accepted)
        return false;
    // The focused row is the one taken.
    ClientDataSet& source = *picker->cdsData;
    if (!EntryData::HasRow(source))
        return false;
    RemoveLineFromTotals(false);
    {
        const QScopedValueRollback<bool> quiet(m_ready, false);
        PartLineRules::EnsureEdit(line);
        if (line.FieldByName(QStringLiteral("PartID")).AsInteger() == 0) {
            AppendPartnerLine(source.FieldByName(QStringLiteral("PartID")).AsInteger(), true);
        }
        // The rate choice made in the dialog decides here, whereas BaseRefEntered has no dialog
        // and passes true, the document's rate.
        CopySourceLine(source, picker->UseCurrentRate());
        PartLineRules::EnsureEdit(line);
        FollowUpRules(source, type);
    }
    PartLineRules::EnsureEdit(line);
    SetAmountFromPrice();
    RecalcLine();
    AddLineToTotals(true);
    // The picked line is finished here, so it is posted; BaseRefEntered has no such step and
    // leaves posting to its caller.
    if (line.State() != platform::dsBrowse)
        line.Post();
    return true;
}

TSelRefDocForm* TSalShipDM::DocPicker()
{
    // Made on first use and then reused. The QPointer turns null if the form is destroyed
    // elsewhere, and the next call makes a new one. The kind must supply newDocPicker before this
    // is reached.
    if (!m_docPicker)
        m_docPicker = m_kind.newDocPicker();
    return m_docPicker;
}

TSelRefItForm* TSalShipDM::LinePicker()
{
    if (!m_linePicker) {
        m_linePicker = m_kind.newLinePicker();
        // Set once, when the picker is made: without a host at that moment the view stays null for
        // later uses of the same picker.
        m_linePicker->TemplateView = Host() ? Host()->LineView() : nullptr;
    }
    return m_linePicker;
}

TSelWoitForm* TSalShipDM::ReceiptPicker()
{
    if (!m_receiptPicker) {
        m_receiptPicker = new TSelWoitForm(nullptr);
        m_receiptPicker->TemplateView = Host() ? Host()->LineView() : nullptr;
    }
    return m_receiptPicker;
}

bool TSalShipDM::CopyFinishedGoodsReceipts()
{
    ClientDataSet& e = cdsEntry;
    if (!EntryData::HasRow(e))
        return false;
    TSelWoitForm* picker = ReceiptPicker();
    picker->CustomerID = e.FieldByName(QStringLiteral("CustomerID")).AsInteger();
    picker->lbTitle->setText(QStringLiteral("待对账处理源凭证行"));
    picker->lbPartner->setText(e.FieldByName(QStringLiteral("DocCustName")).AsString());
    const bool taken = picker->exec() == QDialog::Accepted;
    if (taken)
        TakeFinishedGoodsLines();
    // Runs after a cancelled picker as well; the answer to the caller still depends on the dialog
    // alone.
    DistributeExpenses();
    if (Host())
        Host()->RefreshShellActions();
    return taken;
}

void TSalShipDM::TakeFinishedGoodsLines()
{
    TSelWoitForm* picker = ReceiptPicker();
    ClientDataSet& source = *picker->cdsData;
    // The checkbox and the selected row IDs are read before the batch begins, because Locate moves
    // the picker dataset's cursor during the loop.
    const bool references = picker->KeepsOrderReferences();
    const QList<Variant> rows = picker->SelectedRowIDs();
    ClientDataSet& line = cdsItem;
    RunLineBatch(
        [&] {
            DeleteAllLines();
            for (const Variant& rowID : rows) {
                // A selected row that is no longer in the dataset is passed over, and the rest are
                // still taken.
                if (!source.Locate(QStringLiteral("RowID"), rowID))
                    continue;
                AppendPartnerLine(source.FieldByName(QStringLiteral("PartID")).AsInteger(), true);
                CopySourceLine(source, false);
                // The receipt itself is no source of the delivery: only the
                // order line it was made for is.
                ClearFields(line, {"BaseRef", "BaseType", "BaseEntry", "BaseIt", "WaitQty", "OrdEntry", "OrdIt", "OrdRef", "OrdDate"});
                if (references) {
                    // A receipt not made for an order has no positive OrdEntry and keeps the
                    // references cleared above. WaitQty below stands outside this test, so such a
                    // line still receives it.
                    if (Number(source, "OrdEntry").Sign() > 0) {
                        SetFrom(line, "BaseRef", source, "OrdRef");
                        line.FieldByName(QStringLiteral("BaseType")).SetAsInteger(8101);
                        SetFrom(line, "BaseEntry", source, "OrdEntry");
                        SetFrom(line, "BaseIt", source, "OrdIt");
                        SetFrom(line, "OrdEntry", source, "OrdEntry");
                        SetFrom(line, "OrdIt", source, "OrdIt");
                        SetFrom(line, "OrdRef", source, "OrdRef");
                        SetFrom(line, "OrdDate", source, "OrdDate");
                    }
                    SetFrom(line, "WaitQty", source, "OpenQty");
                }
                // The rate has to be on the line before SetLineQuantity divides by it: Qty 30 at
                // rate 12 gives PackQty 2.5, where a leftover rate of 1 would give 30.
                SetFrom(line, "PackUMRate", source, "PackUMRate");
                SetLineQuantity(line, Number(source, "Qty"));
                // A null SalPrice leaves the price that CopySourceLine put on the line.
                if (references && !source.FieldByName(QStringLiteral("SalPrice")).IsNull()) {
                    SetFrom(line, "Price", source, "SalPrice");
                    SetFrom(line, "FixPrice", source, "SalFixPrice");
                }
                FinishNewLine();
            }
        },
        0);
}

void TSalShipDM::TakeCashAccount(const ClientDataSet& account)
{
    TakeHeaderAccount(PaymentAccount, account);
}

bool TSalShipDM::CashAccountEntered(const QString& text, QString& errorText)
{
    return HeaderAccountEntered(PaymentAccount, text, errorText);
}

bool TSalShipDM::CopyFromSources(int mode)
{
    // A kind without sources, such as an opening document, stops here, before DocPicker would call
    // a picker function it does not have.
    if (!m_kind.sources)
        return false;
    const bool copyMode = mode == 1;
    // TakeSourceLines is handed over as a callback and reads its rows from the same two pickers,
    // which keep their selection between the dialog and the call.
    return TakeCustomerSources(*DocPicker(), *LinePicker(), copyMode, copyMode ? m_kind.copyDocTitle : m_kind.pickDocTitle,
                               copyMode ? m_kind.copyLineTitle : m_kind.pickLineTitle, [this, mode] { TakeSourceLines(mode); });
}

// Runs after CopySourceLine and overrides parts of that copy, so the order of the two calls
// matters. The first half chooses the base price and accounts; the second replaces the quantity of
// an order line reported from production.
void TSalShipDM::FollowUpRules(const ClientDataSet& source, int sourceType)
{
    ClientDataSet& line = cdsItem;
    // A stock issue (3522) counts as coming from an order when its own BaseType is 8101, and
    // postedBase switches this off for both types.
    const bool fromOrder = !m_kind.postedBase &&
                           (sourceType == 8101 || (sourceType == 3522 && Text(source, "BaseType") == QLatin1String("8101")));
    // With orderToPurchase, an order gives its ToPurchase and no base price, while a stock issue
    // made from an order goes to the last branch and gives PostPrice and the accounts. Without it,
    // and without postedBase, both give their Price.
    if (m_kind.orderToPurchase && sourceType == 8101) {
        SetFrom(line, "ToPurchase", source, "ToPurchase");
    } else if (fromOrder && !m_kind.orderToPurchase) {
        SetFrom(line, "BaseItPrice", source, "Price");
    } else {
        SetFrom(line, "BaseItPrice", source, "PostPrice");
        SetFrom(line, "BaseCreditAcctID", source, "CreditAcctID");
        SetFrom(line, "BaseDebitAcctID", source, "DebitAcctID");
    }
    if (sourceType != 8101 || !m_kind.productionQuantity)
        return;
    const Decimal made = Number(source, "MakeEnter");
    // Nothing reported from production, or a missing MakeEnter, leaves the quantity as it was
    // copied.
    if (made.Sign() <= 0)
        return;
    // The reported rate replaces the order's before the quantity is set, since PackQty depends on
    // it: MakeEnter 90 at MakeEnterRate 10 gives PackQty 9. A rate of 0 or less keeps the copied
    // one.
    const Decimal rate = Number(source, "MakeEnterRate");
    if (rate.Sign() > 0)
        PartLineRules::Store(line.FieldByName(QStringLiteral("PackUMRate")), rate);
    SetLineQuantity(line, made);
    // Factor0 to Factor9 came over with the order line's quantity. With MakeEnter 90 against a Qty
    // of 100 they no longer fit the line and are cleared; with 100 against 100 they stay.
    if (made != Number(source, "Qty"))
        for (int i = 0; i < 10; ++i)
            if (Field* f = line.FindField(QStringLiteral("Factor%1").arg(i)))
                f->Clear();
}

void TSalShipDM::TakeSourceLines(int mode)
{
    const bool copyMode = mode == 1;
    TSelRefDocForm* docs = DocPicker();
    TSelRefItForm* picker = LinePicker();
    ClientDataSet& source = *picker->cdsData;
    const bool documentRate = picker->UseCurrentRate(); // true: the line takes the document's rate
    const QList<Variant> rows = picker->SelectedRowIDs();
    ClientDataSet& line = cdsItem;
    // Lines of the kind taken by their returned quantity (returnedKind).
    const bool returned = m_kind.returnedKind >= 0 && docs->CheckedIndex() == m_kind.returnedKind;
    RunLineBatch(
        [&] {
            // Inside the batch, so the removal of the old lines and the arrival of the new ones
            // are handled together.
            if (!m_kind.appendLines)
                DeleteAllLines();
            for (const Variant& rowID : rows) {
                if (!source.Locate(QStringLiteral("RowID"), rowID))
                    continue;
                AppendPartnerLine(source.FieldByName(QStringLiteral("PartID")).AsInteger(), true);
                CopySourceLine(source, documentRate);
                if (copyMode) {
                    ClearFields(line, {"BaseRef", "BaseType", "BaseEntry", "BaseIt", "WaitQty", "OrdEntry", "OrdIt", "OrdRef",
                                       "OrdDate"});
                    SetLineQuantity(line, Number(source, "Qty"));
                } else {
                    // The type comes from the row's own ObjType, not from the kind checked in the
                    // document picker.
                    FollowUpRules(source, source.FieldByName(QStringLiteral("ObjType")).AsInteger());
                    if (returned) {
                        // Has to follow FollowUpRules, which may itself set the quantity; the
                        // returned quantity is the one that must remain.
                        ClearFields(line, {"WaitQty"});
                        SetLineQuantity(line, Number(source, "OReturnQty"));
                    }
                }
                // Written for true and false alike, and in copy mode too, so a tag brought in by
                // the source line copy does not survive.
                if (m_kind.returnedKind >= 0)
                    if (Field* tag = line.FindField(QStringLiteral("InvoiceRetrunTag")))
                        tag->SetAsBoolean(returned);
                FinishNewLine();
            }
        },
        0);
    // The remark is replaced as a whole, not added to, even when appendLines kept the earlier
    // lines. Copy mode leaves the header's remark alone.
    if (!copyMode) {
        ClientDataSet& e = cdsEntry;
        PartLineRules::EnsureEdit(e);
        e.FieldByName(QStringLiteral("Remark")).SetAsString(docs->RemarkText);
    }
}

namespace {

// Initialized when the program starts, so SourceOf must not be called from another source file's
// static initializers; reaching the record through the sources function puts the call off until it
// is needed.
const QString Waiting = QStringLiteral("DocStatus ='AC' AND UpdOpening <> 'C'");

SourceKind SourceOf(const char* radio, const QString& caption, const char* docProvider, const char* lineProvider)
{
    SourceKind k;
    k.radio = QLatin1String(radio);
    k.caption = caption;
    k.docProvider = QLatin1String(docProvider);
    k.docCondition = Waiting;
    k.lineProvider = QLatin1String(lineProvider);
    k.lineTitle = QStringLiteral("待发货处理源凭证");
    k.openColumn = QStringLiteral("OpenQty");
    k.openCondition = QStringLiteral("OpenQty <> 0 AND ItStatus <> 'A'");
    k.openAmount = QStringLiteral("OpenSumFC");
    // The caption is part of the remark text: "销售出仓" gives "基于 销售出仓 ", with the closing space
    // separating what is appended.
    k.remarkPrefix = QStringLiteral("基于 ") + caption + u' ';
    k.plantInLines = false;
    return k;
}

} // namespace

namespace SalShipSources {

SourceKind Kind(const char* radio, const QString& caption, const char* docProvider, const char* lineProvider)
{
    return SourceOf(radio, caption, docProvider, lineProvider);
}

// Fills what the shipping documents' pickers share; the caller adds the kinds. The column settings
// are positions counted from 0 in the lists below, so inserting or moving a column means adjusting
// them as well.
SourcePickerKind Record(bool stockColumns)
{
    SourcePickerKind r;
    r.docPickerTitle = QStringLiteral(" 待发货处理源凭证");
    r.docPickerProvider = QStringLiteral("QX_SALDocOrder");
    r.linePickerTitle = QStringLiteral("待发货处理源凭证行");
    r.linePickerProvider = QStringLiteral("QX_SALDocOrderList");
    r.dialogCaption = QStringLiteral("从清单选择");
    r.okCaption = QStringLiteral("选择");
    r.partnerCode = QStringLiteral("CustCode");
    r.docPartnerName = QStringLiteral("DocCustName");
    r.partnerWord = QStringLiteral("客户");
    r.findPartnerCaption = QStringLiteral("客户名称");
    r.copyCondition = QStringLiteral("DocStatus <>'CG' AND UpdOpening = 'C'");
    r.copyOrder = QStringLiteral("DocDate, DocEntry");
    r.pickOrder = QStringLiteral("DocDate, DocEntry");
    r.searchOffices = true;
    r.docColumns = {{"DocEntry", QStringLiteral("凭证"), 60, false},      {"Printed", QStringLiteral("打印"), 40, false},
                    {"DocNum", QStringLiteral("＃"), 120, true},           {"DocDate", QStringLiteral("凭证日期"), 90, true},
                    {"DocCustName", QStringLiteral("客户名称"), 160, true}, {"Remark", QStringLiteral("备注"), 180, true},
                    {"DocTotal", QStringLiteral("总价值"), 110, true},     {"StatusDesc", QStringLiteral("状态"), 80, true}};
    // Points at DocCustName, the fifth entry of docColumns.
    r.docNameColumn = 4;
    // The last value of an entry says whether the column is shown. FTCurr and MakeEnter stay in
    // the list when stockColumns is false, which keeps the positions below the same in both cases.
    r.lineColumns = {{"RowID", QStringLiteral("＃"), 50, false},          {"DocEntry", QStringLiteral("凭证"), 60, false},
                     {"DocNum", QStringLiteral("＃"), 110, true},         {"PartCode", QStringLiteral("存货编码"), 100, true},
                     {"ItDesc", QStringLiteral("存货描述"), 180, true},   {"UMName", QStringLiteral("计量单位"), 70, true},
                     {"OpenQty", QStringLiteral("数量"), 80, true},       {"Price", QStringLiteral("单价"), 80, true},
                     {"OpenSumFC", QStringLiteral("金额"), 100, true},    {"FreeTxt", QStringLiteral("自由文本"), 120, true},
                     {"ItReqDate", QStringLiteral("预交日期"), 90, true}, {"FTCurr", QStringLiteral("现货量"), 70, stockColumns},
                     {"MakeEnter", QStringLiteral("未清下线"), 70, stockColumns}, {"FTCurrPack", QStringLiteral("现货辅助量"), 70, false},
                     {"FTUM", QStringLiteral("现货计量单位"), 70, false}, {"ShipDate", QStringLiteral("发运日期"), 90, false},
                     {"ItCur", QStringLiteral("币种"), 50, false},        {"DeciDigit", QStringLiteral("小数位"), 40, false},
                     {"FormatStr", QStringLiteral("格式"), 60, false}};
    // OpenQty, Price, OpenSumFC and FreeTxt stand at 6, 7, 8 and 9.
    r.lineQtyColumn = 6;
    r.linePriceColumn = 7;
    r.lineAmountColumn = 8;
    r.lineFreeTextColumn = 9;
    r.rateChoice = true;
    r.startKind = 0;
    return r;
}

SourceKind StockIssueKind()
{
    SourceKind issue = Kind("rbForWH", QStringLiteral("销售出仓"), "QX_INVDocCustOut", "QX_INVDocCustOutList");
    // PickLineSource turns this flag into ShowPrices(false). The conditions for open documents and
    // lines stay those that Kind sets.
    issue.unpriced = true;
    issue.officeColumns = false;
    issue.nameFromSource = true;
    return issue;
}

} // namespace SalShipSources
