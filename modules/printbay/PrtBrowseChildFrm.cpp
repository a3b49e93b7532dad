/*
 * Receives rows, headings and a template choice through SetModuleParams and turns them into a
 * previewed report that can be printed, exported or redesigned. "R" settles m_templateID and calls
 * Render, which builds the current record, fetches the template, sets variables, adds filler rows,
 * prepares the report and hands it to the preview. Printing and export work on the pages prepared
 * last, so data or template changes need a Render before they show. Templates come from the server
 * with local copies in m_templateFolder, and a small local dataset there remembers the chosen
 * template per object type.
 */
#include "modules/printbay/PrtBrowseChildFrm.h"

#include "controls/QXUtils.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/printbay/PrintRows.h"
#include "modules/printbay/PrtSelectDlgFrm.h"
#include "modules/printbay/ReportFunctions.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/DataPacket.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/ReportDesigner.h"
#include "platform/ui/ReportPreview.h"
#include "platform/ui/ReportPrint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

// Name of the row LoadTemplates makes for an empty list. Design compares against the same constant
// to find out whether the row still has to be renamed.
const QString Placeholder = QStringLiteral("无打印模板");
const QString CustomCategory = QStringLiteral("自定义");

// Wraps text in single quotes and doubles the quotes inside it, so O'Neil becomes 'O''Neil'.
// Command texts, filters and report variables all use this form.
QString Quoted(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// An empty copy of a dataset's structure, as packet text.
QString EmptyStructure(const ClientDataSet& source)
{
    // Works on a local copy, so the source keeps its rows. What comes back describes the fields
    // and holds no rows, ready for SetXMLData.
    ClientDataSet copy;
    copy.SetData(source.Data());
    copy.MergeChangeLog();
    copy.EmptyDataSet();
    return copy.XMLData();
}

// Appends one row, matching fields by position and not by name. The target should therefore have
// the source's field order, as it does when built from EmptyStructure; surplus fields on either
// side are left alone.
void CopyRow(const ClientDataSet& source, ClientDataSet& target)
{
    QList<Field*> locked;
    // Read-only marks are lifted for the copy. The list remembers which fields had one, so that
    // fields open to editing before do not become read-only afterwards.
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

} // namespace

TPrtBrowseChildForm::TPrtBrowseChildForm(QWidget* parent)
    : TQXCustomChildForm(parent)
{
    setObjectName(QStringLiteral("PrtBrowseChildForm"));
    setWindowTitle(QStringLiteral("打印预览"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsWhere = CreateClientDataSet(QStringLiteral("cdsWhere"));
    cdsColumnsName = CreateClientDataSet(QStringLiteral("cdsColumnsName"));
    cdsDatas = CreateClientDataSet(QStringLiteral("cdsDatas"));
    cdsWheres = CreateClientDataSet(QStringLiteral("cdsWheres"));
    cdsTemplates = CreateClientDataSet(QStringLiteral("cdsTemplates"));
    cdsTemplates->SetProviderName(QStringLiteral("ENV_EnvPrintTemplates"));
    // Report templates reach the data through these three names. cdsWheres and cdsDatas are not
    // bound, since BuildCurrentRecord copies their rows into the bound datasets record by record.
    m_report.BindDataSet(QStringLiteral("frxDBData"), cdsData);
    m_report.BindDataSet(QStringLiteral("frxDBWhere"), cdsWhere);
    m_report.BindDataSet(QStringLiteral("frxDBColumnsName"), cdsColumnsName);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 2);
    bar->setSpacing(2);
    // Creates a button and adds it to the bar at once, so the order of the calls below is the
    // order on screen.
    const auto button = [&](const char* name, const QString& caption, const QString& hint) {
        auto* b = new TQXSpeedButton(this);
        b->setObjectName(QLatin1String(name));
        b->SetCaption(caption);
        b->SetFlat(true);
        // The width follows the caption but does not go below 40: a caption 50 wide gives 66, one
        // 10 wide gives 40.
        b->setFixedSize(std::max(40, b->fontMetrics().horizontalAdvance(caption) + 16), 25);
        b->setToolTip(hint);
        bar->addWidget(b);
        return b;
    };
    sbDesign = button("sbDesign", QStringLiteral("设计"), QStringLiteral("设计打印模板"));
    plTName = new QLabel(QStringLiteral("打印模板："), this);
    plTName->setObjectName(QStringLiteral("plTName"));
    bar->addWidget(plTName);
    btnSelect = button("btnSelect", QStringLiteral("选择模板"), QStringLiteral("选择打印模板"));
    sbZoom = button("sbZoom", QStringLiteral("100%"), QStringLiteral("100 % 显示"));
    sbOnePage = button("sbOnePage", QStringLiteral("单页"), QStringLiteral("单页显示"));
    sbPageWidth = button("sbPageWidth", QStringLiteral("页宽"), QStringLiteral("页宽显示"));
    btnToExcel = button("btnToExcel", QStringLiteral("Excel"), QStringLiteral("将预览内容导出到Excel文件"));
    sbFrist = button("sbFrist", QStringLiteral("|<"), QStringLiteral("预览第一条记录"));
    sbPrior = button("sbPrior", QStringLiteral("<"), QStringLiteral("预览上一条记录"));
    sbNext = button("sbNext", QStringLiteral(">"), QStringLiteral("预览下一条记录"));
    sbLast = button("sbLast", QStringLiteral(">|"), QStringLiteral("预览最后一条记录"));
    sbPrint = button("sbPrint", QStringLiteral("打印全部"), QStringLiteral("打印全部"));
    bar->addStretch();
    layout->addLayout(bar);
    frxPreview = new platform::ui::ReportPreview(this);
    frxPreview->setObjectName(QStringLiteral("frxPreview"));
    layout->addWidget(frxPreview, 1);

    connect(sbDesign, &TQXSpeedButton::OnClick, this, [this] { Design(); });
    connect(btnSelect, &TQXSpeedButton::OnClick, this, [this] {
        if (!cdsTemplates->Active())
            return;
        auto* dialog = TQXCustomForm::Create<TPrtSelectDlgForm>(this);
        dialog->SetDataSource(cdsTemplates);
        // The dialog works on cdsTemplates itself, so placing the cursor here is what makes the
        // template in use its starting row.
        if (!m_templateID.isEmpty())
            cdsTemplates->Locate(QStringLiteral("TemplatesID"), Variant(m_templateID));
        const bool ok = dialog->ShowModal() == mrOk;
        delete dialog;
        // The choice is read from the current row of cdsTemplates, which is why it is still at
        // hand after the dialog has been deleted. A cancelled dialog leaves m_templateID
        // unchanged, although the cursor may have moved.
        if (ok)
            ChooseTemplate(cdsTemplates->FieldByName(QStringLiteral("TemplatesID")).AsString());
    });
    connect(sbZoom, &TQXSpeedButton::OnClick, this, [this] { frxPreview->SetZoom(1.0); });
    connect(sbOnePage, &TQXSpeedButton::OnClick, this, [this] { frxPreview->ZoomWholePage(); });
    connect(sbPageWidth, &TQXSpeedButton::OnClick, this, [this] { frxPreview->ZoomPageWidth(); });
    connect(btnToExcel, &TQXSpeedButton::OnClick, this, [this] { ToExcel(); });
    connect(sbPrint, &TQXSpeedButton::OnClick, this, [this] { PrintAll(); });
    connect(sbFrist, &TQXSpeedButton::OnClick, this, [this] { First(); });
    connect(sbPrior, &TQXSpeedButton::OnClick, this, [this] { Prior(); });
    connect(sbNext, &TQXSpeedButton::OnClick, this, [this] { Next(); });
    connect(sbLast, &TQXSpeedButton::OnClick, this, [this] { Last(); });
    // They stay hidden until "R" knows whether there are several records to move through.
    for (TQXSpeedButton* b : {sbFrist, sbPrior, sbNext, sbLast})
        b->setVisible(false);
    // Ends in a slash because file names are appended to it directly.
    m_templateFolder = QDir(QXFrame::GetInstallPath()).filePath(QStringLiteral("prtm")) + u'/';
}

TPrtBrowseChildForm::~TPrtBrowseChildForm() = default;

// Accepts a packet as text or as bytes and replaces whatever the target held. Merging the log
// makes the loaded rows the base data, with no pending changes.
void TPrtBrowseChildForm::LoadPacket(ClientDataSet& target, const Variant& value)
{
    target.Close();
    if (value.Type() == platform::VariantType::String)
        target.SetData(value.ToString().toUtf8());
    else
        target.SetData(value.ToBytes());
    target.MergeChangeLog();
}

void TPrtBrowseChildForm::PrepareModule(bool& canShow)
{
    canShow = true;
    // Looks up the name of the system currency once, for the SysCurrName variable. Without a
    // connection or a matching row m_sysCurrName stays as it is.
    if (Connection()) {
        ClientDataSet cur;
        cur.SetRemoteServer(Connection());
        cur.SetProviderName(QStringLiteral("QX_BMListCurrency"));
        cur.SetCommandText(QStringLiteral("Where CurrCode = ") + Quoted(QXDllExport::SysValues.SysCur));
        // The name is a mere extra on the printout, so a failed query is passed over and the form
        // still opens.
        try {
            cur.Open();
            if (!cur.IsEmpty() && cur.FindField(QStringLiteral("CurrName")))
                m_sysCurrName = cur.FieldByName(QStringLiteral("CurrName")).AsString();
        } catch (const std::exception&) {
        }
    }
    sbPrint->setToolTip(QStringLiteral("打印全部记录"));
    SetSubTitle(QStringLiteral("预览"));
    printbay::RegisterReportFunctions(m_report);
}

// ---- parameters ------------------------------------------------------------

void TPrtBrowseChildForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    // Clears the state of an earlier run and loads the template list for the new object type. It
    // has to be the first call, as it would close datasets filled before it.
    if (kind == u"O") {
        SetTitle(name);
        SetObjType(value.IsEmpty() ? 0 : value.ToInt());
        for (ClientDataSet* ds : {cdsWhere, cdsData, cdsWheres, cdsDatas, cdsColumnsName})
            ds->Close();
        m_requestedID.clear();
        m_whereStructure.clear();
        m_dataStructure.clear();
        m_multiRecord = m_packetPerRecord = false;
        m_recordKeyField.clear();
        LoadTemplates();
    } else if (kind == u"S") {
        // Sets the mode the "D" branch relies on, so it must precede the packets. "XMLData" means
        // that the rows of each record come as a packet of their own inside a field.
        if (name == u"MPRINT" || name == u"XMLData") {
            m_multiRecord = true;
            m_packetPerRecord = name == u"XMLData";
            m_recordKeyField = value.IsEmpty() ? QString() : value.ToString();
        }
    } else if (kind == u"D") {
        if (name.compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0) {
            // With many records all headings are kept in cdsWheres. A single report needs just one
            // heading row, so there the packet is reduced.
            if (m_multiRecord) {
                LoadPacket(*cdsWheres, value);
            } else {
                LoadPacket(*cdsWhere, value);
                printbay::ReduceHeading(*cdsWhere);
                cdsWhere->MergeChangeLog();
            }
        } else if (name.compare(QLatin1String("COLUMNSNAME"), Qt::CaseInsensitive) == 0) {
            LoadPacket(*cdsColumnsName, value);
        } else {
            LoadPacket(m_multiRecord ? *cdsDatas : *cdsData, value);
        }
    } else if (kind == u"Value") {
        if (name == u"TemplateID")
            m_requestedID = value.IsEmpty() ? QString() : value.ToString();
    } else if (kind == u"R") {
        for (TQXSpeedButton* b : {sbFrist, sbPrior, sbNext, sbLast})
            b->setVisible(m_multiRecord);
        if (!m_multiRecord) {
            sbPrint->SetCaption(QStringLiteral("打印"));
            sbPrint->setToolTip(QStringLiteral("打印") + GetTitle());
            // The number of real rows, taken before any filler exists; TrimRows later cuts back to
            // it.
            m_receivedRows = cdsData->Active() ? cdsData->RecordCount() : 0;
        } else {
            sbPrint->SetCaption(QStringLiteral("打印全部"));
            sbPrint->setToolTip(QStringLiteral("打印全部") + GetTitle());
            if (cdsWheres->Active() && cdsDatas->Active()) {
                cdsWheres->First();
                // Taken once per run. BuildCurrentRecord resets both bound datasets to these
                // structures for each record, and treats an empty text as a sign that there is
                // nothing to build.
                m_whereStructure = EmptyStructure(*cdsWheres);
                m_dataStructure = EmptyStructure(*cdsDatas);
                cdsWhere->SetXMLData(m_whereStructure);
                cdsData->SetXMLData(m_dataStructure);
            }
            m_receivedRows = 0;
            UpdateNavigation();
        }
        if (name.compare(QLatin1String("KeyFieldName"), Qt::CaseInsensitive) == 0)
            m_keyFieldName = value.IsEmpty() ? QString() : value.ToString();
        // While this is set ChooseTemplate neither remembers nor renders, which leaves the one
        // Render at the end of this branch.
        m_choosing = true;
        const auto has = [this](const QString& id) {
            return !id.isEmpty() && cdsTemplates->Active() && cdsTemplates->Locate(QStringLiteral("TemplatesID"), Variant(id));
        };
        Field* own = cdsData->Active() ? cdsData->FindField(QStringLiteral("PrintTemplateID")) : nullptr;
        // A requested id wins if the list has it; with none requested, the id in the rows'
        // PrintTemplateID field is tried. An unknown requested id falls through to the last
        // branch: with T9 requested but not listed and T2 remembered, T2 is used.
        if (!m_requestedID.isEmpty() && has(m_requestedID)) {
            SelectTemplate(m_requestedID);
        } else if (m_requestedID.isEmpty() && own && !own->AsString().isEmpty()) {
            if (has(own->AsString())) {
                m_requestedID = own->AsString();
                SelectTemplate(m_requestedID);
            }
        } else {
            // LoadTemplates has already put the remembered default into m_templateID, if there was
            // one. Only without it does the first template of the list, ordered by IndexNo, step
            // in.
            m_requestedID = m_templateID;
            if (m_requestedID.isEmpty() && cdsTemplates->Active() && !cdsTemplates->IsEmpty()) {
                cdsTemplates->First();
                SelectTemplate(cdsTemplates->FieldByName(QStringLiteral("TemplatesID")).AsString());
            }
        }
        m_choosing = false;
        Render(true);
    }
}

// ---- templates ---------------------------------------------------------------

QString TPrtBrowseChildForm::TemplateName() const
{
    if (m_templateID.isEmpty() || !cdsTemplates->Active())
        return {};
    const Variant name =
        cdsTemplates->Lookup(QStringLiteral("TemplatesID"), Variant(m_templateID), QStringLiteral("TemplatesName"));
    return name.IsEmpty() ? QString() : name.ToString();
}

void TPrtBrowseChildForm::LoadTemplates()
{
    // Keeps ChooseTemplate from rendering or overwriting the remembered default while the list is
    // being rebuilt.
    m_loading = true;
    m_templateID.clear();
    cdsTemplates->Close();
    try {
        // Thrown inside the try block so that a missing connection ends in the same warning as a
        // failed query, with m_templateID left empty.
        if (!Connection())
            throw platform::Error(QStringLiteral("没有服务器连接"));
        cdsTemplates->SetRemoteServer(Connection());
        cdsTemplates->SetCommandText(QStringLiteral("WHERE ObjType = %1 ORDER BY IndexNo").arg(ObjType()));
        cdsTemplates->Open();
        // An object type without templates gets one row with a new id. "R" then has something to
        // select, and FetchTemplate can store a starting template under that id.
        if (cdsTemplates->IsEmpty()) {
            // The placeholder: posted here, stored with a later command.
            cdsTemplates->Append();
            cdsTemplates->FieldByName(QStringLiteral("TemplatesID")).SetAsString(QXUtils::NewGUIDString());
            cdsTemplates->FieldByName(QStringLiteral("ObjType")).SetAsInteger(ObjType());
            cdsTemplates->FieldByName(QStringLiteral("IndexNo")).SetAsInteger(cdsTemplates->RecordCount() + 1);
            cdsTemplates->FieldByName(QStringLiteral("TemplatesName")).SetAsString(Placeholder);
            cdsTemplates->Post();
        }
        const QString remembered = RememberedDefault();
        // The remembered id counts only while the list still contains it, since the template may
        // have been deleted since.
        if (!remembered.isEmpty() && cdsTemplates->Locate(QStringLiteral("TemplatesID"), Variant(remembered)))
            m_templateID = remembered;
    } catch (const std::exception& e) {
        Warn(QString::fromUtf8(e.what()));
    }
    m_loading = false;
}

void TPrtBrowseChildForm::SelectTemplate(const QString& id)
{
    // Just records the id. Callers decide whether a rendering follows, which lets "R" select first
    // and render once.
    m_templateID = id;
}

bool TPrtBrowseChildForm::ChooseTemplate(const QString& id)
{
    // An id that is not in the list changes nothing and returns false, so AfterMove knows that it
    // still has to render.
    if (!cdsTemplates->Active() || !cdsTemplates->Locate(QStringLiteral("TemplatesID"), Variant(id)))
        return false;
    SelectTemplate(id);
    // Outside loading and choosing, a selection also becomes the requested template, is stored as
    // the default for this object type and is shown at once.
    if (!m_loading && !m_choosing) {
        m_requestedID = id;
        RememberDefault();
        Render(true);
    }
    return true;
}

QString TPrtBrowseChildForm::RememberedDefault() const
{
    // PrintXML.loc is a saved dataset with one row per ObjType. A missing file, an unreadable one
    // and an absent row all return an empty id, which callers take as no default.
    const QString file = m_templateFolder + QStringLiteral("PrintXML.loc");
    if (!QFileInfo::exists(file))
        return {};
    ClientDataSet mxml;
    try {
        mxml.LoadFromFile(file);
        if (mxml.Locate(QStringLiteral("ObjType"), Variant(ObjType())))
            return mxml.FieldByName(QStringLiteral("TemplatesID")).AsString();
    } catch (const std::exception&) {
    }
    return {};
}

void TPrtBrowseChildForm::RememberDefault()
{
    const QString file = m_templateFolder + QStringLiteral("PrintXML.loc");
    ClientDataSet mxml;
    try {
        if (QFileInfo::exists(file)) {
            // The existing file is read first so that the rows of other object types survive the
            // save below.
            mxml.LoadFromFile(file);
        } else {
            mxml.GetFieldDefs().Add(QStringLiteral("ObjType"), platform::FieldType::Integer);
            mxml.GetFieldDefs().Add(QStringLiteral("TemplatesID"), platform::FieldType::String, 64);
            mxml.GetFieldDefs().Add(QStringLiteral("PrintNo"), platform::FieldType::Integer);
            mxml.GetFieldDefs().Add(QStringLiteral("PrintDesc"), platform::FieldType::String, 128);
            mxml.GetFieldDefs().Add(QStringLiteral("PrintRemark"), platform::FieldType::String, 256);
            mxml.CreateDataSet();
        }
        // Edits the row of this object type if there is one and appends otherwise, which keeps one
        // row for each ObjType.
        if (mxml.Locate(QStringLiteral("ObjType"), Variant(ObjType())))
            mxml.Edit();
        else {
            mxml.Append();
            mxml.FieldByName(QStringLiteral("ObjType")).SetAsInteger(ObjType());
        }
        mxml.FieldByName(QStringLiteral("TemplatesID")).SetAsString(m_templateID);
        mxml.FieldByName(QStringLiteral("PrintDesc")).SetAsString(TemplateName());
        mxml.Post();
        // The edit becomes base data before saving, so the file does not gather a change log over
        // time.
        mxml.MergeChangeLog();
        QDir().mkpath(m_templateFolder);
        mxml.SaveToFile(file);
    } catch (const std::exception& e) {
        Warn(QString::fromUtf8(e.what()));
    }
}

// The server's copy, else the local file, else null.prm saved under the id.
void TPrtBrowseChildForm::FetchTemplate()
{
    const QString local = m_templateFolder + m_templateID + QStringLiteral(".prm");
    // The id becomes part of a file name. One with a slash, a backslash or "..", such as a/b,
    // might point outside the template folder, so it is neither requested, read nor written, and
    // the fallback below is loaded.
    bool plain = !m_templateID.isEmpty() && !m_templateID.contains(u'/') && !m_templateID.contains(u'\\')
                 && !m_templateID.contains(QStringLiteral(".."));
    if (plain && QXDllExport::AppServer) {
        const QString xml = QXDllExport::AppServer->Call(QStringLiteral("GetPrintTemplate"), {Variant(m_templateID)}).ToString();
        if (!xml.isEmpty()) {
            const platform::DataPacket packet = platform::DecodeXmlPacket(xml.toUtf8());
            const int id = packet.FieldIndex(QStringLiteral("ID"));
            const int data = packet.FieldIndex(QStringLiteral("FileData"));
            // The answer replaces the local file only if its first row carries the requested ID
            // and there is a FileData field. Otherwise an earlier local copy stays as it was.
            if (id >= 0 && data >= 0 && !packet.rows.empty() && packet.rows[0].values.value(id).ToString() == m_templateID) {
                QDir().mkpath(m_templateFolder);
                QFile file(local);
                if (file.open(QIODevice::WriteOnly))
                    file.write(packet.rows[0].values.value(data).ToBytes());
            }
        }
    }
    // The file is either the copy just written or one from an earlier run. Both go through the
    // same load, so the report can still be shown when the server returns nothing.
    if (plain && QFileInfo::exists(local)) {
        m_report.LoadFromFile(local);
        return;
    }
    const QString fallback = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("prtm/null.prm"));
    if (QFileInfo::exists(fallback))
        m_report.LoadFromFile(fallback);
    else
        m_report.Clear();
    // Stores the starting template under the id, so that the next fetch finds a local file and
    // does not need the fallback.
    if (plain) {
        QDir().mkpath(m_templateFolder);
        m_report.SaveToFile(local);
    }
}

void TPrtBrowseChildForm::SetVariables()
{
    ClientDataSet* info = QXDllExport::SysInitInfoData;
    // Returns an empty text when the session dataset is missing, closed or lacks the field. Each
    // variable below is thus always set, at worst to ''.
    const auto field = [info](const char* name) {
        Field* f = info && info->Active() ? info->FindField(QLatin1String(name)) : nullptr;
        return f ? f->AsString() : QString();
    };
    m_report.SetVariable(QStringLiteral("IncName"), Quoted(field("UseOrg")));
    // IncName above is set without a category, while these go into the custom one, where
    // ReadSettings also puts AddNullRow.
    m_report.SetVariableInCategory(CustomCategory, QStringLiteral("Address"), Quoted(field("AddrDesc")));
    m_report.SetVariableInCategory(CustomCategory, QStringLiteral("Telephone"), Quoted(field("AddrPhone")));
    m_report.SetVariableInCategory(CustomCategory, QStringLiteral("Fax"), Quoted(field("Fax")));
    m_report.SetVariableInCategory(CustomCategory, QStringLiteral("UserName"), Quoted(QXDllExport::GetUserName()));
    m_report.SetVariableInCategory(CustomCategory, QStringLiteral("SysCurrCode"), Quoted(QXDllExport::SysValues.SysCur));
    m_report.SetVariableInCategory(CustomCategory, QStringLiteral("SysCurrName"), Quoted(m_sysCurrName));
}

void TPrtBrowseChildForm::FillRows()
{
    // Comes before the check for active data because ReadSettings may add a variable to the
    // template, which should happen even without rows.
    const printbay::TemplateSettings s = printbay::ReadSettings(m_report);
    if (!cdsData->Active())
        return;
    printbay::DropEmptyItems(*cdsData);
    // Grouping by document replaces the whole list treatment below, including the trimming and the
    // page total. It needs PrintGroup = 1 and all three document fields.
    const bool groups = s.printGroup == 1 && cdsData->FindField(QStringLiteral("DocPage"))
                        && cdsData->FindField(QStringLiteral("DocEntry")) && cdsData->FindField(QStringLiteral("DocIt"));
    if (groups) {
        printbay::GroupPages(*cdsData, s.pageItemCount, s.FillerRows(), s.nullFieldName, s.nullFieldNameStr);
        return;
    }
    // Removes the fillers of the previous rendering. With 8 rows received at 5 per page, 2 fillers
    // make 10; without the trim the next pass would go on from 10.
    printbay::TrimRows(*cdsData, m_receivedRows);
    // A key list such as "DocEntry;DocIt" yields DocEntry. RowID is the substitute when no key was
    // given, and without either the rows stay as received.
    QString key = m_keyFieldName.split(u';').value(0).trimmed();
    if (key.isEmpty() && cdsData->FindField(QStringLiteral("RowID")))
        key = QStringLiteral("RowID");
    if (!key.isEmpty() && s.FillerRows())
        printbay::AddListFillers(*cdsData, key, s.pageItemCount, s.nullFieldName, s.nullFieldNameStr);
    bool found = false;
    const QString total = m_report.Variable(QStringLiteral("DocTotalPages#"), &found);
    // A page size of 0 would divide by zero. A variable that exists but is empty is left alone;
    // any other case gets the quoted count, so 10 filled rows at 5 per page give '2'.
    if (s.pageItemCount != 0 && !(found && total.isEmpty()))
        m_report.SetVariable(QStringLiteral("DocTotalPages#"),
                             Quoted(QString::number(cdsData->RecordCount() / s.pageItemCount)));
    cdsData->MergeChangeLog();
}

void TPrtBrowseChildForm::Warn(const QString& text)
{
    // Empty text is accepted and ignored, so Render can pass its failure text on without a test.
    if (!text.isEmpty() && QXDllExport::ShellIntf)
        QXDllExport::ShellWarning(text);
}

void TPrtBrowseChildForm::Render(bool reload)
{
    // Without a template the label says so and nothing is prepared; the preview keeps what it had.
    if (m_templateID.isEmpty()) {
        plTName->setText(QStringLiteral("打印模板：无"));
        return;
    }
    QXDllExport::WaitScope wait;
    QString failure;
    try {
        // Comes before the template and the fillers, because it resets cdsData and sets the row
        // count that FillRows trims to.
        if (m_multiRecord)
            BuildCurrentRecord();
        // Callers pass false when the template in m_report is still the right one, as after
        // printing or designing. Rows and variables are renewed either way.
        if (reload) {
            FetchTemplate();
            plTName->setText(QStringLiteral("打印模板：") + TemplateName());
        }
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // A second try block, so variables and filler rows are still worked out after a failed fetch.
    // The first failure text is kept, as later ones may only follow from it.
    try {
        SetVariables();
        if (cdsData->Active())
            cdsData->DisableControls();
        FillRows();
    } catch (const std::exception& e) {
        if (failure.isEmpty())
            failure = QString::fromUtf8(e.what());
    }
    if (cdsData->Active()) {
        // Placed after the catch, so an exception in FillRows cannot leave the controls switched
        // off. The cursor then goes back to the first row.
        cdsData->EnableControls();
        cdsData->First();
    }
    Warn(failure);
    // Has to follow the variables and filler rows, since the pages are built from both. The
    // preview is given the new result afterwards.
    m_report.Prepare();
    frxPreview->SetTitle(GetTitle());
    frxPreview->SetModel(&m_report.Prepared());
}

// ---- multi-record mode ---------------------------------------------------------

void TPrtBrowseChildForm::BuildCurrentRecord()
{
    // Nothing is built until "R" has stored the structures, or while there are no headings; the
    // bound datasets then stay as they are.
    if (m_whereStructure.isEmpty() || !cdsWheres->Active() || cdsWheres->IsEmpty())
        return;
    // Starting from the empty structures drops the previous record with its fillers, so rows of
    // two records cannot mix.
    cdsWhere->SetXMLData(m_whereStructure);
    cdsData->SetXMLData(m_dataStructure);
    CopyRow(*cdsWheres, *cdsWhere);
    cdsWhere->MergeChangeLog();
    Field& recordKey = cdsWheres->FieldByName(m_recordKeyField);
    if (m_packetPerRecord) {
        // The key is compared as an integer in this mode. The packet found replaces cdsData
        // completely, and without a match the record prints with no rows.
        if (cdsDatas->Locate(m_recordKeyField, Variant(recordKey.AsInteger())))
            LoadPacket(*cdsData, Variant(cdsDatas->FieldByName(QStringLiteral("XMLData")).AsString()));
    } else {
        Field& key = cdsDatas->FieldByName(m_recordKeyField);
        // The rows' key type decides the form of the filter value: 12 gives "= 12" for an integer
        // field, while A1 gives "= 'A1'" for a text field.
        const QString value = key.DataType() == platform::FieldType::Integer ? QString::number(recordKey.AsInteger())
                                                                             : Quoted(recordKey.AsString());
        cdsDatas->SetFilter(m_recordKeyField + QStringLiteral(" = ") + value);
        cdsDatas->SetFiltered(true);
        // Copies the matching rows in their present order; only rows that pass the filter are
        // visited.
        for (cdsDatas->First(); !cdsDatas->Eof(); cdsDatas->Next())
            CopyRow(*cdsDatas, *cdsData);
        // Must be switched off before the next use, because a filter left on would hide the rows
        // of the other records.
        cdsDatas->SetFiltered(false);
    }
    cdsData->MergeChangeLog();
    cdsData->First();
    // Each record has its own row count, and FillRows has to trim to that of the current one.
    m_receivedRows = cdsData->RecordCount();
}

void TPrtBrowseChildForm::UpdateNavigation()
{
    const bool active = cdsWheres->Active() && !cdsWheres->IsEmpty();
    // With 0 for both values an empty or closed dataset disables all four buttons. On record 2 of
    // 3 all four are enabled; on the only record of one, none.
    const int at = active ? cdsWheres->RecNo() : 0;
    const int count = active ? cdsWheres->RecordCount() : 0;
    sbFrist->setEnabled(active && at > 1);
    sbPrior->setEnabled(active && at > 1);
    sbNext->setEnabled(active && at < count);
    sbLast->setEnabled(active && at < count);
}

void TPrtBrowseChildForm::AfterMove()
{
    UpdateNavigation();
    Field* own = cdsWheres->FindField(QStringLiteral("PrintTemplateID"));
    // A successful ChooseTemplate has already rendered, so returning here avoids doing it twice.
    // If the record names no template, the current one or an unknown one, the present template is
    // rendered with the new record's data.
    if (own && !own->AsString().isEmpty() && own->AsString() != m_templateID && ChooseTemplate(own->AsString()))
        return;
    Render(true);
}

void TPrtBrowseChildForm::First()
{
    // With several records the buttons move between records, otherwise between the pages of the
    // one report.
    if (m_multiRecord && cdsWheres->Active()) {
        cdsWheres->First();
        AfterMove();
    } else {
        frxPreview->FirstPage();
    }
}

void TPrtBrowseChildForm::Prior()
{
    if (m_multiRecord && cdsWheres->Active()) {
        cdsWheres->Prior();
        AfterMove();
    } else {
        frxPreview->PriorPage();
    }
}

void TPrtBrowseChildForm::Next()
{
    if (m_multiRecord && cdsWheres->Active()) {
        cdsWheres->Next();
        AfterMove();
    } else {
        frxPreview->NextPage();
    }
}

void TPrtBrowseChildForm::Last()
{
    if (m_multiRecord && cdsWheres->Active()) {
        cdsWheres->Last();
        AfterMove();
    } else {
        frxPreview->LastPage();
    }
}

// ---- printing and files ------------------------------------------------------------

void TPrtBrowseChildForm::PrintAll()
{
    platform::ui::PrintOptions options;
    // Without a set of records there is one report, already prepared, and it is printed under the
    // title and the system date.
    if (!m_multiRecord || !cdsWheres->Active()) {
        options.jobName = GetTitle() + u'_' + QXUtils::FormatDateYMD(QXDllExport::GetSysDate()) + QStringLiteral("_.prt");
        platform::ui::PrintReport(m_report.Prepared(), options, this);
        Render(false);
        return;
    }
    const auto keyText = [this] { return cdsWheres->FieldByName(m_recordKeyField).AsString(); };
    // The only record is already on view, so it needs neither the loop nor a new rendering.
    if (cdsWheres->RecordCount() == 1) {
        options.jobName = GetTitle() + u'_' + keyText() + QStringLiteral(".prt");
        platform::ui::PrintReport(m_report.Prepared(), options, this);
        return;
    }
    const int at = cdsWheres->RecNo();
    for (cdsWheres->First(); !cdsWheres->Eof(); cdsWheres->Next()) {
        // Builds the report of the record the loop stands on. The job name is made afterwards for
        // the same record, so pages and name belong together.
        Render(true);
        options.jobName = GetTitle() + u'_' + keyText() + QStringLiteral(".prt");
        // A cancelled or failed job stops the run, and the remaining records are not printed.
        if (platform::ui::PrintReport(m_report.Prepared(), options, this) != platform::ui::PrintResult::Printed)
            break;
        // The same options object serves the whole run. After the first job no dialog appears, and
        // a file name in printToFile does not carry over to the next record.
        options.showDialog = false;
        options.printToFile.clear();
    }
    // The loop has moved the cursor, so the earlier position is restored, and then the buttons and
    // the preview are brought back in line with it.
    cdsWheres->SetRecNo(at);
    UpdateNavigation();
    Render(true);
}

void TPrtBrowseChildForm::Print()
{
    platform::ui::PrintOptions options;
    options.jobName = GetTitle() + u'_' + QXUtils::FormatDateYMD(QXDllExport::GetSysDate()) + QStringLiteral("_.prt");
    // Prints just the report on view, whatever the mode; PrintAll is the way to all records.
    platform::ui::PrintReport(m_report.Prepared(), options, this);
    Render(false);
}

void TPrtBrowseChildForm::Save()
{
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("保存"), GetTitle() + QStringLiteral(".fp3"),
                                                      QStringLiteral("预览文件 (*.fp3)"));
    // An empty name means that the dialog was cancelled.
    if (file.isEmpty())
        return;
    try {
        // Writes the prepared pages, not the template, so the file shows the data as they were at
        // the last rendering.
        m_report.Prepared().SaveToFile(file);
    } catch (const platform::Error& e) {
        QXUtils::ShowWarningInfo(e.Message());
    }
}

void TPrtBrowseChildForm::ToWord()
{
    platform::ui::ExportReportWithDialog(m_report.Prepared(), platform::ui::ReportExportFormat::Rtf, GetTitle(), this);
}

void TPrtBrowseChildForm::ToExcel()
{
    platform::ui::ExportReportWithDialog(m_report.Prepared(), platform::ui::ReportExportFormat::Xlsx, GetTitle(), this);
    frxPreview->update();
}

// ---- design --------------------------------------------------------------------

void TPrtBrowseChildForm::Design()
{
    if (m_templateID.isEmpty())
        return;
    // The server refuses the save as well (SavePrintTemplate).
    if (AccessLevel() != 1) {
        QXUtils::ShowWarningInfo(QStringLiteral("操作权限限制！只有对该类单据有完全权限的用户或系统管理员可以设计打印模板。"));
        return;
    }
    platform::ui::DesignerRestrictions restrictions;
    // The restrictions apply only when the session is not in design mode; otherwise the default
    // set is used.
    if (!QXDllExport::SysValues.DesignModule)
        restrictions = platform::ui::DesignerRestrictions::OutsideDesignMode();
    platform::ui::ReportDesigner designer(m_report, restrictions, this);
    const QString local = m_templateFolder + m_templateID + QStringLiteral(".prm");
    designer.exec();
    // Closing the designer without saving ends here, with no file written and nothing sent.
    if (!designer.Saved())
        return;
    try {
        QDir().mkpath(m_templateFolder);
        // The local file is written first and read back further down as the content for the
        // server. If a later step fails, the design is still on this machine.
        m_report.SaveToFile(local);
        // Once a real design exists, the placeholder name no longer fits, so the row gets the
        // default template name. Rows with another name are not touched.
        if (cdsTemplates->Locate(QStringLiteral("TemplatesID"), Variant(m_templateID))
            && cdsTemplates->FieldByName(QStringLiteral("TemplatesName")).AsString() == Placeholder) {
            cdsTemplates->Edit();
            cdsTemplates->FieldByName(QStringLiteral("TemplatesName")).SetAsString(QStringLiteral("默认自定义模板"));
            cdsTemplates->Post();
        }
        // Sends the pending changes of the list, among them a row that LoadTemplates created,
        // before the template content that belongs to its id.
        QXDllExport::ApplyUpdatesChecked(*cdsTemplates);
        QFile file(local);
        if (!file.open(QIODevice::ReadOnly))
            throw platform::IoError(file.errorString());
        platform::DataPacket packet;
        platform::FieldDesc data;
        data.name = QStringLiteral("FileData");
        data.type = platform::FieldType::Blob;
        platform::FieldDesc id;
        id.name = QStringLiteral("ID");
        id.type = platform::FieldType::String;
        id.size = 256;
        // The same two field names that FetchTemplate looks up when it reads a template back. The
        // row values must stay in this order.
        packet.fields = {data, id};
        platform::PacketRow row;
        row.values = {Variant(file.readAll()), Variant(m_templateID)};
        packet.rows.push_back(row);
        if (QXDllExport::AppServer) {
            QXDllExport::AppServer->Call(QStringLiteral("SavePrintTemplate"),
                                         {Variant(m_templateID), Variant(QString::fromUtf8(platform::EncodeXmlPacket(packet)))});
            // The server can also report a refusal as text instead of an exception. Both ways end
            // in the same message to the user.
            const QString error = QXDllExport::GetServerErrorText();
            if (!error.isEmpty())
                QXUtils::ShowWarningInfo(QStringLiteral("打印模板没有保存到服务器：") + error);
        }
    } catch (const std::exception& e) {
        QXUtils::ShowWarningInfo(QStringLiteral("打印模板没有保存到服务器：") + QString::fromUtf8(e.what()));
    }
    plTName->setText(QStringLiteral("打印模板：") + TemplateName());
    // Keeps the design that is now in m_report and shows it with the current data, without
    // fetching the template again.
    Render(false);
}
