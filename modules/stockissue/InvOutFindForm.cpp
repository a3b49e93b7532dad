#include "modules/stockissue/InvOutFindForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "modules/stockissue/PartnerOutKinds.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TInvOutFindForm::Config TInvOutFindForm::OtherIssue()
{
    return {QStringLiteral("InvOutFindForm"),
            QStringLiteral(" 仓库出库单"),
            QStringLiteral("QX_INVDocOut"),
            QString(),
            {{"Printed", QStringLiteral("打印"), 40, true},
             {"DocNum", QStringLiteral("＃"), 110, true},
             {"DocDate", QStringLiteral("凭证日期"), 90, true},
             {"WHName", QStringLiteral("仓库"), 110, true},
             {"SourceName", QStringLiteral("部门"), 110, true},
             {"Remark", QStringLiteral("备注"), 160, true},
             {"DocTotal", QStringLiteral("总价值"), 120, true},
             {"StatusDesc", QStringLiteral("状态"), 80, true},
             {"Custos", QStringLiteral("保管员"), 80, false}}};
}

TInvOutFindForm::Config TInvOutFindForm::PartnerIssue(const PartnerOutKind& kind)
{
    Config c{kind.objType == 3522 ? QStringLiteral("InvCustOutFindForm") : QStringLiteral("InvSuppOutFindForm"),
             kind.findTitle,
             kind.headerProvider,
             QStringLiteral("DocStatus <> 'CL'"),
             {}};
    c.columns = {{"Printed", QStringLiteral("打印"), 40, true},
                 {"DocNum", QStringLiteral("＃"), 110, true},
                 {"DocDate", QStringLiteral("凭证日期"), 90, true},
                 {"SourceName", kind.findPartnerCaption, 150, true}};
    const Column remark{"Remark", QStringLiteral("备注"), 160, true};
    const Column warehouse{"WHName", QStringLiteral("仓库"), 110, true};
    const Column keeper{"Custos", QStringLiteral("保管员"), 80, kind.findKeeperShown};
    const Column status{"StatusDesc", QStringLiteral("状态"), 80, true};
    if (kind.findKeeperShown) {
        c.columns.insert(c.columns.end(), {warehouse, keeper, remark, status});
    } else {
        c.columns.insert(c.columns.end(), {remark, {"DocTotal", QStringLiteral("总价值"), 120, kind.findTotalShown},
                                           warehouse, status, keeper});
    }
    return c;
}

TDocFindForm* TInvOutFindForm::CreateFor(const PartnerOutKind& kind, QWidget* parent)
{
    if (kind.objType == 3522)
        return TQXCustomForm::Create<TInvCustOutFindForm>(parent);
    return TQXCustomForm::Create<TInvSuppOutFindForm>(parent);
}

TInvCustOutFindForm::TInvCustOutFindForm(QWidget* parent)
    : TInvOutFindForm(PartnerIssue(PartnerOutKind::Customer()), parent)
{
}

TInvSuppOutFindForm::TInvSuppOutFindForm(QWidget* parent)
    : TInvOutFindForm(PartnerIssue(PartnerOutKind::Supplier()), parent)
{
}

TInvOutFindForm::TInvOutFindForm(QWidget* parent) : TInvOutFindForm(OtherIssue(), parent) {}

TInvOutFindForm::TInvOutFindForm(const Config& config, QWidget* parent) : TKeyFindForm(parent)
{
    setObjectName(config.objectName);
    setWindowTitle(config.title);
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(config.provider);
    cdsData->SetCommandText(QStringLiteral("TOP 50 WHERE 1=1 ORDER BY DocDate DESC"));
    OrderText = config.initialWhere.isEmpty() ? QStringLiteral("DocDate DESC") : QStringLiteral("DocDate Desc, DocEntry Desc");
    WhereText = config.initialWhere;

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lbTitle = new QLabel(config.title, this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont titleFont = lbTitle->font();
    titleFont.setBold(true);
    lbTitle->setFont(titleFont);
    top->addWidget(lbTitle);
    top->addStretch(1);
    AddSearchBox(top, QStringLiteral("查找内容"));
    layout->addLayout(top);

    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdData"));
    tvData = grid->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsData);
    tvData->SetKeyFieldNames(QStringLiteral("DocEntry"));
    tvData->SetEditing(false);
    tvData->SetRowSelect(true);
    for (const Column& c : config.columns) {
        platform::ui::GridColumn* column = tvData->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("tvData") + QLatin1String(c.field));
        column->SetCaption(c.caption);
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
        if (QLatin1String(c.field) == QLatin1String("Printed"))
            column->SetEditorKind(platform::ui::EditorKind::CheckBox);
        if (QLatin1String(c.field) == QLatin1String("DocTotal"))
            column->SetDisplayFormat(QStringLiteral(",#.00#### RMB;-,#.00#### RMB"));
    }
    connect(tvData, &QAbstractItemView::doubleClicked, this, [this] {
        if (cdsData->Active() && !cdsData->IsEmpty())
            Choose();
    });
    layout->addWidget(grid, 1);
    AttachGrid(grid);
    SetGridView(tvData);
    SetMainDataSet(cdsData);

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const QString& caption, const char* name) {
        auto* b = new TQXBitBtn(this);
        b->SetCaption(caption);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnFind = button(QStringLiteral("查找..."), "btnFind");
    buttons->addStretch(1);
    btnOk = button(QStringLiteral("确定"), "btnOk");
    btnCancel = button(QStringLiteral("取消"), "btnCancel");
    connect(btnFind, &QPushButton::clicked, this, [this] { FindData(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { Choose(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    layout->addLayout(buttons);
    resize(860, 420);
}

QString TInvOutFindForm::SearchCondition(const QString& text)
{
    if (text.isEmpty())
        return QString();
    const QString pattern = EntryData::Quoted(u'%' + text + u'%');
    QStringList parts;
    for (const char* field : {"SourceName", "WHName", "DocNum", "StatusDesc", "Remark"})
        parts << QLatin1String(field) + QStringLiteral(" LIKE ") + pattern;
    return parts.join(QStringLiteral(" OR "));
}
