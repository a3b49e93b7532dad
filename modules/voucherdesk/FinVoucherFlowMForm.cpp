/*
 * Runs the dialog that splits the amount of a cash account over assignment rows, each naming an
 * offsetting line and a cash-flow item. The upper grid picks the cash account and filters the rows
 * below it; posting a row carries its change into the totals of the account and the offset line,
 * and Confirm sums everything again before copying the data to the result sets. m_previous keeps
 * the focused row's posted amounts, from which changes are measured, and m_suppress is a count
 * that silences the data set handlers while it is above zero. The account and row sets need their
 * data before the form is shown, because FormShow reads it and hooks handlers onto its fields.
 */
#include "modules/voucherdesk/FinVoucherFlowMForm.h"

#include "client/QXListData_DM.h"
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
using namespace flowrows;

TFinVoucherFlowMForm::TFinVoucherFlowMForm(QWidget* parent) : TQXCustomForm(parent)
{
    setObjectName(QStringLiteral("FinVoucherFlowMForm"));
    setWindowTitle(QStringLiteral("编辑"));
    SetConnection(QXDllExport::ShellConnection);

    // cdsFlow has one record per cash account and currency, cdsFlowItem the assignment rows.
    // cdsFlowToAcct feeds the drop-down of offset lines, while cdsFlowToValue keeps those lines'
    // totals (AcctTotal) beside what is already assigned to them (ItTotal).
    cdsFlow = CreateClientDataSet(QStringLiteral("cdsFlow"));
    cdsFlow->SetProviderName(QStringLiteral("QX_FINDocVoucherFlow"));
    cdsFlowItem = CreateClientDataSet(QStringLiteral("cdsFlowItem"));
    cdsFlowItem->SetProviderName(QStringLiteral("QX_FINDocVoucherFlowItem"));
    cdsFlowToAcct = CreateClientDataSet(QStringLiteral("cdsFlowToAcct"));
    cdsFlowToValue = CreateClientDataSet(QStringLiteral("cdsFlowToValue"));
    cdsDacv = CreateClientDataSet(QStringLiteral("cdsDacv"));
    cdsDacv->SetProviderName(QStringLiteral("QX_FINBaseACheckItemSelect"));
    cdsEDacv = CreateClientDataSet(QStringLiteral("cdsEDacv"));
    cdsEDacv->SetProviderName(QStringLiteral("QX_FINBaseACheckItemSelect"));
    cdsPublic = CreateClientDataSet(QStringLiteral("cdsPublic"));

    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(QStringLiteral(" 现金流量项目：指定"), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(lbTitle);

    grdFlow = new platform::ui::Grid(this);
    grdFlow->setObjectName(QStringLiteral("grdFlow"));
    tvFlow = grdFlow->CreateView();
    tvFlow->setObjectName(QStringLiteral("tvFlow"));
    tvFlow->SetDataSet(cdsFlow);
    // The upper grid serves to choose an account; its assigned totals are written by code, not
    // typed.
    tvFlow->SetEditing(false);
    const auto column = [](platform::ui::GridView* view, const char* field, const QString& caption, int width) {
        platform::ui::GridColumn* c = view->CreateColumn(QLatin1String(field));
        c->SetCaption(caption);
        c->SetWidth(width);
        return c;
    };
    column(tvFlow, "AcctCode", QStringLiteral("科目代码"), 100);
    column(tvFlow, "AcctName", QStringLiteral("科目名称"), 270);
    platform::ui::GridColumn* currency = column(tvFlow, "CurrCode", QStringLiteral("货币"), 80);
    colFlowCurrFC = column(tvFlow, "AcctTotalFC", QStringLiteral("原币金额"), 150);
    platform::ui::GridColumn* flowTotal = column(tvFlow, "AcctTotal", QStringLiteral("本位币金额"), 150);
    flowrows::UseShellList(*currency, QStringLiteral("DocCur"), QStringLiteral("CurrCode"), QStringLiteral("CurrName"));
    flowTotal->SetDisplayFormat(QXDllExport::SysValues.CurFormat);
    m_boldStyle = new platform::ui::GridStyle(this);
    QFont bold = font();
    bold.setBold(true);
    m_boldStyle->SetFont(bold);
    // The style depends on the focused row, so the viewport has to be repainted after each move;
    // AfterScroll below does that.
    tvFlow->OnGetContentStyle = [this](int row, const platform::ui::GridColumn*) {
        return row == tvFlow->FocusedRow() ? m_boldStyle : nullptr;
    };
    grdFlow->setFixedHeight(130);
    layout->addWidget(grdFlow);

    grdData = new platform::ui::Grid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    tvData = grdData->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsFlowItem);
    // Numbers come from OnNewRecord and NumberRows, so the user may not type them.
    column(tvData, "ItNum", QStringLiteral("＃"), 36)->SetReadOnly(true);
    colCollate = column(tvData, "CollateDocIt", QStringLiteral("对方科目"), 210);
    colDacv = column(tvData, "DacvID", QStringLiteral("主表项目"), 160);
    colEDacv = column(tvData, "ExcursusDacvID", QStringLiteral("附表项目"), 150);
    colItemFC = column(tvData, "ItTotalFC", QStringLiteral("原币"), 110);
    colItemTotal = column(tvData, "ItTotal", QStringLiteral("本位币"), 110);
    colItemTotal->SetDisplayFormat(QXDllExport::SysValues.CurFormat);
    // The three columns store a numeric key and show the description found under it in their list.
    flowrows::UseList(*colCollate, cdsFlowToAcct, QStringLiteral("DocIt"), QStringLiteral("AcctDesc"));
    flowrows::UseList(*colDacv, cdsDacv, QStringLiteral("DacvID"), QStringLiteral("DacvDesc"));
    flowrows::UseList(*colEDacv, cdsEDacv, QStringLiteral("DacvID"), QStringLiteral("DacvDesc"));
    layout->addWidget(grdData, 1);

    auto* bottom = new QHBoxLayout;
    lbHint = new QLabel(QStringLiteral("提示：需要指定多行现金流量项目时，请单击键盘上的向下光标键。"), this);
    lbHint->setObjectName(QStringLiteral("lbHint"));
    bottom->addWidget(lbHint, 1);
    btnDelete = flowrows::Button(this, QStringLiteral("删除行"), QStringLiteral("btnDelete"));
    btnOk = flowrows::Button(this, QStringLiteral("确认"), QStringLiteral("btnOk"));
    btnCancel = flowrows::Button(this, QStringLiteral("取消"), QStringLiteral("btnCancel"));
    bottom->addWidget(btnDelete);
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    // Qt does not support exceptions that leave a slot, so each handler that can throw reports its
    // error here.
    connect(btnDelete, &QPushButton::clicked, this, [this] {
        try {
            DeleteRow();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
    connect(btnOk, &QPushButton::clicked, this, [this] {
        try {
            Confirm();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(tvData, &platform::ui::GridView::FocusedColumnChanged, this, [this] { GuideFocus(); });
    // eventFilter needs both views: the lower one for the Down key and for focus on an empty list,
    // the upper one to post a pending row.
    tvData->installEventFilter(this);
    tvFlow->installEventFilter(this);

    // Moving between cash accounts.
    cdsFlow->BeforeScroll = [this](ClientDataSet&) {
        // At this point the account being left is still the current record, so its totals are
        // summed again from its rows before the cursor moves.
        if (!m_suppress)
            SumAssignedTotals();
    };
    cdsFlow->AfterScroll = [this](ClientDataSet&) {
        if (m_suppress)
            return;
        // The filter must follow the new account before the focus moves down, because a FocusIn on
        // an empty list appends a first row for the current account.
        ShowRowsOfCashAccount();
        tvFlow->viewport()->update();
        if (isVisible())
            tvData->setFocus();
    };
    // The assignment rows.
    cdsFlowItem->OnNewRecord = [this](ClientDataSet& row) {
        // AcctID and CurrCode have to match the filter or the new row would drop out of view.
        // ExchRate and DeciDigit are what the amount conversion reads, and FormatStr is what the
        // display of the foreign amount reads.
        for (const char* f : {"DocEntry", "DocIt", "AcctID", "CurrCode", "DeciDigit", "FormatStr", "ExchRate"})
            Put(row, f, cdsFlow->FieldByName(QLatin1String(f)).Value());
        Put(row, "ItNum", Variant(m_newRowNumber));
        Put(row, "RowID", Variant(m_newRowNumber));
        Put(row, "DacvID", Variant(0));
        Put(row, "ExcursusDacvID", Variant(0));
        // A new row has carried nothing yet. With the previous amounts at zero, a first post of
        // 300 adds the full 300 to the totals.
        m_previous.Clear();
    };
    cdsFlowItem->BeforePost = [this](ClientDataSet&) {
        if (m_suppress)
            return;
        // The check comes first because it throws on an incomplete row, which stops the post
        // before any total has been changed.
        CheckRow();
        CarryTotals();
    };
    cdsFlowItem->AfterPost = [this](ClientDataSet&) {
        if (!m_suppress)
            RowPosted();
    };
    cdsFlowItem->AfterScroll = [this](ClientDataSet& rows) {
        if (m_suppress)
            return;
        // The amounts of the row just reached become the base for its next change; they must be
        // taken before the user can edit them.
        m_previous.Take(rows);
        GuideFocus();
    };
    resize(FullWidth, 420);
}

TFinVoucherFlowMForm::~TFinVoucherFlowMForm() = default;

void TFinVoucherFlowMForm::SetResultDataSets(ClientDataSet* flow, ClientDataSet* flowItem)
{
    // The pointers are kept, not owned, so both sets must live until Confirm has run. Either may
    // be null, and Confirm then skips that copy.
    m_resultFlow = flow;
    m_resultFlowItem = flowItem;
}

// ------------------------------------------------------------------ show and hide

void TFinVoucherFlowMForm::showEvent(QShowEvent* event)
{
    TQXCustomForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Loading again then would disturb a row being edited.
    if (event->spontaneous())
        return;
    try {
        FormShow();
    } catch (...) {
        // FormShow raises the count at its start, so a failure midway would otherwise leave the
        // handlers silent for as long as the dialog is open.
        m_suppress = 0;
        platform::ui::ReportCurrentException(this);
    }
}

// The count stays raised while the dialog is hidden; the next FormShow sets it back to zero at its
// end.
void TFinVoucherFlowMForm::hideEvent(QHideEvent* event)
{
    // No event of the closing grids touches the totals.
    m_suppress = 1;
    TQXCustomForm::hideEvent(event);
}

void TFinVoucherFlowMForm::FormShow()
{
    // Sorting, filtering and moving to the first record would fire the scroll handlers on
    // half-prepared data, so they stay silent until the first account's rows are in place.
    m_suppress = 1;
    btnDelete->setEnabled(!ReadOnly);
    tvData->SetEditing(!ReadOnly);
    // With false, a missing level puts all selectable items in the main list and leaves the
    // supplementary list empty.
    LoadItemLists(*cdsPublic, *cdsDacv, *cdsEDacv, false);
    AttachFieldEvents();
    // RowID comes last in the index, so rows keep their numbered order within an account and a new
    // row, having the highest number, sorts to the end.
    cdsFlowItem->SetIndexFieldNames(QStringLiteral("AcctID;CurrCode;RowID"));
    cdsFlow->SetIndexFieldNames(QStringLiteral("AcctCode;AcctID;CurrCode"));
    cdsFlowToAcct->SetIndexFieldNames(QStringLiteral("DocIt"));
    cdsFlowToValue->SetIndexFieldNames(QStringLiteral("DocIt"));

    bool foreign = false;
    // One account in a foreign currency is enough to show both foreign amount columns; the loop
    // stops at the first one found.
    for (int row = 0; row < cdsFlow->RecordCount() && !foreign; ++row)
        foreign = !IsBaseCurrency(cdsFlow->ValueAt(row, cdsFlow->FieldByName(QStringLiteral("CurrCode")).Index()).ToString());
    colFlowCurrFC->SetVisible(foreign);
    colItemFC->SetVisible(foreign);
    // Without foreign amounts the dialog is narrower by the hidden column's width, 150 as the
    // constructor sets it.
    flowrows::PlaceCentred(*this, foreign ? FullWidth : FullWidth - colFlowCurrFC->Width());

    cdsFlow->First();
    ShowRowsOfCashAccount();
    m_suppress = 0;
    m_previous.Take(*cdsFlowItem);
    tvData->SetFocusedColumn(colCollate);
    // The focus is set after the handlers are live again, since FocusIn appends the first row of
    // an empty account only while m_suppress is zero.
    tvData->setFocus();
    if (QXDllExport::ShellIntf)
        QXDllExport::EndWait();
}

void TFinVoucherFlowMForm::AttachFieldEvents()
{
    // Wraps a handler so that fields it writes do not start their own handlers. Typing ItTotalFC
    // stores ItTotal, whose handler would otherwise compute ItTotalFC again and could alter the
    // typed figure by rounding. A field the set lacks gets no handler, and the count is lowered on
    // a throw as well.
    const auto onChange = [this](const char* name, std::function<void()> handler) {
        if (platform::Field* f = cdsFlowItem->FindField(QLatin1String(name)))
            f->OnChange = [this, handler = std::move(handler)](platform::Field&) {
                if (m_suppress)
                    return;
                ++m_suppress;
                try {
                    handler();
                } catch (...) {
                    --m_suppress;
                    throw;
                }
                --m_suppress;
            };
    };
    onChange("CollateDocIt", [this] { OffsetLineChosen(); });
    onChange("DacvID", [this] { MainItemChosen(); });
    // Unlike the main item, a supplementary item proposes no amounts.
    onChange("ExcursusDacvID", [this] {
        TakeItem(*cdsFlowItem, *cdsEDacv, cdsFlowItem->FieldByName(QStringLiteral("ExcursusDacvID")).Value(),
                 "ExcursusDacvID", "EDacvCode", "EDacvName", "EDacvDC");
    });
    onChange("ItTotalFC", [this] { ForeignAmountEntered(*cdsFlowItem); });
    onChange("ItTotal", [this] { BaseAmountEntered(*cdsFlowItem); });
    flowrows::FormatForeignAmounts(*this, *cdsFlow, "AcctTotalFC");
    flowrows::FormatForeignAmounts(*this, *cdsFlowItem, "ItTotalFC");
}

void TFinVoucherFlowMForm::ShowRowsOfCashAccount()
{
    ++m_suppress;
    try {
        // With no cash account there is no AcctID to filter by, so -1 stands in for it.
        if (cdsFlow->IsEmpty()) {
            cdsFlowItem->SetFilter(QStringLiteral("AcctID = -1"));
        } else {
            // Account and currency are both needed, since an account may appear once for each
            // currency. The currency code is text and has to be quoted.
            cdsFlowItem->SetFilter(QStringLiteral("AcctID = ") + QString::number(Integer(*cdsFlow, "AcctID")) +
                                   QStringLiteral(" AND CurrCode = ") + ShellText::Quoted(Text(*cdsFlow, "CurrCode")));
        }
        cdsFlowItem->SetFiltered(true);
        cdsFlowItem->First();
    } catch (...) {
        --m_suppress;
        throw;
    }
    --m_suppress;
    // AfterScroll was silent during the move to the first row, so the previous amounts are taken
    // here by hand.
    m_previous.Take(*cdsFlowItem);
}

// ------------------------------------------------------------------ choices

void TFinVoucherFlowMForm::GuideFocus()
{
    // Setting the focused column raises FocusedColumnChanged, which leads back here; m_guiding
    // ends that loop.
    if (m_guiding || m_suppress || !cdsFlowItem->Active())
        return;
    m_guiding = true;
    // Leads the user through a row in order: offset line, main item, then the rest. With a line
    // chosen but no main item, a click on an amount goes to the main item column, while the offset
    // column stays reachable so that the line can still be changed.
    if (Integer(*cdsFlowItem, "CollateAcctID") == 0)
        tvData->SetFocusedColumn(colCollate);
    else if (Integer(*cdsFlowItem, "DacvID") == 0 && tvData->FocusedColumn() != colCollate)
        tvData->SetFocusedColumn(colDacv);
    m_guiding = false;
}

void TFinVoucherFlowMForm::OffsetLineChosen()
{
    ClientDataSet& row = *cdsFlowItem;
    EnsureEdit(row);
    const int docIt = Integer(row, "CollateDocIt");
    // No line, or one that is not among the offset lines, empties all five fields together.
    // CollateAcctID then reads as 0, and CheckRow refuses the row until a line is chosen.
    if (docIt == 0 || !cdsFlowToValue->Locate(QStringLiteral("DocIt"), Variant(docIt))) {
        for (const char* f : {"CollateDocIt", "CollateAcctID", "AcctCode", "AcctName", "AcctDC"})
            row.FieldByName(QLatin1String(f)).Clear();
        return;
    }
    Put(row, "CollateDocIt", cdsFlowToValue->FieldByName(QStringLiteral("DocIt")).Value());
    Put(row, "CollateAcctID", cdsFlowToValue->FieldByName(QStringLiteral("AcctID")).Value());
    for (const char* f : {"AcctCode", "AcctName", "AcctDC"})
        Put(row, f, cdsFlowToValue->FieldByName(QLatin1String(f)).Value());
    // Amounts are proposed here only if the line differs from the posted one and a main item is
    // already set; for a row without a main item, MainItemChosen does it later. The amount
    // handlers are silent meanwhile, so both amounts are set separately instead of one being
    // converted from the other.
    if (docIt != m_previous.collateDocIt && Integer(row, "DacvID") != 0) {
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
    const bool sameLine = Integer(row, "CollateDocIt") == m_previous.collateDocIt;
    if (Amount(row, "ItTotalFC").IsZero() || !sameLine)
        PutAmount(row, "ItTotalFC", DefaultForeignAmount());
    if (Amount(row, "ItTotal").IsZero() || !sameLine)
        PutAmount(row, "ItTotal", DefaultBaseAmount());
}

int TFinVoucherFlowMForm::CashDigits() const
{
    return Integer(*cdsFlow, "DeciDigit");
}

Decimal TFinVoucherFlowMForm::CashUnassigned(const char* total, const char* assigned) const
{
    // The part of the focused account not yet assigned: 1000 in total with 400 assigned leaves
    // 600.
    return Amount(*cdsFlow, total) - Amount(*cdsFlow, assigned);
}

Decimal TFinVoucherFlowMForm::OffsetUnused(const char* total, const char* assigned) const
{
    // Reads whichever offset line is current, so the caller has to locate the line first.
    return Amount(*cdsFlowToValue, total) - Amount(*cdsFlowToValue, assigned);
}

namespace {

// The smaller of the cash account's and the offset line's open amounts;
// the cash account's alone while the row names no offset line.
Decimal Smaller(const Decimal& cash, const std::optional<Decimal>& offset, int digits)
{
    // With 600 open on the cash account and 250 on the offset line the proposal is 250; without an
    // offset line it is 600.
    const Decimal value = offset && *offset < cash ? *offset : cash;
    return value.Round(digits);
}

} // namespace

Decimal TFinVoucherFlowMForm::DefaultBaseAmount() const
{
    const int docIt = Integer(*cdsFlowItem, "CollateDocIt");
    std::optional<Decimal> offset;
    // A successful Locate also makes the line current, which OffsetUnused depends on.
    if (docIt != 0 && cdsFlowToValue->Locate(QStringLiteral("DocIt"), Variant(docIt)))
        offset = OffsetUnused("AcctTotal", "ItTotal");
    return Smaller(CashUnassigned("AcctTotal", "ItTotal"), offset, BaseDigits());
}

Decimal TFinVoucherFlowMForm::DefaultForeignAmount() const
{
    const int docIt = Integer(*cdsFlowItem, "CollateDocIt");
    std::optional<Decimal> offset;
    if (docIt != 0 && cdsFlowToValue->Locate(QStringLiteral("DocIt"), Variant(docIt)))
        offset = OffsetUnused("AcctTotalFC", "ItTotalFC");
    // Foreign amounts are rounded to the cash account's own digits, not to those of the base
    // currency.
    return Smaller(CashUnassigned("AcctTotalFC", "ItTotalFC"), offset, CashDigits());
}

// ------------------------------------------------------------------ posting

void TFinVoucherFlowMForm::CheckRow()
{
    const ClientDataSet& row = *cdsFlowItem;
    // The column is focused before the throw so that the user lands on the cell to fill. The
    // checks run in the same order as GuideFocus, which would otherwise move the focus to another
    // column.
    const auto refuse = [this](platform::ui::GridColumn* column, const QString& message) {
        tvData->SetFocusedColumn(column);
        throw platform::Error(message);
    };
    if (Integer(row, "CollateAcctID") == 0)
        refuse(colCollate, QStringLiteral("必须选择对方科目！"));
    if (Integer(row, "DacvID") == 0)
        refuse(colDacv, QStringLiteral("必须选择主表项目！"));
    // The supplementary item is demanded only when RequireSchedule is set.
    if (RequireSchedule && Integer(row, "ExcursusDacvID") == 0)
        refuse(colEDacv, QStringLiteral("必须选择附表项目！"));
    // The base amount alone decides; a zero foreign amount is accepted.
    if (Amount(row, "ItTotal").IsZero())
        refuse(colItemTotal, QStringLiteral("必须输入金额！"));
}

void TFinVoucherFlowMForm::CarryTotals()
{
    const ClientDataSet& row = *cdsFlowItem;
    const Decimal foreign = Amount(row, "ItTotalFC");
    const Decimal base = Amount(row, "ItTotal");
    const int digits = CashDigits();
    // Only the change since the last post is carried. If the account has 900 assigned and this row
    // goes from 300 to 500, the new figure is 900 - 300 + 500 = 1100.
    if (foreign != m_previous.foreign || base != m_previous.base) {
        EnsureEdit(*cdsFlow);
        PutAmount(*cdsFlow, "ItTotalFC", (Amount(*cdsFlow, "ItTotalFC") - m_previous.foreign + foreign).Round(digits));
        PutAmount(*cdsFlow, "ItTotal", (Amount(*cdsFlow, "ItTotal") - m_previous.base + base).Round(BaseDigits()));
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
    if (m_previous.collateDocIt != 0 && m_previous.collateDocIt != line) {
        change(m_previous.collateDocIt, -m_previous.foreign, -m_previous.base);
        change(line, foreign, base);
    } else {
        change(line, foreign - m_previous.foreign, base - m_previous.base);
    }
}

void TFinVoucherFlowMForm::RowPosted()
{
    // The posted amounts become the new base; without this, posting the same row again would carry
    // the same change twice.
    m_previous.Take(*cdsFlowItem);
}

void TFinVoucherFlowMForm::TakeOffTotals(const Previous& amounts)
{
    // Reverses what CarryTotals added for a row. It must be given the posted amounts, since
    // figures typed but not posted were never added to the totals.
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
    ClientDataSet& row = *cdsFlowItem;
    if (!row.Active() || row.State() == platform::dsBrowse)
        return true;
    // A new row in which nothing was chosen or entered is dropped without a message. Such rows
    // appear whenever an empty list gains the focus, and CheckRow would refuse them.
    if (row.State() == platform::dsInsert && Integer(row, "CollateDocIt") == 0 && Integer(row, "DacvID") == 0 &&
        Integer(row, "ExcursusDacvID") == 0 && Amount(row, "ItTotalFC").IsZero() && Amount(row, "ItTotal").IsZero()) {
        row.Cancel();
        // The new record had cleared the previous amounts, so those of the row now current are
        // read back.
        m_previous.Take(row);
        return true;
    }
    try {
        row.Post();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
        // False tells the caller to stop; the message has already been shown and the row is still
        // pending.
        return false;
    }
    return true;
}

void TFinVoucherFlowMForm::SumRowsOf(ClientDataSet& cash)
{
    // Replaces the running totals by a fresh sum over the account's rows, so the outcome does not
    // depend on earlier differences.
    const Sums sums = flowrows::SumOfAccount(*cdsFlowItem, Integer(cash, "AcctID"), Text(cash, "CurrCode"));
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

void TFinVoucherFlowMForm::AppendRow()
{
    // A pending row must be posted or dropped first; if it is refused, no further row is added.
    if (ReadOnly || cdsFlow->IsEmpty() || !PostPendingRow())
        return;
    // OnNewRecord reads this number during Append, so it is set beforehand. Three rows in view
    // give the new one number 4.
    m_newRowNumber = cdsFlowItem->RecordCount() + 1;
    cdsFlowItem->Append();
    tvData->SetFocusedColumn(colCollate);
}

void TFinVoucherFlowMForm::DeleteRow()
{
    ClientDataSet& rows = *cdsFlowItem;
    if (ReadOnly || !rows.Active() || cdsFlow->IsEmpty())
        return;
    // Deleting and renumbering post and move through rows, which must not run CheckRow or
    // CarryTotals.
    ++m_suppress;
    try {
        // An unposted new row has not reached the totals, so cancelling it is enough.
        if (rows.State() == platform::dsInsert) {
            rows.Cancel();
        } else {
            // A pending edit is dropped first, so that the record again agrees with the posted
            // amounts in m_previous.
            if (rows.State() == platform::dsEdit)
                rows.Cancel();
            if (!rows.IsEmpty()) {
                const Previous amounts = m_previous;
                if (!amounts.IsZero())
                    TakeOffTotals(amounts);
                const int at = rows.RecNo();
                rows.Delete();
                NumberRows(rows);
                // The position is kept where possible: after deleting the third of five rows the
                // cursor is on record 3, after deleting the fifth on record 4.
                if (!rows.IsEmpty())
                    rows.SetRecNo(std::min(at, rows.RecordCount()));
            }
        }
        SumAssignedTotals();
    } catch (...) {
        --m_suppress;
        throw;
    }
    --m_suppress;
    m_previous.Take(rows);
    tvData->SetFocusedColumn(colCollate);
    // An account left without rows gets a blank one at once, ready for input.
    if (rows.IsEmpty()) {
        m_previous.Clear();
        AppendRow();
    }
}

bool TFinVoucherFlowMForm::Confirm()
{
    // In read-only mode the button just closes the dialog as rejected, and nothing is copied.
    if (ReadOnly) {
        done(QDialog::Rejected);
        return true;
    }
    if (!PostPendingRow())
        return false;
    const int at = cdsFlow->RecNo();
    QString failure;
    ++m_suppress;
    try {
        // Each account is made current, summed again and checked; the loop ends on the first that
        // does not balance, with that account still current.
        for (const platform::Bookmark& cash : ViewRows(*cdsFlow)) {
            cdsFlow->GotoBookmark(cash);
            SumRowsOf(*cdsFlow);
            // With true, an account with nothing assigned passes: out of 1000, an assignment of 0
            // or 1000 is accepted and 400 is not.
            failure = flowrows::AccountMismatch(*cdsFlow, true);
            if (!failure.isEmpty())
                break;
        }
    } catch (...) {
        --m_suppress;
        throw;
    }
    --m_suppress;
    if (!failure.isEmpty()) {
        // The failing cash account stays focused with its rows.
        ShowRowsOfCashAccount();
        tvFlow->viewport()->update();
        QXUtils::ShowWarningInfo(failure);
        return false;
    }
    ++m_suppress;
    try {
        // Returns to the account that was focused before the loop moved the cursor.
        if (at > 0)
            cdsFlow->SetRecNo(at);
        // The filter is removed before the copy so that the rows of every account are in view, not
        // just those of the focused one.
        cdsFlowItem->SetFiltered(false);
        if (m_resultFlow)
            m_resultFlow->SetData(cdsFlow->Data());
        if (m_resultFlowItem)
            m_resultFlowItem->SetData(cdsFlowItem->Data());
    } catch (...) {
        --m_suppress;
        throw;
    }
    --m_suppress;
    done(QDialog::Accepted);
    return true;
}

bool TFinVoucherFlowMForm::eventFilter(QObject* watched, QEvent* event)
{
    try {
        if (watched == tvData && event->type() == QEvent::KeyPress && !ReadOnly) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const ClientDataSet& rows = *cdsFlowItem;
            // The end is reached on the last row, on a new row not yet posted, or in an empty
            // list.
            const bool atEnd = rows.Active() && (rows.IsEmpty() || rows.State() == platform::dsInsert ||
                                                 rows.RecNo() == rows.RecordCount());
            // Down without a modifier appends a row at the end, and the key is consumed so that
            // the grid does not act on it too. Elsewhere the key goes on to the grid and moves the
            // cursor.
            if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && atEnd) {
                AppendRow();
                return true;
            }
        } else if (watched == tvData && event->type() == QEvent::FocusIn && !ReadOnly && !m_suppress) {
            if (cdsFlowItem->Active() && cdsFlowItem->IsEmpty() && cdsFlowItem->State() != platform::dsInsert)
                AppendRow();
        } else if (watched == tvFlow && event->type() == QEvent::FocusIn && !m_suppress) {
            // Going up to the account grid ends the row being entered while its own account is
            // still focused.
            PostPendingRow();
        }
    } catch (...) {
        platform::ui::ReportCurrentException(this);
        return true;
    }
    return TQXCustomForm::eventFilter(watched, event);
}
