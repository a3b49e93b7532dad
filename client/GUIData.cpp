/*
 * Stores and applies grid layouts: the order, width, caption, visibility and format of a grid's
 * columns. Layout rows sit in a local SQLite database, one per language, opened on first use;
 * default column descriptions, the catalogue, come from the server through m_catalogue. Restoring
 * prefers local rows and falls back to the catalogue. Saving seeds missing local rows from the
 * catalogue, writes the view's state over them and applies the changes by key. The local datasets
 * remember the key they were opened with, and m_catalogueShowNo, set by restore and save, selects
 * the catalogue rows that later calls read.
 */
#include "client/GUIData.h"

#include "client/ChildShell.h"
#include "client/ShellText.h"

#include "controls/QXProvider.h"
#include "controls/forms/QXFrame.h"
#include "platform/core/EnvironmentFiles.h"
#include "platform/core/Errors.h"
#include "platform/core/InstallLayout.h"
#include "platform/core/Settings.h"
#include "platform/remote/ServerConnection.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "platform/ui/GridView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using platform::ClientDataSet;
using platform::Field;
using platform::FieldType;
using platform::Variant;
using platform::ui::BandedGridView;
using platform::ui::GridColumn;
using platform::ui::GridView;
using ShellText::Quoted;

namespace {

// Indexes into TableNames, TableKeys and m_tables, so all of them must keep this order;
// OpenDatabase fills m_tables in the same sequence.
enum { ViewObject, ViewObjectCol, ViewShow };

const char* const TableNames[] = {"TViewObject", "TViewObjectCol", "TViewShow"};
// Width of their key column ObjNO (server/envdb/sql/schema).
constexpr int KeyWidth = 120;
const char* const TableKeys[] = {"ObjNO", "ObjNO;ShowNo;ColumnName", "ObjNo;ShowNo"};

// Accepts the signed 16-bit range less its top value: 32766 passes, 32767 does not. Callers then
// keep the stored width or fall back to 68.
bool WidthInRange(int width)
{
    return width >= -32768 && width <= 32766;
}

// Matches the letters DataTypeLetter gives to floating, decimal and currency fields. Integer
// fields (I) are therefore not summed by default and get no number format in ApplyColumns.
bool IsSummed(const QString& letter)
{
    return letter == QLatin1String("F") || letter == QLatin1String("M");
}

Field& F(ClientDataSet& ds, const char* name)
{
    return ds.FieldByName(QLatin1String(name));
}

// Values of row `from` into the current row of `to`, field by field in
// position order, skipping the fields named in `except`.
void CopyByPosition(ClientDataSet& from, ClientDataSet& to, const QStringList& except)
{
    // Fields are paired by position and not by name, so both datasets need the same field order;
    // the callers pass datasets of one and the same provider. If the field counts differ, only the
    // leading fields both have are copied. The target row must already be in edit or insert state.
    const int count = std::min(from.FieldCount(), to.FieldCount());
    for (int i = 0; i < count; ++i) {
        Field& target = to.Fields(i);
        if (except.contains(target.FieldName(), Qt::CaseInsensitive))
            continue;
        target.SetValue(from.Fields(i).Value());
    }
}

// The view's columns band by band (a banded view) or in order.
QList<GridColumn*> ColumnsInOrder(GridView* view)
{
    QList<GridColumn*> columns;
    if (auto* banded = qobject_cast<BandedGridView*>(view)) {
        QList<platform::ui::GridBand*> bands;
        for (int i = 0; i < banded->BandCount(); ++i)
            bands.append(banded->Bands(i));
        // Bands are sorted by their own Index before their columns are joined: with band A at
        // Index 1 and band B at Index 0, B's columns come first, then A's.
        std::sort(bands.begin(), bands.end(), [](auto* a, auto* b) { return a->Index() < b->Index(); });
        for (platform::ui::GridBand* band : bands)
            columns += band->Columns();
        return columns;
    }
    for (int i = 0; i < view->ColumnCount(); ++i)
        columns.append(view->Columns(i));
    std::sort(columns.begin(), columns.end(), [](GridColumn* a, GridColumn* b) { return a->Index() < b->Index(); });
    return columns;
}

} // namespace

// A local table read through a provider of its own, written by key.
struct TGUIData::LocalTable {
    // Wires dataset, server, provider and query together inside one object. The provider's name is
    // the table name with its first letter replaced by P, so TViewShow gives PViewShow, and the
    // dataset finds its provider by that name.
    LocalTable(platform::sql::Connection& db, platform::sql::SqlRewriter& rewriter, int which)
        : query(db, rewriter), provider(QStringLiteral("P") + QLatin1String(TableNames[which]).mid(1)), server(provider)
    {
        const QString table = QLatin1String(TableNames[which]);
        provider.SQLText = QStringLiteral("select * from ") + table;
        provider.SetDataSet(&query);
        TQXUpdateTable& update = provider.UpdateTables().AddUpdateTable();
        update.SetTableName(table);
        // Updates find a row by its key fields alone, so a row whose other values have changed
        // since it was read is still written.
        update.UpdateMode = upWhereKeyOnly;
        update.SetKeyFields(QLatin1String(TableKeys[which]));
        dataSet.SetName(QStringLiteral("cds") + table);
        dataSet.SetProviderName(provider.Name);
        dataSet.SetRemoteServer(&server);
    }
    // The order of these members matters: each one refers to the one before it, and they are
    // destroyed in reverse, so the dataset goes first and the query last.
    platform::sql::GatewayQuery query;
    TQXDataSetProvider provider;
    TQXLocalAppServer server;
    ClientDataSet dataSet;
    QString key;   // the key it was last opened with
};

TGUIData::TGUIData(VarReader getVar) : m_getVar(std::move(getVar))
{
    m_catalogue.SetName(QStringLiteral("cdsDataObject"));
    m_catalogue.SetProviderName(QStringLiteral("ENV_EnvDataObject"));
}

TGUIData::~TGUIData()
{
    // The tables hold references to the rewriter and the connection, and the rewriter points at
    // the connection's types, so they are freed in this order. SetLanguage keeps the same order.
    m_tables.clear();
    m_rewriter.reset();
    m_db.reset();
}

// The connection is borrowed and not freed here. Null is allowed; Server() then throws on the next
// catalogue access, while the local layout tables go on working.
void TGUIData::SetConnection(platform::remote::ServerConnection* connection)
{
    m_connection = connection;
    m_catalogue.SetRemoteServer(connection);
}

// Each language has a database of its own, so a change drops the open one and the next Table call
// opens the other. A text that is no language name falls back to CH. Setting the current language
// again keeps the database and its loaded rows.
void TGUIData::SetLanguage(const QString& language)
{
    QString plain = language.trimmed();
    if (!platform::EnvironmentFiles::IsLanguageName(plain))
        plain = QStringLiteral("CH");
    if (plain == m_language)
        return;
    m_language = plain;
    m_tables.clear();
    m_rewriter.reset();
    m_db.reset();
}

// The first non-empty choice wins: the LocalAppData value, then InstallPath, then the writable
// program folder. The key is read again on each call.
QString TGUIData::DataFolder()
{
    platform::Settings key(platform::SettingsScope::User, TChildShell::ClientRegPath);
    const QString local = key.ReadString(QStringLiteral("LocalAppData"));
    if (!local.isEmpty())
        return local;
    const QString install = key.ReadString(QStringLiteral("InstallPath"));
    if (!install.isEmpty())
        return install;
    return platform::InstallLayout::WritableProgramFolder();
}

QString TGUIData::DatabasePath() const
{
    return platform::EnvironmentFiles::EnvironmentDatabasePath(DataFolder(), m_language);
}

void TGUIData::OpenDatabase()
{
    if (m_db)
        return;
    const QString path = DatabasePath();
    const QString source = QDir(platform::EnvironmentFiles::TemplateFolder())
                               .filePath(platform::EnvironmentFiles::EnvironmentTemplateName(m_language));
    // A failed copy throws before m_db is set, so the next access starts over with the copy.
    if (!platform::EnvironmentFiles::CopyOnFirstUse(source, path))
        throw platform::IoError(QStringLiteral("界面布局数据库“%1”不存在，也不能从“%2”复制。").arg(path, source));
    platform::sql::ConnectionDescriptor descriptor;
    descriptor.backend = platform::sql::Backend::SQLite;
    descriptor.database = path;
    m_db = platform::sql::Connection::Open(descriptor);
    m_rewriter = std::make_unique<platform::sql::SqlRewriter>(m_db->BackendKind(), &m_db->Types());
    // The upgrade runs before the table objects exist, so none of them holds an open query on a
    // table that is being altered or renamed.
    UpgradeDatabase();
    for (int which : {ViewObject, ViewObjectCol, ViewShow})
        m_tables.push_back(std::make_unique<LocalTable>(*m_db, *m_rewriter, which));
}

void TGUIData::UpgradeDatabase()
{
    // Layout databases copied before the column existed gain SumCase.
    platform::sql::GatewayQuery probe(*m_db, *m_rewriter);
    // The condition is never true: the query brings back no rows but still the column list, which
    // is what the check needs.
    probe.SetCommandText(QStringLiteral("SELECT * FROM TViewObjectCol WHERE 1=0"));
    probe.Open();
    bool hasSumCase = false;
    for (const auto& column : probe.Columns())
        hasSumCase = hasSumCase || column.name.compare(QLatin1String("SumCase"), Qt::CaseInsensitive) == 0;
    probe.Close();
    if (!hasSumCase)
        probe.ExecuteStatement(QStringLiteral("ALTER TABLE TViewObjectCol ADD COLUMN SumCase nvarchar(10) NULL"), {});

    // Layout databases copied when keys were 40 characters wide refuse the
    // longer keys of today's grids (ObjType_Class_View_Provider): such a
    // table is rebuilt with a key column of KeyWidth characters, its rows
    // and indexes kept, all three tables in one transaction.
    static const QRegularExpression keyColumn(QStringLiteral("\\b(ObjNO\\s+N?VARCHAR)\\s*\\(\\s*(\\d+)\\s*\\)"),
                                              QRegularExpression::CaseInsensitiveOption);
    struct Rebuild {
        QString table, createTable;
        QStringList createIndexes;
    };
    std::vector<Rebuild> narrow;
    for (const char* name : TableNames) {
        Rebuild r;
        r.table = QLatin1String(name);
        // sqlite_master holds the CREATE text of the table and of its indexes. Indexes SQLite
        // makes itself for key and unique constraints have no text there; the new table's own
        // constraints bring them back, so they are left out.
        auto q = m_db->Query(QStringLiteral("SELECT type, sql FROM sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL"),
                             {Variant(r.table)});
        while (q.Next()) {
            if (q.Value(0).ToString() == QLatin1String("table"))
                r.createTable = q.Value(1).ToString();
            else
                r.createIndexes << q.Value(1).ToString();
        }
        const QRegularExpressionMatch m = keyColumn.match(r.createTable);
        // Only the matched piece of the CREATE text is changed: ObjNO nvarchar(40) becomes ObjNO
        // nvarchar(120), with its other columns and constraints as they were. A table that already
        // has 120 does not match the condition, so the rebuild does not repeat at the next start.
        if (m.hasMatch() && m.captured(2).toInt() < KeyWidth) {
            r.createTable.replace(m.capturedStart(), m.capturedLength(),
                                  m.captured(1) + u'(' + QString::number(KeyWidth) + u')');
            narrow.push_back(std::move(r));
        }
    }
    if (narrow.empty())
        return;
    m_db->BeginTrans();
    try {
        for (const Rebuild& r : narrow) {
            const QString old = r.table + QStringLiteral("_narrow");
            // SQLite has no statement that widens a column in place, so the table is renamed away,
            // created again under its own name, filled, and the renamed one dropped.
            m_db->Execute(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"").arg(r.table, old));
            // The indexes went with the renamed table; their names are needed again.
            QStringList indexes;
            {
                auto q = m_db->Query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                                    "tbl_name = ? AND sql IS NOT NULL"),
                                     {Variant(old)});
                while (q.Next())
                    indexes << q.Value(0).ToString();
            }
            for (const QString& index : indexes)
                m_db->Execute(QStringLiteral("DROP INDEX \"%1\"").arg(index));
            m_db->Execute(r.createTable);
            // SELECT * needs the same column order on both sides. That holds because the new
            // CREATE text differs from the stored one only in the key width, and it was read after
            // SumCase had been added.
            m_db->Execute(QStringLiteral("INSERT INTO \"%1\" SELECT * FROM \"%2\"").arg(r.table, old));
            m_db->Execute(QStringLiteral("DROP TABLE \"%1\"").arg(old));
            for (const QString& index : r.createIndexes)
                m_db->Execute(index);
        }
        m_db->CommitTrans();
    } catch (...) {
        // SQLite rolls schema changes back with the rest of the transaction, so a failure at the
        // last table also restores the ones rebuilt before it.
        m_db->RollbackTrans();
        throw;
    }
}

// Opens the database on demand. The returned reference is valid only until SetLanguage switches to
// another language, which frees the tables.
TGUIData::LocalTable& TGUIData::Table(int which)
{
    OpenDatabase();
    return *m_tables[size_t(which)];
}

platform::remote::ServerConnection& TGUIData::Server() const
{
    if (!m_connection)
        throw platform::Error(QStringLiteral("没有连接账套服务器，不能读取数据对象。"));
    return *m_connection;
}

// ------------------------------------------------------------------ packets

void TGUIData::OpenView(int which, const QString& key, const QString& commandText)
{
    LocalTable& t = Table(which);
    // A dataset that is open with the same key is reused without reading again, so a caller that
    // needs fresh rows must clear the key first, as the save methods do.
    if (t.dataSet.Active() && t.key == key)
        return;
    t.dataSet.Close();
    // The key is emptied before the open and set only after it has succeeded, so a failed open is
    // never mistaken for loaded rows.
    t.key.clear();
    t.dataSet.SetCommandText(commandText);
    t.dataSet.Open();
    t.key = key;
}

void TGUIData::OpenColumns(const QString& objNo, const QString& showNo)
{
    // The null character keeps apart pairs that would otherwise join to the same text: "A1" with
    // "2" and "A" with "12" would both give "A12".
    OpenView(ViewObjectCol, objNo + QChar(0) + showNo,
             QStringLiteral("WHERE ObjNO = %1 AND ShowNo = %2 ORDER BY Index").arg(Quoted(objNo), Quoted(showNo)));
}

QString TGUIData::GetViewObjectPacket(const QString& objNo)
{
    OpenView(ViewObject, objNo, QStringLiteral("WHERE ObjNO = ") + Quoted(objNo));
    return Table(ViewObject).dataSet.XMLData();
}

QString TGUIData::GetViewShowPacket(const QString& objNo)
{
    OpenView(ViewShow, objNo, QStringLiteral("WHERE ObjNO = ") + Quoted(objNo));
    return Table(ViewShow).dataSet.XMLData();
}

QString TGUIData::GetViewColumnsPacket(const QString& objNo, const QString& showNo)
{
    OpenColumns(objNo, showNo);
    return Table(ViewObjectCol).dataSet.XMLData();
}

void TGUIData::OpenDataObject(const QString& dataObject)
{
    // Called only for its exception: without a connection the method stops here, before the
    // catalogue's current rows are closed. Unlike OpenView, it reads from the server on each call,
    // and the rows depend on m_catalogueShowNo as it stands at that moment.
    Server();
    m_catalogue.Close();
    m_catalogue.SetCommandText(QStringLiteral("WHERE DataObject = %1 AND ShowNo = %2 ORDER BY Index")
                                   .arg(Quoted(dataObject), Quoted(m_catalogueShowNo)));
    m_catalogue.Open();
}

QString TGUIData::GetDataObjectPacket(const QString& dataObject)
{
    OpenDataObject(dataObject);
    return m_catalogue.XMLData();
}

// ------------------------------------------------------------------ types and formats

QString TGUIData::DataTypeLetter(FieldType type)
{
    // The letters steer ApplyColumns: F and M get decimals and a display format, S gets an edit
    // mask, and I, D and O get no format at all.
    switch (type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::WideString:
    case FieldType::Guid:
        return QStringLiteral("S");
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::LargeInt:
        return QStringLiteral("I");
    case FieldType::Float:
    // Decimal columns (amounts, quantities, prices) are numbers to format
    // and sum like floating ones.
    case FieldType::BCD:
    case FieldType::FMTBcd:
        return QStringLiteral("F");
    case FieldType::Currency:
        return QStringLiteral("M");
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return QStringLiteral("D");
    default:
        return QStringLiteral("O");
    }
}

// The Format value of a row is either a known tag, in any letter case, or a literal format. QTY is
// looked up in the session values, while "0.000" comes back as written. ROWCUR gives an empty
// display format.
QString TGUIData::FormatOfTag(const QString& tag)
{
    const QString t = tag.toUpper();
    if (t == QLatin1String("QTY"))
        return m_getVar(QStringLiteral("QUANTITIESFORMAT")).ToString();
    if (t == QLatin1String("SYSCUR"))
        return m_getVar(QStringLiteral("CURFORMAT")).ToString();
    if (t == QLatin1String("ROWCUR"))
        return QString();
    if (t == QLatin1String("PERCENT"))
        return m_getVar(QStringLiteral("PERCENTFORMAT")).ToString();
    if (t == QLatin1String("RATE"))
        return m_getVar(QStringLiteral("RATESFORMAT")).ToString();
    return tag;
}

// Gives the decimal places that go with FormatOfTag. ROWCUR and literal formats have no session
// value here and get 6, so a column with the format "0.00" is edited with six decimals.
int TGUIData::DigitsOfTag(const QString& tag)
{
    const QString t = tag.toUpper();
    if (t == QLatin1String("QTY"))
        return m_getVar(QStringLiteral("QUANTITIES")).ToInt();
    if (t == QLatin1String("SYSCUR"))
        return m_getVar(QStringLiteral("CURDIGIT")).ToInt();
    if (t == QLatin1String("PERCENT"))
        return m_getVar(QStringLiteral("PERCENT")).ToInt();
    if (t == QLatin1String("RATE"))
        return m_getVar(QStringLiteral("RATES")).ToInt();
    return 6;
}

// ------------------------------------------------------------------ applying

void TGUIData::ApplyColumns(ClientDataSet& rows, GridView* view, bool addMissing)
{
    const bool banded = qobject_cast<BandedGridView*>(view) != nullptr;
    ClientDataSet* data = view->DataSet();
    view->BeginUpdate();
    try {
        // Both callers pass rows ordered by Index, so the columns are put in place from the lowest
        // position upwards.
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const QString fieldName = F(rows, "ColumnName").AsString();
            GridColumn* column = view->ColumnByFieldName(fieldName);
            // A missing column is created only in a plain view, only when asked for, and only if
            // the view's dataset has the field; otherwise the row is skipped. The object name
            // joins view and field: view "gv" and field "Qty" give "gvQty".
            if (!column && !banded && addMissing && data && data->FindField(fieldName)) {
                column = view->CreateColumn(fieldName);
                column->setObjectName(view->objectName() + fieldName);
            }
            if (!column)
                continue;
            // An inner column stays hidden even when its row says IsVisible. The tag -1 set below
            // carries this mark on the column, and SaveGridLayout reads it back into InnerTag.
            const bool inner = F(rows, "InnerTag").AsBoolean();
            column->SetIndex(F(rows, "Index").AsInteger());
            column->SetWidth(F(rows, "Width").AsInteger());
            column->SetVisible(F(rows, "IsVisible").AsBoolean() && !inner);
            QXFrame::SetTag(column, inner ? -1 : 0);
            column->SetCaption(F(rows, "Caption").AsString());
            const QString format = F(rows, "Format").AsString();
            if (format.isEmpty())
                continue;
            const QString type = F(rows, "DataType").AsString();
            if (IsSummed(type)) {
                // The properties are taken as a copy, changed and set back, so the editor's other
                // settings keep their values. For a row with DataType F and Format QTY, the
                // decimals come from QUANTITIES and the display format from QUANTITIESFORMAT.
                platform::ui::EditorProperties properties = column->Properties();
                properties.decimalPlaces = DigitsOfTag(format);
                column->SetEditorKind(platform::ui::EditorKind::Currency);
                column->SetProperties(properties);
                column->SetDisplayFormat(FormatOfTag(format));
            } else if (type == QLatin1String("S")) {
                platform::ui::EditorProperties properties = column->Properties();
                properties.editMask = format;
                column->SetEditorKind(platform::ui::EditorKind::Mask);
                column->SetProperties(properties);
            }
        }
    } catch (...) {
        // BeginUpdate must be matched on this path too, or the view would be left in its update
        // state after the exception.
        view->EndUpdate();
        throw;
    }
    view->EndUpdate();
}

// Saved local rows win, and the catalogue is asked only when there are none. useCatalogue also
// lets ApplyColumns create columns the view lacks, for saved rows as well. Nothing is stored here,
// and if neither source has rows the view stays as it is.
void TGUIData::RestoreGridLayout(const QString& objNo, const QString& showNo, const QString& catalogueShowNo,
                                 GridView* view, bool useCatalogue, bool /*reserved*/)
{
    if (!view)
        return;
    m_catalogueShowNo = catalogueShowNo;
    OpenColumns(objNo, showNo);
    ClientDataSet& saved = Table(ViewObjectCol).dataSet;
    if (!saved.IsEmpty()) {
        ApplyColumns(saved, view, useCatalogue);
        return;
    }
    if (useCatalogue && view->DataSet()) {
        // The provider name of the view's dataset serves as the name of the data object.
        OpenDataObject(view->DataSet()->ProviderName());
        ApplyColumns(m_catalogue, view, useCatalogue);
    }
}

// ------------------------------------------------------------------ catalogue

bool TGUIData::BuildCatalogueRows(const QString& dataObject, GridView* view)
{
    // Rows already in the catalogue are left alone and reported with false, so CreateDataObject
    // sends nothing. New rows exist only in m_catalogue until SendCatalogue is called.
    OpenDataObject(dataObject);
    if (!m_catalogue.IsEmpty())
        return false;
    platform::remote::ServerConnection& server = Server();
    ClientDataSet structure(QStringLiteral("cdsStructure"));
    structure.SetRemoteServer(&server);
    structure.SetProviderName(dataObject);
    // No row meets this condition; the open only fetches the field list of the provider.
    structure.SetCommandText(QStringLiteral("WHERE -1=1"));
    structure.Open();
    ClientDataSet earlier(QStringLiteral("cdsEarlier"));
    earlier.SetRemoteServer(&server);
    earlier.SetProviderName(m_catalogue.ProviderName());

    for (int i = 0; i < structure.FieldCount(); ++i) {
        Field& field = structure.Fields(i);
        const QString name = field.FieldName();
        const QString letter = DataTypeLetter(field.DataType());
        earlier.Close();
        // Defaults come from rows of the same data-object number only: a
        // list with a number of its own keeps its settings to itself, and
        // a copied row stays in the catalogue that is being built.
        earlier.SetCommandText(QStringLiteral("TOP 1 WHERE ColumnName = %1 AND ShowNo = %2 ORDER BY Index")
                                   .arg(Quoted(name), Quoted(m_catalogueShowNo)));
        earlier.Open();

        m_catalogue.Append();
        F(m_catalogue, "DataObject").SetAsString(dataObject);
        F(m_catalogue, "ShowNo").SetAsString(m_catalogueShowNo);
        F(m_catalogue, "ColumnName").SetAsString(name);
        F(m_catalogue, "BasTag").SetAsBoolean(name.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0);
        if (earlier.IsEmpty()) {
            F(m_catalogue, "DataType").SetAsString(letter);
            F(m_catalogue, "Caption").SetAsString(name);
            F(m_catalogue, "IsVisible").SetAsBoolean(true);
            F(m_catalogue, "FindTag").SetAsBoolean(false);
            F(m_catalogue, "SumTag").SetAsBoolean(IsSummed(letter));
            F(m_catalogue, "KeyTag").SetAsBoolean(false);
            F(m_catalogue, "InnerTag").SetAsBoolean(false);
            F(m_catalogue, "LeftFixTag").SetAsBoolean(false);
            // The display width is capped at 200: a width of 120 stays, 255 becomes 200.
            const int width = field.DisplayWidth();
            F(m_catalogue, "Width").SetAsInteger(width < 201 ? width : 200);
        } else {
            // DataObject is left out so that the row stays with the object being built. DataType
            // is left out because a column of the same name can have another type here; the letter
            // from the current structure is set instead.
            CopyByPosition(earlier, m_catalogue, {QStringLiteral("DataObject"), QStringLiteral("DataType")});
            F(m_catalogue, "DataType").SetAsString(letter);
        }
        // The view's state overrides both the defaults and the copied values. A field without a
        // grid column gets Index -1, the mark that makes the renumbering in CopyDataObject and
        // BuildDataObject pass over it.
        if (view) {
            if (GridColumn* column = view->ColumnByFieldName(name)) {
                F(m_catalogue, "Index").SetAsInteger(column->Index());
                F(m_catalogue, "Width").SetAsInteger(column->Width());
                F(m_catalogue, "IsVisible").SetAsBoolean(column->Visible());
                F(m_catalogue, "Caption").SetAsString(column->Caption());
                F(m_catalogue, "FindTag").SetAsBoolean(true);
            } else {
                F(m_catalogue, "Index").SetAsInteger(-1);
                F(m_catalogue, "IsVisible").SetAsBoolean(false);
            }
        }
        m_catalogue.Post();
    }
    return true;
}

void TGUIData::SendCatalogue()
{
    // Merging the change log turns the pending inserts and edits into plain data, so the packet
    // carries finished rows rather than a list of changes.
    m_catalogue.MergeChangeLog();
    platform::VariantArray args{Variant(m_catalogue.XMLData())};
    Server().Call(QStringLiteral("UpdatesDataObject"), args, {});
}

void TGUIData::CreateDataObject(const QString& dataObject, GridView* view)
{
    if (BuildCatalogueRows(dataObject, view))
        SendCatalogue();
}

// Takes over the source's values for columns of the same name. Target columns without a match keep
// their values, and columns only the source has are not added. It works on the rows with ShowNo
// '0', whatever m_catalogueShowNo holds.
void TGUIData::CopyDataObject(const QString& target, const QString& source)
{
    platform::remote::ServerConnection& server = Server();
    const auto open = [&](ClientDataSet& ds, const QString& name) {
        ds.SetRemoteServer(&server);
        ds.SetProviderName(m_catalogue.ProviderName());
        ds.SetCommandText(QStringLiteral("WHERE DataObject = %1 AND ShowNo = '0' ORDER BY Index").arg(Quoted(name)));
        ds.Open();
    };
    ClientDataSet to(QStringLiteral("cdsTarget")), from(QStringLiteral("cdsSource"));
    open(to, target);
    open(from, source);
    for (to.First(); !to.Eof(); to.Next()) {
        if (!from.Locate(QStringLiteral("ColumnName"), F(to, "ColumnName").Value(), platform::loCaseInsensitive))
            continue;
        to.Edit();
        CopyByPosition(from, to, {QStringLiteral("DataObject")});
        to.Post();
    }
    const auto send = [&] {
        to.MergeChangeLog();
        platform::VariantArray args{Variant(to.XMLData())};
        server.Call(QStringLiteral("UpdatesDataObject"), args, {});
    };
    send();
    // The rows are read again so that ORDER BY sees the copied Index values; the pass below then
    // closes gaps and resolves duplicates. Indexes -1, 0, 2, 2, 5 become -1, 0, 1, 2, 3.
    to.Close();
    open(to, target);
    int number = 0;
    for (to.First(); !to.Eof(); to.Next()) {
        if (F(to, "Index").AsInteger() == -1)
            continue;
        to.Edit();
        F(to, "Index").SetAsInteger(number++);
        to.Post();
    }
    send();
    // The open catalogue may show the rows just rewritten on the server, so it is read again.
    if (m_catalogue.Active()) {
        m_catalogue.Close();
        m_catalogue.Open();
    }
}

// Without a source the object is described from its own structure. With one, the source's
// catalogue is created first if it is missing, since the target takes its values from there. A
// target that already has rows is updated through CopyDataObject.
void TGUIData::BuildDataObject(const QString& dataObject, const QString& sourceDataObject)
{
    if (sourceDataObject.isEmpty()) {
        CreateDataObject(dataObject, nullptr);
        return;
    }
    CreateDataObject(sourceDataObject, nullptr);
    OpenDataObject(dataObject);
    if (!m_catalogue.IsEmpty()) {
        CopyDataObject(dataObject, sourceDataObject);
        return;
    }
    // A missing target is built with the source's values and its final
    // numbering before anything is sent, so the server only inserts rows.
    BuildCatalogueRows(dataObject, nullptr);
    ClientDataSet from(QStringLiteral("cdsSource"));
    from.SetRemoteServer(&Server());
    from.SetProviderName(m_catalogue.ProviderName());
    from.SetCommandText(QStringLiteral("WHERE DataObject = %1 AND ShowNo = '0' ORDER BY Index").arg(Quoted(sourceDataObject)));
    from.Open();
    for (m_catalogue.First(); !m_catalogue.Eof(); m_catalogue.Next()) {
        if (!from.Locate(QStringLiteral("ColumnName"), F(m_catalogue, "ColumnName").Value(), platform::loCaseInsensitive))
            continue;
        // A column the source does not have never gets here and keeps what BuildCatalogueRows gave
        // it.
        m_catalogue.Edit();
        CopyByPosition(from, m_catalogue, {QStringLiteral("DataObject")});
        m_catalogue.Post();
    }
    // Sorts the rows in memory by the copied Index, so the numbering follows the source's column
    // order without a trip to the server. The sort is removed again before the rows are sent.
    m_catalogue.SetIndexFieldNames(QStringLiteral("Index"));
    int number = 0;
    for (m_catalogue.First(); !m_catalogue.Eof(); m_catalogue.Next()) {
        if (F(m_catalogue, "Index").AsInteger() == -1)
            continue;
        m_catalogue.Edit();
        F(m_catalogue, "Index").SetAsInteger(number++);
        m_catalogue.Post();
    }
    m_catalogue.SetIndexFieldNames(QString());
    SendCatalogue();
}

// ------------------------------------------------------------------ saving

void TGUIData::ApplyLocal(ClientDataSet& dataSet)
{
    if (dataSet.ChangeCount() == 0)
        return;
    // With 0 no error is tolerated. The call returns the number of rows that failed, so a single
    // refused row raises the exception.
    if (dataSet.ApplyUpdates(0) != 0)
        throw platform::DataError(QStringLiteral("界面布局不能保存到“%1”。").arg(DatabasePath()));
}

// Adds the view's row only when it is missing, so later saves leave the stored flags as they are.
// The row is written at once and does not wait for the columns.
void TGUIData::EnsureViewObject(const QString& objNo, GridView* view)
{
    OpenView(ViewObject, objNo, QStringLiteral("WHERE ObjNO = ") + Quoted(objNo));
    ClientDataSet& ds = Table(ViewObject).dataSet;
    if (!ds.IsEmpty())
        return;
    ds.Append();
    F(ds, "ObjNO").SetAsString(objNo);
    F(ds, "BandHeaders").SetAsBoolean(false);
    F(ds, "Footer").SetAsBoolean(false);
    F(ds, "AutoWidth").SetAsBoolean(false);
    F(ds, "Footer").SetAsBoolean(view->ShowFooter());
    if (auto* banded = qobject_cast<BandedGridView*>(view))
        F(ds, "BandHeaders").SetAsBoolean(banded->ShowBandHeaders());
    ds.Post();
    ApplyLocal(ds);
}

void TGUIData::EnsureViewShow(const QString& objNo, const QString& showNo)
{
    OpenView(ViewShow, objNo, QStringLiteral("WHERE ObjNO = ") + Quoted(objNo));
    ClientDataSet& ds = Table(ViewShow).dataSet;
    if (!ds.IsEmpty())
        return;
    ds.Append();
    F(ds, "ObjNo").SetAsString(objNo);
    F(ds, "ShowNo").SetAsString(showNo);
    F(ds, "ShowDesc").SetAsString(QStringLiteral("显示样式 - ") + showNo);
    ds.Post();
    ApplyLocal(ds);
}

// Works in stages: seed the rows on a first save, write the view's columns over them, align with
// the catalogue if asked, then apply. Column edits stay in memory until ApplyLocal, so an
// exception before it leaves the stored columns of this layout unchanged.
void TGUIData::SaveGridLayout(const QString& objNo, const QString& showNo, const QString& catalogueShowNo,
                              const QString& dataObject, GridView* view, bool addColumns, bool syncCatalogue)
{
    if (!view)
        return;
    m_catalogueShowNo = catalogueShowNo;
    LocalTable& table = Table(ViewObjectCol);
    ClientDataSet& cols = table.dataSet;
    // With the key cleared and the dataset closed, OpenColumns reads the rows again even if they
    // were loaded for the same key.
    table.key.clear();
    cols.Close();
    OpenColumns(objNo, showNo);
    try {
        if (cols.IsEmpty()) {
            // Besides creating missing catalogue rows, this leaves m_catalogue open on dataObject,
            // and the seeding loop below reads from it.
            CreateDataObject(dataObject, view);
            EnsureViewObject(objNo, view);
            EnsureViewShow(objNo, showNo);
            for (m_catalogue.First(); !m_catalogue.Eof(); m_catalogue.Next()) {
                cols.Append();
                F(cols, "ObjNO").SetAsString(objNo);
                F(cols, "ShowNo").SetAsString(showNo);
                for (const char* name : {"ColumnName", "Index", "Caption", "Width", "IsVisible", "DataType", "Format",
                                         "SumTag", "InnerTag", "LeftFixTag", "FindTag", "KeyTag", "BasTag", "SumCase"})
                    F(cols, name).SetValue(F(m_catalogue, name).Value());
                cols.Post();
            }
            // Gives the seeded rows gapless numbers from 0 in catalogue order. Columns present in
            // the view receive their real position right afterwards.
            cols.SetIndexFieldNames(QStringLiteral("Index"));
            int number = 0;
            for (cols.First(); !cols.Eof(); cols.Next()) {
                cols.Edit();
                F(cols, "Index").SetAsInteger(number++);
                cols.Post();
            }
            cols.SetIndexFieldNames(QString());
        }

        for (GridColumn* column : ColumnsInOrder(view)) {
            const QString fieldName = column->FieldName();
            const bool inner = QXFrame::Tag(column) == -1;
            if (!fieldName.isEmpty() && cols.Locate(QStringLiteral("ColumnName"), fieldName, platform::loCaseInsensitive)) {
                cols.Edit();
                F(cols, "Index").SetAsInteger(column->Index());
                // A width outside the range leaves the stored one in place.
                if (WidthInRange(column->Width()))
                    F(cols, "Width").SetAsInteger(column->Width());
                F(cols, "IsVisible").SetAsBoolean(column->Visible());
                F(cols, "Caption").SetAsString(column->Caption());
                F(cols, "InnerTag").SetAsBoolean(inner);
                cols.Post();
            } else if (addColumns && !fieldName.isEmpty()) {
                // A column without a field gets O and is therefore not marked as summed.
                const Field* field = column->GetField();
                const QString letter = field ? DataTypeLetter(field->DataType()) : QStringLiteral("O");
                cols.Append();
                F(cols, "ObjNO").SetAsString(objNo);
                F(cols, "ShowNo").SetAsString(showNo);
                F(cols, "ColumnName").SetAsString(fieldName);
                F(cols, "DataType").SetAsString(letter);
                F(cols, "InnerTag").SetAsBoolean(inner);
                F(cols, "LeftFixTag").SetAsBoolean(false);
                F(cols, "FindTag").SetAsBoolean(QXFrame::Tag(column) == 0);
                F(cols, "Index").SetAsInteger(column->Index());
                F(cols, "Width").SetAsInteger(WidthInRange(column->Width()) ? column->Width() : 68);
                F(cols, "IsVisible").SetAsBoolean(column->Visible());
                F(cols, "Caption").SetAsString(column->Caption());
                F(cols, "SumTag").SetAsBoolean(IsSummed(letter));
                cols.Post();
            }
        }

        if (syncCatalogue) {
            OpenDataObject(dataObject);
            cols.First();
            // Delete moves on to the following row by itself, so Next is called only after a row
            // that is kept; calling it after a delete as well would skip one. Rows without a
            // catalogue entry go, even those addColumns has just added.
            while (!cols.Eof()) {
                if (!m_catalogue.Locate(QStringLiteral("ColumnName"), F(cols, "ColumnName").Value(),
                                        platform::loCaseInsensitive)) {
                    cols.Delete();
                    continue;
                }
                // Only the descriptive fields come from the catalogue. Index, Width, Caption and
                // IsVisible keep what the view gave them.
                cols.Edit();
                for (const char* name :
                     {"DataType", "Format", "SumTag", "InnerTag", "LeftFixTag", "FindTag", "BasTag", "KeyTag", "SumCase"})
                    F(cols, name).SetValue(F(m_catalogue, name).Value());
                cols.Post();
                cols.Next();
            }
        }
        ApplyLocal(cols);
    } catch (...) {
        // Discards the unsaved edits. Together with the cleared key, this makes the next restore
        // read the database instead of half-changed rows.
        cols.Close();
        table.key.clear();
        throw;
    }
    cols.Close();
    table.key.clear();
}

// Stores the columns of a packet. With replace, the old rows of this layout are deleted first and
// each packet row is added. Without it, a row whose ColumnName matches in any letter case is
// updated, others are added, and stored columns the packet does not name stay.
void TGUIData::SaveGridColumns(const QString& objNo, const QString& showNo, const QString& packet, bool replace)
{
    // Table also opens the database, which the direct uses of m_db below rely on.
    LocalTable& table = Table(ViewObjectCol);
    ClientDataSet& cols = table.dataSet;
    cols.Close();
    table.key.clear();
    ClientDataSet rows(QStringLiteral("cdsPacket"));
    rows.SetXMLData(packet);
    // The old rows go and the new ones come in one transaction.
    m_db->BeginTrans();
    try {
        if (replace) {
            platform::sql::GatewayQuery query(*m_db, *m_rewriter);
            query.ExecuteStatement(QStringLiteral("DELETE FROM TViewObjectCol WHERE ObjNO = ? AND ShowNo = ?"),
                                   {Variant(objNo), Variant(showNo)});
        }
        // Opened only after the delete and on the same connection, so with replace it starts out
        // empty and no deleted row is edited.
        OpenColumns(objNo, showNo);
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const Variant name = F(rows, "ColumnName").Value();
            if (!replace && cols.Locate(QStringLiteral("ColumnName"), name, platform::loCaseInsensitive))
                cols.Edit();
            else
                cols.Append();
            F(cols, "ObjNO").SetAsString(objNo);
            F(cols, "ShowNo").SetAsString(showNo);
            F(cols, "ColumnName").SetValue(name);
            for (const char* field : {"DataType", "Caption", "Format", "Index", "IsVisible", "SumTag", "InnerTag",
                                      "LeftFixTag", "FindTag", "BasTag", "KeyTag"})
                F(cols, field).SetValue(F(rows, field).Value());
            // Packets of the list set-up carry no SumCase: a stored one stays.
            if (const Field* sumCase = rows.FindField(QStringLiteral("SumCase")))
                F(cols, "SumCase").SetValue(sumCase->Value());
            const int width = F(rows, "Width").AsInteger();
            // A width of 40000, for example, is stored as 68.
            F(cols, "Width").SetAsInteger(WidthInRange(width) ? width : 68);
            cols.Post();
        }
        // A refused row throws here, before the commit, so the rollback also brings back the rows
        // deleted above.
        ApplyLocal(cols);
        m_db->CommitTrans();
    } catch (...) {
        m_db->RollbackTrans();
        cols.Close();
        table.key.clear();
        throw;
    }
    cols.Close();
    table.key.clear();
}
