/*
 * Edits the definition of one check-item type: its code and name in cdsClass and its columns in
 * cdsDefFields, both working copies of the owner's lists. The owner calls SetOwnerLists, then
 * PrepareNew or PrepareEdit, then shows the form. Adding, inserting and deleting share one path:
 * ReadColumns turns the visible rows into a list, a finance function changes the list, and
 * WriteColumns puts it back, finding each row through its tag and the bookmarks in RowMarks. Save
 * checks the columns, numbers them, applies both datasets in one transaction and hands the data
 * back to the owner.
 */
#include "documents/finance/FinAccountingCheckItemDefMForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/finance/CheckItemColumns.h"
#include "documents/finance/FinDialogParts.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QShowEvent>
#include <QVBoxLayout>

#include <vector>

using finance::CheckItemColumn;
using platform::ClientDataSet;
using platform::Variant;

namespace {

using findialog::Int;
using findialog::Text;
using findialog::Button;

// The dataset rows behind ReadColumns' tags.
std::vector<platform::Bookmark>& RowMarks()
{
    // One list shared by all instances of the form. ReadColumns refills it and WriteColumns
    // empties it, so a tag is good only from a ReadColumns to the next call of either.
    static std::vector<platform::Bookmark> marks;
    return marks;
}

} // namespace

// Builds the datasets and the grid without loading anything; the data arrives with PrepareNew or
// PrepareEdit.
TFinAccountingCheckItemDefMForm::TFinAccountingCheckItemDefMForm(QWidget* parent) : TFindDialogForm(parent)
{
    setObjectName(QStringLiteral("FinAccountingCheckItemDefMForm"));
    setWindowTitle(QStringLiteral("定义"));
    cdsClass = CreateClientDataSet(QStringLiteral("cdsClass"));
    cdsClass->SetProviderName(QStringLiteral("QX_FINBaseACheckClass"));
    cdsDefFields = CreateClientDataSet(QStringLiteral("cdsDefFields"));
    cdsDefFields->SetProviderName(QStringLiteral("QX_FINBaseACheckClassDef"));
    // The dataset holds the columns of all the types the owner passed in; this narrows it to the
    // one being edited. Since the test reads m_filterID, a new value takes effect only through
    // SetColumnFilter.
    cdsDefFields->OnFilterRecord = [this](ClientDataSet& ds, bool& accept) {
        accept = Int(ds, "ACheckID") == m_filterID;
    };
    cdsFieldType = CreateClientDataSet(QStringLiteral("cdsFieldType"));
    cdsFieldType->AddField(QStringLiteral("FieldType"), platform::FieldType::WideString, 1);
    cdsFieldType->AddField(QStringLiteral("FieldTypeDesc"), platform::FieldType::WideString, 8);
    cdsFieldType->CreateDataSet();
    // Pairs the one-letter code stored in FieldType with the text shown for it in the grid's
    // drop-down.
    for (const auto& [type, desc] : {std::pair{u"I", u"整数"}, {u"F", u"实数"}, {u"S", u"文本"}, {u"D", u"日期"}, {u"B", u"逻辑"}})
        cdsFieldType->AppendRecord({Variant(QString::fromUtf16(type)), Variant(QString::fromUtf16(desc))});

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 会计科目辅助核算项：结构定义"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    auto* head = new QGridLayout;
    edACheckCode = new platform::ui::TextEdit(this);
    edACheckCode->setObjectName(QStringLiteral("edACheckCode"));
    edACheckCode->SetDataBinding(cdsClass, QStringLiteral("ACheckCode"));
    edACheckName = new platform::ui::TextEdit(this);
    edACheckName->setObjectName(QStringLiteral("edACheckName"));
    edACheckName->SetDataBinding(cdsClass, QStringLiteral("ACheckName"));
    head->addWidget(new QLabel(QStringLiteral("核算项代码"), this), 0, 0);
    head->addWidget(edACheckCode, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("核算项名称"), this), 1, 0);
    head->addWidget(edACheckName, 1, 1);
    head->setColumnStretch(1, 1);
    layout->addLayout(head);

    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdData"));
    tvData = grid->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsDefFields);
    tvData->SetEditing(true);
    struct ColumnDesc {
        const char* field;
        const char16_t* caption;
        int width;
    };
    const ColumnDesc columns[] = {{"RowID", u"＃", 30},       {"FieldDesc", u"列名称", 120}, {"FieldType", u"类型", 60},
                                  {"Fieldlength", u"长度", 50}, {"FieldIndex", u"显示列号", 60},
                                  {"FieldWidth", u"显示宽度", 60}, {"IsEnter", u"是否必录", 60}, {"IsShow", u"是否显示", 60}};
    for (const ColumnDesc& c : columns) {
        platform::ui::GridColumn* column = tvData->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("grdData") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf16(c.caption));
        column->SetWidth(c.width);
        const QString field = QLatin1String(c.field);
        if (field == u"RowID")
            column->SetReadOnly(true);
        else if (field == u"Fieldlength" || field == u"FieldWidth")
            column->SetDisplayFormat(QStringLiteral(",0"));
        else if (field == u"FieldIndex")
            column->SetDisplayFormat(QStringLiteral("0"));
        else if (field == u"IsEnter" || field == u"IsShow")
            column->SetEditorKind(platform::ui::EditorKind::CheckBox);
        else if (field == u"FieldType") {
            column->SetEditorKind(platform::ui::EditorKind::LookupCombo);
            platform::ui::EditorProperties properties;
            properties.listDataSet = cdsFieldType;
            properties.keyFieldNames = QStringLiteral("FieldType");
            properties.listFieldNames = QStringLiteral("FieldTypeDesc");
            properties.showListHeader = false;
            properties.immediatePost = true;
            column->SetProperties(properties);
        }
    }
    // The type of a column that has its physical column is drawn on the
    // button face: it cannot change.
    auto* pinnedStyle = new platform::ui::GridStyle(this);
    pinnedStyle->SetColor(QApplication::palette().color(QPalette::Button));
    tvData->OnGetContentStyle = [this, pinnedStyle](int row, const platform::ui::GridColumn* column) {
        // The cast is needed because a lambda's return statements must agree on one type, and a
        // bare nullptr would not match the style pointer returned below. A null style leaves the
        // cell's look to the grid.
        if (!column || column->FieldName() != u"FieldType")
            return static_cast<platform::ui::GridStyle*>(nullptr);
        // Reads the value by row number instead of moving to the row, as drawing must not shift
        // the current record.
        const int fieldIndex = cdsDefFields->FieldByName(QStringLiteral("FieldName")).Index();
        return cdsDefFields->ValueAt(row, fieldIndex).ToString().isEmpty() ? nullptr : pinnedStyle;
    };
    layout->addWidget(grid, 1);
    AttachGrid(grid);
    SetGridView(tvData);

    auto* bottom = new QHBoxLayout;
    btnAppend = Button(this, QStringLiteral("添加列(&A)"), "btnAppend");
    btnInsert = Button(this, QStringLiteral("插入列(&I)"), "btnInsert");
    btnDelete = Button(this, QStringLiteral("删除列(&D)"), "btnDelete");
    btnSave = Button(this, QStringLiteral("保存(&S)"), "btnSave");
    btnClose = Button(this, QStringLiteral("关闭(&C)"), "btnClose");
    for (TQXBitBtn* b : {btnAppend, btnInsert, btnDelete})
        bottom->addWidget(b);
    bottom->addStretch(1);
    bottom->addWidget(btnSave);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);

    // Wraps a button action so that a platform::Error ends in a message; an exception must not
    // escape from a slot into Qt's event loop. Save is connected without it because it reports
    // failures through its own helper.
    const auto guarded = [this](auto action) {
        return [this, action] {
            try {
                action();
            } catch (const platform::Error& e) {
                QXUtils::ShowWarningInfo(e.Message());
            }
        };
    };
    connect(btnAppend, &QPushButton::clicked, this, guarded([this] { AppendColumn(); }));
    connect(btnInsert, &QPushButton::clicked, this, guarded([this] { InsertColumn(); }));
    connect(btnDelete, &QPushButton::clicked, this, guarded([this] { DeleteColumn(); }));
    connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    // Whether a column may be deleted depends on the current row, so the buttons are set again
    // after each move.
    cdsDefFields->AfterScroll = [this](ClientDataSet&) { UpdateButtons(); };
    resize(530, 400);
}

TFinAccountingCheckItemDefMForm::~TFinAccountingCheckItemDefMForm() = default;

// Keeps the pointers without taking ownership, so both datasets must live until the form is
// finished. It has to be called before PrepareNew or PrepareEdit, which take their data from them;
// Save later writes the result back.
void TFinAccountingCheckItemDefMForm::SetOwnerLists(ClientDataSet* types, ClientDataSet* columns)
{
    m_ownerTypes = types;
    m_ownerColumns = columns;
}

// Switching the filter off and on makes the dataset test each row against the new id. The cursor
// goes to the first row, so a caller that needs another position must restore it afterwards.
void TFinAccountingCheckItemDefMForm::SetColumnFilter(int aCheckID)
{
    m_filterID = aCheckID;
    cdsDefFields->SetFiltered(false);
    cdsDefFields->SetFiltered(true);
    cdsDefFields->First();
}

// Called after each SetData, when the fields exist. The index keeps the rows in RowID order, which
// lets DeleteColumn use a record number as a place in the list from ReadColumns.
void TFinAccountingCheckItemDefMForm::AttachFieldHandlers()
{
    cdsDefFields->SetIndexFieldNames(QStringLiteral("RowID;FieldDesc"));
    cdsDefFields->FieldByName(QStringLiteral("FieldType")).OnChange = [this](platform::Field& field) {
        if (m_pinning)
            return;
        // Only the field name is filled in, which here stands for whether the column physically
        // exists; PinnedType gets that and the type just entered and returns the type to keep.
        CheckItemColumn column;
        column.fieldName = Text(*cdsDefFields, "FieldName");
        const QString pinned = finance::PinnedType(column, field.AsString());
        if (pinned != field.AsString()) {
            // Assigning the field inside its own change handler fires the handler again; the flag
            // makes that second call return at once.
            m_pinning = true;
            field.SetAsString(pinned);
            m_pinning = false;
        }
    };
}

// Starts a new type with the temporary id -1, which Save recognises as not stored. The fixed
// columns aren't added here but when the form is shown.
void TFinAccountingCheckItemDefMForm::PrepareNew()
{
    cdsClass->SetData(m_ownerTypes->Data());
    cdsDefFields->SetData(m_ownerColumns->Data());
    AttachFieldHandlers();
    // Counted before the Append, so the proposed code is based on the existing types alone.
    const int typeCount = cdsClass->RecordCount();
    cdsClass->Append();
    cdsClass->FieldByName(QStringLiteral("ACheckID")).SetAsInteger(-1);
    cdsClass->FieldByName(QStringLiteral("ACheckCode")).SetAsString(finance::ProposedTypeCode(typeCount));
    cdsClass->FieldByName(QStringLiteral("SysTag")).SetAsBoolean(false);
    SetColumnFilter(-1);
}

// Moves cdsClass to the type to be edited; the bound editors and TypeID both work on that current
// row.
void TFinAccountingCheckItemDefMForm::PrepareEdit(int aCheckID)
{
    cdsClass->SetData(m_ownerTypes->Data());
    cdsDefFields->SetData(m_ownerColumns->Data());
    AttachFieldHandlers();
    cdsClass->Locate(QStringLiteral("ACheckID"), Variant(aCheckID));
    SetColumnFilter(aCheckID);
}

// Gives -1 also when no data is loaded, the same value that a new type has.
int TFinAccountingCheckItemDefMForm::TypeID() const
{
    return cdsClass->Active() && !cdsClass->IsEmpty() ? Int(*cdsClass, "ACheckID") : -1;
}

void TFinAccountingCheckItemDefMForm::showEvent(QShowEvent* event)
{
    // Skips events from the window system and a form shown before its data was prepared.
    if (!event->spontaneous() && cdsClass->Active()) {
        // The type with id 0 keeps its code and name; only these two editors are locked, not the
        // column grid.
        const bool cashFlow = TypeID() == 0;
        for (platform::ui::TextEdit* editor : {edACheckCode, edACheckName}) {
            editor->SetReadOnly(cashFlow);
            editor->SetStyleController(cashFlow ? GetReadStyle() : GetWriteStyle());
        }
        // The fixed columns are written only while the new type has none, so showing the form
        // again doesn't double them.
        if (TypeID() == -1 && cdsDefFields->IsEmpty())
            WriteColumns(finance::FixedColumns(-1));
        cdsDefFields->First();
        UpdateButtons();
        edACheckCode->setFocus();
        QXDllExport::EndWait();
    }
    TFindDialogForm::showEvent(event);
    // Sets the width back to 530 after the base class has handled the event, and leaves the height
    // as it is.
    resize(530, height());
}

// Posts a pending edit first, so the list includes what was just typed. The walk leaves the cursor
// at the end of the dataset, which is why callers note the record number beforehand and set it
// again afterwards.
QList<CheckItemColumn> TFinAccountingCheckItemDefMForm::ReadColumns()
{
    cdsDefFields->CheckBrowseMode();
    std::vector<platform::Bookmark>& marks = RowMarks();
    marks.clear();
    QList<CheckItemColumn> columns;
    for (cdsDefFields->First(); !cdsDefFields->Eof(); cdsDefFields->Next()) {
        CheckItemColumn c;
        c.aCheckID = Int(*cdsDefFields, "ACheckID");
        c.rowID = Int(*cdsDefFields, "RowID");
        // The list has no null, so a missing NumID is carried as -1.
        c.numID = cdsDefFields->FieldByName(QStringLiteral("NumID")).IsNull() ? -1 : Int(*cdsDefFields, "NumID");
        c.fieldName = Text(*cdsDefFields, "FieldName");
        c.fieldDesc = Text(*cdsDefFields, "FieldDesc");
        c.fieldType = Text(*cdsDefFields, "FieldType");
        c.fieldLength = Int(*cdsDefFields, "Fieldlength");
        c.fieldIndex = Int(*cdsDefFields, "FieldIndex");
        c.fieldWidth = Int(*cdsDefFields, "FieldWidth");
        c.isEnter = cdsDefFields->FieldByName(QStringLiteral("IsEnter")).AsBoolean();
        c.isShow = cdsDefFields->FieldByName(QStringLiteral("IsShow")).AsBoolean();
        // The size before the push is the index the bookmark will get: the first row has tag 0 and
        // finds its bookmark at marks[0].
        c.tag = int(marks.size());
        marks.push_back(cdsDefFields->GetBookmark());
        columns.append(c);
    }
    return columns;
}

// Writes each listed column to the row it was read from, or to a new row if its tag matches no
// bookmark. With three bookmarks, tags 0 to 2 edit existing rows, while -1 or 3 appends. Rows that
// aren't in the list stay untouched; in particular nothing is deleted here.
void TFinAccountingCheckItemDefMForm::WriteColumns(const QList<CheckItemColumn>& columns)
{
    const std::vector<platform::Bookmark> marks = RowMarks();
    for (const CheckItemColumn& c : columns) {
        if (c.tag >= 0 && std::size_t(c.tag) < marks.size()) {
            // A bookmark is used because writing RowID can move a row under the index, after which
            // record numbers would point to other rows.
            cdsDefFields->GotoBookmark(marks[std::size_t(c.tag)]);
            cdsDefFields->Edit();
        } else
            cdsDefFields->Append();
        ClientDataSet& d = *cdsDefFields;
        d.FieldByName(QStringLiteral("ACheckID")).SetAsInteger(c.aCheckID);
        d.FieldByName(QStringLiteral("RowID")).SetAsInteger(c.rowID);
        d.FieldByName(QStringLiteral("NumID")).SetAsInteger(c.numID);
        // Stores null, not an empty text, for a column that has no field name yet.
        if (c.fieldName.isEmpty())
            d.FieldByName(QStringLiteral("FieldName")).Clear();
        else
            d.FieldByName(QStringLiteral("FieldName")).SetAsString(c.fieldName);
        d.FieldByName(QStringLiteral("FieldDesc")).SetAsString(c.fieldDesc);
        // The types in the list are written as they are; the flag keeps the change handler from
        // correcting them while the row is only partly filled.
        m_pinning = true;
        d.FieldByName(QStringLiteral("FieldType")).SetAsString(c.fieldType);
        m_pinning = false;
        d.FieldByName(QStringLiteral("Fieldlength")).SetAsInteger(c.fieldLength);
        d.FieldByName(QStringLiteral("FieldIndex")).SetAsInteger(c.fieldIndex);
        d.FieldByName(QStringLiteral("FieldWidth")).SetAsInteger(c.fieldWidth);
        d.FieldByName(QStringLiteral("IsEnter")).SetAsBoolean(c.isEnter);
        d.FieldByName(QStringLiteral("IsShow")).SetAsBoolean(c.isShow);
        d.Post();
    }
    // The tags are used up: later changes to the rows call for a new ReadColumns.
    RowMarks().clear();
}

void TFinAccountingCheckItemDefMForm::UpdateButtons()
{
    if (!cdsDefFields->Active())
        return;
    btnInsert->setEnabled(!cdsDefFields->IsEmpty());
    // Only a column with a negative NumID can be deleted; a null one doesn't count as negative.
    btnDelete->setEnabled(!cdsDefFields->IsEmpty() && !cdsDefFields->FieldByName(QStringLiteral("NumID")).IsNull() &&
                          Int(*cdsDefFields, "NumID") < 0);
}

// Writes just the new last column, as adding at the end leaves the rows before it as they were.
void TFinAccountingCheckItemDefMForm::AppendColumn()
{
    QList<CheckItemColumn> columns = ReadColumns();
    finance::AppendColumn(columns, m_filterID);
    WriteColumns({columns.last()});
    cdsDefFields->Last();
    UpdateButtons();
}

void TFinAccountingCheckItemDefMForm::InsertColumn()
{
    // Read before ReadColumns, which moves the cursor to the end. An empty list inserts at 1.
    const int recNo = cdsDefFields->IsEmpty() ? 1 : cdsDefFields->RecNo();
    QList<CheckItemColumn> columns = ReadColumns();
    finance::InsertColumn(columns, m_filterID, recNo);
    // The whole list goes back, because an insertion in the middle also concerns the columns
    // behind it.
    WriteColumns(columns);
    cdsDefFields->SetRecNo(recNo);
    UpdateButtons();
}

// Returns false when there is nothing to delete, the column may not go or the user declines; the
// dataset rows are unchanged in these cases.
bool TFinAccountingCheckItemDefMForm::DeleteColumn()
{
    if (cdsDefFields->IsEmpty())
        return false;
    const int recNo = cdsDefFields->RecNo();
    QList<CheckItemColumn> columns = ReadColumns();
    // Record numbers start at 1 and list indexes at 0, so record 3 is columns[2]. CanDeleteColumn
    // takes the index, while finance::DeleteColumn below takes the record number.
    if (!finance::CanDeleteColumn(columns, recNo - 1))
        return false;
    if (QXUtils::AskQuestion(QStringLiteral("是否删除选择字段？")) != mrOk)
        return false;
    // ReadColumns has moved the cursor away, so the row is found again by its bookmark. This must
    // happen before WriteColumns clears the bookmarks.
    cdsDefFields->GotoBookmark(RowMarks()[std::size_t(recNo - 1)]);
    cdsDefFields->Delete();
    finance::DeleteColumn(columns, recNo);
    WriteColumns(columns);
    // Stays at the same place or moves to the new last row: deleting record 5 of 5 leaves 4 rows
    // and gives 4. With no rows left the result is 1.
    cdsDefFields->SetRecNo(std::min(recNo, std::max(1, cdsDefFields->RecordCount())));
    UpdateButtons();
    return true;
}

// Returns true only after the commit, having also refreshed the owner's lists and closed the form.
// Each failure leaves the form open.
bool TFinAccountingCheckItemDefMForm::Save()
{
    QXDllExport::BeginWait();
    // Undoes the wait state and the disabled grid before the message appears, and returns false so
    // that a check can end with a single return. It is used both before and after the grid is
    // disabled.
    const auto fail = [this](QWidget* editor, const QString& text) {
        tvData->setEnabled(true);
        QXDllExport::EndWait(true);
        if (editor)
            editor->setFocus();
        QXUtils::ShowWarningInfo(text);
        return false;
    };
    for (platform::ui::TextEdit* editor : {edACheckCode, edACheckName})
        if (editor->IsModified() && !editor->PostEditValue())
            return fail(nullptr, QString());
    cdsClass->CheckBrowseMode();
    if (Text(*cdsClass, "ACheckCode").trimmed().isEmpty())
        return fail(edACheckCode, QStringLiteral("必须输入核算项代码！"));
    if (Text(*cdsClass, "ACheckName").trimmed().isEmpty())
        return fail(edACheckName, QStringLiteral("必须输入核算项名称！"));
    QList<CheckItemColumn> columns = ReadColumns();
    // The checks walk the columns in display order.
    QList<CheckItemColumn> byIndex = columns;
    // Sorts a copy, so that columns keeps the row order for numbering and writing. The sort is
    // stable: two columns with the same display number stay in row order.
    std::stable_sort(byIndex.begin(), byIndex.end(),
                     [](const CheckItemColumn& a, const CheckItemColumn& b) { return a.fieldIndex < b.fieldIndex; });
    if (const auto problem = finance::CheckColumns(byIndex)) {
        // The index refers to the sorted copy, so the row is reached through that column's tag. A
        // negative index means the problem belongs to no single row.
        if (problem->index >= 0)
            cdsDefFields->GotoBookmark(RowMarks()[std::size_t(byIndex[problem->index].tag)]);
        return fail(nullptr, problem->message);
    }

    tvData->setEnabled(false);
    try {
        // The new id, the type and its columns share one transaction; an exception leaves the
        // block before Commit is reached.
        QXDllExport::ServerTransaction transaction;
        int typeID = TypeID();
        // A new type swaps its temporary -1 for a real id before the columns are numbered, because
        // they carry that id too.
        if (typeID < 0) {
            typeID = QXDllExport::GetNewEntityID(QStringLiteral("T0102051"), true);
            cdsClass->Edit();
            cdsClass->FieldByName(QStringLiteral("ACheckID")).SetAsInteger(typeID);
            cdsClass->Post();
        }
        finance::NumberColumnsForSave(columns, typeID);
        WriteColumns(columns);
        // The rows of a new type were filtered by -1 and now carry the real id, so the filter has
        // to follow for them to stay visible.
        SetColumnFilter(typeID);
        QXDllExport::ApplyUpdatesChecked(*cdsClass, false);
        QXDllExport::ApplyUpdatesChecked(*cdsDefFields, false);
        transaction.Commit();
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        return fail(nullptr, message);
    }
    // The change logs are folded in only after the commit; a failed save keeps its changes
    // pending.
    cdsClass->MergeChangeLog();
    cdsDefFields->MergeChangeLog();
    tvData->setEnabled(true);
    if (m_ownerTypes) {
        // The owner's filter setting is noted before its data is replaced and put back afterwards,
        // so its view stays filtered, or unfiltered, as it was.
        const bool filtered = m_ownerTypes->Filtered();
        m_ownerTypes->SetData(cdsClass->Data());
        m_ownerTypes->SetFiltered(filtered);
    }
    if (m_ownerColumns) {
        const bool filtered = m_ownerColumns->Filtered();
        m_ownerColumns->SetData(cdsDefFields->Data());
        m_ownerColumns->SetFiltered(filtered);
    }
    QXDllExport::EndWait(true);
    done(mrOk);
    return true;
}
