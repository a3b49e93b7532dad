/*
 * Adds the end of an item range and the ageing buckets to the condition strip run by
 * ComeGoIfFrame. The conditions live in the record cdsWhere: a typed code, a list choice or a pick
 * for the range's end is written to its End fields. A change of item type clears those fields and
 * decides which of three end boxes shows. m_showing marks the frame's own writes to edEndItemCode,
 * and m_endPicking tells PickerCreated which end asked for the picker. RangeBegin and RangeEnd
 * finally turn the record into codes that can be compared with the rows.
 */
#include "modules/contrareconcile/FinGLComeGoDaysIfDBFrame.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/common/pickers/SelListForm.h"
#include "framework/common/pickers/SelPartnerForm.h"
#include "modules/contrareconcile/FinGLComeGoDaysBuckets.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"

#include <QCheckBox>
#include <QLabel>

namespace contrareconcile {

namespace {

using platform::Variant;

FrameSettings DaysSettings()
{
    FrameSettings s;
    s.allCurrencies = true;
    return s;
}

// Types whose range end is chosen from a code list. PJ has a project box of its own, and any other
// type, an empty one included, uses edEndItemCode.
bool IsCode(const QString& type)
{
    return type == u"OG" || type == u"SO" || type == u"PO";
}

} // namespace

TFinGLComeGoDaysIfDBFrame::TFinGLComeGoDaysIfDBFrame(QWidget* parent) : ComeGoIfFrame(parent, DaysSettings())
{
    setObjectName(QStringLiteral("FinGLComeGoDaysIfDBFrame"));
    using namespace platform::ui;
    lbEndItem = glqueryframes::Label(this, QStringLiteral("至"), "lbEndItem");
    edEndItemCode = new ButtonEdit(this);
    edEndItemCode->setObjectName(QStringLiteral("edEndItemCode"));
    edEndItemCode->setMinimumWidth(140);
    edEndCode = new LookupComboBox(this);
    edEndCode->setObjectName(QStringLiteral("edEndCode"));
    edEndCode->setMinimumWidth(140);
    edEndCode->hide();
    edEndProject = new LookupComboBox(this);
    edEndProject->setObjectName(QStringLiteral("edEndProject"));
    edEndProject->setMinimumWidth(140);
    edEndProject->hide();
    // After the item boxes: the end boxes, in reverse so they come in order.
    for (QWidget* w : std::initializer_list<QWidget*>{edEndProject, edEndCode, edEndItemCode, lbEndItem})
        InsertAfterItem(w);
    m_buckets = new ComeGoDaysBuckets(this);
    m_buckets->edDays->setMinimumWidth(120);
    lbDays = glqueryframes::Label(this, QStringLiteral("账龄段"), "lbDays");
    InsertBeforeRefresh(lbDays);
    InsertBeforeRefresh(m_buckets->edDays);
    for (CustomEdit* e : {static_cast<CustomEdit*>(edEndItemCode), static_cast<CustomEdit*>(edEndCode),
                          static_cast<CustomEdit*>(edEndProject), static_cast<CustomEdit*>(m_buckets->edDays)})
        e->SetStyleController(escWrite);

    // The begin box's pick takes the row and nothing more.
    disconnect(edItemCode, &CustomEdit::ButtonClick, nullptr, nullptr);
    // The disconnect above drops every receiver of this signal, so this connect has to follow it;
    // in the other order the new handler would be lost too.
    connect(edItemCode, &CustomEdit::ButtonClick, this,
            [this](int) { glqueryframes::Guard(this, [this] { BeginPickClick(); }); });
    connect(edEndItemCode, &CustomEdit::ButtonClick, this,
            [this](int) { glqueryframes::Guard(this, [this] { EndPickClick(); }); });
    CheckTypedCode(
        edEndItemCode, m_showing,
        [this](Variant& value, QString& message, bool& error) { EndCodeTyped(value, message, error); },
        [this] { ShowEndItem(); });
    // Choosing a code sets only EndItemCode through the binding; EndCodeChanged then looks up the
    // rest of the row.
    connect(edEndCode, &CustomEdit::EditValueChanged, this, [this] {
        if (!m_showing)
            glqueryframes::Guard(this, [this] { EndCodeChanged(); });
    });
}

TFinGLComeGoDaysIfDBFrame::~TFinGLComeGoDaysIfDBFrame() = default;

// kEndItem names the first four fields, so these spellings must agree with it. A project is held
// apart, by its key in EndProject, and RangeCode turns the key into text.
void TFinGLComeGoDaysIfDBFrame::AddRecordFields(std::vector<glqueryframes::RecordField>& fields)
{
    using platform::FieldType;
    fields.push_back({"EndItemID", FieldType::Integer, 0});
    fields.push_back({"EndItemCode", FieldType::String, 32});
    fields.push_back({"EndItemDesc", FieldType::String, 128});
    fields.push_back({"EndItemFTCode", FieldType::String, 32});
    fields.push_back({"EndProject", FieldType::String, 32});
}

void TFinGLComeGoDaysIfDBFrame::InitFrame()
{
    m_buckets->Load();
    ComeGoIfFrame::InitFrame();
    // The end project box over the begin box's project list.
    edEndProject->SetListDataSet(edProject->ListDataSet());
    edEndProject->SetKeyFieldNames(edProject->KeyFieldNames());
    edEndProject->SetListFieldNames(edProject->ListFieldNames());
    edEndProject->SetResultFieldName(edProject->ResultFieldName());
    edEndProject->SetDataBinding(cdsWhere, QStringLiteral("EndProject"));
    // edEndItemCode has no data binding, so this hook is what brings a new or cleared EndItemDesc
    // into the box, whichever path wrote it.
    cdsWhere->FieldByName(QStringLiteral("EndItemDesc")).OnChange = [this](platform::Field&) { ShowEndItem(); };
    const Variant from = glqueryframes::SysInitValue("GLNowPostingFrom");
    // A posting start of 1 March 2024 gives 29 February 2024; without a start value the date stays
    // invalid.
    m_openingDate = from.IsEmpty() || from.IsNull() ? QDate() : from.ToDateTime().Date().addDays(-1);
    // Brings the end boxes in line with the type the record starts with, now that the record and
    // the project list are set up.
    ItemTypeChanged(glqueryframes::Text(*cdsWhere, "ItemType"));
}

int TFinGLComeGoDaysIfDBFrame::BucketCount() const
{
    return m_buckets->Count();
}

bool TFinGLComeGoDaysIfDBFrame::BoxesShowText() const
{
    return !edBeginAcctCode->EditText().isEmpty() && !edItemType->DisplayText().isEmpty() &&
           !edCur->DisplayText().isEmpty() && !m_buckets->Text().isEmpty();
}

bool TFinGLComeGoDaysIfDBFrame::CheckConditions()
{
    if (!CheckBoxes(false))
        return false;
    // Every title cleared leaves no bucket to age into.
    if (m_buckets->Count() == 0)
        return Refuse(m_buckets->edDays, QStringLiteral("必须选择账龄段！"));
    return true;
}

void TFinGLComeGoDaysIfDBFrame::ItemTypeChanged(const QString& itemType)
{
    // The two buttons are hidden even when the guard below returns early, which it does while the
    // record is not open or the end boxes are not made.
    btnPriorItem->hide();
    btnNextNext->hide();
    if (!cdsWhere || !cdsWhere->Active() || !edEndItemCode)
        return;
    // Both ends go with the type.
    EditWhere();
    for (const char* f : {"EndItemID", "EndItemCode", "EndItemDesc", "EndItemFTCode", "EndProject"})
        cdsWhere->FieldByName(QLatin1String(f)).Clear();
    // The box is unbound while its list is exchanged, and stays so for the other types, where
    // EndItemCode belongs to the typed box or is unused.
    edEndCode->SetDataBinding(nullptr, QString());
    const bool code = IsCode(itemType);
    if (code) {
        platform::ui::LookupComboBox* begin = CodeBoxOf(itemType);
        edEndCode->SetListDataSet(begin->ListDataSet());
        edEndCode->SetKeyFieldNames(begin->KeyFieldNames());
        edEndCode->SetListFieldNames(begin->ListFieldNames());
        edEndCode->SetResultFieldName(begin->ResultFieldName());
        edEndCode->SetDataBinding(cdsWhere, QStringLiteral("EndItemCode"));
    }
    const bool project = itemType == u"PJ";
    // One end box shows at a time: OG gives edEndCode, PJ gives edEndProject, S gives
    // edEndItemCode.
    edEndItemCode->setVisible(!code && !project);
    edEndCode->setVisible(code);
    edEndProject->setVisible(project);
    ShowEndItem();
}

void TFinGLComeGoDaysIfDBFrame::ShowEndItem()
{
    // The former value is put back instead of false, so a call nested in another guarded write
    // does not lift that write's guard early.
    const bool was = m_showing;
    m_showing = true;
    edEndItemCode->SetEditValue(Variant(glqueryframes::Text(*cdsWhere, "EndItemDesc")));
    m_showing = was;
}

void TFinGLComeGoDaysIfDBFrame::PickerCreated(const QString& itemType, TSelListForm& picker)
{
    if (auto* partner = qobject_cast<TSelPartnerForm*>(&picker);
        partner && (itemType == u"S" || itemType == u"C")) {
        partner->ckOpen->setChecked(false);
        partner->ckSortForCode->setChecked(!m_endPicking);
    }
}

void TFinGLComeGoDaysIfDBFrame::BeginPickClick()
{
    m_endPicking = false;
    PickInto(kBeginItem, false);
}

void TFinGLComeGoDaysIfDBFrame::EndPickClick()
{
    // The end pick's picker is made without the code order (PickerCreated).
    m_endPicking = true;
    // The destructor clears the flag on each way out, an exception from PickInto or Refresh
    // included; otherwise a picker made later for the begin box would miss its code order.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_endPicking};
    if (PickInto(kEndItem, true) == PickResult::Taken)
        Refresh();
}

void TFinGLComeGoDaysIfDBFrame::EndCodeTyped(Variant& value, QString& errorText, bool& error)
{
    // Blanks count as empty, and an empty entry is accepted: it removes the end item without an
    // error, after which RangeEnd gives an empty text.
    const QString text = value.ToString().trimmed();
    if (text.isEmpty()) {
        EditWhere();
        for (const char* f : {"EndItemID", "EndItemCode", "EndItemDesc", "EndItemFTCode"})
            cdsWhere->FieldByName(QLatin1String(f)).Clear();
        return;
    }
    TakeTypedCode(text, kEndItem, errorText, error);
}

void TFinGLComeGoDaysIfDBFrame::EndCodeChanged()
{
    // The code is read from the record and not from the box, so the binding must have written it
    // before this runs. A code that the list lacks leaves the end's ID and description untouched.
    const QString type = glqueryframes::Text(*cdsWhere, "ItemType");
    platform::ClientDataSet* list = CodeListOf(type);
    const QString code = glqueryframes::Text(*cdsWhere, "EndItemCode");
    if (!list || code.isEmpty() || !list->Locate(QLatin1String(ColumnsOf(type)->code), Variant(code)))
        return;
    TakeItemRow(*list, type, kEndItem);
}

namespace {

// A range end's code as the rows' ItemCode holds it.
QString RangeCode(const platform::ClientDataSet& where, const platform::ui::LookupComboBox& projects, const char* code,
                  const char* ftCode, const char* project)
{
    // Both ends go through here so that they take the same form. For type W, a plant "P1" and a
    // warehouse " W01 " give "P1 - W01"; without a warehouse the result is empty and not a lone "
    // - ". A project without a key is empty as well.
    const QString type = glqueryframes::Text(where, "ItemType");
    if (type == u"PJ") {
        const Variant key = where.FieldByName(QLatin1String(project)).Value();
        return key.IsEmpty() || key.IsNull() ? QString() : projects.ResultTextOf(key).trimmed();
    }
    const QString text = glqueryframes::Text(where, code).trimmed();
    if (type == u"W" && !text.isEmpty())
        return glqueryframes::Text(where, ftCode).trimmed() + QStringLiteral(" - ") + text;
    return text;
}

} // namespace

QString TFinGLComeGoDaysIfDBFrame::RangeBegin() const
{
    return RangeCode(*cdsWhere, *edProject, "ItemCode", "ItemFTCode", "Project");
}

QString TFinGLComeGoDaysIfDBFrame::RangeEnd() const
{
    return RangeCode(*cdsWhere, *edEndProject, "EndItemCode", "EndItemFTCode", "EndProject");
}

} // namespace contrareconcile
