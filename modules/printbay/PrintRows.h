#pragma once
// The row work both print forms do before a report is prepared: the
// heading record reduced to one row, filler rows that complete the last
// page, page groups per document, and the template's settings read from
// its variables. Pure functions on client datasets, so that the list and
// the document form share them and tests drive them without a form.

#include <QString>

namespace platform {
class ClientDataSet;
namespace report {
class Report;
}
} // namespace platform

namespace printbay {

// The heading packet of a list: with more than one row, rows whose fields
// are all empty go, and rows with an empty ReportName (when the packet has
// that field) while more than one row remains; then rows from the end
// until one is left. Packets of one row or none stay as they are.
void ReduceHeading(platform::ClientDataSet& where);

// The number of filler rows that complete the last page of n rows at p
// rows per page: p - n mod p, p for no rows, 0 without a page size.
int FillerCount(int rows, int perPage);

// The template settings of the print forms, from the report's variables.
struct TemplateSettings {
    int printGroup = 0;        // "PrintGroup"
    int pageItemCount = 0;     // "PageItemCount"
    int pageSumCount = 0;      // "PageSumCount"
    QString nullFieldName;     // "NullFieldName"
    QString sumNullFieldName;  // "SumNullFieldName"
    QString nullFieldNameStr;  // "NullFieldNameStr"
    QString addNullRow;        // "AddNullRow" as written ("1" unless the template says otherwise)
    bool FillerRows() const { return addNullRow == u"1"; }
};
// Reads them; a missing, empty or not whole-number value keeps the
// default. With addNullRow (the list form) a template without "AddNullRow"
// gets it in "自定义" as 1.
TemplateSettings ReadSettings(platform::report::Report& report, bool addNullRow = true);

// Deletes the rows past keep (the filler rows of an earlier rendering).
void TrimRows(platform::ClientDataSet& data, int keep);

// Filler rows after the rows of a list: the key field gets row count + 1
// for a 32-bit integer key, else a new GUID text; the first filler the
// text in nullField. Returns the number added.
int AddListFillers(platform::ClientDataSet& data, const QString& keyField, int perPage, const QString& nullField,
                   const QString& nullText);

// Filler lines of one document (DocEntry and DocIt of each, starting after
// the current rows), the first with the text in nullField. Count as given.
void AddDocumentFillers(platform::ClientDataSet& lines, int count, const platform::ClientDataSet* header,
                        const QString& nullField, const QString& nullText);

// Page groups over documents (runs of one DocEntry) at perPage rows:
// PrintGroup, PrintPages, DocPage and DocPages of every row, the documents
// completed with filler rows when fillers is set.
void GroupPages(platform::ClientDataSet& data, int perPage, bool fillers, const QString& nullField,
                const QString& nullText);

// Deletes rows whose ItNum is 0 or empty when the dataset has ItNum.
void DropEmptyItems(platform::ClientDataSet& data, bool emptyToo = true);

} // namespace printbay
