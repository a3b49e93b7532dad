// TPurRfqCForm: the request for quotation's own toolbar, controls, line
// columns, header check and state on the purchase entry frame.

#include "modules/buyinquiries/PurRfqCForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "modules/buyinquiries/PurRfqDM.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <algorithm>

using platform::ClientDataSet;
using platform::Field;

// The data module is created before BuildFrame so that the controls have datasets to bind to. Both
// calls belong in this constructor: virtual calls made while the base class is being constructed
// would not reach the overrides below.
TPurRfqCForm::TPurRfqCForm(QWidget* parent) : TPurEntryForm(parent)
{
    setObjectName(QStringLiteral("PurRfqCForm"));
    SetTitle(QStringLiteral("询价 / 供应商报价"));
    resize(1000, 640);
    CreateDataModule<TPurRfqDM>();
    BuildFrame();
}

TPurRfqDM& TPurRfqCForm::DM() const
{
    // The cast holds because the constructor creates the data module as a TPurRfqDM.
    return static_cast<TPurRfqDM&>(*DataModule());
}

// ------------------------------------------------------------------ building

void TPurRfqCForm::AddToolButtons()
{
    btnInpourDemand = AddToolButton("btnInpourDemand", QStringLiteral("导入需求"), 84);
    AddListButtons(QStringLiteral("询价"));
    AddLineButtons();
    connect(btnInpourDemand, &TQXSpeedButton::OnClick, this, [this] { Run([this] { ImportDemand(); }); });
}

std::vector<TTradeEntryForm::LineColumn> TPurRfqCForm::LineColumns() const
{
    return CommonLineColumns({
        {"DlvDays", u"交货日", 60, false, false},       {"PurUM", u"采购计量单位", 84, true, true},
        {"MftrName", u"制造商", 90, true, true},        {"BlockNum", u"冻结编号", 80, true, true},
        {"Weight1", u"净重", 60, true, false},          {"Weight2", u"毛重量", 60, true, false},
    });
}

// Starts from the purchase frame's list and adapts the copy, so a field added to the common list
// is required here too.
std::vector<TTradeEntryForm::RequiredField> TPurRfqCForm::RequiredFields()
{
    std::vector<RequiredField> fields = CommonRequiredFields();
    // No value or tax date; the terms on the logistics page.
    fields.erase(std::remove_if(fields.begin(), fields.end(),
                                [](const RequiredField& f) {
                                    // The field names are C strings, so their contents are
                                    // compared; == would compare addresses.
                                    return qstrcmp(f.field, "DueDate") == 0 || qstrcmp(f.field, "TaxDate") == 0;
                                }),
                 fields.end());
    // Taken by reference, since the changes must land in the list itself.
    for (RequiredField& f : fields) {
        if (qstrcmp(f.field, "DocDate") == 0)
            f.warning = u"需要输入订单日期。";
        else if (qstrcmp(f.field, "PayTermText") == 0)
            f.page = tsLogistics;
    }
    fields.push_back({"ValidFrom", edValidFrom, tsLogistics, u"需要输入生效日期。"});
    // No page is given because edValidTo sits in the header, while edValidFrom is on the logistics
    // page.
    fields.push_back({"ValidTo", edValidTo, nullptr, u"需要输入有效日期。"});
    return fields;
}

// Creates the two date edits that RequiredFields hands out, so it has to run before the first save
// check.
void TPurRfqCForm::BuildMemberControls()
{
    edValidTo = Bound<platform::ui::DateEdit>(plHeaderMid, "edValidTo", "ValidTo");
    AddRow(plHeaderMid, QStringLiteral("有效日期"), edValidTo);
    edValidFrom = Bound<platform::ui::DateEdit>(plLogisticsRight, "edValidFrom", "ValidFrom");
    AddRow(plLogisticsRight, QStringLiteral("生效日期"), edValidFrom);
    ckToSource = BoundCheck(plLogisticsRight, "ckToSource", "ToSource", QStringLiteral("更新货源清单"));
    AddWide(plLogisticsRight, ckToSource);
}

void TPurRfqCForm::BindMemberLines(ClientDataSet& lines)
{
    ShowLineStatusText(lines, true);
}

// ------------------------------------------------------------------ commands

void TPurRfqCForm::ImportDemand()
{
    // The site is needed first: the import filters the requisition lines by it and gives it to
    // every new line.
    if (HeaderText("FTCode").isEmpty()) {
        edFTCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("请选择场所！"));
        return;
    }
    if (HeaderText("DocSuppName").isEmpty()) {
        edSuppCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("请选择供应商！"));
        return;
    }
    DM().ImportDemand();
}

// ------------------------------------------------------------------ set-up and state

void TPurRfqCForm::PrepareModule(bool& canShow)
{
    SetObjType(TPurRfqDM::ObjType);
    // The object type is set before this call because the access level is looked up for it.
    EnableForEntry({btnInpourDemand});
    TPurEntryForm::PrepareModule(canShow);
}

void TPurRfqCForm::UpdateState()
{
    // The frame's own state comes first; the buttons below are then set again and the later value
    // counts.
    TPurEntryForm::UpdateState();
    // The state can be asked for before the module or the toolbar exists.
    if (!HasModule() || !btnInpourDemand)
        return;
    const bool full = FullEditMode();
    // The element type is spelled out because the pointers may be of different button classes.
    // Buttons that were not created are null and are skipped.
    for (QWidget* b : std::initializer_list<QWidget*>{btnInpourDemand, btnSuppImport, btnMPrice, btnImportRow, btnInsertRow,
                                                      btnCopyRow, btnDeleteRow})
        if (b)
            b->setEnabled(full);
}
