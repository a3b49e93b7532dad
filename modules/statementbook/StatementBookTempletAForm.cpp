/*
 * Two dialogs edit one statement template held in a dataset the caller supplies. The header dialog
 * takes that dataset through Bind, copies its current row into controls and a ten-row value table
 * in Open, and puts name and value captions back in Save. The value count goes to the template as
 * soon as SetValueCount accepts it. Column-group captions are edited in the second dialog, which
 * EditGroups fills from one packet field and reads back into the same field. Both caption tables
 * travel as XML text inside the template row, and posting that row is left to the caller.
 */
#include "modules/statementbook/StatementBookTempletAForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

namespace {

// The order is the coding: entry n stands for TempType n + 1, so TempType 3 selects index 2,
// "利润分配表".
const char* const TypeCaptions[] = {"资产负债表", "利润表", "利润分配表", "其他报表"};

void AddColumn(platform::ui::GridView& view, const char* field, const char* caption, int width, bool readOnly = false)
{
    platform::ui::GridColumn* c = view.CreateColumn(QLatin1String(field));
    c->SetCaption(QString::fromUtf8(caption));
    c->SetWidth(width);
    c->SetReadOnly(readOnly);
}

// Turns an existing column into a drop-down over list, showing one field while key names the code.
// The column must have been added first, because the looked-up pointer is used straight away.
void Lookup(platform::ui::GridView& view, const char* field, ClientDataSet* list, const char* key, const char* shown)
{
    platform::ui::GridColumn* c = view.ColumnByFieldName(QLatin1String(field));
    platform::ui::EditorProperties p;
    p.listDataSet = list;
    p.keyFieldNames = QLatin1String(key);
    p.listFieldNames = QLatin1String(shown);
    p.resultFieldName = QLatin1String(shown);
    p.listStyle = platform::ui::ListStyle::FixedList;
    p.showListHeader = false;
    c->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    c->SetProperties(p);
}

// A two-field code list (Code, Caption).
void FillCodes(ClientDataSet& ds, std::initializer_list<std::pair<const char*, const char*>> rows)
{
    ds.AddField(QStringLiteral("Code"), FieldType::WideString, 16);
    ds.AddField(QStringLiteral("Caption"), FieldType::WideString, 32);
    ds.CreateDataSet();
    for (const auto& [code, caption] : rows)
        ds.AppendRecord({Variant(QString::fromLatin1(code)), Variant(QString::fromUtf8(caption))});
    // Folds the appended rows into the base data, so the fixed codes don't count as pending
    // changes.
    ds.MergeChangeLog();
}

} // namespace

// ---------------------------------------------------------------- groups

TStatementBookTempletCoteForm::TStatementBookTempletCoteForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("StatementBookTempletCoteForm"));
    setWindowTitle(QStringLiteral("编辑"));
    cdsCaption = CreateClientDataSet(QStringLiteral("cdsCaption"));
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLineEdit(QStringLiteral(" 财务报表：新建"), this);
    title->setReadOnly(true);
    outer->addWidget(title);
    tvCaption = new platform::ui::GridView(this);
    tvCaption->SetDataSet(cdsCaption);
    AddColumn(*tvCaption, "ColNum", "栏号", 50, true);
    AddColumn(*tvCaption, "Caption", "项目标题", 140);
    AddColumn(*tvCaption, "CaptionFC", "项目外文标题", 140);
    AddColumn(*tvCaption, "RowCaption", "行号标题", 90);
    AddColumn(*tvCaption, "RowCaptionFC", "行号外文标题", 100);
    AddColumn(*tvCaption, "HideRN", "隐藏行号", 70);
    tvCaption->ColumnByFieldName(QStringLiteral("HideRN"))->SetEditorKind(platform::ui::EditorKind::CheckBox);
    outer->addWidget(tvCaption, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("确认"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Posts a row still being edited; otherwise the last typed caption would not be part of
        // the packet read after the dialog closes.
        if (cdsCaption->State() != platform::dsBrowse)
            cdsCaption->Post();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 460);
}

// Fills the caption table from a template packet, or builds the empty layout when the template has
// none yet. Both ways end with at least 15 rows, since the dialog offers no button to add one. The
// dialog object is reused, so whatever an earlier run left is dropped first.
void TStatementBookTempletCoteForm::Load(const QString& packet)
{
    cdsCaption->Close();
    if (!packet.isEmpty()) {
        cdsCaption->SetXMLData(packet);
    } else {
        cdsCaption->ClearFields();
        cdsCaption->AddField(QStringLiteral("RowID"), FieldType::Integer, 0);
        cdsCaption->AddField(QStringLiteral("ColNum"), FieldType::Integer, 0);
        cdsCaption->AddField(QStringLiteral("Caption"), FieldType::WideString, 120);
        cdsCaption->AddField(QStringLiteral("CaptionFC"), FieldType::WideString, 128);
        cdsCaption->AddField(QStringLiteral("RowCaption"), FieldType::WideString, 64);
        cdsCaption->AddField(QStringLiteral("RowCaptionFC"), FieldType::WideString, 64);
        cdsCaption->AddField(QStringLiteral("HideRN"), FieldType::Boolean, 0);
        cdsCaption->CreateDataSet();
    }
    // Only a table without rows gets the default captions for group 1. The values are positional
    // and must follow the field order above: RowID, ColNum, Caption, CaptionFC, RowCaption,
    // RowCaptionFC, HideRN.
    if (cdsCaption->IsEmpty())
        cdsCaption->AppendRecord({Variant(1), Variant(1), Variant(QStringLiteral("项目")), Variant(),
                                  Variant(QStringLiteral("行号")), Variant(), Variant(false)});
    // Tops the table up with blank numbered rows: a packet of 3 rows gets 4 to 15, one that
    // already has 15 gets none.
    for (int r = cdsCaption->RecordCount() + 1; r <= 15; ++r)
        cdsCaption->AppendRecord({Variant(r), Variant(r), Variant(), Variant(), Variant(), Variant(), Variant(false)});
    cdsCaption->First();
}

QString TStatementBookTempletCoteForm::Packet() const
{
    // Merging first makes the XML carry the final rows alone, without a log of the edits that led
    // to them.
    cdsCaption->MergeChangeLog();
    return cdsCaption->XMLData();
}

// ---------------------------------------------------------------- header

TStatementBookTempletAForm::TStatementBookTempletAForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("StatementBookTempletAForm"));
    setWindowTitle(QStringLiteral("编辑"));
    cdsValueCaption = CreateClientDataSet(QStringLiteral("cdsValueCaption"));
    cdsValueSource = CreateClientDataSet(QStringLiteral("cdsValueSource"));
    cdsConstSource = CreateClientDataSet(QStringLiteral("cdsConstSource"));
    cdsValueType = CreateClientDataSet(QStringLiteral("cdsValueType"));
    FillCodes(*cdsValueSource, {{"C", "本年本期值"}, {"D", "本年上期值"}, {"P", "上年同期值"}, {"Q", "上年上期值"}});
    FillCodes(*cdsConstSource, {{"F", "期初数"}, {"L", "期末数"}, {"S", "期间累计数"}, {"A", "期间平均数"}});
    // Only the source of the value types is set here; the rows are fetched by the first Open, so
    // building the dialog causes no server request for them.
    cdsValueType->SetRemoteServer(QXDllExport::ShellConnection);
    cdsValueType->SetProviderName(QStringLiteral("QX_BMListProperty"));
    cdsValueType->SetCommandText(QStringLiteral("WHERE (PropType = 'AcctValueType') ORDER BY PropType, SortNo"));

    auto* outer = new QVBoxLayout(this);
    lbTitle = new QLineEdit(this);
    lbTitle->setReadOnly(true);
    outer->addWidget(lbTitle);
    auto* form = new QFormLayout;
    edTempType = new QComboBox(this);
    for (const char* caption : TypeCaptions)
        edTempType->addItem(QString::fromUtf8(caption));
    // Shown for information only: Save doesn't write the type back.
    edTempType->setEnabled(false);
    edTempDesc = new QLineEdit(this);
    edValueCount = new QSpinBox(this);
    edValueCount->setRange(0, 99);
    edValueCount->setGroupSeparatorShown(true);
    form->addRow(QStringLiteral("报表类别"), edTempType);
    form->addRow(QStringLiteral("报表名称"), edTempDesc);
    form->addRow(QStringLiteral("报表每栏取值列数"), edValueCount);
    outer->addLayout(form);
    tvValue = new platform::ui::GridView(this);
    tvValue->SetDataSet(cdsValueCaption);
    AddColumn(*tvValue, "ColNum", "值列号", 60, true);
    AddColumn(*tvValue, "ValueSource", "值来源", 110);
    AddColumn(*tvValue, "Caption", "值标题", 130);
    AddColumn(*tvValue, "CaptionFC", "值外文标题", 130);
    AddColumn(*tvValue, "ConstSource", "常量取值方式", 110);
    AddColumn(*tvValue, "ValueDefault", "默认值", 150);
    Lookup(*tvValue, "ValueSource", cdsValueSource, "Code", "Caption");
    Lookup(*tvValue, "ConstSource", cdsConstSource, "Code", "Caption");
    Lookup(*tvValue, "ValueDefault", cdsValueType, "PropValue", "Remark");
    outer->addWidget(tvValue, 1);
    auto* buttons = new QHBoxLayout;
    btnCote = new QPushButton(QStringLiteral("定义栏标题"), this);
    btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    buttons->addWidget(btnCote);
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    outer->addLayout(buttons);
    connect(btnCote, &QPushButton::clicked, this, [this] { EditGroups(); });
    connect(btnSave, &QPushButton::clicked, this, [this] {
        // A refused Save leaves the dialog open with the input intact.
        if (Save())
            accept();
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(edValueCount, &QSpinBox::editingFinished, this, [this] {
        // Ignores the signal while the tables are being filled and before Bind has supplied a
        // template, which SetValueCount writes to.
        if (m_filling || !m_templates)
            return;
        const QString refusal = SetValueCount(edValueCount->value());
        if (!refusal.isEmpty()) {
            QXUtils::ShowWarningInfo(refusal);
            edValueCount->setFocus();
        }
    });
    // Rows without a column number cannot take the focus while the dialog
    // is shown and active (not while it fills, saves or closes).
    cdsValueCaption->AfterScroll = [this](ClientDataSet& ds) {
        if (m_filling || !isVisible() || !isActiveWindow() || !ds.Active() || ds.IsEmpty() || !ds.FieldByName(QStringLiteral("ColNum")).IsNull())
            return;
        // Each Prior below fires this handler again; the flag stops it from re-entering itself.
        m_filling = true;
        // Walks up to the nearest numbered row: with a count of 2, a click on row 6 passes 5, 4
        // and 3 and stops on 2.
        for (ds.Prior(); !ds.Bof() && ds.FieldByName(QStringLiteral("ColNum")).IsNull();)
            ds.Prior();
        if (ds.FieldByName(QStringLiteral("ColNum")).IsNull())
            ds.First();
        m_filling = false;
    };
    // The default runs the group dialog modally; replacing this function lets EditGroups run
    // without user input.
    RunCoteForm = [](TStatementBookTempletCoteForm& f) { return f.exec() == QDialog::Accepted; };
    resize(760, 480);
}

// Rebuilds the value table without rows. The field order is a contract with Open, whose
// AppendRecord calls pass values by position.
void TStatementBookTempletAForm::MakeValueTable(ClientDataSet& t)
{
    t.Close();
    t.ClearFields();
    t.AddField(QStringLiteral("RowID"), FieldType::Integer, 0);
    t.AddField(QStringLiteral("ColNum"), FieldType::Integer, 0);
    t.AddField(QStringLiteral("Caption"), FieldType::WideString, 120);
    t.AddField(QStringLiteral("CaptionFC"), FieldType::WideString, 128);
    t.AddField(QStringLiteral("ValueSource"), FieldType::WideString, 16);
    t.AddField(QStringLiteral("ConstSource"), FieldType::WideString, 16);
    t.AddField(QStringLiteral("ValueDefault"), FieldType::WideString, 32);
    t.CreateDataSet();
}

// Returns the text of the refusal, or an empty string when the count is accepted. The lower bound
// is the count the template was opened with, so columns it already had can't be cut off: opened
// with 4, a count of 3 is refused.
QString TStatementBookTempletAForm::CountRefusal(int count, int opened)
{
    if (count < opened)
        return QStringLiteral("报表每栏取值列数必须大于") + QString::number(opened);
    if (count > 10)
        return QStringLiteral("系统限制报表每栏取值列数必须小于10");
    return {};
}

// Must run before Open, Save or EditGroups, which use the template dataset without checking it.
// The pointer is only kept here, so the dataset has to outlive its use by the dialog.
void TStatementBookTempletAForm::Bind(ClientDataSet* templates, const QString& titleLine)
{
    m_templates = templates;
    lbTitle->setText(titleLine);
}

void TStatementBookTempletAForm::Open()
{
    // Keeps the scroll handler quiet while rows are appended and the cursor moves.
    m_filling = true;
    if (!cdsValueType->Active())
        cdsValueType->Open();
    ClientDataSet& t = *m_templates;
    // Out-of-range types are pulled to the nearest entry: 0 shows the first caption, 7 the fourth.
    edTempType->setCurrentIndex(std::clamp(t.FieldByName(QStringLiteral("TempType")).AsInteger(), 1, 4) - 1);
    edTempDesc->setText(t.FieldByName(QStringLiteral("TempDesc")).AsString());
    const QString packet = t.FieldByName(QStringLiteral("TempValueCaption")).AsString();
    if (packet.isEmpty())
        MakeValueTable(*cdsValueCaption);
    else
        cdsValueCaption->SetXMLData(packet);
    int count = t.FieldByName(QStringLiteral("TempValueCount")).AsInteger();
    // A template without a count starts with two value columns, and the template row is told so at
    // once.
    if (count == 0) {
        count = 2;
        t.FieldByName(QStringLiteral("TempValueCount")).SetAsInteger(count);
    }
    // Missing rows within the count are numbered and get the codes "L" (期末数) and "Y" as defaults;
    // rows from the packet stay as they are.
    for (int r = cdsValueCaption->RecordCount() + 1; r <= count; ++r)
        cdsValueCaption->AppendRecord({Variant(r), Variant(r), Variant(), Variant(), Variant(), Variant(QStringLiteral("L")),
                                       Variant(QStringLiteral("Y"))});
    // Pads to ten rows with RowID alone. The NULL ColNum marks a row as outside the count: a new
    // template with count 2 has rows 1 and 2 numbered and 3 to 10 unnumbered.
    for (int r = cdsValueCaption->RecordCount() + 1; r <= 10; ++r)
        cdsValueCaption->AppendRecord({Variant(r)});
    cdsValueCaption->First();
    // Remembered as the lower limit for SetValueCount until the next Open.
    m_openedCount = count;
    edValueCount->setValue(count);
    m_filling = false;
}

// Applies a new count to the value table, the template and the spin box. A refusal returns its
// text before anything is changed.
QString TStatementBookTempletAForm::SetValueCount(int count)
{
    const QString refusal = CountRefusal(count, m_openedCount);
    if (!refusal.isEmpty())
        return refusal;
    ClientDataSet& t = *cdsValueCaption;
    const int row = t.RecNo();
    // Needed for the loop to finish: without it the scroll handler would move the cursor back from
    // each unnumbered row that Next reaches.
    m_filling = true;
    int r = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        ++r;
        t.Edit();
        // The row's position decides: with a count of 3, rows 1 to 3 get their number, "L" and
        // "Y", while 4 to 10 get NULL in all three fields. Captions and value sources are not
        // touched.
        t.FieldByName(QStringLiteral("ColNum")).SetValue(r <= count ? Variant(r) : Variant::Null());
        t.FieldByName(QStringLiteral("ConstSource")).SetValue(r <= count ? Variant(QStringLiteral("L")) : Variant::Null());
        t.FieldByName(QStringLiteral("ValueDefault")).SetValue(r <= count ? Variant(QStringLiteral("Y")) : Variant::Null());
        t.Post();
    }
    // Returns to the row the user was on, or to the last numbered one if that row now lies beyond
    // the count: row 6 with count 4 becomes 4.
    if (row > 0)
        t.SetRecNo(std::min(row, count));
    m_filling = false;
    m_templates->FieldByName(QStringLiteral("TempValueCount")).SetAsInteger(count);
    edValueCount->setValue(count);
    return {};
}

// Writes name and value captions into the template row and returns true, or returns false with the
// template untouched when the name is blank. The row is left in edit state, not posted.
bool TStatementBookTempletAForm::Save()
{
    if (edTempDesc->text().trimmed().isEmpty()) {
        edTempDesc->setFocus();
        QXUtils::ShowWarningInfo(QStringLiteral("必须输入报表名称。"));
        return false;
    }
    // The pending row has to be posted and the change log merged before XMLData is taken below, so
    // that the stored packet holds the final rows.
    if (cdsValueCaption->State() != platform::dsBrowse)
        cdsValueCaption->Post();
    cdsValueCaption->MergeChangeLog();
    ClientDataSet& t = *m_templates;
    // A template row already being inserted or edited keeps its state.
    if (t.State() == platform::dsBrowse)
        t.Edit();
    t.FieldByName(QStringLiteral("TempDesc")).SetAsString(edTempDesc->text());
    t.FieldByName(QStringLiteral("TempValueCaption")).SetAsString(cdsValueCaption->XMLData());
    return true;
}

// Creates the group dialog on first use and hands out the same one afterwards; as a child of this
// dialog it is destroyed with it.
TStatementBookTempletCoteForm* TStatementBookTempletAForm::CoteForm()
{
    if (!m_cote)
        m_cote = new TStatementBookTempletCoteForm(this);
    return m_cote;
}

// Runs a round trip on the template's TempCoteCaption packet. Cancelling returns before the
// template is put into edit state, and the abandoned rows are replaced by the next Load.
void TStatementBookTempletAForm::EditGroups()
{
    TStatementBookTempletCoteForm& cote = *CoteForm();
    ClientDataSet& t = *m_templates;
    cote.Load(t.FieldByName(QStringLiteral("TempCoteCaption")).AsString());
    if (!RunCoteForm(cote))
        return;
    if (t.State() == platform::dsBrowse)
        t.Edit();
    t.FieldByName(QStringLiteral("TempCoteCaption")).SetAsString(cote.Packet());
}
