// TFinVTempletMForm: the detail panel of the focused template line. The
// panel itself (widgets, which panels show, stacking) is the shared line
// panel of the voucher desk (LineDetailPanel.h) in the template's kind;
// here are its rebuild for the current line, the pickers and typed codes
// of the check items (the template's look-up kind: equal code, else the
// first code beginning with the text), the class buttons and the
// maintenance buttons of projects and settlement methods.

#include "modules/voucherdesk/templates/FinVTempletMForm.h"

#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "modules/voucherdesk/templates/FinVTempletDM.h"
#include "modules/voucherdesk/lines/LineValues.h"
#include "modules/voucherdesk/lines/VoucherFormWidgets.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QDialog>
#include <QScrollBar>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using Outcome = VoucherAuxEntry::CheckItemLookup::Outcome;

namespace {

using LineValues::TypedText;

// A refusal of a handler with (errorText, error) raised for the editor.
template <class F>
void Refusing(F&& handler)
{
    QString errorText;
    bool error = false;
    handler(errorText, error);
    if (error)
        throw platform::Error(errorText);
}

} // namespace

void TFinVTempletMForm::BuildLinePanel()
{
    LineDetailPanel::LinePanelKind kind;
    kind.title = QStringLiteral(" 行详细");
    kind.payDetails = false;
    kind.balanceButton = true;
    kind.editModeTags = true;
    LineDetailPanel::LinePanelHandlers h;
    h.currency = [this](const Variant& v) { CurrencyEntered(v); };
    h.rate = [this](const Variant& v) { Refusing([&](QString& t, bool& e) { RateEntered(v, t, e); }); };
    h.qty = [this](const Variant& v) { Refusing([&](QString& t, bool& e) { QtyEntered(v, t, e); }); };
    h.price = [this](const Variant& v) { Refusing([&](QString& t, bool& e) { PriceEntered(v, true, t, e); }); };
    h.totalFC = [this](const Variant& v) { TotalFCEntered(v); };
    h.memberCode = [this](VoucherAuxEntry::Member m, const Variant& v) {
        Refusing([&](QString& t, bool& e) { MemberCodeEntered(m, v, t, e); });
    };
    h.slotCode = [this](int slot, const Variant& v) {
        Refusing([&](QString& t, bool& e) { SlotCodeEntered(slot, v, t, e); });
    };
    h.pickMember = [this](VoucherAuxEntry::Member m) { PickMember(m); };
    h.pickSlot = [this](int slot) { PickSlot(slot); };
    h.classButton = [this](int slot) { EditSlotClass(slot); };
    h.projectChanged = [this] { ProjectChanged(); };
    h.maintainProjects = [this] { MaintainProjects(); };
    h.maintainPayMethods = [this] { MaintainPayMethods(); };
    h.totalFCButton = [this] { if (actEValue) actEValue->trigger(); };
    h.ogChanged = [this] { OGCodeChanged(); };
    h.soChanged = [this] { SOCodeChanged(); };
    h.poChanged = [this] { POCodeChanged(); };
    LineDetailPanel::BuildLinePanel(*this, plClient, &TempletDM().cdsItem, kind, h);
    VoucherFormWidgets::BindList(edOffsettingAcct, &TempletDM().cdsOffsettingAcct, "DocIt", "AcctDesc");
    connect(edItCur, &platform::ui::LookupComboBox::EditValueChanged, this, [this] { CurrencyEditorChanged(); });
}

void TFinVTempletMForm::RefreshLinePanel()
{
    if (!HasModule() || !plItemBox)
        return;
    TFinVTempletDM& dm = TempletDM();
    if (!dm.cdsItem.Active())
        return;
    CountPanelRebuild();
    const ClientDataSet& line = dm.cdsItem;
    const QString sysCur = QXDllExport::SysValues.SysCur;
    const Field* cur = line.FindField(QStringLiteral("ItCur"));
    const QString lineCur = cur && EntryData::HasRow(line) ? cur->AsString() : QString();
    const Field* dueTag = dm.cdsEntry.FindField(QStringLiteral("DueTag"));
    const Field* docType = dm.cdsEntry.FindField(QStringLiteral("DocType"));
    const bool hasHeader = EntryData::HasRow(dm.cdsEntry);
    LineDetailPanel::LinePanelState state;
    state.line = &line;
    state.posted = hasHeader && dueTag && !dueTag->IsNull() && dueTag->AsBoolean();
    state.editing = EditMode() == emInsert;
    state.foreignAmountShown = hasHeader && docType && docType->AsString() == QLatin1String("02");
    // The amount in the line currency follows the number editor's state
    // for a foreign currency and stays read only in the system currency.
    state.foreignAmountWritable = lineCur != sysCur && EditorWritable(edDocNum);
    state.sysCur = sysCur;
    state.priceInLineDigits = true;
    state.editModeTags = true;
    state.classes = &dm.cdsACheck;
    state.offsetting = &dm.cdsOffsettingAcct;
    ArrangeLinePanelFor(state);
}

void TFinVTempletMForm::BuildLineDescription()
{
    TempletDM().BuildLineDescription();
}

void TFinVTempletMForm::MemberCodeEntered(VoucherAuxEntry::Member member, const Variant& value, QString& errorText,
                                          bool& error)
{
    if (!HasModule() || !EditorWritable(MemberCodeEditor(member)))
        return;
    if (Lookup().MemberCodeEntered(member, TypedText(value), errorText) == Outcome::Refused) {
        error = true;
        return;
    }
    TempletDM().BuildLineDescription();
}

void TFinVTempletMForm::SlotCodeEntered(int slot, const Variant& value, QString& errorText, bool& error)
{
    // A typed slot code is looked up whether or not the editor is writable.
    if (!HasModule() || slot < 1 || slot > 8)
        return;
    if (Lookup().SlotCodeEntered(slot, SlotClassIDs[slot - 1], TypedText(value), errorText, false) ==
        Outcome::Refused) {
        error = true;
        return;
    }
    TempletDM().BuildLineDescription();
}

void TFinVTempletMForm::ProjectChanged()
{
    if (!HasModule() || TempletDM().Loading)
        return;
    const Variant v = edProject->EditValue();
    TempletDM().SetLineProject(v.IsEmpty() ? QString() : v.ToString());
}

void TFinVTempletMForm::OGCodeChanged()
{
    if (HasModule() && !TempletDM().Loading)
        TempletDM().SetLineOGCode(TypedText(edOGCode->EditValue()), edOGCode->DisplayText());
}

void TFinVTempletMForm::SOCodeChanged()
{
    if (HasModule() && !TempletDM().Loading)
        TempletDM().SetLineSOCode(TypedText(edSOCode->EditValue()), edSOCode->DisplayText());
}

void TFinVTempletMForm::POCodeChanged()
{
    if (HasModule() && !TempletDM().Loading)
        TempletDM().SetLinePOCode(TypedText(edPOCode->EditValue()), edPOCode->DisplayText());
}
