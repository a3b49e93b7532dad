/*
 * Shapes the data sets of a print job so that their rows fill whole pages. ReadSettings takes the
 * page size and filler options from the template's variables; the other functions get such values
 * as plain arguments and change the data set in place. List and document fillers are appended at
 * the end, while GroupPages rebuilds the whole set, numbering pages and filling up each document
 * separately. New rows go through AppendEmptyRow, which lifts read-only flags for the time of the
 * insert.
 */
#include "modules/printbay/PrintRows.h"

#include "controls/QXUtils.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"

#include <functional>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace printbay {

namespace {

// Judged by the text of the fields, so a row holding a 0 that shows as text is not empty.
bool RowEmpty(const ClientDataSet& data)
{
    for (int i = 0; i < data.FieldCount(); ++i)
        if (!data.Fields(i).AsString().isEmpty())
            return false;
    return true;
}

// A whole number as written, or the default.
int WholeNumber(const QString& text, int fallback)
{
    // Stays false for an empty text, for one such as 1.5 and for a number beyond the int range;
    // all of these give the default.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Appends a row with every field empty (read-only fields made writable for
// it), then fill's values; posted.
void AppendEmptyRow(ClientDataSet& data, const std::function<void()>& fill)
{
    // Just the fields unlocked here are remembered, so that exactly these are locked again, after
    // success and after an exception alike.
    QList<Field*> locked;
    for (int i = 0; i < data.FieldCount(); ++i)
        if (data.Fields(i).ReadOnly()) {
            data.Fields(i).SetReadOnly(false);
            locked.append(&data.Fields(i));
        }
    try {
        data.Append();
        fill();
        data.Post();
    } catch (...) {
        // A failure in fill or Post leaves the row half inserted; it is dropped before the
        // exception goes on to the caller.
        if (data.State() == platform::dsInsert)
            data.Cancel();
        for (Field* f : locked)
            f->SetReadOnly(true);
        throw;
    }
    for (Field* f : locked)
        f->SetReadOnly(true);
}

// A template that names no field or text, or a field the data lacks, leaves the row as it is.
void SetText(ClientDataSet& data, const QString& field, const QString& text)
{
    if (field.isEmpty() || text.isEmpty())
        return;
    if (Field* f = data.FindField(field))
        f->SetAsString(text);
}

} // namespace

// Brings the heading down to at most one row. A set that has one row already is left alone, even
// if that row is blank. With report names "", A and B, the first row goes for its missing name and
// B as surplus, so A stays.
void ReduceHeading(ClientDataSet& where)
{
    if (!where.Active() || where.RecordCount() <= 1)
        return;
    Field* reportName = where.FindField(QStringLiteral("ReportName"));
    where.First();
    while (!where.Eof()) {
        // A row that has other values but no report name is deleted just while another row
        // remains, so the last heading with content survives. The loop counts on Delete moving to
        // the following row, hence Next in the other branch alone.
        if (RowEmpty(where) || (where.RecordCount() > 1 && reportName && reportName->AsString().isEmpty()))
            where.Delete();
        else
            where.Next();
    }
    while (where.RecordCount() > 1) {
        where.Last();
        where.Delete();
    }
    where.First();
}

// Rows missing to the end of the last page: 7 rows at 5 per page need 3, 10 rows need none. A page
// size of 0 or less means no paging.
int FillerCount(int rows, int perPage)
{
    if (perPage <= 0)
        return 0;
    // Needs its own case, because 0 % perPage is 0 and would give no fillers, while an empty set
    // is to print one blank page.
    if (rows == 0)
        return perPage;
    return rows % perPage == 0 ? 0 : perPage - rows % perPage;
}

// Not a pure read: when addNullRow is set and the template has no value for AddNullRow, the
// variable is added to the report as well. A value already there, such as 0, is kept.
TemplateSettings ReadSettings(platform::report::Report& report, bool addNullRow)
{
    TemplateSettings s;
    s.printGroup = WholeNumber(report.Variable(QStringLiteral("PrintGroup")), 0);
    s.pageItemCount = WholeNumber(report.Variable(QStringLiteral("PageItemCount")), 0);
    s.pageSumCount = WholeNumber(report.Variable(QStringLiteral("PageSumCount")), 0);
    s.nullFieldName = report.Variable(QStringLiteral("NullFieldName"));
    s.sumNullFieldName = report.Variable(QStringLiteral("SumNullFieldName"));
    s.nullFieldNameStr = report.Variable(QStringLiteral("NullFieldNameStr"));
    bool found = false;
    s.addNullRow = report.Variable(QStringLiteral("AddNullRow"), &found);
    if (addNullRow && (!found || s.addNullRow.isEmpty())) {
        // Unquoted, so that a template saved after its first rendering
        // keeps its filler rows.
        report.AddVariable(QStringLiteral("自定义"), QStringLiteral("AddNullRow"), QStringLiteral("1"));
        s.addNullRow = QStringLiteral("1");
    }
    return s;
}

void TrimRows(ClientDataSet& data, int keep)
{
    // The test for keep >= 0 makes a negative keep mean no trimming; without it the count would
    // exceed keep forever. A keep of 0 empties the set.
    while (data.RecordCount() > keep && keep >= 0) {
        data.Last();
        data.Delete();
    }
}

int AddListFillers(ClientDataSet& data, const QString& keyField, int perPage, const QString& nullField,
                   const QString& nullText)
{
    Field* key = data.FindField(keyField);
    if (!key)
        return 0;
    // Taken once before the loop, since each filler raises the record count.
    const int count = FillerCount(data.RecordCount(), perPage);
    for (int i = 0; i < count; ++i)
        AppendEmptyRow(data, [&] {
            // Each filler gets a key of its own: a number that grows with the record count, or a
            // new GUID for any other type.
            if (key->DataType() == platform::FieldType::Integer)
                key->SetAsInteger(data.RecordCount() + 1);
            else
                key->SetAsString(QXUtils::NewGUIDString());
            // The text for blank rows goes into the first filler only, so it prints once.
            if (i == 0)
                SetText(data, nullField, nullText);
        });
    return count;
}

void AddDocumentFillers(ClientDataSet& lines, int count, const ClientDataSet* header, const QString& nullField,
                        const QString& nullText)
{
    // Remains an empty Variant when there is no header or it has no DocEntry; the fillers then
    // keep their DocEntry empty.
    const Variant docEntry = header && header->FindField(QStringLiteral("DocEntry"))
                                 ? header->FieldByName(QStringLiteral("DocEntry")).Value()
                                 : Variant();
    Field* entry = lines.FindField(QStringLiteral("DocEntry"));
    Field* it = lines.FindField(QStringLiteral("DocIt"));
    for (int i = 0; i < count; ++i)
        AppendEmptyRow(lines, [&] {
            if (entry && !docEntry.IsEmpty())
                entry->SetValue(docEntry);
            if (it)
                it->SetAsInteger(lines.RecordCount() + 1);
            if (i == 0)
                SetText(lines, nullField, nullText);
        });
}

// PrintGroup runs on over all documents, whereas DocPage starts at 1 in each. At 5 per page with
// fillers, a document of 7 rows becomes 10 rows on pages 1 and 2 in groups 1 and 2, and the next
// document starts in group 3. The rows of a document must stand together, because a change of
// DocEntry is what ends it.
void GroupPages(ClientDataSet& data, int perPage, bool fillers, const QString& nullField, const QString& nullText)
{
    if (perPage <= 0)
        return;
    Field& docEntry = data.FieldByName(QStringLiteral("DocEntry"));
    Field& docIt = data.FieldByName(QStringLiteral("DocIt"));
    Field& docPage = data.FieldByName(QStringLiteral("DocPage"));
    Field* printGroup = data.FindField(QStringLiteral("PrintGroup"));
    Field* printPages = data.FindField(QStringLiteral("PrintPages"));
    Field* docPages = data.FindField(QStringLiteral("DocPages"));
    // Counts rows from 1: at 5 per page, row 5 is on page 1, row 6 on page 2 and row 11 on page 3.
    const auto pageOf = [perPage](int i) { return i <= perPage ? 1 : (i + perPage - 1) / perPage; };
    int group = 0;
    const auto mark = [&](int i) {
        if (printGroup)
            printGroup->SetAsInteger(group);
        if (printPages)
            printPages->SetAsInteger(group);
        docPage.SetAsInteger(pageOf(i));
    };
    // The rows of the documents, walked by position: fillers are inserted
    // before the first row of the next document.
    QList<Variant> entries;
    data.First();
    while (!data.Eof()) {
        entries.append(docEntry.Value());
        data.Next();
    }
    // The rows are copied out before data is emptied, and then written back one by one with the
    // fillers between them.
    ClientDataSet source;
    source.SetData(data.Data());
    source.MergeChangeLog();
    data.EmptyDataSet();
    const auto complete = [&](const Variant& entry, int rows) {
        int d = rows <= perPage ? perPage - rows : (rows % perPage ? perPage - rows % perPage : 0);
        bool ok = false;
        // An entry that reads as a number of 0 or less gets no fillers. An empty entry, or one
        // that is no number, leaves ok false and is filled up.
        const int number = entry.IsEmpty() ? 1 : entry.ToString().toInt(&ok);
        if (d <= 0 || (ok && number <= 0) || !fillers)
            return;
        for (int k = 0; k < d; ++k) {
            // Fillers continue the numbering by position: after 7 rows the first one is 8.
            const int running = rows + k + 1;
            AppendEmptyRow(data, [&] {
                if (!entry.IsEmpty())
                    docEntry.SetValue(entry);
                docIt.SetAsInteger(running);
                mark(running);
                if (k == 0)
                    SetText(data, nullField, nullText);
            });
        }
    };
    Variant previous;
    int seen = 0;
    bool first = true;
    source.First();
    for (; !source.Eof(); source.Next()) {
        const Variant entry = source.FieldByName(QStringLiteral("DocEntry")).Value();
        // Entries are compared as text, and first keeps the empty starting value from being taken
        // for a finished document.
        if (!first && entry.ToString() != previous.ToString()) {
            complete(previous, seen);
            seen = 0;
        }
        // A group opens at a document's first row and after each full page, that is at seen 0, 5
        // and 10 for 5 per page. This has to come before the increment, since mark expects the
        // group and the row number of the current row.
        if (seen == 0 || (seen >= perPage && seen % perPage == 0))
            ++group;
        ++seen;
        AppendEmptyRow(data, [&] {
            for (int i = 0; i < source.FieldCount(); ++i)
                if (Field* f = data.FindField(source.Fields(i).FieldName()))
                    f->SetValue(source.Fields(i).Value());
            // Comes after the copying, so that the new page values replace those copied from the
            // source.
            mark(seen);
        });
        previous = entry;
        first = false;
    }
    // The last document is not followed by a change of entry, so it is completed here. With no
    // rows at all and fillers wanted, this yields one page of blank rows.
    complete(first ? Variant() : previous, seen);
    // DocPages: the DocPage of the last row of each document.
    if (docPages) {
        // Walking backwards, the first row met of each document carries its highest DocPage, which
        // is then written to all its rows: pages 1, 1, 2 give DocPages 2 in all three.
        data.Last();
        Variant entry;
        int pages = 0;
        bool firstRow = true;
        while (!data.Bof()) {
            if (firstRow || docEntry.Value().ToString() != entry.ToString()) {
                entry = docEntry.Value();
                pages = docPage.AsInteger();
                firstRow = false;
            }
            data.Edit();
            docPages->SetAsInteger(pages);
            data.Post();
            data.Prior();
        }
    }
    // Makes the rebuilt rows the base data, so that the rebuild itself does not remain as pending
    // changes.
    data.MergeChangeLog();
    data.First();
}

// Removes the rows whose quantity is zero, and those without one when emptyToo is set. Filler rows
// have an empty ItNum unless the blank text was put there, so they stay when emptyToo is false.
void DropEmptyItems(ClientDataSet& data, bool emptyToo)
{
    Field* itNum = data.FindField(QStringLiteral("ItNum"));
    if (!itNum)
        return;
    data.First();
    while (!data.Eof()) {
        // Null and blank are decided first, so that a missing quantity is not read as the number 0
        // and dropped against emptyToo.
        const bool drop = itNum->IsNull() ? emptyToo : itNum->AsString().trimmed().isEmpty() ? emptyToo
                                                                                              : itNum->AsInteger() == 0;
        if (drop)
            data.Delete();
        else
            data.Next();
    }
}

} // namespace printbay
