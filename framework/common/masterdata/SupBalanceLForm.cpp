/*
 * Shows one partner's open balances as two lists, unpaid bills and documents still to be invoiced,
 * with one grid visible at a time. A Side table supplies the providers, field names and captions,
 * so suppliers and customers share all the logic. SetPartner only stores the id and closes both
 * datasets; showing the form or switching the radio button runs ApplyView, which points the base
 * form at the chosen grid and loads its dataset if it is closed. SetPartner therefore has to come
 * before the form is shown.
 */
#include "framework/common/masterdata/SupBalanceLForm.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Footer totals have their own format, with grouped thousands and at most one decimal; they don't
// follow the currency format used in the cells.
const QString kFooterFormat = QStringLiteral("#,0.#;-#,0.#");

// The money and sum flags are independent: money formats the cells, sum adds a footer total.
// Captions are UTF-16 literals, field names Latin-1.
struct ColumnSpec {
    const char* field;
    const char16_t* caption;
    int width;
    bool visible;
    bool money;
    bool sum;
};

// Builds a read-only, row-select view whose columns are created in the order of the list. The key
// has to be a field that identifies a row of that dataset.
platform::ui::GridView* MakeView(platform::ui::Grid* grid, platform::ClientDataSet* ds, const QString& key,
                                 std::initializer_list<ColumnSpec> columns)
{
    platform::ui::GridView* view = grid->CreateView();
    view->SetDataSet(ds);
    view->SetKeyFieldNames(key);
    view->SetEditing(false);
    view->SetRowSelect(true);
    view->SetShowFooter(true);
    for (const ColumnSpec& c : columns) {
        platform::ui::GridColumn* column = view->CreateColumn(QLatin1String(c.field));
        column->SetCaption(QString::fromUtf16(c.caption));
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
        if (c.money)
            column->SetDisplayFormat(QXDllExport::SysValues.CurFormat);
        if (c.sum) {
            column->SetSummary(platform::ui::SummaryKind::Sum);
            column->SetSummaryFormat(kFooterFormat);
        }
    }
    return view;
}

} // namespace

const TPartnerBalanceLForm::Side& TPartnerBalanceLForm::SupplierSide()
{
    // The values are matched to Side's members by position, so two swapped strings of the same
    // type would still compile. Being static, the object outlives every form that was given a
    // reference to it.
    static const Side side{"SupBalanceLForm",   u"供应商:",           "lbSuppName",     "rbInvoice",
                           "rbReceipt",         u" 账单余额",         u" 收货待开票凭证", u"供应商待付款余额",
                           u"供应商收货待开票余额", "QX_FINListPayable", "QX_PURDocReceipt", "SupplierID",
                           "SuppName",          u"供应商名称",        "SuppCode",       u"供应商号",
                           "DocSuppName",       u"供应商名称",        u"收货余额"};
    return side;
}

const TPartnerBalanceLForm::Side& TPartnerBalanceLForm::CustomerSide()
{
    // Same member order as SupplierSide; a new member of Side needs a value in both tables.
    static const Side side{"CusBalanceLForm",   u"客户:",             "lbCustName",     "rbOne",
                           "rbTwo",             u" 账单余额",         u" 发货待开票凭证", u"客户待付款余额",
                           u"客户发货待开票余额", "QX_FINListReceivable", "QX_SALDocDelivery", "CustomerID",
                           "CustName",          u"客户名称",          "CustCode",       u"客户号",
                           "DocCustName",       u"客户名称",          u"发货余额"};
    return side;
}

// Builds both grids and datasets but opens neither; rows are first fetched from ApplyView.
TPartnerBalanceLForm::TPartnerBalanceLForm(const Side& side, QWidget* parent) : TDocFindForm(parent), m_side(side)
{
    setObjectName(QLatin1String(side.objectName));
    setWindowTitle(QStringLiteral("未清余额"));
    auto* layout = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    lbTitle = new QLabel(QString::fromUtf16(side.oneTitle), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    head->addWidget(lbTitle, 1);
    head->addWidget(new QLabel(QString::fromUtf16(side.partnerWord), this));
    lbName = new QLabel(QStringLiteral("无"), this);
    lbName->setObjectName(QLatin1String(side.nameLabel));
    head->addWidget(lbName);
    layout->addLayout(head);

    cdsInvoice = CreateClientDataSet(QStringLiteral("cdsInvoice"));
    cdsInvoice->SetProviderName(QLatin1String(side.billProvider));
    cdsReceipt = CreateClientDataSet(QStringLiteral("cdsReceipt"));
    cdsReceipt->SetProviderName(QLatin1String(side.docProvider));

    grdInvoice = new platform::ui::Grid(this);
    grdInvoice->setObjectName(QStringLiteral("grdInvoice"));
    // Hidden columns are still created in the view. Only the local-currency total and the balance
    // are summed, not the FC columns beside them.
    tvInvoice = MakeView(grdInvoice, cdsInvoice, QStringLiteral("TrnsID"),
                         {{"DocDate", u"登帐日期", 80, true, false, false},
                          {"FixDate", u"到期日", 80, true, false, false},
                          {"ObjCode", u"数据源", 60, true, false, false},
                          {"RefNum", u"凭证编号", 90, true, false, false},
                          {"FreeTxt", u"明细", 120, true, false, false},
                          {"DocTotal", u"C/D 本币", 90, true, true, true},
                          {"DocTotalFC", u"C/D 凭证", 90, false, false, false},
                          {"DocBalance", u"凭证余额", 90, true, true, true},
                          {"DocBalanceFC", u"凭证余额", 90, false, false, false},
                          {"Direction", u"方向", 40, false, false, false},
                          {side.billName, side.billNameCaption, 140, true, false, false},
                          {side.billCode, side.billCodeCaption, 80, false, false, false},
                          {"UrgeLevel", u"催款等级", 60, false, false, false},
                          {"FormatStr", u"格式", 60, false, false, false},
                          {"ObjType", u"类型", 50, false, false, false}});
    layout->addWidget(grdInvoice, 1);

    grdReceipt = new platform::ui::Grid(this);
    grdReceipt->setObjectName(QStringLiteral("grdReceipt"));
    tvReceipt = MakeView(grdReceipt, cdsReceipt, QStringLiteral("DocEntry"),
                         {{"DocEntry", u"凭证", 60, true, false, false},
                          {"DocNum", u"＃", 90, true, false, false},
                          {"DocDate", u"凭证日期", 80, true, false, false},
                          {side.docName, side.docNameCaption, 140, true, false, false},
                          {"DocTotal", u"总价值", 90, true, true, true},
                          {"OpenDlvBalance", side.openCaption, 90, true, true, true},
                          {"Remark", u"备注", 140, true, false, false},
                          {"StatusDesc", u"状态", 60, false, false, false}});
    layout->addWidget(grdReceipt, 1);
    // Matches the first radio button being checked below, so the form starts on the bills.
    grdReceipt->hide();

    auto* bottom = new QHBoxLayout;
    rbOne = new QRadioButton(QString::fromUtf16(side.oneCaption), this);
    rbOne->setObjectName(QLatin1String(side.oneButton));
    rbTwo = new QRadioButton(QString::fromUtf16(side.twoCaption), this);
    rbTwo->setObjectName(QLatin1String(side.twoButton));
    // Checked before the toggled handlers are connected, so this doesn't trigger ApplyView.
    rbOne->setChecked(true);
    bottom->addWidget(rbOne);
    bottom->addWidget(rbTwo);
    bottom->addStretch(1);
    btnClose = new TQXBitBtn(this);
    btnClose->SetCaption(QStringLiteral("关闭"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Keeps Enter in the dialog from pressing the close button by auto-default.
    btnClose->setAutoDefault(false);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    connect(btnClose, &QPushButton::clicked, this, [this] { accept(); });
    for (QRadioButton* rb : {rbOne, rbTwo})
        connect(rb, &QRadioButton::toggled, this, [this, rb](bool on) {
            // A switch toggles both buttons, one off and one on; testing "on" applies the view
            // once. While the form is hidden nothing is done, because showEvent applies the view
            // anyway.
            if (on && isVisible())
                ApplyView();
        });

    AttachGrid(grdInvoice);
    SetGridView(tvInvoice);
    SetMainDataSet(cdsInvoice);
    resize(760, 400);
}

void TPartnerBalanceLForm::SetPartner(int partnerID)
{
    // The flag lets the first call through even if the id equals the member's initial value.
    // Setting the same partner again keeps the rows already loaded, so it doesn't refresh them.
    if (m_hasPartner && partnerID == m_partnerID)
        return;
    m_partnerID = partnerID;
    m_hasPartner = true;
    // Both are closed because ApplyView loads only a closed dataset; one left open would go on
    // showing the previous partner's rows.
    cdsInvoice->Close();
    cdsReceipt->Close();
}

void TPartnerBalanceLForm::ApplyView()
{
    const bool invoices = rbOne->isChecked();
    // The start of the filter for either list: partner 17 on the supplier side gives "SupplierID =
    // 17", to which each branch adds its own conditions.
    const QString id = QLatin1String(m_side.idField) + QStringLiteral(" = ") + QString::number(m_partnerID);
    lbTitle->setText(QString::fromUtf16(invoices ? m_side.oneTitle : m_side.twoTitle));
    grdInvoice->setVisible(invoices);
    grdReceipt->setVisible(!invoices);
    platform::ClientDataSet* ds = invoices ? cdsInvoice : cdsReceipt;
    // Grid, view and main dataset are switched together, and before LoadData, which is not told
    // which dataset to use.
    AttachGrid(invoices ? grdInvoice : grdReceipt);
    SetGridView(invoices ? tvInvoice : tvReceipt);
    SetMainDataSet(ds);
    if (invoices) {
        OrderText = QStringLiteral("RefNum");
        // Testing for nonzero rather than positive keeps bills with a negative balance in the
        // list.
        FixedWhereText = id + QStringLiteral(" AND DocBalance <> 0");
    } else {
        OrderText = QStringLiteral("DocNum");
        // In SQL a null UpdOpening fails the <> test, so such documents are left out.
        FixedWhereText = id + QStringLiteral(" AND DocStatus = 'AC' AND UpdOpening <> 'C'");
    }
    // Each list is loaded when first displayed for a partner, and switching back reuses its rows.
    // The hint is then set here, since it may still reflect the other list.
    if (!ds->Active())
        LoadData(true);
    else
        ShowNoDataHint(ds->IsEmpty() ? QStringLiteral("[:D]") : QString());
}

void TPartnerBalanceLForm::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system, such as restoring a minimized window; they
    // must not clear KeyValue. A show by the program starts with no key left from the previous
    // use.
    if (!event->spontaneous()) {
        KeyValue = platform::Variant::Null();
        ApplyView();
    }
    TDocFindForm::showEvent(event);
}

// The names set here are aliases of the base form's widgets, which already exist once its
// constructor has run.
TSupBalanceLForm::TSupBalanceLForm(QWidget* parent) : TPartnerBalanceLForm(SupplierSide(), parent)
{
    lbSuppName = lbName;
    rbInvoice = rbOne;
    rbReceipt = rbTwo;
}
