/*
 * Splits the amount of one voucher line over supplementary cash-flow items. cdsFlowToAcct holds
 * the line with the sums assigned so far, and cdsFlowItem holds the assignment rows; both must be
 * filled before the dialog is shown. Entering an item or amount fills in the related fields, and
 * posting a row adds its change since m_previous to the line's sums. Confirm compares those sums
 * with the line's amounts and copies the rows to m_resultFlowItem. While m_suppress is above zero,
 * the dataset and field handlers do nothing, so code can move and change rows without side
 * effects.
 */
#include "modules/voucherdesk/FinVoucherRowFlowMForm.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "client/QXListData_DM.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using namespace flowrows;

namespace {

// Without a focus policy the field is skipped by Tab and by clicks, so the keyboard stays with the
// grid and the buttons. The parent owns the widget.
QLineEdit* ReadOnlyEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// The currency's name in the shell's "DocCur" list, else its code.
QString CurrencyName(const QString& currCode)
{
    if (QXDllExport::ListData) {
        try {
            ClientDataSet& list = QXDllExport::ListData->DataSetByName(QStringLiteral("DocCur"));
            const Variant name = list.Lookup(QStringLiteral("CurrCode"), Variant(currCode), QStringLiteral("CurrName"));
            // A missing currency and one with a blank name both fall through to the code.
            if (!name.IsEmpty() && !name.ToString().isEmpty())
                return name.ToString();
        } catch (const platform::Error&) {
            // No such list in the session: the code stands.
        }
    }
    return currCode;
}

} // namespace

TFinVoucherRowFlowMForm::TFinVoucherRowFlowMForm(QWidget* parent) : TFindDialogForm(parent)
{
    setObjectName(QStringLiteral("FinVoucherRowFlowMForm"));
    setWindowTitle(QStringLiteral("编辑"));
    // Its own size: not the find dialogs' size after the main window.
    QXFrame::SetTag(this, 1);

    cdsFlowToAcct = CreateClientDataSet(QStringLiteral("cdsFlowToAcct"));
    cdsFlowItem = CreateClientDataSet(QStringLiteral("cdsFlowItem"));
    cdsFlowItem->SetProviderName(QStringLiteral("QX_FINDocVoucherFlowItem"));
    cdsDacv = CreateClientDataSet(QStringLiteral("cdsDacv"));
    cdsDacv->SetProviderName(QStringLiteral("QX_FINBaseACheckItemSelect"));
    cdsEDacv = CreateClientDataSet(QStringLiteral("cdsEDacv"));
    cdsEDacv->SetProviderName(QStringLiteral("QX_FINBaseACheckItemSelect"));
    cdsPublic = CreateClientDataSet(QStringLiteral("cdsPublic"));

    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(QStringLiteral(" 现金流量项目：指定"), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(lbTitle);

    auto* header = new QGridLayout;
    edAcctCode = ReadOnlyEdit(this, QStringLiteral("edAcctCode"));
    edAcctName = ReadOnlyEdit(this, QStringLiteral("edAcctName"));
    edItCur = ReadOnlyEdit(this, QStringLiteral("edItCur"));
    edAcctTotal = ReadOnlyEdit(this, QStringLiteral("edAcctTotal"));
    edAcctTotalFC = ReadOnlyEdit(this, QStringLiteral("edAcctTotalFC"));
    for (QLineEdit* amount : {edAcctTotal, edAcctTotalFC})
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(new QLabel(QStringLiteral("科目代码"), this), 0, 0);
    header->addWidget(edAcctCode, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("科目名称"), this), 0, 2);
    header->addWidget(edAcctName, 0, 3, 1, 2);
    header->addWidget(new QLabel(QStringLiteral("币种"), this), 1, 0);
    header->addWidget(edItCur, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("金额"), this), 1, 2);
    header->addWidget(edAcctTotalFC, 1, 3);
    header->addWidget(edAcctTotal, 1, 4);
    header->setColumnStretch(3, 1);
    header->setColumnStretch(4, 1);
    layout->addLayout(header);

    grdData = new platform::ui::Grid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    tvData = grdData->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsFlowItem);
    const auto column = [this](const char* field, const QString& caption, int width) {
        platform::ui::GridColumn* c = tvData->CreateColumn(QLatin1String(field));
        c->SetCaption(caption);
        c->SetWidth(width);
        return c;
    };
    column("ItNum", QStringLiteral("＃"), 36)->SetReadOnly(true);
    colCollate = column("CollateDocIt", QStringLiteral("对方科目"), 160);
    colCollate->SetVisible(false);
    colDacv = column("DacvID", QStringLiteral("主表项目"), 160);
    colDacv->SetVisible(false);
    colEDacv = column("ExcursusDacvID", QStringLiteral("附表项目"), 250);
    colItemFC = column("ItTotalFC", QStringLiteral("原本"), 110);
    colItemTotal = column("ItTotal", QStringLiteral("本位币"), 120);
    colItemTotal->SetDisplayFormat(QXDllExport::SysValues.CurFormat);
    // The column stores DacvID and shows DacvDesc, so the row keeps the key while the user sees
    // the text.
    UseList(*colEDacv, cdsEDacv, QStringLiteral("DacvID"), QStringLiteral("DacvDesc"));
    layout->addWidget(grdData, 1);

    lbHint = new QLabel(QStringLiteral("提示：需要指定多行现金流量项目时，请单击键盘中的向下光标键。"), this);
    lbHint->setObjectName(QStringLiteral("lbHint"));
    layout->addWidget(lbHint);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnAppend = Button(this, QStringLiteral("添加行"), QStringLiteral("btnAppend"));
    btnDelete = Button(this, QStringLiteral("删除行"), QStringLiteral("btnDelete"));
    btnOk = Button(this, QStringLiteral("确认"), QStringLiteral("btnOk"));
    btnCancel = Button(this, QStringLiteral("取消"), QStringLiteral("btnCancel"));
    for (TQXBitBtn* b : {btnAppend, btnDelete, btnOk, btnCancel})
        bottom->addWidget(b);
    layout->addLayout(bottom);

    // Wraps a method for use as a slot. Exceptions are reported here because they must not pass
    // through Qt's event loop.
    const auto guarded = [this](void (TFinVoucherRowFlowMForm::*operation)()) {
        return [this, operation] {
            try {
                (this->*operation)();
            } catch (...) {
                platform::ui::ReportCurrentException(this);
            }
        };
    };
    connect(btnAppend, &QPushButton::clicked, this, guarded(&TFinVoucherRowFlowMForm::AppendRow));
    connect(btnDelete, &QPushButton::clicked, this, guarded(&TFinVoucherRowFlowMForm::DeleteRow));
    // Confirm returns bool and does not fit the void method pointer guarded takes, hence its own
    // wrapper.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        try {
            Confirm();
        } catch (...) {
            platform::ui::ReportCurrentException(this);
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(tvData, &platform::ui::GridView::FocusedColumnChanged, this, [this] { GuideFocus(); });
    // The view sees key presses first; the filter catches the Down key on the last row.
    tvData->installEventFilter(this);

    // Fills a new row from the voucher line. m_newRowNumber has to be set before Append, because
    // it is read here.
    cdsFlowItem->OnNewRecord = [this](ClientDataSet& row) {
        for (const char* f : {"DocEntry", "DocIt", "AcctID", "CurrCode", "DeciDigit", "FormatStr", "ExchRate"})
            Put(row, f, cdsFlowToAcct->FieldByName(QLatin1String(f)).Value());
        // The offset line is the voucher line itself: CollateDocIt and CollateAcctID repeat its
        // own DocIt and AcctID.
        Put(row, "CollateDocIt", cdsFlowToAcct->FieldByName(QStringLiteral("DocIt")).Value());
        Put(row, "CollateAcctID", cdsFlowToAcct->FieldByName(QStringLiteral("AcctID")).Value());
        for (const char* f : {"AcctCode", "AcctName", "AcctDC"})
            Put(row, f, cdsFlowToAcct->FieldByName(QLatin1String(f)).Value());
        Put(row, "DacvID", Variant(0));
        Put(row, "ExcursusDacvID", Variant(0));
        Put(row, "ItNum", Variant(m_newRowNumber));
        Put(row, "RowID", Variant(m_newRowNumber));
        // Nothing of a new row is in the line's sums yet, so its first post must add the full
        // amounts.
        m_previous.Clear();
    };
    cdsFlowItem->BeforePost = [this](ClientDataSet& row) {
        if (m_suppress)
            return;
        // Throws when the row is incomplete, which stops the post before the line's sums are
        // touched.
        CheckRow();
        const Decimal foreign = Amount(row, "ItTotalFC");
        const Decimal base = Amount(row, "ItTotal");
        // Only the difference goes to the line: a row changed from 100 to 130 adds 30.
        if (foreign != m_previous.foreign || base != m_previous.base)
            ChangeLineTotals(foreign - m_previous.foreign, base - m_previous.base);
    };
    cdsFlowItem->AfterPost = [this](ClientDataSet& row) {
        // The posted amounts become the new baseline, so posting the same row again adds nothing.
        if (!m_suppress)
            m_previous.Take(row);
    };
    cdsFlowItem->AfterScroll = [this](ClientDataSet& row) {
        if (m_suppress)
            return;
        // Each row has its own baseline. Without this, the next post would be measured against the
        // row just left.
        m_previous.Take(row);
        GuideFocus();
    };
    resize(DialogWidth, 360);
}

TFinVoucherRowFlowMForm::~TFinVoucherRowFlowMForm() = default;

void TFinVoucherRowFlowMForm::showEvent(QShowEvent* event)
{
    TFindDialogForm::showEvent(event);
    // A show event from the window system, such as restoring a minimised window, must not run
    // FormShow, which would reload the lists and could open another row.
    if (event->spontaneous())
        return;
    try {
        FormShow();
    } catch (...) {
        // FormShow may have thrown before it released the handlers, so they are released here.
        m_suppress = 0;
        platform::ui::ReportCurrentException(this);
    }
}

void TFinVoucherRowFlowMForm::hideEvent(QHideEvent* event)
{
    m_suppress = 1;
    TFindDialogForm::hideEvent(event);
}

void TFinVoucherRowFlowMForm::FormShow()
{
    // Loading, filtering and moving to the first row must not reach the scroll and change
    // handlers.
    m_suppress = 1;
    btnDelete->setEnabled(!ReadOnly);
    btnAppend->setEnabled(!ReadOnly);
    tvData->SetEditing(!ReadOnly);
    // The last argument makes the supplementary list hold the items when the level is missing;
    // this dialog offers no main items.
    LoadItemLists(*cdsPublic, *cdsDacv, *cdsEDacv, true);
    AttachFieldEvents();

    const ClientDataSet& line = *cdsFlowToAcct;
    const QString currCode = Text(line, "CurrCode");
    const bool foreign = !IsBaseCurrency(currCode);
    edAcctCode->setText(Text(line, "AcctCode"));
    edAcctName->setText(Text(line, "AcctName"));
    edItCur->setText(CurrencyName(currCode));
    QString total = Text(line, "AcctTotal");
    FormatNumberText(total, QXDllExport::SysValues.CurFormat);
    edAcctTotal->setText(total);
    QString totalFC = Text(line, "AcctTotalFC");
    const QString format = Text(line, "FormatStr");
    // A line without its own format is shown in the base currency's format.
    FormatNumberText(totalFC, format.isEmpty() ? QXDllExport::SysValues.CurFormat : format);
    edAcctTotalFC->setText(totalFC);
    // For a base-currency line both amounts are the same, so the foreign field and column are
    // hidden.
    edAcctTotalFC->setVisible(foreign);
    colItemFC->SetVisible(foreign);
    PlaceCentred(*this, DialogWidth);

    cdsFlowItem->SetIndexFieldNames(QStringLiteral("AcctID;CurrCode;RowID"));
    cdsFlowItem->SetFilter(QStringLiteral("DocIt = ") + QString::number(Integer(line, "DocIt")));
    cdsFlowItem->SetFiltered(true);
    cdsFlowItem->First();
    m_suppress = 0;
    // The move to the first row was silent, so its baseline is taken by hand.
    m_previous.Take(*cdsFlowItem);
    tvData->SetFocusedColumn(colEDacv);
    tvData->setFocus();
    if (!ReadOnly) {
        // A new row is offered when there is none yet or when something is left to assign, for
        // example 600 of 1000. A fully assigned line opens without one.
        const bool open = cdsFlowItem->IsEmpty() || Amount(line, "ItTotal") != Amount(line, "AcctTotal") ||
                          Amount(line, "ItTotalFC") != Amount(line, "AcctTotalFC");
        if (open) {
            m_newRowNumber = cdsFlowItem->RecordCount() + 1;
            cdsFlowItem->Append();
            tvData->SetFocusedColumn(colEDacv);
        }
    }
    if (QXDllExport::ShellIntf)
        QXDllExport::EndWait();
}

void TFinVoucherRowFlowMForm::AttachFieldEvents()
{
    // Wraps each handler so that the fields it writes do not start their own handlers. Otherwise
    // the foreign and base amounts would keep recalculating each other. The count is lowered on
    // exceptions too, or the handlers would stay silent.
    const auto onChange = [this](const char* name, std::function<void()> handler) {
        // OnChange is assigned, not added to, so showing the dialog again does not stack handlers.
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
    onChange("ExcursusDacvID", [this] { SupplementaryItemChosen(); });
    onChange("ItTotalFC", [this] { ForeignAmountEntered(*cdsFlowItem); });
    onChange("ItTotal", [this] { BaseAmountEntered(*cdsFlowItem); });
    FormatForeignAmounts(*this, *cdsFlowItem, "ItTotalFC");
}

// Writes both amounts itself, because the handler that derives one from the other is silenced
// while this one runs.
void TFinVoucherRowFlowMForm::SupplementaryItemChosen()
{
    ClientDataSet& row = *cdsFlowItem;
    TakeItem(row, *cdsEDacv, row.FieldByName(QStringLiteral("ExcursusDacvID")).Value(), "ExcursusDacvID", "EDacvCode",
             "EDacvName", "EDacvDC");
    // An emptied or unknown item leaves the amounts as they are.
    if (Integer(row, "ExcursusDacvID") == 0)
        return;
    const ClientDataSet& line = *cdsFlowToAcct;
    // Proposes what is still unassigned: with 1000 on the line and 600 assigned, 400. An amount
    // already entered is kept.
    if (Amount(row, "ItTotalFC").IsZero())
        PutAmount(row, "ItTotalFC", Amount(line, "AcctTotalFC") - Amount(line, "ItTotalFC"));
    if (Amount(row, "ItTotal").IsZero())
        PutAmount(row, "ItTotal", Amount(line, "AcctTotal") - Amount(line, "ItTotal"));
}

void TFinVoucherRowFlowMForm::CheckRow()
{
    const ClientDataSet& row = *cdsFlowItem;
    const auto refuse = [this](platform::ui::GridColumn* column, const QString& message) {
        // The focus moves to the column at fault before the exception ends the post, so the user
        // lands where input is needed.
        tvData->SetFocusedColumn(column);
        throw platform::Error(message);
    };
    if (Integer(row, "ExcursusDacvID") == 0)
        refuse(colEDacv, QStringLiteral("必须选择附表项目！"));
    // Only the base amount is tested, because the foreign column is hidden for base-currency
    // lines.
    if (Amount(row, "ItTotal").IsZero())
        refuse(colItemTotal, QStringLiteral("必须输入金额！"));
}

// Keeps the line's sums equal to its posted rows by adding differences, without reading all rows
// again. BeforePost passes the change of a row, DeleteRow the negated baseline.
void TFinVoucherRowFlowMForm::ChangeLineTotals(const Decimal& byForeign, const Decimal& byBase)
{
    ClientDataSet& line = *cdsFlowToAcct;
    EnsureEdit(line);
    PutAmount(line, "ItTotalFC", Amount(line, "ItTotalFC") + byForeign);
    PutAmount(line, "ItTotal", Amount(line, "ItTotal") + byBase);
    line.Post();
}

void TFinVoucherRowFlowMForm::GuideFocus()
{
    // Setting the focused column signals a column change, which leads back here; m_guiding stops
    // that loop.
    if (m_guiding || m_suppress || !cdsFlowItem->Active())
        return;
    m_guiding = true;
    // Until an item is chosen, the focus is led back to the item column.
    if (Integer(*cdsFlowItem, "ExcursusDacvID") == 0)
        tvData->SetFocusedColumn(colEDacv);
    m_guiding = false;
}

// Answers true when no edit is pending afterwards, false when the row was refused and remains for
// correction.
bool TFinVoucherRowFlowMForm::PostPendingRow()
{
    ClientDataSet& row = *cdsFlowItem;
    if (!row.Active() || row.State() == platform::dsBrowse)
        return true;
    // An inserted row nobody filled in is dropped quietly. Posting it would fail in CheckRow and
    // block adding rows or closing.
    if (row.State() == platform::dsInsert && Integer(row, "ExcursusDacvID") == 0 && Amount(row, "ItTotalFC").IsZero() &&
        Amount(row, "ItTotal").IsZero()) {
        row.Cancel();
        // After the cancel another row may be current, so the baseline is taken anew.
        m_previous.Take(row);
        return true;
    }
    try {
        row.Post();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
        return false;
    }
    return true;
}

void TFinVoucherRowFlowMForm::AppendRow()
{
    if (ReadOnly || !PostPendingRow())
        return;
    // Set before Append, because OnNewRecord writes it as ItNum and RowID. With 2 rows the new one
    // gets 3.
    m_newRowNumber = cdsFlowItem->RecordCount() + 1;
    cdsFlowItem->Append();
    tvData->SetFocusedColumn(colEDacv);
}

void TFinVoucherRowFlowMForm::DeleteRow()
{
    ClientDataSet& rows = *cdsFlowItem;
    if (ReadOnly || !rows.Active())
        return;
    // Keeps AfterScroll from replacing m_previous, which is still needed for the subtraction
    // below.
    ++m_suppress;
    try {
        if (rows.State() == platform::dsInsert) {
            // A row never posted is not in the line's sums, so cancelling it is enough.
            rows.Cancel();
        } else {
            // Unposted changes are dropped first; m_previous holds the amounts the line's sums
            // contain for this row.
            if (rows.State() == platform::dsEdit)
                rows.Cancel();
            if (!rows.IsEmpty()) {
                // The posted amounts come off the line before the row goes: deleting a row of 400
                // lowers 1000 to 600.
                if (!m_previous.IsZero())
                    ChangeLineTotals(-m_previous.foreign, -m_previous.base);
                const int at = rows.RecNo();
                rows.Delete();
                // Closes the gap the deleted row left in ItNum and RowID, which a later
                // RecordCount + 1 relies on.
                NumberRows(rows);
                // The cursor stays at the same position, or moves to the new last row: deleting
                // row 3 of 3 leads to row 2.
                if (!rows.IsEmpty())
                    rows.SetRecNo(std::min(at, rows.RecordCount()));
            }
        }
    } catch (...) {
        --m_suppress;
        throw;
    }
    --m_suppress;
    // Scrolling was silent, so the baseline of the row now current is taken here.
    m_previous.Take(rows);
    if (rows.IsEmpty()) {
        m_previous.Clear();
        // The list is not left empty: a fresh row opens at once.
        AppendRow();
    }
}

bool TFinVoucherRowFlowMForm::Confirm()
{
    // A read-only dialog has nothing to hand back, so it closes as rejected without any check.
    if (ReadOnly) {
        done(QDialog::Rejected);
        return true;
    }
    if (!PostPendingRow())
        return false;
    // false means that a line with nothing assigned does not pass either.
    const QString failure = AccountMismatch(*cdsFlowToAcct, false);
    if (!failure.isEmpty()) {
        QXUtils::ShowWarningInfo(failure);
        return false;
    }
    ++m_suppress;
    try {
        // Taking off the filter may move the cursor; with the handlers silenced that has no effect
        // on baseline or focus.
        cdsFlowItem->SetFiltered(false);
        // Without a result dataset nothing is copied, and the dialog is still accepted.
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

bool TFinVoucherRowFlowMForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tvData && event->type() == QEvent::KeyPress && !ReadOnly) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const ClientDataSet& rows = *cdsFlowItem;
        // An empty grid and a row still being inserted count as the end, along with the last row.
        const bool atEnd = rows.Active() && (rows.IsEmpty() || rows.State() == platform::dsInsert ||
                                             rows.RecNo() == rows.RecordCount());
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && atEnd) {
            try {
                // If the pending row is refused, AppendRow adds nothing and the user stays on it.
                AppendRow();
            } catch (...) {
                platform::ui::ReportCurrentException(this);
            }
            // The key is consumed even when no row was added, so the grid does not handle it as
            // well.
            return true;
        }
    }
    return TFindDialogForm::eventFilter(watched, event);
}
