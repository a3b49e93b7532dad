/*
 * Builds the small dialogs that maintain code tables from constant descriptions: one general form
 * reads a spec and creates the dataset, grid, buttons and numbering from it. Showing the form
 * loads the rows, NewRow adds a prefilled row, and SaveAndClose saves and hands the chosen value
 * back in ResultValue. Most dialogs add nothing but their spec. Sites also refuse rows without a
 * code, and payment terms rebuild their description whenever a number changes. Field handlers are
 * attached after each opening, through RowsOpened.
 */
#include "framework/common/masterdata/CodeTableForm.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/PayTermRules.h"
#include "platform/core/Errors.h"
#include "platform/data/Abort.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::Variant;

namespace {

// These two must stay above the specs: objects in one source file are initialised in the order of
// their definition, and the specs read these values in their initialisers.
const Variant False = Variant(false);
const Variant True = Variant(true);

// The table of differences. Columns: field, caption, hidden, check box.
const TCodeTableSpec EnterpriseKind{
    "DefEnterpriseKindForm", " 定义企业类型", "QX_BMListEnterpriseKind", "EKindCode", "EKindCode", "", "EKindCode",
    {{"EKindCode", "企业类型代码"}, {"EKindDesc", "企业类型描述"}, {"EKindCa", "分类项", true, true}},
    "EKindCode", 2, false, false, {{"EKindCa", False}}, "EKindCode", false, true, true, true, 571, 285};
// The table holds more than one kind of property. The fixed condition picks this kind, and the
// PropType default gives new rows the same value, so they are found again at the next load. SortNo
// is hidden but present because NewRow writes it.
const TCodeTableSpec DealInCase{
    "DefDealInCaseForm", " 定义企业经营方式", "QX_BMListProperty", "PropID", "SortNo, PropValue",
    "PropType = 'DealInCase'", "PropValue",
    {{"PropValue", "经营方式代码"}, {"Remark", "经营方式描述"}, {"SortNo", "序号", true}, {"FreeTxt", "备注", true}},
    "PropValue", 2, false, true, {{"PropType", Variant(QStringLiteral("DealInCase"))}, {"FixTag", False}},
    "PropValue", false, true, true, true, 571, 285};
const TCodeTableSpec Industry{
    "DefIndustryForm", " 定义企业所属行业", "QX_BMListIndustry", "InduCode", "InduCode", "", "InduCode",
    {{"InduCode", "行业代码"}, {"InduDesc", "行业描述"}, {"InduCa", "分类项", true, true}},
    "InduCode", 2, false, false, {{"InduCa", False}}, "InduCode", false, true, true, true, 571, 285};
// The empty code field makes NewRow leave the code blank for the user to type. The hidden key gets
// a temporary negative number instead.
const TCodeTableSpec BizTerm{
    "DefBizTermForm", " 定义交易条款", "QX_DMBizTerm", "BizTerm", "BizTermCode", "", "",
    {{"BizTerm", "BizTerm", true}, {"BizTermCode", "代码"}, {"BizTermDesc", "交易条款描述"}},
    "", 0, true, false, {}, "BizTerm", false, false, true, true, 571, 285};
// Codes are four characters wide, so the first project in an empty table is proposed as "0001".
const TCodeTableSpec Project{
    "DefProjectForm", " 定义项目", "QX_DMProject", "Project", "ProjCode", "", "ProjCode",
    {{"Project", "项目ID", true}, {"ProjCode", "项目代码"}, {"ProjTitle", "项目名称"}, {"Remark", "备注"}},
    "ProjCode", 4, true, false, {}, "Project", false, false, true, true, 571, 285};
const TCodeTableSpec CustGroup{
    "DefCustGroupForm", " 定义客户组", "QX_BMListCustGroup", "CustGroupID", "CustGroupName", "", "",
    {{"CustGroupID", "CustGroupID", true}, {"CustGroupName", "客户组名称"}},
    "", 0, true, false, {}, "CustGroupID", false, true, true, true, 571, 285};
const TCodeTableSpec Trnsp{
    "DefTrnspCodeForm", " 定义交货方式", "QX_DMTrnsp", "TrnspCode", "TrnspDesc", "", "",
    {{"TrnspCode", "TrnspCode", true}, {"TrnspDesc", "交货方式"}, {"Remark", "备注", true}},
    "", 0, true, false, {}, "TrnspCode", false, false, true, true, 571, 285};
// Sites: the code is the key, typed by the user (never numbered).
const TCodeTableSpec Plant{
    "DefPlantForm", " 定义场所", "QX_DMPlant", "FTCode", "FTCode", "", "FTCode",
    {{"FTCode", "场所代码"}, {"FTName", "场所名称"}, {"Principal", "负责人"}, {"Address", "地址"}, {"Phone", "电话"},
     {"Remark", "备注"}},
    "", 0, false, false, {}, "FTCode", false, true, true, true, 710, 312};
// The number fields start with values instead of nulls, and setting them in NewRow already runs
// the handlers that build TermDesc.
const TCodeTableSpec PayTerm{
    "DefPayTermForm", " 定义付款条款", "QX_DMPayTerm", "PayTerm", "PayTerm", "", "",
    {{"PayTerm", "PayTerm", true}, {"TermDesc", "条款描述"}, {"PayTermCase", "付款日"}, {"DiscDays", "折扣日数"},
     {"DueDays", "结欠日数"}, {"DiscPrcnt", "提前付款折扣%"}, {"FeePrcnt", "过期付款月费%"}, {"Remark", "备注"}},
    "", 0, true, false,
    {{"PayTermCase", Variant(1)}, {"DiscDays", Variant(0)}, {"DueDays", Variant(0)}, {"DiscPrcnt", Variant(0.0)},
     {"FeePrcnt", Variant(0.0)}},
    "PayTerm", false, true, false, true, 710, 312};
// The constructor recognises this table by its key field name, so renaming the key here would lose
// the look-up list for PayCase. The default 1 is the first entry of that list.
const TCodeTableSpec PayMethod{
    "DefPayMethodForm", " 定义付款方式", "QX_DMPayMethod", "PayMethod", "PayMethod", "", "",
    {{"PayMethod", "PayMethod", true}, {"PayCase", "类别"}, {"PayMthDesc", "付款方式"}, {"Remark", "备注", true}},
    "", 0, true, false, {{"PayCase", Variant(1)}}, "PayMethod", true, true, false, false, 571, 285};
// Status is not among the columns: new rows get it set to true without the user seeing it.
const TCodeTableSpec SalDC{
    "DefSalDCForm", " 定义分销渠道", "QX_DefSalDC", "DCCode", "DCCode", "", "DCCode",
    {{"DCCode", "渠道代码"}, {"DCName", "渠道名称"}, {"Remark", "备注"}},
    "DCCode", 2, false, false, {{"Status", True}}, "DCCode", false, true, true, true, 571, 285};
// The key SAID is not shown, and the dialog returns SACode rather than the key.
const TCodeTableSpec SalSA{
    "DefSalSAForm", " 定义销售区", "QX_DefSalSA", "SAID", "SACode", "", "SACode",
    {{"SACode", "销售区代码"}, {"SAName", "销售区名称"}, {"Remark", "备注"}},
    "SACode", 2, true, false, {{"Status", True}}, "SACode", false, true, true, true, 571, 285};
const TCodeTableSpec SuppGroup{
    "DefSuppGroupForm", " 定义供应商组", "QX_BMListSuppGroup", "SuppGroupID", "SuppGroupName", "", "",
    {{"SuppGroupID", "SuppGroupID", true}, {"SuppGroupName", "供应商组描述"}},
    "", 0, true, false, {}, "SuppGroupID", false, true, true, true, 571, 285};

// Adds the button to the layout, so the order of calls is the order on screen.
TQXBitBtn* Button(QWidget* parent, QLayout* layout, const QString& caption, const QString& name, int width)
{
    auto* b = new TQXBitBtn(parent);
    b->SetCaption(caption);
    b->setObjectName(name);
    // Keeps Enter, which is used while editing cells, from pressing a button of the dialog.
    b->setAutoDefault(false);
    b->setFixedWidth(width);
    layout->addWidget(b);
    return b;
}

// A list of (integer, text) rows for a look-up column.
platform::ClientDataSet* CodeList(TQXCustomForm& form, const QString& name, const QString& key, const QString& text,
                                  const QList<QPair<int, QString>>& rows)
{
    // Created through the form, under a name that must differ from the form's other datasets.
    platform::ClientDataSet* ds = form.CreateClientDataSet(name);
    // The fields have to be declared before CreateDataSet, which builds the empty table from them.
    ds->AddField(key, platform::FieldType::Integer);
    ds->AddField(text, platform::FieldType::WideString, 32);
    ds->CreateDataSet();
    for (const auto& [code, desc] : rows)
        ds->AppendRecord({Variant(code), Variant(desc)});
    // The appended rows become the starting state, so the list does not count as changed data.
    ds->MergeChangeLog();
    return ds;
}

// The view must already have a column for the field. The cell then shows the text from the list
// while the field keeps the integer code.
void LookupColumn(platform::ui::GridView& view, const QString& field, platform::ClientDataSet* list,
                  const QString& key, const QString& text)
{
    platform::ui::GridColumn* c = view.ColumnByFieldName(field);
    c->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    c->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    platform::ui::EditorProperties props;
    props.listDataSet = list;
    props.keyFieldNames = key;
    props.listFieldNames = text;
    props.showListHeader = false;
    props.immediatePost = true;
    c->SetProperties(props);
}

} // namespace

// Only builds the form; no rows are read until it is shown. The strings of the spec may be empty
// but not null, since they are used without a test.
TCodeTableForm::TCodeTableForm(const TCodeTableSpec& spec, QWidget* parent) : TDefDialogForm(parent), m_spec(spec)
{
    setObjectName(QLatin1String(spec.name));
    setWindowTitle(QStringLiteral("数据定义"));
    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(QString::fromUtf8(spec.title), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    layout->addWidget(lbTitle);

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QLatin1String(spec.provider));
    DataSet = cdsData;
    KeyField = QLatin1String(spec.keyField);
    OrderText = QLatin1String(spec.order);
    FixedWhereText = QLatin1String(spec.fixedWhere);
    // Called at every opening and not during construction, so a derived form's RowsOpened can take
    // part and set its handlers on the fields.
    cdsData->AfterOpen = [this](platform::ClientDataSet&) { RowsOpened(); };
    // Hiding the button would not stop a deletion asked for in another way. Aborting before the
    // delete does.
    if (!spec.deleting)
        cdsData->BeforeDelete = [](platform::ClientDataSet&) { platform::Abort(); };

    auto* nav = new QHBoxLayout;
    btnFirst = Button(this, nav, QStringLiteral("|<"), QStringLiteral("btnFirst"), 32);
    btnPrior = Button(this, nav, QStringLiteral("<"), QStringLiteral("btnPrior"), 32);
    btnNext = Button(this, nav, QStringLiteral(">"), QStringLiteral("btnNext"), 32);
    btnLast = Button(this, nav, QStringLiteral(">|"), QStringLiteral("btnLast"), 32);
    btnInsert = Button(this, nav, QStringLiteral("+"), QStringLiteral("btnInsert"), 32);
    btnInsert->setToolTip(QStringLiteral("插入"));
    btnDelete = Button(this, nav, QStringLiteral("-"), QStringLiteral("btnDelete"), 32);
    btnDelete->setToolTip(QStringLiteral("删除"));
    btnDelete->setVisible(spec.deleteButton);
    nav->addStretch(1);
    layout->addLayout(nav);

    grdData = new platform::ui::Grid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    tvData = grdData->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsData);
    tvData->SetKeyFieldNames(KeyField);
    tvData->SetEditing(true);
    int shown = 0;
    for (const TCodeTableColumn& col : spec.columns)
        shown += col.hidden ? 0 : 1;
    // Shares the width among the visible columns after 40 for the surroundings. Two visible
    // columns in 571 get (571 - 40) / 2 = 265 each. qMax prevents a division by zero when all are
    // hidden.
    const int width = (spec.width - 40) / qMax(1, shown);
    for (const TCodeTableColumn& col : spec.columns) {
        platform::ui::GridColumn* c = tvData->CreateColumn(QLatin1String(col.field));
        c->SetCaption(QString::fromUtf8(col.caption));
        c->SetWidth(width);
        c->SetVisible(!col.hidden);
        if (col.checkBox)
            c->SetEditorKind(platform::ui::EditorKind::CheckBox);
    }
    // This list needs no class of its own, so it is attached here. It must come after the loop
    // that creates the columns.
    if (QLatin1String(spec.keyField) == QLatin1String("PayMethod"))
        LookupColumn(*tvData, QStringLiteral("PayCase"),
                     CodeList(*this, QStringLiteral("cdsPayCase"), QStringLiteral("PayCase"), QStringLiteral("PayCaseDesc"),
                              {{1, QStringLiteral("现金支付")}, {2, QStringLiteral("支票支付")}, {3, QStringLiteral("储蓄卡支付")},
                               {4, QStringLiteral("信用卡支付")}, {5, QStringLiteral("其他支付")}}),
                     QStringLiteral("PayCase"), QStringLiteral("PayCaseDesc"));
    // Lets eventFilter see Insert and Down before the view handles them.
    tvData->installEventFilter(this);
    layout->addWidget(grdData, 1);
    AttachGrid(grdData);
    SetGridView(tvData);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnOk = Button(this, bottom, QStringLiteral("保存"), QStringLiteral("btnOk"), 75);
    btnCancel = Button(this, bottom, QStringLiteral("关闭"), QStringLiteral("btnCancel"), 75);
    layout->addLayout(bottom);

    // Wraps a step so that its exceptions are reported instead of leaving the slot. The step is
    // captured by value because the connection outlives this constructor.
    const auto guarded = [this](auto step) {
        return [this, step] {
            try {
                step();
            } catch (...) {
                platform::ui::ReportCurrentException(this);
            }
        };
    };
    connect(btnFirst, &QPushButton::clicked, this, guarded([this] { if (cdsData->Active()) cdsData->First(); }));
    connect(btnPrior, &QPushButton::clicked, this, guarded([this] { if (cdsData->Active()) cdsData->Prior(); }));
    connect(btnNext, &QPushButton::clicked, this, guarded([this] { if (cdsData->Active()) cdsData->Next(); }));
    connect(btnLast, &QPushButton::clicked, this, guarded([this] { if (cdsData->Active()) cdsData->Last(); }));
    connect(btnInsert, &QPushButton::clicked, this, guarded([this] { NewRow(); }));
    connect(btnDelete, &QPushButton::clicked, this, guarded([this] {
        if (cdsData->Active() && !cdsData->IsEmpty())
            cdsData->Delete();
    }));
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(spec.width, spec.height);
    // The dialog opens at 571 and can be widened to 587 at most.
    if (QLatin1String(spec.keyField) == QLatin1String("PayMethod"))
        setMaximumWidth(587);
}

// Gives the number after the one passed in, so callers hand over a row count or the highest code.
// 4 with width 2 gives "05"; 99 gives "100", because padding does not cut longer numbers.
QString TCodeTableForm::ZeroFilledCode(int rows, int width)
{
    return QString::number(rows + 1).rightJustified(width, u'0');
}

void TCodeTableForm::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. Reloading then would throw away unsaved input.
    if (!event->spontaneous()) {
        ResultValue = Variant::Null();
        try {
            LoadData();
            // An empty sort field leaves the rows in the order of the query. The index is set
            // before First, because it decides which row is first.
            if (*m_spec.sortField)
                cdsData->SetIndexFieldNames(QLatin1String(m_spec.sortField));
            cdsData->First();
        } catch (...) {
            // The error is reported and the form is still shown, possibly without open rows. The
            // button steps therefore test Active.
            platform::ui::ReportCurrentException(this);
        }
    }
    TDefDialogForm::showEvent(event);
}

// Reads the values by row number, so the cursor stays put. Codes "01", "07" and "A3" give 7: text
// that is not a number is skipped, and a table without numeric codes gives 0.
int TCodeTableForm::HighestNumericCode() const
{
    int highest = 0;
    const int field = cdsData->FieldByName(QLatin1String(m_spec.codeField)).Index();
    for (int row = 0; row < cdsData->RecordCount(); ++row) {
        bool number = false;
        const int code = cdsData->ValueAt(row, field).ToString().trimmed().toInt(&number);
        if (number && code > highest)
            highest = code;
    }
    return highest;
}

void TCodeTableForm::NewRow()
{
    if (!cdsData->Active())
        return;
    // Settles the row being edited first, so that it is included in the count and in the highest
    // code taken next.
    cdsData->CheckBrowseMode();
    const int rows = cdsData->RecordCount();
    const int highest = m_spec.codeAfterHighest ? HighestNumericCode() : 0;
    // Stays empty when the user types the key or the code serves as key. A temporary key is
    // negative: ~0 = -1 in an empty table, ~3 = -4 after three rows. SaveAndClose finds new rows
    // by that sign.
    Variant key;
    if (m_spec.keyTakenAtOnce)
        key = Variant(QXDllExport::GetNewEntityID(KeyField, true));   // taken now, never given back
    else if (m_spec.temporaryKey)
        key = Variant(~rows);   // -(rows + 1)
    cdsData->Append();
    try {
        if (!key.IsEmpty())
            cdsData->FieldByName(KeyField).SetValue(key);
        // With four rows and width 2 the code is "05". When numbering follows the highest code and
        // that is 7, it is "08", however many rows there are.
        if (*m_spec.codeField)
            cdsData->FieldByName(QLatin1String(m_spec.codeField))
                .SetValue(Variant(ZeroFilledCode(m_spec.codeAfterHighest ? highest : rows, m_spec.codeWidth)));
        if (m_spec.keyTakenAtOnce)
            cdsData->FieldByName(QStringLiteral("SortNo")).SetValue(Variant(rows + 1));
        // Set last, so a default would win over a number written above for the same field.
        for (const auto& [field, value] : m_spec.defaults)
            cdsData->FieldByName(QLatin1String(field)).SetValue(value);
        // Posted at once, so the row exists even if nothing is typed into it.
        cdsData->Post();
    } catch (...) {
        // Removes the half-filled row before the error goes on to the caller.
        cdsData->Cancel();
        throw;
    }
    // An active index can sort the posted row away from the end, so it is looked up again before
    // editing. Without a generated key the value now in the key field serves, such as a numbered
    // code; a null key is not searched for.
    const Variant located = cdsData->FieldByName(KeyField).Value();
    if (!key.IsEmpty() || !located.IsNull())
        cdsData->Locate(KeyField, key.IsEmpty() ? located : key);
    // Leaves the new row open for typing.
    cdsData->Edit();
}

void TCodeTableForm::SaveAndClose()
{
    // The result is read from the current row further down, so these tables move to the last row
    // before saving.
    if (m_spec.resultOfLastRow && cdsData->Active()) {
        cdsData->CheckBrowseMode();
        cdsData->Last();
    }
    // A failed save gives the new rows their temporary keys back: the ids
    // taken in the rolled-back transaction are free again on the server.
    QList<QPair<int, Variant>> temporary;
    if (AutoNumber && cdsData->Active() && (m_spec.temporaryKey || m_spec.keyTakenAtOnce)) {
        cdsData->CheckBrowseMode();
        // The walk moves the cursor, so its position is kept and put back. On an empty table there
        // is no position to return to.
        const int recNo = cdsData->RecNo();
        platform::Field& key = cdsData->FieldByName(KeyField);
        // The field reference follows the cursor, so it reads the key of each row in turn. Null,
        // zero and negative keys are the ones not yet numbered; a row 5 added after four others is
        // noted as 5 with -5.
        for (cdsData->First(); !cdsData->Eof(); cdsData->Next())
            if (key.IsNull() || key.AsInteger() <= 0)
                temporary.append({cdsData->RecNo(), key.Value()});
        if (recNo > 0)
            cdsData->SetRecNo(recNo);
    }
    try {
        Save();
    } catch (...) {
        const int recNo = cdsData->RecNo();
        // Rows are found by record number, so this relies on the failed save having left their
        // order unchanged.
        for (const auto& [row, key] : temporary) {
            cdsData->SetRecNo(row);
            cdsData->Edit();
            cdsData->FieldByName(KeyField).SetValue(key);
            cdsData->Post();
        }
        if (recNo > 0)
            cdsData->SetRecNo(recNo);
        // Passed on after the keys are back, so neither accept nor reject is reached and the
        // dialog stays open for another try.
        throw;
    }
    // Read after the save, so a key replaced while saving is returned in its final form. With no
    // rows there is nothing to choose, and the dialog ends as rejected with the null result set
    // when it was shown.
    if (cdsData->Active() && !cdsData->IsEmpty()) {
        ResultValue = cdsData->FieldByName(QLatin1String(m_spec.resultField)).Value();
        accept();
    } else {
        reject();
    }
}

void TCodeTableForm::btnOkClick()
{
    try {
        SaveAndClose();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
    }
}

bool TCodeTableForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tvData && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Insert with a modifier is left alone, so combinations such as Shift+Insert keep their
        // usual meaning.
        const bool insert = key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier;
        // Down on row 5 of 5 or in an empty table adds a row, while on row 4 of 5 it just moves
        // on. A row still being inserted is not followed by another.
        const bool pastLast = key->key() == Qt::Key_Down && m_spec.appendPastLastRow && cdsData->Active() &&
                              (cdsData->IsEmpty() || cdsData->RecNo() == cdsData->RecordCount()) &&
                              cdsData->State() != platform::dsInsert;
        if (insert || pastLast) {
            try {
                NewRow();
            } catch (...) {
                platform::ui::ReportCurrentException(this);
            }
            // The key is swallowed even when NewRow failed, so the grid does not also act on it.
            return true;
        }
    }
    return TDefDialogForm::eventFilter(watched, event);
}

// The forms in this group differ only in their spec, so a change to one table belongs there. A
// rule that needs code goes into the class, as for sites and payment terms below.
TDefEnterpriseKindForm::TDefEnterpriseKindForm(QWidget* parent) : TCodeTableForm(EnterpriseKind, parent) {}
TDefDealInCaseForm::TDefDealInCaseForm(QWidget* parent) : TCodeTableForm(DealInCase, parent) {}
TDefIndustryForm::TDefIndustryForm(QWidget* parent) : TCodeTableForm(Industry, parent) {}
TDefBizTermForm::TDefBizTermForm(QWidget* parent) : TCodeTableForm(BizTerm, parent) {}
TDefProjectForm::TDefProjectForm(QWidget* parent) : TCodeTableForm(Project, parent) {}
TDefCustGroupForm::TDefCustGroupForm(QWidget* parent) : TCodeTableForm(CustGroup, parent) {}
TDefTrnspCodeForm::TDefTrnspCodeForm(QWidget* parent) : TCodeTableForm(Trnsp, parent) {}
TDefPayMethodForm::TDefPayMethodForm(QWidget* parent) : TCodeTableForm(PayMethod, parent) {}
TDefSalDCForm::TDefSalDCForm(QWidget* parent) : TCodeTableForm(SalDC, parent) {}
TDefSalSAForm::TDefSalSAForm(QWidget* parent) : TCodeTableForm(SalSA, parent) {}
TDefSuppGroupForm::TDefSuppGroupForm(QWidget* parent) : TCodeTableForm(SuppGroup, parent) {}

// A site without a code would be stored under "" and a numbered code would
// be no code the user typed: the code is checked before the row is posted.
// A new row ("+", Insert) is posted blank at once, so a row without a code
// is refused when something else was typed into it, and every row at the
// save.
TDefPlantForm::TDefPlantForm(QWidget* parent) : TCodeTableForm(Plant, parent)
{
    // With this off, SaveAndClose also notes no temporary keys, since a site's key is the typed
    // code.
    AutoNumber = false;
    cdsData->BeforePost = [](platform::ClientDataSet& ds) {
        if (!ds.FieldByName(QStringLiteral("FTCode")).AsString().trimmed().isEmpty())
            return;
        // A completely blank row passes, which the immediate post in NewRow needs. A row with a
        // name but no code is refused, and text made only of spaces counts as blank.
        for (int i = 0; i < ds.FieldCount(); ++i)
            if (!ds.Fields(i).AsString().trimmed().isEmpty())
                throw platform::Error(QStringLiteral("场所代码不能为空。"), platform::ErrorCode::Data);
    };
}

void TDefPlantForm::Save()
{
    if (cdsData->Active()) {
        // Posts the open row first, so that the check below covers what was typed last.
        cdsData->CheckBrowseMode();
        const int field = cdsData->FieldByName(QStringLiteral("FTCode")).Index();
        for (int row = 0; row < cdsData->RecordCount(); ++row)
            if (cdsData->ValueAt(row, field).ToString().trimmed().isEmpty()) {
                // ValueAt counts rows from 0 and SetRecNo from 1, so index 2 is record 3. The
                // cursor is left on the faulty row for the user to correct, and throwing here
                // keeps the whole table from being sent.
                cdsData->SetRecNo(row + 1);
                throw platform::Error(QStringLiteral("场所代码不能为空。"), platform::ErrorCode::Data);
            }
    }
    TCodeTableForm::Save();
}

// ---- payment terms

TDefPayTermForm::TDefPayTermForm(QWidget* parent) : TCodeTableForm(PayTerm, parent)
{
    // The codes 1 to 6 are what the rows store and what PayTermRules receives, so a new case must
    // be added in both places.
    cdsPayTermCase = CodeList(*this, QStringLiteral("cdsPayTermCase"), QStringLiteral("PayTermCase"),
                              QStringLiteral("PayTermCaseDesc"),
                              {{1, QStringLiteral("货到付款")}, {2, QStringLiteral("预缴")}, {3, QStringLiteral("于某日内付款")},
                               {4, QStringLiteral("于当月某日前付款")}, {5, QStringLiteral("于当月结后某日内付款")},
                               {6, QStringLiteral("于下月某日前付款")}});
    // Possible here because the base constructor has already created the columns.
    LookupColumn(*tvData, QStringLiteral("PayTermCase"), cdsPayTermCase, QStringLiteral("PayTermCase"),
                 QStringLiteral("PayTermCaseDesc"));
}

// Attaches the handlers that keep TermDesc in step with the numbers and show days and percentages
// as text. ds refers to the dataset itself, so the handlers can go on using it after this method
// has returned.
void TDefPayTermForm::RowsOpened()
{
    platform::ClientDataSet& ds = *cdsData;
    const auto rebuild = [this, &ds](platform::Field& f) {
        // Writing the 0 below is itself a change of the field and would call this handler again;
        // the flag cuts that short.
        if (m_rebuilding)
            return;
        m_rebuilding = true;
        try {
            if (f.IsNull())
                f.SetValue(Variant(0));   // an emptied number is stored as 0
            ds.FieldByName(QStringLiteral("TermDesc"))
                .SetAsString(PayTermRules::BuildTermDesc(ds.FieldByName(QStringLiteral("PayTermCase")).AsInteger(),
                                                         ds.FieldByName(QStringLiteral("DueDays")).AsInteger(),
                                                         ds.FieldByName(QStringLiteral("DiscDays")).AsInteger(),
                                                         ds.FieldByName(QStringLiteral("DiscPrcnt")).AsFloat()));
        } catch (...) {
            // Must be reset on failure as well, or later changes would no longer update the
            // description.
            m_rebuilding = false;
            throw;
        }
        m_rebuilding = false;
    };
    // FeePrcnt does not appear in the description. It is hooked so that an emptied fee also
    // becomes 0.
    for (const char* f : {"PayTermCase", "DiscDays", "DueDays", "DiscPrcnt", "FeePrcnt"})
        ds.FieldByName(QLatin1String(f)).OnChange = rebuild;
    const auto dayText = [&ds](platform::Field& f, QString& text, bool displayText) {
        // While editing, the cell shows the bare number, so what is typed can be read back as an
        // integer. A null stays blank in both modes.
        if (!displayText || f.IsNull()) {
            text = f.IsNull() ? QString() : QString::number(f.AsInteger());
            return;
        }
        // The wording depends on the row's payment case, so the same number of days can read
        // differently in two rows.
        text = PayTermRules::DayText(ds.FieldByName(QStringLiteral("PayTermCase")).AsInteger(), f.AsInteger());
    };
    for (const char* f : {"DiscDays", "DueDays"})
        ds.FieldByName(QLatin1String(f)).OnGetText = dayText;
    const auto percentText = [](platform::Field& f, QString& text, bool displayText) {
        if (f.IsNull()) {
            text.clear();
            return;
        }
        // For display, 2.5 becomes "2.5%" and 1250 becomes "1,250%". In the editor the sign and
        // the separators are left out, and 15 significant digits keep 0.1 from showing its binary
        // remainder.
        text = displayText ? platform::FieldFormat::FormatFloat(QStringLiteral("#,##0.######"), f.AsFloat()) + u'%'
                           : QString::number(f.AsFloat(), 'g', 15);
    };
    for (const char* f : {"DiscPrcnt", "FeePrcnt"})
        ds.FieldByName(QLatin1String(f)).OnGetText = percentText;
}
