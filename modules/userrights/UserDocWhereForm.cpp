/*
 * Edits the access condition of one data object as grid rows of field, relation and value, and
 * turns them into a packet, an SQL condition and a description. SetDataObject comes first: it
 * fills the field list, the type map behind the value menu and the row-less structure that Confirm
 * composes against. LoadConditions then replaces the rows with a saved packet and pads them to the
 * height of the grid. Confirm posts the pending edit, packs the rows, lets
 * AccessCondition::Compose build the texts and stores the results only when nothing failed.
 * LoadConditions, the grid and Confirm share m_rows as their working copy.
 */
#include "modules/userrights/UserDocWhereForm.h"

#include "modules/userrights/DialogButtons.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/core/ErrorText.h"

#include "controls/AccessCondition.h"
#include "controls/forms/QXFrameSettings.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCursor>
#include <QDebug>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QToolButton>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

namespace {

using platform::sql::QuotedLiteral;
using platform::MessageOf;

// The parameters the value list offers, in their order: kind 1 integer
// fields, 2 GUID fields, 0 text fields.
struct Offered {
    const char* name;
    int kind;
};
// The names are UTF-8 bytes, so OfferedValues reads them with fromUtf8. The menu text goes into
// the condition row as it stands.
constexpr Offered OfferedParameters[] = {{"[#职员ID#]", 1}, {"[#部门ID#]", 1}, {"[#用户ID#]", 2}, {"[#权限码#]", 0},
                                         {"[#职员号#]", 0}, {"[#部门号#]", 0}, {"[#仓库代码#]", 0}};

// Maps a number from AccessCondition::TypeNumber to the kinds of OfferedParameters. Type 3, for
// example, gives kind 1, so the value menu shows [#职员ID#] and [#部门ID#].
int KindOfType(int type)
{
    if (type == 1 || type == 23 || type == 24)
        return 0;
    if (type >= 2 && type <= 4)
        return 1;
    if (type == 35)
        return 2;
    // No parameter has kind -1, so a field of another type, or the 0 that TypeOf gives for an
    // unknown field, gets no menu.
    return -1;
}

// Leaves the dataset open, empty and with these four columns, whatever it held before. The column
// order is a contract: RowsPacket and Confirm read FieldName, IFValue and Value by the positions
// 1, 2 and 3, so a new column belongs at the end.
void DefineRows(ClientDataSet& rows)
{
    rows.Close();
    rows.GetFieldDefs().Clear();
    rows.GetFieldDefs().Add(QStringLiteral("ColIndex"), FieldType::Integer);
    rows.GetFieldDefs().Add(QStringLiteral("FieldName"), FieldType::WideString, 32);
    rows.GetFieldDefs().Add(QStringLiteral("IFValue"), FieldType::WideString, 16);
    rows.GetFieldDefs().Add(QStringLiteral("Value"), FieldType::WideString, 512);
    rows.CreateDataSet();
}

} // namespace

TDefUDocWhereForm::TDefUDocWhereForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("DefUDocWhereForm"));
    setWindowTitle(QStringLiteral("访问控制"));
    setWindowState(Qt::WindowMaximized);
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);
    m_object = new QLabel(QStringLiteral("控制对象:"), this);
    m_object->setObjectName(QStringLiteral("lbObject"));
    QFont bold = m_object->font();
    bold.setBold(true);
    m_object->setFont(bold);
    layout->addWidget(m_object);
    auto* grid = new platform::ui::Grid(this);
    m_grid = grid;
    grid->setObjectName(QStringLiteral("grdRows"));
    layout->addWidget(grid, 1);
    auto* buttons = new QHBoxLayout;
    for (const auto& [text, name] :
         {std::pair{"清除控制项", "btnClear"}, std::pair{"确认", "btnOK"}, std::pair{"取消", "btnCancel"}}) {
        DialogButtons::Add(this, buttons, QString::fromUtf8(text), name);
        // The stretch after the clear button pushes the confirm and cancel buttons to the far
        // side.
        if (qstrcmp(name, "btnClear") == 0)
            buttons->addStretch(1);
    }
    layout->addLayout(buttons);
    connect(Button("btnClear"), &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { ClearRows(); }); });
    // Confirm reports bad conditions by throwing, and Qt does not support an exception leaving a
    // slot, so the call goes through ListFormBars::Run.
    connect(Button("btnOK"), &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { Confirm(); }); });
    connect(Button("btnCancel"), &QToolButton::clicked, this, &QDialog::reject);

    m_rows = CreateClientDataSet(QStringLiteral("cdsRows"));
    DefineRows(*m_rows);
    m_catalogue = CreateClientDataSet(QStringLiteral("cdsCatalogue"));
    m_catalogue->SetProviderName(QStringLiteral("ENV_EnvDataObject"));
    // Has no provider yet: SetDataObject gives it the name of the data object itself, while the
    // catalogue keeps its fixed provider and changes only its WHERE text.
    m_structure = CreateClientDataSet(QStringLiteral("cdsStructure"));
    // Only these two datasets read from the server; the condition rows and the relation list are
    // built in memory.
    for (ClientDataSet* ds : {m_catalogue, m_structure})
        ds->SetRemoteServer(QXDllExport::ShellConnection);
    m_relations = CreateClientDataSet(QStringLiteral("cdsRelations"));
    m_relations->GetFieldDefs().Add(QStringLiteral("IFValue"), FieldType::WideString, 16);
    m_relations->GetFieldDefs().Add(QStringLiteral("IFText"), FieldType::WideString, 16);
    m_relations->CreateDataSet();
    for (const auto& [value, text] : AccessCondition::Relations()) {
        m_relations->Append();
        m_relations->FieldByName(QStringLiteral("IFValue")).SetAsString(value);
        m_relations->FieldByName(QStringLiteral("IFText")).SetAsString(text);
        m_relations->Post();
    }
    // Makes the appended relations the base data of the list, with no pending changes left.
    m_relations->MergeChangeLog();

    m_view = grid->CreateView();
    m_view->setObjectName(QStringLiteral("tvRows"));
    m_view->SetDataSet(m_rows);
    m_view->SetEditing(true);
    platform::ui::GridColumn* index = m_view->CreateColumn(QStringLiteral("ColIndex"));
    index->setObjectName(QStringLiteral("colColIndex"));
    index->SetCaption(QStringLiteral("序"));
    // The user doesn't see the row number, but it is stored in the packet.
    index->SetVisible(false);
    platform::ui::GridColumn* field = m_view->CreateColumn(QStringLiteral("FieldName"));
    field->setObjectName(QStringLiteral("colFieldName"));
    field->SetCaption(QStringLiteral("控制项"));
    field->SetWidth(200);
    field->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    {
        platform::ui::EditorProperties p = field->Properties();
        p.listDataSet = m_catalogue;
        // The row stores ColumnName while the user sees Caption. The type map, the packet and
        // Compose all work with the column name, so a caption must not end up in the row.
        p.keyFieldNames = QStringLiteral("ColumnName");
        p.listFieldNames = QStringLiteral("Caption");
        p.listStyle = platform::ui::ListStyle::FixedList;
        p.showListHeader = false;
        p.immediatePost = true;
        field->SetProperties(p);
    }
    platform::ui::GridColumn* relation = m_view->CreateColumn(QStringLiteral("IFValue"));
    relation->setObjectName(QStringLiteral("colIFValue"));
    relation->SetCaption(QStringLiteral("控制关系"));
    relation->SetWidth(110);
    relation->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    {
        platform::ui::EditorProperties p = relation->Properties();
        p.listDataSet = m_relations;
        p.keyFieldNames = QStringLiteral("IFValue");
        p.listFieldNames = QStringLiteral("IFText");
        p.listStyle = platform::ui::ListStyle::FixedList;
        p.showListHeader = false;
        p.dropDownRows = 9;
        p.immediatePost = true;
        relation->SetProperties(p);
    }
    platform::ui::GridColumn* value = m_view->CreateColumn(QStringLiteral("Value"));
    value->setObjectName(QStringLiteral("colValue"));
    value->SetCaption(QStringLiteral("控制值"));
    value->SetWidth(320);
    value->SetEditorKind(platform::ui::EditorKind::Button);
    {
        platform::ui::EditorProperties p = value->Properties();
        p.buttons = {platform::ui::EditButtonDesc{platform::ui::EditButtonKind::Down, {}, {}}};
        value->SetProperties(p);
    }
    connect(value, &platform::ui::GridColumn::ButtonClick, this, [this](int) {
        // Asked again at each click, because the offer depends on the field chosen in the current
        // row.
        const QStringList offered = OfferedValues();
        if (offered.isEmpty())
            return;
        QMenu menu(this);
        for (const QString& name : offered)
            menu.addAction(name);
        // exec blocks until the menu closes, so a local menu is enough. It returns null when the
        // menu is dismissed, and the row then stays as it was.
        if (QAction* chosen = menu.exec(QCursor::pos())) {
            m_rows->Edit();
            // The chosen parameter replaces the whole value. The row stays in edit state here;
            // CheckBrowseMode in Confirm or ClearRows posts it if nothing did so earlier.
            m_rows->FieldByName(QStringLiteral("Value")).SetAsString(chosen->text());
        }
    });
}

TDefUDocWhereForm::~TDefUDocWhereForm() = default;

// Finds a button by the object name the constructor gave it; an unknown name gives null.
QToolButton* TDefUDocWhereForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

void TDefUDocWhereForm::SetObjectName(const QString& name)
{
    m_object->setText(QStringLiteral("控制对象:") + name);
}

// Trims and lowers the name to match the keys of m_types. An unknown field gives 0, which
// KindOfType turns into -1.
int TDefUDocWhereForm::TypeOf(const QString& fieldName) const
{
    return m_types.value(fieldName.trimmed().toLower(), 0);
}

// Loads the offered fields and the field types of one data object. Confirm and OfferedValues rely
// on what it leaves in m_structure and m_types.
void TDefUDocWhereForm::SetDataObject(const QString& providerName)
{
    const QString name = providerName.trimmed();
    // The name is stored before the catalogue opens, so the name alone does not prove a finished
    // load. With the Active test, a catalogue that failed to open is tried again under the same
    // name.
    if (name == m_dataObject && m_catalogue->Active())
        return;
    m_dataObject = name;
    m_catalogue->Close();
    // Only columns flagged for finding or for row control are offered, and Index sets their order
    // in the drop-down list.
    m_catalogue->SetCommandText(QStringLiteral("WHERE DataObject = ") + QuotedLiteral(name) +
                                QStringLiteral(" AND (FindTag = 1 OR RowCtrl = 1) AND ShowNo = '0' ORDER BY Index"));
    m_catalogue->Open();
    // The structure: the provider's fields and no rows.
    m_structure->Close();
    m_structure->SetProviderName(name);
    m_structure->SetCommandText(QStringLiteral("WHERE 1=-1"));
    m_structure->Open();
    // Without this, fields of the previous object would still count as known and get a value menu.
    m_types.clear();
    for (int i = 0; i < m_structure->FieldCount(); ++i) {
        const platform::Field& f = m_structure->Fields(i);
        m_types.insert(f.FieldName().toLower(), AccessCondition::TypeNumber(f.DataType()));
    }
    // An empty catalogue would leave the field list with nothing to choose. This has to follow the
    // opening of the structure, which SeedCatalogue walks through.
    if (m_catalogue->IsEmpty())
        SeedCatalogue();
}

// Inserts a catalogue row for every field of the structure that the data
// object's view "0" lacks (RowCtrl set, so they are offered again), then
// reads the catalogue again. When that still gives nothing (the rows exist
// unflagged, or the send failed) the builder offers the structure's fields
// from rows of its own.
void TDefUDocWhereForm::SeedCatalogue()
{
    try {
        ClientDataSet all;
        all.SetRemoteServer(QXDllExport::ShellConnection);
        all.SetProviderName(QStringLiteral("ENV_EnvDataObject"));
        // Unlike the query in SetDataObject, this one ignores the flags, so unflagged rows are
        // seen too and are not inserted a second time.
        all.SetCommandText(QStringLiteral("WHERE DataObject = ") + QuotedLiteral(m_dataObject) + QStringLiteral(" AND ShowNo = '0'"));
        all.Open();
        QSet<QString> present;
        for (all.First(); !all.Eof(); all.Next())
            present.insert(all.FieldByName(QStringLiteral("ColumnName")).AsString().toLower());
        bool added = false;
        for (int i = 0; i < m_structure->FieldCount(); ++i) {
            const platform::Field& f = m_structure->Fields(i);
            // Compared in lower case: with a structure of ID and Name and a catalogue row "id",
            // only Name is added.
            if (present.contains(f.FieldName().toLower()))
                continue;
            all.Append();
            all.FieldByName(QStringLiteral("DataObject")).SetAsString(m_dataObject);
            all.FieldByName(QStringLiteral("ShowNo")).SetAsString(QStringLiteral("0"));
            all.FieldByName(QStringLiteral("ColumnName")).SetAsString(f.FieldName());
            // The position in the structure becomes Index, the order in which the catalogue is
            // later read.
            all.FieldByName(QStringLiteral("Index")).SetAsInteger(i);
            all.FieldByName(QStringLiteral("DataType")).SetAsString(QString::number(AccessCondition::TypeNumber(f.DataType())));
            all.FieldByName(QStringLiteral("Caption")).SetAsString(f.DisplayName());
            all.FieldByName(QStringLiteral("RowCtrl")).SetAsBoolean(true);
            all.Post();
            added = true;
        }
        if (added) {
            all.MergeChangeLog();
            // The packet carries the rows read above as well as the added ones.
            QXDllExport::ShellConnection->Call(QStringLiteral("UpdatesDataObject"), {Variant(all.XMLData())});
        }
        // Reopens with the command text set by SetDataObject, so the new rows come in through the
        // same filter.
        m_catalogue->Close();
        m_catalogue->Open();
    } catch (const std::exception& e) {
        // Seeding is optional: a failure is only logged, and the code below supplies the fields
        // locally.
        qInfo().noquote() << "access builder: the catalogue of" << m_dataObject << "was not seeded:" << MessageOf(e);
    }
    if (m_catalogue->Active() && !m_catalogue->IsEmpty())
        return;
    // The failure may have struck between Close and Open. This second attempt is outside the try
    // block, so an error here reaches the caller of SetDataObject.
    if (!m_catalogue->Active())
        m_catalogue->Open();
    for (int i = 0; i < m_structure->FieldCount(); ++i) {
        const platform::Field& f = m_structure->Fields(i);
        m_catalogue->Append();
        m_catalogue->FieldByName(QStringLiteral("DataObject")).SetAsString(m_dataObject);
        m_catalogue->FieldByName(QStringLiteral("ColumnName")).SetAsString(f.FieldName());
        m_catalogue->FieldByName(QStringLiteral("Caption")).SetAsString(f.DisplayName());
        m_catalogue->Post();
    }
    // These stand-by rows serve the drop-down list only; after the merge they are not pending
    // changes.
    m_catalogue->MergeChangeLog();
}

// Counts the rows needed to fill the grid, a partly visible last row included. With a row height
// of 20 and 205 pixels left, 10 whole rows and a rest of 5 give 11; with 200 pixels it is 10. The
// result is at least 1, even for a grid lower than its header.
int TDefUDocWhereForm::RowCapacity() const
{
    // Hidden (before its first show) the dialog lays itself out at its size.
    if (!isVisible())
        if (QLayout* l = layout())
            l->setGeometry(QRect(QPoint(0, 0), size()));
    // Keeps the division below from dividing by zero.
    const int rowHeight = std::max(1, QXFrame::CGridDataRowHeight);
    const int height = std::max(0, m_grid->height() - QXFrame::CGridHeaderHeight - 4);
    const int whole = height / rowHeight;
    return std::max(1, height % rowHeight ? whole + 1 : whole);
}

// Empties the row set and attaches its rules again. The order matters: the old handlers go before
// the rebuild, and the field handler comes after it because DefineRows creates the fields anew.
void TDefUDocWhereForm::CreateRows()
{
    m_rows->OnNewRecord = nullptr;
    m_rows->BeforePost = nullptr;
    DefineRows(*m_rows);
    // A field chosen in a row without a relation takes "="; a row without a
    // field keeps no relation and no value.
    m_rows->FieldByName(QStringLiteral("FieldName")).OnChange = [this](platform::Field& f) {
        // An emptied field must not get a relation, and ClearRows raises m_clearing while it
        // empties the rows.
        if (m_clearing || f.AsString().isEmpty())
            return;
        platform::Field& relation = m_rows->FieldByName(QStringLiteral("IFValue"));
        // Only an empty relation is filled, so changing the field of a finished row keeps the
        // relation already chosen.
        if (relation.AsString().isEmpty())
            relation.SetAsString(QStringLiteral("="));
    };
    m_rows->BeforePost = [](ClientDataSet& ds) {
        // A name of blanks alone counts as no field. Padding rows pass through here as well and
        // keep just their number.
        if (ds.FieldByName(QStringLiteral("FieldName")).AsString().trimmed().isEmpty()) {
            for (const char* name : {"IFValue", "Value"})
                if (!ds.FieldByName(QLatin1String(name)).IsNull())
                    ds.FieldByName(QLatin1String(name)).Clear();
        }
    };
}

// Appends empty rows until there are count of them. It never removes any, so a smaller count
// leaves the rows alone.
void TDefUDocWhereForm::PadRows(int count)
{
    while (m_rows->RecordCount() < count) {
        m_rows->Append();
        m_rows->FieldByName(QStringLiteral("ColIndex")).SetAsInteger(m_rows->RecordCount() + 1);
        m_rows->Post();
    }
}

// Starts a new edit: the results of an earlier Confirm are dropped and the rows replaced. A packet
// that RowsOfPacket cannot read gives an empty grid and no error.
void TDefUDocWhereForm::LoadConditions(const QString& xml)
{
    m_xml.clear();
    m_whereSQL.clear();
    m_whereDesc.clear();
    const int capacity = RowCapacity();
    CreateRows();
    m_rows->DisableControls();
    const std::optional<QList<AccessCondition::Row>> rows = AccessCondition::RowsOfPacket(xml);
    for (const AccessCondition::Row& row : rows.value_or(QList<AccessCondition::Row>{})) {
        if (m_rows->RecordCount() >= capacity)
            break;   // saved on a taller screen: cut from the end
        m_rows->Append();
        m_rows->FieldByName(QStringLiteral("ColIndex")).SetAsInteger(m_rows->RecordCount() + 1);
        // Setting the field makes its handler put "=" into the empty relation, and the next line
        // overwrites that with the saved relation. In this order a relation saved empty stays
        // empty; the other way round it would turn into "=".
        m_rows->FieldByName(QStringLiteral("FieldName")).SetAsString(row.fieldName);
        m_rows->FieldByName(QStringLiteral("IFValue")).SetAsString(row.relation);
        m_rows->FieldByName(QStringLiteral("Value")).SetAsString(row.value);
        m_rows->Post();
    }
    PadRows(capacity);
    m_rows->MergeChangeLog();
    // Appending left the last row current; editing should start at the top.
    m_rows->First();
    m_rows->EnableControls();
}

void TDefUDocWhereForm::showEvent(QShowEvent* event)
{
    TEditDialogForm::showEvent(event);
    if (m_rows->Active()) {
        // LoadConditions may have measured the dialog while it was hidden and smaller. Now the
        // real height is known, so the missing rows are added below the loaded ones.
        PadRows(RowCapacity());
        m_rows->MergeChangeLog();
        m_rows->First();
    }
    m_view->setFocus();
}

// The rows up to the last one that names a field: their positions stay,
// the empty rows the grid adds below them are not kept.
QString TDefUDocWhereForm::RowsPacket() const
{
    ClientDataSet kept;
    DefineRows(kept);
    // Stays -1 when no row names a field, and the packet then has columns but no rows. With fields
    // in rows 1 and 4 it becomes 3, and four rows are written, the second and third without a
    // field.
    int last = -1;
    for (int i = 0; i < m_rows->RecordCount(); ++i)
        if (!m_rows->ValueAt(i, 1).IsEmpty() && !m_rows->ValueAt(i, 1).ToString().trimmed().isEmpty())
            last = i;
    for (int i = 0; i <= last; ++i) {
        kept.Append();
        kept.FieldByName(QStringLiteral("ColIndex")).SetAsInteger(i + 1);
        for (int at : {1, 2, 3}) {
            const Variant v = m_rows->ValueAt(i, at);
            // An empty cell stays null in the packet instead of becoming an empty string.
            if (!v.IsEmpty())
                kept.Fields(at).SetAsString(v.ToString());
        }
        kept.Post();
    }
    kept.MergeChangeLog();
    return kept.XMLData();
}

// After Confirm this is the packet it stored. Before that it is packed afresh from the current
// rows, which also holds after a cancel, so the dialog's result tells whether the edits were
// accepted.
QString TDefUDocWhereForm::GetConditionXML() const
{
    return m_xml.isEmpty() && m_rows->Active() ? RowsPacket() : m_xml;
}

// Empties the rows instead of deleting them, so the grid stays full and the row numbers remain.
// The stored results do not change until Confirm.
void TDefUDocWhereForm::ClearRows()
{
    // Ends an edit in progress first, so the loop starts from posted rows.
    m_rows->CheckBrowseMode();
    m_clearing = true;
    m_rows->DisableControls();
    for (m_rows->First(); !m_rows->Eof(); m_rows->Next()) {
        m_rows->Edit();
        for (const char* name : {"FieldName", "IFValue", "Value"})
            m_rows->FieldByName(QLatin1String(name)).Clear();
        m_rows->Post();
    }
    m_rows->First();
    m_rows->EnableControls();
    m_clearing = false;
    m_view->setFocus();
}

// Gives the parameters that fit the type of the current row's field, in the order of
// OfferedParameters. A field of type 35, for example, gets only [#用户ID#].
QStringList TDefUDocWhereForm::OfferedValues() const
{
    QStringList names;
    if (!m_rows->Active() || m_rows->IsEmpty())
        return names;
    const QString field = m_rows->FieldByName(QStringLiteral("FieldName")).AsString();
    // A saved condition can name a field the data object does not have; without a type nothing can
    // be matched to it.
    if (field.trimmed().isEmpty() || !m_types.contains(field.trimmed().toLower()))
        return names;
    const int kind = KindOfType(TypeOf(field));
    for (const Offered& o : OfferedParameters)
        if (o.kind == kind)
            names.append(QString::fromUtf8(o.name));
    return names;
}

// Every check throws before a result is assigned, so after a failure the dialog stays open and the
// earlier results stand.
void TDefUDocWhereForm::Confirm()
{
    // Posts the cell still being edited; otherwise its row could be missing from the packet and
    // the condition.
    m_rows->CheckBrowseMode();
    m_rows->MergeChangeLog();
    const QString xml = RowsPacket();
    // The size counts UTF-16 units, not bytes.
    if (xml.size() > AccessCondition::MaxPacketLength)
        throw platform::DataError(QStringLiteral("定义对象访问控制条件太多，系统无法支持。"));
    QList<AccessCondition::Row> rows;
    for (int i = 0; i < m_rows->RecordCount(); ++i) {
        const auto text = [&](int at) {
            const Variant v = m_rows->ValueAt(i, at);
            return v.IsEmpty() ? QString() : v.ToString();
        };
        // Empty rows are passed on too, so a row's place in this list matches its place in the
        // grid.
        rows.append({text(1), text(2), text(3)});
    }
    QHash<QString, AccessCondition::Column> structure;
    for (int i = 0; i < m_structure->FieldCount(); ++i) {
        const platform::Field& f = m_structure->Fields(i);
        QString caption;
        if (m_catalogue->Active()) {
            // Takes the first non-empty caption whose column name matches, ignoring case. A field
            // the catalogue does not offer goes to Compose with an empty caption.
            for (int r = 0; r < m_catalogue->RecordCount() && caption.isEmpty(); ++r) {
                const int at = m_catalogue->FieldByName(QStringLiteral("ColumnName")).Index();
                if (m_catalogue->ValueAt(r, at).ToString().compare(f.FieldName(), Qt::CaseInsensitive) == 0)
                    caption = m_catalogue->ValueAt(r, m_catalogue->FieldByName(QStringLiteral("Caption")).Index()).ToString();
            }
        }
        structure.insert(f.FieldName(), {AccessCondition::TypeNumber(f.DataType()), caption});
    }
    const AccessCondition::Result composed = AccessCondition::Compose(rows, structure);
    if (!composed.error.isEmpty())
        throw platform::DataError(composed.error);
    // The packet, the condition and the description are set together, so they describe the same
    // rows.
    m_xml = xml;
    m_whereSQL = composed.where;
    m_whereDesc = composed.description;
    accept();
}
