// TInvPartnerDM: providers, new headers, the save flags and the picking
// of source lines of the partner stock bills.

#include "documents/stock/InvPartnerDM.h"

#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "documents/stock/InvFindForm.h"
#include "documents/entry/SourcePickers.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QLabel>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

// The kind is held by reference and captured by the find form factory as well, so it must outlive
// the module. The header and the navigation read from one provider and the lines from their own.
// UseDocHooks starts off here and is worked out afresh by cdsEntryBeforeApplyUpdates on each save.
TInvPartnerDM::TInvPartnerDM(const PartnerStockKind& kind, QObject* owner)
    : TInvEntryDM(owner, kind.objType), m_kind(kind)
{
    FindFormClass = [&kind](QWidget* parent) -> TDocFindForm* { return TInvFindForm::CreateFor(kind.objType, parent); };
    cdsEntry.SetProviderName(kind.headerProvider);
    cdsItem.SetProviderName(kind.lineProvider);
    cdsNavigation.SetProviderName(kind.headerProvider);
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { cdsEntryBeforeApplyUpdates(); };
    // A kind without a contacts provider gets its contact list fixed here; with one, the list is
    // loaded by UpdateStateCode instead.
    if (kind.contactsProvider.isEmpty())
        cdsLinkMan.SetProviderName(QStringLiteral("QX_BMListCLinkMan"));
    Bearing = kind.bearing;
    UseDocHooks = false;
}

TInvPartnerDM::~TInvPartnerDM()
{
    // Both pickers are made on first use, so either pointer may still be null here, which delete
    // accepts.
    delete m_linePicker;
    delete m_docPicker;
}

void TInvPartnerDM::EntryAfterInsert()
{
    TInvEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    // The base defaults can leave the header in browse state, where a field can't be written, so
    // editing is resumed first.
    if (e.State() == platform::dsBrowse)
        e.Edit();
    e.FieldByName(QStringLiteral("UpdOpening")).SetAsString(QStringLiteral("0"));
    // Posting stores the defaults as a row, and the Edit after it leaves the header open for the
    // user's entries.
    e.Post();
    e.Edit();
}

void TInvPartnerDM::UpdateStateCode()
{
    TInvEntryDM::UpdateStateCode();
    if (!m_kind.contactsProvider.isEmpty())
        OpenSupplierContacts();
}

void TInvPartnerDM::cdsEntryBeforeApplyUpdates()
{
    // The flag is assigned on each save and not just switched on, so an approving save can't leave
    // it set for a later draft save. HasRow is tested before DocStatus is read, so an empty header
    // gives false.
    UseDocHooks = StateCode() != 3 && EntryData::HasRow(cdsEntry) &&
                  cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString() == QLatin1String("AC");
    WriteBatchSerial = false;
}

TSelRefDocForm* TInvPartnerDM::DocPicker()
{
    if (!m_docPicker)
        m_docPicker = TQXCustomForm::Create<TSelRefDocForm>(m_kind, Form());
    return m_docPicker;
}

TSelRefItForm* TInvPartnerDM::LinePicker()
{
    // The line picker is kept between runs, so whatever one run sets on it is still there in the
    // next; CopyFromSources therefore sets its title, provider, filter and quantity column anew
    // each time.
    if (!m_linePicker) {
        m_linePicker = TQXCustomForm::Create<TSelRefItForm>(m_kind, Form());
        if (Form())
            m_linePicker->TemplateView = Form()->ItemView();
    }
    return m_linePicker;
}

// Builds the condition by appending to the chosen text, so that text must not be empty, and one
// holding an OR must come in brackets. With plant P1, warehouse W1, plantInLines set and
// warehouseFilter clear, the result is the chosen text, then FTCode = P1, WHCode = W1 and the
// kind's openCondition. Copy mode stops after the plant, since closed lines may be copied too.
QString TInvPartnerDM::LineCondition(const QString& chosen, const SourceKind& kind, bool copyMode) const
{
    const QString plant = cdsEntry.FieldByName(QStringLiteral("FTCode")).AsString();
    const QString warehouse = cdsEntry.FieldByName(QStringLiteral("WHCode")).AsString();
    QString condition = chosen;
    if (kind.plantInLines)
        condition += QStringLiteral(" AND FTCode = %1 ").arg(EntryData::Quoted(plant));
    if (copyMode)
        return condition;
    // A kind with warehouseFilter leaves the warehouse out of the fixed condition; CopyFromSources
    // hands it to the picker as FilterText with the ckWH box shown.
    if (!kind.warehouseFilter)
        condition += QStringLiteral(" AND WHCode = %1").arg(EntryData::Quoted(warehouse));
    return condition + QStringLiteral(" AND ") + kind.openCondition;
}

bool TInvPartnerDM::CopyFromSources(bool copyMode)
{
    ClientDataSet& e = cdsEntry;
    // Pending header entries are posted before the partner, plant and warehouse are read, then
    // editing goes on.
    if (e.State() == platform::dsEdit || e.State() == platform::dsInsert) {
        e.Post();
        e.Edit();
    }
    const QString plant = e.FieldByName(QStringLiteral("FTCode")).AsString();
    const QString warehouse = e.FieldByName(QStringLiteral("WHCode")).AsString();

    TSelRefDocForm* docs = DocPicker();
    // The partner is matched by its integer ID, not by its code, so the document list is tied to
    // the header's stored partner.
    QString fixed = m_kind.partnerID + QStringLiteral(" = ") +
                    QString::number(e.FieldByName(m_kind.partnerID).AsInteger());
    if (m_kind.plantInDocCondition)
        fixed += QStringLiteral(" AND FTCode = %1 ").arg(EntryData::Quoted(plant));
    docs->SetFixedWhere(fixed);
    docs->CopyMode = copyMode;
    if (cdsWH.Active())
        cdsWH.Locate(QStringLiteral("WHCode"), Variant(warehouse));
    if (docs->exec() != QDialog::Accepted)
        return false;

    TSelRefItForm* lines = LinePicker();
    // The data set is closed before its provider and condition change, so rows of an earlier run
    // don't stay in the list.
    lines->cdsData->Close();
    lines->ckWH->setVisible(copyMode);
    const QString warehouseFilter = QStringLiteral("WHCode = ") + EntryData::Quoted(warehouse);
    if (copyMode) {
        lines->SetQtyColumn(QStringLiteral("Qty"), QStringLiteral("数量"));
        lines->FilterText = warehouseFilter;
    } else {
        lines->SetQtyColumn(QStringLiteral("OpenWH"), m_kind.waitingCaption);
        lines->FilterText.clear();
    }
    // TakeSourceLines asks the document picker for the checked kind again, so the choice made
    // there must stand until the lines are taken.
    const SourceKind& kind = docs->CheckedKind();
    lines->lbTitle->setText(kind.lineTitle + ItemWord() + QStringLiteral("行"));
    lines->cdsData->SetProviderName(kind.lineProvider);
    lines->SetFixedWhere(LineCondition(docs->ChosenValue, kind, copyMode));
    lines->OpenLessOut = kind.openLessOut;
    if (!copyMode) {
        // This replaces the OpenWH column set above with the kind's own open column.
        lines->SetQtyColumn(kind.openColumn, m_kind.waitingCaption);
        if (kind.warehouseFilter) {
            lines->ckWH->setVisible(true);
            lines->FilterText = warehouseFilter;
        }
    }
    lines->lbPartner->setText(e.FieldByName(QStringLiteral("SourceName")).AsString());
    if (lines->exec() != QDialog::Accepted)
        return false;
    TakeSourceLines(copyMode);
    if (m_form)
        m_form->UpdateShellActions();
    // Taking the lines may leave the header in browse state, so it is put into edit before Remark
    // is overwritten with the document picker's text.
    if (e.State() == platform::dsBrowse)
        e.Edit();
    e.FieldByName(QStringLiteral("Remark")).SetAsString(docs->RemarkText);
    return true;
}

// Replaces the bill's lines with the picker's selected rows, in the order of SelectedRowIDs. The
// row IDs are collected before the old lines are cleared, and both pickers must still hold the
// state in which they were accepted.
void TInvPartnerDM::TakeSourceLines(bool copyMode)
{
    TSelRefDocForm* docs = DocPicker();
    TSelRefItForm* picker = LinePicker();
    ClientDataSet& source = *picker->cdsData;
    const SourceKind& kind = docs->CheckedKind();
    const QString plant = cdsEntry.FieldByName(QStringLiteral("FTCode")).AsString();
    const QString warehouse = cdsEntry.FieldByName(QStringLiteral("WHCode")).AsString();
    const QList<Variant> rows = picker->SelectedRowIDs();
    const QXDllExport::WaitScope wait;
    const LineBatch batch(*this, 1);
    ClearAllLines(false);
    ClientDataSet& line = cdsItem;
    for (const Variant& rowID : rows) {
        const QString wanted = rowID.ToString();
        bool found = false;
        // The search leaves the source standing on the matching row, and CopySourceLine and the
        // quantity reads below rely on that position. IDs are compared as text.
        for (source.First(); !source.Eof(); source.Next()) {
            if (source.FieldByName(QStringLiteral("RowID")).AsString() == wanted) {
                found = true;
                break;
            }
        }
        // A row no longer in the source is skipped before a line is appended, and m_lineCount
        // doesn't move, so the numbering keeps no gap.
        if (!found)
            continue;
        AppendItemLine(source.FieldByName(QStringLiteral("PartID")).AsInteger(),
                       [&](int partID) { OpenWarehouseItem(partID, plant, warehouse); });
        if (Field* docIt = line.FindField(QStringLiteral("DocIt")))
            docIt->SetAsInteger(m_lineCount + 1);
        CopySourceLine(source, false);
        // PackQtyToInt wins over QtyDecimal: with the flag true and QtyDecimal 2 the pack quantity
        // gets 0 digits, with the flag false it gets 2. Without a QtyDecimal field the system's
        // quantity digits apply.
        const Field* qtyDecimal = line.FindField(QStringLiteral("QtyDecimal"));
        const Field* toInt = line.FindField(QStringLiteral("PackQtyToInt"));
        const int packDigits = toInt && toInt->AsBoolean() ? 0
                               : qtyDecimal            ? qtyDecimal->AsInteger()
                                                       : QXDllExport::SysDecimal.Quantities;
        if (copyMode) {
            // The references are cleared after CopySourceLine, because clearing them earlier would
            // let copied values come back.
            for (const char* field : {"BaseRef", "BaseType", "BaseEntry", "BaseIt", "WaitQty", "OrdEntry", "OrdIt",
                                      "OrdRef", "OrdDate"}) {
                if (Field* f = line.FindField(QLatin1String(field)))
                    f->Clear();
            }
            line.FieldByName(QStringLiteral("Qty")).SetValue(source.FieldByName(QStringLiteral("Qty")).Value());
            line.FieldByName(QStringLiteral("OpenQty")).SetValue(line.FieldByName(QStringLiteral("Qty")).Value());
        } else {
            const int sourceType = source.FieldByName(QStringLiteral("ObjType")).AsInteger();
            // The open column is looked up by each row's own ObjType, so rows of different source
            // types are read correctly in one pick. A source line of 10 with 6 still open gives 6
            // in Qty, WaitQty and OpenQty.
            const Variant qty = source.FieldByName(m_kind.OpenColumnOf(sourceType, kind)).Value();
            for (const char* field : {"Qty", "WaitQty", "OpenQty"})
                line.FieldByName(QLatin1String(field)).SetValue(qty);
        }
        // A pack rate of 0 leaves no pack quantity.
        PartLineRules::Store(line.FieldByName(QStringLiteral("PackQty")),
                         PartLineRules::SafeQuotient(PartLineRules::Exact(line.FindField(QStringLiteral("Qty"))),
                                                 PartLineRules::Exact(line.FindField(QStringLiteral("PackUMRate"))),
                                                 packDigits));
        if (Field* pre = line.FindField(QStringLiteral("PreInvoice")))
            pre->SetAsBoolean(kind.preInvoice);
        line.Post();
        CalcLineAmounts();
        // CalcLineAmounts may reopen the line for editing, so it is posted again before
        // AddLineTotal counts it.
        if (line.State() != platform::dsBrowse)
            line.Post();
        AddLineTotal();
        ++m_lineCount;
    }
}
