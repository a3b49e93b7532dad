// TInvMovementDM: the transfer's lines, destinations, demand lines, checks
// and save flags.

#include "modules/stocktransfer/InvMovementDM.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "documents/stock/StockKindDM.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelWHForm.h"
#include "platform/core/Decimal.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

using EntryData::CopyIf;
using EntryData::EnsureEdit;
using EntryData::HasRow;
using EntryData::SetIf;
// Holds the rules of a stock transfer: every line needs a destination plant and warehouse, and the
// header's MFtTag tells whether some line leaves the source plant. Lines start with the source
// plant as destination, and are then changed by the user, by a new document type or by demand rows
// that bring their own. Validate checks the lines, and cdsEntryBeforeApplyUpdates settles the
// header flag and the batch and serial flags just before the save. The methods work on the current
// row of cdsItem, so those that walk the lines move its cursor.
const auto& Text = EntryData::TextOf;

struct TransferKind {
    int objType = TInvMovementDM::ObjType;
    QString headerProvider = QStringLiteral("QX_INVDocMovement");
    QString lineProvider = QStringLiteral("QX_INVDocMovementIt");
    // No batch or serial records unless an approval moves the stock.
    QString bearing = QStringLiteral("-");
};

// One shared instance that lasts for the rest of the program, so the reference handed to Wire does
// not dangle.
const TransferKind& Kind()
{
    static const TransferKind kind;
    return kind;
}

} // namespace

TInvMovementDM::TInvMovementDM(QObject* owner) : TInvEntryDM(owner, ObjType)
{
    StockKindDM::Wire(*this, Kind());
    // The type "02" is never offered.
    EntryData::Reopen(cdsDocType, QStringLiteral("WHERE ObjType = %1 AND DocType <> '02'").arg(ObjType));
}

TInvMovementDM::~TInvMovementDM()
{
    // The pickers are made on first use, so either pointer may still be null here, which delete
    // accepts.
    delete m_warehousePicker;
    delete m_demandPicker;
}

void TInvMovementDM::EntryAfterInsert()
{
    TInvEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    EnsureEdit(e);
    SetIf(e, "UpdInvntry", Variant(QStringLiteral("0")));
    SetIf(e, "UpdOpening", Variant(QStringLiteral("0")));
    // Read again at save time: with ImmStocks off, cdsEntryBeforeApplyUpdates writes no batch or
    // serial records.
    SetIf(e, "ImmStocks", Variant(true));
    SetIf(e, "MFtTag", Variant(false));
    e.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(QStringLiteral("存货调拨"));
    // Post puts the defaults into the record, and Edit reopens it at once so that the user can go
    // on filling in the header.
    e.Post();
    e.Edit();
    m_crossPlant = false;
}

// ------------------------------------------------------------------ lines

void TInvMovementDM::ItemChanged()
{
    TInvEntryDM::ItemChanged();
    ClientDataSet& line = cdsItem;
    // A row without a part gets no defaults; this also covers an empty line set.
    const Field* part = HasRow(line) ? line.FindField(QStringLiteral("PartID")) : nullptr;
    if (!part || part->IsNull())
        return;
    EnsureEdit(line);
    // A newly chosen part is taken to stay in the source plant and not to come from demand.
    // TakeDemand sets both fields otherwise for its rows.
    SetIf(line, "ToFTCode", Variant(Text(cdsEntry, "FTCode")));
    SetIf(line, "FromMRP", Variant(false));
}

void TInvMovementDM::EnterEditState(const QString& docType)
{
    // While a bill loads, the type changes without the user's doing; going on would overwrite the
    // stored destinations.
    if (Loading || !CanEditLines())
        return;
    TInvEntryDM::EnterEditState(docType);
    if (docType == QLatin1String("02") || m_lineCount <= 0)
        return;
    const QString plant = Text(cdsEntry, "FTCode");
    EditEachLine([&] {
        ClientDataSet& line = cdsItem;
        // A line already bound for the source plant keeps its warehouse. With source plant "01", a
        // line to "02" becomes "01" and loses its warehouse, which belonged to "02", while a line
        // to "01" is left alone.
        if (Text(line, "ToFTCode") == plant)
            return;
        SetIf(line, "ToFTCode", Variant(plant));
        SetIf(line, "ToWHCode", Variant::Null());
        SetIf(line, "ToWHName", Variant::Null());
    });
}

QString TInvMovementDM::TargetWarehouseCondition(const QString& toPlant, const QString& sourceWarehouse)
{
    // Leaves out the source warehouse, so that a line cannot be sent to where it already lies. For
    // plant "02" and source warehouse "W1" the picker gets FTCode = '02' AND WHCode <> 'W1'.
    return QStringLiteral("FTCode = %1 AND WHCode <> %2").arg(EntryData::Quoted(toPlant), EntryData::Quoted(sourceWarehouse));
}

void TInvMovementDM::PickTargetWarehouse()
{
    if (!CanEditLines() || !HasRow(cdsItem))
        return;
    const QString toPlant = Text(cdsItem, "ToFTCode");
    if (toPlant.isEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("请选择目标场所!"));
        return;
    }
    if (!m_warehousePicker)
        m_warehousePicker = TQXCustomForm::Create<TSelWHForm>(m_form);
    // The picker is kept between calls, so the condition must be set each time; the line's plant
    // or the header's warehouse may have changed since.
    m_warehousePicker->SetFixedWhere(TargetWarehouseCondition(toPlant, Text(cdsEntry, "WHCode")));
    if (m_warehousePicker->exec() == QDialog::Accepted)
        TakeTargetWarehouse(m_warehousePicker->WHCode, m_warehousePicker->WHName);
}

void TInvMovementDM::TakeTargetWarehouse(const QString& code, const QString& name)
{
    if (!HasRow(cdsItem))
        return;
    EnsureEdit(cdsItem);
    SetIf(cdsItem, "ToWHCode", Variant(code));
    SetIf(cdsItem, "ToWHName", Variant(name));
    // Posts the row, unlike ClearTargetWarehouse, because the choice is complete once the code and
    // name are both in.
    EntryData::PostIf(cdsItem);
}

void TInvMovementDM::ClearTargetWarehouse()
{
    if (!CanEditLines() || !HasRow(cdsItem))
        return;
    // The row is left in edit: the form calls this from the change event of ToFTCode, while the
    // user is still working on the line.
    EnsureEdit(cdsItem);
    SetIf(cdsItem, "ToWHCode", Variant::Null());
    SetIf(cdsItem, "ToWHName", Variant::Null());
}

// ------------------------------------------------------------------ demand

QString TInvMovementDM::DemandCondition(const QString& plant)
{
    // Takes demand of the kind 'M' whose SFTCode is the bill's plant, leaving out the states 'A'
    // and 'C'. The demand's own FTCode is the plant that receives, and becomes the line's
    // destination in TakeDemand.
    return QStringLiteral("ItStatus NOT IN ('A', 'C') AND SFTCode = %1 AND ToCase = 'M'").arg(EntryData::Quoted(plant));
}

TSelMRPForm* TInvMovementDM::DemandPicker()
{
    if (!m_demandPicker)
        m_demandPicker = TQXCustomForm::Create<TSelMRPForm>(m_form);
    return m_demandPicker;
}

void TInvMovementDM::PickTransferDemand()
{
    // Posts header entries still being edited before the plant is read, then goes back to edit. A
    // header that is merely being browsed is left as it is.
    if (cdsEntry.State() == platform::dsEdit || cdsEntry.State() == platform::dsInsert) {
        cdsEntry.Post();
        cdsEntry.Edit();
    }
    const QString plant = Text(cdsEntry, "FTCode");
    TSelMRPForm* picker = DemandPicker();
    picker->SetPlant(plant);
    picker->SetFixedWhere(DemandCondition(plant));
    if (picker->exec() != QDialog::Accepted)
        return;
    TakeDemand(*picker->cdsData, picker->SelectedDemands());
}

void TInvMovementDM::TakeDemand(ClientDataSet& demand, const QList<int>& demIDs)
{
    // This test must come before the lines are cleared, so that an empty selection leaves the bill
    // as it was.
    if (demIDs.isEmpty() || !demand.Active())
        return;
    // The picked rows replace the present lines; they are not added to them.
    ClearAllLines(false);
    const auto& sys = QXDllExport::SysValues;
    AppendPickedLines(demand, "DemID", demIDs, "PartID", [this, &sys](ClientDataSet& row) {
        ClientDataSet& line = cdsItem;
        for (const char* name : {"PartCode", "ItDesc", "UMCode", "UMName"})
            CopyIf(line, row, name);
        // All three quantities start from what is still open on the demand: with 24 open, the line
        // moves 24 and has 24 yet to leave and 24 yet to arrive.
        const Variant qty = row.FieldByName(QStringLiteral("OpenQty")).Value();
        for (const char* name : {"Qty", "OpenQty", "OpenStocks"})
            SetIf(line, name, qty);
        SetIf(line, "FromMRP", Variant(true));
        // Keeps the demand's key on the line, which links the transfer back to the row it serves.
        SetIf(line, "BaseIt", row.FieldByName(QStringLiteral("DemID")).Value());
        SetIf(line, "ToFTCode", row.FieldByName(QStringLiteral("FTCode")).Value());
        // The plant's average price (per plant unit FTUM) for one line unit.
        if (HasRow(cdsPublic) && !Text(cdsPublic, "InvUM").isEmpty()) {
            const int partID = line.FieldByName(QStringLiteral("PartID")).AsInteger();
            // Example: at an average of 2.50 a piece and a line unit of a box of 12, the factor is
            // 12 and the price 30.00. Rounding comes after the multiplication, so the error of a
            // rounded unit price is not multiplied.
            const Decimal perLineUnit = Decimal::FromDouble(
                QXDllExport::ConvertUnitQty(partID, Text(line, "UMCode"), Text(cdsPublic, "FTUM"), 1));
            PartLineRules::StoreOrNull(line.FieldByName(QStringLiteral("Price")),
                                       (EntryData::ExactOf(cdsPublic, "FTAvgPrice") * perLineUnit).Round(sys.CurDigit));
        }
        SetIf(line, "ItCur", Variant(sys.SysCur));
        SetIf(line, "ExchRate", Variant(1.0));
        SetIf(line, "DeciDigit", Variant(sys.CurDigit));
        SetIf(line, "FormatStr", Variant(sys.CurFormat));
    });
}

// ------------------------------------------------------------------ checks and save

bool TInvMovementDM::LinesCrossPlant()
{
    ClientDataSet& line = cdsItem;
    const QString plant = Text(cdsEntry, "FTCode");
    const int at = line.RecNo();
    bool cross = false;
    // Stops at the first line that leaves the plant. With source plant "01" and lines to "01",
    // "02" and "01", row 2 settles it and row 3 is not read.
    for (int row = 1; !cross && row <= m_lineCount && row <= line.RecordCount(); ++row) {
        line.SetRecNo(row);
        cross = Text(line, "ToFTCode") != plant;
    }
    // Puts the cursor back on the user's row; on an empty set there is no such row and nothing is
    // moved.
    if (at > 0 && at <= line.RecordCount())
        line.SetRecNo(at);
    return cross;
}

bool TInvMovementDM::Validate()
{
    ClientDataSet& line = cdsItem;
    m_crossPlant = false;
    if (m_lineCount <= 0) {
        QXUtils::ShowInformation(QStringLiteral("没有输入凭证行数据！"));
        return TInvEntryDM::Validate();
    }
    // Row moves follow, so a line still in edit is posted first and its latest values are the ones
    // checked.
    EntryData::PostIf(line);
    const QString item = ItemWord();
    const QString plant = Text(cdsEntry, "FTCode");
    for (int row = 1; row <= m_lineCount && row <= line.RecordCount(); ++row) {
        line.SetRecNo(row);
        QString failure;
        if (Text(line, "ItDesc").trimmed().isEmpty())
            failure = QStringLiteral("需要输入") + item + QStringLiteral("描述。");
        else if (EntryData::ExactOf(line, "Qty").IsZero())
            failure = QStringLiteral("需要输入") + item + QStringLiteral("数量。");
        else if (Text(line, "UMName").trimmed().isEmpty())
            failure = QStringLiteral("需要输入") + item + QStringLiteral("的计量单位。");
        else if (Text(line, "ToFTCode").trimmed().isEmpty())
            failure = QStringLiteral("需要选择调拨到场所。");
        else if (Text(line, "ToWHCode").trimmed().isEmpty())
            failure = QStringLiteral("需要选择调拨到仓库。");
        // Returning inside the loop leaves the cursor on the faulty line. Only the first failure
        // is reported, in the order of the tests above.
        if (!failure.isEmpty()) {
            m_checkErrorText = failure;
            return false;
        }
        if (Text(line, "ToFTCode") != plant)
            m_crossPlant = true;
    }
    return TInvEntryDM::Validate();
}

void TInvMovementDM::cdsEntryBeforeApplyUpdates()
{
    SetApprovingSaveFlags();
    const Field* imm = cdsEntry.FindField(QStringLiteral("ImmStocks"));
    // ImmStocks can only switch the writing off: if SetApprovingSaveFlags left it off, or the
    // field is missing, it stays off. Bearing follows from the result and so must be set after it.
    WriteBatchSerial = WriteBatchSerial && imm && imm->AsBoolean();
    Bearing = WriteBatchSerial ? QStringLiteral("D") : QStringLiteral("-");
    // Worked out afresh from the lines, so the saved flag does not depend on what an earlier
    // Validate found.
    m_crossPlant = LinesCrossPlant();
    Field& tag = cdsEntry.FieldByName(QStringLiteral("MFtTag"));
    // The header is touched only when the flag differs, so a save does not mark an unchanged
    // header as edited.
    if (tag.AsBoolean() != m_crossPlant) {
        EnsureEdit(cdsEntry);
        tag.SetAsBoolean(m_crossPlant);
        cdsEntry.Post();
    }
}
