/*
 * Keeps a stock list on one warehouse by writing the fixed condition that the base form's list is
 * loaded with. LoadDefinition looks up a start warehouse from the session variables WHCODE and
 * FTCODE, and ChooseWarehouse takes a later one from the picker dialog. Both end in ShowWarehouse,
 * which sets the name label and FixedWhereText together, so the name above the list and the rows
 * in it belong to the same warehouse. ShowWarehouse itself loads nothing, so a change made after
 * the first load needs a LoadData call behind it.
 */
#include "modules/stockplus/InvStorehouseBForm.h"

#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "client/IQXShell.h"
#include "framework/common/pickers/SelWHForm.h"
#include "modules/querykit/QueryBrowseForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

using platform::ClientDataSet;
using platform::ui::SummaryKind;
using Q = stockplus::FooterFormat;

namespace {

// Quantity and value add up over the rows; the price is averaged because a sum of unit prices
// would mean nothing.
const stockplus::FooterItem Footer[] = {
    {"InvCurr", SummaryKind::Sum, Q::Quantity},
    {"InvAvgPrice", SummaryKind::Average, Q::Amount},
    {"InvAvgValue", SummaryKind::Sum, Q::Amount},
};

using stockplus::ListColumn;

// One warehouse's stock: the warehouse is named above the list.
const ListColumn Columns[] = {
    {"PartCode", "存货代码", 90, true},  {"PartDesc", "存货名称", 140, true},  {"MCCode", "类别代码", 70, true},
    {"MCName", "类别名称", 90, true},    {"InvUM", "单位", 40},               {"InvCurr", "现存量", 80},
    {"InvPackUM", "包装单位", 50},       {"InvCurrPack", "包装数量", 80},     {"InvAllocated", "已分配量", 80},
    {"InvUsable", "可用量", 80},         {"InvSafeStock", "安全库存", 80},    {"InvMaxTotal", "最高库存", 80},
    {"InvMinTotal", "最低库存", 80},     {"InvAvgPrice", "平均单价", 80},     {"InvAvgValue", "库存金额", 90},
    {"InvLocation", "货位", 70, true},   {"InvInDate", "最近入库", 80},       {"InvOutDate", "最近出库", 80},
};

// Makes an SQL literal: A'1 becomes 'A''1', so a quote in a code cannot end the literal early.
QString Quoted(QString text)
{
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

// A field that does not exist and a field that is null both come back as empty text; callers
// cannot tell them apart.
QString Text(const ClientDataSet& ds, const char* field)
{
    const platform::Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// A session variable of the shell as text (empty without a shell).
QString SessionText(const char* name)
{
    // The value stays empty when no shell is set. A value of blanks only is trimmed to empty text
    // as well, so LoadDefinition treats it as no warehouse.
    platform::Variant value;
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->GetVar(QString::fromLatin1(name), value);
    return value.IsEmpty() ? QString() : value.ToString().trimmed();
}

} // namespace

TInvStorehouseBForm::TInvStorehouseBForm()
    : TStockDefBrowseForm(QStringLiteral("InvStorehouseBForm"), QStringLiteral("仓库库存量查询"), FormObjType,
                          QStringLiteral("W002"), Columns, QStringLiteral("InvFTCode"))
{
    // Right-aligned in plNote: "所属仓库:", the picker button and the name.
    Label3 = new QLabel(QStringLiteral("所属仓库:"), plNote);
    Label3->setObjectName(QStringLiteral("Label3"));
    btnSelWH = new QToolButton(plNote);
    btnSelWH->setObjectName(QStringLiteral("btnSelWH"));
    btnSelWH->setText(QStringLiteral("…"));
    btnSelWH->setToolTip(QStringLiteral("选择仓库"));
    lbWHDesc = new QLabel(plNote);
    lbWHDesc->setObjectName(QStringLiteral("lbWHDesc"));
    // Without the note line the widgets still exist as children of plNote, so the other methods
    // can use lbWHDesc without a check; they are just not placed by a layout.
    if (plNoteLine) {
        plNoteLine->addStretch(1);
        plNoteLine->addWidget(Label3);
        plNoteLine->addSpacing(3);
        plNoteLine->addWidget(btnSelWH);
        plNoteLine->addSpacing(3);
        plNoteLine->addWidget(lbWHDesc);
        plNoteLine->addSpacing(30);
    }
    cdsWH = CreateClientDataSet(QStringLiteral("cdsWH"));
    cdsWH->SetProviderName(QStringLiteral("QX_DMWH"));
    // The connection is read once, here, so the shell's connection has to be set before the form
    // is created.
    cdsWH->SetRemoteServer(QXDllExport::ShellConnection);
    connect(btnSelWH, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { ChooseWarehouse(); }); });
}

TInvStorehouseBForm::~TInvStorehouseBForm() = default;

// For site 01 and warehouse A this ends in InvFTCode = '01' AND InvWHCode = 'A' AND StockMag = 1.
// Both codes are tested because a warehouse is looked up by site and code together.
QString TInvStorehouseBForm::WarehouseCondition(const QString& site, const QString& warehouse)
{
    return QStringLiteral("PartStatus = 'AC' AND InvFTCode = ") + Quoted(site) + QStringLiteral(" AND InvWHCode = ") +
           Quoted(warehouse) + QStringLiteral(" AND StockMag = 1");
}

// The base step runs first, so the limit of 200 set after it is the one that stands; the box is
// then filled from the same TopCount.
void TInvStorehouseBForm::PrepareModule(bool& canShow)
{
    TStockDefBrowseForm::PrepareModule(canShow);
    TopCount = 200;
    TQueryBrowseForm::ShowTop(edTop, TopCount);
}

// The base step has to come first: the condition set below is meant to replace the one from the
// definition.
void TInvStorehouseBForm::LoadDefinition()
{
    TStockDefBrowseForm::LoadDefinition();
    const QString warehouse = SessionText("WHCODE");
    const QString site = SessionText("FTCODE");
    cdsWH->Close();
    cdsWH->SetCommandText(warehouse.isEmpty()
                              ? QStringLiteral("TOP 1 WHERE FTCode = ") + Quoted(site) + QStringLiteral(" ORDER BY WHCode")
                              : QStringLiteral("TOP 1 WHERE FTCode = ") + Quoted(site) +
                                    QStringLiteral(" AND WHCode = ") + Quoted(warehouse));
    cdsWH->Open();
    // A session warehouse that is not found in the session's site also ends here; there is no
    // second try with the site's first warehouse. The condition is then built with empty codes, so
    // the definition's own condition does not come back.
    if (cdsWH->IsEmpty()) {
        FixedWhereText = WarehouseCondition(QString(), QString());
        lbWHDesc->setText(QStringLiteral("无"));
    } else {
        ShowWarehouse(Text(*cdsWH, "FTCode"), Text(*cdsWH, "WHCode"), Text(*cdsWH, "WHName"));
    }
    cdsWH->Close();
}

void TInvStorehouseBForm::ShowWarehouse(const QString& site, const QString& warehouse, const QString& name)
{
    lbWHDesc->setText(name);
    FixedWhereText = WarehouseCondition(site, warehouse);
}

TSelWHForm* TInvStorehouseBForm::Picker()
{
    // Later calls return the same dialog, so ChooseWarehouse can still read its row and codes
    // after exec has returned.
    if (!m_picker)
        m_picker = TQXCustomForm::Create<TSelWHForm>(this);
    return m_picker;
}

// Cancelling leaves the label, the condition and the loaded rows as they were.
void TInvStorehouseBForm::ChooseWarehouse()
{
    TSelWHForm* picker = Picker();
    if (picker->exec() != QDialog::Accepted)
        return;
    // The condition must be set before LoadData, or the reload would still use the previous
    // warehouse. The site comes from the picker's current row, the code and name from its members.
    ShowWarehouse(Text(*picker->cdsData, "FTCode"), picker->WHCode, picker->WHName);
    LoadData(true);
}

void TInvStorehouseBForm::DataLoaded()
{
    TStockDefBrowseForm::DataLoaded();
    AddFooter(Footer);
}
