/*
 * Keeps a catalogue of print templates for one object type, loads the chosen one into m_report and
 * shows, prints or exports the pages prepared from it. LoadTemplates fills cdsTemplates,
 * ChooseForRun or ChooseTemplate settles m_templateID, FetchTemplate loads that design, the
 * variable setters fill it in and ShowPrepared hands the pages to the preview. The template
 * commands work on the same three members: they change the catalogue row, store it with
 * ApplyCatalogue and go on to SendTemplate or a new rendering only if that succeeded. Moves of the
 * cdsTemplates cursor do not change m_templateID, so code that edits the selected row locates it
 * first.
 */
#include "modules/printbay/PrtChildForm.h"
#include "platform/sql/SqlLiteral.h"

#include "client/IQXActions.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/printbay/PrintGlyphs.h"
#include "modules/printbay/PrtSelectDlgForm.h"
#include "modules/printbay/PrtStyleDlgForm.h"
#include "modules/printbay/ReportFunctions.h"
#include "platform/core/Errors.h"
#include "platform/core/InstallLayout.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/report/Exports.h"
#include "platform/ui/ReportDesigner.h"
#include "platform/ui/ReportPreview.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QUrl>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

const QString Placeholder = QStringLiteral("无打印模板");
const QString NewName = QStringLiteral("创建模板名称");
const QString CustomCategory = QStringLiteral("自定义");
const QString TemplateFilter = QStringLiteral("打印模板 (*.prm)");

const QString IdField = QStringLiteral("TemplatesID");
const QString NameField = QStringLiteral("TemplatesName");

// A template id that names a file of the template folder and nothing else.
bool PlainId(const QString& id)
{
    // The id is joined to the template folder and ".prm" to make a path, so separators and ".."
    // would lead out of the folder, and an empty id would give a file named just ".prm". For
    // example "A1-B2" passes, while "sub/A1" and "..A1" do not.
    return !id.isEmpty() && !id.contains(u'/') && !id.contains(u'\\') && !id.contains(QStringLiteral(".."))
           && !id.contains(QChar(0));
}

} // namespace

// The form's IQXEditActions: the shell's record moves page the preview.
class TPrtChildForm::EditActionsImpl final : public IQXEditActions {
public:
    explicit EditActionsImpl(TPrtChildForm& form) : m_form(form) {}
    int QueryInterface(const QUuid& iid, void** object) override
    {
        // Passed on to the form's own interface, so a caller holding either one gets its answers
        // from the same place.
        return m_form.ChildFormIntf()->QueryInterface(iid, object);
    }
    // The constant answers mean that references are not counted: the form owns this object through
    // m_editIntf, and a caller's Release never deletes it.
    int AddRef() override { return -1; }
    int Release() override { return -1; }
    void First() override { m_form.frxPreview->FirstPage(); }
    void Next() override { m_form.frxPreview->NextPage(); }
    void Prior() override { m_form.frxPreview->PriorPage(); }
    void Last() override { m_form.frxPreview->LastPage(); }

private:
    // A plain reference is enough, because the form owns this object and so outlives it.
    TPrtChildForm& m_form;
};

// EditActionsImpl receives *this while the form is still being built. That works because it only
// stores the reference; its moves use frxPreview, which exists only once the body below has
// created it.
TPrtChildForm::TPrtChildForm(Kind kind, QWidget* parent)
    : TQXCustomChildForm(parent), m_kind(kind), m_editIntf(std::make_unique<EditActionsImpl>(*this))
{
    setWindowTitle(QStringLiteral("打印预览"));
    cdsTemplates = CreateClientDataSet(QStringLiteral("cdsTemplates"));
    // Only the provider is fixed here. The connection and the filter on the object type are set in
    // LoadTemplates, which reads both afresh on each load.
    cdsTemplates->SetProviderName(QStringLiteral("ENV_EnvPrintTemplates"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 2);
    bar->setSpacing(2);
    const auto button = [&](const char* name, const QString& caption, const QString& hint) {
        auto* b = new TQXSpeedButton(this);
        b->setObjectName(QLatin1String(name));
        b->SetCaption(caption);
        b->SetFlat(true);
        // The button is as wide as its caption plus 14 pixels, but at least 32: a caption of 40
        // pixels gives 54, one of 12 gives 26 and is raised to 32.
        b->setFixedSize(std::max(32, b->fontMetrics().horizontalAdvance(caption) + 14), 25);
        b->setToolTip(hint);
        bar->addWidget(b);
        return b;
    };
    // The picture buttons: a glyph, the hint says what they do.
    const auto picture = [&](const char* name, printbay::Glyph glyph, const QString& hint) {
        auto* b = new TQXSpeedButton(this);
        b->setObjectName(QLatin1String(name));
        b->SetGlyph(printbay::DrawGlyph(glyph, 16));
        b->SetFlat(true);
        b->setFixedSize(27, 25);
        b->setToolTip(hint);
        bar->addWidget(b);
        return b;
    };
    const auto separator = [&] {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setFixedHeight(20);
        bar->addWidget(line);
        return line;
    };
    sbDesign = button("sbDesign", QStringLiteral("设计"), QStringLiteral("设计打印模板"));
    sbOpen = button("sbOpen", QStringLiteral("导入"),
                    kind == Kind::List ? QStringLiteral("导入外部模板文件替换当前模版")
                                       : QStringLiteral("导入外部模板文件替换当前模板"));
    btnExfile = button("btnExfile", QStringLiteral("导出"), QStringLiteral("导出模板到外部文件"));
    sbDelete = button("sbDelete", QStringLiteral("删除"), QStringLiteral("删除当前打印模板"));
    sbCopyToNew = button("sbCopyToNew", QStringLiteral("另存为"), QStringLiteral("另存为新打印模板"));
    btnNew = button("btnNew", QStringLiteral("新建"), QStringLiteral("创建新打印模板"));
    separator();
    plTName = new QLabel(QStringLiteral("打印模板："), this);
    plTName->setObjectName(QStringLiteral("plTName"));
    plTName->setMinimumWidth(160);
    bar->addWidget(plTName);
    btnSelect = button("btnSelect", QStringLiteral("选择模板"), QStringLiteral("选择打印模板"));
    btnEdit = button("btnEdit", QStringLiteral("改名"), QStringLiteral("修改模板名称"));
    separator();
    sbZoom = picture("sbZoom", printbay::Glyph::Zoom100, QStringLiteral("100 % 显示"));
    sbOnePage = picture("sbOnePage", printbay::Glyph::OnePage, QStringLiteral("单页显示"));
    sbPageWidth = picture("sbPageWidth", printbay::Glyph::PageWidth, QStringLiteral("页宽显示"));
    btnToExcel = picture("btnToExcel", printbay::Glyph::Excel, QStringLiteral("将预览内容导出到Excel文件"));
    sbPrint = button("sbPrint", QStringLiteral("打印全部"), QStringLiteral("打印全部"));
    navSeparator = separator();
    navSeparator->setObjectName(QStringLiteral("navSeparator"));
    sbFrist = picture("sbFrist", printbay::Glyph::First, QString());
    sbPrior = picture("sbPrior", printbay::Glyph::Prior, QString());
    sbNext = picture("sbNext", printbay::Glyph::Next, QString());
    sbLast = picture("sbLast", printbay::Glyph::Last, QString());
    bar->addStretch();
    layout->addLayout(bar);
    frxPreview = new platform::ui::ReportPreview(this);
    frxPreview->setObjectName(QStringLiteral("frxPreview"));
    // The form's toolbar prints, exports and zooms (with the job names and
    // export settings of the form); the preview keeps its page moves.
    for (const char* name : {"btnPrint", "btnExport", "btnZoom100", "btnWholePage", "btnPageWidth"})
        if (QWidget* b = frxPreview->Button(QLatin1String(name)))
            b->hide();
    // The stretch factor gives the preview all the height that the toolbar row leaves.
    layout->addWidget(frxPreview, 1);

    connect(sbDesign, &TQXSpeedButton::OnClick, this, [this] { Design(); });
    connect(sbOpen, &TQXSpeedButton::OnClick, this, [this] { ImportTemplate(); });
    connect(btnExfile, &TQXSpeedButton::OnClick, this, [this] { ExportTemplate(); });
    connect(sbDelete, &TQXSpeedButton::OnClick, this, [this] { DeleteTemplate(); });
    connect(sbCopyToNew, &TQXSpeedButton::OnClick, this, [this] { SaveAsTemplate(); });
    connect(btnNew, &TQXSpeedButton::OnClick, this, [this] { NewTemplate(); });
    connect(btnSelect, &TQXSpeedButton::OnClick, this, [this] { SelectTemplateDialog(); });
    connect(btnEdit, &TQXSpeedButton::OnClick, this, [this] { RenameTemplate(); });
    connect(sbZoom, &TQXSpeedButton::OnClick, this, [this] { frxPreview->SetZoom(1.0); });
    connect(sbOnePage, &TQXSpeedButton::OnClick, this, [this] { frxPreview->ZoomWholePage(); });
    connect(sbPageWidth, &TQXSpeedButton::OnClick, this, [this] { frxPreview->ZoomPageWidth(); });
    connect(btnToExcel, &TQXSpeedButton::OnClick, this, [this] { ToExcel(); });
    connect(sbPrint, &TQXSpeedButton::OnClick, this, [this] { PrintAll(); });
    connect(sbFrist, &TQXSpeedButton::OnClick, this, [this] { First(); });
    connect(sbPrior, &TQXSpeedButton::OnClick, this, [this] { Prior(); });
    connect(sbNext, &TQXSpeedButton::OnClick, this, [this] { Next(); });
    connect(sbLast, &TQXSpeedButton::OnClick, this, [this] { Last(); });
    // The slash at the end belongs to the value: the other methods append file names directly, as
    // in m_templateFolder + "null.prm", and without it the name would run into the folder's.
    m_templateFolder = QDir(QXFrame::GetInstallPath()).filePath(QStringLiteral("prtm")) + u'/';
    // The catalogue is not open yet, so this first call leaves delete and save-as disabled
    // whatever the access level.
    UpdateTemplateCommands();
}

// Defined here, where EditActionsImpl is a complete type; a unique_ptr cannot delete a class that
// is only declared.
TPrtChildForm::~TPrtChildForm() = default;

bool TPrtChildForm::QueryFormInterface(const QUuid& iid, void** object)
{
    // The pointer is converted to IQXEditActions* before it becomes void*, since the caller will
    // cast it back to exactly that interface. The form keeps ownership of the object.
    if (iid == QUuid::fromString(QLatin1String(IID_IQXEditActions))) {
        *object = static_cast<IQXEditActions*>(m_editIntf.get());
        return true;
    }
    return TQXCustomChildForm::QueryFormInterface(iid, object);
}

// ---- helpers -------------------------------------------------------------------

QString TPrtChildForm::Quoted(const QString& text)
{
    // This one quoting serves both the Where clause in PrepareModule and the text values of the
    // report variables, so a change here reaches both.
    return platform::sql::QuotedLiteral(text);
}

void TPrtChildForm::LoadPacket(ClientDataSet& target, const Variant& value)
{
    target.Close();
    // A packet may arrive as text or as bytes; text is turned into UTF-8 first, anything else is
    // taken as bytes unchanged.
    if (value.Type() == platform::VariantType::String)
        target.SetData(value.ToString().toUtf8());
    else
        target.SetData(value.ToBytes());
    // Makes the received rows the baseline, so they do not count as pending changes of this
    // dataset.
    target.MergeChangeLog();
}

QString TPrtChildForm::EmptyStructure(const ClientDataSet& source)
{
    // The fields go into a scratch dataset without the rows, and its text form is returned.
    // LoadPacket can take that text again to start an empty dataset of the same shape.
    ClientDataSet copy;
    copy.CopyStructure(source);
    return copy.XMLData();
}

// Appends the current row of source to target, matching fields by position and not by name, so
// both need the same field order. Fields beyond the shorter list are left out: with 5 source
// fields and 3 target fields only 0 to 2 are copied.
void TPrtChildForm::CopyRow(const ClientDataSet& source, ClientDataSet& target)
{
    // Read-only fields would refuse the copied values, so they are unlocked for the append. The
    // list holds just those that were locked, so that fields which were writable before stay
    // writable.
    QList<Field*> locked;
    for (int i = 0; i < target.FieldCount(); ++i)
        if (target.Fields(i).ReadOnly()) {
            target.Fields(i).SetReadOnly(false);
            locked.append(&target.Fields(i));
        }
    target.Append();
    for (int i = 0; i < source.FieldCount() && i < target.FieldCount(); ++i)
        target.Fields(i).SetValue(source.Fields(i).Value());
    target.Post();
    for (Field* f : locked)
        f->SetReadOnly(true);
}

void TPrtChildForm::Warn(const QString& text)
{
    // Without a shell, or with an empty text, nothing is shown, so a caller must not count on the
    // user having seen the message.
    if (!text.isEmpty() && QXDllExport::ShellIntf)
        QXDllExport::ShellWarning(text);
}

// ---- preparing -------------------------------------------------------------------

void TPrtChildForm::PrepareModule(bool& canShow)
{
    // Set before the lookup below, whose failure is no reason to keep the form from showing.
    canShow = true;
    if (Connection()) {
        ClientDataSet cur;
        cur.SetRemoteServer(Connection());
        cur.SetProviderName(QStringLiteral("QX_BMListCurrency"));
        cur.SetCommandText(QStringLiteral("Where CurrCode = ") + Quoted(QXDllExport::SysValues.SysCur));
        // The currency name is optional. If the query fails, finds no row or lacks the field,
        // m_sysCurrName keeps the value it had, and SetSessionVariables passes that on to the
        // report.
        try {
            cur.Open();
            if (!cur.IsEmpty() && cur.FindField(QStringLiteral("CurrName")))
                m_sysCurrName = cur.FieldByName(QStringLiteral("CurrName")).AsString();
        } catch (const std::exception&) {
        }
    }
    SetSubTitle(QStringLiteral("预览"));
    printbay::RegisterReportFunctions(m_report);
}

void TPrtChildForm::UpdateTemplateCommands()
{
    // The server refuses the same for a user without level 1.
    const bool full = AccessLevel() == 1;
    // The state depends on the row count, so this method has to run again after the catalogue is
    // loaded or gains or loses a row. At level 1 with an empty catalogue, new and import are
    // enabled but delete and save-as are not.
    const bool rows = cdsTemplates->Active() && !cdsTemplates->IsEmpty();
    for (TQXSpeedButton* b : {sbDesign, sbOpen, btnNew, btnEdit})
        b->setEnabled(full);
    sbDelete->setEnabled(full && rows);
    sbCopyToNew->setEnabled(full && rows);
}

// ---- the catalogue ------------------------------------------------------------------

QString TPrtChildForm::TemplateName() const
{
    // The name is looked up by id and not read from the current row, so it matches the selection
    // even when the cursor stands elsewhere. No selection, a closed catalogue or an unknown id all
    // give an empty text.
    if (m_templateID.isEmpty() || !cdsTemplates->Active())
        return {};
    const Variant name = cdsTemplates->Lookup(IdField, Variant(m_templateID), NameField);
    return name.IsEmpty() ? QString() : name.ToString();
}

bool TPrtChildForm::IsPlaceholder() const
{
    // The placeholder is recognised by its name alone; no other mark is stored. Giving the row
    // another name is therefore what turns it into a real template.
    return !m_templateID.isEmpty() && TemplateName() == Placeholder;
}

// Posts the row locally with a fresh id and leaves the cursor on it; callers read the new id from
// the current row. It reaches the server only with the next ApplyCatalogue.
void TPrtChildForm::AppendTemplateRow(const QString& name)
{
    // Counted before the append, so the new row is not included: with 3 rows it gets IndexNo 4 and
    // sorts last in the ORDER BY of LoadTemplates.
    const int count = cdsTemplates->RecordCount();
    cdsTemplates->Append();
    cdsTemplates->FieldByName(IdField).SetAsString(QXUtils::NewGUIDString());
    cdsTemplates->FieldByName(QStringLiteral("ObjType")).SetAsInteger(ObjType());
    cdsTemplates->FieldByName(QStringLiteral("IndexNo")).SetAsInteger(count + 1);
    cdsTemplates->FieldByName(NameField).SetAsString(name);
    cdsTemplates->Post();
}

void TPrtChildForm::LoadTemplates()
{
    // While this flag is set, ChooseTemplate only moves the selection and does not render. It is
    // cleared after the catch, so a failed load does not leave it set.
    m_loading = true;
    // Cleared before anything can fail, so that after a failed load no id of the previous
    // catalogue stays selected.
    m_templateID.clear();
    cdsTemplates->Close();
    try {
        if (!Connection())
            throw platform::Error(QStringLiteral("没有服务器连接"));
        cdsTemplates->SetRemoteServer(Connection());
        cdsTemplates->SetCommandText(QStringLiteral("WHERE ObjType = %1 ORDER BY IndexNo").arg(ObjType()));
        cdsTemplates->Open();
        const QString remembered = RememberedDefault();
        // The remembered id counts only if the catalogue still has it; a template that is gone
        // leaves the selection empty without a message.
        if (!cdsTemplates->IsEmpty() && !remembered.isEmpty() && cdsTemplates->Locate(IdField, Variant(remembered)))
            m_templateID = remembered;
        if (cdsTemplates->IsEmpty()) {
            // The placeholder: posted here, stored with a later command.
            AppendTemplateRow(Placeholder);
            // A document selects the placeholder at once. For the other kind m_templateID stays
            // empty here, and ChooseForRun later takes the first row.
            if (m_kind == Kind::Document)
                m_templateID = cdsTemplates->FieldByName(IdField).AsString();
        }
    } catch (const std::exception& e) {
        Warn(QString::fromUtf8(e.what()));
    }
    m_loading = false;
    UpdateTemplateCommands();
}

// Sets the id and moves the cursor to its row, without rendering and without checking that the row
// exists; callers pass an id they have just located or read from a row.
void TPrtChildForm::Select(const QString& id)
{
    m_templateID = id;
    if (!id.isEmpty())
        cdsTemplates->Locate(IdField, Variant(id));
}

// Returns false, with the selection unchanged, for a closed catalogue or an empty or unknown id.
// True means that the row was selected; it says nothing about how the rendering went.
bool TPrtChildForm::ChooseTemplate(const QString& id)
{
    if (!cdsTemplates->Active() || id.isEmpty() || !cdsTemplates->Locate(IdField, Variant(id)))
        return false;
    Select(id);
    // Both flags mark stretches in which a selection must not start a rendering of its own.
    // Otherwise the report is rendered and the choice becomes the default of this object type.
    if (!m_loading && !m_choosing) {
        Render(true);
        RememberDefault();
    }
    return true;
}

// Settles the template before a run in this order: the id asked for, then the one the record names
// in own, then the current selection, then the first catalogue row. Once m_requestedID is filled
// it wins on later runs, and own is no longer looked at here.
void TPrtChildForm::ChooseForRun(const Field* own)
{
    m_choosing = true;
    const auto has = [this](const QString& id) {
        // A hit also moves the catalogue cursor to the row found.
        return !id.isEmpty() && cdsTemplates->Active() && cdsTemplates->Locate(IdField, Variant(id));
    };
    if (!m_requestedID.isEmpty() && has(m_requestedID)) {
        Select(m_requestedID);
    } else if (m_requestedID.isEmpty() && own && !own->AsString().isEmpty()) {
        // If the catalogue lacks the record's id, m_requestedID stays empty and the selection
        // stays as it was, so the next run looks at its own field again.
        if (has(own->AsString())) {
            m_requestedID = own->AsString();
            Select(m_requestedID);
        }
    } else if (m_requestedID.isEmpty()) {
        // With "T2" already selected, "T2" becomes the requested id and nothing else changes. With
        // no selection the first row, say "T1", is selected but m_requestedID stays empty; a later
        // run without an own id then picks up "T1" here.
        m_requestedID = m_templateID;
        if (m_requestedID.isEmpty() && cdsTemplates->Active() && !cdsTemplates->IsEmpty()) {
            cdsTemplates->First();
            Select(cdsTemplates->FieldByName(IdField).AsString());
        }
    }
    // A requested id the catalogue lacks leaves the selection as the
    // template list left it (the remembered default, or none).
    m_choosing = false;
}

// Switches to the template a record names, if it differs from the current one. False means that
// nothing changed, either because no switch was needed or because the catalogue lacks the id.
// After true, ChooseTemplate has already rendered unless a load or choice was in progress.
bool TPrtChildForm::ChooseOwnTemplate(const Field* own)
{
    if (!own || own->AsString().isEmpty() || own->AsString() == m_templateID)
        return false;
    return ChooseTemplate(own->AsString());
}

// PrintXML.loc holds a row per object type with its template id. A missing or unreadable file, or
// a type without a row, counts as no default.
QString TPrtChildForm::RememberedDefault() const
{
    const QString file = m_templateFolder + QStringLiteral("PrintXML.loc");
    if (!QFileInfo::exists(file))
        return {};
    ClientDataSet mxml;
    try {
        mxml.LoadFromFile(file);
        if (mxml.Locate(QStringLiteral("ObjType"), Variant(ObjType())))
            return mxml.FieldByName(IdField).AsString();
    } catch (const std::exception&) {
    }
    return {};
}

void TPrtChildForm::RememberDefault()
{
    const QString file = m_templateFolder + QStringLiteral("PrintXML.loc");
    ClientDataSet mxml;
    try {
        if (QFileInfo::exists(file)) {
            // The whole file is loaded and written back, so the defaults of the other object types
            // survive; the fields are defined only when there is no file yet.
            mxml.LoadFromFile(file);
        } else {
            mxml.GetFieldDefs().Add(QStringLiteral("ObjType"), platform::FieldType::Integer);
            mxml.GetFieldDefs().Add(IdField, platform::FieldType::String, 64);
            mxml.GetFieldDefs().Add(QStringLiteral("PrintNo"), platform::FieldType::Integer);
            mxml.GetFieldDefs().Add(QStringLiteral("PrintDesc"), platform::FieldType::String, 128);
            mxml.GetFieldDefs().Add(QStringLiteral("PrintRemark"), platform::FieldType::String, 256);
            mxml.CreateDataSet();
        }
        if (mxml.Locate(QStringLiteral("ObjType"), Variant(ObjType())))
            mxml.Edit();
        else {
            mxml.Append();
            mxml.FieldByName(QStringLiteral("ObjType")).SetAsInteger(ObjType());
        }
        mxml.FieldByName(IdField).SetAsString(m_templateID);
        mxml.FieldByName(QStringLiteral("PrintDesc")).SetAsString(TemplateName());
        mxml.Post();
        // Folds the edit into the rows before saving, so the file holds the present rows and not a
        // growing log of changes.
        mxml.MergeChangeLog();
        QDir().mkpath(m_templateFolder);
        mxml.SaveToFile(file);
    } catch (const std::exception& e) {
        Warn(QString::fromUtf8(e.what()));
    }
}

// ---- fetch and variables -------------------------------------------------------------

QString TPrtChildForm::FallbackFile() const
{
    // A null.prm in the template folder takes precedence over the shared one. The shared path is
    // returned without a check, so the caller has to test that the file exists.
    const QString local = m_templateFolder + QStringLiteral("null.prm");
    if (QFileInfo::exists(local))
        return local;
    return QDir(platform::InstallLayout::ShareFolder()).filePath(QStringLiteral("prtm/null.prm"));
}

// The server's copy, else the local file, else null.prm saved under the id.
void TPrtChildForm::FetchTemplate(QString& failure)
{
    // The failure text is written only when something throws and is left alone on success, so the
    // caller has to pass it in empty.
    try {
        const QString local = m_templateFolder + m_templateID + QStringLiteral(".prm");
        const bool plain = PlainId(m_templateID);
        if (plain && QXDllExport::AppServer) {
            const QString xml =
                QXDllExport::AppServer->Call(QStringLiteral("GetPrintTemplate"), {Variant(m_templateID)}).ToString();
            if (!xml.isEmpty()) {
                const platform::DataPacket packet = platform::DecodeXmlPacket(xml.toUtf8());
                const int id = packet.FieldIndex(QStringLiteral("ID"));
                const int data = packet.FieldIndex(QStringLiteral("FileData"));
                // A file is written only under the id asked for.
                if (id >= 0 && data >= 0 && !packet.rows.empty()
                    && packet.rows[0].Value(id).ToString() == m_templateID) {
                    QDir().mkpath(m_templateFolder);
                    QFile file(local);
                    if (file.open(QIODevice::WriteOnly))
                        file.write(packet.rows[0].Value(data).ToBytes());
                }
            }
        }
        // Tests the file and not the server's answer: a copy just written and one kept from an
        // earlier fetch load the same way, so a known template still opens when the server returns
        // nothing.
        if (plain && QFileInfo::exists(local)) {
            m_report.LoadFromFile(local);
        } else {
            // With neither null.prm available the report is cleared. Whichever result is then
            // saved under the id, so the next fetch finds a local file; an id that is not plain
            // writes none.
            const QString fallback = FallbackFile();
            if (QFileInfo::exists(fallback))
                m_report.LoadFromFile(fallback);
            else
                m_report.Clear();
            if (plain) {
                QDir().mkpath(m_templateFolder);
                m_report.SaveToFile(local);
            }
        }
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // Outside the try, so the label names the selected template even when loading it failed.
    plTName->setText(QStringLiteral("打印模板：") + TemplateName());
}

void TPrtChildForm::SetCompanyVariables()
{
    ClientDataSet* info = QXDllExport::SysInitInfoData;
    const auto field = [info](const char* name) {
        // No dataset, a closed one or a missing field gives an empty text. Every variable below is
        // thus set on each call, and no value from an earlier report stays behind.
        Field* f = info && info->Active() ? info->FindField(QLatin1String(name)) : nullptr;
        return f ? f->AsString() : QString();
    };
    m_report.SetVariable(QStringLiteral("IncName"), Quoted(field("UseOrg")));
    m_report.SetVariableInCategory(CustomCategory, QStringLiteral("Address"), Quoted(field("AddrDesc")));
    m_report.SetVariableInCategory(CustomCategory, QStringLiteral("Telephone"), Quoted(field("AddrPhone")));
    m_report.SetVariableInCategory(CustomCategory, QStringLiteral("Fax"), Quoted(field("Fax")));
}

void TPrtChildForm::SetSessionVariables()
{
    m_report.SetVariableInCategory(CustomCategory, QStringLiteral("UserName"), Quoted(QXDllExport::GetUserName()));
    m_report.SetVariableInCategory(CustomCategory, QStringLiteral("SysCurrCode"), Quoted(QXDllExport::SysValues.SysCur));
    m_report.SetVariableInCategory(CustomCategory, QStringLiteral("SysCurrName"), Quoted(m_sysCurrName));
}

void TPrtChildForm::ShowPrepared()
{
    // Prepare comes first, because the preview gets the address of the pages held in m_report.
    // Save, PrintJob and the exports read those same pages.
    m_report.Prepare();
    frxPreview->SetTitle(GetTitle());
    frxPreview->SetModel(&m_report.Prepared());
}

// ---- printing ---------------------------------------------------------------------------

void TPrtChildForm::BeginPrintRun()
{
    // One printer object serves all jobs of the run, so settings made for the first job still hold
    // for the next. Outside a run m_printer is null, and PrintJob passes that null on.
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_firstJob = true;
}

platform::ui::PrintResult TPrtChildForm::PrintJob(const QString& jobName, bool showDialog)
{
    platform::ui::PrintOptions options;
    options.jobName = jobName;
    options.showDialog = showDialog;
    options.printer = m_printer.get();
    // When a run prints to PDF, each job after the first gets a file of its own in the folder of
    // the first, or it would overwrite the one before. After "out/a.pdf", the job "IN/12.prt"
    // loses its ending, has its slash replaced and goes to "out/IN_12.pdf".
    if (m_printer && !m_firstJob && m_printer->outputFormat() == QPrinter::PdfFormat
        && !m_printer->outputFileName().isEmpty()) {
        QString name = jobName;
        if (name.endsWith(QLatin1String(".prt")))
            name.chop(4);
        name.replace(u'/', u'_').replace(u'\\', u'_');
        m_printer->setOutputFileName(QFileInfo(m_printer->outputFileName()).dir().filePath(name + QStringLiteral(".pdf")));
    }
    QString error;
    const platform::ui::PrintResult result = platform::ui::PrintReport(m_report.Prepared(), options, this, &error);
    // Cleared whatever the result, so the next job takes its own file name even if this one failed
    // or was cancelled.
    m_firstJob = false;
    if (result == platform::ui::PrintResult::Failed)
        Warn(error);
    return result;
}

void TPrtChildForm::EndPrintRun()
{
    m_printer.reset();
}

// ---- sending to the server --------------------------------------------------------------

bool TPrtChildForm::ApplyCatalogue()
{
    // Sends all pending changes of cdsTemplates, so a placeholder posted by LoadTemplates goes
    // along with the next command. Callers stop on false, so that no design is sent for a row the
    // server did not accept.
    try {
        QXDllExport::ApplyUpdatesChecked(*cdsTemplates);
        return true;
    } catch (const std::exception& e) {
        QXUtils::ShowWarningInfo(QStringLiteral("打印模板目录没有保存到服务器：") + QString::fromUtf8(e.what()));
        return false;
    }
}

// The report saved as prtm/<id>.prm and its packet (ID, FileData) sent with
// SavePrintTemplate; a refusal shows the server's reason, since the design
// then lives only on this client.
bool TPrtChildForm::SendTemplate(const QString& id)
{
    try {
        if (!PlainId(id))
            throw platform::Error(QStringLiteral("打印模板编号无效：") + id);
        const QString local = m_templateFolder + id + QStringLiteral(".prm");
        QDir().mkpath(m_templateFolder);
        // Saved first and read back, so the bytes sent are exactly those of the local file. The
        // file is written before the connection is checked and therefore stays on this client if
        // sending fails.
        m_report.SaveToFile(local);
        QFile file(local);
        if (!file.open(QIODevice::ReadOnly))
            throw platform::IoError(file.errorString());
        platform::DataPacket packet;
        platform::FieldDesc idField;
        // FetchTemplate looks for the same two names, "ID" and "FileData", in the server's answer,
        // so they have to change together.
        idField.name = QStringLiteral("ID");
        idField.type = platform::FieldType::String;
        idField.size = 256;
        platform::FieldDesc data;
        data.name = QStringLiteral("FileData");
        data.type = platform::FieldType::Blob;
        packet.fields = {idField, data};
        platform::PacketRow row;
        // Values are matched to packet.fields by position, so the id has to come before the file's
        // bytes.
        row.SetValues({Variant(id), Variant(file.readAll())});
        packet.rows.push_back(row);
        if (!QXDllExport::AppServer)
            throw platform::Error(QStringLiteral("没有服务器连接"));
        // A refusal answers nothing and leaves its reason as the last error
        // (a save that succeeds clears it).
        QXDllExport::AppServer->Call(QStringLiteral("SavePrintTemplate"),
                                     {Variant(id), Variant(QString::fromUtf8(platform::EncodeXmlPacket(packet)))});
        const QString error = QXDllExport::GetServerErrorText();
        if (!error.isEmpty())
            throw platform::Error(error);
        return true;
    } catch (const std::exception& e) {
        QXUtils::ShowWarningInfo(QStringLiteral("打印模板没有保存到服务器：") + QString::fromUtf8(e.what()));
        return false;
    }
}

// ---- the template commands ------------------------------------------------------------------

bool TPrtChildForm::AskName(const QString& initial, QString& name)
{
    auto* dialog = TQXCustomForm::Create<TPrtStyleDlgForm>(this);
    dialog->edValue->setText(initial);
    const bool ok = dialog->ShowModal() == mrOk;
    // Read before the dialog is deleted, and filled on cancel too; callers use the name only when
    // the result is true.
    name = dialog->Value();
    delete dialog;
    return ok;
}

void TPrtChildForm::SelectTemplateDialog()
{
    if (!cdsTemplates->Active())
        return;
    auto* dialog = TQXCustomForm::Create<TPrtSelectDlgForm>(this);
    dialog->SetDataSource(cdsTemplates);
    // The dialog works on cdsTemplates itself, so placing the cursor here makes it start at the
    // current template. Its choice is then simply the current row, and after a cancel m_templateID
    // is unchanged even if the cursor moved.
    if (!m_templateID.isEmpty())
        cdsTemplates->Locate(IdField, Variant(m_templateID));
    const bool ok = dialog->ShowModal() == mrOk;
    delete dialog;
    if (ok && !cdsTemplates->IsEmpty())
        ChooseTemplate(cdsTemplates->FieldByName(IdField).AsString());
}

void TPrtChildForm::NewTemplate()
{
    if (!cdsTemplates->Active() || AccessLevel() != 1)
        return;
    QString name;
    if (!AskName(NewName, name))
        return;
    // Begins after the name dialog has closed and lasts to the end of the method, so the wait
    // state covers the server calls and not the user's typing.
    QXDllExport::WaitScope wait;
    // The placeholder's row is renamed instead of adding a second one, so it keeps its id. Both
    // branches leave the cursor on the row concerned, from which the id is read next.
    if (IsPlaceholder()) {
        cdsTemplates->Locate(IdField, Variant(m_templateID));
        cdsTemplates->Edit();
        cdsTemplates->FieldByName(NameField).SetAsString(name);
        cdsTemplates->Post();
    } else {
        AppendTemplateRow(name);
    }
    const QString id = cdsTemplates->FieldByName(IdField).AsString();
    if (!ApplyCatalogue())
        return;
    UpdateTemplateCommands();
    if (id == m_templateID) {
        // The placeholder renamed: the same id shows again under its name.
        Render(true);
        RememberDefault();
    } else {
        ChooseTemplate(id);
    }
}

void TPrtChildForm::RenameTemplate()
{
    if (m_templateID.isEmpty() || AccessLevel() != 1)
        return;
    QString name;
    if (!AskName(IsPlaceholder() ? NewName : TemplateName(), name))
        return;
    // Edit works on the current row, which need not be the selected template, so the row is
    // located first.
    if (!cdsTemplates->Locate(IdField, Variant(m_templateID)))
        return;
    cdsTemplates->Edit();
    cdsTemplates->FieldByName(NameField).SetAsString(name.trimmed());
    cdsTemplates->Post();
    if (!ApplyCatalogue())
        return;
    plTName->setText(QStringLiteral("打印模板：") + TemplateName());
}

void TPrtChildForm::DeleteTemplate()
{
    // The placeholder cannot be deleted; it stands for an empty catalogue and would only be added
    // again below.
    if (m_templateID.isEmpty() || IsPlaceholder() || AccessLevel() != 1)
        return;
    if (QXUtils::AskQuestion(QStringLiteral("是否删除当前打印模板？")) != mrOk)
        return;
    QXDllExport::WaitScope wait;
    if (!cdsTemplates->Locate(IdField, Variant(m_templateID)))
        return;
    cdsTemplates->Delete();
    if (!ApplyCatalogue())
        return;
    // The placeholder again when the last is gone (stored with a later command).
    if (cdsTemplates->IsEmpty())
        AppendTemplateRow(Placeholder);
    else
        cdsTemplates->First();
    m_templateID.clear();
    UpdateTemplateCommands();
    // Both branches above leave the cursor on a row, either the new placeholder or the first
    // template, so there is an id to choose. ChooseTemplate also overwrites the remembered
    // default, which could still name the deleted template.
    ChooseTemplate(cdsTemplates->FieldByName(IdField).AsString());
}

void TPrtChildForm::SaveAsTemplate()
{
    if (m_templateID.isEmpty() || AccessLevel() != 1)
        return;
    if (IsPlaceholder()) {
        QXUtils::ShowWarningInfo(QStringLiteral("无打印模板可以复制到新模板。"));
        return;
    }
    QString name;
    if (!AskName(NewName, name))
        return;
    QXDllExport::WaitScope wait;
    AppendTemplateRow(name.trimmed());
    const QString id = cdsTemplates->FieldByName(IdField).AsString();
    if (!ApplyCatalogue())
        return;
    // Writes what m_report holds now, the design of the template being copied, under the new id.
    // The selection then moves to the copy without rendering, because the design on show is the
    // same.
    SendTemplate(id);
    m_choosing = true;
    Select(id);
    m_choosing = false;
    plTName->setText(QStringLiteral("打印模板：") + TemplateName());
    UpdateTemplateCommands();
}

void TPrtChildForm::ImportTemplate()
{
    if (m_templateID.isEmpty() || AccessLevel() != 1)
        return;
    if (m_kind == Kind::Document
        && QXUtils::AskQuestion(QStringLiteral("是否使用新的模板文件替换当前模板？（如果需要导入到新模板，请新建模板后再选择导入模板。）"))
               != mrOk)
        return;
    QFileDialog dialog(this, m_kind == Kind::Document ? QStringLiteral("导入打印模板") : QStringLiteral("打开"));
    dialog.setObjectName(QStringLiteral("OpenTemplateDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(TemplateFilter);
    dialog.setDefaultSuffix(QStringLiteral("prm"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QXDllExport::WaitScope wait;
    try {
        // The file goes into m_report because that is what SendTemplate writes out. If it cannot
        // be read, the method ends before the catalogue is touched.
        m_report.LoadFromFile(dialog.selectedFiles().constFirst());
    } catch (const std::exception& e) {
        Warn(QString::fromUtf8(e.what()));
        return;
    }
    // An imported design makes the placeholder a real template, so it gets a name of its own;
    // under the old name the commands would go on treating it as no template.
    if (IsPlaceholder() && cdsTemplates->Locate(IdField, Variant(m_templateID))) {
        cdsTemplates->Edit();
        cdsTemplates->FieldByName(NameField).SetAsString(QStringLiteral("默认自定义模板"));
        cdsTemplates->Post();
        if (!ApplyCatalogue())
            return;
    }
    SendTemplate(m_templateID);
    Render(true);
}

QString TPrtChildForm::ExportFileName() const
{
    // Windows does not allow "*" in file names, and template names may carry one in a paper size:
    // "A-210*140" becomes "A-210X140". Only the template name is converted, not the title.
    return GetTitle() + u'-' + QString(TemplateName()).replace(u'*', u'X');
}

void TPrtChildForm::ExportTemplate()
{
    if (m_templateID.isEmpty())
        return;
    QFileDialog dialog(this, QStringLiteral("导出打印模板"));
    dialog.setObjectName(QStringLiteral("ExportTemplateDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(TemplateFilter);
    dialog.setDefaultSuffix(QStringLiteral("prm"));
    dialog.selectFile(ExportFileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    try {
        m_report.SaveToFile(dialog.selectedFiles().constFirst());
    } catch (const platform::Error& e) {
        QXUtils::ShowWarningInfo(e.Message());
    }
}

void TPrtChildForm::Design()
{
    if (m_templateID.isEmpty() || AccessLevel() != 1)
        return;
    // In design mode the designer opens with the default restrictions; otherwise they are replaced
    // by the set meant for use outside it.
    platform::ui::DesignerRestrictions restrictions;
    if (!QXDllExport::SysValues.DesignModule)
        restrictions = platform::ui::DesignerRestrictions::OutsideDesignMode();
    platform::ui::ReportDesigner designer(m_report, restrictions, this);
    designer.exec();
    // Without a save in the designer, neither the catalogue nor the server is touched.
    if (!designer.Saved())
        return;
    if (IsPlaceholder() && cdsTemplates->Locate(IdField, Variant(m_templateID))) {
        cdsTemplates->Edit();
        cdsTemplates->FieldByName(NameField).SetAsString(QStringLiteral("默认自定义模板"));
        cdsTemplates->Post();
        if (!ApplyCatalogue()) {
            Render(false);
            return;
        }
    }
    SendTemplate(m_templateID);
    Render(true);
}

// ---- files and exports ----------------------------------------------------------------------

void TPrtChildForm::Save()
{
    QFileDialog dialog(this, QStringLiteral("保存"));
    dialog.setObjectName(QStringLiteral("SavePreparedDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("预览文件 (*.fp3)"));
    dialog.setDefaultSuffix(QStringLiteral("fp3"));
    dialog.selectFile(GetTitle() + QStringLiteral(".fp3"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    try {
        // Writes the prepared pages, filled with data, whereas ExportTemplate writes the design
        // they were made from.
        m_report.Prepared().SaveToFile(dialog.selectedFiles().constFirst());
    } catch (const platform::Error& e) {
        QXUtils::ShowWarningInfo(e.Message());
    }
}

void TPrtChildForm::ToWord()
{
    // The Word export is an RTF file and leaves the file dialog to the library; ToExcel builds its
    // own so that the m_excel settings can take effect.
    platform::ui::ExportReportWithDialog(m_report.Prepared(), platform::ui::ReportExportFormat::Rtf, GetTitle(), this);
}

void TPrtChildForm::ToExcel()
{
    QFileDialog dialog(this, platform::ui::ReportExportCaption(platform::ui::ReportExportFormat::Xlsx));
    dialog.setObjectName(QStringLiteral("ExcelExportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog option is the negative of the setting: with askOverwrite true,
    // DontConfirmOverwrite is off and the dialog asks before replacing a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !m_excel.askOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Excel 工作簿 (*.xlsx)"));
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    dialog.selectFile(GetTitle() + QStringLiteral(".xlsx"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().constFirst();
    platform::report::ExportOptions options;
    options.pageBreaks = true;
    // Also reversed: with cellsAsText set, numbers are not written as numeric cells.
    options.numbersAsNumbers = !m_excel.cellsAsText;
    options.title = GetTitle();
    try {
        // Declared inside the try, so the wait state ends before a warning is shown or the
        // finished file is opened.
        QXDllExport::WaitScope wait;
        platform::ui::ExportReport(m_report.Prepared(), platform::ui::ReportExportFormat::Xlsx, file, options);
    } catch (const platform::Error& e) {
        QXUtils::ShowWarningInfo(e.Message());
        return;
    }
    // Reached only after a successful export. A TALLY_TEST variable with any value in it keeps the
    // file from being opened; unset or empty, the setting decides.
    if (m_excel.openAfterExport && qEnvironmentVariableIsEmpty("TALLY_TEST"))
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    frxPreview->update();
}
