#include "documents/dialogs/SelPartSourceForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QHBoxLayout>

TSelPartSourceForm::TSelPartSourceForm(const SourceSide& side, QWidget* parent)
    : TSelListForm(side.title, side.provider, QStringLiteral("SourceID"), true, parent), m_side(side)
{
    m_searchFields = SearchFields(side);
    OrderText = side.order.isEmpty() ? QStringLiteral("PartCode, PartNum, PartIndex") : side.order;

    ckStop = new QCheckBox(side.showAllCaption.isEmpty() ? QStringLiteral("显示禁用存货") : side.showAllCaption, plBottom);
    ckStop->setObjectName(QStringLiteral("ckStop"));
    // The option stands before the stretch, after the hidden select buttons.
    m_bottomRow->insertWidget(m_bottomRow->count() - 3, ckStop);
    connect(ckStop, &QCheckBox::clicked, this, [this] {
        Guarded([this] {
            LoadData(true);
            FocusAfterLoad();
        });
    });

    if (side.columns.empty()) {
        AddStandardColumns();
    } else {
        for (const SourceSide::Column& c : side.columns) {
            platform::ui::GridColumn* column = AddColumn(QLatin1String(c.field), c.caption, c.width, c.visible);
            if (!c.format.isEmpty())
                column->SetDisplayFormat(c.format);
            if (c.check)
                column->SetEditorKind(platform::ui::EditorKind::CheckBox);
        }
    }
    resize(760, 420);
}

void TSelPartSourceForm::AddStandardColumns()
{
    const SourceSide& side = m_side;
    AddColumn(QStringLiteral("SourceID"), QStringLiteral("SourceID"), 60, false);
    AddColumn(QStringLiteral("PartCode"), QStringLiteral("存货编码"), 90, false);
    if (side.classAfterCode)
        AddColumn(QStringLiteral("MCName"), QStringLiteral("分类"), 80);
    AddColumn(QStringLiteral("PartNum"), side.numCaption, 90);
    AddColumn(QStringLiteral("PartDesc"), QStringLiteral("存货描述"), 150);
    AddColumn(QStringLiteral("Marque"), QStringLiteral("规格型号"), 90);
    for (int i = 0; i < 10; ++i)
        AddColumn(QStringLiteral("DefProp%1").arg(i), QStringLiteral("属性 %1").arg(i), 60);
    AddColumn(QStringLiteral("FreeTxt"), QStringLiteral("自由文本"), 100);
    AddColumn(QStringLiteral("Price"), side.priceCaption, 80, false)->SetDisplayFormat(QStringLiteral(",0.00####"));
    AddColumn(QStringLiteral("FeePrice"), QStringLiteral("加工费"), 80, false);
    AddColumn(QStringLiteral("UMName"), QStringLiteral("计量单位"), 60);
    AddColumn(QStringLiteral("Source"), QStringLiteral("有效"), 40)->SetEditorKind(platform::ui::EditorKind::CheckBox);
    AddColumn(QStringLiteral("FixLead"), QStringLiteral("固定提前期"), 70)->SetDisplayFormat(QStringLiteral(",0 天"));
    AddColumn(QStringLiteral("VarLead"), QStringLiteral("变动提前期"), 70)->SetDisplayFormat(QStringLiteral(",0 天"));
    AddColumn(QStringLiteral("AskDate"), QStringLiteral("最近交易"), 80);
    if (!side.stockCaption.isEmpty())
        AddColumn(QStringLiteral("CurrStock"), side.stockCaption, 70);
    AddColumn(QStringLiteral("Qty"), side.qtyCaption, 70);
    AddColumn(QStringLiteral("BusiTotal"), QStringLiteral("总交易金额"), 90);
    if (!side.classAfterCode)
        AddColumn(QStringLiteral("MCName"), QStringLiteral("分类"), 80);
}

QList<TSelListForm::SearchField> TSelPartSourceForm::SearchFields(const SourceSide& side)
{
    QList<SearchField> fields{{QStringLiteral("PartNum"), Match::Begins},
                              {side.descField, Match::Contains},
                              {QStringLiteral("MCCode"), Match::Begins},
                              {QStringLiteral("MCName"), Match::Equals}};
    for (int i = 0; i < 10; ++i)
        fields.append({QStringLiteral("DefProp%1").arg(i), Match::Equals});
    return fields;
}

void TSelPartSourceForm::LoadData(bool reload)
{
    ExtraWhereText = ckStop->isChecked() ? QString() : QStringLiteral("Source = 1");
    TSelListForm::LoadData(reload);
}

void TSelPartSourceForm::EmptyList()
{
    if (m_side.emptyMessage.isEmpty())
        TSelListForm::EmptyList();
    else
        QXUtils::ShowWarningInfo(m_side.emptyMessage);
}

// ---- the twins

const TSelPartSourceForm::SourceSide& TSelCustPartForm::Side()
{
    static const SourceSide side{QStringLiteral(" 客户存货"),  QStringLiteral("QX_BMListSalSource"),
                                 QStringLiteral("客户货号"),   QStringLiteral("CustPDesc"),
                                 QStringLiteral("最近售价"),   QStringLiteral("总发货量"),
                                 QStringLiteral("客户存量"),   QStringLiteral("必须选择客户存货。"),
                                 false};
    return side;
}

TSelCustPartForm::TSelCustPartForm(QWidget* parent) : TSelPartSourceForm(Side(), parent)
{
    setObjectName(QStringLiteral("SelCustPartForm"));
}

const TSelPartSourceForm::SourceSide& TSelSuppPartForm::Side()
{
    static const SourceSide side{QStringLiteral(" 供应商存货"), QStringLiteral("QX_BMListPurSource"),
                                 QStringLiteral("供方货号"),     QStringLiteral("SuppPDesc"),
                                 QStringLiteral("最近进价"),     QStringLiteral("总进货量"),
                                 QString(),                      QStringLiteral("必须选择供应商存货。"),
                                 true};
    return side;
}

TSelSuppPartForm::TSelSuppPartForm(QWidget* parent) : TSelPartSourceForm(Side(), parent)
{
    setObjectName(QStringLiteral("SelSuppPartForm"));
}
