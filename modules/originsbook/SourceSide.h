#pragma once
// What tells the customer item sources (3612) from the supplier ones
// (3611): one list form and one entry dialog serve both, each given the
// side's table of names, providers and texts.

#include <QString>

namespace originsbook {

struct SourceSide {
    int objType;                 // rights and attachments
    const char* entityTag;       // entity class of new SourceID
    const char* provider;        // editor provider (rows of the side's table)
    const char* partyID;         // SupplierID / CustomerID
    const char* partyCode;       // SuppCode / CustCode
    const char* partyName;
    const char* partyDesc;       // SuppPDesc / CustPDesc
    const char* partyWord;       // "供应商" / "客户"
    const char* partyProvider;   // party look-up
    const char* partyOrder;      // " ORDER BY LastPurDate Desc"
    const char* itemProvider;    // item look-up
    const char* itemFlag;        // the side's items: "IsBuy = 1" / "IsSale = 1"
    const char* unitField;       // PurUM / SalUM
    const char* unitNameField;
    bool copiesClass;            // MCName copied on item choice
    bool zeroesQtyPrice;         // new rows: Qty and Price 0
};

const SourceSide& SupplierSide();
const SourceSide& CustomerSide();

// A condition's typed text as it reaches the server: one quoted literal
// (prefix and suffix, "%" or "", inside the quotes).
QString Literal(const QString& prefix, const QString& text, const QString& suffix);

} // namespace originsbook
