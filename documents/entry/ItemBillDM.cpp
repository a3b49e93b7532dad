// TItemBillDM: the partner fields, the line checks and the posting
// hand-over that stock and planning bills share.

#include "documents/entry/ItemBillDM.h"

#include "client/DocPosting.h"
#include "client/IQXShell.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <algorithm>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

const auto& Text = EntryData::TextOf;
const auto& Number = EntryData::NumberOf;
using EntryData::EnsureEdit;
using EntryData::PostIf;

// Returns a reference to one shared null value, built on first use, which stays valid for the
// whole run.
const Variant& Null()
{
    static const Variant null = Variant::Null();
    return null;
}

using EntryData::CopyIf;
using EntryData::SetIf;

} // namespace

TItemBillDM::TItemBillDM(QObject* owner, int objType)
    : TBillEntryDM(owner, objType)
{
    cdsItem.BeforeDelete = [this](ClientDataSet&) { cdsItemBeforeDelete(); };
}

// Either picker may never have been opened; deleting a null pointer does nothing.
TItemBillDM::~TItemBillDM()
{
    delete m_customerPicker;
    delete m_supplierPicker;
}

// The texts, field names and callbacks that let one set of partner methods serve suppliers and
// customers alike. The side is recognised by its address (&side == &SupplierSide()), so it must be
// passed on by reference; a copy would be taken for the customer side.
const TItemBillDM::PartnerSide& TItemBillDM::SupplierSide()
{
    static const PartnerSide side{
        "SupplierID", "SuppCode", "SuppName", "修改供应商需要首先清除", "输入供应商代码错误。", "QX_BMListSLinkMan",
        [](TItemBillDM& dm, int id) { dm.OpenSupplier(id); },
        [](TItemBillDM& dm, const QString& text) { dm.FindSuppliers(text); },
        &TBillEntryDM::SupplierSearchWhere,
        [](TItemBillDM& dm) -> TSelPartnerForm* { return dm.SupplierPicker(); },
        [](TItemBillDM& dm, int id) { dm.SupplierChanged(id); }};
    return side;
}

const TItemBillDM::PartnerSide& TItemBillDM::CustomerSide()
{
    static const PartnerSide side{
        "CustomerID", "CustCode", "CustName", "修改客户需要首先清除", "输入客户代码错误。", "QX_BMListCLinkMan",
        [](TItemBillDM& dm, int id) { dm.OpenCustomer(id); },
        [](TItemBillDM& dm, const QString& text) { dm.FindCustomers(text); },
        &TBillEntryDM::CustomerSearchWhere,
        [](TItemBillDM& dm) -> TSelPartnerForm* { return dm.CustomerPicker(); },
        [](TItemBillDM& dm, int id) { dm.CustomerChanged(id); }};
    return side;
}


QString TItemBillDM::ItemWord() const
{
    return EntryData::ItemWord();
}

// Created on first use and kept until the destructor, so every later call gets the same dialog.
TSelSupplierForm* TItemBillDM::SupplierPicker()
{
    if (!m_supplierPicker)
        m_supplierPicker = TQXCustomForm::Create<TSelSupplierForm>(m_form);
    return m_supplierPicker;
}

TSelCustomerForm* TItemBillDM::CustomerPicker()
{
    if (!m_customerPicker)
        m_customerPicker = TQXCustomForm::Create<TSelCustomerForm>(m_form);
    return m_customerPicker;
}

// ------------------------------------------------------------------ partners

void TItemBillDM::TakePartner(const PartnerSide& side)
{
    // Expects the chosen partner as the current row of cdsPublic; the callers check that there is
    // one.
    ClientDataSet& e = cdsEntry;
    EnsureEdit(e);
    CopyIf(e, cdsPublic, side.idField);
    CopyIf(e, cdsPublic, side.codeField);
    // The name goes to the partner's own name field only when the flag is set and the header has
    // that field; otherwise it lands in SourceName.
    if (NameInPartnerField && e.FindField(QLatin1String(side.nameField)))
        CopyIf(e, cdsPublic, side.nameField);
    else
        CopyIf(e, "SourceName", cdsPublic, side.nameField);
}

void TItemBillDM::TakeSupplier() { TakePartner(SupplierSide()); }
void TItemBillDM::TakeCustomer() { TakePartner(CustomerSide()); }

// Loads the partner into cdsPublic and copies it to the header. With lines present the change is
// refused with a message, and when the look-up finds no row the header keeps its old partner.
void TItemBillDM::PartnerChanged(const PartnerSide& side, int partnerID)
{
    if (!CanEditLines())
        return;
    if (m_lineCount > 0) {
        QXUtils::ShowInformation(QString::fromUtf8(side.refusal) + ItemWord() + QStringLiteral("行。"));
        return;
    }
    side.open(*this, partnerID);
    if (HasRow(cdsPublic)) {
        if (&side == &SupplierSide())
            TakeSupplier();
        else
            TakeCustomer();
    }
}

void TItemBillDM::SupplierChanged(int supplierID) { PartnerChanged(SupplierSide(), supplierID); }
void TItemBillDM::CustomerChanged(int customerID) { PartnerChanged(CustomerSide(), customerID); }

// Resolves a typed partner code. value goes both ways: it brings the typed text and returns what
// the editor should show. Only a code that matches nothing sets error and errorText.
void TItemBillDM::PartnerCodeEntered(const PartnerSide& side, Variant& value, QString& errorText, bool& error)
{
    if (!CanEditLines())
        return;
    ClientDataSet& e = cdsEntry;
    const QString current = Text(e, side.codeField);
    if (m_lineCount > 0) {
        QXUtils::ShowInformation(QString::fromUtf8(side.refusal) + ItemWord() + QStringLiteral("行。"));
        value = Variant(current);   // the editor shows the code the header keeps
        return;
    }
    const QString text = value.IsEmpty() ? QString() : value.ToString();
    // An unchanged code needs no new search and leaves the header as it is.
    if (text == current)
        return;
    if (text.trimmed().isEmpty()) {
        for (const char* name : {side.idField, side.codeField, "SourceName"})
            SetIf(e, name, Null());
        return;
    }
    side.find(*this, text);
    // A dataset that is not open counts as 0 rows and so ends as a wrong code.
    const int rows = cdsPublic.Active() ? cdsPublic.RecordCount() : 0;
    if (rows == 1) {
        if (&side == &SupplierSide())
            TakeSupplier();
        else
            TakeCustomer();
        // Shows the code taken from the found row, which need not be spelled like the typed text.
        value = Variant(Text(e, side.codeField));
    } else if (rows == 0) {
        errorText = QString::fromUtf8(side.wrongCode);
        error = true;
    } else {
        // Several matches: the user chooses in the picker, which opens with the typed text as its
        // search.
        QString code;
        PickPartner(side, QString(), text, code, true);
        value = Variant(code);
    }
}

void TItemBillDM::SuppCodeEntered(Variant& value, QString& errorText, bool& error)
{
    PartnerCodeEntered(SupplierSide(), value, errorText, error);
}

void TItemBillDM::CustCodeEntered(Variant& value, QString& errorText, bool& error)
{
    PartnerCodeEntered(CustomerSide(), value, errorText, error);
}

// Runs the picker and applies the choice through side.changed, the same path as a direct partner
// change. code is empty when the dialog is cancelled or returns no key.
void TItemBillDM::PickPartner(const PartnerSide& side, const QString& mode, const QString& searchText, QString& code,
                              bool clearOpen)
{
    code.clear();
    TSelPartnerForm* picker = side.picker(*this);
    // The dialog is reused, so an empty mode leaves whatever mode an earlier call set.
    if (!mode.isEmpty())
        picker->SetMode(mode);
    if (clearOpen && picker->ckOpen)
        picker->ckOpen->setChecked(false);
    if (!searchText.isEmpty()) {
        picker->edValue->setText(searchText);
        picker->WhereText = side.searchWhere(searchText);
    }
    if (picker->exec() != QDialog::Accepted || picker->KeyValue.IsEmpty())
        return;
    side.changed(*this, picker->KeyValue.ToInt());
    // Read back from the header instead of the picker: if the change was refused, the caller gets
    // the code that is still in force.
    code = Text(cdsEntry, side.codeField);
}

void TItemBillDM::PickSupplier(const QString& mode, const QString& searchText, QString& code, bool clearOpen)
{
    PickPartner(SupplierSide(), mode, searchText, code, clearOpen);
}

void TItemBillDM::PickCustomer(const QString& mode, const QString& searchText, QString& code, bool clearOpen)
{
    PickPartner(CustomerSide(), mode, searchText, code, clearOpen);
}

void TItemBillDM::cdsItemBeforeDelete()
{
    ItemBeforeDelete();
}

// Puts the item in cdsPublic on the current line. A filled row, or a blank one among the first
// m_lineCount rows, is replaced; a blank row beyond them becomes a new line.
void TItemBillDM::TakeItemIntoLine()
{
    // FieldGuard stays false until the method ends and then regains its earlier value, also when
    // an exception leaves it.
    const QScopedValueRollback<bool> fieldGuard(FieldGuard, false);
    ClientDataSet& line = cdsItem;
    const ClientDataSet& item = cdsPublic;
    // With no rows at all one is added first, so the cursor stands on row 1, just after the 0
    // existing lines.
    if (line.IsEmpty()) {
        line.Append();
        line.Post();
    }
    const Field* part = line.FindField(QStringLiteral("PartID"));
    const bool blank = !part || part->IsNull() || part->AsInteger() == 0;
    bool newLine = false;
    if (blank && line.RecNo() > m_lineCount) {
        // A blank row after the lines: the item becomes the next line (a row
        // further down would be dropped with the padding at the save).
        if (line.RecNo() > m_lineCount + 1) {
            if (line.State() != platform::dsBrowse)
                line.Cancel();
            // With 3 lines and the cursor on blank row 6, the item goes to row 4.
            line.SetRecNo(m_lineCount + 1);
        }
        newLine = true;
    } else {
        // The old amounts must leave the total while the row still holds them, so this comes
        // before ClearLine. AddLineTotal below brings in the new ones.
        SubtractLineTotal();
        ClearLine();
    }
    EnsureEdit(line);
    line.FieldByName(QStringLiteral("PartID")).SetValue(item.FieldByName(QStringLiteral("PartID")).Value());
    CopyIf(line, item, "PartCode");
    CopyIf(line, "ItDesc", item, "PartDesc");
    // No quantity is carried over from the row's earlier content; Validate refuses a line whose
    // quantity reads as 0.
    SetIf(line, "Qty", Null());
    ItemChanged();
    PostIf(line);
    CalcLineAmounts();
    AddLineTotal();
    if (newLine)
        CommitNewLine();
    else
        PostIf(line);
}

// Takes several items in one go: the first one found goes to the current row, as in
// TakeItemIntoLine, the others to the row after the lines. lookUp must leave the item in
// cdsPublic, which is read right after it. firstCode returns the code of the first item found, or
// stays empty.
void TItemBillDM::TakeItems(const QList<int>& partIDs, const std::function<void(int partID)>& lookUp, QString& firstCode)
{
    firstCode.clear();
    if (partIDs.isEmpty() || !cdsItem.Active())
        return;
    const QXDllExport::WaitScope wait;
    const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
    BeginEndItemUpdate(true);
    ClientDataSet& line = cdsItem;
    // The row to return to: the current one, or without one (an empty line
    // list) the first chosen item's line.
    int at = line.RecNo();
    // Runs on success and on failure alike, since the BeginEndItemUpdate(true) above needs its
    // matching false. An edit still open is cancelled before the cursor moves back.
    const auto finish = [&] {
        if (line.State() != platform::dsBrowse)
            line.Cancel();
        RefreshItemView();
        // Skips the move when no line was taken into an empty list (at is still 0) or when the row
        // no longer exists.
        if (at > 0 && at <= line.RecordCount())
            line.SetRecNo(at);
        BeginEndItemUpdate(false);
    };
    try {
        bool first = true;
        for (int partID : partIDs) {
            if (!first) {
                // Later items go to the row after the lines.
                PostIf(line);
                // Without a spare row after the lines one is added: 3 lines in 3 records need a
                // fourth, while 3 lines in 10 records already have row 4.
                if (line.RecordCount() <= m_lineCount) {
                    line.Append();
                    line.Post();
                }
                line.SetRecNo(m_lineCount + 1);
            }
            lookUp(partID);
            // An item that is not found is skipped and first stays true. For IDs 11, 12, 13 with
            // 11 unknown, 12 takes the current row and 13 the row after the lines.
            if (!HasRow(cdsPublic))
                continue;
            if (firstCode.isEmpty())
                firstCode = cdsPublic.FieldByName(QStringLiteral("PartCode")).AsString();
            TakeItemIntoLine();
            if (first && at <= 0)
                at = line.RecNo();
            first = false;
        }
    } catch (...) {
        try {
            finish();
        } catch (const std::exception&) {
            // The failure of the lines is the one to report.
        }
        // Rethrows the exception from the loop, even if finish failed in between.
        throw;
    }
    finish();
}

// Checks the lines in order and stops at the first failure, leaving its message in
// m_checkErrorText and the cursor on the faulty row. Rows beyond m_lineCount are not looked at.
bool TItemBillDM::Validate()
{
    ClientDataSet& line = cdsItem;
    const QString word = ItemWord();
    const auto fail = [this](const QString& text) {
        m_checkErrorText = text;
        return false;
    };
    // The smaller count keeps SetRecNo within the existing records; a closed dataset counts as
    // having no lines.
    const int lines = line.Active() ? std::min(m_lineCount, line.RecordCount()) : 0;
    if (lines <= 0)
        return fail(EntryData::NoLinesText());
    PostIf(line);
    // Property checks need the flag and both fields; otherwise only description, quantity and unit
    // are required.
    const bool properties = CheckItemProperties && line.FindField(QStringLiteral("PartDefCheck")) &&
                            line.FindField(QStringLiteral("DefProp0"));
    const platform::ui::GridView* view = m_form ? m_form->ItemView() : nullptr;
    for (int row = 1; row <= lines; ++row) {
        line.SetRecNo(row);
        const QString desc = Text(line, "ItDesc");
        if (desc.trimmed().isEmpty())
            return fail(QStringLiteral("需要输入") + word + QStringLiteral("描述。"));
        if (Number(line, "Qty") == 0)
            return fail(QStringLiteral("需要输入") + word + QStringLiteral("数量。"));
        if (Text(line, "UMName").trimmed().isEmpty())
            return fail(QStringLiteral("需要输入") + word + QStringLiteral("的计量单位。"));
        if (!properties)
            continue;
        const QString check = Text(line, "PartDefCheck");
        // A check text of "0100000001" requires DefProp1 and DefProp9. A shorter text leaves the
        // remaining properties optional, and a marked property without a field in the dataset is
        // passed over.
        for (int i = 0; i < 10; ++i) {
            // Character i + 1 (counted from 1) marks DefProp<i>.
            if (check.size() <= i || check.at(i) != u'1')
                continue;
            const QString name = QStringLiteral("DefProp") + QString::number(i);
            const Field* prop = line.FindField(name);
            if (!prop || !prop->AsString().trimmed().isEmpty())
                continue;
            const QString lead = QStringLiteral("需要指定第") + Text(line, "ItNum") + QStringLiteral("行") + desc + word;
            // The message names the property by its column caption; without a form, view or
            // matching column it falls back to the number i.
            const platform::ui::GridColumn* column = view ? view->ColumnByFieldName(name) : nullptr;
            return fail(column ? lead + QStringLiteral("的") + column->Caption() + QStringLiteral("。")
                               : lead + QStringLiteral("的存货属性项") + QString::number(i) + QStringLiteral("。"));
        }
    }
    // Reached only when every line has passed, so a failed check leaves the totals alone.
    SumDocTotal();
    return true;
}

// Hands the header and the lines to the shell, which does the posting. Without a shell it throws
// instead of returning as if the bill had been posted.
void TItemBillDM::PostToLedger()
{
    if (!QXDllExport::ShellIntf)
        throw platform::Error(QString::fromUtf16(DocPosting::NotInstalledText));
    QXDllExport::ShellIntf->PostDocument(cdsEntry, &cdsItem, 0);
}

// Does nothing, and gives no message, unless AllowClose is set.
void TItemBillDM::CloseBill()
{
    if (AllowClose)
        TBillEntryDM::CloseBill();
}
