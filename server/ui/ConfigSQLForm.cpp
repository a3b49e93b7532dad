/*
 * Lets the user browse, filter and edit data provider definitions stored in a database.
 * m_definitions, m_keys and the records of m_list run in parallel: index i in the first two is
 * record i + 1 in the list, and add, save, delete and cancel must keep them in step. A move in the
 * list goes through ListScrolled to ShowDefinition, which fills the controls; saving collects the
 * controls and the tables grid again and writes them. While m_modified is set, reloading, moving
 * and adding are refused. m_loading marks changes made by code, so that handlers do not take them
 * for user input.
 */
#include "server/ui/ConfigSQLForm.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/FieldDefs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"
#include "server/ui/ServerUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;
namespace PD = ProviderDefinitions;

namespace {

QLabel* Caption(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QFont HeaderFont()
{
    QFont f = QXConst::LooksFont();
    f.setPointSize(12);
    f.setBold(true);
    return f;
}

} // namespace

TConfigSQLForm::TConfigSQLForm(platform::sql::Connection& systemDb, QWidget* parent)
    : TQXCustomForm(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_systemDb(systemDb), m_list(std::make_unique<ClientDataSet>(QStringLiteral("cdsList"))),
      m_tables(std::make_unique<ClientDataSet>(QStringLiteral("cdsTables")))
{
    setObjectName(QStringLiteral("ConfigSQLForm"));
    setWindowTitle(QStringLiteral("配置"));
    // The fixed size is used when there is no primary screen or its free width is below 800;
    // otherwise the form fills the free area of the screen.
    QRect area(0, 0, 1100, 720);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        if (screen->availableGeometry().width() >= 800)
            area = screen->availableGeometry();
    setGeometry(area);

    auto* header = new QLabel(QStringLiteral("定义数据供应源"), this);
    header->setObjectName(QStringLiteral("lbHeader"));
    QXFrame::SetTag(header, -101);
    header->setFont(HeaderFont());
    header->setGeometry(8, 4, 400, 28);
    lbCount = new QLabel(PD::CountCaption(0), this);
    lbCount->setObjectName(QStringLiteral("lbCount"));

    lbListTitle = new QLabel(QStringLiteral(" 供应源列表"), this);
    lbListTitle->setObjectName(QStringLiteral("lbListTitle"));
    lbListTitle->setAutoFillBackground(true);
    auto* filterCaption = new QLabel(QStringLiteral("查询 - "), this);
    filterCaption->setObjectName(QStringLiteral("lbFilter"));
    edValue = new QLineEdit(this);
    edValue->setObjectName(QStringLiteral("edValue"));
    ckTable = new QCheckBox(QStringLiteral("语句"), this);
    ckTable->setObjectName(QStringLiteral("ckTable"));
    ckTable->setToolTip(QStringLiteral("在数据查询语句中查找"));
    cbInitValue = new QCheckBox(QStringLiteral("标识"), this);
    cbInitValue->setObjectName(QStringLiteral("cbInitValue"));
    cbInitValue->setToolTip(QStringLiteral("只列出有标识的数据供应源"));

    // LoadDefinitions and AddDefinition append values by position, so their order must follow this
    // field order. Only SqlTag and SqlVer get a grid column; the other fields are just carried.
    m_list->GetFieldDefs().Add(QStringLiteral("SqlTag"), FieldType::WideString, 64);
    m_list->GetFieldDefs().Add(QStringLiteral("SqlVer"), FieldType::WideString, 20);
    m_list->GetFieldDefs().Add(QStringLiteral("InitTag"), FieldType::Boolean);
    m_list->GetFieldDefs().Add(QStringLiteral("DocTag"), FieldType::WideString, 64);
    m_list->GetFieldDefs().Add(QStringLiteral("Remark"), FieldType::WideString, 255);
    m_list->CreateDataSet();
    grdList = new platform::ui::Grid(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    tvList = grdList->CreateView();
    tvList->setObjectName(QStringLiteral("tvList"));
    tvList->SetEditing(false);
    tvList->SetRowSelect(true);
    tvList->SetDataSet(m_list.get());
    tvList->SetNoDataText(QStringLiteral(" "));
    for (const auto& [field, caption, width] : {std::tuple{"SqlTag", "名称", 200}, std::tuple{"SqlVer", "版本", 60}}) {
        platform::ui::GridColumn* c = tvList->CreateColumn(QLatin1String(field));
        c->SetCaption(QString::fromUtf8(caption));
        c->SetWidth(width);
    }

    lbDetail = new QLabel(QStringLiteral(" 供应源 - 无"), this);
    lbDetail->setObjectName(QStringLiteral("lbDetail"));
    lbDetail->setAutoFillBackground(true);
    // textEdited reports typing only, not setText, so filling these editors from ShowDefinition
    // does not count as a change.
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        connect(e, &QLineEdit::textEdited, this, [this] { MarkModified(); });
        return e;
    };
    edTag = edit("edTag");
    edTag->setMaxLength(64);
    // A second connection beside the one made by edit(), so the caption above the details follows
    // the name while it is typed.
    connect(edTag, &QLineEdit::textEdited, this, [this] { UpdateDetailCaption(); });
    edSysTag = edit("edSysTag");
    edSysTag->setMaxLength(8);
    edStoredProcName = edit("edStoredProcName");
    edDocTag = edit("edDocTag");
    edSqlVer = edit("edSqlVer");
    edRemark = edit("edRemark");
    edGroupTag1 = edit("edGroupTag1");
    // clicked is not emitted by setChecked, so here too only the user's own action marks a change.
    const auto check = [this](const char* name, const QString& text) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QLatin1String(name));
        connect(c, &QCheckBox::clicked, this, [this] { MarkModified(); });
        return c;
    };
    cxDBCheckBox1 = check("cxDBCheckBox1", QStringLiteral("标识:"));
    cbStoredProc = check("cbStoredProc", QStringLiteral("过程:"));
    edSqlSelect = new QPlainTextEdit(this);
    edSqlSelect->setObjectName(QStringLiteral("edSqlSelect"));
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSize(QXConst::Looks().FontSize + 1);
    edSqlSelect->setFont(mono);
    QXFrame::SetTag(edSqlSelect, -101);
    // Unlike textEdited, textChanged also fires for setPlainText. Here the m_loading test in
    // MarkModified is what keeps a freshly shown definition unmodified.
    connect(edSqlSelect, &QPlainTextEdit::textChanged, this, [this] { MarkModified(); });

    for (const auto& [name, text] :
         {std::pair{"lbTag", "名称:"}, std::pair{"lbStoredProcName", "过程名:"}, std::pair{"lbDocTag", "凭证标识:"},
          std::pair{"lbSqlVer", "版本:"}, std::pair{"lbRemark", "备注:"}, std::pair{"lbGroupTag1", "分组数据源:"},
          std::pair{"lbSqlSelect", "数据查询语句:"}, std::pair{"lbTables", "提交表清单"}}) {
        QLabel* l = Caption(this, QString::fromUtf8(text));
        l->setObjectName(QLatin1String(name));
    }

    // TablesFromGrid reads these fields by number, 0 for TableName to 4 for UpdateFieldList, and
    // ShowDefinition appends them in the same order. UpdateFieldList has no grid column but must
    // stay in the data set, or saving would lose it.
    m_tables->GetFieldDefs().Add(QStringLiteral("TableName"), FieldType::WideString, 64);
    m_tables->GetFieldDefs().Add(QStringLiteral("UpdateMode"), FieldType::Integer);
    m_tables->GetFieldDefs().Add(QStringLiteral("Description"), FieldType::WideString, 255);
    m_tables->GetFieldDefs().Add(QStringLiteral("KeyFieldList"), FieldType::WideString, 255);
    m_tables->GetFieldDefs().Add(QStringLiteral("UpdateFieldList"), FieldType::WideMemo);
    m_tables->CreateDataSet();
    m_tables->OnNewRecord = [](ClientDataSet& ds) { ds.FieldByName(QStringLiteral("UpdateMode")).SetAsInteger(0); };
    // Row changes mark the definition itself as modified, since the tables are saved together with
    // it. ShowDefinition refills the data set under m_loading, so that does not count.
    m_tables->AfterPost = [this](ClientDataSet&) { MarkModified(); };
    m_tables->AfterDelete = [this](ClientDataSet&) { MarkModified(); };
    grdTables = new platform::ui::Grid(this);
    grdTables->setObjectName(QStringLiteral("grdTables"));
    tvTables = grdTables->CreateView();
    tvTables->setObjectName(QStringLiteral("tvTables"));
    tvTables->SetDataSet(m_tables.get());
    tvTables->SetNoDataText(QStringLiteral(" "));
    for (const auto& [field, caption, width] :
         {std::tuple{"TableName", "表名称", 140}, std::tuple{"UpdateMode", "更新模式", 70},
          std::tuple{"KeyFieldList", "主键字段", 160}, std::tuple{"Description", "说明", 220}}) {
        platform::ui::GridColumn* c = tvTables->CreateColumn(QLatin1String(field));
        c->SetCaption(QString::fromUtf8(caption));
        c->SetWidth(width);
    }

    sbInsert = new TQXSpeedButton(this);
    sbInsert->setObjectName(QStringLiteral("sbInsert"));
    sbInsert->setToolTip(QStringLiteral("添加"));
    sbInsert->SetGlyph(style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16).toImage());
    sbDelete = new TQXSpeedButton(this);
    sbDelete->setObjectName(QStringLiteral("sbDelete"));
    sbDelete->setToolTip(QStringLiteral("删除"));
    sbDelete->SetGlyph(style()->standardIcon(QStyle::SP_TrashIcon).pixmap(16, 16).toImage());
    btnSave = new TQXBitBtn(this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->SetCaption(QStringLiteral("保存"));
    btnCancel = new TQXBitBtn(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消"));

    // Wraps a handler so that no exception leaves it: Qt does not support exceptions passing
    // through its signal and event code. The error is shown and the form stays open.
    const auto guarded = [this](auto work) {
        return [this, work] {
            try {
                work();
            } catch (...) {
                ServerUi::ShowCurrentError();
            }
        };
    };
    connect(sbInsert, &TQXSpeedButton::OnClick, this, guarded([this] { AddDefinition(); }));
    connect(sbDelete, &TQXSpeedButton::OnClick, this, guarded([this] { DeleteDefinition(); }));
    connect(btnSave, &TQXBitBtn::OnClick, this, guarded([this] { SaveDefinition(); }));
    connect(btnCancel, &TQXBitBtn::OnClick, this, guarded([this] { CancelEdits(); }));
    // editingFinished comes on Enter and also on loss of focus, so the modified flag limits
    // reloading to text the user has really changed. It is cleared before the load, because a
    // message box shown there takes the focus and can raise the signal again.
    connect(edValue, &QLineEdit::editingFinished, this, guarded([this] {
                if (edValue->isModified()) {
                    edValue->setModified(false);
                    LoadDefinitions();
                }
            }));
    connect(ckTable, &QCheckBox::clicked, this, guarded([this] { LoadDefinitions(); }));
    connect(cbInitValue, &QCheckBox::clicked, this, guarded([this] { LoadDefinitions(); }));
    // Attached only now, when the detail controls that ListScrolled fills through ShowDefinition
    // exist.
    m_list->AfterScroll = [this](ClientDataSet&) { ListScrolled(); };

    EnsureLooks();
    Relayout();
}

// The data sets are members and are destroyed before the base class deletes the child widgets. The
// views are detached first, so that they do not outlive the data they point to, and the scroll
// handler is removed so that it cannot run on a half-destroyed form.
TConfigSQLForm::~TConfigSQLForm()
{
    m_list->AfterScroll = nullptr;
    tvList->SetDataSet(nullptr);
    tvTables->SetDataSet(nullptr);
}

// Runs the query again with the current filters and shows the first result, or the empty state
// when nothing matches. Nothing is reloaded while there are unsaved changes, since the refill
// would drop them.
void TConfigSQLForm::LoadDefinitions()
{
    if (CheckPendingEdits())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A local object restores the cursor on every way out, including an exception from the query.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // While the rows are replaced, the record number and m_current do not belong together, so
    // ListScrolled has to ignore the moves. ShowDefinition is therefore called explicitly at the
    // end.
    m_loading = true;
    m_definitions = PD::LoadDefinitions(m_systemDb, edValue->text(), ckTable->isChecked(), cbInitValue->isChecked());
    m_keys.clear();
    m_list->DisableControls();
    m_list->EmptyDataSet();
    for (const PD::Definition& d : m_definitions) {
        // The key is kept apart from the definition because the user may edit SysTag and SqlTag;
        // saving and deleting need the values under which the definition is stored.
        m_keys.append(PD::Key{d.SysTag, d.SqlTag});
        m_list->AppendRecord({Variant(d.SqlTag), Variant(d.SqlVer), Variant(d.InitTag), Variant(d.DocTag), Variant(d.Remark)});
    }
    m_list->MergeChangeLog();
    m_list->First();
    m_list->EnableControls();
    m_loading = false;
    lbCount->setText(PD::CountCaption(int(m_definitions.size())));
    ShowDefinition(m_definitions.isEmpty() ? -1 : 0);
}

// Fills the detail side from m_definitions and drops whatever the controls held, so callers must
// settle unsaved edits first. An index of -1 means no definition: a default one blanks the
// controls and they are disabled.
void TConfigSQLForm::ShowDefinition(int index)
{
    m_loading = true;
    m_current = index;
    const PD::Definition d = index >= 0 ? m_definitions.at(index) : PD::Definition{};
    edTag->setText(d.SqlTag);
    edSysTag->setText(d.SysTag);
    cxDBCheckBox1->setChecked(d.InitTag);
    cbStoredProc->setChecked(d.StoredProc);
    edStoredProcName->setText(d.StoredProcName);
    edDocTag->setText(d.DocTag);
    edSqlVer->setText(d.SqlVer);
    edRemark->setText(d.Remark);
    edGroupTag1->setText(d.GroupTag1);
    edSqlSelect->setPlainText(d.SqlSelect);
    m_tables->DisableControls();
    m_tables->EmptyDataSet();
    // A definition never saved has no key and so no stored tables to read. For the others the
    // tables are fetched on each call and are not cached in m_definitions.
    if (index >= 0 && m_keys.at(index)) {
        for (const PD::UpdateTable& t : PD::LoadUpdateTables(m_systemDb, *m_keys.at(index)))
            m_tables->AppendRecord({Variant(t.TableName), Variant(t.UpdateMode), Variant(t.Description),
                                    Variant(t.KeyFieldList), Variant(t.UpdateFieldList)});
    }
    m_tables->MergeChangeLog();
    m_tables->First();
    m_tables->EnableControls();
    for (QWidget* w : std::initializer_list<QWidget*>{edTag, edSysTag, cxDBCheckBox1, cbStoredProc, edStoredProcName, edDocTag,
                                                      edSqlVer, edRemark, edGroupTag1, edSqlSelect, grdTables, btnSave,
                                                      btnCancel, sbDelete})
        w->setEnabled(index >= 0);
    // Cleared only after the controls and the grid are filled, so the form starts from an
    // unmodified state; m_loading is released last.
    m_modified = false;
    m_loading = false;
    UpdateDetailCaption();
}

// Uses the text in the editor, not the stored definition, so an unsaved new name shows at once.
void TConfigSQLForm::UpdateDetailCaption()
{
    lbDetail->setText(m_current < 0 ? QStringLiteral(" 供应源 - 无") : PD::DetailCaption(edTag->text().trimmed()));
}

void TConfigSQLForm::MarkModified()
{
    if (!m_loading && m_current >= 0)
        m_modified = true;
}

// Reacts to the user's moves in the list. If the record is already the current one nothing is
// loaded, which would otherwise throw away edits in the controls.
void TConfigSQLForm::ListScrolled()
{
    if (m_loading)
        return;
    const int index = m_list->RecNo() - 1;
    if (index == m_current)
        return;
    if (CheckPendingEdits()) {
        // The definition with changes stays the current one.
        m_loading = true;
        // With m_current at 2, a click on the fifth row gives index 4; if changes are pending, the
        // list goes back to record 3. m_loading keeps this SetRecNo from entering the handler
        // again.
        m_list->SetRecNo(m_current + 1);
        m_loading = false;
        return;
    }
    ShowDefinition(index);
}

// Returns true when the caller must stop, after telling the user to save or cancel. The grid row
// being edited is settled before the flag is tested, because a post at that point sets m_modified
// through AfterPost.
bool TConfigSQLForm::CheckPendingEdits()
{
    m_tables->CheckBrowseMode();
    if (!m_modified)
        return false;
    edTag->setFocus();
    QXUtils::ShowInformation(QStringLiteral("数据供应源已经修改需要保存或取消！"));
    return true;
}

// Adds an empty definition at the end of all three lists, in memory only. With three definitions
// present, the new one gets index 3 and record 4. Its empty key marks it as never saved, which
// SaveDefinition, DeleteDefinition and CancelEdits rely on.
void TConfigSQLForm::AddDefinition()
{
    if (CheckPendingEdits())
        return;
    m_definitions.append(PD::Definition{});
    m_keys.append(std::nullopt);
    m_loading = true;
    m_list->AppendRecord({Variant(QString()), Variant(PD::Definition{}.SqlVer), Variant(false), Variant(QString()),
                          Variant(QString())});
    m_list->Last();
    m_loading = false;
    ShowDefinition(int(m_definitions.size()) - 1);
    // Must follow ShowDefinition, which clears the flag.
    m_modified = true;   // a definition never saved counts as a change
    edTag->setFocus();
}

// Needs a current definition, as m_current is used as an index without a test. Names and tags are
// trimmed, while the remark and the SQL text are taken exactly as typed.
PD::Definition TConfigSQLForm::DefinitionFromControls() const
{
    PD::Definition d = m_definitions.at(m_current);   // the columns the editor does not show stay
    d.SqlTag = edTag->text().trimmed();
    d.SysTag = edSysTag->text().trimmed();
    d.InitTag = cxDBCheckBox1->isChecked();
    d.StoredProc = cbStoredProc->isChecked();
    d.StoredProcName = edStoredProcName->text().trimmed();
    d.DocTag = edDocTag->text().trimmed();
    d.SqlVer = edSqlVer->text().trimmed();
    d.Remark = edRemark->text();
    d.GroupTag1 = edGroupTag1->text().trimmed();
    d.SqlSelect = edSqlSelect->toPlainText();
    return d;
}

// Reads by row and field number instead of moving the cursor, so the row selected in the grid
// stays selected. An edit still open must be settled before the call, as SaveDefinition does with
// CheckBrowseMode.
QList<PD::UpdateTable> TConfigSQLForm::TablesFromGrid() const
{
    QList<PD::UpdateTable> tables;
    for (int row = 0; row < m_tables->RecordCount(); ++row) {
        PD::UpdateTable t;
        t.TableName = m_tables->ValueAt(row, 0).ToString().trimmed();
        t.UpdateMode = m_tables->ValueAt(row, 1).ToInt();
        t.Description = m_tables->ValueAt(row, 2).ToString();
        t.KeyFieldList = m_tables->ValueAt(row, 3).ToString().trimmed();
        t.UpdateFieldList = m_tables->ValueAt(row, 4).ToString().trimmed();
        tables.append(t);
    }
    return tables;
}

// Copies an already updated entry of m_definitions into its list record. The list is not queried
// again, so a saved definition stays visible even if it no longer matches the filter.
void TConfigSQLForm::FillListRow(int index)
{
    const PD::Definition& d = m_definitions.at(index);
    m_loading = true;
    m_list->SetRecNo(index + 1);
    m_list->Edit();
    m_list->FieldByName(QStringLiteral("SqlTag")).SetAsString(d.SqlTag);
    m_list->FieldByName(QStringLiteral("SqlVer")).SetAsString(d.SqlVer);
    m_list->FieldByName(QStringLiteral("InitTag")).SetAsBoolean(d.InitTag);
    m_list->FieldByName(QStringLiteral("DocTag")).SetAsString(d.DocTag);
    m_list->FieldByName(QStringLiteral("Remark")).SetAsString(d.Remark);
    m_list->Post();
    m_list->MergeChangeLog();
    m_loading = false;
}

// Returns true only when the definition was stored; AskToClose uses this to decide whether the
// form may close. A database error is shown here and leaves the lists, the controls and m_modified
// as they were, so the user can correct the input and try again.
bool TConfigSQLForm::SaveDefinition()
{
    if (m_current < 0)
        return false;
    m_tables->CheckBrowseMode();
    const PD::Definition d = DefinitionFromControls();
    const QList<PD::UpdateTable> tables = TablesFromGrid();
    try {
        // The cursor is restored when the try block is left, thus before the handler below shows
        // its message.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        // The old key goes along with the new values, so a changed SysTag or SqlTag still leads to
        // the stored definition; an empty key stands for a new one.
        PD::SaveDefinition(m_systemDb, m_keys.at(m_current), d, tables);
    } catch (...) {
        ServerUi::ShowCurrentError();
        return false;
    }
    // The copies in memory change only after the database call has succeeded. The new key must
    // replace the old one, or the next save would look for the former name.
    m_definitions[m_current] = d;
    m_keys[m_current] = PD::Key{d.SysTag, d.SqlTag};
    FillListRow(m_current);
    // Shows the trimmed values, reads the tables back from the database and clears m_modified.
    ShowDefinition(m_current);
    return true;
}

// Asks first, then deletes in the database and only after that in the three lists, so a failed
// delete leaves everything in place.
void TConfigSQLForm::DeleteDefinition()
{
    m_tables->CheckBrowseMode();
    if (m_current < 0)
        return;
    const QString tag = edTag->text().trimmed();
    if (QXUtils::AskQuestion(QStringLiteral("删除数据供应源 ") + tag + QStringLiteral(" ？")) != 1)
        return;
    // Without a key there is nothing in the database, and the definition is removed from the lists
    // alone.
    if (const std::optional<PD::Key> key = m_keys.at(m_current)) {
        try {
            PD::DeleteDefinition(m_systemDb, *key);
        } catch (...) {
            ServerUi::ShowCurrentError();
            return;
        }
    }
    const int index = m_current;
    m_definitions.removeAt(index);
    m_keys.removeAt(index);
    m_loading = true;
    m_list->SetRecNo(index + 1);
    m_list->Delete();
    m_list->MergeChangeLog();
    m_loading = false;
    lbCount->setText(PD::CountCaption(int(m_definitions.size())));
    // The following definition takes over the index; after the last one the new last is shown. Of
    // five, deleting index 1 shows the former index 2, while deleting index 4 gives min(4, 3) = 3.
    ShowDefinition(m_definitions.isEmpty() ? -1 : std::min(index, int(m_definitions.size()) - 1));
    if (m_current >= 0) {
        // Moves the list to the record ShowDefinition has just shown; the flag prevents a second
        // load.
        m_loading = true;
        m_list->SetRecNo(m_current + 1);
        m_loading = false;
    }
    edTag->setFocus();
}

// Drops the open grid row instead of posting it, then goes back to the last loaded or saved state.
// For a stored definition that means filling the controls from m_definitions, which edits do not
// touch until a save succeeds.
void TConfigSQLForm::CancelEdits()
{
    m_tables->Cancel();
    if (m_current < 0)
        return;
    if (!m_keys.at(m_current)) {
        // A definition never saved goes with its changes.
        const int index = m_current;
        m_definitions.removeAt(index);
        m_keys.removeAt(index);
        m_loading = true;
        m_list->SetRecNo(index + 1);
        m_list->Delete();
        m_list->MergeChangeLog();
        m_loading = false;
        // Shows a neighbour by the same rule as DeleteDefinition: the entry now at this index, or
        // the last one.
        ShowDefinition(m_definitions.isEmpty() ? -1 : std::min(index, int(m_definitions.size()) - 1));
        if (m_current >= 0) {
            m_loading = true;
            m_list->SetRecNo(m_current + 1);
            m_loading = false;
        }
        return;
    }
    ShowDefinition(m_current);
}

// Returns true when the form may close. Choosing yes closes only if the save succeeds, no discards
// the changes, and any other answer keeps the form open with the edits intact.
bool TConfigSQLForm::AskToClose()
{
    m_tables->CheckBrowseMode();
    if (!m_modified)
        return true;
    switch (QXUtils::AskSave(QStringLiteral("数据供应源 ") + edTag->text().trimmed() + QStringLiteral(" 已经修改，是否保存？"))) {
    case 6:   // yes
        return SaveDefinition();
    case 7:   // no
        CancelEdits();
        return true;
    default:
        return false;
    }
}

void TConfigSQLForm::closeEvent(QCloseEvent* event)
{
    if (AskToClose())
        event->accept();
    else
        event->ignore();
}

// This way of leaving asks the same question as closeEvent, so neither can skip unsaved changes.
void TConfigSQLForm::reject()
{
    if (AskToClose())
        done(2);
}

// Places every control from the current width and height, as the form uses no layout objects.
// Several labels are found by object name and used without a null test, so a name changed in the
// constructor must be changed here too.
void TConfigSQLForm::Relayout()
{
    const int w = width();
    const int h = height();
    // A third of the width, at most 320: a width of 900 gives 300, a width of 1100 gives 320.
    const int listWidth = std::min(320, w / 3);
    findChild<QLabel*>(QStringLiteral("lbHeader"))->setGeometry(8, 4, 300, 28);
    lbCount->setGeometry(w - 220, 8, 210, 20);
    lbListTitle->setGeometry(0, 36, listWidth, 24);
    findChild<QLabel*>(QStringLiteral("lbFilter"))->setGeometry(4, 64, 44, 24);
    edValue->setGeometry(48, 64, listWidth - 170, 24);
    ckTable->setGeometry(listWidth - 116, 64, 58, 24);
    cbInitValue->setGeometry(listWidth - 58, 64, 58, 24);
    grdList->setGeometry(0, 92, listWidth, h - 92);

    const int x = listWidth + 6;
    const int dw = w - x - 6;
    lbDetail->setGeometry(x - 6, 36, w - x + 6, 24);
    sbInsert->setGeometry(w - 64, 36, 28, 24);
    sbDelete->setGeometry(w - 34, 36, 28, 24);
    // Puts a caption and its editor into one of two columns. At a width of 1100, x is 326 and dw
    // is 768, so column 1 starts at 326 + 384 = 710 and its editor at 798.
    const auto row = [&](const char* label, QWidget* editor, int col, int y, int editorWidth) {
        const int cx = x + col * (dw / 2);
        if (label)
            findChild<QLabel*>(QLatin1String(label))->setGeometry(cx, y, 84, 24);
        editor->setGeometry(cx + 88, y, editorWidth, 24);
    };
    const int half = dw / 2 - 96;
    // The name editor is 70 narrower than half to leave room for edSysTag on the same line. At a
    // width of 1100, half is 288: the name ends at 326 + 88 + 218 = 632 and edSysTag starts at
    // 636.
    row("lbTag", edTag, 0, 66, half - 70);
    edSysTag->setGeometry(x + 88 + half - 66, 66, 62, 24);
    cxDBCheckBox1->setGeometry(x + dw / 2 + 8, 66, 80, 24);
    cbStoredProc->setGeometry(x + dw / 2 + 96, 66, 80, 24);
    row("lbStoredProcName", edStoredProcName, 0, 96, half);
    row("lbDocTag", edDocTag, 1, 96, half);
    row("lbSqlVer", edSqlVer, 0, 126, half);
    row("lbGroupTag1", edGroupTag1, 1, 126, half);
    row("lbRemark", edRemark, 0, 156, dw - 96);
    findChild<QLabel*>(QStringLiteral("lbSqlSelect"))->setGeometry(x, 186, 120, 22);
    findChild<QLabel*>(QStringLiteral("lbSqlSelect"))->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QXConst::LookSettings& looks = QXConst::Looks();
    // Room for the grid header and five data rows, following the row heights of the current looks.
    const int tablesHeight = looks.GridHeaderHeight + 5 * looks.GridDataRowHeight + 6;
    const int bottom = h - 40;
    // The SQL editor takes the height left between the fields and the tables, but at least 60. At
    // a height of 720, bottom is 680 and the editor gets 440 less tablesHeight.
    edSqlSelect->setGeometry(x, 210, dw, std::max(60, bottom - 210 - tablesHeight - 30));
    findChild<QLabel*>(QStringLiteral("lbTables"))->setGeometry(x, bottom - tablesHeight - 26, 120, 22);
    findChild<QLabel*>(QStringLiteral("lbTables"))->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grdTables->setGeometry(x, bottom - tablesHeight - 2, dw, tablesHeight);
    btnSave->setGeometry(w - 200, h - 34, 90, 28);
    btnCancel->setGeometry(w - 100, h - 34, 90, 28);
}

void TConfigSQLForm::resizeEvent(QResizeEvent* event)
{
    TQXCustomForm::resizeEvent(event);
    Relayout();
}
