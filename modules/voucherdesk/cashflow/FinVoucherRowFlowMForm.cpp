/*
 * Splits one voucher line's amount over supplementary cash-flow items in an editable grid. The
 * constructor builds the widgets and gives a RowEditor the callbacks through which rows are
 * filled, checked and totalled; FormShow, reached through OnShow, fills the header from the line
 * and narrows the grid to that line's rows. The current record of cdsFlowToAcct is shared state:
 * AcctTotal and AcctTotalFC are the amounts to reach, ItTotal and ItTotalFC the running sums of
 * the rows. The caller has to load both datasets and place cdsFlowToAcct on the line before the
 * dialog is shown.
 */
#include "modules/voucherdesk/cashflow/FinVoucherRowFlowMForm.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "client/QXListDataDM.h"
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
using namespace FinVoucherFlowRows;

namespace {

QLineEdit* ReadOnlyEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    // Without focus, Tab passes over the header fields and the keyboard stays with the grid and
    // the buttons.
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// The currency's name in the shell's "DocCur" list, else its code.
QString CurrencyName(const QString& currCode)
{
    // The code is returned when there is no ListData, when the list or the lookup throws
    // platform::Error, and when the name found is empty, so the header has a currency text
    // whenever the line has a code.
    if (QXDllExport::ListData) {
        try {
            ClientDataSet& list = QXDllExport::ListData->DataSetByName(QStringLiteral("DocCur"));
            const Variant name = list.Lookup(QStringLiteral("CurrCode"), Variant(currCode), QStringLiteral("CurrName"));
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
    // Its own size: not the find dialogs' size after the main window.
    QXFrame::SetTag(this, 1);

    // Has to come before AddGrid, UseList and the RowEditor below, which take cdsFlowItem and
    // cdsEDacv.
    CreateDialogSets(*this, cdsFlowItem, cdsFlowToAcct, cdsDacv, cdsEDacv, cdsPublic);

    QVBoxLayout* layout = nullptr;
    lbTitle = AddTitle(*this, layout);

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
    // Both amounts share the one label: foreign in column 3, base in column 4. FormShow hides the
    // foreign one for a line in the base currency.
    header->addWidget(edAcctTotalFC, 1, 3);
    header->addWidget(edAcctTotal, 1, 4);
    header->setColumnStretch(3, 1);
    header->setColumnStretch(4, 1);
    layout->addLayout(header);

    tvData = AddGrid(*this, cdsFlowItem, QStringLiteral("grdData"), QStringLiteral("tvData"), grdData);
    const auto column = [this](const char* field, const QString& caption, int width) {
        return AddColumn(*tvData, field, caption, width);
    };
    column("ItNum", QStringLiteral("＃"), 36)->SetReadOnly(true);
    // This column and the main item column are created but hidden: the user picks neither here,
    // FillNewRow writes both fields.
    colCollate = column("CollateDocIt", QStringLiteral("对方科目"), 160);
    colCollate->SetVisible(false);
    colDacv = column("DacvID", QStringLiteral("主表项目"), 160);
    colDacv->SetVisible(false);
    colEDacv = column("ExcursusDacvID", QStringLiteral("附表项目"), 250);
    colItemFC = column("ItTotalFC", QStringLiteral("原本"), 110);
    colItemTotal = column("ItTotal", QStringLiteral("本位币"), 120);
    // The base amount has one format for the whole session; the foreign column gets its format in
    // FormShow, once the rows are there.
    colItemTotal->SetDisplayFormat(QXDllExport::SysValues.CurFormat);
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

    OnClick(*btnAppend, *this, [this] { AppendRow(); });
    OnClick(*btnDelete, *this, [this] { DeleteRow(); });
    OnClick(*btnOk, *this, [this] { Confirm(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    // The handler uses m_editor without a test, and m_editor is created only in the next
    // statement: nothing may move the focused column before that.
    connect(tvData, &platform::ui::GridView::FocusedColumnChanged, this, [this] { m_editor->Guide(); });

    m_editor = std::make_unique<RowEditor>(*this, *cdsFlowItem, *tvData);
    m_editor->FirstColumn = colEDacv;
    // A new row inherits its keys, currency data and account texts from the current record of
    // cdsFlowToAcct, so that record must still be the line being edited.
    m_editor->FillNewRow = [this](ClientDataSet& row) {
        for (const char* f : {"DocEntry", "DocIt", "AcctID", "CurrCode", "DeciDigit", "FormatStr", "ExchRate"})
            Put(row, f, cdsFlowToAcct->FieldByName(QLatin1String(f)).Value());
        Put(row, "CollateDocIt", cdsFlowToAcct->FieldByName(QStringLiteral("DocIt")).Value());
        Put(row, "CollateAcctID", cdsFlowToAcct->FieldByName(QStringLiteral("AcctID")).Value());
        for (const char* f : {"AcctCode", "AcctName", "AcctDC"})
            Put(row, f, cdsFlowToAcct->FieldByName(QLatin1String(f)).Value());
        Put(row, "DacvID", Variant(0));
        // 0 stands for "no item chosen"; IsBlank, CheckRow and GuideFocus test for exactly this
        // value.
        Put(row, "ExcursusDacvID", Variant(0));
    };
    m_editor->CheckRow = [this] { CheckRow(); };
    // Only the difference from the row's previous values goes to the line: a row changed from 100
    // to 130 adds 30 to ItTotal. When neither amount changed, the line is not touched.
    m_editor->CarryTotals = [this] {
        const ClientDataSet& row = *cdsFlowItem;
        const Previous& previous = PreviousValues();
        const Decimal foreign = Amount(row, "ItTotalFC");
        const Decimal base = Amount(row, "ItTotal");
        if (foreign != previous.foreign || base != previous.base)
            ChangeLineTotals(foreign - previous.foreign, base - previous.base);
    };
    // All three values must be zero. A row with an amount but no item is therefore not blank, and
    // CheckRow would refuse it for the missing item.
    m_editor->IsBlank = [this] {
        const ClientDataSet& row = *cdsFlowItem;
        return Integer(row, "ExcursusDacvID") == 0 && Amount(row, "ItTotalFC").IsZero() && Amount(row, "ItTotal").IsZero();
    };
    // The amounts come in positive and are negated here: taking off a row of 40 from a running
    // total of 100 leaves 60.
    m_editor->TakeOff = [this](const Previous& amounts) { ChangeLineTotals(-amounts.foreign, -amounts.base); };
    m_editor->OnShow = [this] { FormShow(); };
    // Leads the user to choose the item before typing amounts, because that choice proposes the
    // amounts still open.
    m_editor->GuideFocus = [this] {
        if (Integer(*cdsFlowItem, "ExcursusDacvID") == 0)
            tvData->SetFocusedColumn(colEDacv);
    };
    resize(DialogWidth, 360);
}

TFinVoucherRowFlowMForm::~TFinVoucherRowFlowMForm() = default;

// Prepares the dialog for the line the caller has selected. Everything tied to the data is set
// here and not in the constructor, since one dialog serves many lines.
void TFinVoucherRowFlowMForm::FormShow()
{
    m_editor->ReadOnly = ReadOnly;
    btnDelete->setEnabled(!ReadOnly);
    btnAppend->setEnabled(!ReadOnly);
    tvData->SetEditing(!ReadOnly);
    LoadItemLists(*cdsPublic, *cdsDacv, *cdsEDacv, true);
    m_editor->OnChange("ExcursusDacvID", [this] { SupplementaryItemChosen(); });
    m_editor->OnChange("ItTotalFC", [this] { ForeignAmountEntered(*cdsFlowItem); });
    m_editor->OnChange("ItTotal", [this] { BaseAmountEntered(*cdsFlowItem); });
    FormatForeignAmounts(*this, *cdsFlowItem, "ItTotalFC");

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
    // A line without a FormatStr of its own shows its foreign total in the session's amount
    // format.
    FormatNumberText(totalFC, format.isEmpty() ? QXDllExport::SysValues.CurFormat : format);
    edAcctTotalFC->setText(totalFC);
    edAcctTotalFC->setVisible(foreign);
    colItemFC->SetVisible(foreign);
    PlaceCentred(*this, DialogWidth);

    cdsFlowItem->SetIndexFieldNames(QStringLiteral("AcctID;CurrCode;RowID"));
    cdsFlowItem->SetFilter(QStringLiteral("DocIt = ") + QString::number(Integer(line, "DocIt")));
    cdsFlowItem->SetFiltered(true);
    cdsFlowItem->First();
    m_editor->Shown();
    tvData->SetFocusedColumn(colEDacv);
    tvData->setFocus();
    // A fresh row is offered when the line has no rows yet or either running total differs from
    // its target: AcctTotal 500 with ItTotal 300 appends one, 500 against 500 with rows present
    // does not.
    const bool open = cdsFlowItem->IsEmpty() || Amount(line, "ItTotal") != Amount(line, "AcctTotal") ||
                      Amount(line, "ItTotalFC") != Amount(line, "AcctTotalFC");
    if (open)
        m_editor->Append();
    if (QXDllExport::ShellIntf)
        QXDllExport::EndWait();
}

// Proposes what is left of the line as the row's amounts. With AcctTotal 1000 and ItTotal 600, a
// row whose base amount is zero gets 400; an amount already entered stays. A cleared item still
// goes through TakeItem but proposes nothing.
void TFinVoucherRowFlowMForm::SupplementaryItemChosen()
{
    ClientDataSet& row = *cdsFlowItem;
    TakeItem(row, *cdsEDacv, row.FieldByName(QStringLiteral("ExcursusDacvID")).Value(), "ExcursusDacvID", "EDacvCode",
             "EDacvName", "EDacvDC");
    if (Integer(row, "ExcursusDacvID") == 0)
        return;
    const ClientDataSet& line = *cdsFlowToAcct;
    if (Amount(row, "ItTotalFC").IsZero())
        PutAmount(row, "ItTotalFC", Amount(line, "AcctTotalFC") - Amount(line, "ItTotalFC"));
    // Tested after the foreign amount is written, so a base amount that the foreign field's change
    // handler may have set is kept.
    if (Amount(row, "ItTotal").IsZero())
        PutAmount(row, "ItTotal", Amount(line, "AcctTotal") - Amount(line, "ItTotal"));
}

// The item is tested before the amount, each refusal naming the column concerned. Only a zero base
// amount is refused: negative amounts pass, and ItTotalFC is not tested.
void TFinVoucherRowFlowMForm::CheckRow()
{
    const ClientDataSet& row = *cdsFlowItem;
    if (Integer(row, "ExcursusDacvID") == 0)
        m_editor->Refuse(colEDacv, QStringLiteral("必须选择附表项目！"));
    if (Amount(row, "ItTotal").IsZero())
        m_editor->Refuse(colItemTotal, QStringLiteral("必须输入金额！"));
}

// Works on the current record of cdsFlowToAcct, whose cursor must not leave the line while the
// dialog is open. The record is posted at once, so the proposals in SupplementaryItemChosen and
// the test in Confirm read up-to-date sums.
void TFinVoucherRowFlowMForm::ChangeLineTotals(const Decimal& byForeign, const Decimal& byBase)
{
    ClientDataSet& line = *cdsFlowToAcct;
    EnsureEdit(line);
    PutAmount(line, "ItTotalFC", Amount(line, "ItTotalFC") + byForeign);
    PutAmount(line, "ItTotal", Amount(line, "ItTotal") + byBase);
    line.Post();
}

bool TFinVoucherRowFlowMForm::PostPendingRow()
{
    return m_editor->PostPending();
}

void TFinVoucherRowFlowMForm::AppendRow()
{
    m_editor->Append();
}

void TFinVoucherRowFlowMForm::DeleteRow()
{
    m_editor->DeleteFocused();
}

// The mismatch test needs only the line, because CarryTotals and TakeOff keep its running totals
// in step with the rows. The copy goes to the dataset given to SetResultDataSet, which has to be
// set beforehand.
bool TFinVoucherRowFlowMForm::Confirm()
{
    return m_editor->Confirm([this] { return AccountMismatch(*cdsFlowToAcct, false); },
                             [this] { m_editor->CopyBack(m_resultFlowItem); });
}
