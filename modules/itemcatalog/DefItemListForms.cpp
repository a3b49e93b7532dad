/*
 * Runs four code tables edited in a grid: manufacturers, input tax, output tax and item groups,
 * each described by a TCodeTableSpec. A tax row carries one account, typed as a code or taken from
 * the picker. The group form keeps eleven accounts per group in a second data set, cdsAcct, joined
 * to cdsData by PartAcctID. ShowAccounts creates a missing account row under a negative id, and
 * Save gives it a real id or drops it, so the two sets are written in one transaction.
 */
#include "modules/itemcatalog/DefItemListForms.h"

#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

const TCodeTableSpec Manufacturer{
    "DefManufacturerForm", " 定义制造商", "QX_BMListManufacturer", "MftrID", "MftrName", "", "",
    {{"MftrID", "代码", true}, {"MftrName", "制造商"}},
    "", 0, true, false, {}, "MftrID", false, true, true, true, 571, 285};

// where and type have to agree: new rows get type as their TaxType, and a row whose type does not
// meet the filter would be missing from the list after the next load.
TCodeTableSpec TaxSpec(const char* name, const char* title, const char* where, const char* type)
{
    return TCodeTableSpec{name, title, "QX_DMTax", "TaxID", "Tax", where, "",
                          {{"TaxID", "TaxID", true}, {"Tax", "税ID"}, {"TaxDesc", "税描述"}, {"TaxRate", "税率 %"},
                           {"TaxType", "TaxType", true}, {"TaxAcctCode", "记帐科目"}, {"Remark", "备注"}},
                          "", 0, true, false, {{"TaxRate", Variant(0)}, {"TaxType", Variant(QString::fromLatin1(type))}},
                          "TaxID", false, true, true, true, 710, 312};
}

const TCodeTableSpec PurTax = TaxSpec("DefPurTaxForm", " 定义进项税", "TaxType = 'J'", "J");
const TCodeTableSpec SalTax = TaxSpec("DefSalTaxForm", " 定义销项税", "TaxType = 'X'", "X");

// The title is empty because the form's constructor composes it from PartNameCaption at run time.
const TCodeTableSpec Groups{
    "DefMCaForm", "", "QX_BMListMCa", "MCa", "MCaSort, MCa", "", "",
    {{"MCa", "代码", true}, {"MCaDesc", "存货组"}, {"MCaSort", "序号", true}, {"Remark", "备注", true}},
    "", 0, true, false, {}, "MCa", false, true, true, true, 622, 360};

const QString NoAccount = QStringLiteral("输入会计科目不存在");

} // namespace

TDefManufacturerForm::TDefManufacturerForm(QWidget* parent) : TCodeTableForm(Manufacturer, parent) {}

// ---- taxes

TDefTaxForm::TDefTaxForm(const TCodeTableSpec& spec, const QString& type, QWidget* parent)
    : TCodeTableForm(spec, parent), TaxType(type)
{
    // A new row's code is the type's letter and the number of rows before it.
    cdsData->BeforeInsert = [this](ClientDataSet& ds) { m_rowsBefore = ds.RecordCount(); };
    // With 3 rows present, a new input tax gets J3. The count is taken in BeforeInsert, so the new
    // row cannot be part of it.
    cdsData->AfterInsert = [this](ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("Tax")).SetAsString(TaxType + QString::number(m_rowsBefore));
    };
    if (platform::ui::GridColumn* c = tvData->ColumnByFieldName(QStringLiteral("TaxAcctCode"))) {
        c->SetEditorKind(platform::ui::EditorKind::Button);
        // Errors are reported inside the slot, since an exception must not escape into Qt's event
        // handling.
        connect(c, &platform::ui::GridColumn::ButtonClick, this, [this](int) {
            try {
                PickAccount();
            } catch (...) {
                platform::ui::ReportCurrentException(this);
            }
        });
    }
    if (platform::ui::GridColumn* c = tvData->ColumnByFieldName(QStringLiteral("TaxRate")))
        c->SetDisplayFormat(QStringLiteral(",0.######"));
}

void TDefTaxForm::RowsOpened()
{
    // A typed account code: the leaf account of that code, or refused.
    cdsData->FieldByName(QStringLiteral("TaxAcctCode")).OnValidate = [this](Field& f) {
        // The check sits on the field, so writes by code reach it as well as typed ones. While
        // TakeAccount copies an account, this return keeps the code from being looked up a second
        // time.
        if (m_settingAccount)
            return;
        const QString code = f.AsString().trimmed();
        // An emptied code takes the id and the name with it, so no account stays linked behind a
        // blank code.
        if (code.isEmpty()) {
            cdsData->FieldByName(QStringLiteral("TaxAcctID")).Clear();
            cdsData->FieldByName(QStringLiteral("TaxAcctName")).Clear();
            return;
        }
        ClientDataSet& found = LookupAccount(code);
        if (found.IsEmpty())
            throw platform::Error(NoAccount, platform::ErrorCode::Data);
        // Only id and name are written; the code is the field being validated and receives its
        // value from the edit itself.
        cdsData->FieldByName(QStringLiteral("TaxAcctID")).SetValue(found.FieldByName(QStringLiteral("AcctID")).Value());
        cdsData->FieldByName(QStringLiteral("TaxAcctName")).SetValue(found.FieldByName(QStringLiteral("AcctName")).Value());
    };
}

void TDefTaxForm::Save()
{
    if (cdsData->Active()) {
        // Settles a row still in edit, so that the walk below sees its values.
        cdsData->CheckBrowseMode();
        const int recNo = cdsData->RecNo();
        // Values are trimmed, so a description of blanks counts as missing. When a row fails, the
        // exception skips the return to recNo and the cursor stays on the incomplete row, where
        // the user can fill it in.
        for (cdsData->First(); !cdsData->Eof(); cdsData->Next())
            if (cdsData->FieldByName(QStringLiteral("Tax")).AsString().trimmed().isEmpty() ||
                cdsData->FieldByName(QStringLiteral("TaxDesc")).AsString().trimmed().isEmpty())
                throw platform::Error(QStringLiteral("请输入记录的完整数据!"), platform::ErrorCode::Data);
        if (recNo > 0)
            cdsData->SetRecNo(recNo);
    }
    TCodeTableForm::Save();
}

TSelAccountingForm* TDefTaxForm::AccountPicker()
{
    // The picker is created on first use with the form as its parent, then reused. LeafOnly is set
    // again on each call, so the picker does not open with another setting.
    if (!m_picker)
        m_picker = TQXCustomForm::Create<TSelAccountingForm>(this);
    m_picker->LeafOnly = true;
    return m_picker;
}

// The row in edit and the typed-code check held back while the form
// writes the account fields itself.
TDefTaxForm::SettingAccount::SettingAccount(TDefTaxForm& form) : m_form(form)
{
    if (form.cdsData->State() != platform::dsEdit && form.cdsData->State() != platform::dsInsert)
        form.cdsData->Edit();
    // Raised last: if Edit throws, the constructor has not finished and the destructor will not
    // run, so a flag raised earlier would stay up and switch the code check off.
    form.m_settingAccount = true;
}

TDefTaxForm::SettingAccount::~SettingAccount()
{
    // Runs on every way out, early returns and exceptions included. The row stays in edit. The
    // flag is a plain bool, so guards must not be nested: the inner one would lower it for the
    // outer.
    m_form.m_settingAccount = false;
}

void TDefTaxForm::TakeAccount(ClientDataSet& account)
{
    // Id, code and name are written together so they describe the same account. Both callers hold
    // a SettingAccount during this.
    for (const auto& [to, from] : {std::pair{"TaxAcctID", "AcctID"}, std::pair{"TaxAcctCode", "AcctCode"},
                                   std::pair{"TaxAcctName", "AcctName"}})
        cdsData->FieldByName(QLatin1String(to)).SetValue(account.FieldByName(QLatin1String(from)).Value());
}

void TDefTaxForm::PickAccount()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    TSelAccountingForm* picker = AccountPicker();
    if (picker->exec() != QDialog::Accepted || !picker->cdsData->Active() || picker->cdsData->IsEmpty())
        return;
    // Made after the dialog has closed, so a cancelled choice does not put the row in edit.
    const SettingAccount setting(*this);
    TakeAccount(*picker->cdsData);
}

// Sets the account from code rather than from the grid. An unknown code is answered with a warning
// and false, not an exception, and leaves the three account fields unchanged; a blank code clears
// them.
bool TDefTaxForm::SetAccountCode(const QString& code)
{
    const SettingAccount setting(*this);
    if (code.trimmed().isEmpty()) {
        for (const char* f : {"TaxAcctID", "TaxAcctCode", "TaxAcctName"})
            cdsData->FieldByName(QLatin1String(f)).Clear();
        return true;
    }
    ClientDataSet& found = LookupAccount(code.trimmed());
    if (found.IsEmpty()) {
        QXUtils::ShowWarningInfo(NoAccount);
        return false;
    }
    TakeAccount(found);
    return true;
}

TDefPurTaxForm::TDefPurTaxForm(QWidget* parent) : TDefTaxForm(PurTax, QStringLiteral("J"), parent) {}
TDefSalTaxForm::TDefSalTaxForm(QWidget* parent) : TDefTaxForm(SalTax, QStringLiteral("X"), parent) {}

// ---- item groups

const QStringList& TDefMCaForm::Kinds()
{
    // Each name serves as a field of cdsAcct for the account id and as the stem of further names:
    // Stock gives the fields StockCode and StockName, and the widgets edStockCode, edStockName and
    // sbStockCode. The order is also that of the captions in the constructor.
    static const QStringList kinds{"Expenses", "Revenue",   "Decreasing", "Increasing", "Stock",     "AllocationCosts",
                                   "OnTheWay", "Consign",   "Instalment", "MBaseCost",  "MBaseOCost"};
    return kinds;
}

TDefMCaForm::TDefMCaForm(QWidget* parent) : TCodeTableForm(Groups, parent)
{
    lbTitle->setText(QStringLiteral(" 定义") + QXFrame::PartNameCaption + QStringLiteral("组"));
    if (platform::ui::GridColumn* c = tvData->ColumnByFieldName(QStringLiteral("MCaDesc")))
        c->SetCaption(QXFrame::PartNameCaption + QStringLiteral("组"));
    cdsAcct = CreateClientDataSet(QStringLiteral("cdsAcct"));
    cdsAcct->SetProviderName(QStringLiteral("QX_BMListPartAcctConfig"));
    cdsAcct->SetRemoteServer(QXDllExport::ShellConnection);
    cdsData->BeforeInsert = [this](ClientDataSet& ds) { m_rowsBefore = ds.RecordCount(); };
    cdsData->AfterInsert = [this](ClientDataSet& ds) {
        // With 4 groups present the new one gets 5, which puts it at the end of the MCaSort order.
        ds.FieldByName(QStringLiteral("MCaSort")).SetAsInteger(m_rowsBefore + 1);
        if (!m_busy)
            ShowAccounts();   // a new group is the focused one
    };
    // Save walks the whole table, and refreshing on each of those moves would create account rows
    // along the way; m_busy holds that back.
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!m_busy)
            ShowAccounts();
    };

    // The accounts beside the grid.
    auto* box = new QGroupBox(QStringLiteral("记帐科目 "), this);
    box->setObjectName(QStringLiteral("gbAccounts"));
    auto* g = new QGridLayout(box);
    // Matched to Kinds() by index, eleven of each. A kind added there needs its caption at the
    // same position here, or the loop reads past the end of this array.
    const char* captions[] = {"销售成本科目", "销售收入科目", "盘点损失科目", "盘点收益科目", "存货资产科目", "暂估收货科目",
                              "采购在途科目", "委托代销科目", "分期收款发货科目", "生产入库成本科目", "生产领料成本科目"};
    for (int i = 0; i < Kinds().size(); ++i) {
        const QString kind = Kinds()[i];
        auto* code = new QLineEdit(box);
        code->setObjectName(QStringLiteral("ed%1Code").arg(kind));
        auto* name = new QLineEdit(box);
        name->setObjectName(QStringLiteral("ed%1Name").arg(kind));
        name->setReadOnly(true);
        AccountCodes.insert(kind, code);
        AccountNames.insert(kind, name);
        auto* pick = new QToolButton(box);
        pick->setObjectName(QStringLiteral("sb%1Code").arg(kind));
        pick->setText(QStringLiteral("..."));
        connect(pick, &QToolButton::clicked, this, [this, kind] {
            try {
                PickAccount(kind);
            } catch (...) {
                platform::ui::ReportCurrentException(this);
            }
        });
        g->addWidget(new QLabel(QString::fromUtf8(captions[i]), box), i, 0);
        g->addWidget(code, i, 1);
        g->addWidget(pick, i, 2);
        g->addWidget(name, i, 3);
        connect(code, &QLineEdit::editingFinished, this, [this, kind, code] {
            // Only typing marks the box as modified, while setText clears the mark, so leaving an
            // untouched box starts no lookup. The mark is cleared before SetAccountCode because
            // its warning can take the focus and raise editingFinished again.
            if (code->isModified()) {
                code->setModified(false);
                SetAccountCode(kind, code->text());
            }
        });
    }
    if (auto* v = qobject_cast<QVBoxLayout*>(layout())) {
        auto* row = new QHBoxLayout;
        // The index is read before the grid is removed, so the new row takes the grid's old place.
        // Stretch 1 to 2 gives the accounts the larger share of the width.
        const int at = v->indexOf(grdData);
        v->removeWidget(grdData);
        row->addWidget(grdData, 1);
        row->addWidget(box, 2);
        v->insertLayout(at, row, 1);
    }
    resize(900, 380);
}

void TDefMCaForm::RowsOpened()
{
    // The account rows of every group that has one.
    m_busy = true;
    // The condition starts out false, so terms can simply be added with OR, and a table with no
    // links still gives a valid query without rows. Links 12, null and 15 add terms for 12 and 15
    // only.
    QString where = QStringLiteral("WHERE (1=-1) ");
    const int field = cdsData->FieldByName(QStringLiteral("PartAcctID")).Index();
    for (int r = 0; r < cdsData->RecordCount(); ++r) {
        // ValueAt reads by row number, so the cursor of cdsData stays where it is.
        const Variant id = cdsData->ValueAt(r, field);
        if (!id.IsEmpty() && id.ToInt() > 0)
            where += QStringLiteral(" OR ( PartAcctID = %1) ").arg(id.ToInt());
    }
    cdsAcct->Close();
    cdsAcct->SetCommandText(where);
    cdsAcct->Open();
    m_busy = false;
    ShowAccounts();
}

void TDefMCaForm::ShowAccounts()
{
    if (!cdsData->Active() || !cdsAcct->Active())
        return;
    cdsAcct->CheckBrowseMode();
    // A group just being inserted counts as a row even when the table was empty before.
    const bool rows = !cdsData->IsEmpty() || cdsData->State() == platform::dsInsert;
    if (rows) {
        const Field& link = cdsData->FieldByName(QStringLiteral("PartAcctID"));
        // Locate does more than test: it puts cdsAcct on the group's row, which the boxes below
        // and TakeAccount then read and write.
        if (link.IsNull() || !cdsAcct->Locate(QStringLiteral("PartAcctID"), link.Value())) {
            // Minus the group's row number, or the next free one below.
            int id = -qMax(1, cdsData->State() == platform::dsInsert ? cdsData->RecordCount() + 1 : cdsData->RecNo());
            // For the third group the id is -3, or -4 if another group already holds -3. Negative
            // ids cannot meet those loaded by RowsOpened, which are above 0.
            while (cdsAcct->Locate(QStringLiteral("PartAcctID"), Variant(id)))
                --id;
            cdsAcct->Append();
            cdsAcct->FieldByName(QStringLiteral("PartAcctID")).SetAsInteger(id);
            cdsAcct->Post();
            // The link is written to the group, so merely showing a group without an account row
            // puts it in edit. The change is not posted here.
            if (cdsData->State() != platform::dsEdit && cdsData->State() != platform::dsInsert)
                cdsData->Edit();
            cdsData->FieldByName(QStringLiteral("PartAcctID")).SetAsInteger(id);
        }
    }
    for (const QString& kind : Kinds()) {
        AccountCodes[kind]->setText(rows ? cdsAcct->FieldByName(kind + QStringLiteral("Code")).AsString() : QString());
        AccountNames[kind]->setText(rows ? cdsAcct->FieldByName(kind + QStringLiteral("Name")).AsString() : QString());
    }
}

void TDefMCaForm::TakeAccount(const QString& kind, const Variant& id, const Variant& code, const Variant& name)
{
    // Puts cdsAcct on the current group's row, creating it if needed; without this the account
    // could be written to another group.
    ShowAccounts();
    cdsAcct->Edit();
    cdsAcct->FieldByName(kind).SetValue(id);
    cdsAcct->FieldByName(kind + QStringLiteral("Code")).SetValue(code);
    cdsAcct->FieldByName(kind + QStringLiteral("Name")).SetValue(name);
    cdsAcct->Post();
    AccountCodes[kind]->setText(code.ToString());
    AccountNames[kind]->setText(name.ToString());
}

TSelAccountingForm* TDefMCaForm::AccountPicker()
{
    if (!m_picker)
        m_picker = TQXCustomForm::Create<TSelAccountingForm>(this);
    m_picker->LeafOnly = true;
    return m_picker;
}

void TDefMCaForm::PickAccount(const QString& kind)
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    TSelAccountingForm* picker = AccountPicker();
    if (picker->exec() != QDialog::Accepted || !picker->cdsData->Active() || picker->cdsData->IsEmpty())
        return;
    // The name comes from FullName, unlike the tax form, which stores AcctName.
    TakeAccount(kind, picker->cdsData->FieldByName(QStringLiteral("AcctID")).Value(),
                picker->cdsData->FieldByName(QStringLiteral("AcctCode")).Value(),
                picker->cdsData->FieldByName(QStringLiteral("FullName")).Value());
}

// Returns false without a group or for an unknown code. In the second case the stored account
// stays as it was and the focus goes back to the box. A blank code stores nulls and returns true.
bool TDefMCaForm::SetAccountCode(const QString& kind, const QString& code)
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return false;
    if (code.trimmed().isEmpty()) {
        TakeAccount(kind, Variant::Null(), Variant::Null(), Variant::Null());
        return true;
    }
    ClientDataSet& found = LookupAccount(code.trimmed());
    if (found.IsEmpty()) {
        QXUtils::ShowWarningInfo(NoAccount);
        AccountCodes[kind]->setFocus();
        return false;
    }
    // The lookup's result need not have FullName; AcctName stands in when it is absent.
    const Field* full = found.FindField(QStringLiteral("FullName"));
    TakeAccount(kind, found.FieldByName(QStringLiteral("AcctID")).Value(),
                found.FieldByName(QStringLiteral("AcctCode")).Value(),
                full ? full->Value() : found.FieldByName(QStringLiteral("AcctName")).Value());
    return true;
}

void TDefMCaForm::Save()
{
    QXDllExport::BeginWait();
    // The destructor ends the wait display on every way out, exceptions included.
    struct Wait {
        ~Wait() { QXDllExport::EndWait(); }
    } wait;
    cdsData->CheckBrowseMode();
    cdsAcct->CheckBrowseMode();
    // The loops below move both cursors; without the flag each move of cdsData would run
    // ShowAccounts and add the very rows this method clears away.
    m_busy = true;
    const int recNo = cdsData->RecNo();
    try {
        // A group's account row goes with it only when an account is chosen.
        QList<int> kept;
        for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
            Field& link = cdsData->FieldByName(QStringLiteral("PartAcctID"));
            if (link.IsNull() || !cdsAcct->Locate(QStringLiteral("PartAcctID"), link.Value())) {
                // A link that leads to no account row is cleared, so the group is not saved
                // pointing at nothing.
                if (!link.IsNull()) {
                    cdsData->Edit();
                    link.Clear();
                    cdsData->Post();
                }
                continue;
            }
            bool chosen = false;
            // Only the id fields count; a row in which all eleven are null is deleted and the
            // group's link cleared.
            for (const QString& kind : Kinds())
                chosen = chosen || !cdsAcct->FieldByName(kind).IsNull();
            cdsData->Edit();
            if (!chosen) {
                cdsAcct->Delete();
                link.Clear();
            } else {
                // A placeholder id is exchanged for a new one on both sides, for example -3 for
                // 501 in the account row and in the group. Ids already above 0 stay.
                if (link.AsInteger() < 0) {
                    const int id = QXDllExport::GetNewEntityID(QStringLiteral("PartAcctID"), true);
                    cdsAcct->Edit();
                    cdsAcct->FieldByName(QStringLiteral("PartAcctID")).SetAsInteger(id);
                    cdsAcct->Post();
                    link.SetAsInteger(id);
                }
                kept << link.AsInteger();
            }
            cdsData->Post();
        }
        // The account rows of deleted groups go with them.
        for (cdsAcct->First(); !cdsAcct->Eof();) {
            // Delete brings the following row under the cursor, so Next is called only for a row
            // that is kept; advancing in both cases would skip rows.
            if (!kept.contains(cdsAcct->FieldByName(QStringLiteral("PartAcctID")).AsInteger()))
                cdsAcct->Delete();
            else
                cdsAcct->Next();
        }
        if (recNo > 0 && recNo <= cdsData->RecordCount())
            cdsData->SetRecNo(recNo);
        // Groups and accounts go to the server in one transaction. An exception in either step
        // leaves this block before Commit.
        QXDllExport::ServerTransaction transaction;
        TDefDialogForm::Save();
        QXDllExport::ApplyUpdatesChecked(*cdsAcct, false);
        transaction.Commit();
        // Merged only after the commit, so a failed save keeps cdsAcct's changes pending for
        // another attempt.
        cdsAcct->MergeChangeLog();
    } catch (...) {
        // The flag has to be down before ShowAccounts and for later scrolling. The rethrow leaves
        // reporting the error to the caller.
        m_busy = false;
        ShowAccounts();
        throw;
    }
    m_busy = false;
    // The walk has moved cdsAcct, so it is set back to the current group's row. A group whose
    // empty row was dropped gets a fresh placeholder here.
    ShowAccounts();
}
