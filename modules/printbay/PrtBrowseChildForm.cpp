/*
 * Runs the list print form as a sequence of parameter calls: "O" resets the state, "S" switches to
 * one report per record, "D" fills the datasets, and "R" picks a template and renders. Render is
 * the centre: it rebuilds the current record in multi-record mode, loads the template when asked,
 * sets variables, completes the rows and shows the result. Navigation and printing move the cursor
 * of cdsWheres and call Render again, so that cursor decides which record is on view.
 * m_receivedRows separates the rows handed in from the filler rows added later.
 */
#include "modules/printbay/PrtBrowseChildForm.h"

#include "controls/QXUtils.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/printbay/PrintRows.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ReportPreview.h"
#include "platform/ui/ReportPrint.h"

#include <QLabel>

#include <initializer_list>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

TPrtBrowseChildForm::TPrtBrowseChildForm(QWidget* parent)
    : TPrtChildForm(Kind::List, parent)
{
    setObjectName(QStringLiteral("PrtBrowseChildForm"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsWhere = CreateClientDataSet(QStringLiteral("cdsWhere"));
    cdsColumnsName = CreateClientDataSet(QStringLiteral("cdsColumnsName"));
    cdsDatas = CreateClientDataSet(QStringLiteral("cdsDatas"));
    cdsWheres = CreateClientDataSet(QStringLiteral("cdsWheres"));
    // The report sees only these three datasets. cdsWheres and cdsDatas stay unbound, because
    // their rows are copied into cdsWhere and cdsData one record at a time.
    m_report.BindDataSet(QStringLiteral("frxDBData"), cdsData);
    m_report.BindDataSet(QStringLiteral("frxDBWhere"), cdsWhere);
    m_report.BindDataSet(QStringLiteral("frxDBColumnsName"), cdsColumnsName);
    // The list form's Excel export: cells as text, Excel opened afterwards.
    m_excel.cellsAsText = true;
    m_excel.openAfterExport = true;
    m_excel.askOverwrite = true;
    sbFrist->setToolTip(QStringLiteral("预览第一条记录"));
    sbPrior->setToolTip(QStringLiteral("预览上一条记录"));
    sbNext->setToolTip(QStringLiteral("预览下一条记录"));
    sbLast->setToolTip(QStringLiteral("预览最后一条记录"));
    for (QWidget* w : std::initializer_list<QWidget*>{navSeparator, sbFrist, sbPrior, sbNext, sbLast})
        w->setVisible(false);
}

TPrtBrowseChildForm::~TPrtBrowseChildForm() = default;

void TPrtBrowseChildForm::PrepareModule(bool& canShow)
{
    // The shared preparation runs first, so the hint set after it is the one that stands until "R"
    // sets its own.
    TPrtChildForm::PrepareModule(canShow);
    sbPrint->setToolTip(QStringLiteral("打印全部记录"));
}

// ---- parameters ------------------------------------------------------------

void TPrtBrowseChildForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    // Starts a new run. Everything a former run left in the datasets and the mode flags goes here,
    // so "S", "D" and "Value" must come after "O" or they are lost.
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
        // Must arrive before the "D" packets, since m_multiRecord decides which dataset each
        // packet goes into. The value names the field that ties a heading to its rows.
        if (name == u"MPRINT" || name == u"XMLData") {
            m_multiRecord = true;
            m_packetPerRecord = name == u"XMLData";
            m_recordKeyField = value.IsEmpty() ? QString() : value.ToString();
        }
    } else if (kind == u"D") {
        if (name.compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0) {
            if (m_multiRecord) {
                LoadPacket(*cdsWheres, value);
            } else {
                LoadPacket(*cdsWhere, value);
                printbay::ReduceHeading(*cdsWhere);
                // Takes the deletions made by ReduceHeading into the base data, so they do not
                // remain as pending changes.
                cdsWhere->MergeChangeLog();
            }
        } else if (name.compare(QLatin1String("COLUMNSNAME"), Qt::CaseInsensitive) == 0) {
            LoadPacket(*cdsColumnsName, value);
        } else {
            // Any name other than WHERE and COLUMNSNAME counts as the rows.
            LoadPacket(m_multiRecord ? *cdsDatas : *cdsData, value);
        }
    } else if (kind == u"Value") {
        if (name == u"TemplateID")
            m_requestedID = value.IsEmpty() ? QString() : value.ToString();
    } else if (kind == u"R") {
        for (QWidget* w : std::initializer_list<QWidget*>{navSeparator, sbFrist, sbPrior, sbNext, sbLast})
            w->setVisible(m_multiRecord);
        if (!m_multiRecord) {
            sbPrint->SetCaption(QStringLiteral("打印"));
            sbPrint->setToolTip(QStringLiteral("打印") + GetTitle());
            // Counted before filler rows are added. FillRows trims back to this number on each
            // later rendering.
            m_receivedRows = cdsData->Active() ? cdsData->RecordCount() : 0;
        } else {
            sbPrint->SetCaption(QStringLiteral("打印全部"));
            sbPrint->setToolTip(QStringLiteral("打印全部") + GetTitle());
            if (cdsWheres->Active() && cdsDatas->Active()) {
                cdsWheres->First();
                // Both packets are kept as empty structures, and BuildCurrentRecord starts each
                // record from them. Without both datasets active the structures stay empty and no
                // record is built.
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
        // The template has to be settled before Render, which shows no report while m_templateID
        // is empty.
        ChooseForRun(cdsData->Active() ? cdsData->FindField(QStringLiteral("PrintTemplateID")) : nullptr);
        Render(true);
    }
}

void TPrtBrowseChildForm::FillRows()
{
    // Runs on every rendering, also on rows that already carry fillers, so each path has to cope
    // with its own earlier result.
    const printbay::TemplateSettings s = printbay::ReadSettings(m_report);
    if (!cdsData->Active())
        return;
    printbay::DropEmptyItems(*cdsData);
    // Page groups need both PrintGroup = 1 and the three document fields. If one is absent, the
    // rows are treated as a plain list.
    const bool groups = s.printGroup == 1 && cdsData->FindField(QStringLiteral("DocPage"))
                        && cdsData->FindField(QStringLiteral("DocEntry")) && cdsData->FindField(QStringLiteral("DocIt"));
    if (groups) {
        printbay::GroupPages(*cdsData, s.pageItemCount, s.FillerRows(), s.nullFieldName, s.nullFieldNameStr);
        return;
    }
    // Without this a second rendering would add fillers behind the old ones. With 23 rows received
    // and 10 per page, the 30 rows of the first pass go back to 23 before 7 are added again.
    printbay::TrimRows(*cdsData, m_receivedRows);
    // Only the first name of a list such as "DocEntry;DocIt" is used as the filler key. With no
    // name given RowID serves if present, and without a key no fillers are added.
    QString key = m_keyFieldName.split(u';').value(0).trimmed();
    if (key.isEmpty() && cdsData->FindField(QStringLiteral("RowID")))
        key = QStringLiteral("RowID");
    if (!key.isEmpty() && s.FillerRows())
        printbay::AddListFillers(*cdsData, key, s.pageItemCount, s.nullFieldName, s.nullFieldNameStr);
    bool found = false;
    const QString total = m_report.Variable(QStringLiteral("DocTotalPages#"), &found);
    // The page size test also guards the division. A template that declares the variable with an
    // empty value keeps it empty; otherwise 30 filled rows at 10 per page give '3'.
    if (s.pageItemCount != 0 && !(found && total.isEmpty()))
        m_report.SetVariable(QStringLiteral("DocTotalPages#"),
                             Quoted(QString::number(cdsData->RecordCount() / s.pageItemCount)));
    cdsData->MergeChangeLog();
}

void TPrtBrowseChildForm::Render(bool reload)
{
    if (m_templateID.isEmpty()) {
        plTName->setText(QStringLiteral("打印模板：无"));
        return;
    }
    QXDllExport::WaitScope wait;
    // Errors are collected instead of thrown, and the first one is kept, so the user gets one
    // warning and the preview is still brought up.
    QString failure;
    try {
        if (m_multiRecord)
            BuildCurrentRecord();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (reload)
        FetchTemplate(failure);
    try {
        SetCompanyVariables();
        SetSessionVariables();
        if (cdsData->Active())
            cdsData->DisableControls();
        FillRows();
    } catch (const std::exception& e) {
        if (failure.isEmpty())
            failure = QString::fromUtf8(e.what());
    }
    if (cdsData->Active()) {
        // Stands outside the try block, so the controls come back on even when FillRows throws.
        cdsData->EnableControls();
        cdsData->First();
    }
    Warn(failure);
    ShowPrepared();
}

// ---- multi-record mode ---------------------------------------------------------

void TPrtBrowseChildForm::BuildCurrentRecord()
{
    if (m_whereStructure.isEmpty() || !cdsWheres->Active() || cdsWheres->IsEmpty())
        return;
    // Both datasets restart empty, which removes the previous record's heading, rows and fillers.
    cdsWhere->SetXMLData(m_whereStructure);
    cdsData->SetXMLData(m_dataStructure);
    CopyRow(*cdsWheres, *cdsWhere);
    cdsWhere->MergeChangeLog();
    Field& recordKey = cdsWheres->FieldByName(m_recordKeyField);
    if (m_packetPerRecord) {
        // Here the rows of a record travel as a packet inside one row's XMLData field, found by an
        // integer key. Without a match cdsData stays empty.
        if (cdsDatas->Locate(m_recordKeyField, Variant(recordKey.AsInteger())))
            LoadPacket(*cdsData, Variant(cdsDatas->FieldByName(QStringLiteral("XMLData")).AsString()));
    } else {
        Field& key = cdsDatas->FieldByName(m_recordKeyField);
        // The type of the key field in the rows decides how the filter value is written: bare for
        // an integer, quoted for other types.
        const QString value = key.DataType() == platform::FieldType::Integer ? QString::number(recordKey.AsInteger())
                                                                             : Quoted(recordKey.AsString());
        cdsDatas->SetFilter(m_recordKeyField + QStringLiteral(" = ") + value);
        cdsDatas->SetFiltered(true);
        for (cdsDatas->First(); !cdsDatas->Eof(); cdsDatas->Next())
            CopyRow(*cdsDatas, *cdsData);
        // The filter must be lifted again, or the next record would search only the rows of this
        // one.
        cdsDatas->SetFiltered(false);
    }
    cdsData->MergeChangeLog();
    cdsData->First();
    m_receivedRows = cdsData->RecordCount();
}

void TPrtBrowseChildForm::UpdateNavigation()
{
    const bool active = cdsWheres->Active() && !cdsWheres->IsEmpty();
    // Record numbers count from 1, and 0 stands for no records. On record 1 of 3 only the next and
    // last buttons are enabled; on record 3 only the first two.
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
    if (ChooseOwnTemplate(cdsWheres->FindField(QStringLiteral("PrintTemplateID"))))
        return;
    Render(true);
}

void TPrtBrowseChildForm::First()
{
    // The same command moves between records in multi-record mode and between preview pages
    // otherwise.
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
    if (!m_multiRecord || !cdsWheres->Active() || cdsWheres->IsEmpty()) {
        PrintJob(GetTitle() + u'_' + QXUtils::FormatDateYMD(QXDllExport::GetSysDate()) + QStringLiteral("_.prt"), true);
        Render(false);
        return;
    }
    // Reads the key when called, so inside the loop each job carries the name of the record then
    // current.
    const auto jobName = [this] {
        return GetTitle() + u'_' + cdsWheres->FieldByName(m_recordKeyField).AsString() + QStringLiteral(".prt");
    };
    if (cdsWheres->RecordCount() == 1) {
        PrintJob(jobName(), true);
        return;
    }
    // One job per record on the printer of the first one's dialog.
    const int at = cdsWheres->RecNo();
    BeginPrintRun();
    bool first = true;
    for (cdsWheres->First(); !cdsWheres->Eof(); cdsWheres->Next()) {
        // The loop moves cdsWheres, and Render builds the report for the record it stands on. It
        // must come before PrintJob, which would otherwise print the former record.
        Render(true);
        // Any result but Printed, such as a cancelled dialog, ends the whole run and not just this
        // record.
        if (PrintJob(jobName(), first) != platform::ui::PrintResult::Printed)
            break;
        first = false;
    }
    EndPrintRun();
    // Returns to the record shown before the run; the rendering that follows brings its report
    // back to the preview.
    cdsWheres->SetRecNo(at);
    UpdateNavigation();
    Render(true);
}

void TPrtBrowseChildForm::Print()
{
    // Prints what is on view as one job, also in multi-record mode, where PrintAll walks through
    // the records.
    PrintJob(GetTitle() + u'_' + QXUtils::FormatDateYMD(QXDllExport::GetSysDate()) + QStringLiteral("_.prt"), true);
    Render(false);
}
