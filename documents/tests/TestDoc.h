#pragma once
// The test trade document's entry form over the test return module
// (documents/tests/TestReturn.h: the sales return tables, object type
// settable, 8104 by default): a few header editors, a display-mode selector
// and a line grid. The test plug-in (documents/tests/testdoc) and the form
// tests build the same form with BuildTestDocForm.

#include "documents/dialogs/EntryFeeForm.h"
#include "documents/entry/DocEntryForm.h"
#include "documents/tests/TestReturn.h"
#include "framework/QXDllExport.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CustomEdit.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>
#include <tuple>

namespace doctest {

using platform::ClientDataSet;
using platform::Variant;

using doctest_return::ReturnType;
using TTestDocDM = doctest_return::TTestReturnDM;

// Types a line into the first blank row as the grid does: the item, its
// code and the quantity, then CountNewLine (the next row gets its number).
inline void TypeLine(TDocEntryDM& dm, int partID, const char* code, const char* qty)
{
    ClientDataSet& lines = dm.cdsItem;
    if (lines.State() != platform::dsBrowse)
        lines.Post();
    if (lines.RecordCount() > dm.LineCount()) {
        lines.SetRecNo(dm.LineCount() + 1);
        lines.Edit();
    } else {
        lines.Append();
    }
    lines.FieldByName(QStringLiteral("ItNum")).SetAsInteger(dm.LineCount() + 1);
    lines.FieldByName(QStringLiteral("ItStatus")).SetAsString(QStringLiteral("0"));
    lines.FieldByName(QStringLiteral("PartID")).SetAsInteger(partID);
    lines.FieldByName(QStringLiteral("PartCode")).SetAsString(QLatin1String(code));
    lines.FieldByName(QStringLiteral("Qty")).SetAsString(QLatin1String(qty));
    lines.Post();
    dm.CountNewLine();
}

// The header editors, the display-mode selector and the line grid of the
// test form; the module is made with the object type. Returns the
// selector (its items: the module's cdsItShow rows; mode 1 "默认" while
// the list has no row of its own for it).
inline QComboBox* BuildTestDocForm(TDocEntryForm& form, int objType)
{
    form.resize(900, 420);
    form.SetObjType(objType);
    form.CreateDataModule([objType](TDocEntryForm* owner) { return new TTestDocDM(objType, owner); });
    TDocEntryDM& dm = *form.DataModule();
    auto* layout = new QVBoxLayout(&form);
    auto* head = new QGridLayout;
    int at = 0;
    // The header editors; the totals' editors run the module's header
    // handlers (TDocEntryDM::BindHeaderEditors).
    for (auto [caption, field, name] :
         {std::tuple{"凭证编号", "DocNum", ""}, std::tuple{"凭证日期", "DocDate", ""}, std::tuple{"客户", "CustCode", ""},
          std::tuple{"状态", "StatusDesc", ""}, std::tuple{"退货原因", "CauseDesc", ""}, std::tuple{"备注", "Remark", ""},
          std::tuple{"币种", "DocCur", "edDocCur"}, std::tuple{"汇率", "DocRate", "edDocRate"},
          std::tuple{"编号类别", "NumCa", "edNumCa"}, std::tuple{"折扣 %", "DiscPrcnt", "edDiscPrcnt"},
          std::tuple{"折扣金额", "DiscSumFC", "edDiscSum"}, std::tuple{"舍入", "RoundingFC", "edRounding"},
          std::tuple{"净额", "NetTotalFC", ""}, std::tuple{"税额", "TaxSumFC", ""},
          std::tuple{"凭证总额", "DocTotalFC", "edDocTotal"}}) {
        auto* edit = new platform::ui::TextEdit(&form);
        edit->setObjectName(QLatin1String(name));
        edit->SetDataBinding(&dm.cdsEntry, QLatin1String(field));
        head->addWidget(new QLabel(QString::fromUtf8(caption), &form), at / 3, (at % 3) * 2);
        head->addWidget(edit, at / 3, (at % 3) * 2 + 1);
        if (at++ == 0)
            form.SetFirstControl(edit);
    }
    auto* includeTax = new platform::ui::CheckBox(QStringLiteral("计算税款"), &form);
    includeTax->setObjectName(QStringLiteral("ckIncludeTax"));
    includeTax->SetValueChecked(Variant(true));
    includeTax->SetValueUnchecked(Variant(false));
    includeTax->SetDataBinding(&dm.cdsEntry, QStringLiteral("IncludeTax"));
    head->addWidget(includeTax, at / 3, (at % 3) * 2 + 1);
    ++at;
    auto* modes = new QComboBox(&form);
    modes->setObjectName(QStringLiteral("cbItShow"));
    head->addWidget(new QLabel(QStringLiteral("显示方式"), &form), at / 3, (at % 3) * 2);
    head->addWidget(modes, at / 3, (at % 3) * 2 + 1);
    dm.cdsEntry.AfterOpen = [&dm](ClientDataSet&) { dm.BindHeaderEditors(); };
    dm.cdsItem.AfterOpen = [&dm](ClientDataSet&) { dm.BindLineEditors(); };
    layout->addLayout(head);
    auto* grid = new platform::ui::Grid(&form);
    layout->addWidget(grid, 1);
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvItem"));
    view->SetDataSet(&dm.cdsItem);
    for (auto [field, caption, width, readOnly] :
         {std::tuple{"ItNum", "行号", 44, true}, std::tuple{"PartCode", "", 100, false},
          std::tuple{"ItDesc", "", 150, true}, std::tuple{"DefProp0", "属性0", 70, false},
          std::tuple{"DefProp1", "属性1", 70, false}, std::tuple{"DefProp2", "属性2", 70, false},
          std::tuple{"DefProp3", "属性3", 70, false}, std::tuple{"DefProp4", "属性4", 70, false},
          std::tuple{"Qty", "数量", 80, false}, std::tuple{"PackQty", "辅助数量", 70, false},
          std::tuple{"PackUMRate", "每辅助单位数量", 70, false}, std::tuple{"Factor0", "因子 0", 60, false},
          std::tuple{"Factor1", "因子 1", 60, false}, std::tuple{"Factor2", "因子 2", 60, false},
          std::tuple{"Factor3", "因子 3", 60, false}, std::tuple{"Factor4", "因子 4", 60, false},
          std::tuple{"Factor5", "因子 5", 60, false}, std::tuple{"Factor6", "因子 6", 60, false},
          std::tuple{"Factor7", "因子 7", 60, false}, std::tuple{"Factor8", "因子 8", 60, false},
          std::tuple{"Factor9", "因子 9", 60, false}, std::tuple{"WastageQty", "损耗数量", 70, false},
          std::tuple{"InfPrice", "灵通价", 70, false}, std::tuple{"FeePrice", "加工费", 70, false},
          std::tuple{"FixPrice", "无折扣价格", 80, false}, std::tuple{"DiscPrcnt", "折扣 %", 60, false},
          std::tuple{"Price", "单价", 80, false}, std::tuple{"TaxID", "税", 50, false},
          std::tuple{"TaxPrice", "含税单价", 80, false}, std::tuple{"ItTotalFC", "金额", 90, false},
          std::tuple{"TaxTotalFC", "含税金额", 90, false}, std::tuple{"DistrbSumFC", "分摊费用", 80, false},
          std::tuple{"ItCur", "币种", 50, false}, std::tuple{"ItTotal", "本币金额", 90, true},
          std::tuple{"WHCode", "仓库", 70, false},
          std::tuple{"BaseEntry", "基础凭证", 70, true}}) {
        platform::ui::GridColumn* c = view->CreateColumn(QLatin1String(field));
        c->setObjectName(QStringLiteral("tvItem") + QLatin1String(field));
        c->SetCaption(QString::fromUtf8(caption));
        c->SetWidth(width);
        c->SetReadOnly(readOnly);
    }
    form.AttachGrid(grid);
    form.SetItemView(view);
    // The modes the module knows; picking one applies its layout.
    const auto fill = [modes, &dm] {
        const QSignalBlocker block(modes);
        modes->clear();
        ClientDataSet& list = dm.cdsItShow;
        if (!list.Active() || !list.Locate(QStringLiteral("ItShow"), Variant(1)))
            modes->addItem(QStringLiteral("默认"), 1);
        if (!list.Active())
            return;
        for (list.First(); !list.Eof(); list.Next())
            modes->addItem(list.FieldByName(QStringLiteral("ItShowDesc")).AsString(),
                           list.FieldByName(QStringLiteral("ItShow")).AsInteger());
    };
    fill();
    QObject::connect(modes, &QComboBox::currentIndexChanged, &form,
                     [&form, modes](int index) { form.SelectDisplayMode(modes->itemData(index).toInt()); });
    form.SelectDisplayMode(1);
    if (form.GetTitle().isEmpty())
        form.SetTitle(dm.Title());
    return modes;
}

// A field's texts over the module's counted lines; the current line stays.
inline QStringList LineTexts(TDocEntryDM& dm, const char* field)
{
    QStringList out;
    ClientDataSet& lines = dm.cdsItem;
    const int at = lines.RecNo();
    for (int row = 1; row <= dm.LineCount(); ++row) {
        lines.SetRecNo(row);
        out << lines.FieldByName(QLatin1String(field)).AsString();
    }
    if (at > 0)
        lines.SetRecNo(at);
    return out;
}

// A test form over a module of its own: the form class, the module made
// by make, then the test document form's editors and grid for the type.
template <class Form, class Module>
class TModuleTestForm : public Form {
public:
    template <class Make>
    TModuleTestForm(int objType, Make make)
    {
        this->CreateDataModule([make](TDocEntryForm* owner) { return make(owner); });
        BuildTestDocForm(*this, objType);
    }
    Module& DM() const { return static_cast<Module&>(*this->DataModule()); }
};

// The form's display-mode hook: the new mode joins the selector and
// becomes the current one (its layout applies).
inline void SelectAddedMode(QComboBox* modes, TDocEntryDM& dm, int mode)
{
    QString name = QString::number(mode);
    ClientDataSet& list = dm.cdsItShow;
    if (list.Active() && list.Locate(QStringLiteral("ItShow"), Variant(mode)))
        name = list.FieldByName(QStringLiteral("ItShowDesc")).AsString();
    int at = modes->findData(mode);
    if (at < 0) {
        modes->addItem(name, mode);
        at = modes->count() - 1;
    } else {
        modes->setItemText(at, name);
    }
    modes->setCurrentIndex(at);
}

// In the fee dialog: the first fee item's amount typed, a tax and a
// distribution method chosen, then "确定".
inline void EnterFirstFee(TEntryFeeForm& fees, const char* amount, int taxID, const char* method)
{
    platform::ClientDataSet& rows = *fees.cdsFee;
    rows.SetRecNo(1);
    rows.Edit();
    rows.FieldByName(QStringLiteral("LineTotalFC")).SetText(QLatin1String(amount));
    rows.FieldByName(QStringLiteral("TaxID")).SetValue(platform::Variant(taxID));
    rows.FieldByName(QStringLiteral("DistrbMthd")).SetAsString(QLatin1String(method));
    rows.Post();
    fees.btnOkClick();
}

} // namespace doctest
