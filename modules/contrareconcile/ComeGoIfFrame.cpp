// The current-account condition strip (see ComeGoIfFrame.h).

#include "modules/contrareconcile/ComeGoIfFrame.h"

#include "client/QXListDataDM.h"
#include "client/ShellText.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/common/CurrencyChoices.h"
#include "framework/common/pickers/SelPartnerForm.h"
#include "modules/glqueryframes/GLAccountPopup.h"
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
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <array>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

using platform::ClientDataSet;
using platform::Field;
using platform::FieldType;
using platform::Variant;

namespace contrareconcile {

namespace {

// One row per item type: its code, the key column, the code column and the name column in that
// type's list. A null key column marks a type whose list has no numeric key, so TakeItemRow clears
// the item's id and the code alone identifies the item. PJ has no row here, so ColumnsOf gives
// nullptr for it, and callers that dereference the result must rule that type out first.
const ItemColumns kColumns[] = {
    {"S", "SupplierID", "SuppCode", "SuppName"}, {"C", "CustomerID", "CustCode", "CustName"},
    {"D", "DeptID", "DeptCode", "DeptName"},     {"E", "EmpID", "EmpCode", "EmpName"},
    {"W", nullptr, "WHCode", "WHName"},          {"P", "PartID", "PartCode", "PartDesc"},
    {"OG", nullptr, "OGCode", "OGName"},         {"SO", nullptr, "SOCode", "SOName"},
    {"PO", nullptr, "POCode", "POName"},
};

// Where a code typed into the item box is looked up, and what to say when nothing matches.
// Order-code types and projects have no entry, because they are chosen in boxes of their own.
struct TypedLookup {
    const char* type;
    const char* provider;
    const char* message;   // nullptr: the item word's message
};
const TypedLookup kLookups[] = {
    {"D", "QX_DMDept", "未找到指定部门编号记录！"},     {"W", "QX_BMListWH", "未找到指定仓库号记录！"},
    {"S", "QX_DMSupplier", "未找到指定供应商编号记录！"}, {"C", "QX_DMCustomer", "未找到指定客户编号记录！"},
    {"P", "QX_BMListMateriel", nullptr},                  {"E", "QX_DMEmployee", "未找到指定职员号记录！"},
};

// The result points into a static table, so it stays valid for the whole run; nullptr means the
// type has no look-up for typed codes.
const TypedLookup* LookupOf(const QString& type)
{
    for (const TypedLookup& l : kLookups)
        if (type == QLatin1String(l.type))
            return &l;
    return nullptr;
}

// The shell lists of the order-code types.
const char* ShellListOf(const QString& type)
{
    // These three types are exactly the ones IsCodeType accepts, and CodeIndex further down lists
    // the same three. A new order-code type has to be added in both places, with a row in
    // kColumns, a box and a data set.
    if (type == QLatin1String("OG"))
        return "CDS_SalOG";
    if (type == QLatin1String("SO"))
        return "CDS_SalSO";
    if (type == QLatin1String("PO"))
        return "CDS_POCode";
    return nullptr;
}

bool IsCodeType(const QString& type)
{
    return ShellListOf(type) != nullptr;
}

// The word for a part is a system setting, so it is read at each call; an empty setting falls back
// to the built-in word.
QString PartWord()
{
    const QString word = glqueryframes::SysInitValue("CaptionPartName").ToString();
    return word.isEmpty() ? QStringLiteral("存货") : word;
}

} // namespace

const ItemColumns* ColumnsOf(const QString& type)
{
    for (const ItemColumns& c : kColumns)
        if (type == QLatin1String(c.type))
            return &c;
    return nullptr;
}

// The first type in this fixed order that is marked ":Y" wins, whatever its place in the text: a
// format holding both "E:Y" and "C:Y" gives C. The plain substring test can't mix types up,
// because no two-letter code ends in one of the one-letter codes: "SO:Y" contains "O:Y" but not
// "S:Y".
QString DefaultItemType(const QString& format)
{
    for (const char* type : {"S", "C", "D", "E", "OG", "SO", "PO", "PJ", "W", "P"})
        if (format.contains(QLatin1String(type) + QStringLiteral(":Y")))
            return QLatin1String(type);
    return QString();
}

QString TypedCodeProvider(const QString& type)
{
    const TypedLookup* l = LookupOf(type);
    return l ? QLatin1String(l->provider) : QString();
}

// An empty result means the type has no look-up at all. For P the table holds no text, so the
// message is put together with the configurable part word.
QString TypedCodeMessage(const QString& type)
{
    const TypedLookup* l = LookupOf(type);
    if (!l)
        return QString();
    return l->message ? QString::fromUtf8(l->message)
                      : QStringLiteral("未找到指定") + PartWord() + QStringLiteral("编码记录！");
}

// Builds a prefix search that returns at most one row: type S with "A1" looks for SuppCode like
// "A1%", so a supplier A1001 is accepted for the short entry. Only parts get an order, newest
// LastDate first and then by code; for the other types the command does not fix which of several
// matches comes back.
QString TypedCodeCommand(const QString& type, const QString& text)
{
    const ItemColumns* c = ColumnsOf(type);
    // Both tables must know the type: OG has columns but no look-up, PJ has neither, and both give
    // an empty command, which LookupTypedCode takes as nothing to search.
    if (!c || !LookupOf(type))
        return QString();
    QString command = QStringLiteral("TOP 1 WHERE ") + QLatin1String(c->code) + QStringLiteral(" Like ") +
                      ShellText::Quoted(text + u'%');
    if (type == QLatin1String("P"))
        command += QStringLiteral(" ORDER BY LastDate DESC, PartCode");
    return command;
}

// ------------------------------------------------------------------ construction

ComeGoIfFrame::ComeGoIfFrame(QWidget* parent, const FrameSettings& settings) : QWidget(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("FinGLComeGoIfDBFrame"));
    const auto list = [this](const char* name) {
        // m_lists owns the data sets and the cds members are plain pointers to them. The pointers
        // survive the vector's growth because only the unique_ptrs move, not the data sets
        // themselves.
        m_lists.push_back(std::make_unique<ClientDataSet>(QLatin1String(name)));
        return m_lists.back().get();
    };
    cdsWhere = list("cdsWhere");
    cdsItemType = list("cdsItemType");
    cdsAccount = list("cdsAccount");
    cdsCur = list("cdsCur");
    cdsPeriods = list("cdsPeriods");
    cdsPublic = list("cdsPublic");
    cdsOGCode = list("cdsOGCode");
    cdsSOCode = list("cdsSOCode");
    cdsPOCode = list("cdsPOCode");
    cdsItem = list("cdsItem");
    static const GLItemEntry::EntryRules kNoLookups{{}, false, 1};
    // The entry helper works on references to three of the lists created above, so it is made
    // after them, and the destructor resets it before they are freed.
    m_entry = std::make_unique<GLItemEntry::ItemEntry>(kNoLookups, *cdsWhere, *cdsItem, *cdsPublic);
    glqueryframes::MakeEditStyles(*this, escWrite, escRead);
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // Milliseconds. The timer is only set up here, not started; TimerTimer stops it on its first
    // tick, so each start leads to one refresh at most.
    Timer->setInterval(200);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    BuildControls();
}

// The order matters. The selectors go while the entry helper still exists, then the helpers, then
// the child widgets, and the data sets last, because boxes, grid and helpers are bound to them. If
// the children were left to QWidget's own destructor, they would be deleted only after this
// class's members, and so after the data sets they show.
ComeGoIfFrame::~ComeGoIfFrame()
{
    FreeSelectors();
    m_entry.reset();
    m_periods.reset();
    delete m_accounts;
    m_accounts = nullptr;
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    m_lists.clear();
}

void ComeGoIfFrame::BuildControls()
{
    using namespace platform::ui;
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(4, 4, 4, 4);
    m_row->setSpacing(4);
    const auto label = [this](const QString& text, const char* name) {
        QLabel* l = glqueryframes::Label(this, text, name);
        m_row->addWidget(l);
        return l;
    };

    lbAcctCode = label(QStringLiteral("核算科目"), "lbAcctCode");
    edBeginAcctCode = new PopupEdit(this);
    edBeginAcctCode->setObjectName(QStringLiteral("edBeginAcctCode"));
    edBeginAcctCode->setMinimumWidth(170);
    edBeginAcctCode->SetTextReadOnly(true);
    m_row->addWidget(edBeginAcctCode);
    // The callback supplies the text for the account under the list's cursor, in the same form as
    // SelectAccount writes into BeginAcctDesc, so popup and box agree.
    m_accounts = new glqueryframes::AccountPopup(this, *cdsAccount, QStringLiteral("plAcctPopop"), [this] {
        return glqueryframes::Text(*cdsAccount, "AcctCode") + QStringLiteral(" - ") +
               glqueryframes::Text(*cdsAccount, "AcctName");
    });
    m_accounts->options->hide();
    edBeginAcctCode->SetPopupControl(m_accounts->panel);

    lbItemType = label(QStringLiteral("核算项"), "lbItemType");
    edItemType = new LookupComboBox(this);
    edItemType->setObjectName(QStringLiteral("edItemType"));
    edItemType->setMinimumWidth(80);
    m_row->addWidget(edItemType);

    lbItemCode = label(QStringLiteral("核算项目"), "lbItemCode");
    edItemCode = new ButtonEdit(this);
    edItemCode->setObjectName(QStringLiteral("edItemCode"));
    edItemCode->setMinimumWidth(160);
    m_row->addWidget(edItemCode);
    const char* names[] = {"edOGCode", "edSOCode", "edPOCode", "edProject"};
    // Pointers to the members, so that the loop can create the four boxes and store each one in
    // its own field; names and boxes must stay in the same order. All start hidden, and the type
    // change decides which of them shows.
    LookupComboBox** boxes[] = {&edOGCode, &edSOCode, &edPOCode, &edProject};
    for (int i = 0; i < 4; ++i) {
        auto* box = new LookupComboBox(this);
        box->setObjectName(QLatin1String(names[i]));
        box->setMinimumWidth(160);
        box->hide();
        m_row->addWidget(box);
        *boxes[i] = box;
    }
    const auto arrow = [this](const char* name, const QString& caption, const QString& hint) {
        auto* b = new TQXSpeedButton(this);
        b->setObjectName(QLatin1String(name));
        b->SetCaption(caption);
        b->setToolTip(hint);
        b->setFixedSize(22, 22);
        m_row->addWidget(b);
        return b;
    };
    btnPriorItem = arrow("btnPriorItem", QStringLiteral("<"), QStringLiteral("显示上一核算项目"));
    btnNextNext = arrow("btnNextNext", QStringLiteral(">"), QStringLiteral("显示下一核算项目"));

    lbCur = label(QStringLiteral("货币"), "lbCur");
    edCur = new LookupComboBox(this);
    edCur->setObjectName(QStringLiteral("edCur"));
    edCur->setMinimumWidth(90);
    edCur->SetShowListHeader(false);
    m_row->addWidget(edCur);

    lbPeriod = label(m_settings.periodCaption, "lbPeriod");
    glqueryframes::PeriodRules rules;
    rules.periodMax = 60;
    rules.writeBeginYear = false;
    m_periods = std::make_unique<glqueryframes::PeriodInputs>(this, rules);
    m_row->addWidget(m_periods->edBeginYear);
    m_row->addWidget(m_periods->sbBeginYear);
    label(QStringLiteral("年"), "lbBeginYear");
    m_row->addWidget(m_periods->edBeginPeriod);
    m_row->addWidget(m_periods->sbBeginPeriod);
    QLabel* beginUnit = label(m_settings.periodRange ? QStringLiteral("期 - 至") : QStringLiteral("期"), "lbBeginPeriod");
    (void)beginUnit;
    m_row->addWidget(m_periods->edEndYear);
    m_row->addWidget(m_periods->sbEndYear);
    QLabel* endYear = label(QStringLiteral("年"), "lbEndYear");
    m_row->addWidget(m_periods->edEndPeriod);
    m_row->addWidget(m_periods->sbEndPeriod);
    QLabel* endPeriod = label(QStringLiteral("期"), "lbEndPeriod");
    // PeriodInputs supplies both ends of the range, so with a single period the end inputs are
    // still created and laid out, only hidden. Code that touches them therefore needs no null
    // check.
    if (!m_settings.periodRange) {
        for (QWidget* w : std::initializer_list<QWidget*>{m_periods->edEndYear, m_periods->sbEndYear, endYear,
                                                          m_periods->edEndPeriod, m_periods->sbEndPeriod, endPeriod})
            w->hide();
    }

    btnRefresh = glqueryframes::MakeRefreshButton(this);
    m_row->addWidget(btnRefresh);
    ckShowQty = new QCheckBox(QStringLiteral("显示数量及单价列"), this);
    ckShowQty->setObjectName(QStringLiteral("ckShowQty"));
    ckShowQty->hide();
    m_row->addWidget(ckShowQty);
    ckOnlySelect = new QCheckBox(QStringLiteral("仅汇总选择的子阶科目"), this);
    ckOnlySelect->setObjectName(QStringLiteral("ckOnlySelect"));
    ckOnlySelect->hide();
    m_row->addWidget(ckOnlySelect);
    m_row->addStretch();

    connect(edBeginAcctCode, &PopupEdit::InitPopup, this, [this] { edBeginAcctCodePropertiesInitPopup(); });
    // A double click takes the account first and closes the popup afterwards, so the box already
    // carries the new text when the popup goes.
    connect(m_accounts->grid, &QAbstractItemView::doubleClicked, this, [this] {
        glqueryframes::Guard(this, [this] { grdDataDblClick(); });
        edBeginAcctCode->CloseUp(true);
    });
    // m_taking goes in by reference and is read at each change, so the frame can write the box
    // itself (ShowItem, TakeItemRow) without the text being looked up as if the user had typed it.
    CheckTypedCode(
        edItemCode, m_taking,
        [this](Variant& value, QString& message, bool& error) { edItemCodePropertiesValidate(value, message, error); },
        [this] { ShowItem(); });
    connect(edItemCode, &CustomEdit::ButtonClick, this,
            [this](int) { glqueryframes::Guard(this, [this] { edItemCodePropertiesButtonClick(); }); });
    for (const char* type : {"OG", "SO", "PO"}) {
        // A copy as QString, captured by value, gives each of the three connections its own type.
        const QString t = QLatin1String(type);
        connect(CodeBoxOf(t), &CustomEdit::EditValueChanged, this,
                [this, t] { glqueryframes::Guard(this, [this, t] { CodeBoxChanged(t); }); });
    }
    connect(edProject, &CustomEdit::EditValueChanged, this, [this] { ProjectBoxChanged(); });
    connect(edCur, &CustomEdit::EditValueChanged, this,
            [this] { glqueryframes::Guard(this, [this] { edCurPropertiesEditValueChanged(); }); });
    connect(btnPriorItem, &TQXSpeedButton::OnClick, this,
            [this] { glqueryframes::Guard(this, [this] { btnPriorItemClick(); }); });
    connect(btnNextNext, &TQXSpeedButton::OnClick, this,
            [this] { glqueryframes::Guard(this, [this] { btnNextNextClick(); }); });
    connect(btnRefresh, &TQXSpeedButton::OnClick, this,
            [this] { glqueryframes::Guard(this, [this] { btnRefreshClick(); }); });
    // Clicked, not toggled: it fires on the user's click and not when code calls setChecked, so
    // setting the box from code does not run the handler.
    connect(ckShowQty, &QCheckBox::clicked, this, [this] {
        if (OnShowQtyClick)
            OnShowQtyClick();
    });
    // Runs last so that it reaches every edit built above. A widget put in later through
    // InsertAfterItem or InsertBeforeRefresh is not covered and needs its style set by whoever
    // inserts it.
    for (CustomEdit* e : findChildren<CustomEdit*>())
        e->SetStyleController(escWrite);
}

// Places the widget directly behind the ">" arrow. Because the place is measured from the arrow
// each time, a second call lands in front of the first: inserting A and then B shows B, A.
void ComeGoIfFrame::InsertAfterItem(QWidget* widget)
{
    m_row->insertWidget(m_row->indexOf(btnNextNext) + 1, widget);
}

// Places the widget directly before the refresh button, so here repeated calls keep their order:
// inserting A and then B shows A, B, refresh.
void ComeGoIfFrame::InsertBeforeRefresh(QWidget* widget)
{
    m_row->insertWidget(m_row->indexOf(btnRefresh), widget);
}

// ------------------------------------------------------------------ set-up

void ComeGoIfFrame::InitFrame()
{
    // No account has been taken yet: the popup then keeps the list's own position, and the next
    // SelectAccount counts as a change and recolours the box.
    m_lastAccount = -1;
    {
        glqueryframes::FlagScope initialising(m_initialising, false);
        InitLists();
    }
    // Must stay outside the block above, because ApplyAccountFilter returns at once while
    // m_initialising is set.
    ApplyAccountFilter();
    // A tick still pending from before would otherwise refresh right after the new set-up, without
    // anyone asking for it.
    Timer->stop();
    SetPriorNextVisible();
}

void ComeGoIfFrame::InitLists()
{
    glqueryframes::FillParent(*this);
    glqueryframes::InitStyles(*this, *escWrite, *escRead, lbAcctCode->palette().color(QPalette::WindowText));
    for (ClientDataSet* ds : {cdsAccount, cdsCur, cdsPeriods, cdsPublic})
        ds->SetRemoteServer(QXDllExport::AppServer);

    // The project box over the shell's project list.
    platform::ClientDataSet& projects =
        m_entry->OpenList(*GLItemEntry::DropDownOf(QStringLiteral("PJ")), /*allFirst=*/false);
    // The list's "全部" row is for the books' frames; a project is one project here.
    for (projects.First(); !projects.Eof();) {
        // The loop header has no step: after a Delete the cursor already stands on the following
        // row, and a Next as well would skip that row unseen.
        if (projects.FieldByName(QStringLiteral("Project")).IsNull())
            projects.Delete();
        else
            projects.Next();
    }
    // The removed rows are a local matter; merging keeps them from staying in the list as pending
    // changes.
    projects.MergeChangeLog();
    edProject->SetListDataSet(&projects);
    edProject->SetKeyFieldNames(QStringLiteral("Project"));
    QStringList shown;
    // Only columns the shell's list really has are shown, so a list without SpaceMark, for
    // instance, still works.
    for (const char* f : {"ProjCode", "SpaceMark", "ProjTitle"})
        if (projects.FindField(QLatin1String(f)))
            shown << QLatin1String(f);
    edProject->SetListFieldNames(shown.join(u';'));
    edProject->SetResultFieldName(QStringLiteral("ProjCode"));

    FillItemTypes();
    OpenLists();
    // Comes after FillItemTypes and OpenLists: it binds the type and currency boxes to the record,
    // and a lookup box needs its list to turn the stored code into text.
    BuildRecord();
    m_lastCurrency = QXDllExport::SysValues.SysCur;
    m_periods->SetCurrentPeriod(*cdsPeriods);
}

void ComeGoIfFrame::FillItemTypes()
{
    // Closed and stripped of its fields first, so that a second InitFrame, or one after
    // FreeSelectors, builds the list anew instead of adding the same fields twice.
    cdsItemType->Close();
    cdsItemType->ClearFields();
    cdsItemType->AddField(QStringLiteral("ItemType"), FieldType::String, 2);
    cdsItemType->AddField(QStringLiteral("ItemTypeDesc"), FieldType::String, 128);
    cdsItemType->CreateDataSet();
    const std::pair<const char*, QString> rows[] = {
        {"D", QStringLiteral("部门")},   {"W", QStringLiteral("仓库")}, {"S", QStringLiteral("供应商")},
        {"C", QStringLiteral("客户")},   {"P", PartWord()},             {"E", QStringLiteral("职员")},
        {"PJ", QStringLiteral("项目")},
    };
    for (const auto& [code, caption] : rows) {
        cdsItemType->Append();
        cdsItemType->FieldByName(QStringLiteral("ItemType")).SetAsString(QLatin1String(code));
        cdsItemType->FieldByName(QStringLiteral("ItemTypeDesc")).SetAsString(caption);
        cdsItemType->Post();
    }
    cdsItemType->MergeChangeLog();
    cdsItemType->First();
    edItemType->SetListDataSet(cdsItemType);
    edItemType->SetKeyFieldNames(QStringLiteral("ItemType"));
    edItemType->SetListFieldNames(QStringLiteral("ItemTypeDesc"));
    edItemType->SetShowListHeader(false);
}

void ComeGoIfFrame::OpenLists()
{
    // Each list is opened once and kept, so another InitFrame does not read it again.
    if (!cdsAccount->Active()) {
        cdsAccount->SetProviderName(QStringLiteral("QX_BMListAccounting"));
        // Only accounts marked for current-account checking that are leaves (IsNode = 1) are read,
        // so the filter applied later can narrow this set but never widen it.
        cdsAccount->SetCommandText(
            QStringLiteral("WHERE ISNULL(ComeAndGoCheck,0) = 1 AND IsNode = 1 ORDER BY AcctType, LevelCode"));
        cdsAccount->Open();
        m_accounts->ShowList();
    }
    if (!cdsCur->Active()) {
        cdsCur->SetProviderName(QStringLiteral("QX_BMListCurrency"));
        cdsCur->Open();
        // Inside the Active check on purpose: the extra row is added only when the list has just
        // been read, so repeated set-ups do not pile up several of them.
        if (m_settings.allCurrencies)
            CurrencyChoices::InsertAllCurrencies(*cdsCur);
    }
    edCur->SetListDataSet(cdsCur);
    edCur->SetKeyFieldNames(QStringLiteral("CurrCode"));
    edCur->SetListFieldNames(QStringLiteral("CurrName"));
}

void ComeGoIfFrame::BuildRecord()
{
    using glqueryframes::RecordField;
    std::vector<RecordField> fields{
        {"DataType", FieldType::Integer, 0},        {"BeginLevels", FieldType::Integer, 0},
        {"EndLevels", FieldType::Integer, 0},       {"BeginAcctID", FieldType::Integer, 0},
        {"EndAcctID", FieldType::Integer, 0},       {"BeginAcctType", FieldType::Integer, 0},
        {"BeginLevelCode", FieldType::String, 50},  {"EndAcctType", FieldType::Integer, 0},
        {"EndLevelCode", FieldType::String, 50},    {"BeginAcctCode", FieldType::String, 60},
        {"BeginCurrCode", FieldType::String, 8},    {"BeginAcctDC", FieldType::String, 1},
        {"EndAcctCode", FieldType::String, 60},     {"BeginPeriodID", FieldType::Integer, 0},
        {"EndPeriodID", FieldType::Integer, 0},     {"BeginPeriodCode", FieldType::String, 32},
        {"BeginDate", FieldType::Date, 0},          {"EndDate", FieldType::Date, 0},
        {"CurrCode", FieldType::String, 8},         {"CurrName", FieldType::String, 32},
        {"OnlyIsNode", FieldType::Boolean, 0},      {"BeingTag", FieldType::Boolean, 0},
        {"BeingBalanceTag", FieldType::Boolean, 0}, {"DueTag", FieldType::Boolean, 0},
        {"Frozen", FieldType::Boolean, 0},          {"IsOffsetting", FieldType::Boolean, 0},
        {"ACItemFormat", FieldType::String, 256},   {"ItemType", FieldType::String, 2},
        {"ItemID", FieldType::Integer, 0},          {"ItemCode", FieldType::String, 32},
        {"ItemDesc", FieldType::String, 128},       {"ItemFTCode", FieldType::String, 8},
        {"Project", FieldType::String, 64},         {"BeginAcctDesc", FieldType::String, 256},
        {"AllTag", FieldType::Boolean, 0},          {"ItemTypeDesc", FieldType::String, 32},
        // Opening figures the write-off writes after a load, exact to the fen and beyond.
        {"InitBalance", FieldType::FMTBcd, 6},      {"InitBalanceNot", FieldType::FMTBcd, 6},
    };
    if (m_settings.periodRange)
        fields.push_back({"EndPeriodCode", FieldType::String, 32});
    // The last chance to add fields: the record is created from this vector in the next statement
    // and its structure is then fixed.
    AddRecordFields(fields);
    glqueryframes::CreateRecord(*cdsWhere, fields.data(), int(fields.size()));

    const auto set = [this](const char* name, const Variant& value) {
        cdsWhere->FieldByName(QLatin1String(name)).SetValue(value);
    };
    // The defaults are written and posted before any OnChange handler is attached, so filling them
    // in runs no type change and no refresh. The one type change needed for the starting type D is
    // called by hand at the end of this method.
    cdsWhere->Append();
    set("DataType", 1001);
    set("BeginLevels", 2);
    set("EndLevels", 4);
    set("CurrCode", QXDllExport::SysValues.SysCur);
    set("BeginCurrCode", QXDllExport::SysValues.SysCur);
    set("OnlyIsNode", false);
    set("BeingTag", false);
    set("BeingBalanceTag", false);
    set("DueTag", true);
    set("Frozen", true);
    set("IsOffsetting", false);
    set("AllTag", false);
    set("ItemType", QStringLiteral("D"));
    cdsWhere->Post();

    // A type written by the box, by SelectAccount or by the form runs the type change.
    cdsWhere->FieldByName(QStringLiteral("ItemType")).OnChange = [this](Field&) {
        // While m_taking is set the frame is writing an item itself, and a type change in the
        // middle of that would clear the item fields again.
        if (!m_taking)
            glqueryframes::Guard(this, [this] { edItemTypePropertiesEditValueChanged(); });
    };
    // From here on, writing ItemDesc or BeginAcctDesc is enough to update the visible box.
    // SelectAccount relies on this when it tests the account box's text right after writing the
    // field.
    cdsWhere->FieldByName(QStringLiteral("ItemDesc")).OnChange = [this](Field&) { ShowItem(); };
    cdsWhere->FieldByName(QStringLiteral("BeginAcctDesc")).OnChange = [this](Field& f) {
        edBeginAcctCode->SetEditValue(Variant(f.AsString()));
    };
    edItemType->SetDataBinding(cdsWhere, QStringLiteral("ItemType"));
    edCur->SetDataBinding(cdsWhere, QStringLiteral("CurrCode"));
    edProject->SetDataBinding(cdsWhere, QStringLiteral("Project"));
    // Brings the visible boxes, the arrows and the item fields in line with the starting type,
    // since the handlers above were attached too late to see it written.
    edItemTypePropertiesEditValueChanged();
}

// ------------------------------------------------------------------ record helpers

void ComeGoIfFrame::CheckTypedCode(platform::ui::CustomEdit* edit, const bool& quiet,
                                   std::function<void(Variant&, QString&, bool&)> validate, std::function<void()> show)
{
    // quiet is captured by reference and read whenever the edit changes, so callers must pass a
    // flag that lives as long as this connection; a local variable would dangle.
    connect(edit, &platform::ui::CustomEdit::EditValueChanged, this,
            [this, edit, &quiet, validate = std::move(validate), show = std::move(show)] {
                if (quiet)
                    return;
                Variant value(edit->EditText());
                QString message;
                bool error = false;
                glqueryframes::Guard(this, [&] { validate(value, message, error); });
                // The old item is put back into the box before the message appears, so a code that
                // was not found does not stay there looking like the current choice. ShowItem sets
                // m_taking, so this write does not start a second check.
                if (error) {
                    show();
                    platform::ui::ReportError(edit, message);
                    edit->setFocus();
                }
            });
}

void ComeGoIfFrame::ClearItemType()
{
    EditWhere();
    cdsWhere->FieldByName(QStringLiteral("ItemType")).Clear();
    PostWhere();
}

void ComeGoIfFrame::EditWhere()
{
    glqueryframes::EditRecord(*cdsWhere);
}

void ComeGoIfFrame::PostWhere()
{
    glqueryframes::PostRecord(*cdsWhere);
}

void ComeGoIfFrame::ShowItem()
{
    // The earlier value is restored instead of plain false, because this can run inside another
    // step that has already set m_taking and still needs it afterwards.
    const bool was = m_taking;
    m_taking = true;
    edItemCode->SetEditValue(Variant(glqueryframes::Text(*cdsWhere, "ItemDesc")));
    m_taking = was;
}

void ComeGoIfFrame::Refresh()
{
    if (OnRefresh)
        OnRefresh(true);
}

QString ComeGoIfFrame::CurrencyText() const
{
    return edCur->DisplayText();
}

QString ComeGoIfFrame::ItemTypeText() const
{
    return edItemType->DisplayText();
}

// Empty when the list is closed, when it has no FormatStr column or when the record's currency has
// no format in it; callers must be ready for an empty format.
QString ComeGoIfFrame::CurrencyFormat() const
{
    if (!cdsCur->Active() || !cdsCur->FindField(QStringLiteral("FormatStr")))
        return QString();
    const Variant format = cdsCur->Lookup(QStringLiteral("CurrCode"),
                                          Variant(glqueryframes::Text(*cdsWhere, "CurrCode")), QStringLiteral("FormatStr"));
    return format.IsNull() ? QString() : format.ToString();
}

QWidget* ComeGoIfFrame::ShownItemEditor() const
{
    // isHidden tells whether the box itself was hidden. isVisible would be false for every box
    // until the whole window is on screen, and the wrong editor would be returned during set-up.
    for (QWidget* w : std::initializer_list<QWidget*>{edItemCode, edOGCode, edSOCode, edPOCode, edProject})
        if (!w->isHidden())
            return w;
    return edItemCode;
}

// Tells whether all four conditions show something, so that an automatic refresh runs only on a
// complete set. The item box is judged by its edit text and the lookup boxes by their display
// text, which is why the shown editor is told apart first.
bool ComeGoIfFrame::BoxesShowText() const
{
    QString item;
    if (QWidget* shown = ShownItemEditor(); shown == edItemCode)
        item = edItemCode->EditText();
    else
        item = static_cast<platform::ui::CustomEdit*>(shown)->DisplayText();
    return !edBeginAcctCode->EditText().isEmpty() && !edItemType->DisplayText().isEmpty() && !item.isEmpty() &&
           !edCur->DisplayText().isEmpty();
}

// ------------------------------------------------------------------ accounts

void ComeGoIfFrame::ApplyAccountFilter()
{
    if (m_initialising || !cdsAccount->Active() || !cdsWhere->Active())
        return;
    cdsAccount->SetFilter(glqueryframes::AccountFilter(glqueryframes::Flag(*cdsWhere, "OnlyIsNode"),
                                                       glqueryframes::Flag(*cdsWhere, "Frozen"), 1,
                                                       glqueryframes::Number(*cdsWhere, "EndLevels"), false));
    cdsAccount->SetFiltered(true);
    // Besides answering, this moves the account list's cursor to the account it finds.
    const auto listed = [this](const char* field) {
        const Field& f = cdsWhere->FieldByName(QLatin1String(field));
        return !f.IsNull() && cdsAccount->Locate(QStringLiteral("AcctID"), Variant(f.AsInteger()));
    };
    const auto clear = [this](std::initializer_list<const char*> names) {
        EditWhere();
        for (const char* n : names)
            cdsWhere->FieldByName(QLatin1String(n)).Clear();
    };
    // A begin account that the filter has just hidden takes the end account's fields with it; if
    // only the end account is gone, the begin side stays as it was.
    if (!listed("BeginAcctID"))
        clear({"BeginAcctType", "BeginLevelCode", "BeginAcctCode", "EndAcctType", "EndLevelCode", "EndAcctCode"});
    else if (!listed("EndAcctID"))
        clear({"EndAcctType", "EndLevelCode", "EndAcctCode"});
}

void ComeGoIfFrame::edBeginAcctCodePropertiesInitPopup()
{
    // Reopens the popup on the account taken last; a negative value means that none has been taken
    // since InitFrame.
    if (m_lastAccount >= 0)
        cdsAccount->Locate(QStringLiteral("AcctID"), Variant(m_lastAccount));
    m_accounts->grid->setFont(font());
    const int rowHeight = QXFrame::CGridDataRowHeight > 0 ? QXFrame::CGridDataRowHeight : 20;
    m_accounts->grid->SetDataRowHeight(rowHeight);
    // One column as wide as the panel: no horizontal scroll bar takes a row's place.
    const int width = std::max(edBeginAcctCode->width(), 360);
    // The panel is at least 360 wide however narrow the box is: a box of 170 gives a panel of 360
    // and a column of 336, which leaves 24 beside the column.
    m_accounts->panel->setFixedWidth(width);
    m_accounts->grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (platform::ui::GridColumn* name = m_accounts->grid->ColumnByFieldName(QStringLiteral("ShowName")))
        name->SetWidth(width - 24);
    // The rows (1 to 18) and the grid's frame.
    QWidget* frame = m_accounts->grid->parentWidget();
    // Both edges of the grid's own frame, plus 4 when the grid sits in a further frame inside the
    // panel. Without this addition the last row would be cut off by that much.
    const int borders = 2 * m_accounts->grid->frameWidth() + (frame && frame != m_accounts->panel ? 4 : 0);
    m_accounts->panel->setFixedHeight(
        glqueryframes::AccountPopupHeight(cdsAccount->Active() ? cdsAccount->RecordCount() : 0, rowHeight, 0) + borders);
}

void ComeGoIfFrame::grdDataDblClick()
{
    SelectAccount();
}

// Copies the list's current account into the conditions, then lets the account's item format
// decide the item type. The steps build on each other: the description fills the account box, the
// type change may clear the item, and only then is it tested whether the conditions are complete
// enough for a refresh.
void ComeGoIfFrame::SelectAccount()
{
    if (!cdsAccount->Active() || cdsAccount->IsEmpty())
        return;
    EditWhere();
    glqueryframes::CopyFields(*cdsWhere, *cdsAccount,
                              {{"BeginAcctID", "AcctID"},
                               {"BeginAcctCode", "AcctCode"},
                               {"BeginAcctType", "AcctType"},
                               {"BeginLevelCode", "LevelCode"},
                               {"BeginCurrCode", "CurrCode"},
                               {"BeginAcctDC", "DC"},
                               {"ACItemFormat", "ACItemFormat"}});
    cdsWhere->FieldByName(QStringLiteral("BeginAcctDesc"))
        .SetAsString(glqueryframes::Text(*cdsAccount, "AcctCode") + QStringLiteral(" - ") +
                     glqueryframes::Text(*cdsAccount, "AcctName"));
    const int account = glqueryframes::Number(*cdsAccount, "AcctID");
    // Colouring is redone only for a different account; choosing the same one again leaves the box
    // as it is, while its fields above are still copied afresh.
    if (account != m_lastAccount) {
        Timer->stop();
        m_lastAccount = account;
        const bool leaf = glqueryframes::Flag(*cdsAccount, "IsNode");
        QPalette p = edBeginAcctCode->palette();
        const QColor normal = escWrite->HasTextColor() ? escWrite->TextColor() : palette().color(QPalette::Text);
        p.setColor(QPalette::Text,
                   glqueryframes::AccountColour(glqueryframes::Number(*cdsAccount, "Levels"), leaf, normal));
        edBeginAcctCode->setPalette(p);
    }
    const QString type = DefaultItemType(glqueryframes::Text(*cdsAccount, "ACItemFormat"));
    // The type is written only when it differs, because writing it clears the chosen item. Moving
    // between two accounts that both default to S therefore keeps the supplier.
    if (!type.isEmpty() && type != glqueryframes::Text(*cdsWhere, "ItemType"))
        cdsWhere->FieldByName(QStringLiteral("ItemType")).SetAsString(type);   // runs the type change
    if (!edBeginAcctCode->EditText().isEmpty())
        edItemType->setFocus();
    if (m_settings.refreshOnAccount && BoxesShowText())
        Refresh();
}

// ------------------------------------------------------------------ item entry

namespace {

// 0, 1, 2 for OG, SO, PO; -1 for any other type.
int CodeIndex(const QString& type)
{
    const char* codes[] = {"OG", "SO", "PO"};
    for (int i = 0; i < 3; ++i)
        if (type == QLatin1String(codes[i]))
            return i;
    return -1;
}

} // namespace

// The array here and the one in CodeListOf must follow CodeIndex's order; swapping two entries
// would pair a box with another type's list. Returns nullptr for any other type, which the type
// change uses to recognise the ordinary ones.
platform::ui::LookupComboBox* ComeGoIfFrame::CodeBoxOf(const QString& type) const
{
    const int i = CodeIndex(type);
    return i < 0 ? nullptr : std::array{edOGCode, edSOCode, edPOCode}[i];
}

ClientDataSet* ComeGoIfFrame::CodeListOf(const QString& type) const
{
    const int i = CodeIndex(type);
    return i < 0 ? nullptr : std::array{cdsOGCode, cdsSOCode, cdsPOCode}[i];
}

// Only for OG, SO and PO, since both look-ups below are dereferenced without a check. The list is
// filled at its first use and then kept, so switching back to the type later costs no new copy.
ClientDataSet& ComeGoIfFrame::OpenCodeList(const QString& type)
{
    ClientDataSet& list = *CodeListOf(type);
    if (list.Active())
        return list;
    const ItemColumns& c = *ColumnsOf(type);
    if (!GLItemEntry::CopyShellList(list, QLatin1String(ShellListOf(type)))) {
        // A session without the shell's list: an empty list of the same columns.
        list.ClearFields();
        list.AddField(QLatin1String(c.code), FieldType::String, 32);
        list.AddField(QLatin1String(c.name), FieldType::String, 128);
        list.CreateDataSet();
    }
    platform::ui::LookupComboBox* box = CodeBoxOf(type);
    box->SetListDataSet(&list);
    box->SetKeyFieldNames(QLatin1String(c.code));
    box->SetListFieldNames(QLatin1String(c.code) + u';' + QLatin1String(c.name));
    box->SetResultFieldName(QLatin1String(c.code));
    return list;
}

// Runs for each new item type: drops the old item, moves the ItemCode binding to the right box and
// shows just one item editor. ItemTypeChanged comes last, so whatever it does finds the fields and
// boxes already settled.
void ComeGoIfFrame::edItemTypePropertiesEditValueChanged()
{
    const QString type = glqueryframes::Text(*cdsWhere, "ItemType");
    EditWhere();
    for (const char* f : {"ItemID", "ItemCode", "ItemDesc"})
        cdsWhere->FieldByName(QLatin1String(f)).Clear();
    // Closing the list stops the arrows from walking through the old type's rows: StepItem does
    // nothing until a pick or a code list fills it again.
    cdsItem->Close();
    // The three boxes share the field ItemCode, so all are unbound before one is bound; otherwise
    // a box of the old type would go on reading and writing the new type's code.
    for (const char* code : {"OG", "SO", "PO"})
        CodeBoxOf(QLatin1String(code))->SetDataBinding(nullptr, QString());
    platform::ui::LookupComboBox* codeBox = CodeBoxOf(type);
    if (codeBox) {
        ClientDataSet& list = OpenCodeList(type);
        // A copy of the rows, so that stepping with the arrows moves a cursor of its own and not
        // the one of the list behind the box.
        cdsItem->SetData(list.Data());
        cdsItem->First();
        codeBox->SetDataBinding(cdsWhere, QStringLiteral("ItemCode"));
    }
    const bool project = type == QLatin1String("PJ");
    edItemCode->setVisible(!project && !codeBox);
    for (const char* code : {"OG", "SO", "PO"})
        CodeBoxOf(QLatin1String(code))->setVisible(codeBox == CodeBoxOf(QLatin1String(code)));
    edProject->setVisible(project);
    SetPriorNextVisible();
    ShowItem();
    ItemTypeChanged(type);
}

void ComeGoIfFrame::SetPriorNextVisible()
{
    // The arrows go with every editor except the project box. Asked through isHidden, so the
    // answer is also right before the window is shown.
    const bool shown = edProject->isHidden();
    btnPriorItem->setVisible(shown);
    btnNextNext->setVisible(shown);
}

void ComeGoIfFrame::ClearItem()
{
    EditWhere();
    for (const char* f : {"ItemID", "ItemCode", "ItemDesc"})
        cdsWhere->FieldByName(QLatin1String(f)).Clear();
}

// The one place where a list row becomes the chosen item, whether it comes from a picker, a typed
// code, a code box or the arrows. A warehouse row with code 01 and name Main leaves the id null,
// the code 01 and the description "01 - Main". The record is left in edit state; callers that
// refresh straight afterwards post it themselves.
void ComeGoIfFrame::TakeItemRow(ClientDataSet& rows, const QString& type, const ItemTarget& target)
{
    const ItemColumns* c = ColumnsOf(type);
    if (!c)
        return;
    const bool was = m_taking;
    m_taking = true;
    EditWhere();
    Field& id = cdsWhere->FieldByName(QLatin1String(target.id));
    if (c->id && rows.FindField(QLatin1String(c->id)))
        id.SetValue(rows.FieldByName(QLatin1String(c->id)).Value());
    else
        id.Clear();
    const QString code = glqueryframes::Text(rows, c->code);
    cdsWhere->FieldByName(QLatin1String(target.code)).SetAsString(code);
    // Only warehouses carry an FTCode, and a target may have no field for it, so both are checked.
    if (type == QLatin1String("W") && target.ftCode)
        cdsWhere->FieldByName(QLatin1String(target.ftCode)).SetValue(Variant(glqueryframes::Text(rows, "FTCode")));
    m_taking = was;
    // Written after the id and code, because its OnChange shows the item at once and the box must
    // not run ahead of the fields behind it.
    cdsWhere->FieldByName(QLatin1String(target.desc))
        .SetAsString(code + QStringLiteral(" - ") + glqueryframes::Text(rows, c->name));
}

void ComeGoIfFrame::PickerCreated(const QString& type, TSelListForm& picker)
{
    if (auto* partner = qobject_cast<TSelPartnerForm*>(&picker);
        partner && (type == QLatin1String("S") || type == QLatin1String("C"))) {
        partner->ckOpen->setChecked(true);
        partner->ckSortForCode->setChecked(true);
    }
}

TSelListForm* ComeGoIfFrame::Picker(const QString& type)
{
    if (!ColumnsOf(type) || IsCodeType(type))
        return nullptr;
    TSelListForm* picker = m_entry->ListPicker(type);
    // Each picker is prepared once, so what the user changes in its options afterwards is not
    // overwritten at the next opening.
    if (picker && !m_preparedPickers.contains(picker)) {
        m_preparedPickers << picker;
        PickerCreated(type, *picker);
    }
    return picker;
}

void ComeGoIfFrame::edItemCodePropertiesButtonClick()
{
    // A pending edit of the conditions is posted before the picker opens.
    PostWhere();
    const PickResult picked = PickInto(kBeginItem, true);
    // No picker means nothing to do for this type. After a cancel the old item still stands, and a
    // refresh follows only if the settings ask for one.
    if (picked == PickResult::NoPicker || (picked == PickResult::Cancelled && !m_settings.refreshAfterAnyPick))
        return;
    // Either one will do: warehouses have a code but no id, so testing the id alone would never
    // refresh for them.
    if (glqueryframes::Number(*cdsWhere, "ItemID") > 0 || !glqueryframes::Text(*cdsWhere, "ItemCode").isEmpty())
        Refresh();
}

ComeGoIfFrame::PickResult ComeGoIfFrame::PickInto(const ItemTarget& target, bool copyList)
{
    const QString type = glqueryframes::Text(*cdsWhere, "ItemType");
    TSelListForm* picker = Picker(type);
    if (!picker)
        return PickResult::NoPicker;
    // An accepted dialog whose list is closed or empty has no row to take and counts as cancelled,
    // so the present item stays.
    if (picker->exec() != QDialog::Accepted || !picker->cdsData || !picker->cdsData->Active() ||
        picker->cdsData->IsEmpty())
        return PickResult::Cancelled;
    TakeItemRow(*picker->cdsData, type, target);
    // The picker's rows become the list the arrows step through, so "previous" and "next" stay
    // within what the user had filtered. Callers that pick a second item can pass false and leave
    // that list alone.
    if (copyList) {
        cdsItem->Close();
        cdsItem->SetData(picker->cdsData->Data());
        cdsItem->First();
    }
    return PickResult::Taken;
}

// A false result has two meanings: with errorText filled, the code was searched and not found;
// with it left empty, the type has no look-up. TakeTypedCode reports an error only in the first
// case. On success the found row is current in cdsPublic.
bool ComeGoIfFrame::LookupTypedCode(const QString& type, const QString& text, QString& errorText)
{
    const QString command = TypedCodeCommand(type, text);
    if (command.isEmpty())
        return false;
    cdsPublic->Close();
    cdsPublic->SetProviderName(TypedCodeProvider(type));
    cdsPublic->SetCommandText(command);
    cdsPublic->Open();
    if (cdsPublic->IsEmpty()) {
        errorText = TypedCodeMessage(type);
        return false;
    }
    return true;
}

void ComeGoIfFrame::edItemCodePropertiesValidate(Variant& value, QString& errorText, bool& error)
{
    const QString text = value.ToString().trimmed();
    // Emptying the box is a valid entry: it removes the item without any message.
    if (text.isEmpty()) {
        ClearItem();
        return;
    }
    TakeTypedCode(text, kBeginItem, errorText, error);
}

void ComeGoIfFrame::TakeTypedCode(const QString& text, const ItemTarget& target, QString& errorText, bool& error)
{
    // The box shows the chosen item as code " - " name: no new look-up for that.
    if (text == glqueryframes::Text(*cdsWhere, target.desc))
        return;
    const QString type = glqueryframes::Text(*cdsWhere, "ItemType");
    if (!LookupTypedCode(type, text, errorText)) {
        error = !errorText.isEmpty();
        return;
    }
    TakeItemRow(*cdsPublic, type, target);
}

void ComeGoIfFrame::StepCode(int step)
{
    const QString type = glqueryframes::Text(*cdsWhere, "ItemType");
    const ItemColumns& c = *ColumnsOf(type);
    const QString code = glqueryframes::Text(*cdsWhere, "ItemCode");
    // The position comes from the code in the record, not from the cursor, because the item may
    // have been chosen in the box since the last step.
    const bool found = !code.isEmpty() && cdsItem->Locate(QLatin1String(c.code), Variant(code));
    if (step < 0) {
        if (found) {
            if (cdsItem->RecNo() <= 1)
                return;
            cdsItem->Prior();
        } else {
            if (cdsItem->RecNo() >= cdsItem->RecordCount())
                return;
            cdsItem->Next();
        }
    } else {
        if (found) {
            // At the last row the step ends without a refresh: with three codes and the third one
            // chosen, RecNo 3 is not below RecordCount 3, so nothing changes.
            if (cdsItem->RecNo() >= cdsItem->RecordCount())
                return;
            cdsItem->Next();
        } else {
            cdsItem->First();
        }
    }
    TakeItemRow(*cdsItem, type, kBeginItem);
    // Posted before the refresh, so that its handler reads a finished record and not one still
    // being edited.
    PostWhere();
    Refresh();
}

void ComeGoIfFrame::StepItem(int step)
{
    if (!cdsItem->Active() || cdsItem->IsEmpty())
        return;
    const QString type = glqueryframes::Text(*cdsWhere, "ItemType");
    // Order codes step through their own copied list; the other types leave the step to the entry
    // helper, and if that reports no move, neither the item nor the results are touched.
    if (IsCodeType(type))
        return StepCode(step);
    if (!m_entry->Step(step))
        return;
    TakeItemRow(*cdsItem, type, kBeginItem);
    PostWhere();
    Refresh();
}

void ComeGoIfFrame::btnPriorItemClick()
{
    StepItem(-1);
}

void ComeGoIfFrame::btnNextNextClick()
{
    StepItem(1);
}

void ComeGoIfFrame::CodeBoxChanged(const QString& type)
{
    const QString code = glqueryframes::Text(*cdsWhere, "ItemCode");
    // An emptied box must also clear the description, or CheckBoxes, which tests ItemDesc, would
    // still accept the old item.
    if (code.isEmpty()) {
        ClearItem();
        return;
    }
    ClientDataSet& list = *CodeListOf(type);
    // A code that is not in the list leaves the description and the results as they were.
    if (!list.Locate(QLatin1String(ColumnsOf(type)->code), Variant(code)))
        return;
    TakeItemRow(list, type, kBeginItem);
    // Keeps the arrows' copy on the same row, since the Locate above moved only the box's own
    // list.
    cdsItem->Locate(QLatin1String(ColumnsOf(type)->code), Variant(code));
    if (BoxesShowText())
        Refresh();
}

void ComeGoIfFrame::ProjectBoxChanged()
{
    // Lines carry the project's key: it is the item's code; the box's text describes it.
    EditWhere();
    cdsWhere->FieldByName(QStringLiteral("ItemID")).Clear();
    const QString key = glqueryframes::Text(*cdsWhere, "Project");
    const QString shown = edProject->DisplayText();
    cdsWhere->FieldByName(QStringLiteral("ItemCode")).SetAsString(key);
    // If the box has no text for the key, the key itself describes the item, so ItemDesc is empty
    // only when no project is chosen.
    cdsWhere->FieldByName(QStringLiteral("ItemDesc")).SetAsString(shown.isEmpty() ? key : shown);
}

void ComeGoIfFrame::edCurPropertiesEditValueChanged()
{
    // Setting up the currency box changes its value too, and that must not start a refresh.
    if (m_initialising)
        return;
    m_lastCurrency = glqueryframes::Text(*cdsWhere, "CurrCode");
    if (m_settings.refreshOnAnyCurrency || BoxesShowText())
        Refresh();
}

void ComeGoIfFrame::btnRefreshClick()
{
    Timer->stop();
    // The type change clears the item's code and description but not the Project field, so after
    // switching away from projects and back the box can show a project while the item is empty.
    // Taking it over again here fills the item before the refresh.
    if (!edProject->isHidden())
        ProjectBoxChanged();
    Refresh();
}

void ComeGoIfFrame::TimerTimer()
{
    // Stopped before the refresh, so a refresh that takes longer than the interval is not started
    // a second time by the next tick.
    Timer->stop();
    if (!m_initialising)
        Refresh();
}

// ------------------------------------------------------------------ conditions

bool ComeGoIfFrame::CheckConditions()
{
    return CheckBoxes(true);
}

// Always returns false, so a check can show its message, move the focus and leave in one
// statement.
bool ComeGoIfFrame::Refuse(QWidget* box, const QString& message)
{
    QXUtils::ShowInformation(message);
    box->setFocus();
    return false;
}

// The boxes are checked from left to right and the first failure ends the check, so the user sees
// one message at a time. With itemNeeded false the item may stay empty, but the other three are
// still required.
bool ComeGoIfFrame::CheckBoxes(bool itemNeeded)
{
    if (edBeginAcctCode->EditText().isEmpty())
        return Refuse(edBeginAcctCode, QStringLiteral("必须选择核算科目！"));
    if (edItemType->DisplayText().isEmpty())
        return Refuse(edItemType, QStringLiteral("必须选择核算项！"));
    if (itemNeeded && glqueryframes::Text(*cdsWhere, "ItemDesc").isEmpty())
        return Refuse(ShownItemEditor(), QStringLiteral("必须输入核算项目！"));
    if (edCur->DisplayText().isEmpty())
        return Refuse(edCur, QStringLiteral("必须选择货币！"));
    return true;
}

// Looks up the period typed in the begin inputs and writes this one period's key to both ends of
// the range. If there is no such period it throws before touching the record, so the earlier
// conditions stay whole; the focus is set first, because nothing after the throw would run.
void ComeGoIfFrame::ResolvePeriod()
{
    glqueryframes::PostingPeriod period;
    if (!glqueryframes::ReadPeriod(*cdsPeriods,
                                   glqueryframes::PeriodByNumber(m_periods->BeginYear(), m_periods->BeginPeriod()),
                                   period)) {
        m_periods->edBeginYear->setFocus();
        throw platform::Error(QStringLiteral("输入截止会计期间无效。"));
    }
    EditWhere();
    for (const char* f : {"BeginPeriodID", "EndPeriodID"})
        cdsWhere->FieldByName(QLatin1String(f)).SetAsInteger(period.id);
    for (const char* f : {"BeginDate", "EndDate"})
        cdsWhere->FieldByName(QLatin1String(f)).SetValue(period.from);
    cdsWhere->FieldByName(QStringLiteral("BeginPeriodCode")).SetAsString(period.code);
}

void ComeGoIfFrame::FreeSelectors()
{
    if (m_entry)
        m_entry->FreeSelectors();
    // Forgets the pickers along with releasing them, so that one created later, even at the same
    // address, is prepared again.
    m_preparedPickers.clear();
    if (cdsItemType)
        cdsItemType->Close();
}

// ------------------------------------------------------------------ the write-off's frame

TFinGLComeGoCheckIfDBFrame::TFinGLComeGoCheckIfDBFrame(QWidget* parent) : ComeGoIfFrame(parent, FrameSettings{})
{
    // The base constructor has already set its own object name; this one replaces it, so code that
    // finds the frame by name must use this name.
    setObjectName(QStringLiteral("FinGLComeGoCheckIfDBFrame"));
}

} // namespace contrareconcile
