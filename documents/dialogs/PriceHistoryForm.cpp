#include "documents/dialogs/PriceHistoryForm.h"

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

TPriceHistoryForm::TPriceHistoryForm(const PriceHistorySide& side, QWidget* parent)
    : TChildDialogForm(parent), Kind(side.kinds.front().code), m_side(side)
{
    setObjectName(side.objectName);
    setWindowTitle(side.title);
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
    for (const PriceHistorySide::Kind& k : side.kinds)
        edType->addItem(k.text);
    head->addWidget(edType, 0, 2);
    head->addWidget(new QLabel(QStringLiteral("存货描述:"), this), 1, 0);
    lbPartDesc = new QLabel(this);
    lbPartDesc->setObjectName(QStringLiteral("lbPartDesc"));
    head->addWidget(lbPartDesc, 1, 1);
    cbAll = new QCheckBox(side.allCaption, this);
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
    for (const PriceHistorySide::Column& column : side.columns) {
        platform::ui::GridColumn* c = tvItemPrice->CreateColumn(QLatin1String(column.field));
        c->SetCaption(column.caption);
        c->SetWidth(column.width);
        c->SetReadOnly(true);
        c->SetVisible(column.visible);
        if (!column.format.isEmpty())
            c->SetDisplayFormat(column.format);
    }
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

TPriceHistoryForm::~TPriceHistoryForm() = default;

const PriceHistorySide::Kind& TPriceHistoryForm::KindOf(const QString& code) const
{
    for (const PriceHistorySide::Kind& k : m_side.kinds)
        if (k.code == code)
            return k;
    return m_side.kinds.back();
}

void TPriceHistoryForm::SetItem(const QString& code, const QString& description)
{
    lbPartCode->setText(code);
    lbPartDesc->setText(description);
}

QString TPriceHistoryForm::PriceCommand() const
{
    QString text = QStringLiteral("TOP 100 WHERE PartID = %1 AND DocStatus <> 'CG' AND ItStatus <> '0'").arg(PartID);
    if (!cbAll->isChecked())
        text += QStringLiteral(" AND %1 = %2").arg(m_side.partnerField).arg(PartnerID);
    return text + QStringLiteral(" ORDER BY DocDate Desc, ItNum");
}

void TPriceHistoryForm::LoadPrices()
{
    const QXDllExport::WaitScope wait;
    cdsPrice->Close();
    cdsPrice->SetProviderName(KindOf(Kind).provider);
    cdsPrice->SetCommandText(PriceCommand());
    cdsPrice->Open();
}

void TPriceHistoryForm::edTypePropertiesChange()
{
    if (m_showing)
        return;
    const int index = edType->currentIndex();
    if (index >= 0 && index < int(m_side.kinds.size()))
        Kind = m_side.kinds[size_t(index)].code;
    LoadPrices();
}

void TPriceHistoryForm::showEvent(QShowEvent* event)
{
    TChildDialogForm::showEvent(event);
    if (event->spontaneous())
        return;
    try {
        {
            const QScopedValueRollback<bool> showing(m_showing, true);
            edType->setCurrentText(KindOf(Kind).text);
        }
        LoadPrices();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
    }
}

void TPriceHistoryForm::btnOkClick()
{
    accept();
}
