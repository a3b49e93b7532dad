#pragma once
// The test trade document's entry form over the test return module
// (documents/tests/TestReturn.h: the sales return tables, object type
// settable, 8104 by default): a few header editors, a display-mode selector
// and a line grid. The test plug-in (documents/tests/testdoc) and the form
// tests build the same form with BuildTestDocForm.

#include "documents/DocEntryForm.h"
#include "documents/tests/TestReturn.h"
#include "framework/QXDllExport.h"
#include "platform/data/Field.h"
#include "platform/ui/CustomEdit.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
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
    for (auto [caption, field] : {std::pair{"凭证编号", "DocNum"}, std::pair{"凭证日期", "DocDate"},
                                  std::pair{"客户", "CustCode"}, std::pair{"状态", "StatusDesc"},
                                  std::pair{"退货原因", "CauseDesc"}, std::pair{"备注", "Remark"}}) {
        auto* edit = new platform::ui::TextEdit(&form);
        edit->SetDataBinding(&dm.cdsEntry, QLatin1String(field));
        head->addWidget(new QLabel(QString::fromUtf8(caption), &form), at / 3, (at % 3) * 2);
        head->addWidget(edit, at / 3, (at % 3) * 2 + 1);
        if (at++ == 0)
            form.SetFirstControl(edit);
    }
    auto* modes = new QComboBox(&form);
    modes->setObjectName(QStringLiteral("cbItShow"));
    head->addWidget(new QLabel(QStringLiteral("显示方式"), &form), 2, 0);
    head->addWidget(modes, 2, 1);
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
          std::tuple{"Qty", "数量", 80, false}, std::tuple{"Price", "单价", 80, false},
          std::tuple{"ItTotal", "金额", 90, true}, std::tuple{"WHCode", "仓库", 70, false},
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

} // namespace doctest
