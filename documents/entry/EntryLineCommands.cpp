// The line commands of the entry modules, one unit for the stock bills
// (TBillEntryDM) and the trade documents (TDocEntryDM): insert, delete and
// copy lines (with the one-line copy), export the lines; for bills the
// pick lists of a partner's items, for trade documents also append a
// line, import lines, processing fees from the customer's fee prices, the
// quantity distribution and the line summary.
//
// Both keep the line dataset's rule: the first LineCount rows are real
// lines whose key and ItNum equal their row number, then blank rows. A
// line that changes leaves the header totals before and enters them again
// after its recomputation, so each line is counted into the totals once.
//
// What the two families do differently:
// - the frame of a row command (one runner, TEntryDM::RunLineCommand, over
//   the family's OpenLineFrame): a trade document runs each command that
//   rewrites lines in one LineCommand (documents/entry/DocLineFrame.h) and
//   a failure puts the lines, the header's totals and the line count back;
//   a bill holds the lines' controls (copy) or every dataset's (insert,
//   delete), cancels the current row's edit and shows the failure;
// - the copy of a line (LineCopyRule, BillLineCopy and TradeLineCopy
//   below): which references a copied line leaves empty, and whether it is
//   open in full again (a trade line: open quantity and sums from its own,
//   every processed quantity 0);
// - a bill keeps its line copy by field name (KeepLineCopy), a trade
//   document in the one-row buffer cdsLineBuffer by field position;
// - an amendment (trade documents) keeps its approved lines: no insert
//   or delete before them, copies go behind the lines.
#include "documents/entry/BillEntryDM.h"
#include "documents/entry/DocEntryDM.h"
#include "documents/entry/DocLineFrame.h"

#include "client/QXListDataDM.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryLineTools.h"
#include "documents/entry/EntryFormBase.h"
#include "documents/entry/LineImport.h"
#include "framework/QXBrowseForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/DataRowImportForm.h"
#include "framework/common/doctools/DocSetupForm.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelPartGForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QScopedValueRollback>
#include <memory>
#include <optional>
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

// The key of a trade document line: its row number, as ItNum.
const QString LineKey = QStringLiteral("DocIt");

void SetNull(ClientDataSet& line, const std::vector<const char*>& fields)
{
    for (const char* name : fields) {
        if (Field* f = line.FindField(QLatin1String(name)))
            f->Clear();
    }
}

void Warn(const std::exception& failure)
{
    QXUtils::ShowWarningInfo(MessageOf(failure));
}

// ------------------------------------------------------------------ the copy of a line

// A copied line is a new line: it refers to no source or target document.
struct LineCopyRule {
    // Field groups left empty, each only when the line has the group's
    // first field (then every field of it the line has).
    std::vector<std::vector<const char*>> cleared;
    // Open in full again: OpenQty, OpenSum and OpenSumFC from Qty, ItTotal
    // and ItTotalFC (when the line has OpenQty), every processed quantity 0.
    bool reopened;
};

const LineCopyRule BillLineCopy{{{"TargetType", "TargetEntry", "TargetIt", "TargetRef"},
                                 {"BaseTypeWH"},
                                 {"BaseType", "BaseEntry", "BaseIt", "BaseRef"},
                                 {"WaitQty"},
                                 {"FreeQty"},
                                 {"WastageQty"},
                                 {"WastageCost"},
                                 {"DistrbSum", "DistrbSumFC"}},
                                false};

const LineCopyRule TradeLineCopy{{{"TargetType", "TargetEntry", "TargetIt", "TargetRef"},
                                  {"BaseTypeWH"},
                                  {"BaseType", "BaseEntry", "BaseIt", "BaseRef"},
                                  {"WaitQty"},
                                  {"FreeQty", "WastageQty", "WastageCost"},
                                  {"DistrbSum"},
                                  {"DistrbSumFC"},
                                  {"MakeEnterRate"}},
                                 true};

// The references of a copied line cleared by its rule, its status "0".
void ClearCopiedLine(ClientDataSet& line, const LineCopyRule& rule)
{
    for (const std::vector<const char*>& group : rule.cleared) {
        if (line.FindField(QLatin1String(group.front())))
            SetNull(line, group);
    }
    if (Field* status = line.FindField(QStringLiteral("ItStatus")))
        status->SetAsString(QStringLiteral("0"));
    if (!rule.reopened)
        return;
    if (Field* open = line.FindField(QStringLiteral("OpenQty"))) {
        open->SetValue(line.FieldByName(QStringLiteral("Qty")).Value());
        for (auto [to, from] : {std::pair{"OpenSum", "ItTotal"}, std::pair{"OpenSumFC", "ItTotalFC"}}) {
            Field* t = line.FindField(QLatin1String(to));
            const Field* f = line.FindField(QLatin1String(from));
            if (t && f)
                t->SetValue(f->Value());
        }
    }
    for (const char* name : {"DeliveryQty", "DeliveryPack", "InvoiceQty", "InvoicePack", "ReturnPack", "ReturnQty",
                             "AllocatedQty", "InOrder", "OpenInto", "OpenOut", "ReceivePack", "ReceiveQty", "MakePackQty",
                             "MakeQty", "MakePackEnter", "MakeEnter", "PurQty", "OpenPurQty"}) {
        if (Field* f = line.FindField(QLatin1String(name)))
            f->SetAsInteger(0);
    }
}

// The lines of the view into a file the user chooses (nothing when the
// choice is cancelled); the grid writes the rows its model holds.
void ExportLineFile(QWidget* owner, platform::ui::GridView& view, const QString& title)
{
    TChildBrowseForm::ExportChoice choice;
    if (!TChildBrowseForm::ChooseExportFile(owner, choice))
        return;
    TChildBrowseForm::ExportGridFile(view, choice.fileName, choice.filterIndex, title);
}

// ------------------------------------------------------------------ the bill's partner pick lists

// The side of a multi-selection: the header's partner field, the source
// table and the session table the picker's list reads.
struct PartnerPick {
    const char* idField;
    const char* table;
    const char* sessionTable;
};

constexpr PartnerPick SupplierPick{"SupplierID", "T0360010", "#TSuppMarque"};
constexpr PartnerPick CustomerPick{"CustomerID", "T0360020", "#TCustMarque"};

} // namespace

// ------------------------------------------------------------------ the row command frame

void TEntryDM::RunLineCommand(bool wholeDocument, const std::function<void(int row)>& body,
                              const std::function<void(int row)>& settle, const std::function<void(int row)>& afterPad)
{
    const std::unique_ptr<LineFrame> frame = OpenLineFrame(wholeDocument);
    const int row = frame->row;
    if (afterPad)
        frame->afterPad = [&afterPad, row] { afterPad(row); };
    try {
        body(row);
    } catch (const std::exception& failure) {
        frame->Failed(failure);
    }
    if (settle)
        settle(row);
    frame->Close();
}

// ------------------------------------------------------------------ the bill: rows

bool TBillEntryDM::OnRealLine() const
{
    return cdsItem.Active() && !cdsItem.IsEmpty() && cdsItem.RecNo() >= 1 && cdsItem.RecNo() <= m_lineCount;
}

bool TBillEntryDM::RowCommandAllowed() const
{
    return m_accessLevel != 0 && cdsItem.Active() && m_stateCode == 1 && OnRealLine();
}

std::unique_ptr<TEntryDM::LineFrame> TBillEntryDM::OpenLineFrame(bool wholeDocument)
{
    struct BillLineFrame final : LineFrame {
        BillLineFrame(TBillEntryDM& module, bool whole) : dm(module), wholeDocument(whole)
        {
            PostChanges(dm.cdsItem);
            wait.emplace();
            Bracket(true);
            row = dm.cdsItem.RecNo();
            dm.TrimItemRows();
        }
        void Bracket(bool begin)
        {
            if (wholeDocument)
                dm.BeginEndUpdate(begin);
            else
                dm.BeginEndItemUpdate(begin);
        }
        void Failed(const std::exception& failure) override
        {
            if (dm.cdsItem.State() != platform::dsBrowse)
                dm.cdsItem.Cancel();
            Warn(failure);
        }
        void Close() override
        {
            dm.RefreshItemView();
            if (afterPad)
                afterPad();
            Bracket(false);
        }
        TBillEntryDM& dm;
        const bool wholeDocument;
        std::optional<QXDllExport::WaitScope> wait;
    };
    return std::make_unique<BillLineFrame>(*this, wholeDocument);
}

void TBillEntryDM::InsertLine()
{
    if (!RowCommandAllowed())
        return;
    RunLineCommand(true, [this](int r) { EntryLineTools::InsertBlankLine(cdsItem, LineKeyField, m_lineCount, r); });
    if (m_form) {
        m_form->UpdateShellActions();
        m_form->FocusColumn(FocusField);
    }
}

void TBillEntryDM::DeleteLine()
{
    if (m_lineCount <= 0 || !RowCommandAllowed())
        return;
    const auto body = [this](int r) {
        cdsItem.SetRecNo(r);
        BeforeDeleteLine();
        cdsItem.Delete();
        --m_lineCount;
        EntryLineTools::RenumberFrom(cdsItem, LineKeyField, r);
        AfterDeleteLine();
    };
    // Back on the row, or on the entry row in full entry mode; else the last.
    const auto place = [this](int r) {
        const bool entryMode = m_form && m_form->EditMode() == 3;
        if (r > 0 && (r <= m_lineCount || (entryMode && r == m_lineCount + 1)) && r <= cdsItem.RecordCount())
            cdsItem.SetRecNo(r);
        else
            cdsItem.Last();
        if (m_form && cdsItem.RecNo() == m_lineCount + 1)
            m_form->FocusColumn(FocusField);
    };
    RunLineCommand(true, body, {}, place);
    if (m_form) {
        m_form->FocusPartCodeColumn();
        m_form->UpdateShellActions();
    }
}

void TBillEntryDM::CopyLine()
{
    if (!RowCommandAllowed())
        return;
    const auto body = [this](int r) {
        cdsItem.SetRecNo(r);
        KeepLineCopy();
        EntryLineTools::ShiftLinesDown(cdsItem, LineKeyField, m_lineCount, r + 1, false);
        if (r < cdsItem.RecordCount()) {
            cdsItem.SetRecNo(r + 1);
            cdsItem.Insert();
        } else {
            cdsItem.Append();
        }
        PasteLineCopy();
        EntryLineTools::NumberLine(cdsItem, LineKeyField, r + 1);
        cdsItem.Post();
        cdsItem.SetRecNo(r + 1);
        CalcLineAmounts();
        if (cdsItem.State() != platform::dsBrowse)
            cdsItem.Post();
        AddLineTotal();
        ++m_lineCount;
    };
    // On the copy, also after a failure when that row is there.
    const auto settle = [this](int r) {
        if (r + 1 <= cdsItem.RecordCount())
            cdsItem.SetRecNo(r + 1);
    };
    RunLineCommand(false, body, settle);
    if (m_form)
        m_form->UpdateShellActions();
}

void TBillEntryDM::KeepLineCopy()
{
    m_lineCopy.clear();
    m_lineCopyFields.clear();
    if (!cdsItem.Active() || cdsItem.IsEmpty())
        return;
    for (int i = 0; i < cdsItem.FieldCount(); ++i) {
        const Field& f = cdsItem.Fields(i);
        if (f.ReadOnly())
            continue;
        m_lineCopyFields.append(f.FieldName());
        m_lineCopy.append(f.Value());
    }
}

void TBillEntryDM::PasteLineCopy()
{
    if (m_lineCopyFields.isEmpty() || !cdsItem.Active())
        return;
    EnsureEdit(cdsItem);
    for (int i = 0; i < m_lineCopyFields.size(); ++i) {
        if (Field* f = cdsItem.FindField(m_lineCopyFields.at(i)))
            f->SetValue(m_lineCopy.at(i));
    }
    ClearCopiedLine(cdsItem, BillLineCopy);
}

// ------------------------------------------------------------------ the bill: export

void TBillEntryDM::ExportLines()
{
    if (m_accessLevel == 0)
        return;
    platform::ui::GridView* view = m_form ? m_form->ItemView() : nullptr;
    if (!view)
        return;
    if (cdsItem.Active())
        PostChanges(cdsItem);
    const QXDllExport::WaitScope wait;
    FieldGuard = false;
    LineEventGuard = false;
    const int rowAt = cdsItem.Active() ? cdsItem.RecNo() : 0;
    struct Finish {
        TBillEntryDM& dm;
        int rowAt;
        ~Finish()
        {
            dm.BeginEndUpdate(true);
            try {
                if (dm.cdsItem.Active()) {
                    dm.RefreshItemView();
                    if (rowAt > 0 && rowAt <= dm.cdsItem.RecordCount())
                        dm.cdsItem.SetRecNo(rowAt);
                }
            } catch (const std::exception&) {
                // The export's own failure is the one to report.
            }
            dm.BeginEndUpdate(false);
            try {
                if (dm.m_form)
                    dm.m_form->UpdateShellActions();
            } catch (const std::exception&) {
            }
            dm.FieldGuard = true;
            dm.LineEventGuard = true;
        }
    } finish{*this, rowAt};

    // Only the bill's lines are written: the blank rows go first, and the
    // view shows the trimmed rows again before the file is chosen (the grid
    // exports the rows its model holds).
    if (cdsItem.Active()) {
        BeginEndUpdate(true);
        struct Close {
            TBillEntryDM& dm;
            ~Close() { dm.BeginEndUpdate(false); }
        } close{*this};
        TrimItemRows();
    }
    ExportLineFile(m_form, *view, m_title);
}

// ------------------------------------------------------------------ the bill: a partner's items picked

void TBillEntryDM::PickSupplierItems()
{
    PickPartnerItems(false);
}

void TBillEntryDM::PickCustomerItems()
{
    PickPartnerItems(true);
}

void TBillEntryDM::PickPartnerItems(bool customer)
{
    if (!CanEditLines())
        return;
    PostChanges(cdsItem);
    const PartnerPick& side = customer ? CustomerPick : SupplierPick;
    const Field* partner = cdsEntry.FindField(QLatin1String(side.idField));
    if (!partner || !HasRow(cdsEntry) || partner->AsInteger() <= 0 || !m_form)
        return;
    TSelPartGForm* picker = nullptr;
    if (customer) {
        if (!m_custPartsPicker)
            m_custPartsPicker = TQXCustomForm::Create<TSelCustPartGForm>(m_form);
        picker = m_custPartsPicker;
    } else {
        if (!m_suppPartsPicker)
            m_suppPartsPicker = TQXCustomForm::Create<TSelSuppPartGForm>(m_form);
        picker = m_suppPartsPicker;
    }
    picker->TemplateView = m_form->ItemView();
    // The partner's distinct items in the session table the picker reads;
    // the id enters as a number.
    const QString table = QLatin1String(side.sessionTable);
    const QString idField = QLatin1String(side.idField);
    QXDllExport::ExecuteBatch(
        QStringLiteral("IF object_id('tempdb..%1') is not null DROP TABLE %1\n").arg(table) +
        QStringLiteral("SELECT %1, PartID INTO %2 FROM %3 WHERE %1 = %4 GROUP BY %1, PartID ")
            .arg(idField, table, QLatin1String(side.table))
            .arg(partner->AsInteger()));
    if (picker->exec() != QDialog::Accepted)
        return;
    TakePickedItems(*picker->cdsData);
}

void TBillEntryDM::TakePickedItems(ClientDataSet& rows)
{
    const QXDllExport::WaitScope wait;
    // Back to a line the cursor was on; from a blank row to the first line.
    const LineBatch batch(*this, cdsItem.RecNo() <= m_lineCount ? cdsItem.RecNo() : 0);

    TrimItemRows();
    const Field* mark = rows.FindField(QStringLiteral("SelTag"));
    if (mark && rows.Active()) {
        EntryData::ForEachRow(rows, [&] {
            if (mark->IsNull() || !mark->AsBoolean())
                return;
            AppendItemLine(rows.FieldByName(QStringLiteral("PartID")).AsInteger(), [this](int id) { OpenSalesItem(id); });
            cdsItem.FieldByName(QStringLiteral("PartCode")).SetValue(rows.FieldByName(QStringLiteral("PartCode")).Value());
            cdsItem.FieldByName(QStringLiteral("ItDesc")).SetValue(rows.FieldByName(QStringLiteral("PartDesc")).Value());
            cdsItem.Post();
            CalcLineAmounts();
            AddLineTotal();
            ++m_lineCount;
        });
    }
    if (m_lineCount > 0)
        cdsItem.First();
}

// ------------------------------------------------------------------ the trade document: rows

bool TDocEntryDM::CanEditLines()
{
    return CanEdit() && m_accessLevel != 0 && cdsItem.Active() && HasRow(cdsItem) && cdsItem.RecNo() <= m_lineCount;
}

void TDocEntryDM::AppendLine()
{
    if (!CanEdit() || m_accessLevel == 0)
        return;
    PostChanges(cdsItem);
    if (m_stateCode != 1 || !cdsItem.Active()) {
        QXDllExport::ShellWarning(QStringLiteral("不能添加行记录。"));
        return;
    }
    const QScopedValueRollback<bool> events(m_lineEvents, false);
    if (cdsItem.RecordCount() <= m_lineCount)
        PadItemRows();
    if (cdsItem.RecordCount() > m_lineCount)
        cdsItem.SetRecNo(m_lineCount + 1);
}

std::unique_ptr<TEntryDM::LineFrame> TDocEntryDM::OpenLineFrame(bool wholeDocument)
{
    (void)wholeDocument;
    struct TradeLineFrame final : LineFrame {
        explicit TradeLineFrame(TDocEntryDM& dm) : startRow(dm.cdsItem.RecNo()), command(dm) { row = startRow; }
        void Failed(const std::exception& failure) override { command.Failed(failure, row); }
        // The rows are padded and the controls released when the frame goes
        // (also when a step after the body failed).
        void Close() override { command.afterPad = afterPad; }
        const int startRow;
        LineCommand command;
    };
    return std::make_unique<TradeLineFrame>(*this);
}

void TDocEntryDM::InsertLine()
{
    if (!CanEditLines())
        return;
    const int r = cdsItem.RecNo();
    if (Amendment && r <= ApprovedLines)
        throw platform::Error(QStringLiteral("不可以在变更凭证原行数前插入行！"));
    RunLineCommand(true, [this](int row) { EntryLineTools::InsertBlankLine(cdsItem, LineKey, m_lineCount, row); });
}

void TDocEntryDM::DeleteLine()
{
    if (!CanEditLines() || m_lineCount <= 0)
        return;
    const int r = cdsItem.RecNo();
    if (Amendment && r <= ApprovedLines)
        throw platform::Error(QStringLiteral("变更凭证不可以删除已审核行！"));
    RunLineCommand(true, [this](int row) {
        cdsItem.SetRecNo(row);
        // A line with an item leaves the totals with it.
        if (const Field* part = cdsItem.FindField(QStringLiteral("PartID")); part && part->AsInteger() > 0)
            RemoveLineFromTotals();
        const QScopedValueRollback<bool> left(m_lineLeftTotals, true);
        cdsItem.Delete();
        --m_lineCount;
        EntryLineTools::RenumberFrom(cdsItem, LineKey, row);
        if (row <= cdsItem.RecordCount())
            cdsItem.SetRecNo(row);
    });
    DistributeExpenses();
    if (m_host)
        m_host->FocusFirstInput();
}

void TDocEntryDM::CopyLine()
{
    if (!CanEditLines())
        return;
    RunLineCommand(true, [this](int r) {
        cdsItem.SetRecNo(r);
        CopyLineToBuffer();
        const int at = Amendment ? m_lineCount + 1 : r + 1;
        if (Amendment) {
            cdsItem.Append();
        } else {
            EntryLineTools::ShiftLinesDown(cdsItem, LineKey, m_lineCount, r + 1, false);
            if (r + 1 <= cdsItem.RecordCount()) {
                cdsItem.SetRecNo(r + 1);
                cdsItem.Insert();
            } else {
                cdsItem.Append();
            }
        }
        PasteLineFromBuffer();
        EntryLineTools::NumberLine(cdsItem, LineKey, at);
        cdsItem.Post();
        cdsItem.SetRecNo(at);
        // Counted first: a row behind the lines does not enter the totals.
        ++m_lineCount;
        RecalcLine();
        PostChanges(cdsItem);
        AddLineToTotals();
        DistributeExpenses();
        cdsItem.SetRecNo(at);
    });
}

void TDocEntryDM::CopyLineToBuffer()
{
    if (!HasRow(cdsItem))
        return;
    const int row = cdsItem.RecNo();
    if (!cdsLineBuffer.Active())
        cdsLineBuffer.SetData(cdsItem.Data());
    cdsItem.SetRecNo(row);
    cdsLineBuffer.EmptyDataSet();
    cdsLineBuffer.Append();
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
    EnsureEdit(line);
    const int count = std::min(line.FieldCount(), cdsLineBuffer.FieldCount());
    for (int i = 0; i < count; ++i) {
        Field& to = line.Fields(i);
        if (!to.ReadOnly())
            to.SetValue(cdsLineBuffer.Fields(i).Value());
    }
    ClearCopiedLine(line, TradeLineCopy);
}

// ------------------------------------------------------------------ the trade document: import and export

void TDocEntryDM::ImportLines()
{
    if (!CanEdit() || !cdsItem.Active())
        return;
    PostChanges(cdsItem);
    if (!m_importForm) {
        m_importForm = TQXCustomForm::Create<TDataRowImportForm>(m_host ? m_host->HostWidget() : nullptr);
        QObject::connect(this, &QObject::destroyed, [form = m_importForm] { delete form.data(); });
    }
    m_importForm->SetReferenceGridView(m_host ? m_host->LineView() : nullptr);
    // An amendment keeps its approved lines.
    m_importForm->ckClearAll->setVisible(!Amendment);
    if (m_importForm->exec() != QDialog::Accepted)
        return;
    TakeImportedLines(*m_importForm->cdsData, !Amendment && m_importForm->ckClearAll->isChecked(),
                      m_importForm->ckPrice->isChecked());
}

void TDocEntryDM::TakeImportedLines(ClientDataSet& rows, bool clearAll, bool takePrices)
{
    PostChanges(cdsItem);
    std::exception_ptr failure;
    {
        const QXDllExport::WaitScope wait;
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
            m_lineEvents = false;
            for (rows.First(); !rows.Eof(); rows.Next()) {
                const int partID = rows.FieldByName(QStringLiteral("PartID")).AsInteger();
                cdsItem.Last();
                cdsItem.Append();
                if (Field* num = cdsItem.FindField(QStringLiteral("ItNum")))
                    num->SetAsInteger(m_lineCount + 1);
                cdsItem.FieldByName(QStringLiteral("PartID")).SetAsInteger(partID);
                if (sales) {
                    OpenSalesItem(partID, QString());
                } else {
                    const Field* plant = cdsItem.FindField(QStringLiteral("FTCode"));
                    OpenBuyItem(partID, plant ? plant->AsString() : QXDllExport::SysValues.FTCode);
                }
                ItemChanged();
                EnsureEdit(cdsItem);
                LineImport::TakeRow(cdsItem, &cdsEntry, rows, options);
                cdsItem.Post();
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
    const QScopedValueRollback<bool> ready(m_ready, false);
    const QScopedValueRollback<bool> events(m_lineEvents, false);
    const int rowAt = cdsItem.Active() ? cdsItem.RecNo() : 0;
    // Only the real lines are written: the view shows the trimmed rows (the
    // grid exports the rows its model holds).
    TrimItemRows();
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
    ExportLineFile(m_host->HostWidget(), *view, m_title);
}

// ------------------------------------------------------------------ the trade document: processing fees

void TDocEntryDM::OpenFeePrices(ClientDataSet& rows, int customerID, const platform::DateTime& feeDate)
{
    // The fee day as an ISO date; rows dated on it count whatever their time.
    const QString dayAfter = feeDate.Date().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    rows.Close();
    rows.SetRemoteServer(QXDllExport::AppServer);
    rows.SetProviderName(QStringLiteral("QX_DMCustomerFeePrice"));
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
    return f ? std::clamp(f->AsInteger(), 0, 10) : 0;
}

} // namespace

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
                if (!any && i > 0 && !last)
                    continue;
                const QString propField = PartLineRules::PropField(i);
                for (int row = 1; row <= m_lineCount; ++row) {
                    cdsItem.SetRecNo(row);
                    const Field* prop = cdsItem.FindField(propField);
                    const QString value = prop ? prop->AsString() : QString();
                    Decimal fee;
                    for (const FeeRow& f : fees) {
                        if (f.propID == i && f.propValue == value) {
                            fee = f.fee;
                            break;
                        }
                    }
                    if (i == 0) {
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
                        if (Exact(&feePrice) <= Decimal())
                            feePrice.Clear();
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
    DistributeExpenses();
}

void TDocEntryDM::DistributeQtyByWeight()
{
    if (!CanEdit())
        return;
    PostChanges(cdsItem);
    EnterMultiQty();
}

// ------------------------------------------------------------------ the trade document: line summary

void TDocEntryDM::BuildLineSummary()
{
    const QXDllExport::WaitScope wait;
    const QScopedValueRollback<bool> ready(m_ready, false);
    const QScopedValueRollback<bool> events(m_lineEvents, false);
    const QScopedValueRollback<bool> loading(m_loading, true);
    const int lineRow = cdsItem.Active() ? cdsItem.RecNo() : -1;
    for (ClientDataSet* ds : std::as_const(m_registered))
        ds->DisableControls();
    cdsSum.DisableControls();
    const auto finish = [this, lineRow] {
        if (cdsItem.Active() && lineRow > 0 && lineRow <= cdsItem.RecordCount())
            cdsItem.SetRecNo(lineRow);
        if (m_host) {
            try {
                m_host->RefreshShellActions();
            } catch (const std::exception&) {
                // The summary's own failure is the one to report.
            }
        }
        if (cdsSum.ControlsDisabled())
            cdsSum.EnableControls();
        for (ClientDataSet* ds : std::as_const(m_registered)) {
            if (ds->ControlsDisabled())
                ds->EnableControls();
        }
    };
    try {
        // The layout file beside the line layout of the form's line view;
        // without a form that of line view 0.
        QString path = m_host ? m_host->SummaryLayoutPath() : QString();
        if (!m_host) {
            const QString layout =
                TEntryFormBase::ColumnLayoutPath(QXFrame::GetInstallPath(), QXDllExport::SysValues.Language, m_objType, 0);
            path = layout.isEmpty() ? QString() : TDocSetupForm::SetupFileName(layout);
        }
        EntryLineTools::SummarizeLines(cdsItem, cdsSum, cdsSumFormat, path, m_lineCount, QStringLiteral("DocEntry"),
                                     m_host ? m_host->SummaryView() : nullptr);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}
