/*
 * Previews and prints one or many documents of an object type. The "D" packets fill one dataset
 * per part, "R" tidies them and notes which rows belong to which DocEntry, and each rendering
 * copies the rows of the current cdsEntrys record into the small datasets bound to the report. "O"
 * closes the datasets, so the parameters must arrive as "O", then "D" and "Value", then "R".
 * Toolbar moves and the timer-driven batch both work by moving the cdsEntrys cursor and rendering
 * again, so the two must not run together; m_batch keeps them apart.
 */
#include "modules/printbay/PrtDocChildForm.h"

#include "controls/QXUtils.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/printbay/PrintRows.h"
#include "modules/printbay/ReportFunctions.h"
#include "modules/printbay/RunInfoForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ReportPreview.h"

#include <QLabel>
#include <QHash>
#include <QTimer>

#include <algorithm>

#include <initializer_list>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

// VoucherType decides the wording, the capital totals and the job names; the line clean-up at "R"
// treats both types as vouchers.
constexpr int VoucherType = 2101;
constexpr int VoucherTemplateType = 2102;

// A closed dataset or a missing column gives an empty text, so a job name can be built from
// whatever packet came.
QString FieldText(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.Active() ? ds.FindField(QLatin1String(name)) : nullptr;
    return f ? f->AsString() : QString();
}

// The rows of each DocEntry (as text) of a packet, by position.
QHash<QString, QList<int>> RowsByEntry(ClientDataSet& source)
{
    // One pass over the packet saves a search per rendering: keys 7, 7, 9 give 7 -> {0, 1} and 9
    // -> {2}. The positions hold only while no row of source is deleted or reordered.
    QHash<QString, QList<int>> rows;
    Field* key = source.Active() ? source.FindField(QStringLiteral("DocEntry")) : nullptr;
    if (!key)
        return rows;
    const int index = key->Index();
    for (int r = 0; r < source.RecordCount(); ++r) {
        const Variant v = source.ValueAt(r, index);
        // Rows with an empty key are collected under the empty text, which is also what
        // BuildCurrentDocument looks up when the entry has no DocEntry column.
        rows[v.IsEmpty() ? QString() : v.ToString()].append(r);
    }
    return rows;
}

// The rows given of source appended to target field by field (read-only
// fields of target written too).
int CopyRows(ClientDataSet& source, const QList<int>& rows, ClientDataSet& target)
{
    // Remembers just the fields that were read-only, so that the others are not locked at the end.
    QList<Field*> locked;
    for (int i = 0; i < target.FieldCount(); ++i)
        if (target.Fields(i).ReadOnly()) {
            target.Fields(i).SetReadOnly(false);
            locked.append(&target.Fields(i));
        }
    // Fields are paired by position, not by name. That works because target took its structure
    // from source at "R"; the smaller count guards against running past either one.
    const int fields = std::min(source.FieldCount(), target.FieldCount());
    for (int row : rows) {
        target.Append();
        for (int i = 0; i < fields; ++i)
            target.Fields(i).SetValue(source.ValueAt(row, i));
        target.Post();
    }
    for (Field* f : locked)
        f->SetReadOnly(true);
    return int(rows.size());
}

} // namespace

TPrtDocChildForm::TPrtDocChildForm(QWidget* parent)
    : TPrtChildForm(Kind::Document, parent)
{
    setObjectName(QStringLiteral("PrtDocChildForm"));
    cdsEntrys = CreateClientDataSet(QStringLiteral("cdsEntrys"));
    cdsItems = CreateClientDataSet(QStringLiteral("cdsItems"));
    cdsExpnses = CreateClientDataSet(QStringLiteral("cdsExpnses"));
    cdsSum = CreateClientDataSet(QStringLiteral("cdsSum"));
    cdsEntry = CreateClientDataSet(QStringLiteral("cdsEntry"));
    cdsItem = CreateClientDataSet(QStringLiteral("cdsItem"));
    cdsExpns = CreateClientDataSet(QStringLiteral("cdsExpns"));
    // The report sees only the one-document copies, except for the summary: cdsSum is bound
    // itself, so filler rows added for one rendering stay in it until FillRows trims them.
    m_report.BindDataSet(QStringLiteral("frxDBEntry"), cdsEntry);
    m_report.BindDataSet(QStringLiteral("frxDBItem"), cdsItem);
    m_report.BindDataSet(QStringLiteral("frxDBExpns"), cdsExpns);
    m_report.BindDataSet(QStringLiteral("frxDBSum"), cdsSum);
    // The document form's Excel export: cells with their formats, no
    // question before replacing a file, Excel not opened.
    m_excel.cellsAsText = false;
    m_excel.openAfterExport = false;
    m_excel.askOverwrite = false;
    timPrint = new QTimer(this);
    timPrint->setObjectName(QStringLiteral("timPrint"));
    // Three seconds. The timer repeats by setting, but its handler stops it and starts it again,
    // so the pause counts from the end of one job to the next.
    timPrint->setInterval(3000);
    timPrint->setSingleShot(false);
    connect(timPrint, &QTimer::timeout, this, [this] { timPrintTimer(); });
    SetWording(true, true);
}

TPrtDocChildForm::~TPrtDocChildForm()
{
    timPrint->stop();
}

void TPrtDocChildForm::SetWording(bool voucher, bool beforeOpen)
{
    const QString what = voucher ? QStringLiteral("凭证") : QStringLiteral("单据");
    sbFrist->setToolTip(QStringLiteral("预览第一张") + what);
    // The + binds tighter than ?:, so the noun is appended to the second text only: before an open
    // 预览上一张凭证, afterwards 预览上一凭证 or 预览上一单据.
    sbPrior->setToolTip(beforeOpen ? QStringLiteral("预览上一张凭证") : QStringLiteral("预览上一") + what);
    sbNext->setToolTip(beforeOpen ? QStringLiteral("预览下一张凭证") : QStringLiteral("预览下一") + what);
    sbLast->setToolTip(QStringLiteral("预览最后一张") + what);
    sbPrint->setToolTip(QStringLiteral("打印全部") + what);
}

void TPrtDocChildForm::PrepareModule(bool& canShow)
{
    TPrtChildForm::PrepareModule(canShow);
    SetWording(true, true);
    m_lineCount = m_sumCount = 0;
}

// ---- parameters --------------------------------------------------------------------

void TPrtDocChildForm::SetModuleParams(const QString& kind, const QString& name, const Variant& value)
{
    if (kind == u"O") {
        SetTitle(name);
        SetObjType(value.IsEmpty() ? 0 : value.ToInt());
        LoadTemplates();
        SetWording(ObjType() == VoucherType);
        // A template requested for the previous object must not carry over, so a "Value"
        // TemplateID counts only when it comes after "O".
        m_requestedID.clear();
        m_itemRows.clear();
        m_expnsRows.clear();
        m_multiDocument = false;
        // Closing all seven matters for packets that may not come again: an open without a "SUM"
        // packet would otherwise show the previous summary.
        for (ClientDataSet* ds : {cdsEntrys, cdsItems, cdsExpnses, cdsSum, cdsEntry, cdsItem, cdsExpns})
            ds->Close();
    } else if (kind == u"D") {
        // Names are compared in upper case, and every name other than ENTRY, ITEM and SUM lands in
        // cdsExpnses.
        const QString upper = name.toUpper();
        LoadPacket(upper == u"ENTRY" ? *cdsEntrys
                   : upper == u"ITEM" ? *cdsItems
                   : upper == u"SUM"  ? *cdsSum
                                      : *cdsExpnses,
                   value);
    } else if (kind == u"Value") {
        // An empty value withdraws the request, which leaves the choice at "R" to the document's
        // own PrintTemplateID or the current selection.
        if (name == u"TemplateID")
            m_requestedID = value.IsEmpty() ? QString() : value.ToString();
    } else if (kind == u"R") {
        // Decides between a single print and a timed batch in PrintAll, and also the caption of
        // the print button below.
        m_multiDocument = cdsEntrys->Active() && cdsEntrys->RecordCount() > 1;
        // Line clean-up of a single document.
        if (cdsEntrys->Active() && cdsEntrys->RecordCount() <= 1 && name.isEmpty()) {
            if (cdsItems->Active()) {
                printbay::DropEmptyItems(*cdsItems, false);
                const bool voucher = ObjType() == VoucherType || ObjType() == VoucherTemplateType;
                // Either column may be missing; the test in the loop then keeps every row.
                Field* part = cdsItems->FindField(QStringLiteral("PartCode"));
                Field* acct = cdsItems->FindField(QStringLiteral("ItAcctID"));
                cdsItems->First();
                while (!cdsItems->Eof()) {
                    // A voucher line goes when its ItAcctID is below 1 (0 goes, 1 stays), a line
                    // of another type when its PartCode is empty.
                    const bool drop = voucher ? acct && acct->AsInteger() < 1 : part && part->AsString().isEmpty();
                    // The cursor is advanced only past a kept row. Delete already leaves it on the
                    // following one, so a Next after it would skip a row untested.
                    if (drop)
                        cdsItems->Delete();
                    else
                        cdsItems->Next();
                }
                cdsItems->MergeChangeLog();
            }
            if (cdsSum->Active()) {
                printbay::DropEmptyItems(*cdsSum, false);
                cdsSum->MergeChangeLog();
            }
        }
        // Counted after the clean-up and before any filler row exists: FillRows cuts the summary
        // back to this number at every rendering.
        m_sumCount = cdsSum->Active() ? cdsSum->RecordCount() : 0;
        if (cdsSum->Active() && cdsSum->FindField(QStringLiteral("DocIt")))
            cdsSum->SetIndexFieldNames(QStringLiteral("DocIt"));
        if (cdsEntrys->Active())
            cdsEntrys->First();
        sbPrint->SetCaption(m_multiDocument ? QStringLiteral("打印全部") : QStringLiteral("打印"));
        sbPrint->setToolTip((m_multiDocument ? QStringLiteral("打印全部") : QStringLiteral("打印")) + GetTitle());
        UpdateNavigation();
        // The report's datasets take the packets' structures, empty; the
        // rows of each document are found by DocEntry.
        const auto structure = [](ClientDataSet& target, ClientDataSet& source) {
            target.Close();
            if (source.Active())
                target.CopyStructure(source);
        };
        structure(*cdsEntry, *cdsEntrys);
        structure(*cdsItem, *cdsItems);
        structure(*cdsExpns, *cdsExpnses);
        if (cdsItem->Active() && cdsItem->FindField(QStringLiteral("DocIt")))
            cdsItem->SetIndexFieldNames(QStringLiteral("DocIt"));
        // The positions must be taken after the clean-up above, since each deleted line shifts the
        // ones behind it.
        m_itemRows = RowsByEntry(*cdsItems);
        m_expnsRows = RowsByEntry(*cdsExpnses);
        // Without an entry packet there is no own template, and null is passed; the choice itself
        // does not render, so Render follows with the reload flag.
        ChooseForRun(cdsEntrys->Active() ? cdsEntrys->FindField(QStringLiteral("PrintTemplateID")) : nullptr);
        Render(true);
    }
}

// ---- rendering ---------------------------------------------------------------------

void TPrtDocChildForm::BuildCurrentDocument()
{
    // Back to the empty structures taken at "R".
    for (ClientDataSet* ds : {cdsEntry, cdsItem, cdsExpns})
        if (ds->Active()) {
            // This also removes the filler rows of the previous rendering, which FillRows had
            // added to cdsItem.
            ds->EmptyDataSet();
            ds->MergeChangeLog();
        }
    m_lineCount = 0;
    if (!cdsEntry->Active() || !cdsEntrys->Active() || cdsEntrys->IsEmpty())
        return;
    // Copies the record the cdsEntrys cursor stands on, so callers move the cursor first and
    // render afterwards.
    CopyRow(*cdsEntrys, *cdsEntry);
    cdsEntry->MergeChangeLog();
    const Field* key = cdsEntry->FindField(QStringLiteral("DocEntry"));
    const QString entry = key ? key->AsString() : QString();
    if (cdsItem->Active() && cdsItems->Active()) {
        // An entry without lines is not in the hash and yields an empty list, hence a count of 0.
        // The count covers real lines only and is the mark FillRows trims to.
        m_lineCount = CopyRows(*cdsItems, m_itemRows.value(entry), *cdsItem);
        cdsItem->MergeChangeLog();
    }
    if (cdsExpns->Active() && cdsExpnses->Active()) {
        CopyRows(*cdsExpnses, m_expnsRows.value(entry), *cdsExpns);
        cdsExpns->MergeChangeLog();
    }
}

// For vouchers both variables take the words of DocDebit. For other types each has its own field,
// and DocTotal is looked at only beside DocTotalFC; a variable whose field is missing is not
// touched.
void TPrtDocChildForm::SetCapitalTotals()
{
    // The words FloatToBigMoney gives a template.
    const auto words = [this](const char* field) {
        return Quoted(printbay::CallReportFunction(QStringLiteral("FloatToBigMoney"),
                                                   {Variant(cdsEntry->FieldByName(QLatin1String(field)).AsFloat())})
                          .ToString());
    };
    if (ObjType() == VoucherType) {
        if (!cdsEntry->FindField(QStringLiteral("DocDebit")))
            return;
        const QString debit = words("DocDebit");
        m_report.SetVariable(QStringLiteral("CapitalTotalFC"), debit);
        m_report.SetVariable(QStringLiteral("CapitalTotal"), debit);
    } else if (cdsEntry->FindField(QStringLiteral("DocTotalFC"))) {
        m_report.SetVariable(QStringLiteral("CapitalTotalFC"), words("DocTotalFC"));
        if (cdsEntry->FindField(QStringLiteral("DocTotal")))
            m_report.SetVariable(QStringLiteral("CapitalTotal"), words("DocTotal"));
    }
}

void TPrtDocChildForm::FillRows()
{
    // The settings come from the loaded template, so on a reload FetchTemplate has to run before
    // this.
    const printbay::TemplateSettings s = printbay::ReadSettings(m_report, false);
    if (cdsItem->Active()) {
        printbay::TrimRows(*cdsItem, m_lineCount);
        printbay::AddDocumentFillers(*cdsItem, printbay::FillerCount(cdsItem->RecordCount(), s.pageItemCount), cdsEntry,
                                     s.nullFieldName, s.nullFieldNameStr);
        cdsItem->MergeChangeLog();
        bool found = false;
        const QString total = m_report.Variable(QStringLiteral("DocTotalPages#"), &found);
        // A variable that the template has but leaves empty stays empty; a missing or filled one
        // is written. With 12 rows, fillers included, and 6 to a page it becomes 2. The test for 0
        // also prevents a division by zero.
        if (s.pageItemCount != 0 && !(found && total.isEmpty()))
            m_report.SetVariable(QStringLiteral("DocTotalPages#"),
                                 Quoted(QString::number(cdsItem->RecordCount() / s.pageItemCount)));
    }
    if (cdsSum->Active()) {
        // The filler rows of the last rendering are the last appended:
        // trimmed in the order of arrival, shown again by DocIt.
        const bool byDocIt = !cdsSum->IndexFieldNames().isEmpty();
        // Under the DocIt order a filler could sort between real rows, and trimming by count would
        // then delete real ones.
        cdsSum->SetIndexFieldNames(QString());
        printbay::TrimRows(*cdsSum, m_sumCount);
        const int m = cdsSum->RecordCount();
        // Fills the last page only: 7 rows at 5 to a page leave 2 over, so 3 fillers make 10. With
        // 10 rows, or with a page size of 0, none are added.
        const int q = s.pageSumCount;
        // No filler rows for a summary without rows.
        const int fillers = q > 0 && m % q != 0 ? q - m % q : 0;
        printbay::AddDocumentFillers(*cdsSum, fillers, cdsEntry, s.sumNullFieldName, s.nullFieldNameStr);
        cdsSum->MergeChangeLog();
        if (byDocIt)
            cdsSum->SetIndexFieldNames(QStringLiteral("DocIt"));
    }
}

void TPrtDocChildForm::Render(bool reload, bool quiet)
{
    // With no template chosen there is nothing to lay out, and the preview stays as it is.
    if (m_templateID.isEmpty())
        return;
    // Stays null for a quiet rendering, as the batch code handles the wait state itself.
    std::unique_ptr<QXDllExport::WaitScope> wait;
    if (!quiet)
        wait = std::make_unique<QXDllExport::WaitScope>();
    QString failure;
    try {
        BuildCurrentDocument();
    } catch (const std::exception& e) {
        // An error is kept as text instead of leaving the method, so that whatever can still be
        // shown is shown; the first error wins over later ones.
        failure = QString::fromUtf8(e.what());
    }
    if (!cdsEntry->Active()) {
        Warn(failure);
        return;
    }
    try {
        // Without the flag the template already loaded is used again, as after a print or within a
        // batch.
        if (reload) {
            FetchTemplate(failure);
            SetCompanyVariables();
        }
        SetCapitalTotals();
        SetSessionVariables();
        FillRows();
    } catch (const std::exception& e) {
        if (failure.isEmpty())
            failure = QString::fromUtf8(e.what());
    }
    // Copying and filling leave the cursors at the end; the report is prepared with each dataset
    // back on its first row.
    for (ClientDataSet* ds : {cdsEntry, cdsItem, cdsExpns, cdsSum})
        if (ds->Active())
            ds->First();
    Warn(failure);
    // While a batch has the preview detached, the pages are only prepared, not shown.
    if (m_attached) {
        ShowPrepared();
    } else {
        m_report.Prepare();
    }
}

// ---- navigation --------------------------------------------------------------------

void TPrtDocChildForm::UpdateNavigation()
{
    // RecNo counts from 1: on record 1 of 3 the first two buttons are off and the last two on.
    // Without records all four are off.
    const bool active = cdsEntrys->Active() && !cdsEntrys->IsEmpty();
    const int at = active ? cdsEntrys->RecNo() : 0;
    const int count = active ? cdsEntrys->RecordCount() : 0;
    sbFrist->setEnabled(active && at > 1);
    sbPrior->setEnabled(active && at > 1);
    sbNext->setEnabled(active && at < count);
    sbLast->setEnabled(active && at < count);
}

void TPrtDocChildForm::AfterMove()
{
    UpdateNavigation();
    // A true result means the choice handler has already rendered with the new template, so
    // rendering again would do the work twice.
    if (ChooseOwnTemplate(cdsEntrys->FindField(QStringLiteral("PrintTemplateID"))))
        return;
    Render(true);
}

void TPrtDocChildForm::First()
{
    // During a batch the timer owns the cursor of cdsEntrys; a move here would make it skip or
    // repeat documents. The other three moves check the same.
    if (!cdsEntrys->Active() || m_batch)
        return;
    cdsEntrys->First();
    AfterMove();
}

void TPrtDocChildForm::Prior()
{
    if (!cdsEntrys->Active() || m_batch)
        return;
    cdsEntrys->Prior();
    AfterMove();
}

void TPrtDocChildForm::Next()
{
    if (!cdsEntrys->Active() || m_batch)
        return;
    cdsEntrys->Next();
    AfterMove();
}

void TPrtDocChildForm::Last()
{
    if (!cdsEntrys->Active() || m_batch)
        return;
    cdsEntrys->Last();
    AfterMove();
}

// ---- printing --------------------------------------------------------------------

QString TPrtDocChildForm::JobName(bool periodWord) const
{
    // For a title 凭证, period 3 and number 15 this gives 凭证_3期_15.prt, or 凭证_3_15.prt without the
    // period word, which has no effect on other types.
    if (ObjType() == VoucherType)
        return GetTitle() + u'_' + FieldText(*cdsEntrys, "PeriodCode") + (periodWord ? QStringLiteral("期_") : QStringLiteral("_"))
               + FieldText(*cdsEntrys, "DocSNum") + QStringLiteral(".prt");
    return GetTitle() + u'_' + FieldText(*cdsEntrys, "DocNum") + QStringLiteral(".prt");
}

void TPrtDocChildForm::Print()
{
    if (m_batch)
        return;
    PrintJob(JobName(false), true);
    Render(false);
}

void TPrtDocChildForm::PrintAll()
{
    if (m_batch || !cdsEntrys->Active() || cdsEntrys->IsEmpty())
        return;
    if (!m_multiDocument) {
        QXDllExport::WaitScope wait;
        PrintJob(JobName(true), true);
        Render(false);
        return;
    }
    // The batch: the first document with the print dialog, then one at
    // every tick of timPrint on the printer it chose.
    QXDllExport::BeginWait();
    // Both ways out of the batch, a first job that was not printed and EndBatch, bring the user
    // back to this record.
    m_keptRecNo = cdsEntrys->RecNo();
    DetachPreview(true);
    cdsEntrys->First();
    // Batch renderings never reload or choose a template, so every document is printed with the
    // one now loaded, whatever its own PrintTemplateID says.
    Render(false, true);
    BeginPrintRun();
    const QString job = JobName(true);
    // Any result but Printed, such as a cancelled dialog, undoes the preparations in place, before
    // the progress dialog or the timer come into play.
    if (PrintJob(job, true) != platform::ui::PrintResult::Printed) {
        EndPrintRun();
        cdsEntrys->SetRecNo(m_keptRecNo);
        UpdateNavigation();
        Render(false, true);
        DetachPreview(false);
        QXDllExport::EndWait();
        return;
    }
    // Set only once the first job is out; from here on the toolbar moves and both print commands
    // return at once.
    m_batch = true;
    if (!m_runInfo)
        m_runInfo = TQXCustomForm::Create<TRunInfoForm>(this);
    m_runInfo->setWindowTitle(QStringLiteral("批量打印"));
    m_runInfo->lbTitle->setText(QStringLiteral("批量打印"));
    // Drops the four characters of ".prt" from the job name for display.
    m_runInfo->lbInfo->setText(QStringLiteral("正在打印：") + job.chopped(4));
    // Started before ShowModal, which blocks here while its event loop delivers the ticks that
    // print the remaining documents.
    timPrint->start();
    QXDllExport::EndWait(true);
    m_runInfo->ShowModal();
}

void TPrtDocChildForm::timPrintTimer()
{
    // Stopped while a document is handled, so a slow job cannot be overtaken by another tick.
    timPrint->stop();
    if (!m_batch)
        return;
    // Tested before the cursor moves, so a stop request takes effect between two documents, not in
    // the middle of one.
    if (m_runInfo->StopFlag()) {
        EndBatch();
        return;
    }
    // PrintAll has printed the first record, so the move comes before the job. With three
    // documents the first tick prints the second, and the next tick prints the third and ends the
    // batch, as RecNo 3 reaches the count.
    cdsEntrys->Next();
    Render(false, true);
    const QString job = JobName(true);
    m_runInfo->lbInfo->setText(QStringLiteral("正在打印：") + job.chopped(4));
    // No dialog: the job goes to the printer chosen for the first one.
    const platform::ui::PrintResult printed = PrintJob(job, false);
    if (printed != platform::ui::PrintResult::Printed || cdsEntrys->RecNo() >= cdsEntrys->RecordCount()) {
        // The last document (or a printer that failed, its reason on the
        // status bar): the progress dialog shows "打印完成" and closes at
        // its next tick.
        m_runInfo->SetStopFlag(true);
        EndBatch();
        return;
    }
    timPrint->start();
}

void TPrtDocChildForm::EndBatch()
{
    m_batch = false;
    EndPrintRun();
    // The kept record is rendered while the preview is still detached, because DetachPreview then
    // hands over the pages prepared last; in the other order the preview would get those of the
    // last printed document.
    cdsEntrys->SetRecNo(m_keptRecNo);
    UpdateNavigation();
    Render(false, true);
    DetachPreview(false);
    QXDllExport::EndWait(true);
}

void TPrtDocChildForm::DetachPreview(bool detached)
{
    // Render reads this flag to choose between showing the pages and only preparing them.
    m_attached = !detached;
    if (detached)
        frxPreview->BeginBatch();
    else
        frxPreview->EndBatch(&m_report.Prepared());
}
