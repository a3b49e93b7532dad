/*
 * Runs the dialog that splits each cash account's movement into assignment rows. Moving in cdsFlow
 * filters cdsFlowItem to the focused account and currency, and changes to a row's fields fill in
 * its codes, names and default amounts. The RowEditor calls back into the form to check a row,
 * carry its amounts into the running totals and take them off again. Those totals live in cdsFlow
 * and cdsFlowToValue: the cash side can be summed afresh from the rows, while the offset side is
 * kept up by differences alone. Code that moves a cursor for its own purposes takes a
 * RowEditor::Hold first, so that the scroll handlers stay quiet.
 */
#include "modules/voucherdesk/cashflow/FinVoucherFlowMForm.h"

#include "client/QXListDataDM.h"
#include "client/ShellText.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using namespace FinVoucherFlowRows;

// The order matters: datasets come before the grids bound to them, and the RowEditor comes after
// cdsFlowItem and tvData, which it takes by reference. The handlers connected earlier read
// m_editor when they run, not when they are connected, so nothing may trigger them until it has
// been created.
TFinVoucherFlowMForm::TFinVoucherFlowMForm(QWidget* parent) : TQXCustomForm(parent)
{
    setObjectName(QStringLiteral("FinVoucherFlowMForm"));
    SetConnection(QXDllExport::ShellConnection);

    CreateDialogSets(*this, cdsFlowItem, cdsFlowToAcct, cdsDacv, cdsEDacv, cdsPublic);
    cdsFlow = CreateClientDataSet(QStringLiteral("cdsFlow"));
    cdsFlow->SetProviderName(QStringLiteral("QX_FINDocVoucherFlow"));
    cdsFlowToValue = CreateClientDataSet(QStringLiteral("cdsFlowToValue"));

    QVBoxLayout* layout = nullptr;
    lbTitle = AddTitle(*this, layout);

    tvFlow = AddGrid(*this, cdsFlow, QStringLiteral("grdFlow"), QStringLiteral("tvFlow"), grdFlow);
    tvFlow->SetEditing(false);
    const auto column = [](platform::ui::GridView* view, const char* field, const QString& caption, int width) {
        return AddColumn(*view, field, caption, width);
    };
    column(tvFlow, "AcctCode", QStringLiteral("科目代码"), 100);
    column(tvFlow, "AcctName", QStringLiteral("科目名称"), 270);
    platform::ui::GridColumn* currency = column(tvFlow, "CurrCode", QStringLiteral("货币"), 80);
    colFlowCurrFC = column(tvFlow, "AcctTotalFC", QStringLiteral("原币金额"), 150);
    platform::ui::GridColumn* flowTotal = column(tvFlow, "AcctTotal", QStringLiteral("本位币金额"), 150);
    FinVoucherFlowRows::UseShellList(*currency, QStringLiteral("DocCur"), QStringLiteral("CurrCode"), QStringLiteral("CurrName"));
    flowTotal->SetDisplayFormat(QXDllExport::SysValues.CurFormat);
    m_boldStyle = new platform::ui::GridStyle(this);
    QFont bold = font();
    bold.setBold(true);
    m_boldStyle->SetFont(bold);
    // The bold row is worked out at paint time from the focused row, so a change of row shows only
    // after a repaint; AfterScroll asks for one.
    tvFlow->OnGetContentStyle = [this](int row, const platform::ui::GridColumn*) {
        return row == tvFlow->FocusedRow() ? m_boldStyle : nullptr;
    };
    grdFlow->setFixedHeight(130);
    layout->addWidget(grdFlow);

    tvData = AddGrid(*this, cdsFlowItem, QStringLiteral("grdData"), QStringLiteral("tvData"), grdData);
    column(tvData, "ItNum", QStringLiteral("＃"), 36)->SetReadOnly(true);
    colCollate = column(tvData, "CollateDocIt", QStringLiteral("对方科目"), 210);
    colDacv = column(tvData, "DacvID", QStringLiteral("主表项目"), 160);
    colEDacv = column(tvData, "ExcursusDacvID", QStringLiteral("附表项目"), 150);
    colItemFC = column(tvData, "ItTotalFC", QStringLiteral("原币"), 110);
    colItemTotal = column(tvData, "ItTotal", QStringLiteral("本位币"), 110);
    colItemTotal->SetDisplayFormat(QXDllExport::SysValues.CurFormat);
    FinVoucherFlowRows::UseList(*colCollate, cdsFlowToAcct, QStringLiteral("DocIt"), QStringLiteral("AcctDesc"));
    FinVoucherFlowRows::UseList(*colDacv, cdsDacv, QStringLiteral("DacvID"), QStringLiteral("DacvDesc"));
    FinVoucherFlowRows::UseList(*colEDacv, cdsEDacv, QStringLiteral("DacvID"), QStringLiteral("DacvDesc"));
    layout->addWidget(grdData, 1);

    auto* bottom = new QHBoxLayout;
    lbHint = new QLabel(QStringLiteral("提示：需要指定多行现金流量项目时，请单击键盘上的向下光标键。"), this);
    lbHint->setObjectName(QStringLiteral("lbHint"));
    bottom->addWidget(lbHint, 1);
    btnDelete = FinVoucherFlowRows::Button(this, QStringLiteral("删除行"), QStringLiteral("btnDelete"));
    btnOk = FinVoucherFlowRows::Button(this, QStringLiteral("确认"), QStringLiteral("btnOk"));
    btnCancel = FinVoucherFlowRows::Button(this, QStringLiteral("取消"), QStringLiteral("btnCancel"));
    bottom->addWidget(btnDelete);
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    OnClick(*btnDelete, *this, [this] { DeleteRow(); });
    OnClick(*btnOk, *this, [this] { Confirm(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(tvData, &platform::ui::GridView::FocusedColumnChanged, this, [this] { m_editor->Guide(); });
    tvData->installEventFilter(this);
    tvFlow->installEventFilter(this);

    // Moving between cash accounts.
    cdsFlow->BeforeScroll = [this](ClientDataSet&) {
        if (!m_editor->Suppressed())
            SumAssignedTotals();
    };
    // The rows must be filtered before the focus moves: focusing tvData makes eventFilter append a
    // row if the filtered set is empty, and it has to judge the new account, not the old one. The
    // visibility test keeps scrolling in a hidden dialog from moving the focus.
    cdsFlow->AfterScroll = [this](ClientDataSet&) {
        if (m_editor->Suppressed())
            return;
        ShowRowsOfCashAccount();
        tvFlow->viewport()->update();
        if (isVisible())
            tvData->setFocus();
    };
    // The assignment rows.
    m_editor = std::make_unique<RowEditor>(*this, *cdsFlowItem, *tvData);
    m_editor->FirstColumn = colCollate;
    // A new row inherits the focused cash account's keys. AcctID and CurrCode are the two fields
    // the filter in ShowRowsOfCashAccount tests, so without them the row would drop out of view.
    // The zero item ids count as "not chosen" in IsBlank and CheckRow.
    m_editor->FillNewRow = [this](ClientDataSet& row) {
        for (const char* f : {"DocEntry", "DocIt", "AcctID", "CurrCode", "DeciDigit", "FormatStr", "ExchRate"})
            Put(row, f, cdsFlow->FieldByName(QLatin1String(f)).Value());
        Put(row, "DacvID", Variant(0));
        Put(row, "ExcursusDacvID", Variant(0));
    };
    m_editor->CheckRow = [this] { CheckRow(); };
    m_editor->CarryTotals = [this] { CarryTotals(); };
    // Looks only at what the user can enter. The fields copied by FillNewRow are filled from the
    // start and must not make an untouched row look used.
    m_editor->IsBlank = [this] {
        const ClientDataSet& row = *cdsFlowItem;
        return Integer(row, "CollateDocIt") == 0 && Integer(row, "DacvID") == 0 && Integer(row, "ExcursusDacvID") == 0 &&
               Amount(row, "ItTotalFC").IsZero() && Amount(row, "ItTotal").IsZero();
    };
    m_editor->TakeOff = [this](const Previous& amounts) { TakeOffTotals(amounts); };
    m_editor->Deleted = [this] { SumAssignedTotals(); };
    m_editor->OnShow = [this] { FormShow(); };
    m_editor->GuideFocus = [this] { GuideFocus(); };
    resize(FullWidth, 420);
}

TFinVoucherFlowMForm::~TFinVoucherFlowMForm() = default;

// Keeps plain pointers without taking ownership, so both datasets must stay alive as long as the
// dialog can be confirmed. With a null flow, Confirm skips the copy of cdsFlow.
void TFinVoucherFlowMForm::SetResultDataSets(ClientDataSet* flow, ClientDataSet* flowItem)
{
    m_resultFlow = flow;
    m_resultFlowItem = flowItem;
}

// ------------------------------------------------------------------ show and hide

void TFinVoucherFlowMForm::FormShow()
{
    m_editor->ReadOnly = ReadOnly;
    btnDelete->setEnabled(!ReadOnly);
    tvData->SetEditing(!ReadOnly);
    LoadItemLists(*cdsPublic, *cdsDacv, *cdsEDacv, false);
    AttachFieldEvents();
    cdsFlowItem->SetIndexFieldNames(QStringLiteral("AcctID;CurrCode;RowID"));
    cdsFlow->SetIndexFieldNames(QStringLiteral("AcctCode;AcctID;CurrCode"));
    cdsFlowToAcct->SetIndexFieldNames(QStringLiteral("DocIt"));
    cdsFlowToValue->SetIndexFieldNames(QStringLiteral("DocIt"));

    // One account in a currency other than the base currency is enough to show the foreign columns
    // in both grids. The rows are read by number, and the loop stops at the first hit. Without
    // foreign amounts the window is narrower by the upper grid's column: at a column width of 150
    // it is 900 - 150 = 750.
    bool foreign = false;
    for (int row = 0; row < cdsFlow->RecordCount() && !foreign; ++row)
        foreign = !IsBaseCurrency(cdsFlow->ValueAt(row, cdsFlow->FieldByName(QStringLiteral("CurrCode")).Index()).ToString());
    colFlowCurrFC->SetVisible(foreign);
    colItemFC->SetVisible(foreign);
    FinVoucherFlowRows::PlaceCentred(*this, foreign ? FullWidth : FullWidth - colFlowCurrFC->Width());

    cdsFlow->First();
    // Called directly so that the filter is set even if First() did not lead to an AfterScroll
    // that does it.
    ShowRowsOfCashAccount();
    m_editor->Shown();
    tvData->SetFocusedColumn(colCollate);
    tvData->setFocus();
    if (QXDllExport::ShellIntf)
        QXDllExport::EndWait();
}

// The change handlers turn a value written by the grid into the dependent fields of the same row.
// Amounts entered by hand and defaults written by the code go through the same two amount fields.
void TFinVoucherFlowMForm::AttachFieldEvents()
{
    m_editor->OnChange("CollateDocIt", [this] { OffsetLineChosen(); });
    m_editor->OnChange("DacvID", [this] { MainItemChosen(); });
    m_editor->OnChange("ExcursusDacvID", [this] {
        TakeItem(*cdsFlowItem, *cdsEDacv, cdsFlowItem->FieldByName(QStringLiteral("ExcursusDacvID")).Value(),
                 "ExcursusDacvID", "EDacvCode", "EDacvName", "EDacvDC");
    });
    m_editor->OnChange("ItTotalFC", [this] { ForeignAmountEntered(*cdsFlowItem); });
    m_editor->OnChange("ItTotal", [this] { BaseAmountEntered(*cdsFlowItem); });
    FormatForeignAmounts(*this, *cdsFlow, "AcctTotalFC");
    FormatForeignAmounts(*this, *cdsFlowItem, "ItTotalFC");
}

// The hold covers setting the filter and going to the first row, and ends before the snapshot is
// taken. TakePrevious must come last: CarryTotals works with differences from that snapshot, and
// one left over from another account's row would be subtracted from the wrong totals.
void TFinVoucherFlowMForm::ShowRowsOfCashAccount()
{
    {
        const RowEditor::Hold hold(*m_editor);
        if (cdsFlow->IsEmpty()) {
            // With no cash account, the filter asks for an id that no assignment row is expected
            // to carry, which leaves the lower grid empty.
            cdsFlowItem->SetFilter(QStringLiteral("AcctID = -1"));
        } else {
            cdsFlowItem->SetFilter(QStringLiteral("AcctID = ") + QString::number(Integer(*cdsFlow, "AcctID")) +
                                   QStringLiteral(" AND CurrCode = ") + ShellText::Quoted(Text(*cdsFlow, "CurrCode")));
        }
        cdsFlowItem->SetFiltered(true);
        cdsFlowItem->First();
    }
    m_editor->TakePrevious();
}

// ------------------------------------------------------------------ choices

void TFinVoucherFlowMForm::GuideFocus()
{
    if (Integer(*cdsFlowItem, "CollateAcctID") == 0)
        tvData->SetFocusedColumn(colCollate);
    else if (Integer(*cdsFlowItem, "DacvID") == 0 && tvData->FocusedColumn() != colCollate)
        tvData->SetFocusedColumn(colDacv);
}

void TFinVoucherFlowMForm::OffsetLineChosen()
{
    ClientDataSet& row = *cdsFlowItem;
    EnsureEdit(row);
    const int docIt = Integer(row, "CollateDocIt");
    // No choice, or a line that cdsFlowToValue does not hold, clears the line and everything
    // derived from it. CheckRow relies on this, because it tests CollateAcctID rather than
    // CollateDocIt. The amounts are left as they are.
    if (docIt == 0 || !cdsFlowToValue->Locate(QStringLiteral("DocIt"), Variant(docIt))) {
        for (const char* f : {"CollateDocIt", "CollateAcctID", "AcctCode", "AcctName", "AcctDC"})
            row.FieldByName(QLatin1String(f)).Clear();
        return;
    }
    Put(row, "CollateDocIt", cdsFlowToValue->FieldByName(QStringLiteral("DocIt")).Value());
    Put(row, "CollateAcctID", cdsFlowToValue->FieldByName(QStringLiteral("AcctID")).Value());
    for (const char* f : {"AcctCode", "AcctName", "AcctDC"})
        Put(row, f, cdsFlowToValue->FieldByName(QLatin1String(f)).Value());
    // The amounts are proposed again only when the line differs from the one in the snapshot and a
    // main item is already set; this also replaces amounts typed by hand. Without a main item,
    // MainItemChosen proposes them later.
    if (docIt != PreviousValues().collateDocIt && Integer(row, "DacvID") != 0) {
        PutAmount(row, "ItTotalFC", DefaultForeignAmount());
        PutAmount(row, "ItTotal", DefaultBaseAmount());
    }
}

void TFinVoucherFlowMForm::MainItemChosen()
{
    ClientDataSet& row = *cdsFlowItem;
    TakeItem(row, *cdsDacv, row.FieldByName(QStringLiteral("DacvID")).Value(), "DacvID", "DacvCode", "DacvName", "DacvDC");
    if (Integer(row, "DacvID") == 0)
        return;
    const bool sameLine = Integer(row, "CollateDocIt") == PreviousValues().collateDocIt;
    if (Amount(row, "ItTotalFC").IsZero() || !sameLine)
        PutAmount(row, "ItTotalFC", DefaultForeignAmount());
    if (Amount(row, "ItTotal").IsZero() || !sameLine)
        PutAmount(row, "ItTotal", DefaultBaseAmount());
}

// Depends on the cursor of cdsFlow. The same digits round the foreign totals of the offset lines,
// so the focused cash account must be the one the row belongs to.
int TFinVoucherFlowMForm::CashDigits() const
{
    return Integer(*cdsFlow, "DeciDigit");
}

Decimal TFinVoucherFlowMForm::CashUnassigned(const char* total, const char* assigned) const
{
    return Amount(*cdsFlow, total) - Amount(*cdsFlow, assigned);
}

// Reads whichever row cdsFlowToValue stands on, so the caller has to locate the offset line first,
// as DefaultAmount does.
Decimal TFinVoucherFlowMForm::OffsetUnused(const char* total, const char* assigned) const
{
    return Amount(*cdsFlowToValue, total) - Amount(*cdsFlowToValue, assigned);
}

namespace {

// The smaller of the cash account's and the offset line's open amounts;
// the cash account's alone while the row names no offset line.
Decimal Smaller(const Decimal& cash, const std::optional<Decimal>& offset, int digits)
{
    const Decimal value = offset && *offset < cash ? *offset : cash;
    return value.Round(digits);
}

} // namespace

// Although const, this moves the cursor of cdsFlowToValue. For example, a cash total of 1000 with
// 600 assigned leaves 400, and an offset line of 500 with 200 used leaves 300, so 300 is proposed.
// If the line is not found, the 400 is proposed.
Decimal TFinVoucherFlowMForm::DefaultAmount(const char* total, const char* assigned, int digits) const
{
    const int docIt = Integer(*cdsFlowItem, "CollateDocIt");
    std::optional<Decimal> offset;
    if (docIt != 0 && cdsFlowToValue->Locate(QStringLiteral("DocIt"), Variant(docIt)))
        offset = OffsetUnused(total, assigned);
    return Smaller(CashUnassigned(total, assigned), offset, digits);
}

Decimal TFinVoucherFlowMForm::DefaultBaseAmount() const
{
    return DefaultAmount("AcctTotal", "ItTotal", BaseDigits());
}

Decimal TFinVoucherFlowMForm::DefaultForeignAmount() const
{
    return DefaultAmount("AcctTotalFC", "ItTotalFC", CashDigits());
}

// ------------------------------------------------------------------ posting

void TFinVoucherFlowMForm::CheckRow()
{
    const ClientDataSet& row = *cdsFlowItem;
    const auto refuse = [this](platform::ui::GridColumn* column, const QString& message) { m_editor->Refuse(column, message); };
    if (Integer(row, "CollateAcctID") == 0)
        refuse(colCollate, QStringLiteral("必须选择对方科目！"));
    if (Integer(row, "DacvID") == 0)
        refuse(colDacv, QStringLiteral("必须选择主表项目！"));
    if (RequireSchedule && Integer(row, "ExcursusDacvID") == 0)
        refuse(colEDacv, QStringLiteral("必须选择附表项目！"));
    if (Amount(row, "ItTotal").IsZero())
        refuse(colItemTotal, QStringLiteral("必须输入金额！"));
}

// Needs the snapshot to hold the row's old values until the method is done. If a row goes from 100
// to 150 and its cash account had 600 assigned, the account gets 600 - 100 + 150 = 650. A row
// whose amounts did not change leaves the cash account untouched.
void TFinVoucherFlowMForm::CarryTotals()
{
    const ClientDataSet& row = *cdsFlowItem;
    const Previous& previous = PreviousValues();
    const Decimal foreign = Amount(row, "ItTotalFC");
    const Decimal base = Amount(row, "ItTotal");
    const int digits = CashDigits();
    if (foreign != previous.foreign || base != previous.base) {
        EnsureEdit(*cdsFlow);
        PutAmount(*cdsFlow, "ItTotalFC", (Amount(*cdsFlow, "ItTotalFC") - previous.foreign + foreign).Round(digits));
        PutAmount(*cdsFlow, "ItTotal", (Amount(*cdsFlow, "ItTotal") - previous.base + base).Round(BaseDigits()));
        cdsFlow->Post();
    }
    const auto change = [this, digits](int docIt, const Decimal& byForeign, const Decimal& byBase) {
        if (docIt == 0 || !cdsFlowToValue->Locate(QStringLiteral("DocIt"), Variant(docIt)))
            return;
        EnsureEdit(*cdsFlowToValue);
        PutAmount(*cdsFlowToValue, "ItTotalFC", (Amount(*cdsFlowToValue, "ItTotalFC") + byForeign).Round(digits));
        PutAmount(*cdsFlowToValue, "ItTotal", (Amount(*cdsFlowToValue, "ItTotal") + byBase).Round(BaseDigits()));
        cdsFlowToValue->Post();
    };
    const int line = Integer(row, "CollateDocIt");
    if (PreviousValues().collateDocIt != 0 && PreviousValues().collateDocIt != line) {
        change(PreviousValues().collateDocIt, -previous.foreign, -previous.base);
        change(line, foreign, base);
    } else {
        change(line, foreign - previous.foreign, base - previous.base);
    }
}

// Works from the amounts handed in and not from cdsFlowItem, so it does not depend on the removed
// row still being current. The offset line's share matters most: the later SumAssignedTotals
// recomputes only the cash side and would not correct it.
void TFinVoucherFlowMForm::TakeOffTotals(const Previous& amounts)
{
    const int digits = CashDigits();
    EnsureEdit(*cdsFlow);
    PutAmount(*cdsFlow, "ItTotalFC", (Amount(*cdsFlow, "ItTotalFC") - amounts.foreign).Round(digits));
    PutAmount(*cdsFlow, "ItTotal", (Amount(*cdsFlow, "ItTotal") - amounts.base).Round(BaseDigits()));
    cdsFlow->Post();
    if (amounts.collateDocIt != 0 && cdsFlowToValue->Locate(QStringLiteral("DocIt"), Variant(amounts.collateDocIt))) {
        EnsureEdit(*cdsFlowToValue);
        PutAmount(*cdsFlowToValue, "ItTotalFC", (Amount(*cdsFlowToValue, "ItTotalFC") - amounts.foreign).Round(digits));
        PutAmount(*cdsFlowToValue, "ItTotal", (Amount(*cdsFlowToValue, "ItTotal") - amounts.base).Round(BaseDigits()));
        cdsFlowToValue->Post();
    }
}

bool TFinVoucherFlowMForm::PostPendingRow()
{
    return m_editor->PostPending();
}

// The account and currency are passed on explicitly because Confirm walks through all the cash
// accounts while the filter of cdsFlowItem stays on one of them; the visible rows would give the
// wrong sum there.
void TFinVoucherFlowMForm::SumRowsOf(ClientDataSet& cash)
{
    const Sums sums = FinVoucherFlowRows::SumOfAccount(*cdsFlowItem, Integer(cash, "AcctID"), Text(cash, "CurrCode"));
    EnsureEdit(cash);
    PutAmount(cash, "ItTotal", sums.base);
    PutAmount(cash, "ItTotalFC", sums.foreign);
    cash.Post();
}

void TFinVoucherFlowMForm::SumAssignedTotals()
{
    if (cdsFlow->Active() && !cdsFlow->IsEmpty())
        SumRowsOf(*cdsFlow);
}

// Without a cash account there is nothing for FillNewRow to copy from, so the call does nothing.
void TFinVoucherFlowMForm::AppendRow()
{
    if (!cdsFlow->IsEmpty())
        m_editor->Append();
}

void TFinVoucherFlowMForm::DeleteRow()
{
    if (!cdsFlow->IsEmpty())
        m_editor->DeleteFocused();
}

// The position is noted before the check moves the cursor. The check returns an empty text when
// every account agrees, otherwise the message for the first one that does not.
bool TFinVoucherFlowMForm::Confirm()
{
    const int at = cdsFlow->RecNo();
    const auto check = [this] {
        QString failure;
        {
            const RowEditor::Hold hold(*m_editor);
            // The list of bookmarks is taken once before the loop, so the edit and post that
            // SumRowsOf makes on each account do not disturb the walk.
            for (const platform::Bookmark& cash : ViewRows(*cdsFlow)) {
                cdsFlow->GotoBookmark(cash);
                SumRowsOf(*cdsFlow);
                failure = AccountMismatch(*cdsFlow, true);
                if (!failure.isEmpty())
                    break;
            }
        }
        // The hold has ended here, and AfterScroll was silent during the walk, so the lower grid
        // must be filtered to the failing account and the upper one repainted by hand.
        if (!failure.isEmpty()) {
            // The failing cash account stays focused with its rows.
            ShowRowsOfCashAccount();
            tvFlow->viewport()->update();
        }
        return failure;
    };
    return m_editor->Confirm(check, [this, at] {
        {
            // Going back to the noted row brings cdsFlow in line again with the filter of
            // cdsFlowItem, which did not change during a successful check. It is skipped when
            // there was no current row.
            const RowEditor::Hold hold(*m_editor);
            if (at > 0)
                cdsFlow->SetRecNo(at);
            if (m_resultFlow)
                m_resultFlow->SetData(cdsFlow->Data());
        }
        m_editor->CopyBack(m_resultFlowItem);
    });
}

bool TFinVoucherFlowMForm::eventFilter(QObject* watched, QEvent* event)
{
    try {
        // Entering an empty lower grid starts a row at once, so the user can type without a
        // separate command. The dsInsert test prevents a second append while a new row is still
        // pending.
        if (watched == tvData && event->type() == QEvent::FocusIn && !ReadOnly && !m_editor->Suppressed()) {
            if (cdsFlowItem->Active() && cdsFlowItem->IsEmpty() && cdsFlowItem->State() != platform::dsInsert)
                AppendRow();
        } else if (watched == tvFlow && event->type() == QEvent::FocusIn && !m_editor->Suppressed()) {
            // A pending row is posted before the user can move to another cash account, because
            // CarryTotals adds its amounts to whichever account is focused.
            PostPendingRow();
        }
    } catch (...) {
        platform::ui::ReportCurrentException(this);
        return true;
    }
    return TQXCustomForm::eventFilter(watched, event);
}
