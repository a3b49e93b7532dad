/*
 * Narrows a choice of template type, template, item and value column through four combo boxes and
 * expands the chosen item into Result. Each user pick runs the matching Choose method; the type
 * refills the template and column boxes, and a pick of type, template or column ends in
 * LoadItems(), which queries the items of the current template again. Confirm() then reads the
 * template's account and subtotal rows and reuses the items already loaded in cdsItems. An index
 * of -1 in a box means that nothing is chosen yet.
 */
#include "modules/statementbook/StatementBookTempletForAcctSelForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::ClientDataSet;

namespace {

// A missing field and a null one both read as 0, so a caller can't tell them from a stored 0.
int Int(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}
QString Text(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}
bool Bool(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() && f->AsBoolean();
}

// Indexed by template type minus one: type 3 reads entry 2, "利润分配表".
const char* const TypeCaptions[] = {"资产负债表", "利润表", "利润分配表", "其他报表"};

} // namespace

TFinGLRTempForAcctSelForm::TFinGLRTempForAcctSelForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinGLRTempForAcctSelForm"));
    setWindowTitle(QStringLiteral("选择"));
    cdsTemp = CreateClientDataSet(QStringLiteral("cdsTemp"));
    cdsTemp->SetProviderName(QStringLiteral("QX_StatementBookTemplet"));
    cdsItems = CreateClientDataSet(QStringLiteral("cdsItems"));
    cdsItems->SetProviderName(QStringLiteral("QX_StatementBookTempletItem"));
    cdsForAcct = CreateClientDataSet(QStringLiteral("cdsForAcct"));
    cdsForAcct->SetProviderName(QStringLiteral("QX_StatementBookTempletForAcctDef"));
    cdsForSUM = CreateClientDataSet(QStringLiteral("cdsForSUM"));
    cdsForSUM->SetProviderName(QStringLiteral("QX_StatementBookTempletForSUM"));
    for (ClientDataSet* ds : {cdsTemp, cdsItems, cdsForAcct, cdsForSUM})
        ds->SetRemoteServer(QXDllExport::AppServer);

    auto* outer = new QVBoxLayout(this);
    lbTitle = new QLineEdit(QStringLiteral(" 财务报表项：导入其它报表项"), this);
    lbTitle->setReadOnly(true);
    outer->addWidget(lbTitle);
    auto* form = new QFormLayout;
    edTempType = new QComboBox(this);
    for (int t = 1; t <= 4; ++t)
        edTempType->addItem(QString::fromUtf8(TypeCaptions[t - 1]), t);
    edTempDesc = new QComboBox(this);
    edItem = new QComboBox(this);
    edColumn = new QComboBox(this);
    form->addRow(QStringLiteral("报表类别"), edTempType);
    form->addRow(QStringLiteral("报表名称"), edTempDesc);
    form->addRow(QStringLiteral("报表项目"), edItem);
    form->addRow(QStringLiteral("取值栏"), edColumn);
    outer->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("确认"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);

    // activated fires for the user's picks only, not for setCurrentIndex(), so the Choose methods
    // can set their own box without being called again.
    connect(edTempType, &QComboBox::activated, this, [this] { ChooseType(edTempType->currentData().toInt()); });
    connect(edTempDesc, &QComboBox::activated, this, [this] { ChooseTemplate(edTempDesc->currentData().toInt()); });
    connect(edItem, &QComboBox::activated, this, [this] { ChooseItem(edItem->currentData().toInt()); });
    connect(edColumn, &QComboBox::activated, this, [this] { ChooseColumn(edColumn->currentData().toInt()); });
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (Confirm())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 220);
}

// The position in the list decides the column number, since ChooseType() stores index + 1 as the
// entry's data. Swapping two captions would make each stand for the other column's rows.
QStringList TFinGLRTempForAcctSelForm::ColumnCaptions(int type)
{
    switch (type) {
    case 1:
        return {QStringLiteral("年初数"), QStringLiteral("期末数")};
    case 3:
        return {QStringLiteral("本年实际"), QStringLiteral("上年实际")};
    default:
        return {QStringLiteral("本期数"), QStringLiteral("本年累计")};
    }
}

void TFinGLRTempForAcctSelForm::showEvent(QShowEvent* event)
{
    TChildDialogForm::showEvent(event);
    // An open template list marks a form that was used before, whose choices are then kept; only
    // an unused form starts with type 1.
    if (!cdsTemp->Active())
        ChooseType(1);
}

void TFinGLRTempForAcctSelForm::ChooseType(int type)
{
    m_loading = true;
    if (!cdsTemp->Active())
        cdsTemp->Open();
    // A type outside 1 to 4 isn't found, which leaves the box at -1 and makes Confirm() refuse.
    edTempType->setCurrentIndex(edTempType->findData(type));
    edTempDesc->clear();
    for (cdsTemp->First(); !cdsTemp->Eof(); cdsTemp->Next())
        if (Int(*cdsTemp, "TempType") == type)
            edTempDesc->addItem(Text(*cdsTemp, "TempDesc"), Int(*cdsTemp, "TempID"));
    // Filling an empty combo box selects its first entry by itself; going back to -1 makes the
    // user name a template.
    edTempDesc->setCurrentIndex(-1);
    // The column survives a change of type by position: "期末数", second for type 1, becomes "本年累计"
    // for type 2. With nothing chosen, the -1 is carried over as well.
    const int col = edColumn->currentIndex();
    edColumn->clear();
    const QStringList captions = ColumnCaptions(type);
    for (int c = 0; c < captions.size(); ++c)
        edColumn->addItem(captions[c], c + 1);
    edColumn->setCurrentIndex(col);
    // Must be cleared before the call below, as LoadItems() returns at once while it is set.
    m_loading = false;
    LoadItems();
}

void TFinGLRTempForAcctSelForm::ChooseTemplate(int tempID)
{
    edTempDesc->setCurrentIndex(edTempDesc->findData(tempID));
    LoadItems();
}

// LoadItems() empties the item choice, so a caller sets the column first and the item after it.
void TFinGLRTempForAcctSelForm::ChooseColumn(int col)
{
    edColumn->setCurrentIndex(edColumn->findData(col));
    LoadItems();
}

void TFinGLRTempForAcctSelForm::ChooseItem(int itemID)
{
    edItem->setCurrentIndex(edItem->findData(itemID));
    // Sets the index directly, because going through ChooseColumn() would reload the items and
    // drop the one just picked.
    if (edItem->currentIndex() >= 0 && edColumn->currentIndex() < 0)
        edColumn->setCurrentIndex(0);
}

void TFinGLRTempForAcctSelForm::LoadItems()
{
    if (m_loading)
        return;
    // With no template chosen the query asks for TempID 0, so the items of the former template
    // don't stay on offer.
    const int tempID = edTempDesc->currentIndex() < 0 ? 0 : edTempDesc->currentData().toInt();
    cdsItems->Close();
    cdsItems->SetCommandText(QStringLiteral("WHERE TempID = ") + QString::number(tempID) +
                             QStringLiteral(" ORDER BY ItemLevelCode"));
    cdsItems->Open();
    edItem->clear();
    for (cdsItems->First(); !cdsItems->Eof(); cdsItems->Next())
        edItem->addItem(Text(*cdsItems, "ItemName"), Int(*cdsItems, "ItemID"));
    edItem->setCurrentIndex(-1);
}

bool TFinGLRTempForAcctSelForm::Confirm()
{
    if (edTempType->currentIndex() < 0 || edTempDesc->currentIndex() < 0 || edItem->currentIndex() < 0 ||
        edColumn->currentIndex() < 0)
        return false;
    const QString t = QString::number(edTempDesc->currentData().toInt());
    const int col = edColumn->currentData().toInt();
    QXDllExport::WaitScope wait;
    // The column restricts both sets but the item doesn't: subtotal rows can lead the expansion to
    // other items, so the rows of the whole template are needed.
    const QString rows = QStringLiteral("WHERE TempID = ") + t + QStringLiteral(" AND ColNum = ") + QString::number(col);
    for (ClientDataSet* ds : {cdsForAcct, cdsForSUM}) {
        ds->Close();
        ds->SetCommandText(rows + QStringLiteral(" ORDER BY ItemID, IDNum"));
        ds->Open();
    }
    QList<statementbook::PickerItem> items;
    // Taken from the set LoadItems() left open, so the item IDs are the ones the box offers. Both
    // constant values are passed along whichever column was chosen.
    for (cdsItems->First(); !cdsItems->Eof(); cdsItems->Next())
        items.append({Int(*cdsItems, "ItemID"), Text(*cdsItems, "ItemName"), Bool(*cdsItems, "Const"),
                      Bool(*cdsItems, "DummyTitle"), Bool(*cdsItems, "Subtotal"),
                      platform::Decimal::FromVariant(cdsItems->FieldByName(QStringLiteral("ConstValue1")).Value()),
                      platform::Decimal::FromVariant(cdsItems->FieldByName(QStringLiteral("ConstValue2")).Value())});
    QList<statementbook::PickerAccount> accounts;
    // AcctCode comes first; ItemAcctCode stands in when it is empty.
    for (cdsForAcct->First(); !cdsForAcct->Eof(); cdsForAcct->Next())
        accounts.append({Int(*cdsForAcct, "ItemID"), Text(*cdsForAcct, "SumType"), Text(*cdsForAcct, "AcctValueType"),
                         Int(*cdsForAcct, "AcctID"),
                         Text(*cdsForAcct, "AcctCode").isEmpty() ? Text(*cdsForAcct, "ItemAcctCode")
                                                                 : Text(*cdsForAcct, "AcctCode"),
                         Text(*cdsForAcct, "AcctName")});
    QList<statementbook::PickerSubtotal> subtotals;
    for (cdsForSUM->First(); !cdsForSUM->Eof(); cdsForSUM->Next())
        subtotals.append({Int(*cdsForSUM, "ItemID"), Text(*cdsForSUM, "SumType"), Int(*cdsForSUM, "SumItemID")});
    try {
        Result = statementbook::ExpandItem(items, accounts, subtotals, edItem->currentData().toInt());
    } catch (const statementbook::PickerCycle& cycle) {
        // Clears what an earlier successful call may have left, so that no old rows remain after a
        // cycle.
        Result = {};
        QXUtils::ShowWarningInfo(cycle.Text());
        return false;
    }
    return true;
}
