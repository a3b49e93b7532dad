// The requisition's pickers and finder.

#include "modules/buyneeds/PurRequestPickers.h"

#include "documents/dialogs/DialogParts.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QShowEvent>

using platform::ClientDataSet;
using platform::Field;
using Match = TSelListForm::Match;

namespace {

// Sets up the quotation picker, the past-price picker and the requisition finder by giving a
// shared list base their provider, columns, order and search rules. The quotation picker and the
// finder describe themselves in a static record that the base constructor receives, while the
// past-price picker adds its columns in its own constructor. Both pickers name the item in a label
// that stays empty until SetItem fills it. Number formats come from the session, except for past
// prices, which are formatted row by row.
const QString Caption = QStringLiteral("从清单选择");

// The session's quantity and currency display formats.
QString QuantityFormat()
{
    return QXDllExport::SysDecimal.QuantitiesFormat;
}

QString CurrencyFormat()
{
    return QXDllExport::SysValues.CurFormat;
}

// Leaves the column alone when it is null or when the session has no format, so the result of a
// column lookup can be passed straight in.
void Format(platform::ui::GridColumn* column, const QString& format)
{
    if (column && !format.isEmpty())
        column->SetDisplayFormat(format);
}

// A label "<caption>" with the text after it, placed at the top of the
// picker's search row.
QLabel* InfoLabel(TSelListForm* form, const QString& caption, const char* name)
{
    // The cast gives null when the search row has no box layout. Both labels then still exist as
    // children of plIf, but nothing places them.
    auto* row = qobject_cast<QBoxLayout*>(form->plIf->layout());
    auto* label = new QLabel(caption, form->plIf);
    auto* value = new QLabel(form->plIf);
    value->setObjectName(QLatin1String(name));
    if (row) {
        // Positions 0, 1 and 2 put the caption, the value and a 12 pixel gap ahead of what the row
        // already holds, so the search controls move to the right.
        row->insertWidget(0, label);
        row->insertWidget(1, value);
        row->insertSpacing(2, 12);
    }
    return value;
}

} // namespace

// ------------------------------------------------------------------ quotations

const TSelPartSourceForm::SourceSide& TSelPartSorceForm::Side()
{
    // Built on first use and kept until the program ends, so a reference to it stays valid. Side
    // must be static because the constructor calls it before the base part of the object exists.
    static const SourceSide side = [] {
        SourceSide s{QStringLiteral("采购货源供应商"), QStringLiteral("QX_BMListPurSource"), QString(),
                     QStringLiteral("SuppPDesc"), QString(), QString(), QString(), QString(), false};
        // Display format of the lead time, which puts the unit behind a whole number: 7 shows as
        // "7 天".
        const QString days = QStringLiteral(",0 天");
        s.columns = {{"SourceID", QStringLiteral("SourceID"), 50, false, QString(), false},
                     {"ValidFrom", QStringLiteral("生效日期"), 80, false, QString(), false},
                     {"SuppCode", QStringLiteral("供应商"), 90, true, QString(), false},
                     {"SuppName", QStringLiteral("供应商名称"), 160, true, QString(), false},
                     {"UMName", QStringLiteral("计量单位"), 60, true, QString(), false},
                     {"Price", QStringLiteral("报价"), 80, true, QString(), false},
                     {"FixLead", QStringLiteral("交货期"), 60, true, days, false},
                     {"Qty", QStringLiteral("数量"), 70, true, QString(), false},
                     {"FreeTxt", QStringLiteral("自由文本"), 120, true, QString(), false},
                     {"Source", QStringLiteral("有效"), 40, true, QString(), true}};
        s.order = QStringLiteral("AskDate");
        s.showAllCaption = QStringLiteral("显示失效货源记录");
        return s;
    }();
    return side;
}

TSelPartSorceForm::TSelPartSorceForm(QWidget* parent) : TSelPartSourceForm(Side(), parent)
{
    setObjectName(QStringLiteral("SelPartSorceForm"));
    setWindowTitle(Caption);
    ckStop->setObjectName(QStringLiteral("cbShowAll"));
    lbPartDesc = InfoLabel(this, QStringLiteral("存货:"), "lbPartDesc");
    Format(tvData->ColumnByFieldName(QStringLiteral("Price")), CurrencyFormat());
    Format(tvData->ColumnByFieldName(QStringLiteral("Qty")), QuantityFormat());
}

// Sets the condition and the label together so that both speak of the same item; partID 25 gives
// "PartID = 25".
void TSelPartSorceForm::SetItem(int partID, const QString& description)
{
    SetFixedWhere(QStringLiteral("PartID = %1").arg(partID));
    lbPartDesc->setText(description);
}

// ------------------------------------------------------------------ past prices

TSelPHisPriceForm::TSelPHisPriceForm(QWidget* parent)
    : TSelListForm(QStringLiteral("采购历史价格"), QStringLiteral("QX_PURHistoryPrice"), QStringLiteral("RowID"), true, parent)
{
    setObjectName(QStringLiteral("SelPHisPriceForm"));
    setWindowTitle(Caption);
    OrderText = QStringLiteral("DocDate Desc");
    lbPartDesc = InfoLabel(this, QStringLiteral("存货:"), "lbPartDesc");
    AddColumn(QStringLiteral("SuppCode"), QStringLiteral("供应商"), 90);
    AddColumn(QStringLiteral("DocSuppName"), QStringLiteral("供应商名称"), 160);
    AddColumn(QStringLiteral("DocDate"), QStringLiteral("采购日期"), 85);
    AddColumn(QStringLiteral("UMName"), QStringLiteral("计量单位"), 60);
    Format(AddColumn(QStringLiteral("Qty"), QStringLiteral("数量"), 70), QuantityFormat());
    // Price and TaxPrice get no session format here, because the text handler set in AfterOpen
    // below supplies their display text.
    AddColumn(QStringLiteral("Price"), QStringLiteral("单价"), 80);
    AddColumn(QStringLiteral("TaxPrice"), QStringLiteral("含税单价"), 80);
    AddColumn(QStringLiteral("CreditLevel"), QStringLiteral("信用等级"), 70);
    // These fields get columns that are not shown, with the field name standing in as caption.
    for (const char* hidden : {"RowID", "FreeTxt", "ItCur", "FormatStr", "DeciDigit", "PurPricLimit"})
        AddColumn(QLatin1String(hidden), QLatin1String(hidden), 60, false);
    // The handlers are attached after each open, when the fields can be looked up in the loaded
    // data. A field the provider does not deliver is skipped.
    cdsData->AfterOpen = [](ClientDataSet& ds) {
        for (const char* name : {"Price", "TaxPrice"})
            if (Field* f = ds.FindField(QLatin1String(name)))
                f->OnGetText = DialogParts::RowFormatText;
    };
    resize(760, 420);
}

// Changes the label only; unlike the quotation picker's SetItem, it sets no condition on the rows.
void TSelPHisPriceForm::SetItem(const QString& description)
{
    lbPartDesc->setText(description);
}

// ------------------------------------------------------------------ finder

const KeyFinderKind& TPurRequestFindForm::Kind()
{
    static const KeyFinderKind kind = [] {
        KeyFinderKind k;
        k.objectName = QStringLiteral("PurRequestFindForm");
        k.caption = Caption;
        k.title = QStringLiteral(" 采购申请");
        k.provider = QStringLiteral("QX_PURDocRequisition");
        // A row whose DocStatus is null is left out as well, since SQL does not treat a comparison
        // with null as true.
        k.where = QStringLiteral("DocStatus <> 'CL'");
        k.columns = {{"DocEntry", QStringLiteral("凭证"), 60, false},
                     {"Printed", QStringLiteral("打印"), 40, true},
                     {"DocNum", QStringLiteral("＃"), 110, true},
                     {"DocDate", QStringLiteral("请购日期"), 85, true},
                     {"DeptName", QStringLiteral("请购部门"), 110, true},
                     {"Proposer", QStringLiteral("请购人"), 80, true},
                     {"Remark", QStringLiteral("备注"), 180, true},
                     {"DocTotal", QStringLiteral("总价值"), 100, true},
                     {"StatusDesc", QStringLiteral("状态"), 70, true}};
        k.search = {{QStringLiteral("DeptName"), Match::Contains},
                    {QStringLiteral("DocNum"), Match::Contains},
                    {QStringLiteral("StatusDesc"), Match::Contains},
                    {QStringLiteral("Remark"), Match::Contains}};
        return k;
    }();
    return kind;
}

TPurRequestFindForm::TPurRequestFindForm(QWidget* parent) : TKeyFindForm(Kind(), parent)
{
    Format(tvData->ColumnByFieldName(QStringLiteral("DocTotal")), CurrencyFormat());
}
