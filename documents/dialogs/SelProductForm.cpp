/*
 * Builds a picker for products from a fixed SQL condition, a column set and a search field list,
 * and leaves loading and searching to TSelPartListForm. The constructor gives the base its
 * provider, order and columns. The plant can change between showings, so LoadData turns it into
 * the fixed condition just before the base loads.
 */
#include "documents/dialogs/SelProductForm.h"

namespace {

const QList<TSelListForm::SearchField>& SearchFields()
{
    using Match = TSelListForm::Match;
    // Built once and shared by the constructor's m_searchFields and the static SearchCondition, so
    // both search the same fields.
    static const QList<TSelListForm::SearchField> fields = {
        {QStringLiteral("PartCode"), Match::Begins},    {QStringLiteral("PartDesc"), Match::Contains},
        {QStringLiteral("MCCode"), Match::Begins},      {QStringLiteral("MCName"), Match::Contains},
        {QStringLiteral("PartEDesc"), Match::Contains}, {QStringLiteral("EANCode"), Match::Begins},
        {QStringLiteral("SWWData"), Match::Begins},     {QStringLiteral("SearchKey"), Match::Begins}};
    return fields;
}

} // namespace

QString TSelProductForm::SearchCondition(const QString& text)
{
    return BuildSearchCondition(SearchFields(), text);
}

TSelProductForm::TSelProductForm(QWidget* parent)
    : TSelPartListForm(QStringLiteral(" 生产产品"), QStringLiteral("QX_BMListProduct"), parent)
{
    setObjectName(QStringLiteral("SelProductForm"));
    m_searchFields = SearchFields();
    OrderText = QStringLiteral("LastDate DESC, PartCode");
    AddColumn(QStringLiteral("PartID"), QStringLiteral("PartID"), 60, false);
    AddColumn(QStringLiteral("PartCode"), QStringLiteral("成品编号"), 90);
    AddColumn(QStringLiteral("MCName"), QStringLiteral("分类"), 80);
    AddColumn(QStringLiteral("PartDesc"), QStringLiteral("成品描述"), 150);
    AddColumn(QStringLiteral("Marque"), QStringLiteral("规格型号"), 90);
    AddColumn(QStringLiteral("FTUMName"), QStringLiteral("计量单位"), 60);
    const struct {
        const char* field;
        const char* caption;
        bool visible;
    } quantities[] = {{"FTCurr", "库存中", true},       {"FTInOrder", "在单量", true},   {"FTAllocated", "已分配", true},
                      {"FTUsable", "可用量", true},      {"FTPlanQty", "计划中", false},  {"FTMaxTotal", "最大库存", false},
                      {"FTMinTotal", "最小库存", false}};
    // Captions are UTF-8 literals and need fromUtf8; the field names are plain ASCII, so Latin-1
    // is enough.
    for (const auto& q : quantities)
        FormatQuantity(AddColumn(QLatin1String(q.field), QString::fromUtf8(q.caption), 70, q.visible));
}

void TSelProductForm::SetPlant(const QString& plant) { m_plant = plant; }

QString TSelProductForm::FixedCondition(const QString& plant)
{
    return QStringLiteral("HasProduct = 1 AND PartStatus='AC' AND FTFTCode = ") + Quoted(plant) +
           QStringLiteral(" AND IsMake = 1 AND (IsPhantom = 0 or IsConfigure = 1 or IsGroup = 0)");
}

void TSelProductForm::LoadData(bool reload)
{
    // The resolved plant is stored, so Plant() reports it and later loads reuse it. SetPlant with
    // an empty text makes the next load resolve it again.
    if (m_plant.isEmpty())
        m_plant = SessionPlant(PlantRow::Current);
    // Rebuilt at every load, so a SetPlant made since the last one takes effect.
    FixedWhereText = FixedCondition(m_plant);
    TSelPartListForm::LoadData(reload);
    FocusAfterLoad();
}
