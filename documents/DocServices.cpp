// Services of the trade document module for the document forms and the
// modules built on it: renumbering for a new document date (with the tax
// date that follows it) and the batch dates of a line.
//
// TaxDate is also the discount date of the payment terms, usually after the
// document date: a new DocDate that passes it moves it up to that date, an
// earlier one leaves it.

#include "documents/DocEntryDM.h"

#include "documents/DocArithmetic.h"
#include "documents/DocumentCore.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::DateTime;
using platform::Field;
using platform::Variant;

QString TDocEntryDM::NumberForDate(int numCa, const DateTime& date)
{
    ClientDataSet& h = cdsEntry;
    if (h.GetUpdateStatus() == platform::usInserted)
        return QXDllExport::GetNextDocNum(m_objType, numCa, false, date);
    const auto old = [&h](const char* name) { return h.FieldByName(QLatin1String(name)).OldValue(); };
    const Variant oldDate = old("DocDate");
    return QXDllExport::GetChangedDocNum(m_objType, numCa, old("NumCa").IsEmpty() ? 0 : old("NumCa").ToInt(), date,
                                         oldDate.IsEmpty() ? DateTime() : oldDate.ToDateTime(), old("DocNum").ToString(),
                                         false);
}

void TDocEntryDM::RenumberAt(const DateTime& date)
{
    ClientDataSet& h = cdsEntry;
    h.FieldByName(QStringLiteral("DocNum"))
        .SetAsString(NumberForDate(h.FieldByName(QStringLiteral("NumCa")).AsInteger(), date));
    Field* taxDate = h.FindField(QStringLiteral("TaxDate"));
    if (taxDate && !taxDate->IsNull() && taxDate->AsDateTime() < date)
        taxDate->SetAsDateTime(date);
}

void TDocEntryDM::RenumberForDate(const Variant& date)
{
    ClientDataSet& h = cdsEntry;
    if (!DocumentCore::HasRow(h) || !CanEdit() || h.FieldByName(QStringLiteral("HandWrtten")).AsBoolean())
        return;
    docmath::EnsureEdit(h);
    if (!date.IsEmpty())
        RenumberAt(date.ToDateTime());
}

void TDocEntryDM::SetDocDate(const Variant& date)
{
    ClientDataSet& h = cdsEntry;
    if (!h.Active())
        return;
    docmath::EnsureEdit(h);
    if (!h.FieldByName(QStringLiteral("HandWrtten")).AsBoolean() && !date.IsEmpty())
        RenumberAt(date.ToDateTime());
    Field& docDate = h.FieldByName(QStringLiteral("DocDate"));
    if (date.IsEmpty())
        docDate.Clear();
    else
        docDate.SetAsDateTime(date.ToDateTime());
}

void TDocEntryDM::BatchBeginEntered(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    docmath::EnsureEdit(cdsItem);
    DocumentCore::SetBatchDates(cdsItem, value, QStringLiteral("BatchBegin"), QStringLiteral("BatchEnd"), 1);
}

void TDocEntryDM::BatchEndEntered(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    docmath::EnsureEdit(cdsItem);
    DocumentCore::SetBatchDates(cdsItem, value, QStringLiteral("BatchEnd"), QStringLiteral("BatchBegin"), -1);
}
