// TInvStockCheckDM: the count's line arithmetic, its quantity cells, the
// due items taken into lines, the checks and the save flags.

#include "modules/stockcount/InvStockCheckDM.h"

#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "documents/stock/StockKindDM.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/stockcount/SelRefitForm.h"
#include "platform/core/Decimal.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QApplication>
#include <QDate>
#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

using EntryData::EnsureEdit;
using EntryData::HasRow;
using EntryData::PostIf;
using EntryData::SetIf;
// Turns stock rows and typed counts into count lines and their differences. An item put on a line
// brings its book quantity through ItemChanged; the cell handlers then change book or counted
// values inside EditQuantities, which recomputes the line with CalcLineAmounts and keeps the
// document total in step. The picker offers the due items of the header's plant and warehouse and
// TakeCountItems appends the chosen ones. Validate checks the lines, and AfterSave reads the
// counted items' stock rows again. Throughout, a null count means not counted, while zero is a
// real count.
const auto& Text = EntryData::TextOf;

// The count's place in the stock bills' wiring.
struct CountKind {
    int objType = TInvStockCheckDM::ObjType;
    QString headerProvider = QStringLiteral("QX_INVDocStockCheck");
    QString lineProvider = QStringLiteral("QX_INVDocStockCheckIt");
    // Gains come in, losses go out: the records' direction is "A".
    QString bearing = QStringLiteral("A");
};

const CountKind& Kind()
{
    // Static, so the reference handed to the wiring stays valid for the whole run.
    static const CountKind kind;
    return kind;
}

Decimal Exact(const ClientDataSet& line, const char* name)
{
    return PartLineRules::Exact(line.FindField(QLatin1String(name)));
}

bool IsNull(const ClientDataSet& line, const char* name)
{
    const Field* f = line.FindField(QLatin1String(name));
    // A field the dataset lacks counts as null, so callers need no separate test for it.
    return !f || f->IsNull();
}

void Store(ClientDataSet& line, const char* name, const Decimal& value)
{
    // A missing field is skipped without any message, here and in Clear; a misspelled name
    // therefore shows up only as a value that never changes.
    if (Field* f = line.FindField(QLatin1String(name)))
        PartLineRules::Store(*f, value);
}

void Clear(ClientDataSet& line, std::initializer_list<const char*> names)
{
    // Sets null, not zero. CalcLineAmounts depends on that to tell an uncounted line from one
    // counted as 0.
    for (const char* name : names)
        if (Field* f = line.FindField(QLatin1String(name)))
            f->Clear();
}

bool Flag(const ClientDataSet& line, const char* name)
{
    const Field* f = line.FindField(QLatin1String(name));
    return f && f->AsBoolean();
}

// The line's quantity decimals: QtyDecimal, else the session's.
int QtyDigits(const ClientDataSet& line)
{
    const Field* f = line.FindField(QStringLiteral("QtyDecimal"));
    return f && !f->IsNull() ? f->AsInteger() : QXDllExport::SysDecimal.Quantities;
}

bool Empty(const Variant& value)
{
    // A string of blanks is empty, but a typed 0 is not: the first clears a quantity, the second
    // stores it.
    return value.IsEmpty() || (value.Type() == platform::VariantType::String && value.StringRef().trimmed().isEmpty());
}

} // namespace

// ------------------------------------------------------------------ life

TInvStockCheckDM::TInvStockCheckDM(QObject* owner) : TInvEntryDM(owner, ObjType)
{
    // The wiring gets the providers and bearing from Kind(); cdsNextDate is not part of that and
    // is set up by hand below. It is opened only by AfterSave.
    StockKindDM::Wire(*this, Kind());
    cdsNextDate.SetRemoteServer(QXDllExport::AppServer);
    cdsNextDate.SetProviderName(QStringLiteral("QX_BMListWHMateriel"));
}

TInvStockCheckDM::~TInvStockCheckDM()
{
    delete m_countPicker;
}

void TInvStockCheckDM::EntryAfterInsert()
{
    // The base fill runs first, so the memo set below is what remains in the row.
    TInvEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    EnsureEdit(e);
    e.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(QStringLiteral("库存盘点"));
    // Post puts the preset memo into the row, and Edit right after it leaves the header open for
    // typing.
    e.Post();
    e.Edit();
}

// ------------------------------------------------------------------ lines

void TInvStockCheckDM::ItemChanged()
{
    TInvEntryDM::ItemChanged();
    ClientDataSet& line = cdsItem;
    // A closed cdsPublic means no stock was looked up, and the line is left alone. An open one
    // without a row means the item has no stock there, and the book quantities become null below.
    if (!HasRow(line) || IsNull(line, "PartID") || !cdsPublic.Active())
        return;
    EnsureEdit(line);
    const bool stocked = HasRow(cdsPublic);
    SetIf(line, "AccQty", stocked ? cdsPublic.FieldByName(QStringLiteral("InvCurr")).Value() : Variant::Null());
    SetIf(line, "PackAccQty", stocked && cdsPublic.FindField(QStringLiteral("InvCurrPack"))
                                  ? cdsPublic.FieldByName(QStringLiteral("InvCurrPack")).Value()
                                  : Variant::Null());
    // A stock row that keeps no pack quantity: the book packs follow the
    // book quantity at the line's fixed pack rate (else the pack difference
    // would count every counted pack as a gain).
    const Decimal book = Exact(line, "AccQty");
    // Example: InvCurr 120 without a pack quantity at a rate of 12 gives 10 book packs. A
    // DynamicUM line is left out because its rate can differ from line to line and says nothing
    // about the packs in the books.
    if (!Flag(line, "DynamicUM") && !book.IsZero() && Exact(line, "PackAccQty").IsZero())
        Store(line, "PackAccQty", PartLineRules::SafeQuotient(book, Exact(line, "PackUMRate"), QtyDigits(line)));
    // A count typed for the previous item must not be compared with the new item's book quantity.
    Clear(line, {"ActualQty", "PackActualQty", "Qty", "PackQty"});
}

void TInvStockCheckDM::CalcLineAmounts()
{
    ClientDataSet& line = cdsItem;
    if (!line.Active() || line.IsEmpty())
        return;
    EnsureEdit(line);
    const int digits = QtyDigits(line);
    // Tests for null rather than zero. With a book quantity of 8, a typed 0 gives Qty -8, a full
    // loss, while an empty count gives no difference at all.
    const bool counted = !IsNull(line, "ActualQty") || !IsNull(line, "PackActualQty");
    if (counted) {
        Decimal actual = Exact(line, "ActualQty");
        // Units win when present; packs fill in only for a zero or empty ActualQty. Example: 3
        // packs at a rate of 12 store 36. A true zero count has zero packs too and so stays 0.
        if (actual.IsZero()) {
            actual = (Exact(line, "PackActualQty") * Exact(line, "PackUMRate")).Round(digits);
            Store(line, "ActualQty", actual);
        }
        Decimal packActual = Exact(line, "PackActualQty");
        Decimal packDiff = packActual - Exact(line, "PackAccQty");
        // Count and difference are rounded separately, both from the unrounded packs: 2.6 counted
        // against 1 in the books stores 3 packs and a difference of 2. ActualQty was settled above
        // and is not recomputed from the rounded packs.
        if (Flag(line, "PackQtyToInt")) {
            packActual = packActual.Round(0);
            packDiff = packDiff.Round(0);
            if (!IsNull(line, "PackActualQty"))
                Store(line, "PackActualQty", packActual);
        }
        Store(line, "PackQty", packDiff);
        Store(line, "Qty", actual - Exact(line, "AccQty"));
    } else {
        // Nothing counted yet: no difference.
        Clear(line, {"Qty", "PackQty"});
    }
    // Runs last because the base amounts are worked out from the Qty just stored.
    TInvEntryDM::CalcLineAmounts();
}

void TInvStockCheckDM::EditQuantities(const std::function<void(ClientDataSet& line)>& write)
{
    // m_entering keeps a handler that is triggered by another handler's writes from running inside
    // it, which would take the line's amount out of the total twice.
    if (m_entering || Loading || !CanEditLines() || !HasRow(cdsItem))
        return;
    // Restored on every way out of the function, so an exception in write cannot leave the
    // quantity cells blocked.
    const QScopedValueRollback<bool> entering(m_entering, true);
    const QScopedValueRollback<bool> guard(FieldGuard, false);
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    SubtractLineTotal();
    write(line);
    CalcLineAmounts();
    AddLineTotal();
}

void TInvStockCheckDM::AccQtyEntered(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    EditQuantities([&](ClientDataSet& line) {
        const bool dynamic = Flag(line, "DynamicUM");
        if (Empty(value)) {
            Clear(line, {"AccQty"});
            // With a fixed rate units and packs are one quantity in two units and are emptied
            // together; with DynamicUM the book packs stand on their own and stay.
            if (!dynamic)
                Clear(line, {"PackAccQty"});
            return;
        }
        const Decimal v = PartLineRules::Exact(value).Round(QtyDigits(line));
        Store(line, "AccQty", v);
        // At a rate of 12 and two decimals, 130 units become 10.83 packs.
        if (!dynamic)
            Store(line, "PackAccQty", PartLineRules::SafeQuotient(v, Exact(line, "PackUMRate"), QtyDigits(line)));
    });
}

void TInvStockCheckDM::PackAccQtyEntered(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    EditQuantities([&](ClientDataSet& line) {
        const bool dynamic = Flag(line, "DynamicUM");
        if (Empty(value)) {
            Clear(line, {"PackAccQty"});
            if (!dynamic)
                Clear(line, {"AccQty"});
            return;
        }
        const int digits = QtyDigits(line);
        const Decimal v = PartLineRules::Exact(value).Round(digits);
        Store(line, "PackAccQty", v);
        // With DynamicUM packs do not determine units, so nothing but the book packs changes.
        if (dynamic)
            return;
        const Decimal units = (v * Exact(line, "PackUMRate")).Round(digits);
        Store(line, "AccQty", units);
        Store(line, "PackActualQty", v);
        Store(line, "ActualQty", units);
    });
}

bool TInvStockCheckDM::RefuseNegative(const Variant& value, QString& errorText, bool& error)
{
    // An empty value passes, because clearing the cell is how a count is taken back; zero passes
    // as a count of nothing.
    if (Empty(value) || PartLineRules::Exact(value).Sign() >= 0)
        return false;
    QApplication::beep();
    errorText = QStringLiteral("输入数量不能小于等于零。");
    error = true;
    return true;
}

void TInvStockCheckDM::EnterCounted(Variant& value, QString& errorText, bool& error, bool inPacks)
{
    // Checked before EditQuantities, so a refused value touches neither the line nor the document
    // total.
    if (RefuseNegative(value, errorText, error))
        return;
    EditQuantities([&](ClientDataSet& line) {
        if (Empty(value)) {
            // Both go together: if one stayed, CalcLineAmounts would still treat the line as
            // counted.
            Clear(line, {"ActualQty", "PackActualQty"});
            return;
        }
        const int digits = QtyDigits(line);
        const Decimal v = PartLineRules::Exact(value).Round(digits);
        const Decimal rate = Exact(line, "PackUMRate");
        // The typed side is stored as rounded and the other derived from it: 30 units at a rate of
        // 12 give 2.5 packs, and 2.5 packs give 30 units. Unlike the book cells, this holds for
        // DynamicUM lines as well, using the line's own rate.
        Store(line, inPacks ? "PackActualQty" : "ActualQty", v);
        if (inPacks)
            Store(line, "ActualQty", (v * rate).Round(digits));
        else
            Store(line, "PackActualQty", PartLineRules::SafeQuotient(v, rate, digits));
    });
}

void TInvStockCheckDM::ActualQtyEntered(Variant& value, QString& errorText, bool& error)
{
    EnterCounted(value, errorText, error, false);
}

void TInvStockCheckDM::PackActualQtyEntered(Variant& value, QString& errorText, bool& error)
{
    EnterCounted(value, errorText, error, true);
}

void TInvStockCheckDM::PackUMRateEntered(Variant& value, QString& errorText, bool& error)
{
    // The same guard as in EditQuantities, repeated so that a bill closed to editing, or a write
    // from another handler, raises no error text.
    if (m_entering || Loading || !CanEditLines() || !HasRow(cdsItem))
        return;
    ClientDataSet& line = cdsItem;
    if (!Flag(line, "DynamicUM")) {
        errorText = QStringLiteral("不可以修改") + Text(line, "ItDesc") + QStringLiteral("每辅助单位数量。");
        error = true;
        return;
    }
    if (Empty(value) || PartLineRules::Exact(value).Sign() <= 0) {
        errorText = QStringLiteral("输入每辅助单位数量不能小于等于零。");
        error = true;
        return;
    }
    EditQuantities([&](ClientDataSet& row) {
        const Decimal rate = PartLineRules::Exact(value);
        Store(row, "PackUMRate", rate);
        // The counted packs are kept and the units follow: 4 packs with the rate changed from 10
        // to 12 go from 40 to 48 units. Without counted packs ActualQty stays as it is, and the
        // book quantities are not touched in either case.
        const Decimal packs = Exact(row, "PackActualQty");
        if (!packs.IsZero())
            Store(row, "ActualQty", (packs * rate).Round(QXDllExport::SysDecimal.Quantities));
    });
}

// ------------------------------------------------------------------ due items

QString TInvStockCheckDM::DueCondition(const QDate& date, const QString& plant, const QString& warehouse)
{
    // All three values go in through one arg call, which replaces the markers in a single pass;
    // chained calls would also replace a "%2" that happened to stand inside a plant code.
    return QStringLiteral(" InvNextCntDate <= '%1' AND INVFTCode = %2 AND INVWHCode = %3")
        .arg(date.toString(QStringLiteral("yyyy-MM-dd")), EntryData::Quoted(plant), EntryData::Quoted(warehouse));
}

TSelRefitForm* TInvStockCheckDM::CountPicker()
{
    // Created at the first use and then kept, so later picks reuse the same dialog.
    if (!m_countPicker) {
        m_countPicker = TQXCustomForm::Create<TSelRefitForm>(m_form);
        m_countPicker->TemplateView = m_form ? m_form->ItemView() : nullptr;
    }
    return m_countPicker;
}

void TInvStockCheckDM::PickCountItems()
{
    PostPendingEdits();
    TSelRefitForm* picker = CountPicker();
    const QDate today = QXDllExport::GetSysDate().Date();
    // Set before each opening, because the kept dialog would otherwise still list the plant,
    // warehouse and day of the last pick.
    picker->SetFixedWhere(DueCondition(today, Text(cdsEntry, "FTCode"), Text(cdsEntry, "WHCode")));
    if (picker->exec() != QDialog::Accepted)
        return;
    TakeCountItems(*picker->cdsData, picker->SelectedItems());
}

void TInvStockCheckDM::TakeCountItems(ClientDataSet& rows, const QList<int>& partIDs)
{
    if (partIDs.isEmpty() || !rows.Active())
        return;
    // The callback brings over only what the line names itself; the stock row calls the
    // description PartDesc, the line ItDesc.
    AppendPickedLines(rows, "InvPartID", partIDs, "InvPartID", [this](ClientDataSet& row) {
        ClientDataSet& line = cdsItem;
        EntryData::CopyIf(line, row, "PartCode");
        EntryData::CopyIf(line, "ItDesc", row, "PartDesc");
    });
}

// ------------------------------------------------------------------ checks and save

bool TInvStockCheckDM::Validate()
{
    ClientDataSet& line = cdsItem;
    // An empty count is reported but not failed here; the form's ValidateInput is what refuses it.
    if (LineCount() == 0) {
        QXUtils::ShowInformation(QStringLiteral("没有输入凭证行数据！"));
        SumDocTotal();
        return true;
    }
    // Missing counts matter only when approving, so a count in progress can be saved with lines
    // still open. An uncounted line with 5 in the books has no Qty and fails then, as 0 is not 5 +
    // 0.
    const bool approving = HasRow(cdsEntry) && Text(cdsEntry, "DocStatus") == QLatin1String("AC");
    const QString item = ItemWord();
    const int at = line.RecNo();
    for (int row = 1; row <= LineCount() && row <= line.RecordCount(); ++row) {
        line.SetRecNo(row);
        QString failure;
        if (Text(line, "ItDesc").trimmed().isEmpty())
            failure = QStringLiteral("需要输入") + item + QStringLiteral("描述。");
        else if (approving && Exact(line, "ActualQty") != Exact(line, "AccQty") + Exact(line, "Qty"))
            failure = QStringLiteral("需要输入") + item + QStringLiteral("实存数量。");
        else if (Text(line, "UMName").trimmed().isEmpty())
            failure = QStringLiteral("需要输入") + item + QStringLiteral("的计量单位。");
        if (!failure.isEmpty()) {
            // Returns with the cursor still on the failing line, so the current row is the one the
            // message is about; only a full pass goes back to the row the user was on.
            m_checkErrorText = failure;
            return false;
        }
    }
    if (at > 0 && at <= line.RecordCount())
        line.SetRecNo(at);
    SumDocTotal();
    return true;
}

void TInvStockCheckDM::cdsEntryBeforeApplyUpdates()
{
    SetApprovingSaveFlags();
    // Set after the approving flags, so it is off for each save whatever that call leaves in it.
    WriteBatchSerial = false;
}

void TInvStockCheckDM::AfterSave()
{
    TInvEntryDM::AfterSave();
    QStringList items;
    ClientDataSet& line = cdsItem;
    for (int row = 1; row <= LineCount() && row <= line.RecordCount(); ++row) {
        line.SetRecNo(row);
        // Lines without an item have no stock row to read and would add a useless condition.
        if (!IsNull(line, "PartID"))
            items << QStringLiteral("InvPartID = %1").arg(line.FieldByName(QStringLiteral("PartID")).AsInteger());
    }
    if (LineCount() > 0)
        line.First();
    // Without items the condition would end in an empty pair of brackets, which is not valid SQL;
    // closing also drops the rows of the previous save.
    if (items.isEmpty()) {
        cdsNextDate.Close();
        return;
    }
    // The brackets around the items are needed since AND binds tighter than OR: without them only
    // the first item would be tied to the plant and warehouse, and the others would match in all
    // of them.
    EntryData::Reopen(cdsNextDate, QStringLiteral("WHERE InvFTCode = %1 AND InvWHCode = %2 AND (%3)")
                                       .arg(EntryData::Quoted(Text(cdsEntry, "FTCode")),
                                            EntryData::Quoted(Text(cdsEntry, "WHCode")),
                                            items.join(QStringLiteral(" OR "))));
}
