// The finished-goods receipt picker of the sales documents.

#include "documents/sales/SelWoitForm.h"

#include "controls/widgets/QXCtrls.h"
#include "documents/dialogs/DialogParts.h"
#include "documents/entry/SourcePickers.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

// Builds the dialog and runs its load-and-choose cycle. Each time the dialog is shown, and each
// time the order box is clicked, the list is read again with the box's condition and every row is
// selected. OK then only closes the dialog; the caller reads the chosen rows and the box's state
// from it afterwards. The caller therefore has to set CustomerID before showing the form, because
// the load during showing already uses it.
TSelWoitForm::TSelWoitForm(QWidget* parent) : TDocFindForm(parent)
{
    setObjectName(QStringLiteral("SelWoitForm"));
    setWindowTitle(QStringLiteral("从清单选择"));
    TopText.clear();
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_INVDocProductIntoList"));
    OrderText = QStringLiteral("DocEntry, ItNum, DocIt");

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lbTitle = SourcePickers::TitleLabel(this, QStringLiteral("待对账处理源凭证行"));
    top->addWidget(lbTitle);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("客户:"), this));
    lbPartner = new QLabel(QStringLiteral("无"), this);
    lbPartner->setObjectName(QStringLiteral("lbPartner"));
    top->addWidget(lbPartner);
    layout->addLayout(top);

    tvData = SourcePickers::MakeGrid(this, layout, cdsData, "RowID",
                                     {{"DocNum", QStringLiteral("入库单号"), 90, true},
                                      {"DocDate", QStringLiteral("入库日期"), 76, true},
                                      {"PartCode", QStringLiteral("存货编码"), 90, true},
                                      {"ItDesc", QStringLiteral("存货描述"), 150, true},
                                      {"UMName", QStringLiteral("计量单位"), 60, true},
                                      {"Qty", QStringLiteral("入库数量"), 70, true},
                                      {"OrdRef", QStringLiteral("订单编号"), 90, true},
                                      {"SalPrice", QStringLiteral("销售单价"), 76, true},
                                      {"FreeTxt", QStringLiteral("自由文本"), 120, true}},
                                     true);
    // Column 5 is Qty, counting from 0 in the list above; inserting a column before it means
    // changing this index.
    if (!QXDllExport::SysDecimal.QuantitiesFormat.isEmpty())
        tvData->Columns(5)->SetDisplayFormat(QXDllExport::SysDecimal.QuantitiesFormat);
    // The sales price in its row's currency format.
    cdsData->AfterOpen = [](ClientDataSet& ds) {
        if (platform::Field* f = ds.FindField(QStringLiteral("SalPrice")))
            f->OnGetText = SourcePickers::RowFormatText;
    };

    auto* buttons = new QHBoxLayout;
    ckSalOrder = new QCheckBox(QStringLiteral("仅显示未清销售订单"), this);
    ckSalOrder->setObjectName(QStringLiteral("ckSalOrder"));
    ckSalOrder->setChecked(true);
    buttons->addWidget(ckSalOrder);
    btnSelectAll = SourcePickers::Button(this, buttons, QStringLiteral("全选"), "btnSelectAll");
    btnUnselectAll = SourcePickers::Button(this, buttons, QStringLiteral("全清"), "btnUnselectAll");
    buttons->addStretch(1);
    btnOk = SourcePickers::Button(this, buttons, QStringLiteral("选择"), "btnOk");
    btnCancel = SourcePickers::Button(this, buttons, QStringLiteral("取消"), "btnCancel");
    // clicked fires on user action only, so setChecked, here or in a caller, does not reload the
    // list.
    connect(ckSalOrder, &QCheckBox::clicked, this, DialogParts::Guarded(this, [this] { Load(); }));
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { tvData->SelectAllRows(); });
    connect(btnUnselectAll, &QPushButton::clicked, this, [this] { tvData->ClearSelection(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { Choose(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    layout->addLayout(buttons);
    resize(860, 440);
}

// The brackets around the two states are needed because AND binds tighter than OR in SQL. Customer
// 57 gives "... AND OpenQty > 0 AND (CustomerID = 57)".
QString TSelWoitForm::OrderCondition() const
{
    if (!ckSalOrder->isChecked() || CustomerID <= 0)
        return {};
    return QStringLiteral("(SalItStatus = 'N' OR SalItStatus = 'Y') AND OpenQty > 0 AND (CustomerID = %1)").arg(CustomerID);
}

bool TSelWoitForm::KeepsOrderReferences() const
{
    return ckSalOrder->isChecked();
}

// The condition must be in place before LoadData, and the selection can only follow it, since it
// covers the rows just read. A reload thus discards what the user had picked.
void TSelWoitForm::Load()
{
    ExtraWhereText = OrderCondition();
    LoadData(true);
    tvData->SelectAllRows();
    ShowNoDataHint(cdsData->Active() && cdsData->IsEmpty() ? QStringLiteral("[:D]") : QString());
    tvData->setFocus();
}

// Only an empty or closed list counts as cancelled. With rows listed it accepts even if none is
// selected, so a caller must cope with an empty SelectedRowIDs.
void TSelWoitForm::Choose()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        reject();
    else
        accept();
}

QList<Variant> TSelWoitForm::SelectedRowIDs() const
{
    return tvData->SelectedValues(QStringLiteral("RowID"));
}

// The base runs first, so that this caption is the one that remains.
void TSelWoitForm::SetupPartColumns()
{
    TDocFindForm::SetupPartColumns();
    if (platform::ui::GridColumn* qty = tvData->FindColumn(QStringLiteral("tvDataQty")))
        qty->SetCaption(QStringLiteral("入库数量"));
}

// Spontaneous show events come from the window system, such as restoring a minimised window;
// skipping them keeps the user's selection.
void TSelWoitForm::showEvent(QShowEvent* event)
{
    TDocFindForm::showEvent(event);
    if (!event->spontaneous())
        DialogParts::Guarded(this, [this] { Load(); })();
}
