/*
 * Builds a multi-select picker of open items whose customer and supplier variants differ in a
 * table of names, not in code. Each variant's constructor passes its SettleSide to the common
 * constructor, which creates the columns, footer, row colouring and selection counter from it.
 * Loading goes through the base list form and then resets what depends on the loaded rows: the
 * text shown for DC, the counter and the focus. Choosing leaves KeyValue null, because the result
 * is the grid's selection.
 */
#include "framework/common/pickers/SelForSettleItForm.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QAbstractItemView>
#include <QLabel>

namespace {

const QString kFooterFormat = QStringLiteral(",0.######;-,0.######");

} // namespace

// The record is built on the first call and kept for the rest of the program, so the returned
// reference stays valid. Values are matched to SettleSide by position: a member inserted in the
// struct shifts the strings after it in both sides.
const TSelForSettleItForm::SettleSide& TSelForSettleItForm::CustomerSide()
{
    static const SettleSide side{QStringLiteral(" 待冲销销售结算行"), QStringLiteral("QX_FINListReceivable"),
                                 QStringLiteral("未消余额"),         QStringLiteral("CustCode"),
                                 QStringLiteral("客户代码"),         QStringLiteral("CustName"),
                                 QStringLiteral("客户名称"),         QStringLiteral("SOCode"),
                                 QStringLiteral("销售部门"),         QStringLiteral("SalSO"),
                                 QStringLiteral("SpName"),           QStringLiteral("销售员")};
    return side;
}

const TSelForSettleItForm::SettleSide& TSelForSettleItForm::SupplierSide()
{
    static const SettleSide side{QStringLiteral(" 待退款贷项账单行"), QStringLiteral("QX_FINPayrefSource"),
                                 QStringLiteral("结欠余额"),         QStringLiteral("SuppCode"),
                                 QStringLiteral("供应商代码"),       QStringLiteral("SuppName"),
                                 QStringLiteral("供应商名称"),       QStringLiteral("POCode"),
                                 QStringLiteral("采购部门"),         QStringLiteral("POCode"),
                                 QStringLiteral("BuyerName"),        QStringLiteral("采购员")};
    return side;
}

// The side is read only while the constructor runs and is not kept, so changing a SettleSide later
// has no effect on an existing picker.
TSelForSettleItForm::TSelForSettleItForm(const SettleSide& side, QWidget* parent)
    : TSelListForm(side.title, side.provider, QStringLiteral("RowID"), true, parent)
{
    OrderText = QStringLiteral("BaseType DESC, DocDate, RefNum");
    // Equals fields need the whole value typed, while FreeTxt matches any part: 100 finds RefNum
    // 100 but not 1001, yet finds a FreeTxt containing 1001.
    m_searchFields = {{QStringLiteral("RefNum"), Match::Equals},     {side.codeField, Match::Equals},
                      {side.nameField, Match::Begins},               {QStringLiteral("CurrName"), Match::Equals},
                      {QStringLiteral("DocCur"), Match::Equals},     {QStringLiteral("FreeTxt"), Match::Contains}};

    AddColumn(QStringLiteral("RowID"), QStringLiteral("ID"), 60, false);
    LookupList(AddColumn(QStringLiteral("BaseType"), QStringLiteral("凭证类别"), 80), QStringLiteral("ObjType"),
               QStringLiteral("ObjType"), QStringLiteral("ObjName"));
    AddColumn(QStringLiteral("RefNum"), QStringLiteral("凭证编号"), 90);
    AddColumn(QStringLiteral("DocDate"), QStringLiteral("凭证日期"), 80);
    AddColumn(QStringLiteral("TaxDate"), QStringLiteral("到期日"), 80);
    AddColumn(QStringLiteral("FreeTxt"), QStringLiteral("摘要"), 120);
    AddColumn(QStringLiteral("CurrName"), QStringLiteral("币种"), 60);
    AddColumn(QStringLiteral("DC"), QStringLiteral("方向"), 40, false);
    // Both balance columns are kept at hand because the footer set-up below treats them alike; the
    // second one starts hidden.
    platform::ui::GridColumn* balances[] = {AddColumn(QStringLiteral("DocBalance"), side.balanceCaption, 90),
                                            AddColumn(QStringLiteral("DocBalanceFC"), side.balanceCaption + QStringLiteral("(本币)"),
                                                      90, false)};
    AddColumn(QStringLiteral("AcctDesc"), QStringLiteral("记账科目"), 120);
    AddColumn(side.codeField, side.codeCaption, 80);
    AddColumn(side.nameField, side.nameCaption, 130);
    // The name field follows from the code field: SOCode is shown as SOName, otherwise POName is
    // used. A third side with another orgField would need its own case here.
    LookupList(AddColumn(side.orgField, side.orgCaption, 80), side.orgList, side.orgField,
               side.orgField == QLatin1String("SOCode") ? QStringLiteral("SOName") : QStringLiteral("POName"));
    AddColumn(side.personField, side.personCaption, 70);
    LookupList(AddColumn(QStringLiteral("Project"), QStringLiteral("项目"), 80), QStringLiteral("Project"),
               QStringLiteral("ProjCode"), QStringLiteral("ProjName"));

    tvData->SetShowFooter(true);
    for (platform::ui::GridColumn* c : balances) {
        c->SetSummary(platform::ui::SummaryKind::Sum);
        c->SetSummaryFormat(kFooterFormat);
    }

    // Rows whose balance is below zero in red.
    auto* red = new platform::ui::GridStyle(this);
    red->SetTextColor(Qt::red);
    // Runs for each cell being drawn, so it must cope with a closed dataset and with rows that
    // have no record. Returning null keeps the default style.
    tvData->OnGetContentStyle = [this, red](int viewRow, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (!cdsData->Active())
            return nullptr;
        // Grid rows and dataset rows are numbered separately, so the row is translated first; a
        // negative result means there is no record behind it.
        const int dsRow = tvData->Model()->DataSetRow(viewRow);
        if (dsRow < 0)
            return nullptr;
        const platform::Variant balance = cdsData->ValueAt(dsRow, cdsData->FieldByName(QStringLiteral("DocBalance")).Index());
        // An empty balance is not treated as a number: -0.01 gives red, while 0, 5 and an empty
        // value keep the default.
        return !balance.IsEmpty() && platform::Decimal::FromVariant(balance).Sign() < 0 ? red : nullptr;
    };

    // Both calls are needed: the first enables the two selection buttons, the second makes them
    // visible.
    SetMultiSelect(true);
    ShowSelectButtons();
    btnSelectAll->setToolTip(QStringLiteral("选择全部"));
    btnUnSelectAll->setToolTip(QStringLiteral("撤销全部选择"));
    btnOk->SetCaption(QStringLiteral("确认"));
    auto* countLabel = new QLabel(QStringLiteral("选择总行数："), plBottom);
    lbSelCount = new QLabel(QStringLiteral("无"), plBottom);
    lbSelCount->setObjectName(QStringLiteral("lbSelCount"));
    // Positions 0 and 1 hold the two selection buttons and the base's stretch follows, so 2 and 3
    // put the counter beside the buttons and left of the stretch.
    m_bottomRow->insertWidget(2, countLabel);
    m_bottomRow->insertWidget(3, lbSelCount);
    // The count follows the user's clicks and the two selection buttons.
    connect(tvData, &QAbstractItemView::clicked, this, [this] { UpdateSelCount(); });
    // The base connected its own handlers to these buttons first, and Qt calls slots in connection
    // order, so the selection has already changed when it is counted.
    for (TQXBitBtn* b : {btnSelectAll, btnUnSelectAll})
        connect(b, &QPushButton::clicked, this, [this] { UpdateSelCount(); });
    resize(860, 460);
}

void TSelForSettleItForm::LoadData(bool reload)
{
    // The base load must come first, since the DC field is looked up in the dataset it opens. The
    // text handler is then set again after each load.
    TSelListForm::LoadData(reload);
    // "D" reads 借, anything else 贷.
    if (platform::Field* f = cdsData->Active() ? cdsData->FindField(QStringLiteral("DC")) : nullptr)
        f->OnGetText = [](platform::Field& field, QString& text, bool) {
            text = field.AsString() == u"D" ? QStringLiteral("借") : QStringLiteral("贷");
        };
    // Reset by hand, because a reload is neither a click nor a button press and would not update
    // the counter.
    lbSelCount->setText(QStringLiteral("无"));
    FocusAfterLoad();
}

void TSelForSettleItForm::UpdateSelCount()
{
    // A closed or empty list counts as 0 without asking the grid.
    const int n = cdsData->Active() && !cdsData->IsEmpty() ? tvData->SelectedRowCount() : 0;
    lbSelCount->setText(n > 0 ? QString::number(n) : QStringLiteral("无"));
}

// Replaces the base version, which cancels the dialog. Choose() returns right after this call, so
// the picker stays open after the warning.
void TSelForSettleItForm::EmptyList()
{
    QXUtils::ShowWarningInfo(QStringLiteral("必须选择待付款行。"));
}

void TSelForSettleItForm::TakeRow()
{
    // The caller reads the grid's selection; the key stays empty.
}

// Called from the constructor, so the list data must be in place before the picker is created; a
// list that appears later does not change existing columns. On each early return the column keeps
// its plain editor and shows the stored code.
void TSelForSettleItForm::LookupList(platform::ui::GridColumn* column, const QString& list, const QString& key,
                                     const QString& display)
{
    if (!QXDllExport::ListData)
        return;
    platform::ClientDataSet* rows = nullptr;
    try {
        rows = QXDllExport::ListData->DataSourceByName(list).DataSet();
    } catch (const platform::Error&) {
        return;   // no such list in this session: the code is shown
    }
    if (!rows)
        return;
    column->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    platform::ui::EditorProperties p;
    p.listDataSet = rows;
    p.keyFieldNames = key;
    p.listFieldNames = display;
    p.showListHeader = false;
    column->SetProperties(p);
}

TSelForGatheringItForm::TSelForGatheringItForm(QWidget* parent) : TSelForSettleItForm(CustomerSide(), parent)
{
    setObjectName(QStringLiteral("SelForGatheringItForm"));
}

TSelForPaymentItForm::TSelForPaymentItForm(QWidget* parent) : TSelForSettleItForm(SupplierSide(), parent)
{
    setObjectName(QStringLiteral("SelForPaymentItForm"));
}
