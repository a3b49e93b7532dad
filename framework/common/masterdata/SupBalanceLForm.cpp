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

const QString kFooterFormat = QStringLiteral("#,0.#;-#,0.#");

struct ColumnSpec {
    const char* field;
    const char16_t* caption;
    int width;
    bool visible;
    bool money;
    bool sum;
};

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

TSupBalanceLForm::TSupBalanceLForm(QWidget* parent) : TDocFindForm(parent)
{
    setObjectName(QStringLiteral("SupBalanceLForm"));
    setWindowTitle(QStringLiteral("未清余额"));
    auto* layout = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    lbTitle = new QLabel(QStringLiteral("供应商待付款余额"), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    head->addWidget(lbTitle, 1);
    head->addWidget(new QLabel(QStringLiteral("供应商:"), this));
    lbSuppName = new QLabel(QStringLiteral("无"), this);
    lbSuppName->setObjectName(QStringLiteral("lbSuppName"));
    head->addWidget(lbSuppName);
    layout->addLayout(head);

    cdsInvoice = CreateClientDataSet(QStringLiteral("cdsInvoice"));
    cdsInvoice->SetProviderName(QStringLiteral("QX_FINListPayable"));
    cdsReceipt = CreateClientDataSet(QStringLiteral("cdsReceipt"));
    cdsReceipt->SetProviderName(QStringLiteral("QX_PURDocReceipt"));

    grdInvoice = new platform::ui::Grid(this);
    grdInvoice->setObjectName(QStringLiteral("grdInvoice"));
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
                          {"SuppName", u"供应商名称", 140, true, false, false},
                          {"SuppCode", u"供应商号", 80, false, false, false},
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
                          {"DocSuppName", u"供应商名称", 140, true, false, false},
                          {"DocTotal", u"总价值", 90, true, true, true},
                          {"OpenDlvBalance", u"收货余额", 90, true, true, true},
                          {"Remark", u"备注", 140, true, false, false},
                          {"StatusDesc", u"状态", 60, false, false, false}});
    layout->addWidget(grdReceipt, 1);
    grdReceipt->hide();

    auto* bottom = new QHBoxLayout;
    rbInvoice = new QRadioButton(QStringLiteral(" 账单余额"), this);
    rbInvoice->setObjectName(QStringLiteral("rbInvoice"));
    rbReceipt = new QRadioButton(QStringLiteral(" 收货待开票凭证"), this);
    rbReceipt->setObjectName(QStringLiteral("rbReceipt"));
    rbInvoice->setChecked(true);
    bottom->addWidget(rbInvoice);
    bottom->addWidget(rbReceipt);
    bottom->addStretch(1);
    btnClose = new TQXBitBtn(this);
    btnClose->SetCaption(QStringLiteral("关闭"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    connect(btnClose, &QPushButton::clicked, this, [this] { accept(); });
    for (QRadioButton* rb : {rbInvoice, rbReceipt})
        connect(rb, &QRadioButton::toggled, this, [this, rb](bool on) {
            if (on && isVisible())
                ApplyView();
        });

    AttachGrid(grdInvoice);
    SetGridView(tvInvoice);
    SetMainDataSet(cdsInvoice);
    resize(760, 400);
}

void TSupBalanceLForm::SetSupplier(int supplierID)
{
    if (m_hasSupplier && supplierID == m_supplierID)
        return;
    m_supplierID = supplierID;
    m_hasSupplier = true;
    cdsInvoice->Close();
    cdsReceipt->Close();
}

void TSupBalanceLForm::ApplyView()
{
    const bool invoices = rbInvoice->isChecked();
    const QString id = QString::number(m_supplierID);
    lbTitle->setText(invoices ? QStringLiteral("供应商待付款余额") : QStringLiteral("供应商收货待开票余额"));
    grdInvoice->setVisible(invoices);
    grdReceipt->setVisible(!invoices);
    platform::ClientDataSet* ds = invoices ? cdsInvoice : cdsReceipt;
    AttachGrid(invoices ? grdInvoice : grdReceipt);
    SetGridView(invoices ? tvInvoice : tvReceipt);
    SetMainDataSet(ds);
    if (invoices) {
        OrderText = QStringLiteral("RefNum");
        FixedWhereText = QStringLiteral("SupplierID = ") + id + QStringLiteral(" AND DocBalance <> 0");
    } else {
        OrderText = QStringLiteral("DocNum");
        FixedWhereText = QStringLiteral("SupplierID = ") + id +
                         QStringLiteral(" AND DocStatus = 'AC' AND UpdOpening <> 'C'");
    }
    if (!ds->Active())
        LoadData(true);
    else
        ShowNoDataHint(ds->IsEmpty() ? QStringLiteral("[:D]") : QString());
}

void TSupBalanceLForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        KeyValue = platform::Variant::Null();
        ApplyView();
    }
    TDocFindForm::showEvent(event);
}
