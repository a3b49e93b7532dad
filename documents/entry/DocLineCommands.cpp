// Line commands of the trade document base: append, insert, delete and
// copy lines (with the one-row line buffer), import and export lines,
// processing fees from the customer's fee prices, and the quantity
// distribution command. They keep the line dataset's rule: the first
// LineCount rows are real lines whose DocIt and ItNum equal their row
// number, then blank rows.
//
// Each command that rewrites lines runs in one LineCommand frame: the
// current line posted, the wait state, every registered dataset's controls
// off and the blank rows trimmed; at the end, also after a failure, the
// rows are padded again, the controls and line events restored and the
// form's shell actions refreshed. A line that changes leaves the header
// totals before (RemoveLineFromTotals) and enters them again after its
// recomputation (RecalcLine, AddLineToTotals), so each line is posted into
// the totals once.
#include "documents/entry/DocEntryDM.h"
#include "documents/entry/DocLineFrame.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryLineTools.h"
#include "documents/entry/LineImport.h"
#include "framework/QXBrowseForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/DataRowImportForm.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QDate>
#include <QScopedValueRollback>
#include <vector>

using EntryData::HasRow;
using EntryData::MessageOf;
using EntryData::PostChanges;
using PartLineRules::EnsureEdit;
using PartLineRules::Exact;
using PartLineRules::Has;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

// The key of a line: its row number, as ItNum.
const QString LineKey = QStringLiteral("DocIt");

// Fields the dataset lacks are skipped, so one list serves documents with different columns. The
// row must already be in edit or insert state.
void SetNull(ClientDataSet& line, std::initializer_list<const char*> fields)
{
    for (const char* name : fields) {
        if (Field* f = line.FindField(QLatin1String(name)))
            f->Clear();
    }
}

} // namespace

// ------------------------------------------------------------------ rows

bool TDocEntryDM::CanEditLines()
{
    // The last test keeps commands off the blank rows: with 3 real lines, row 3 passes and row 4
    // does not. Active is tested before the row is looked at.
    return CanEdit() && m_accessLevel != 0 && cdsItem.Active() && HasRow(cdsItem) && cdsItem.RecNo() <= m_lineCount;
}

// Creates no real line and leaves LineCount alone. It moves to the first blank row, where the user
// can start typing: with 3 real lines that is row 4.
void TDocEntryDM::AppendLine()
{
    if (!CanEdit() || m_accessLevel == 0)
        return;
    PostChanges(cdsItem);
    if (m_docState != 1 || !cdsItem.Active()) {
        QXDllExport::ShellWarning(QStringLiteral("不能添加行记录。"));
        return;
    }
    const QScopedValueRollback<bool> events(m_lineEvents, false);
    // No blank row is left when the record count equals LineCount, so new ones are padded before
    // the move. The count is read again afterwards, so the cursor is not sent to a row that does
    // not exist.
    if (cdsItem.RecordCount() <= m_lineCount)
        PadItemRows();
    if (cdsItem.RecordCount() > m_lineCount)
        cdsItem.SetRecNo(m_lineCount + 1);
}

void TDocEntryDM::InsertLine()
{
    if (!CanEditLines())
        return;
    // The row is noted before the frame starts, because trimming the blank rows can move the
    // cursor. The failure report uses the same number.
    const int r = cdsItem.RecNo();
    // With 5 approved lines, inserting at row 5 is refused and at row 6 allowed. The check throws
    // before the frame exists, so nothing has been changed yet.
    if (Amendment && r <= ApprovedLines)
        throw platform::Error(QStringLiteral("不可以在变更凭证原行数前插入行！"));
    LineCommand frame(*this);
    try {
        EntryLineTools::InsertBlankLine(cdsItem, LineKey, m_lineCount, r);
    } catch (const std::exception& failure) {
        frame.Failed(failure, r);
    }
}

// The line is taken out of the totals while its amounts can still be read, then deleted, and the
// lines behind it move up. The inner block ends the frame, and so pads the rows, before the fees
// are spread over the lines that remain.
void TDocEntryDM::DeleteLine()
{
    if (!CanEditLines() || m_lineCount <= 0)
        return;
    const int r = cdsItem.RecNo();
    if (Amendment && r <= ApprovedLines)
        throw platform::Error(QStringLiteral("变更凭证不可以删除已审核行！"));
    {
        LineCommand frame(*this);
        try {
            cdsItem.SetRecNo(r);
            // A line with an item leaves the totals with it.
            if (const Field* part = cdsItem.FindField(QStringLiteral("PartID")); part && part->AsInteger() > 0)
                RemoveLineFromTotals();
            const QScopedValueRollback<bool> left(m_lineLeftTotals, true);
            cdsItem.Delete();
            // The count drops before renumbering: deleting row 2 of 4 leaves 3 lines, and the
            // former rows 3 and 4 get the numbers 2 and 3.
            --m_lineCount;
            EntryLineTools::RenumberFrom(cdsItem, LineKey, r);
            // After the last line is deleted no row r exists, as the blank rows are still trimmed;
            // the cursor then stays where the delete left it.
            if (r <= cdsItem.RecordCount())
                cdsItem.SetRecNo(r);
        } catch (const std::exception& failure) {
            frame.Failed(failure, r);
        }
    }
    DistributeExpenses();
    if (m_host)
        m_host->FocusFirstInput();
}

// The row is copied through the one-row buffer, a gap is made, and the buffer is pasted into it.
// Only then is the copy numbered, counted, recomputed and added to the totals.
void TDocEntryDM::CopyLine()
{
    if (!CanEditLines())
        return;
    const int r = cdsItem.RecNo();
    LineCommand frame(*this);
    try {
        cdsItem.SetRecNo(r);
        CopyLineToBuffer();
        // A copy normally goes right below its source, but an amendment gets it at the end so that
        // approved lines keep their numbers. Copying row 2 of 5 gives row 3, or row 6 in an
        // amendment.
        const int at = Amendment ? m_lineCount + 1 : r + 1;
        if (Amendment) {
            // Append lands exactly at LineCount + 1 because the frame has trimmed the blank rows.
            cdsItem.Append();
        } else {
            EntryLineTools::ShiftLinesDown(cdsItem, LineKey, m_lineCount, r + 1, false);
            // When the source is the last line there is no row below to insert before, so the copy
            // is appended.
            if (r + 1 <= cdsItem.RecordCount()) {
                cdsItem.SetRecNo(r + 1);
                cdsItem.Insert();
            } else {
                cdsItem.Append();
            }
        }
        PasteLineFromBuffer();
        // Must follow the paste, which brings along the source line's own DocIt and ItNum.
        EntryLineTools::NumberLine(cdsItem, LineKey, at);
        cdsItem.Post();
        cdsItem.SetRecNo(at);
        // Counted first: a row behind the lines does not enter the totals.
        ++m_lineCount;
        RecalcLine();
        PostChanges(cdsItem);
        AddLineToTotals();
        // The copy is counted by now, so it gets its share of the fees and the shares of the other
        // lines are worked out again. This walks through the lines, hence the return to the copy
        // afterwards.
        DistributeExpenses();
        cdsItem.SetRecNo(at);
    } catch (const std::exception& failure) {
        frame.Failed(failure, r);
    }
}

void TDocEntryDM::CopyLineToBuffer()
{
    if (!HasRow(cdsItem))
        return;
    const int row = cdsItem.RecNo();
    // The first use takes over the line dataset's data to get its structure; the rows that come
    // with it are emptied below.
    if (!cdsLineBuffer.Active())
        cdsLineBuffer.SetData(cdsItem.Data());
    cdsItem.SetRecNo(row);
    cdsLineBuffer.EmptyDataSet();
    cdsLineBuffer.Append();
    // Fields are paired by position, not by name, so both datasets must have the same column
    // order. The smaller count keeps the loop inside both.
    const int count = std::min(cdsItem.FieldCount(), cdsLineBuffer.FieldCount());
    for (int i = 0; i < count; ++i) {
        const Field& from = cdsItem.Fields(i);
        if (!from.ReadOnly())
            cdsLineBuffer.Fields(i).SetValue(from.Value());
    }
    cdsLineBuffer.Post();
}

void TDocEntryDM::PasteLineFromBuffer()
{
    if (!HasRow(cdsLineBuffer) || !cdsItem.Active())
        return;
    ClientDataSet& line = cdsItem;
    // The line stays in edit state on return; the caller numbers and posts it.
    EnsureEdit(line);
    const int count = std::min(line.FieldCount(), cdsLineBuffer.FieldCount());
    for (int i = 0; i < count; ++i) {
        Field& to = line.Fields(i);
        if (!to.ReadOnly())
            to.SetValue(cdsLineBuffer.Fields(i).Value());
    }
    // A copy is a new line: no source or follow-up reference, nothing
    // processed, all of it still open.
    if (Has(line, "TargetType"))
        SetNull(line, {"TargetType", "TargetEntry", "TargetIt", "TargetRef"});
    SetNull(line, {"BaseTypeWH"});
    if (Has(line, "BaseType"))
        SetNull(line, {"BaseType", "BaseEntry", "BaseIt", "BaseRef"});
    SetNull(line, {"WaitQty"});
    if (Has(line, "FreeQty"))
        SetNull(line, {"FreeQty", "WastageQty", "WastageCost"});
    // The fee shares belong to the source line. CopyLine has them worked out again through
    // DistributeExpenses once the copy is counted.
    SetNull(line, {"DistrbSum", "DistrbSumFC", "MakeEnterRate"});
    if (Field* status = line.FindField(QStringLiteral("ItStatus")))
        status->SetAsString(QStringLiteral("0"));
    if (Field* open = line.FindField(QStringLiteral("OpenQty"))) {
        // A source line with Qty 10 and OpenQty 4 gives a copy with OpenQty 10. The open sums are
        // likewise set to the full line totals where both fields exist.
        open->SetValue(line.FieldByName(QStringLiteral("Qty")).Value());
        for (auto [to, from] : {std::pair{"OpenSum", "ItTotal"}, std::pair{"OpenSumFC", "ItTotalFC"}}) {
            Field* t = line.FindField(QLatin1String(to));
            const Field* f = line.FindField(QLatin1String(from));
            if (t && f)
                t->SetValue(f->Value());
        }
    }
    // These progress quantities become zero, not null as the references above do.
    for (const char* name : {"DeliveryQty", "DeliveryPack", "InvoiceQty", "InvoicePack", "ReturnPack", "ReturnQty",
                             "AllocatedQty", "InOrder", "OpenInto", "OpenOut", "ReceivePack", "ReceiveQty", "MakePackQty",
                             "MakeQty", "MakePackEnter", "MakeEnter", "PurQty", "OpenPurQty"}) {
        if (Field* f = line.FindField(QLatin1String(name)))
            f->SetAsInteger(0);
    }
}

// ------------------------------------------------------------------ import and export

void TDocEntryDM::ImportLines()
{
    if (!CanEdit() || !cdsItem.Active())
        return;
    PostChanges(cdsItem);
    // The form is created on first use and kept for later imports. It is deleted when the module
    // is destroyed.
    if (!m_importForm) {
        m_importForm = TQXCustomForm::Create<TDataRowImportForm>(m_host ? m_host->HostWidget() : nullptr);
        QObject::connect(this, &QObject::destroyed, [form = m_importForm] { delete form.data(); });
    }
    m_importForm->SetReferenceGridView(m_host ? m_host->LineView() : nullptr);
    // An amendment keeps its approved lines.
    m_importForm->ckClearAll->setVisible(!Amendment);
    if (m_importForm->exec() != QDialog::Accepted)
        return;
    // The amendment test is repeated here because hiding the check box does not uncheck it.
    TakeImportedLines(*m_importForm->cdsData, !Amendment && m_importForm->ckClearAll->isChecked(),
                      m_importForm->ckPrice->isChecked());
}

// Appends one line per import row with line events off, then computes the header totals once. A
// failure ends the loop but not the method: the lines already taken are totalled, padded and given
// their fees, and the error is shown at the end instead of being thrown to the caller.
void TDocEntryDM::TakeImportedLines(ClientDataSet& rows, bool clearAll, bool takePrices)
{
    PostChanges(cdsItem);
    std::exception_ptr failure;
    {
        const QXDllExport::WaitScope wait;
        // These states are put back by plain assignments further down, not by a guard. A new step
        // that can throw belongs inside one of the try blocks, or they stay changed.
        const bool events = m_lineEvents;
        const bool ready = m_ready;
        const bool frozen = m_frozen;
        rows.DisableControls();
        m_lineEvents = false;
        m_ready = false;
        SetControlsDisabled(true);
        LineImport::Options options;
        options.prices = LineImport::Prices::Trade;
        options.takePrices = takePrices;
        options.quantityDigits = QXDllExport::SysDecimal.Quantities;
        const bool sales = m_objType >= 8101 && m_objType <= 8199;
        const int rowAt = rows.RecNo();
        try {
            if (clearAll)
                DeleteAllLines();
            else
                TrimItemRows();
            // Set once more after the clearing or trimming, so that the loop runs without line
            // events whatever state those calls leave.
            m_lineEvents = false;
            for (rows.First(); !rows.Eof(); rows.Next()) {
                const int partID = rows.FieldByName(QStringLiteral("PartID")).AsInteger();
                cdsItem.Last();
                cdsItem.Append();
                // The line is not counted yet, so with 3 lines present the new one gets number 4.
                if (Field* num = cdsItem.FindField(QStringLiteral("ItNum")))
                    num->SetAsInteger(m_lineCount + 1);
                cdsItem.FieldByName(QStringLiteral("PartID")).SetAsInteger(partID);
                if (sales) {
                    OpenSalesItem(partID, QString());
                } else {
                    const Field* plant = cdsItem.FindField(QStringLiteral("FTCode"));
                    // The system's plant code stands in only when the lines have no FTCode field;
                    // an empty field is passed on as it is.
                    OpenBuyItem(partID, plant ? plant->AsString() : QXDllExport::SysValues.FTCode);
                }
                ItemChanged();
                EnsureEdit(cdsItem);
                // Comes after ItemChanged, so that the values of the import row are applied to a
                // line that already has its item.
                LineImport::TakeRow(cdsItem, &cdsEntry, rows, options);
                cdsItem.Post();
                // The line is counted before its amounts are added, since a row behind the counted
                // lines does not enter the totals.
                ++m_lineCount;
                RecalcLine();
                PostChanges(cdsItem);
                AddLineToTotals(false);
            }
        } catch (...) {
            // The rows taken before the failure stay; the half-made line goes.
            failure = std::current_exception();
            if (cdsItem.State() != platform::dsBrowse)
                cdsItem.Cancel();
        }
        if (rowAt > 0 && rowAt <= rows.RecordCount())
            rows.SetRecNo(rowAt);
        rows.EnableControls();
        try {
            // The header's totals once, for every line taken.
            CalcDocTotals();
            PadItemRows();
        } catch (...) {
            // The first failure is kept; one from the totals or the padding is reported only if
            // the import itself went through.
            if (!failure)
                failure = std::current_exception();
        }
        SetControlsDisabled(frozen);
        m_lineEvents = events;
        m_ready = ready;
    }
    if (m_lineCount > 0)
        cdsItem.First();
    DistributeExpenses();
    if (m_host)
        m_host->RefreshShellActions();
    // Rethrown just to reach its message. This happens after the wait scope has closed, so the
    // warning does not appear in the wait state.
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            QXUtils::ShowWarningInfo(MessageOf(e));
        }
    }
}

void TDocEntryDM::ExportLines()
{
    platform::ui::GridView* view = m_host ? m_host->LineView() : nullptr;
    if (m_accessLevel == 0 || !view)
        return;
    if (cdsItem.Active())
        PostChanges(cdsItem);
    const QXDllExport::WaitScope wait;
    // Guards are undone in reverse order: the rows are padded again while both flags are still
    // off, then the flags return, and the wait state ends last.
    const QScopedValueRollback<bool> ready(m_ready, false);
    const QScopedValueRollback<bool> events(m_lineEvents, false);
    const int rowAt = cdsItem.Active() ? cdsItem.RecNo() : 0;
    // Only the real lines are written: the view shows the trimmed rows (the
    // grid exports the rows its model holds).
    TrimItemRows();
    // Also runs when the user cancels the file choice, so the blank rows, the cursor and the shell
    // actions come back without an export too.
    struct Pad {
        TDocEntryDM& dm;
        int rowAt;
        ~Pad()
        {
            const bool frozen = dm.m_frozen;
            try {
                dm.SetControlsDisabled(true);
                dm.PadItemRows();
                if (rowAt > 0 && rowAt <= dm.cdsItem.RecordCount())
                    dm.cdsItem.SetRecNo(rowAt);
            } catch (const std::exception&) {
                // The export's own failure is the one to report.
            }
            dm.SetControlsDisabled(frozen);
            if (dm.m_host)
                dm.m_host->RefreshShellActions();
        }
    } pad{*this, rowAt};
    TChildBrowseForm::ExportChoice choice;
    if (!TChildBrowseForm::ChooseExportFile(m_host->HostWidget(), choice))
        return;
    TChildBrowseForm::ExportGridFile(*view, choice.fileName, choice.filterIndex, m_title);
}

// ------------------------------------------------------------------ processing fees

void TDocEntryDM::OpenFeePrices(ClientDataSet& rows, int customerID, const platform::DateTime& feeDate)
{
    // The fee day as an ISO date; rows dated on it count whatever their time.
    const QString dayAfter = feeDate.Date().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    rows.Close();
    rows.SetRemoteServer(QXDllExport::AppServer);
    rows.SetProviderName(QStringLiteral("QX_DMCustomerFeePrice"));
    // The order matters to UpdateLineProcessingFees, which takes the first row matching a property
    // value: the highest PartID wins, then the latest FeeDate. Of two prices for the same part
    // dated 1 January and 1 March, the March one is used.
    rows.SetCommandText(QStringLiteral("WHERE CustomerID=%1 AND FeeDate < '%2' "
                                       "ORDER BY PropID, PropValue, PartID DESC, FeeDate DESC, PropIndex")
                            .arg(customerID)
                            .arg(dayAfter));
    rows.Open();
}

namespace {

struct FeeRow {
    int propID;
    QString propValue;
    Decimal fee;
};

int PropertyCount()
{
    const ClientDataSet* init = QXDllExport::SysInitInfoData;
    const Field* f = init && init->Active() && !init->IsEmpty() ? init->FindField(QStringLiteral("PartPropCount")) : nullptr;
    // Kept between 0 and 10, and 0 when the system data is closed, empty or lacks the field. The
    // fee loop then makes no pass.
    return f ? std::clamp(f->AsInteger(), 0, 10) : 0;
}

} // namespace

// Works property by property, not line by line: the first pass resets FeePrice, the following ones
// add to it, and the last turns the sum into the line's price. Between those passes the lines are
// out of the header totals, so the loop has to reach the last property.
void TDocEntryDM::UpdateLineProcessingFees()
{
    const Field* customer = cdsEntry.Active() ? cdsEntry.FindField(QStringLiteral("CustomerID")) : nullptr;
    if (!CanEdit() || !customer || !HasRow(cdsEntry) || !cdsItem.Active())
        return;
    PostChanges(cdsItem);
    if (QXUtils::AskQuestion(QStringLiteral("是否按客户存货属性加工费设置更新单据行加工费？")) != 1)
        return;
    const int customerID = customer->AsInteger();
    // The fee date: the current line's order date where the lines have one,
    // else (and for a line without it) the document date.
    platform::DateTime feeDate = cdsEntry.FieldByName(QStringLiteral("DocDate")).AsDateTime();
    if (const Field* ordDate = cdsItem.FindField(QStringLiteral("OrdDate")); ordDate && HasRow(cdsItem) && !ordDate->IsNull())
        feeDate = ordDate->AsDateTime();
    const int rowAt = cdsItem.RecNo();
    {
        const QScopedValueRollback<bool> ready(m_ready, false);
        LineCommand frame(*this);
        m_lineEvents = false;
        try {
            std::vector<FeeRow> fees;
            {
                ClientDataSet rows(QStringLiteral("cdsFeePrice"));
                OpenFeePrices(rows, customerID, feeDate);
                for (rows.First(); !rows.Eof(); rows.Next())
                    fees.push_back({rows.FieldByName(QStringLiteral("PropID")).AsInteger(),
                                    rows.FieldByName(QStringLiteral("PropValue")).AsString(),
                                    Exact(rows.FindField(QStringLiteral("FeePrice")))});
            }
            const int count = PropertyCount();
            for (int i = 0; i < count; ++i) {
                const bool last = i == count - 1;
                const bool any = std::any_of(fees.begin(), fees.end(), [i](const FeeRow& f) { return f.propID == i; });
                // The first and last properties are never skipped, even without prices, because
                // they open and close the calculation. With 4 properties and prices for property 2
                // alone, passes 0, 2 and 3 run.
                if (!any && i > 0 && !last)
                    continue;
                const QString propField = PartLineRules::PropField(i);
                for (int row = 1; row <= m_lineCount; ++row) {
                    cdsItem.SetRecNo(row);
                    const Field* prop = cdsItem.FindField(propField);
                    const QString value = prop ? prop->AsString() : QString();
                    // Stays zero when no price matches the line's property value, so that property
                    // adds nothing.
                    Decimal fee;
                    for (const FeeRow& f : fees) {
                        if (f.propID == i && f.propValue == value) {
                            fee = f.fee;
                            break;
                        }
                    }
                    if (i == 0) {
                        // The line leaves the totals while it still holds its old amounts. A later
                        // pass would be too late, because the price is rewritten from here on.
                        RemoveLineFromTotals(false);
                        EnsureEdit(cdsItem);
                        PartLineRules::Store(cdsItem.FieldByName(QStringLiteral("FeePrice")), fee);
                    } else {
                        EnsureEdit(cdsItem);
                        Field& feePrice = cdsItem.FieldByName(QStringLiteral("FeePrice"));
                        PartLineRules::Store(feePrice, Exact(&feePrice) + fee);
                    }
                    if (last) {
                        Field& feePrice = cdsItem.FieldByName(QStringLiteral("FeePrice"));
                        // A fee of zero or less is stored as null.
                        if (Exact(&feePrice) <= Decimal())
                            feePrice.Clear();
                        // Fees of 1.50 and 0.25 make a FeePrice of 1.75; with an InfPrice of 20
                        // the price is 21.75, and a Qty of 10 gives an ItTotalFC of 217.50. The
                        // discount is cleared, as the price is now set directly.
                        const Decimal fixPrice = Exact(cdsItem.FindField(QStringLiteral("InfPrice"))) + Exact(&feePrice);
                        PartLineRules::Store(cdsItem.FieldByName(QStringLiteral("FixPrice")), fixPrice);
                        PartLineRules::Store(cdsItem.FieldByName(QStringLiteral("Price")), fixPrice);
                        cdsItem.FieldByName(QStringLiteral("DiscPrcnt")).Clear();
                        PartLineRules::Store(cdsItem.FieldByName(QStringLiteral("ItTotalFC")),
                                         LineImport::ProductToMillionths(fixPrice,
                                                                         Exact(cdsItem.FindField(QStringLiteral("Qty")))));
                        RecalcLine();
                        EnsureEdit(cdsItem);
                        cdsItem.Post();
                        AddLineToTotals(false);
                    }
                    PostChanges(cdsItem);
                }
            }
            CalcDocTotals();
            if (rowAt > 0 && rowAt <= m_lineCount)
                cdsItem.SetRecNo(rowAt);
        } catch (const std::exception& failure) {
            frame.Failed(failure, rowAt);
        }
    }
    // Runs after the frame has ended, since the fee shares depend on the new line totals and net
    // total.
    DistributeExpenses();
}

void TDocEntryDM::DistributeQtyByWeight()
{
    if (!CanEdit())
        return;
    // The current line is posted first so that EnterMultiQty, which does the actual work, starts
    // from stored values.
    PostChanges(cdsItem);
    EnterMultiQty();
}
