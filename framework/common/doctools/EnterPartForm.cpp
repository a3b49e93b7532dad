/*
 * Lists a customer's or supplier's items as editable rows in which quantities, units, factors and
 * properties are typed for a whole batch of document lines. LoadData fetches the rows, hooks the
 * field events, fills in pack rates and blanks the quantities; from then on a typed value fires
 * its field's handler, which passes it to m_rules or fills the row from an item. Code that writes
 * several fields itself holds the flag m_rules->updating through an Updating guard, and the
 * handlers stay quiet while it is set. Choose posts the open row, so CheckRow sees it, before the
 * base class accepts. What differs between the two partner kinds lies in PartnerSide.
 */
#include "framework/common/doctools/EnterPartForm.h"

#include "controls/QXUtils.h"
#include "controls/forms/QXFrame.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelPartUnitForm.h"
#include "framework/common/pickers/SelPropValueForm.h"
#include "framework/common/pickers/SelTradePartForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

using PartLineRules::PropField;
using PartLineRules::Updating;

namespace {

QString SysInitText(const QString& field)
{
    // Missing start-up data, a closed dataset and an unknown field all give an empty text, so the
    // form can be built without them.
    ClientDataSet* info = QXDllExport::SysInitInfoData;
    platform::Field* f = info && info->Active() ? info->FindField(field) : nullptr;
    return f ? f->AsString() : QString();
}

QString FactorField(int n)
{
    return QStringLiteral("Factor%1").arg(n);
}

// Thousands separators and up to six decimals without trailing zeros, for example 1234.5 as
// 1,234.5; the second section is for negative numbers.
const QString QuantityFormat = QStringLiteral(",0.######;-,0.######");

} // namespace

TEnterPartForm::TEnterPartForm(const PartnerSide& side, QWidget* parent)
    : TSelListForm(side.title, side.provider, QStringLiteral("SourceID"), true, parent, QStringLiteral("查找 - ")),
      m_side(side)
{
    setWindowTitle(QStringLiteral("批量输入"));
    setSizeGripEnabled(true);
    setMaximumWidth(QWIDGETSIZE_MAX);
    // Created before m_rules, which keeps it as working dataset. The item lookups below use the
    // same one, so an open result lasts only until the next query through either.
    cdsPublic = CreateClientDataSet(QStringLiteral("cdsPublic"));
    m_rules = std::make_unique<TPartLineRules>(cdsData, cdsPublic, side.descField);
    OrderText = QStringLiteral("ORDER BY PartCode, PartNum, PartIndex");
    TopText.clear();   // the caller takes every row
    // Both settings are taken when the form is built and handed to QtyFromFactors at each
    // calculation.
    FactorCalCase = SysInitText(QStringLiteral("PartFactorCalCase"));
    FactorCalValue = SysInitText(QStringLiteral("PartFactorCalValus"));

    // Codes are found by their beginning, the partner's description by any part of it, and
    // category and properties only by the full value.
    m_searchFields = {{QStringLiteral("PartCode"), Match::Begins}, {QStringLiteral("PartNum"), Match::Begins},
                      {QStringLiteral("MCCode"), Match::Begins},   {side.descField, Match::Contains},
                      {QStringLiteral("MCName"), Match::Equals}};
    for (int i = 0; i < 10; ++i)
        m_searchFields << SearchField{PropField(i), Match::Equals};

    // Tool bar buttons after the search box.
    auto* search = static_cast<QHBoxLayout*>(plIf->layout());
    auto addTool = [&](const QString& caption, const QString& name) {
        return AddBarButton(plIf, search, caption, name);
    };
    sbNew = addTool(QStringLiteral("新建"), QStringLiteral("sbNew"));
    btnInsert = addTool(QStringLiteral("插入"), QStringLiteral("btnInsert"));
    sbDelete = addTool(QStringLiteral("删除"), QStringLiteral("sbDelete"));
    connect(sbNew, &QPushButton::clicked, this, [this] { Guarded([this] { NewRow(true); }); });
    connect(btnInsert, &QPushButton::clicked, this, [this] { Guarded([this] { NewRow(false); }); });
    connect(sbDelete, &QPushButton::clicked, this, [this] { Guarded([this] { DeleteRow(); }); });

    auto addOption = [&](const QString& caption, const QString& name) {
        auto* box = new QCheckBox(caption, plBottom);
        box->setObjectName(name);
        // Inserts in front of the last three items of the row. With 5 items the first box goes to
        // index 2, the next, with 6 items, to index 3, so the boxes keep the order of the calls.
        m_bottomRow->insertWidget(m_bottomRow->count() - 3, box);
        return box;
    };
    ckStop = addOption(QStringLiteral("显示禁用存货"), QStringLiteral("ckStop"));
    ckAll = addOption(QStringLiteral("导出全部存货"), QStringLiteral("ckAll"));
    ckPrice = addOption(QStringLiteral("导出价格"), QStringLiteral("ckPrice"));
    // Uses clicked and not toggled, so a box set by code does not query the server. Any quantities
    // typed so far are lost with the reload.
    connect(ckStop, &QCheckBox::clicked, this, [this] { Guarded([this] { LoadData(true); }); });
    // "批量输入" and the grid's double-click show a refusal instead of passing it on.
    GuardChoose();
    btnOk->SetCaption(QStringLiteral("批量输入"));
    btnCancel->SetCaption(QStringLiteral("取消"));

    tvData->SetEditing(true);
    tvData->SetRowSelect(false);
    tvData->SetGridLines(platform::ui::GridLines::Both);

    using platform::ui::EditorKind;
    auto column = [this](auto&&... args) { return AddEditColumn(args...); };
    auto button = [this](auto&&... args) { return AddButtonColumn(args...); };
    // Kept as one block because its place depends on quantitiesLast. The pack unit button calls
    // PickUnit(true), the unit button PickUnit(false).
    auto quantityColumns = [&] {
        column(QStringLiteral("PackQty"), QStringLiteral("辅助数量"), 70);
        button(column(QStringLiteral("PackUMName"), QStringLiteral("辅助单位"), 60, true), [this] { PickUnit(true); });
        column(QStringLiteral("PackUMRate"), QStringLiteral("每辅助单位数量"), 90);
        column(QStringLiteral("Qty"), QStringLiteral("数量"), 70);
        button(column(QStringLiteral("UMName"), QStringLiteral("计量单位"), 60, true), [this] { PickUnit(false); });
    };
    button(column(QStringLiteral("PartCode"), QStringLiteral("存货编码"), 90), [this] { PickItem(); });
    // The category column and the quantity block change places with this flag. When set, the
    // category follows the item code and the quantities follow the factors; otherwise the
    // quantities follow Marque and the category follows AskDate. Each is added exactly once either
    // way.
    if (side.quantitiesLast)
        column(QStringLiteral("MCName"), QStringLiteral("分类"), 80, true, false);
    column(QStringLiteral("PartNum"), side.partNumCaption, 80);
    column(side.descField, side.descCaption, 150);
    column(QStringLiteral("PartDesc"), QStringLiteral("存货描述"), 150, true);
    column(QStringLiteral("Marque"), QStringLiteral("规格型号"), 80, true);
    if (!side.quantitiesLast)
        quantityColumns();
    for (int i = 0; i < 10; ++i)
        button(column(PropField(i), QStringLiteral("属性 %1").arg(i), 70), [this, i] { PickPropValue(i); });
    column(QStringLiteral("FreeTxt"), QStringLiteral("自由文本"), 90);
    column(QStringLiteral("Factor0"), QStringLiteral("因子 0"), 60);
    for (int i = 1; i < 10; ++i)
        column(FactorField(i), QStringLiteral("因子%1").arg(i), 60);
    if (side.quantitiesLast)
        quantityColumns();
    column(QStringLiteral("Price"), side.priceCaption, 80);
    column(QStringLiteral("AskDate"), QStringLiteral("最近交易"), 80, true);
    if (!side.quantitiesLast)
        column(QStringLiteral("MCName"), QStringLiteral("分类"), 80, true, false);
    column(QStringLiteral("FixLead"), QStringLiteral("固定提前期"), 70, true);
    column(QStringLiteral("VarLead"), QStringLiteral("变动提前期"), 70, true);
    column(QStringLiteral("Source"), QStringLiteral("有效"), 40, true)->SetEditorKind(EditorKind::CheckBox);
    column(side.totalField, side.totalCaption, 80, true);
    column(QStringLiteral("BusiTotal"), QStringLiteral("总交易金额"), 80, true);

    // Runs at every post of cdsData, also those made by SetPackRates and LoadData, so loaded rows
    // meet the same check as typed ones.
    cdsData->BeforePost = [this](ClientDataSet&) { CheckRow(); };
    resize(930, 460);
}

TEnterPartForm::~TEnterPartForm() = default;

void TEnterPartForm::SetFixedCondition(int partnerID)
{
    // For partner 12 on the customer side the condition reads "CustomerID = 12".
    SetFixedWhere(m_side.partnerField + QStringLiteral(" = ") + QString::number(partnerID));
}

void TEnterPartForm::EnsureEdit()
{
    // A row being inserted stays in insert state; Edit is called only when the dataset is just
    // browsing.
    if (cdsData->State() != platform::dsEdit && cdsData->State() != platform::dsInsert)
        cdsData->Edit();
}

void TEnterPartForm::SetNumber(const QString& field, const Decimal& value)
{
    PartLineRules::Store(cdsData->FieldByName(field), value);
}

// ---- Loading ----------------------------------------------------------------

void TEnterPartForm::LoadData(bool reload)
{
    // Unless ckStop is ticked, only rows with Source = 1 are asked for.
    ExtraWhereText = ckStop->isChecked() ? QString() : QStringLiteral("Source = 1");
    try {
        TSelListForm::LoadData(reload);
    } catch (const platform::Error&) {
        // With ignoreLoadError set the failure is dropped and the Active test below decides
        // whether there is anything to prepare.
        if (!m_side.ignoreLoadError)
            throw;
    }
    if (!cdsData->Active())
        return;
    // The handlers sit on the fields of the open dataset, so they are set after each load.
    // Assigning replaces the former handler, and a reload does not make one run twice.
    HookFields();
    SetPackRates();
    {
        // Without the guard, blanking Qty would start the quantity rules for every row.
        Updating guard(m_rules->updating);
        for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
            cdsData->Edit();
            cdsData->FieldByName(QStringLiteral("Qty")).SetValue(Variant::Null());
            cdsData->FieldByName(QStringLiteral("PackQty")).SetValue(Variant::Null());
            cdsData->Post();
        }
        // Rates and blank quantities become the starting state, so only what the user enters
        // afterwards counts as a change.
        cdsData->MergeChangeLog();
    }
    cdsData->First();
    // A load before the dialog is shown leaves the focus alone.
    if (isVisible())
        tvData->setFocus();
}

// The pack rate of each row from the server's conversions, once per item
// and unit pair.
void TEnterPartForm::SetPackRates()
{
    // Keeps both the rate's check and its recalculation from running on values that come from the
    // rules themselves.
    Updating guard(m_rules->updating);
    QHash<QString, Variant> rates;
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        const int partID = cdsData->FieldByName(QStringLiteral("PartID")).AsInteger();
        const QString pack = cdsData->FieldByName(QStringLiteral("PackUM")).AsString();
        const QString unit = cdsData->FieldByName(QStringLiteral("UMCode")).AsString();
        // The line breaks keep the parts apart; without them item 1 with unit "2A" and item 12
        // with unit "A" would share a key. A hundred rows of one item with the same units cost one
        // PackRate call.
        const QString key = QString::number(partID) + u'\n' + pack + u'\n' + unit;
        auto it = rates.find(key);
        if (it == rates.end())
            it = rates.insert(key, m_rules->PackRate(partID, pack, unit));
        cdsData->Edit();
        cdsData->FieldByName(QStringLiteral("PackUMRate")).SetValue(*it);
        cdsData->Post();
    }
}

void TEnterPartForm::HookFields()
{
    auto hook = [this](const QString& name, std::function<void(platform::Field&)> change) {
        platform::Field& f = cdsData->FieldByName(name);
        // The flag is tested when the event fires, not when the hook is set. A handler may thus
        // write other fields under a guard without setting off their handlers in turn.
        f.OnChange = [this, change](platform::Field& field) {
            if (!m_rules->updating)
                change(field);
        };
        return &f;
    };
    for (const QString& name : {QStringLiteral("Qty"), QStringLiteral("PackQty"), QStringLiteral("PackUMRate")})
        cdsData->FieldByName(name).SetDisplayFormat(QuantityFormat);
    hook(QStringLiteral("Qty"), [this](platform::Field& f) { QtyChanged(f.Value()); });
    hook(QStringLiteral("PackQty"), [this](platform::Field& f) { PackQtyChanged(f.Value()); });
    // The rate needs two events: OnValidate for the check of the typed value and OnChange for the
    // quantities that follow from it.
    platform::Field* rate = hook(QStringLiteral("PackUMRate"), [this](platform::Field& f) { PackRateChanged(f.Value()); });
    rate->OnValidate = [this](platform::Field& f) {
        if (!m_rules->updating)
            m_rules->CheckPackRate(f.Value());
    };
    for (int i = 0; i < 10; ++i) {
        cdsData->FieldByName(FactorField(i)).SetDisplayFormat(QuantityFormat);
        // Any factor recalculates from all ten, so the handler does not need to know which one
        // changed.
        hook(FactorField(i), [this](platform::Field&) { CalcQtyFromFactors(); });
        hook(PropField(i), [this, i](platform::Field& f) { PropValueEntered(i, f.AsString()); });
    }
    // TakeItemCode replaces the typed beginning by the full code, which changes this same field
    // again; the guard in FillFromItem stops the recursion. An emptied code leaves the rest of the
    // row as it is.
    hook(QStringLiteral("PartCode"), [this](platform::Field& f) {
        const QString text = f.AsString();
        if (!text.isEmpty())
            TakeItemCode(text);
    });
}

void TEnterPartForm::SetupPartColumns()
{
    TSelListForm::SetupPartColumns();
    platform::ui::GridColumn* desc = tvData->ColumnByFieldName(QStringLiteral("PartDesc"));
    platform::ui::GridColumn* own = tvData->ColumnByFieldName(m_side.descField);
    // Gives the width of the general description to the partner's own, for example 150 + 150 =
    // 300. The Visible test keeps a further run from widening the column again while the other is
    // hidden.
    if (desc && own && desc->Visible()) {
        own->SetWidth(own->Width() + desc->Width());
        desc->SetVisible(false);
    }
}

void TEnterPartForm::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, such as restoring a minimised window, and
    // must not drop the selection. A show by the program starts a new choice, so the former key is
    // cleared.
    if (!event->spontaneous())
        SelectedKey = Variant::Null();
    TSelListForm::showEvent(event);
}

// ---- Rows -------------------------------------------------------------------

void TEnterPartForm::NewRow(bool append)
{
    if (!cdsData->Active())
        return;
    const int count = cdsData->RecordCount();
    // Held to the end of the method, so the zeros and dates below are stored without starting the
    // quantity rules.
    Updating guard(m_rules->updating);
    // Append puts the row at the end, Insert at the current position.
    if (append)
        cdsData->Append();
    else
        cdsData->Insert();
    const Variant today(platform::DateTime::FromDate(QDate::currentDate()));
    cdsData->FieldByName(QStringLiteral("SourceID")).SetValue(Variant(-1 - count));
    for (const QString& name : {QStringLiteral("PartIndex"), QStringLiteral("FixLead"), QStringLiteral("VarLead")})
        cdsData->FieldByName(name).SetValue(Variant(0));
    // A new row starts with quantity zero, whereas LoadData leaves loaded rows with a null
    // quantity.
    for (const QString& name : {m_side.totalField, QStringLiteral("BusiTotal"), QStringLiteral("Qty"), QStringLiteral("Price")})
        SetNumber(name, Decimal());
    cdsData->FieldByName(QStringLiteral("Source")).SetValue(Variant(true));
    cdsData->FieldByName(QStringLiteral("PartStatus")).SetValue(Variant(true));
    cdsData->FieldByName(QStringLiteral("ValidFrom")).SetValue(today);
    cdsData->FieldByName(QStringLiteral("AskDate")).SetValue(today);
    // Takes away the empty-list hint that DeleteRow may have put up. The row is not posted here:
    // it stays open, with the focus on the item code, until the user has filled what CheckRow asks
    // for.
    ShowNoDataHint(QString());
    if (auto* code = tvData->ColumnByFieldName(QStringLiteral("PartCode")))
        tvData->SetFocusedColumn(code);
    if (isVisible())
        tvData->setFocus();
}

void TEnterPartForm::DeleteRow()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    if (QXUtils::AskQuestion(QStringLiteral("是否删除选择记录行？")) != mrOk)
        return;
    cdsData->Delete();
    if (cdsData->IsEmpty())
        ShowNoDataHint(QStringLiteral("[:D]"));
}

void TEnterPartForm::CheckRow()
{
    // Item code and partner description are both required. Choosing an item fills both at once, so
    // one message asks for the item and the focus goes to the code in either case.
    if (cdsData->FieldByName(QStringLiteral("PartCode")).AsString().isEmpty() ||
        cdsData->FieldByName(m_side.descField).AsString().isEmpty()) {
        if (auto* code = tvData->ColumnByFieldName(QStringLiteral("PartCode")))
            tvData->SetFocusedColumn(code);
        // Throwing from BeforePost stops the post, and the row stays open for correction.
        throw platform::Error(QStringLiteral("必须输入") + QXFrame::PartNameCaption + QStringLiteral("。"));
    }
}

void TEnterPartForm::Choose()
{
    // The value typed last may still be in an unposted row. If CheckRow refuses it, the exception
    // leaves before the base class accepts the dialog.
    if (cdsData->Active() && (cdsData->State() == platform::dsEdit || cdsData->State() == platform::dsInsert))
        cdsData->Post();
    TSelListForm::Choose();
}

void TEnterPartForm::EmptyList()
{
    QXUtils::ShowWarningInfo(m_side.emptyMessage);
}

void TEnterPartForm::TakeRow()
{
    // KeyValue is what the caller reads; SelectedKey marks the choice of this showing and is
    // cleared by showEvent.
    SelectedKey = cdsData->FieldByName(QStringLiteral("SourceID")).Value();
    KeyValue = SelectedKey;
}

// ---- Items and properties ---------------------------------------------------

void TEnterPartForm::FillFromItem(ClientDataSet& item)
{
    // The writes below include PartCode and PackUMRate, whose handlers would otherwise look the
    // item up again and recalculate halfway through the copying. Qty and PackQty are left as they
    // are.
    Updating guard(m_rules->updating);
    EnsureEdit();
    auto take = [&](const QString& to, const QString& from) {
        cdsData->FieldByName(to).SetValue(item.FieldByName(from).Value());
    };
    take(QStringLiteral("PartID"), QStringLiteral("PartID"));
    take(QStringLiteral("PartCode"), QStringLiteral("PartCode"));
    take(QStringLiteral("PartDesc"), QStringLiteral("PartDesc"));
    // The partner's own number and description begin as the item's code and description; the user
    // can overwrite them.
    take(QStringLiteral("PartNum"), QStringLiteral("PartCode"));
    take(m_side.descField, QStringLiteral("PartDesc"));
    take(QStringLiteral("DynamicUM"), QStringLiteral("DynamicUM"));
    // The one optional field: copied only when both the list and the item query carry it.
    if (cdsData->FindField(QStringLiteral("Marque")) && item.FindField(QStringLiteral("Marque")))
        take(QStringLiteral("Marque"), QStringLiteral("Marque"));
    // The prefix selects the units of the trade side: "Sal" reads SalUM and SalPackUM, "Pur" reads
    // PurUM and PurPackUM.
    const QString& p = m_side.unitPrefix;
    take(QStringLiteral("UMCode"), p + QStringLiteral("UM"));
    take(QStringLiteral("UMName"), p + QStringLiteral("UMName"));
    take(QStringLiteral("PackUM"), p + QStringLiteral("PackUM"));
    take(QStringLiteral("PackUMName"), p + QStringLiteral("PackUMName"));
    // Comes last because it needs the new item and units, read back from cdsData. The item may be
    // cdsPublic, which the rules also hold, so every read of it belongs before this call.
    cdsData->FieldByName(QStringLiteral("PackUMRate"))
        .SetValue(m_rules->PackRate(cdsData->FieldByName(QStringLiteral("PartID")).AsInteger(),
                           cdsData->FieldByName(QStringLiteral("PackUM")).AsString(),
                           cdsData->FieldByName(QStringLiteral("UMCode")).AsString()));
}

bool TEnterPartForm::TakeItem(int partID)
{
    // Closed before provider and condition change, as an earlier lookup may have left it open.
    cdsPublic->Close();
    cdsPublic->SetProviderName(m_side.itemProvider);
    cdsPublic->SetCommandText(QStringLiteral("TOP 1 WHERE PartID = ") + QString::number(partID));
    cdsPublic->Open();
    // An unknown item returns false and leaves the row untouched.
    if (cdsPublic->IsEmpty())
        return false;
    FillFromItem(*cdsPublic);
    return true;
}

bool TEnterPartForm::TakeItemCode(const QString& codeStart)
{
    cdsPublic->Close();
    cdsPublic->SetProviderName(m_side.itemProvider);
    // Takes the first code in order that begins with the text: "A1" finds "A10" before "A12", and
    // "A1" itself when it exists, as it sorts ahead of both.
    cdsPublic->SetCommandText(QStringLiteral("TOP 1 WHERE PartCode LIKE ") + Quoted(codeStart + u'%') +
                              QStringLiteral(" ORDER BY PartCode"));
    cdsPublic->Open();
    if (cdsPublic->IsEmpty())
        return false;
    FillFromItem(*cdsPublic);
    return true;
}

void TEnterPartForm::PickItem()
{
    // Made on first use and kept for later picks. It also has this form as parent; the member is
    // destroyed before the parent's children, so it is deleted once.
    if (!m_itemPicker)
        m_itemPicker.reset(m_side.makeItemPicker(this));
    if (m_itemPicker->exec() == QDialog::Accepted && !m_itemPicker->KeyValue.IsEmpty())
        TakeItem(m_itemPicker->KeyValue.ToInt());
}

void TEnterPartForm::PickPropValue(int n)
{
    // The rules get the form as parent for the dialog and the grid view along with the property
    // number.
    m_rules->PickPropValue(this, tvData, n);
}

// ---- Quantities -------------------------------------------------------------

void TEnterPartForm::QtyChanged(const Variant& value)
{
    // This and the next three methods are what the field hooks call for typed values; the
    // arithmetic lives in TPartLineRules, so it is shared rather than repeated here.
    m_rules->QtyEntered(value);
}

void TEnterPartForm::PackQtyChanged(const Variant& value)
{
    m_rules->PackQtyEntered(value);
}

void TEnterPartForm::PackRateChanged(const Variant& value)
{
    m_rules->PackRateEntered(value);
}

void TEnterPartForm::PropValueEntered(int n, const QString& text)
{
    m_rules->PropValueEntered(n, text);
}

void TEnterPartForm::FactorEntered(int n, const Variant& value)
{
    {
        // The guard covers only the write. The hook on the factor stays quiet and the quantity is
        // calculated once, by the call after the block.
        Updating guard(m_rules->updating);
        EnsureEdit();
        // Null, empty text and text of blanks only all clear the factor; other values are stored
        // as given.
        const bool blank = value.IsEmpty() ||
                           (value.Type() == platform::VariantType::String && value.StringRef().trimmed().isEmpty());
        cdsData->FieldByName(FactorField(n)).SetValue(blank ? Variant::Null() : value);
    }
    CalcQtyFromFactors();
}

void TEnterPartForm::CalcQtyFromFactors()
{
    const std::optional<Decimal> qty = PartLineRules::QtyFromFactors(*cdsData, FactorCalCase, FactorCalValue);
    // No result means the factors do not determine a quantity, and the one already entered stays.
    if (!qty)
        return;
    // Qty and PackQty are written together under the guard, so neither handler derives the other a
    // second time.
    Updating guard(m_rules->updating);
    EnsureEdit();
    SetNumber(QStringLiteral("Qty"), *qty);
    // The pack quantity follows from the quantity, rounded to the system's decimals for
    // quantities: 24 at 12 per pack gives 2.
    SetNumber(QStringLiteral("PackQty"),
              PartLineRules::SafeQuotient(*qty, PartLineRules::Exact(cdsData->FindField(QStringLiteral("PackUMRate"))),
                                      QXDllExport::SysDecimal.Quantities));
}

// ---- Units ------------------------------------------------------------------

TSelPartUnitForm* TEnterPartForm::GetUnitPicker()
{
    if (!m_unitPicker)
        m_unitPicker.reset(TQXCustomForm::Create<TSelPartUnitForm>(this));
    return m_unitPicker.get();
}

void TEnterPartForm::PickUnit(bool pack)
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // Refused before the dialog opens. Only the pack unit is locked for such items; the plain unit
    // can still be changed.
    if (pack && cdsData->FieldByName(QStringLiteral("DynamicUM")).AsBoolean())
        throw platform::Error(QStringLiteral("采用包装单位独立计数时不可以修改包装单位。"));
    TSelPartUnitForm* picker = GetUnitPicker();
    // The picker is reused across rows, so it is told the current row's item each time.
    picker->SetPart(cdsData->FieldByName(QStringLiteral("PartID")).AsInteger());
    // A cancelled dialog or an empty choice leaves unit, rate and quantities alone.
    if (picker->exec() != QDialog::Accepted || picker->KeyValue.IsEmpty())
        return;
    if (pack)
        ChangePackUnit(picker->KeyValue.ToString(), picker->UMName);
    else
        ChangeUnit(picker->KeyValue.ToString(), picker->UMName);
}

void TEnterPartForm::ChangeUnit(const QString& unit, const QString& unitName)
{
    // The rules get code and name together, so the hidden UMCode and the shown UMName can change
    // in step.
    m_rules->ChangeUnit(unit, unitName);
}

void TEnterPartForm::ChangePackUnit(const QString& packUnit, const QString& packUnitName)
{
    m_rules->ChangePackUnit(packUnit, packUnitName);
}

// ---- The twins --------------------------------------------------------------

const TEnterPartForm::PartnerSide& TEnterCustPartForm::CustomerSide()
{
    // Built at first use and kept until the program ends, so it is ready before the base
    // constructor runs and outlives every form that refers to it. The values are matched to the
    // members by position: two texts swapped here still compile but end up in the wrong place.
    static const PartnerSide side{
        QStringLiteral(" 依据客户存货批量输入单据存货行"),
        QStringLiteral("QX_BMListSalSource"),
        QStringLiteral("QX_BMListSalMateriel"),
        QStringLiteral("CustomerID"),
        QStringLiteral("CustPDesc"),
        QStringLiteral("客户存货描述"),
        QStringLiteral("客户货号"),
        QStringLiteral("最近售价"),
        QStringLiteral("CurrStock"),
        QStringLiteral("客户存量"),
        QStringLiteral("Sal"),
        QStringLiteral("必须选择客户存货。"),
        true,
        false,
        [](QWidget* parent) -> TSelTradePartForm* { return TQXCustomForm::Create<TSelSalPartForm>(parent); },
    };
    return side;
}

const TEnterPartForm::PartnerSide& TEnterSuppPartForm::SupplierSide()
{
    // The supplier's counterpart in the same member order. Besides names and captions it reverses
    // both flags, takes QtyTotal as its total field and opens the purchase item picker.
    static const PartnerSide side{
        QStringLiteral(" 依据供应商存货批量输入单据存货行"),
        QStringLiteral("QX_BMListPurSource"),
        QStringLiteral("QX_BMListBuyMateriel"),
        QStringLiteral("SupplierID"),
        QStringLiteral("SuppPDesc"),
        QStringLiteral("供方存货描述"),
        QStringLiteral("供方货号"),
        QStringLiteral("最近进价"),
        QStringLiteral("QtyTotal"),
        QStringLiteral("总交易数量"),
        QStringLiteral("Pur"),
        QStringLiteral("必须选择供应商存货。"),
        false,
        true,
        [](QWidget* parent) -> TSelTradePartForm* { return TQXCustomForm::Create<TSelBuyPartForm>(parent); },
    };
    return side;
}

// The two forms differ only in the side they hand over; all behaviour is the base class's.
TEnterCustPartForm::TEnterCustPartForm(QWidget* parent) : TEnterPartForm(CustomerSide(), parent) {}

TEnterSuppPartForm::TEnterSuppPartForm(QWidget* parent) : TEnterPartForm(SupplierSide(), parent) {}
