// The one-line item picker: the record, the editors in one place, and the
// choices — pick dialog, typed text, drop-down list, previous/next — on the
// shared item entry (GLItemEntry) with this frame's look-ups.

#include "modules/glqueryframes/FinGLItemEnterIfDBFrame.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFrameStyles.h"
#include "modules/glqueryframes/GLItemEntry.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;
using platform::ui::CustomEdit;
using platform::ui::LookupComboBox;
using GLItemEntry::DropDown;
using glqueryframes::FlagScope;
using Match = TSelListForm::Match;

namespace {

// Typed member texts: code or name equal to the text (a check-item value:
// code equal or name containing it); the first row is taken.
const GLItemEntry::LookupRule kLookups[] = {
    {"S", "QX_DMSupplier", "SuppCode", Match::Equals, "SuppName", Match::Equals, "SuppCode", "未找到指定供应商编号记录！"},
    {"C", "QX_DMCustomer", "CustCode", Match::Equals, "CustName", Match::Equals, "CustCode", "未找到指定客户编号记录！"},
    {"D", "QX_DMDept", "DeptCode", Match::Equals, "DeptName", Match::Equals, "DeptCode", "未找到指定部门编号记录！"},
    {"E", "QX_DMEmployee", "EmpCode", Match::Equals, "EmpName", Match::Equals, "EmpCode", "未找到指定职员号记录！"},
    {"W", "QX_BMListWH", "WHCode", Match::Equals, "WHName", Match::Equals, "WHCode", "未找到指定仓库号记录！"},
    {"P", "QX_BMListMateriel", "PartCode", Match::Equals, "PartDesc", Match::Equals, "LastDate DESC, PartCode", nullptr},
    {"DEF:", "QX_FINBaseACheckItem", "DacvCode", Match::Equals, "DacvName", Match::Contains, "DacvCode",
     "未找到指定辅助核算项记录！"},
};

const GLItemEntry::EntryRules kRules{kLookups, false, 1};

// Rows each drop-down shows, in editor order.
constexpr int kDropDownRows[GLItemEntry::kDropDownCount] = {16, 16, 16, 18, 12, 10, 10, 10, 16, 16};

// A small filled triangle pointing left or right for the arrow buttons.
QImage ArrowGlyph(bool left)
{
    // A new QImage holds undefined pixels, so it is cleared first. The tip lies at half the
    // height, y 3.5 of 7, between two pixel rows, which antialiasing smooths.
    QImage image(5, 7, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(46, 54, 56));
    const QPolygonF tip = left ? QPolygonF{{5, 0}, {0, 3.5}, {5, 7}} : QPolygonF{{0, 0}, {5, 3.5}, {0, 7}};
    painter.drawPolygon(tip);
    return image;
}

// The frame and its editors share this one rectangle. The arrow buttons lie inside it: they cover
// x 214 to 226 and 227 to 239, which leaves 17 pixels free at the right edge.
constexpr int kWidth = 256;
constexpr int kHeight = 18;

} // namespace

// The order matters. The item entry is built on the record and lists, so these come first;
// ExposeLists then sets the list pointers that InitConditions uses; the edit styles must exist
// before BuildControls, which hands escWrite to the editors. m_lists owns the datasets made here,
// and the cds members are plain pointers to them.
TFinGLItemEnterIfDBFrame::TFinGLItemEnterIfDBFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FinGLItemEnterIfDBFrame"));
    const auto MakeList = [this](const char* name) {
        m_lists.push_back(std::make_unique<ClientDataSet>(QLatin1String(name)));
        return m_lists.back().get();
    };
    cdsWhere = MakeList("cdsWhere");
    cdsItemType = MakeList("cdsItemType");
    cdsItem = MakeList("cdsItem");
    cdsPublic = MakeList("cdsPublic");
    cdsItemType->SetProviderName(QStringLiteral("QX_FINFixCheckClass"));
    m_entry = std::make_unique<GLItemEntry::ItemEntry>(kRules, *cdsWhere, *cdsItem, *cdsPublic);
    m_entry->ExposeLists({&cdsOGCode, &cdsSOCode, &cdsPOCode, &cdsProject, &cdsSuppGroup, &cdsCustGroup, &cdsDC, &cdsSA,
                          &cdsIndustry, &cdsMCa});
    glqueryframes::MakeEditStyles(*this, escWrite, escRead);
    BuildControls();
}

TFinGLItemEnterIfDBFrame::~TFinGLItemEnterIfDBFrame()
{
    // This uses m_entry and cdsItemType, so it must run before either is destroyed.
    FreeSelectors();
    // The editors bound to the datasets go before them.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // The entry was built on datasets that m_lists owns, so it goes before them. Left to the
    // QWidget destructor, the child editors would be deleted only after these members were gone.
    m_entry.reset();
    m_lists.clear();
}

void TFinGLItemEnterIfDBFrame::BuildControls()
{
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
    edItemCode = new platform::ui::ButtonEdit(this);
    edItemCode->setObjectName(QStringLiteral("edItemCode"));
    edItemCode->setGeometry(0, 0, kWidth, kHeight);
    edItemCode->setMinimumWidth(169);
    edItemCode->setMaximumWidth(260);
    // names, editors, kDropDownRows and the list given to ExposeLists keep one order. The position
    // becomes the index in m_dropDownEditors, which SetItemType compares with DropDown::editor.
    // Index 3, for example, is edProject with 18 rows. A new drop-down must be put at the same
    // place in each of them.
    const char* names[] = {"edOGCode", "edSOCode", "edPOCode", "edProject", "edSuppGroup",
                           "edCustGroup", "edDC", "edSA", "edIndustry", "edMCa"};
    LookupComboBox** editors[] = {&edOGCode, &edSOCode, &edPOCode, &edProject, &edSuppGroup,
                                  &edCustGroup, &edDC, &edSA, &edIndustry, &edMCa};
    for (int i = 0; i < GLItemEntry::kDropDownCount; ++i) {
        auto* combo = new LookupComboBox(this);
        combo->setObjectName(QLatin1String(names[i]));
        combo->setGeometry(0, 0, kWidth, kHeight);
        combo->SetShowListHeader(false);
        combo->SetListGridLines(platform::ui::GridLines::None);
        combo->SetDropDownRows(kDropDownRows[i]);
        combo->hide();
        *editors[i] = combo;
        m_dropDownEditors << combo;
        connect(combo, &CustomEdit::EditValueChanged, this, [this, combo] { DropDownValueChanged(combo); });
    }
    // The buttons take no focus, so a click leaves it in the editor. They start hidden and appear
    // only through SetPriorNextButtons.
    const auto arrow = [this](const char* name, bool back, const char* hint, int left) {
        auto* button = new TQXSpeedButton(this);
        button->setObjectName(QLatin1String(name));
        button->SetGlyph(ArrowGlyph(back));
        button->setToolTip(QString::fromUtf8(hint));
        button->setGeometry(left, 4, 12, 9);
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        return button;
    };
    btnPriorItem = arrow("btnPriorItem", true, "显示上一核算项目", 214);
    btnNextNext = arrow("btnNextNext", false, "显示下一核算项目", 227);

    connect(edItemCode, &CustomEdit::ButtonClick, this, [this](int) { edItemCodePropertiesButtonClick(); });
    // Validation works on a copy of the shown text and reports through message and error. A
    // refused text stays in the editor, which gets the focus back for correction.
    connect(edItemCode, &CustomEdit::EditValueChanged, this, [this] {
        Variant value(edItemCode->EditText());
        QString message;
        bool error = false;
        edItemCodePropertiesValidate(value, message, error);
        if (error) {
            platform::ui::ReportError(edItemCode, message);
            edItemCode->setFocus();
        }
    });
    connect(btnPriorItem, &TQXSpeedButton::OnClick, this, [this] { btnPriorItemClick(); });
    connect(btnNextNext, &TQXSpeedButton::OnClick, this, [this] { btnNextNextClick(); });
    // Must come after the editors are created, since it reaches those that exist as children at
    // this moment.
    for (CustomEdit* e : findChildren<CustomEdit*>())
        e->SetStyleController(escWrite);
}

// ------------------------------------------------------------------ record

void TFinGLItemEnterIfDBFrame::BuildRecord()
{
    // The fields must be declared before CreateDataSet builds the dataset from them. The single
    // row starts with the text for all items and without an item type; SetItemType supplies the
    // type.
    cdsWhere->AddField(QStringLiteral("DataType"), FieldType::Integer, 0);
    GLItemEntry::AddItemFields(*cdsWhere);
    cdsWhere->CreateDataSet();
    cdsWhere->Append();
    cdsWhere->FieldByName(QStringLiteral("DataType")).SetAsInteger(1001);
    cdsWhere->FieldByName(QStringLiteral("ItemDesc")).SetAsString(GLItemEntry::kAllItems);
    cdsWhere->Post();
}

void TFinGLItemEnterIfDBFrame::InitConditions()
{
    // An open record means an earlier call has already added its fields, so a second call is
    // refused before it changes anything.
    if (cdsWhere->Active())
        throw platform::Error(QStringLiteral("核算项目选择框已经初始化。"));
    // While Suspended is set, DropDownValueChanged ignores the drop-downs, so filling them raises
    // no query.
    Suspended = true;
    // The looks: window and button-face backgrounds, Tahoma 11 px, RGB(46, 54, 56).
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    const QColor text(46, 54, 56);
    glqueryframes::InitStyles(*this, *escWrite, *escRead, text);
    escWrite->SetFont(font);
    escRead->SetFont(font);
    for (ClientDataSet* ds : {cdsItemType, cdsPublic, cdsSuppGroup, cdsCustGroup, cdsDC, cdsSA, cdsIndustry, cdsMCa})
        ds->SetRemoteServer(QXDllExport::AppServer);
    BuildRecord();
    ShowRecord();
}

void TFinGLItemEnterIfDBFrame::EditWhere()
{
    // Edit is skipped when the record is already in edit or insert, so fields written earlier in
    // the same step stay pending with the new ones.
    if (cdsWhere->State() != platform::dsEdit && cdsWhere->State() != platform::dsInsert)
        cdsWhere->Edit();
}

// Posts what is pending and opens the record again. Between user actions the record therefore
// stays in edit, and the next choice can write its fields directly. From browse state there is
// nothing to post and only Edit runs.
void TFinGLItemEnterIfDBFrame::PostAndEdit()
{
    if (cdsWhere->State() == platform::dsEdit || cdsWhere->State() == platform::dsInsert)
        cdsWhere->Post();
    cdsWhere->Edit();
}

void TFinGLItemEnterIfDBFrame::ShowRecord()
{
    // The guard allows a call before BuildRecord has made the row. If setting the text raises
    // EditValueChanged, the validation finds it equal to ItemDesc and stops there.
    if (cdsWhere->Active() && !cdsWhere->IsEmpty())
        edItemCode->SetEditValue(Variant(cdsWhere->FieldByName(QStringLiteral("ItemDesc")).AsString()));
}

void TFinGLItemEnterIfDBFrame::ShowItemDesc(const Variant& desc)
{
    // Changes the editor only; ItemDesc in the record is not written here.
    edItemCode->SetEditValue(desc);
}

void TFinGLItemEnterIfDBFrame::Reload()
{
    if (OnReload)
        OnReload(true);
}

// isHidden tells whether the editor itself was hidden. isVisible would also be false while a
// parent is not shown yet, and no editor would be found before the window opens. Null means that
// edItemCode is hidden as well.
CustomEdit* TFinGLItemEnterIfDBFrame::VisibleEditor() const
{
    for (LookupComboBox* e : m_dropDownEditors)
        if (!e->isHidden())
            return e;
    return edItemCode->isHidden() ? nullptr : edItemCode;
}

void TFinGLItemEnterIfDBFrame::FreeSelectors()
{
    m_entry->FreeSelectors();
    cdsItemType->Close();
}

// ------------------------------------------------------------------ type

void TFinGLItemEnterIfDBFrame::SetItemType(const QString& type)
{
    // Switches the frame to another item type: the type is written, the entry is reset for it, and
    // one editor is left showing. OnReload is not raised here, so the caller decides when to
    // query.
    FlagScope busy(m_busy, false);
    EditWhere();
    cdsWhere->FieldByName(QStringLiteral("ItemType")).SetAsString(type);
    m_entry->ResetForType(type);
    const DropDown* d = GLItemEntry::DropDownOf(type);
    // At most one drop-down becomes visible. With editor 3, for example, only edProject shows and
    // edItemCode is hidden; a type without a drop-down hides all ten and shows edItemCode.
    for (int i = 0; i < m_dropDownEditors.size(); ++i)
        m_dropDownEditors[i]->setVisible(d && d->editor == i);
    edItemCode->setVisible(!d);
    if (d) {
        // The list has to be open before the combo is bound to it. Its rows are then put into
        // cdsItem, the dataset the entry was built on, with the cursor on the first one.
        ClientDataSet& list = m_entry->OpenList(*d, true);
        GLItemEntry::BindDropDown(*m_dropDownEditors[d->editor], list, *d, *cdsWhere);
        cdsItem->SetData(list.Data());
        cdsItem->First();
    }
    PostAndEdit();
    ShowRecord();
    // No item of the new type has been chosen yet, so there is nothing to step from. A later
    // choice shows the arrows again through SetPriorNextButtons.
    btnPriorItem->hide();
    btnNextNext->hide();
}

// ------------------------------------------------------------------ choices

void TFinGLItemEnterIfDBFrame::SetPriorNextButtons()
{
    bool prior = false, next = false;
    m_entry->StepButtons(prior, next);
    btnPriorItem->setVisible(prior);
    btnNextNext->setVisible(next);
    // The buttons overlap the editors, so they are raised to stay above whichever editor is
    // showing.
    btnPriorItem->raise();
    btnNextNext->raise();
}

void TFinGLItemEnterIfDBFrame::edItemCodePropertiesButtonClick()
{
    FlagScope busy(m_busy, false);
    const QString type = cdsWhere->FieldByName(QStringLiteral("ItemType")).AsString();
    // Types with a drop-down are chosen in their own combo, so the pick dialog is not opened for
    // them.
    if (GLItemEntry::DropDownOf(type))
        return;
    const QString title = cdsWhere->FieldByName(QStringLiteral("ItemTypeDesc")).AsString();
    // When Pick returns false, the step ends without a post, a change of the shown text or a
    // reload.
    if (!m_entry->Pick(type, title))
        return;
    PostAndEdit();
    ShowRecord();
    SetPriorNextButtons();
    Reload();
}

void TFinGLItemEnterIfDBFrame::edItemCodePropertiesValidate(Variant& value, QString& errorText, bool& error)
{
    FlagScope busy(m_busy, false);
    const QString text = value.IsEmpty() ? QString() : value.ToString().trimmed();
    // An empty or blank text means all items. The item is cleared and its description replaced by
    // the same text BuildRecord starts with, so the editor never stays blank.
    if (text.isEmpty()) {
        m_entry->ClearItem();
        cdsWhere->FieldByName(QStringLiteral("ItemDesc")).SetAsString(GLItemEntry::kAllItems);
        PostAndEdit();
        btnPriorItem->hide();
        btnNextNext->hide();
        ShowRecord();
        return;
    }
    const QString type = cdsWhere->FieldByName(QStringLiteral("ItemType")).AsString();
    // The text shown is the value's: nothing new when it is left unchanged.
    if (text == cdsWhere->FieldByName(QStringLiteral("ItemDesc")).AsString())
        return;
    GLItemEntry::ItemEntry::Found found = GLItemEntry::ItemEntry::Found::NoLookup;
    try {
        // LookUp can refuse a text by its result or by throwing. Both end as error with a message,
        // because an exception must not pass through the Qt signal that called this.
        found = m_entry->LookUp(type, text, errorText);
    } catch (const platform::Error& e) {
        errorText = e.Message();
        found = GLItemEntry::ItemEntry::Found::Refused;
    }
    if (found == GLItemEntry::ItemEntry::Found::Refused) {
        error = true;
        return;
    }
    // Found has three outcomes here: Refused leaves the typed text for correction, NoLookup puts
    // the old text back, and anything else counts as a new item that is posted, shown and queried.
    if (found == GLItemEntry::ItemEntry::Found::NoLookup) {
        // A type without a look-up keeps its value; the editor shows it again.
        ShowRecord();
        return;
    }
    PostAndEdit();
    ShowRecord();
    Reload();
}

void TFinGLItemEnterIfDBFrame::DropDownValueChanged(LookupComboBox* editor)
{
    // Changes made by code rather than by the user are dropped here: those during setup, those
    // while a choice is being processed, and those of a combo that is not the current one.
    if (Suspended || m_busy || editor->isHidden())
        return;
    // A text equal to ItemDesc is the choice the record already holds, so it causes no second
    // query.
    if (cdsWhere->FieldByName(QStringLiteral("ItemDesc")).AsString() != editor->DisplayText())
        btnRefreshClick();
}

void TFinGLItemEnterIfDBFrame::btnRefreshClick()
{
    // m_busy keeps value changes caused by the steps below from coming back here through
    // DropDownValueChanged.
    FlagScope busy(m_busy, true);
    PostAndEdit();
    const DropDown* d = GLItemEntry::DropDownOf(cdsWhere->FieldByName(QStringLiteral("ItemType")).AsString());
    if (d && !m_dropDownEditors[d->editor]->isHidden()) {
        LookupComboBox* editor = m_dropDownEditors[d->editor];
        // The text is looked up from the value held in the record's bound field. The combo's own
        // display text is the fallback when that look-up gives nothing. TakeDropDown writes to the
        // record, hence the second post.
        const QString shown = editor->ResultTextOf(cdsWhere->FieldByName(QLatin1String(d->boundField)).Value());
        m_entry->TakeDropDown(*d, shown.isEmpty() ? editor->DisplayText() : shown);
        PostAndEdit();
    }
    SetPriorNextButtons();
    Reload();
}

// step is -1 for the previous item and 1 for the next. When Step returns false, the record, the
// arrows and the book's data stay as they are.
void TFinGLItemEnterIfDBFrame::StepItem(int step)
{
    if (!m_entry->Step(step))
        return;
    {
        // The inner block releases m_busy before the arrows are updated and OnReload runs. The
        // first PostAndEdit settles pending changes, the second posts what TakeListItem wrote, and
        // only then is the text shown.
        FlagScope busy(m_busy, true);
        PostAndEdit();
        m_entry->TakeListItem(cdsWhere->FieldByName(QStringLiteral("ItemType")).AsString());
        PostAndEdit();
        ShowRecord();
    }
    // The position in the list has changed, so the arrows are worked out again before the book
    // loads its data.
    SetPriorNextButtons();
    Reload();
}

void TFinGLItemEnterIfDBFrame::btnPriorItemClick()
{
    StepItem(-1);
}

void TFinGLItemEnterIfDBFrame::btnNextNextClick()
{
    StepItem(1);
}
