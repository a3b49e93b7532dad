// TInitReceivableDM: the customer side of the opening balances engine.

#include "modules/salesopening/InitReceivableDM.h"

#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "modules/salesopening/InitReceivableFindForm.h"
#include "modules/salesopening/InitReceivableImportForm.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using EntryData::HasRow;
using EntryData::Quoted;

const InitBalanceSide& TInitReceivableDM::CustomerSide()
{
    // One shared description for all modules of this kind, built on first use. It has to come from
    // a static function, because the constructor passes it to the base class before this object
    // exists.
    static const InitBalanceSide side{
        .objType = ObjType,
        .provider = "QX_InitDocReceivable",
        .partnerID = "CustomerID",
        .partnerCode = "CustCode",
        .partnerName = "DocCustName",
        .tempPartner = "TempCust",
        .listName = "CustName",
        .partnerCopies = {"DCCode", "SACode", "CustGroupID"},
        .contactsProvider = "QX_BMListCLinkMan",
        .paid = "DocGathering",
        .checkItem = "C:Y",
        .memo = u"以往未清应收",
        .codeError = u"输入客户代码错误。",
        .totalError = u"实际总金额不可以小于未收款余额！",
        .imported = u"成功导入以往未清应收。",
    };
    return side;
}

TInitReceivableDM::TInitReceivableDM(QObject* owner) : TInitBalanceDM(owner, CustomerSide())
{
    FindFormClass = [](QWidget* parent) -> TDocFindForm* {
        return TQXCustomForm::Create<TInitReceivableFindForm>(parent);
    };
    // Both lists need their server and provider before they can open. Only the offices are loaded
    // here; the salespersons wait for SalesOfficeChanged(), which restricts them to one office.
    for (ClientDataSet* ds : {&cdsSp, &cdsSO})
        ds->SetRemoteServer(QXDllExport::AppServer);
    cdsSp.SetProviderName(QStringLiteral("QX_BMListSP"));
    cdsSO.SetProviderName(QStringLiteral("QX_BMListSO"));
    cdsSO.Open();
}

TSelPartnerForm* TInitReceivableDM::NewPartnerPicker(QWidget* parent)
{
    return TQXCustomForm::Create<TSelCustomerForm>(parent);
}

TInitBalanceImportForm* TInitReceivableDM::NewImportForm(QWidget* parent)
{
    return TQXCustomForm::Create<TInitReceivableImportForm>(parent);
}

// Fills the header in dependency order: organisation, office, then salesperson. The form ties
// changes of SOCode to SalesOfficeChanged(), which loads cdsSp and sets a first salesperson, so
// the session's own employee has to be written after the office.
void TInitReceivableDM::OrganisationDefaults()
{
    ClientDataSet& e = cdsEntry;
    if (ClientDataSet* og = EntryData::ShellList(QStringLiteral("CDS_SalOG")); og && HasRow(*og))
        e.FieldByName(QStringLiteral("OGCode")).SetValue(og->FieldByName(QStringLiteral("OGCode")).Value());
    const QString soCode = EntryData::SessionVar(QStringLiteral("SOCODE")).ToString();
    if (!cdsSO.Active())
        cdsSO.Open();
    // The session's office wins; without one the first office of the list is taken, and with an
    // empty list SOCode is left as it is.
    if (!soCode.isEmpty()) {
        e.FieldByName(QStringLiteral("SOCode")).SetAsString(soCode);
    } else if (HasRow(cdsSO)) {
        cdsSO.First();
        e.FieldByName(QStringLiteral("SOCode")).SetValue(cdsSO.FieldByName(QStringLiteral("SOCode")).Value());
    }
    if (HasRow(cdsSp)) {
        // The result of Locate is not tested: SpID takes the row the list stands on afterwards,
        // whether or not the session's employee belongs to the office.
        cdsSp.Locate(QStringLiteral("SPID"), EntryData::SessionVar(QStringLiteral("EmpID")));
        e.FieldByName(QStringLiteral("SpID")).SetValue(cdsSp.FieldByName(QStringLiteral("SPID")).Value());
    }
    e.FieldByName(QStringLiteral("PLCode")).SetAsInteger(1);
    e.FieldByName(QStringLiteral("DiscCode")).SetAsInteger(1);
}

void TInitReceivableDM::ApplyPartnerMore(const ClientDataSet& c)
{
    // A customer's code 3 is copied as 3; 0, a negative value or a field absent from the
    // customer's row becomes 1.
    for (const char* name : {"PLCode", "DiscCode"}) {
        const Field* f = c.FindField(QLatin1String(name));
        const int value = f ? f->AsInteger() : 0;
        cdsEntry.FieldByName(QLatin1String(name)).SetAsInteger(value > 0 ? value : 1);
    }
}

void TInitReceivableDM::ImportedFields(ClientDataSet& out, const ClientDataSet& rows,
                                       const std::function<Variant(const char*)>& shown)
{
    // The organisation is taken from the shown header only. Office and salesperson are decided
    // separately: a row with an empty SOCode and SpID 12 gets the shown office but keeps
    // salesperson 12, and a SpID of 0 counts as not given.
    out.FieldByName(QStringLiteral("OGCode")).SetValue(shown("OGCode"));
    out.FieldByName(QStringLiteral("SOCode"))
        .SetValue(EntryData::TextOf(rows, "SOCode").isEmpty() ? shown("SOCode") : EntryData::ValueOf(rows, "SOCode"));
    out.FieldByName(QStringLiteral("SpID"))
        .SetValue(EntryData::IntOf(rows, "SpID") > 0 ? EntryData::ValueOf(rows, "SpID") : shown("SpID"));
    out.FieldByName(QStringLiteral("PLCode")).SetAsInteger(1);
    out.FieldByName(QStringLiteral("DiscCode")).SetAsInteger(1);
}

void TInitReceivableDM::SalesOrgChanged(const QString& ogCode)
{
    if (!CanEdit())
        return;
    cdsEntry.FieldByName(QStringLiteral("OGCode")).SetAsString(ogCode);
}

void TInitReceivableDM::SalesOfficeChanged(const QString& soCode)
{
    // The list is reloaded before the CanEdit() check, so it follows the office on a document that
    // is only being viewed too. With an empty code it stays closed.
    cdsSp.Close();
    if (!soCode.isEmpty()) {
        cdsSp.SetCommandText(QStringLiteral("WHERE SOCode = ") + Quoted(soCode));
        cdsSp.Open();
    }
    if (!CanEdit())
        return;
    ClientDataSet& e = cdsEntry;
    // Three outcomes: an empty code clears office and salesperson together; an office with
    // salespersons is stored with the first of them; an office without any leaves both header
    // fields untouched.
    if (soCode.isEmpty()) {
        e.FieldByName(QStringLiteral("SOCode")).Clear();
        e.FieldByName(QStringLiteral("SpID")).Clear();
    } else if (HasRow(cdsSp)) {
        cdsSp.First();
        e.FieldByName(QStringLiteral("SOCode")).SetAsString(soCode);
        e.FieldByName(QStringLiteral("SpID")).SetValue(cdsSp.FieldByName(QStringLiteral("SPID")).Value());
    }
}
