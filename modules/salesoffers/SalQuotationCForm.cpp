// TSalQuotationCForm: the sales quotation's own toolbar, controls, line
// columns and required fields on the sales entry frame.

#include "modules/salesoffers/SalQuotationCForm.h"

#include "controls/widgets/QXCtrls.h"
#include "modules/salesoffers/SalQuotationDM.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QLabel>

using platform::ClientDataSet;
using platform::Field;

// The order matters: the data module must exist before anything calls DM(), and BuildFrame() runs
// here rather than in the base constructor, where virtual calls would not yet reach this class's
// overrides.
TSalQuotationCForm::TSalQuotationCForm(QWidget* parent) : TSalEntryForm(parent)
{
    setObjectName(QStringLiteral("SalQuotationCForm"));
    resize(1000, 640);
    CreateDataModule<TSalQuotationDM>();
    // The form's caption, not the trade base's name of the type.
    SetTitle(QStringLiteral("销售报价"));
    BuildFrame();
    // After the frame's own line bindings, on every open of the lines.
    ClientDataSet& lines = DM().cdsItem;
    // Assigning AfterOpen replaces the frame's handler, so a copy is kept and called first.
    // BindQuotationLines then has the last word on the fields both of them touch.
    auto frameLines = lines.AfterOpen;
    lines.AfterOpen = [this, frameLines](ClientDataSet& l) {
        if (frameLines)
            frameLines(l);
        BindQuotationLines(l);
    };
}

TSalQuotationDM& TSalQuotationCForm::DM() const
{
    // The cast is unchecked. It holds because the constructor creates a TSalQuotationDM as the
    // data module, so DM() must not be called before that.
    return static_cast<TSalQuotationDM&>(*DataModule());
}

void TSalQuotationCForm::AddToolButtons()
{
    AddToolButton("sbListForCustomer", QStringLiteral("客户报价"));
    AddToolButton("sbListForSO", QStringLiteral("部门报价"));
    AddToolButton("btnMEnter", QStringLiteral("批入行"))->setToolTip(QStringLiteral("依据客户存货批入行"));
    AddToolButton("btnMPrice", QStringLiteral("批入单价"));
    AddToolButton("btnInsertRow", QStringLiteral("插行"));
    AddToolButton("btnDeleteRow", QStringLiteral("删行"));
    AddToolButton("btnCopyRow", QStringLiteral("复制行"));
    AddToolButton("btnImportRow", QStringLiteral("导入行"));
    AddToolButton("btnCustImport", QStringLiteral("按客户型号导入行"), 120);
}

std::vector<TSalEntryForm::LineColumn> TSalQuotationCForm::LineColumns() const
{
    std::vector<LineColumn> columns = CommonLineColumns({
        {"Length1", u"长度", 60, true, false},  {"Width1", u"宽度", 60, true, false},
        {"Height1", u"高度", 60, true, false},  {"Volume", u"体积", 60, true, false},
        {"VolUnit", u"体积单位", 64, true, false}, {"Weight1", u"毛重", 60, true, false},
        {"Weight2", u"净重", 60, true, false},
    });
    // Iterates by reference so the new captions stay in the returned vector. Fields that match
    // none of the names keep the frame's caption.
    for (LineColumn& c : columns) {
        const QLatin1String field(c.field);
        if (field == QLatin1String("ItReqDate"))
            c.caption = u"交货日期";
        else if (field == QLatin1String("ShipDate"))
            c.caption = u"交运日期";
        else if (field == QLatin1String("SerialNum"))
            c.caption = u"序列号";
    }
    return columns;
}

std::vector<TSalEntryForm::RequiredField> TSalQuotationCForm::RequiredFields()
{
    std::vector<RequiredField> fields = CommonRequiredFields();
    // The editor pointers are copied at the time of the call, so they are null until
    // BuildMemberControls has run. edValidTo sits in the header and names no page, while
    // edValidFrom names tsLogistics, the page it belongs to.
    fields.push_back({"ValidTo", edValidTo, nullptr, u"需要输入有效日期。"});
    fields.push_back({"ValidFrom", edValidFrom, tsLogistics, u"需要输入生效日期。"});
    return fields;
}

void TSalQuotationCForm::BuildMemberControls()
{
    edValidTo = Bound<platform::ui::DateEdit>(plHeaderRight, "edValidTo", "ValidTo");
    AddRow(plHeaderRight, QStringLiteral("有效日期"), edValidTo);
    edValidFrom = Bound<platform::ui::DateEdit>(plLogisticsRight, "edValidFrom", "ValidFrom");
    AddRow(plLogisticsRight, QStringLiteral("生效日期"), edValidFrom);
    // No voucher (nor its journal memo) and no payment information on a
    // quotation.
    for (QWidget* w : std::initializer_list<QWidget*>{btnJrnlMemo, btnPayMethod})
        if (w)
            w->hide();
    // The editor's parent is hidden, not just the editor. The label has no member to reach it by,
    // so it is found by its exact text; if the frame's caption changes, the label stays visible.
    if (edJrnlMemo) {
        edJrnlMemo->parentWidget()->hide();
        for (QLabel* label : plBottomLeft->findChildren<QLabel*>())
            if (label->text() == u"日记账备注")
                label->hide();
    }
}

void TSalQuotationCForm::BindQuotationLines(ClientDataSet& lines)
{
    // Clearing the display handler makes the grid show the stored value.
    if (Field* status = lines.FindField(QStringLiteral("ItStatus")))
        status->OnGetText = {};
    if (Field* date = lines.FindField(QStringLiteral("ItReqDate"))) {
        date->OnValidate = [this](Field& field) {
            // While LineEvents() is false, a change of the date leaves DlvExValue alone.
            if (DM().LineEvents())
                DM().ItReqDateChanged(field.Value());
        };
    }
}

void TSalQuotationCForm::PrepareModule(bool& canShow)
{
    SetObjType(TSalQuotationDM::ObjType);
    TSalEntryForm::PrepareModule(canShow);
    // Levels 1 and 2 enable batch entry and any other level disables it, whatever canShow became.
    if (btnMEnter)
        btnMEnter->setEnabled(AccessLevel() == 1 || AccessLevel() == 2);
}
