/*
 * Builds the item list of one plant, with its columns, fixed condition and sort order, and leaves
 * the loading itself to TSelPartListForm. The two pickers at the end supply just a TradeSide and
 * an object name; the constructor copies the side and the later steps consult that copy. LoadData
 * settles the plant first, composes FixedWhereText and OrderText from it and the check boxes, and
 * then calls the base. m_plantPart carries the plant condition from one load to the next.
 */
#include "framework/common/pickers/SelTradePartForm.h"

#include "client/QXListDataDM.h"
#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QShowEvent>

namespace {

// Carries caption, visibility and width from one grid's column to a column of another name in the
// second grid. A null source grid or a column missing on either side leaves the target as it was;
// the target grid itself must exist.
void CopyLooks(const platform::ui::GridView* from, const QString& fromField, platform::ui::GridView* to,
               const QString& toField)
{
    const platform::ui::GridColumn* source = from ? from->ColumnByFieldName(fromField) : nullptr;
    platform::ui::GridColumn* target = to->ColumnByFieldName(toField);
    if (!source || !target)
        return;
    target->SetCaption(source->Caption());
    target->SetVisible(source->Visible());
    target->SetWidth(source->Width());
}

} // namespace

// The base is built from the parameter, since m_side is not constructed yet at that point.
TSelTradePartForm::TSelTradePartForm(const TradeSide& side, QWidget* parent)
    : TSelPartListForm(side.title, side.provider, parent), m_side(side)
{
    ckAll = AddOption(QStringLiteral("显示全部存货"), QStringLiteral("ckAll"));
    // Read once, at construction; the picker keeps this plant until SetCondition or an assignment
    // replaces it.
    PlantCode = QXDllExport::SysValues.FTCode;
    OrderText = Order(side, false);

    AddColumn(QStringLiteral("PartCode"), QStringLiteral("存货编码"), 90);
    AddColumn(QStringLiteral("MCName"), QStringLiteral("分类"), 80, false);
    AddColumn(QStringLiteral("PartDesc"), QStringLiteral("描述"), 150);
    AddColumn(QStringLiteral("Marque"), QStringLiteral("规格型号"), 90);
    FormatQuantity(AddColumn(QStringLiteral("FTCurrPack"), QStringLiteral("辅助数量"), 70));
    LookupUnit(AddColumn(QStringLiteral("FTPackUM"), QStringLiteral("辅助单位"), 60));
    FormatQuantity(AddColumn(QStringLiteral("FTCurr"), QStringLiteral("现货量"), 70));
    LookupUnit(AddColumn(QStringLiteral("FTUM"), QStringLiteral("库存单位"), 60));
    FormatQuantity(AddColumn(QStringLiteral("FTAllocated"), QStringLiteral("已承诺"), 70));
    FormatQuantity(AddColumn(QStringLiteral("FTInOrder"), QStringLiteral("订购中"), 70));
    FormatQuantity(AddColumn(QStringLiteral("FTUsable"), QStringLiteral("可用"), 70));
    FormatQuantity(AddColumn(QStringLiteral("FTRemain"), QStringLiteral("保留量"), 70, false));
    FormatQuantity(AddColumn(QStringLiteral("FTPlanQty"), side.planCaption, 70, false));
    FormatQuantity(AddColumn(QStringLiteral("FTMaxTotal"), QStringLiteral("最大库存"), 70, false));
    FormatQuantity(AddColumn(QStringLiteral("FTMinTotal"), QStringLiteral("最小库存"), 70, false));
    // The unit column is added either before or after the price, because the order of the
    // AddColumn calls gives the order of the columns.
    auto addUnit = [&] { LookupUnit(AddColumn(side.unitField, side.unitCaption, 60, false)); };
    if (side.unitFirst)
        addUnit();
    FormatPrice(AddColumn(side.priceField, side.priceCaption, 80, false));
    if (!side.unitFirst)
        addUnit();
    AddColumn(side.lastDate, side.dateCaption, 80, false);
}

void TSelTradePartForm::SetCondition(const QString& plantCode)
{
    PlantCode = plantCode;
}

// The parentheses keep the OR together when more conditions follow. For plant P1 on the sales side
// the result is "(FTCode = 'P1' OR FTCode IS NULL) AND IsSale = 1"; with all set it ends at the
// parenthesis.
QString TSelTradePartForm::PlantTest(const TradeSide& side, const QString& plant, bool all)
{
    return QStringLiteral("(FTCode = ") + Quoted(plant) + QStringLiteral(" OR FTCode IS NULL)") +
           (all ? QString() : side.flagTest);
}

// By code, the dates merely order rows with the same PartCode; otherwise the side's date leads,
// LastDate breaks ties and PartCode comes last.
QString TSelTradePartForm::Order(const TradeSide& side, bool byCode)
{
    return byCode ? QStringLiteral("PartCode, ") + side.lastDate + QStringLiteral(" DESC, LastDate DESC")
                  : side.lastDate + QStringLiteral(" DESC, LastDate DESC, PartCode");
}

QString TSelTradePartForm::LoadPlant() const
{
    return PlantCode.isEmpty() ? SessionPlant(PlantRow::First) : PlantCode;
}

void TSelTradePartForm::LoadData(bool reload)
{
    // Without a plant m_plantPart is not rebuilt, and as the side's flag is part of it, a change
    // of ckAll has no effect on such a load either.
    const QString plant = LoadPlant();
    if (!plant.isEmpty())
        m_plantPart = PlantTest(m_side, plant, ckAll->isChecked());
    QString fixed = m_plantPart;
    // The leading AND is left out when no plant condition precedes, so the text never begins with
    // an operator.
    if (!ckStop->isChecked())
        fixed += fixed.isEmpty() ? QStringLiteral("PartStatus = 'AC'") : QStringLiteral(" AND PartStatus = 'AC'");
    // Both texts must be set before the base call below, which does the load.
    FixedWhereText = fixed;
    OrderText = Order(m_side, ckSortForCode->isChecked());
    TSelPartListForm::LoadData(reload);
    if (m_side.refreshAfterLoad && TemplateView)
        tvData->viewport()->update();
}

void TSelTradePartForm::SetupPartColumns()
{
    // The base goes first, so that the three copies below have the last word on their columns.
    // They are needed because the template names these fields differently, for instance UMName for
    // FTUM.
    TSelPartListForm::SetupPartColumns();
    CopyLooks(TemplateView, QStringLiteral("UMName"), tvData, QStringLiteral("FTUM"));
    CopyLooks(TemplateView, QStringLiteral("PackUMName"), tvData, QStringLiteral("FTPackUM"));
    CopyLooks(TemplateView, QStringLiteral("PackQty"), tvData, QStringLiteral("FTCurrPack"));
}

void TSelTradePartForm::ClassPicked()
{
    if (m_side.focusAfterClass)
        FocusAfterLoad();
}

void TSelTradePartForm::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, such as restoring a minimised window, and
    // keeps the selection; a showing by the program starts with none.
    if (!event->spontaneous())
        tvData->ClearSelection();
    TSelPartListForm::showEvent(event);
}

void TSelTradePartForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Accepting the event without the base call ends the double-click here, so it neither cancels
    // the picker nor travels on to a parent widget.
    if (m_side.background)
        TSelPartListForm::mouseDoubleClickEvent(event);
    else
        event->accept();
}

// ---- the twins

const TSelTradePartForm::TradeSide& TSelSalPartForm::Side()
{
    // The values are matched to the TradeSide fields by position, so a field added or moved in the
    // struct must be added or moved here and in the purchase twin. The static is built at the
    // first call and lives until the program ends, which makes the returned reference lasting.
    static const TradeSide side{QStringLiteral(" 销售存货"),
                                QStringLiteral("QX_BMListSalMaterielBase"),
                                QStringLiteral(" AND IsSale = 1"),
                                QStringLiteral("LastSalDate"),
                                QStringLiteral("计划中"),
                                QStringLiteral("SalUM"),
                                QStringLiteral("销售单位"),
                                QStringLiteral("LastSalPric"),
                                QStringLiteral("最进售价"),
                                QStringLiteral("最进销售日"),
                                false,
                                false,
                                false,
                                false};
    return side;
}

// Side() is static and so can be called before any part of the form is constructed.
TSelSalPartForm::TSelSalPartForm(QWidget* parent) : TSelTradePartForm(Side(), parent)
{
    setObjectName(QStringLiteral("SelSalPartForm"));
}

const TSelTradePartForm::TradeSide& TSelBuyPartForm::Side()
{
    // All four switches are on here and off for sales: the unit stands before the price, a
    // background double-click cancels, the grid takes the focus after a class, and it is repainted
    // after a load.
    static const TradeSide side{QStringLiteral(" 采购存货"),
                                QStringLiteral("QX_BMListBuyMaterielBase"),
                                QStringLiteral(" AND IsBuy = 1"),
                                QStringLiteral("LastPurDate"),
                                QStringLiteral("请购量"),
                                QStringLiteral("PurUM"),
                                QStringLiteral("计量单位"),
                                QStringLiteral("LastPurPric"),
                                QStringLiteral("最进进价"),
                                QStringLiteral("最进采购日"),
                                true,
                                true,
                                true,
                                true};
    return side;
}

TSelBuyPartForm::TSelBuyPartForm(QWidget* parent) : TSelTradePartForm(Side(), parent)
{
    setObjectName(QStringLiteral("SelBuyPartForm"));
}
