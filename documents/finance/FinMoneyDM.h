#pragma once
// TFinMoneyDM: what the money documents' modules share, the cash bills
// (TFinCashbookDM: income and expenditure) and the settlements
// (TFinGatheringDM: receipts, refunds, payments and the write-offs on it):
// the header's contact and currency lists, the contact and currency rows
// taken into the header, a typed amount of the header and a typed rate.
// Each module keeps its own rules around these steps (when the contact may
// change, how a new currency or rate re-rates the lines).

#include "documents/entry/AccEntryDM.h"
#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"

#include <QString>

class TFinMoneyDM : public TAccEntryDM {
public:
    platform::ClientDataSet cdsLinkMan{QStringLiteral("cdsLinkMan")};
    platform::ClientDataSet cdsCur{QStringLiteral("cdsCur")};

    // The contact chosen in the header's box (-1: none chosen).
    virtual void LinkManChanged(int linkManID) = 0;
    // A typed rate; false with the text in MessageText when refused.
    virtual bool DocRateChanged(const platform::Variant& rate) = 0;
    // The amount typed in the document's currency: DocTotalFC, DocTotal at
    // the header's rate (local digits), then the header sums; nothing on a
    // document whose lines cannot change.
    void DocTotalEntered(const platform::Variant& amount);
    virtual void FillDocTotalFromNet() = 0;
    virtual void RecalcHeaderTotals() = 0;

protected:
    TFinMoneyDM(QObject* owner, int objType);

    // The account (id, code, name, currency) into the header's DocAcctID,
    // AcctCode, AcctName and AcctCurr; TakeListAccount the one CDS_GLAcct
    // names by its fields (false, nothing set, when it names none).
    void SetHeaderAccount(int id, const QString& code, const QString& name, const QString& curr);
    void ClearHeaderAccount();
    bool TakeListAccount(const char* id, const char* code, const char* name, const char* curr);
    // A header account with a currency of its own ("ALLCUR": any) sets the
    // document's currency.
    void FollowAccountCurrency();
    // The partner's currency, when set, for a document whose account has
    // no currency of its own.
    void PartnerCurrencyWhenFree(const QString& partnerCur);
    // The first contact of the opened cdsLinkMan chosen (LinkManID, then
    // LinkManChanged); false when the list is empty.
    bool ChooseFirstContact();
    // The contact linkManID of cdsLinkMan into the header's LinkMan and
    // LinkPhone (the phone with its extension after "-"); both emptied when
    // the list lacks it.
    void TakeContact(int linkManID);
    // The first contact of the opened cdsLinkMan into the header's
    // LinkManID; none: LinkManID, LinkMan and LinkPhone emptied.
    void TakeFirstContact();
    // The rounding, decimals and format of currency code into the header
    // when cdsPublic holds its row (OpenCurrency).
    void TakeCurrencyRow(const QString& code);
    // The header's DocCur (when set): its fixed rate, then its row's
    // rounding, decimals and format.
    void TakeCurrencyData();
    // The header's currency, rate, decimals and format into the current
    // line.
    void HeaderCurrencyToLine();
    // The typed amount into the header's fcField and, at the header's rate
    // rounded to the local digits, localField.
    void SetTypedAmount(const char* fcField, const char* localField, const platform::Variant& amount);
    // A typed rate: an empty one is 1; one not above 0 is refused (false,
    // "汇率不可以为零。" in MessageText).
    bool TypedRate(const platform::Variant& value, platform::Decimal& rate);
};
