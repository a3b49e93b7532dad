#include "documents/dialogs/SelFTPartForm.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QShowEvent>

TSelFTPartForm::TSelFTPartForm(QWidget* parent)
    : TSelPartListForm(QStringLiteral(" 存货"), QStringLiteral("QX_BMListFTMaterielBase"), parent)
{
    setObjectName(QStringLiteral("SelFTPartForm"));
    m_searchFields = SearchFields();
    OrderText = Order(false);
    m_plant = QXDllExport::SysValues.FTCode;

    AddColumn(QStringLiteral("PartID"), QStringLiteral("存货ID"), 60, false);
    AddColumn(QStringLiteral("PartCode"), QStringLiteral("存货编码"), 90);
    AddColumn(QStringLiteral("MCName"), QStringLiteral("分类"), 80);
    AddColumn(QStringLiteral("PartDesc"), QStringLiteral("描述"), 150);
    AddColumn(QStringLiteral("Marque"), QStringLiteral("规格型号"), 90);
    FormatQuantity(AddColumn(QStringLiteral("FTCurrPack"), QStringLiteral("辅助数量"), 70));
    LookupUnit(AddColumn(QStringLiteral("FTPackUM"), QStringLiteral("辅助单位"), 60));
    FormatQuantity(AddColumn(QStringLiteral("FTCurr"), QStringLiteral("现货量"), 70));
    LookupUnit(AddColumn(QStringLiteral("FTUM"), QStringLiteral("库存单位"), 60));
    FormatQuantity(AddColumn(QStringLiteral("FTAllocated"), QStringLiteral("已承诺"), 70));
    FormatQuantity(AddColumn(QStringLiteral("FTInOrder"), QStringLiteral("订购中"), 70));
    FormatQuantity(AddColumn(QStringLiteral("FTUsable"), QStringLiteral("可用"), 70));
    FormatQuantity(AddColumn(QStringLiteral("FTRemain"), QStringLiteral("保留量"), 70));
    FormatQuantity(AddColumn(QStringLiteral("FTPlanQty"), QStringLiteral("计划中"), 70));
    FormatQuantity(AddColumn(QStringLiteral("FTMaxTotal"), QStringLiteral("最大库存"), 70));
    FormatQuantity(AddColumn(QStringLiteral("FTMinTotal"), QStringLiteral("最小库存"), 70));
    FormatPrice(AddColumn(QStringLiteral("LastSalPric"), QStringLiteral("最进售价"), 70));
    AddColumn(QStringLiteral("SalUMName"), QStringLiteral("销售单位"), 60);
    AddColumn(QStringLiteral("LastSalDate"), QStringLiteral("最进销售日"), 80);
}

QString TSelFTPartForm::Order(bool byCode)
{
    return byCode ? QStringLiteral("PartCode, LastDate DESC") : QStringLiteral("LastDate DESC, PartCode");
}

QString TSelFTPartForm::FixedCondition(const QString& plant, bool showDisabled)
{
    QString text;
    if (!plant.isEmpty())
        text = QStringLiteral("(FTFTCode = ") + Quoted(plant) + QStringLiteral(" OR FTFTCode IS NULL) ");
    if (!showDisabled)
        text = text.isEmpty() ? QStringLiteral("PartStatus = 'AC'")
                              : QStringLiteral("(") + text + QStringLiteral(") AND (PartStatus = 'AC')");
    return text;
}

const QList<TSelListForm::SearchField>& TSelFTPartForm::SearchFields()
{
    static const QList<SearchField> fields = {
        {QStringLiteral("PartCode"), Match::Begins},  {QStringLiteral("PartDesc"), Match::Contains},
        {QStringLiteral("EANCode"), Match::Equals},   {QStringLiteral("EANCode2"), Match::Equals},
        {QStringLiteral("EANCode3"), Match::Equals},  {QStringLiteral("SWWData"), Match::Begins},
        {QStringLiteral("SearchKey"), Match::Begins}, {QStringLiteral("MCCode"), Match::Equals},
        {QStringLiteral("MCName"), Match::Equals},    {QStringLiteral("PartEDesc"), Match::Begins}};
    return fields;
}

QString TSelFTPartForm::SearchCondition(const QString& text) { return BuildSearchCondition(SearchFields(), text); }

void TSelFTPartForm::LoadData(bool reload)
{
    const QString plant = m_plant.isEmpty() ? SessionPlant(PlantRow::First) : m_plant;
    FixedWhereText = FixedCondition(plant, ckStop->isChecked());
    OrderText = Order(ckSortForCode->isChecked());
    TSelPartListForm::LoadData(reload);
    FocusAfterLoad();
}

void TSelFTPartForm::SetupPartColumns()
{
    TSelPartListForm::SetupPartColumns();
    if (!m_billView)
        return;
    const std::pair<const char*, const char*> pairs[] = {
        {"UMName", "FTUM"}, {"PackUMName", "FTPackUM"}, {"PackQty", "FTCurrPack"}};
    for (const auto& [billField, field] : pairs) {
        const platform::ui::GridColumn* source = m_billView->ColumnByFieldName(QString::fromLatin1(billField));
        platform::ui::GridColumn* target = tvData->ColumnByFieldName(QString::fromLatin1(field));
        if (!source || !target)
            continue;
        target->SetCaption(source->Caption());
        target->SetVisible(source->Visible());
        target->SetWidth(source->Width());
    }
}

void TSelFTPartForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        tvData->ClearSelection();
        btnSelectAll->setEnabled(tvData->MultiSelect());
        btnUnSelectAll->setEnabled(tvData->MultiSelect());
    }
    TSelPartListForm::showEvent(event);
}

QList<int> TSelFTPartForm::SelectedPartIDs() const
{
    QList<int> ids;
    for (const platform::Variant& v : tvData->SelectedValues(QStringLiteral("PartID")))
        ids.append(v.ToInt());
    return ids;
}
