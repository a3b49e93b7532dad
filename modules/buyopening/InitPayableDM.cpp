// TInitPayableDM: the supplier side of the opening balances engine.

#include "modules/buyopening/InitPayableDM.h"

#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "modules/buyopening/InitPayableFindForm.h"
#include "modules/buyopening/InitPayableImportForm.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

using platform::ClientDataSet;
using platform::Variant;
using EntryData::HasRow;
using EntryData::Quoted;

const InitBalanceSide& TInitPayableDM::SupplierSide()
{
    // Built on the first call and then shared, so the constructor can pass it to the base before
    // any member of this class exists.
    static const InitBalanceSide side{
        .objType = ObjType,
        .provider = "QX_InitDocPayable",
        .partnerID = "SupplierID",
        .partnerCode = "SuppCode",
        .partnerName = "DocSuppName",
        .tempPartner = "TempSupp",
        .listName = "SuppName",
        .partnerCopies = {},
        .contactsProvider = "QX_BMListSLinkMan",
        .paid = "DocPayment",
        .checkItem = "S:Y",
        .memo = u"以往未清应付",
        .codeError = u"输入供应商代码错误。",
        .totalError = u"实际总金额不可以小于未付款余额！",
        .imported = u"成功导入以往未清应付。",
        .supplier = true,
        .hooksOnEverySave = true,
    };
    return side;
}

TInitPayableDM::TInitPayableDM(QObject* owner) : TInitBalanceDM(owner, SupplierSide())
{
    // Stores a factory only; a find form is created when the factory is called, with the parent
    // given then.
    FindFormClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TInitPayableFindForm>(parent); };
    for (ClientDataSet* ds : {&cdsBuyer, &cdsFTAddress})
        ds->SetRemoteServer(QXDllExport::AppServer);
    cdsBuyer.SetProviderName(QStringLiteral("QX_BMListBuyer"));
    cdsFTAddress.SetProviderName(QStringLiteral("QX_BMListFTAddress"));
}

TSelPartnerForm* TInitPayableDM::NewPartnerPicker(QWidget* parent)
{
    return TQXCustomForm::Create<TSelSupplierForm>(parent);
}

TInitBalanceImportForm* TInitPayableDM::NewImportForm(QWidget* parent)
{
    return TQXCustomForm::Create<TInitPayableImportForm>(parent);
}

void TInitPayableDM::OpenBuyers(const QString& poCode)
{
    // Closing comes first, so an empty department leaves the dataset inactive instead of showing
    // the previous department's buyers.
    cdsBuyer.Close();
    if (poCode.isEmpty())
        return;
    cdsBuyer.SetCommandText(QStringLiteral("WHERE POCode = ") + Quoted(poCode));
    cdsBuyer.Open();
}

void TInitPayableDM::OpenAddresses(const QString& ftCode)
{
    // With an empty plant the dataset stays closed but keeps its old command text, which is why
    // OrganisationDefaults tests Active() as well as the text.
    cdsFTAddress.Close();
    if (ftCode.isEmpty())
        return;
    cdsFTAddress.SetCommandText(QStringLiteral("WHERE FTCode = ") + Quoted(ftCode));
    cdsFTAddress.Open();
}

void TInitPayableDM::ApplyAddresses()
{
    ClientDataSet& e = cdsEntry;
    // One pass for each default. With address 7 flagged DefShipTo and a later address 9 flagged
    // for both, ship-to becomes 7, the first match, and pay-to becomes 9.
    for (const auto& [flag, id, text] : {std::tuple{"DefShipTo", "ShipToID", "ShipTo"}, std::tuple{"DefPayTo", "PayToID", "PayTo"}}) {
        // Cleared before the search, so a plant without a flagged address doesn't keep the
        // addresses of the plant before it.
        e.FieldByName(QLatin1String(id)).Clear();
        e.FieldByName(QLatin1String(text)).Clear();
        // Goes on to the next pair instead of returning, so that pay-to is cleared too when no
        // addresses are open.
        if (!cdsFTAddress.Active())
            continue;
        for (cdsFTAddress.First(); !cdsFTAddress.Eof(); cdsFTAddress.Next()) {
            if (cdsFTAddress.FieldByName(QLatin1String(flag)).AsBoolean()) {
                e.FieldByName(QLatin1String(id)).SetValue(cdsFTAddress.FieldByName(QStringLiteral("AddressID")).Value());
                e.FieldByName(QLatin1String(text)).SetValue(cdsFTAddress.FieldByName(QStringLiteral("AddrDesc")).Value());
                break;
            }
        }
    }
}

void TInitPayableDM::OrganisationDefaults()
{
    ClientDataSet& e = cdsEntry;
    // Takes the session's value, else the first row of the shell's list, else an empty string,
    // which the callers treat as "leave the header field alone".
    const auto sessionOrFirst = [&](const char* session, const char* list, const char* field) {
        const QString value = EntryData::SessionVar(QLatin1String(session)).ToString();
        if (!value.isEmpty())
            return value;
        ClientDataSet* rows = EntryData::ShellList(QLatin1String(list));
        if (rows && HasRow(*rows)) {
            rows->First();
            return rows->FieldByName(QLatin1String(field)).AsString();
        }
        return QString();
    };
    const QString poCode = sessionOrFirst("POCODE", "CDS_POCode", "POCode");
    if (!poCode.isEmpty())
        e.FieldByName(QStringLiteral("POCode")).SetAsString(poCode);
    const QString ftCode = sessionOrFirst("FTCODE", "CDS_Plant", "FTCode");
    if (!ftCode.isEmpty()) {
        e.FieldByName(QStringLiteral("FTCode")).SetAsString(ftCode);
        // Reopens the addresses only when they are closed or belong to another plant; the command
        // text tells which plant they were opened for. It must match the text built in
        // OpenAddresses exactly, or each new document would fetch them again.
        if (!cdsFTAddress.Active() || cdsFTAddress.CommandText() != QStringLiteral("WHERE FTCode = ") + Quoted(ftCode))
            OpenAddresses(ftCode);
        ApplyAddresses();
    }
    if (!cdsBuyer.Active())
        OpenBuyers(poCode);
    if (HasRow(cdsBuyer)) {
        // The result of Locate isn't tested: the buyer comes from whichever row is current
        // afterwards, the session's employee when found.
        cdsBuyer.Locate(QStringLiteral("BuyerID"), EntryData::SessionVar(QStringLiteral("EmpID")));
        e.FieldByName(QStringLiteral("BuyerID")).SetValue(cdsBuyer.FieldByName(QStringLiteral("BuyerID")).Value());
    }
}

void TInitPayableDM::PurchaseDeptChanged(const QString& poCode)
{
    // Runs before the edit check, so the buyer list follows the department even on a document that
    // can't be edited; only the header writes below are guarded.
    OpenBuyers(poCode);
    if (!CanEdit())
        return;
    ClientDataSet& e = cdsEntry;
    if (poCode.isEmpty()) {
        e.FieldByName(QStringLiteral("BuyerID")).Clear();
    } else if (HasRow(cdsBuyer)) {
        cdsBuyer.First();
        e.FieldByName(QStringLiteral("BuyerID")).SetValue(cdsBuyer.FieldByName(QStringLiteral("BuyerID")).Value());
    }
}

void TInitPayableDM::PlantChanged(const QString& ftCode)
{
    // As with the buyers, the list is refreshed for read-only documents too. ApplyAddresses reads
    // this dataset, so it has to be opened first.
    OpenAddresses(ftCode);
    if (!CanEdit())
        return;
    cdsEntry.FieldByName(QStringLiteral("FTCode")).SetAsString(ftCode);
    ApplyAddresses();
}

void TInitPayableDM::ImportedFields(ClientDataSet& out, const ClientDataSet& rows,
                                    const std::function<Variant(const char*)>& shown)
{
    // Each field falls back by itself: a row with a department but no buyer keeps its own
    // department and takes the shown header's buyer.
    out.FieldByName(QStringLiteral("POCode"))
        .SetValue(EntryData::TextOf(rows, "POCode").isEmpty() ? shown("POCode") : EntryData::ValueOf(rows, "POCode"));
    // An ID counts as given only above 0: 12 stays 12, while 0 gives way to the header's buyer.
    out.FieldByName(QStringLiteral("BuyerID"))
        .SetValue(EntryData::IntOf(rows, "BuyerID") > 0 ? EntryData::ValueOf(rows, "BuyerID") : shown("BuyerID"));
    // Taken from the shown header for every row, as the import form's captions have no column for
    // these fields.
    for (const char* name : {"FTCode", "ShipToID", "ShipTo", "PayToID", "PayTo", "DirectorID"})
        out.FieldByName(QLatin1String(name)).SetValue(shown(name));
}
