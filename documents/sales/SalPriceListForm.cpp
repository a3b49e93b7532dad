#include "documents/sales/SalPriceListForm.h"

#include "controls/widgets/QXCtrls.h"
#include "documents/dialogs/DialogParts.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Field;

namespace {

const QString OrderPrices = QStringLiteral("销售订单价格");
const QString DeliveryPrices = QStringLiteral("销售发货单价格");

// The price in its row's currency format.
void PriceText(Field& price, QString& text, bool displayText)
{
    if (!displayText || price.IsNull())
        return;
    const Field* format = price.DataSet()->FindField(QStringLiteral("FormatStr"));
    if (format && !format->AsString().isEmpty())
        text = platform::FieldFormat::FormatFloat(format->AsString(), price.AsFloat());
}

} // namespace

TSalPriceListForm::TSalPriceListForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("SalPriceListForm"));
    setWindowTitle(QStringLiteral("最近销售价格列表"));
    cdsPrice = CreateClientDataSet(QStringLiteral("cdsPrice"));
    cdsPrice->SetRemoteServer(QXDllExport::AppServer);
    cdsPrice->AfterOpen = [](ClientDataSet& ds) {
        if (Field* price = ds.FindField(QStringLiteral("Price")))
            price->OnGetText = PriceText;
    };

    auto* layout = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("存货编码:"), this), 0, 0);
    lbPartCode = new QLabel(this);
    lbPartCode->setObjectName(QStringLiteral("lbPartCode"));
    head->addWidget(lbPartCode, 0, 1);
    edType = new QComboBox(this);
    edType->setObjectName(QStringLiteral("edType"));
    edType->addItems({OrderPrices, DeliveryPrices});
    head->addWidget(edType, 0, 2);
    head->addWidget(new QLabel(QStringLiteral("存货描述:"), this), 1, 0);
    lbPartDesc = new QLabel(this);
    lbPartDesc->setObjectName(QStringLiteral("lbPartDesc"));
    head->addWidget(lbPartDesc, 1, 1);
    cbAll = new QCheckBox(QStringLiteral("全部客户价格"), this);
    cbAll->setObjectName(QStringLiteral("cbAll"));
    cbAll->setChecked(true);
    head->addWidget(cbAll, 1, 2);
    head->setColumnStretch(1, 1);
    layout->addLayout(head);

    grdItemPrice = new platform::ui::Grid(this);
    grdItemPrice->setObjectName(QStringLiteral("grdItemPrice"));
    tvItemPrice = grdItemPrice->CreateView();
    tvItemPrice->setObjectName(QStringLiteral("tvItemPrice"));
    tvItemPrice->SetDataSet(cdsPrice);
    tvItemPrice->SetEditing(false);
    for (auto [field, caption, width] :
         {std::tuple{"DocDate", "凭证日期", 80}, std::tuple{"DocNum", "凭证编号", 100}, std::tuple{"UMName", "计量单位", 60},
          std::tuple{"Qty", "数量", 70}, std::tuple{"Price", "单价", 80}, std::tuple{"DocCustName", "客户", 160}}) {
        platform::ui::GridColumn* c = tvItemPrice->CreateColumn(QLatin1String(field));
        c->SetCaption(QString::fromUtf8(caption));
        c->SetWidth(width);
        c->SetReadOnly(true);
    }
    tvItemPrice->ColumnByFieldName(QStringLiteral("DocDate"))->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    layout->addWidget(grdItemPrice, 1);
    AttachGrid(grdItemPrice);
    SetGridView(tvItemPrice);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnOk = DialogParts::BottomButton(this, bottom, QStringLiteral("关闭"), QStringLiteral("btnOk"), true);
    layout->addLayout(bottom);

    const auto guarded = [this](auto step) { return DialogParts::Guarded(this, step); };
    connect(edType, &QComboBox::currentIndexChanged, this, guarded([this] { edTypePropertiesChange(); }));
    connect(cbAll, &QCheckBox::clicked, this, guarded([this] { LoadPrices(); }));
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    resize(600, 340);
}

TSalPriceListForm::~TSalPriceListForm() = default;

void TSalPriceListForm::SetItem(const QString& code, const QString& description)
{
    lbPartCode->setText(code);
    lbPartDesc->setText(description);
}

QString TSalPriceListForm::PriceCommand() const
{
    QString text = QStringLiteral("TOP 100 WHERE PartID = %1 AND DocStatus <> 'CG' AND ItStatus <> '0'").arg(PartID);
    if (!cbAll->isChecked())
        text += QStringLiteral(" AND CustomerID = %1").arg(CustomerID);
    return text + QStringLiteral(" ORDER BY DocDate Desc, ItNum");
}

void TSalPriceListForm::LoadPrices()
{
    const QXDllExport::WaitScope wait;
    cdsPrice->Close();
    cdsPrice->SetProviderName(Kind == QLatin1String("SO") ? QStringLiteral("QX_SALDocOrderList")
                                                          : QStringLiteral("QX_SALDocDeliveryList"));
    cdsPrice->SetCommandText(PriceCommand());
    cdsPrice->Open();
}

void TSalPriceListForm::edTypePropertiesChange()
{
    if (m_showing)
        return;
    Kind = edType->currentText() == OrderPrices ? QStringLiteral("SO") : QStringLiteral("SD");
    LoadPrices();
}

void TSalPriceListForm::showEvent(QShowEvent* event)
{
    TChildDialogForm::showEvent(event);
    if (event->spontaneous())
        return;
    try {
        {
            const QScopedValueRollback<bool> showing(m_showing, true);
            edType->setCurrentText(Kind == QLatin1String("SO") ? OrderPrices : DeliveryPrices);
        }
        LoadPrices();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
    }
}

void TSalPriceListForm::btnOkClick()
{
    accept();
}
