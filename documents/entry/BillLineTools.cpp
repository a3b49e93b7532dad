// Line tools of the bill entry base that work through dialogs: the export
// of the lines and the multi-select pick lists of a partner's items.
#include "documents/entry/BillEntryDM.h"

#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "framework/QXBrowseForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelPartGForm.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"

#include <QDialog>

using platform::ClientDataSet;
using platform::Field;

namespace {

// The side of a multi-selection: the header's partner field, the source
// table and the session table the picker's list reads.
struct PartnerPick {
    const char* idField;
    const char* table;
    const char* sessionTable;
};

constexpr PartnerPick SupplierPick{"SupplierID", "T0360010", "#TSuppMarque"};
constexpr PartnerPick CustomerPick{"CustomerID", "T0360020", "#TCustMarque"};

} // namespace

// ---- export

void TBillEntryDM::ExportLines()
{
    if (m_accessLevel == 0)
        return;
    platform::ui::GridView* view = m_form ? m_form->ItemView() : nullptr;
    if (!view)
        return;
    if (cdsItem.Active())
        PostChanges(cdsItem);
    const QXDllExport::WaitScope wait;
    FieldGuard = false;
    LineEventGuard = false;
    const int rowAt = cdsItem.Active() ? cdsItem.RecNo() : 0;
    struct Finish {
        TBillEntryDM& dm;
        int rowAt;
        ~Finish()
        {
            dm.BeginEndUpdate(true);
            try {
                if (dm.cdsItem.Active()) {
                    dm.RefreshItemView();
                    if (rowAt > 0 && rowAt <= dm.cdsItem.RecordCount())
                        dm.cdsItem.SetRecNo(rowAt);
                }
            } catch (const std::exception&) {
                // The export's own failure is the one to report.
            }
            dm.BeginEndUpdate(false);
            try {
                if (dm.m_form)
                    dm.m_form->UpdateShellActions();
            } catch (const std::exception&) {
            }
            dm.FieldGuard = true;
            dm.LineEventGuard = true;
        }
    } finish{*this, rowAt};

    // Only the bill's lines are written: the blank rows go first, and the
    // view shows the trimmed rows again before the file is chosen (the grid
    // exports the rows its model holds).
    if (cdsItem.Active()) {
        BeginEndUpdate(true);
        struct Close {
            TBillEntryDM& dm;
            ~Close() { dm.BeginEndUpdate(false); }
        } close{*this};
        TrimItemRows();
    }
    TChildBrowseForm::ExportChoice choice;
    if (!TChildBrowseForm::ChooseExportFile(m_form, choice))
        return;
    TChildBrowseForm::ExportGridFile(*view, choice.fileName, choice.filterIndex, m_title);
}

// ---- multi-selection of a partner's items

void TBillEntryDM::PickSupplierItems()
{
    PickPartnerItems(false);
}

void TBillEntryDM::PickCustomerItems()
{
    PickPartnerItems(true);
}

void TBillEntryDM::PickPartnerItems(bool customer)
{
    if (!CanEditLines())
        return;
    PostChanges(cdsItem);
    const PartnerPick& side = customer ? CustomerPick : SupplierPick;
    const Field* partner = cdsEntry.FindField(QLatin1String(side.idField));
    if (!partner || !HasRow(cdsEntry) || partner->AsInteger() <= 0 || !m_form)
        return;
    TSelPartGForm* picker = nullptr;
    if (customer) {
        if (!m_custPartsPicker)
            m_custPartsPicker = TQXCustomForm::Create<TSelCustPartGForm>(m_form);
        picker = m_custPartsPicker;
    } else {
        if (!m_suppPartsPicker)
            m_suppPartsPicker = TQXCustomForm::Create<TSelSuppPartGForm>(m_form);
        picker = m_suppPartsPicker;
    }
    picker->TemplateView = m_form->ItemView();
    // The partner's distinct items in the session table the picker reads;
    // the id enters as a number.
    const QString table = QLatin1String(side.sessionTable);
    const QString idField = QLatin1String(side.idField);
    QXDllExport::ExecuteBatch(
        QStringLiteral("IF object_id('tempdb..%1') is not null DROP TABLE %1\n").arg(table) +
        QStringLiteral("SELECT %1, PartID INTO %2 FROM %3 WHERE %1 = %4 GROUP BY %1, PartID ")
            .arg(idField, table, QLatin1String(side.table))
            .arg(partner->AsInteger()));
    if (picker->exec() != QDialog::Accepted)
        return;
    TakePickedItems(*picker->cdsData);
}

void TBillEntryDM::TakePickedItems(ClientDataSet& rows)
{
    const QXDllExport::WaitScope wait;
    // Back to a line the cursor was on; from a blank row to the first line.
    const LineBatch batch(*this, cdsItem.RecNo() <= m_lineCount ? cdsItem.RecNo() : 0);

    TrimItemRows();
    const Field* mark = rows.FindField(QStringLiteral("SelTag"));
    if (mark && rows.Active()) {
        EntryData::ForEachRow(rows, [&] {
            if (mark->IsNull() || !mark->AsBoolean())
                return;
            AppendItemLine(rows.FieldByName(QStringLiteral("PartID")).AsInteger(), [this](int id) { OpenSalesItem(id); });
            cdsItem.FieldByName(QStringLiteral("PartCode")).SetValue(rows.FieldByName(QStringLiteral("PartCode")).Value());
            cdsItem.FieldByName(QStringLiteral("ItDesc")).SetValue(rows.FieldByName(QStringLiteral("PartDesc")).Value());
            cdsItem.Post();
            CalcLineAmounts();
            AddLineTotal();
            ++m_lineCount;
        });
    }
    if (m_lineCount > 0)
        cdsItem.First();
}
