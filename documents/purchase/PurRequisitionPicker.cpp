// The picker of open requisition lines shared by the purchase order and the
// request for quotation: its record and its supplier switch.

#include "documents/purchase/PurRequisitionPicker.h"

#include "documents/dialogs/DialogParts.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QShowEvent>

namespace {

SourcePickerKind MakeRequisitions()
{
    SourcePickerKind r;
    r.linePickerTitle = QStringLiteral("待订购存货");
    r.linePickerProvider = QStringLiteral("QX_PURDocRequisitionList");
    r.dialogCaption = QStringLiteral("从清单选择");
    r.okCaption = QStringLiteral("选择");
    r.partnerCode = QStringLiteral("SuppCode");
    r.docPartnerName = QStringLiteral("DocSuppName");
    r.partnerWord = QStringLiteral("供应商");
    r.lineColumns = {{"RowID", QStringLiteral("序号"), 50, false},     {"DocNum", QStringLiteral("＃"), 110, true},
                     {"PartCode", QStringLiteral("存货编码"), 100, true}, {"ItDesc", QStringLiteral("存货描述"), 180, true},
                     {"UMName", QStringLiteral("计量单位"), 70, true},   {"OpenQty", QStringLiteral("待购数量"), 80, true},
                     {"DemDate", QStringLiteral("需求日期"), 90, true},  {"PurDate", QStringLiteral("建购日期"), 90, true},
                     {"MCName", QStringLiteral("分类"), 80, false},      {"UseDesc", QStringLiteral("用途"), 120, true},
                     {"SuppCode", QStringLiteral("建购商"), 90, true},   {"DocEntry", QStringLiteral("凭证 #"), 60, true},
                     {"DocIt", QStringLiteral("行 #"), 40, false}};
    // Zero-based index into lineColumns: RowID is 0 and OpenQty is 5, so inserting or moving a
    // column before OpenQty means changing this number too.
    r.lineQtyColumn = 5;
    // The single kind repeats the picker's provider and title, so both must be set on r before
    // this point.
    SourceKind requisition;
    requisition.caption = QStringLiteral("采购申请");
    requisition.lineProvider = r.linePickerProvider;
    requisition.lineTitle = r.linePickerTitle;
    requisition.openColumn = QStringLiteral("OpenQty");
    r.kinds = {requisition};
    return r;
}

} // namespace

const SourcePickerKind& RequisitionSources()
{
    static const SourcePickerKind kind = MakeRequisitions();
    return kind;
}

TSelReqitForm::TSelReqitForm(QWidget* parent) : TSelRefItForm(RequisitionSources(), parent)
{
    setObjectName(QStringLiteral("SelReqitForm"));
    OrderText = QStringLiteral("PurDate, DemDate, PartCode");
    // The engine's filter box becomes the supplier switch: unchecked, the
    // supplier's lines (a condition of the read, not a client filter).
    cbShowAll = ckWH;
    cbShowAll->setText(QStringLiteral("显示全部待购存货"));
    cbShowAll->setObjectName(QStringLiteral("cbShowAll"));
    cbShowAll->setChecked(false);
    FilterText.clear();
    // The clicked signal fires for the user's action and not for setChecked, so changing the box
    // from code needs its own LoadLines call.
    connect(cbShowAll, &QCheckBox::clicked, this, [this] { LoadLines(); });
}

void TSelReqitForm::LoadLines()
{
    // For SupplierID 42 the read is limited by "SupplierID = 42"; a ticked box sends an empty
    // condition. SupplierID must therefore be set before the form is shown.
    WhereText = cbShowAll->isChecked() ? QString() : QStringLiteral("SupplierID = %1").arg(SupplierID);
    // A client filter left on from an earlier use could hide rows of the new read.
    cdsData->SetFiltered(false);
    LoadData(true);
    // Selection follows the load because it applies to the rows just read.
    if (!cbShowAll->isChecked())
        tvData->SelectAllRows();
    tvData->setFocus();
}

void TSelReqitForm::showEvent(QShowEvent* event)
{
    // The base's show without its load: the list is the supplier's.
    TDocFindForm::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising;
    // reloading then would disturb the user's selection.
    if (!event->spontaneous())
        DialogParts::Guarded(this, [this] { LoadLines(); })();
}

