#pragma once
// What tells the stock issue to customer (3522, "销售出仓单") from the stock
// issue to supplier (3523, "采购出仓"): one record of texts, providers,
// partner fields and source kinds that the data module, the entry form, the
// finder and the two source pickers read. The twins are one engine each;
// only this record differs.

#include "documents/entry/SourcePickers.h"

#include <QString>
#include <QStringList>
#include <vector>

// The pickers' part (SourcePickerKind) is read by the engine of
// documents/SourcePickers.
struct PartnerOutKind : SourcePickerKind {
    int objType = 0;
    QString moduleCode;
    QString caption;            // form caption
    QString headerProvider;
    QString lineProvider;
    QString contactsProvider;   // empty: no contacts are loaded
    // Partner fields of the header and of the source documents.
    QString partnerID;          // CustomerID / SupplierID
    QString codeEditor;         // edCustCode / edSuppCode
    QString fileButton;         // btCustDoc / btSuppDoc
    QString itemNumberField;    // VendeeNum / VendorNum
    QString openOnlyCaption;    // the partner picker's only-open box
    QString copyHint;
    // Finder.
    QString findTitle;
    bool findKeeperShown = false;
    bool findTotalShown = false;
    bool plantInDocCondition = false;   // supplier: the plant is part of the documents' condition
    // The quantity column of a picked source line by its object type.
    QString (*OpenColumnOf)(int sourceObjType, const SourceKind& kind) = nullptr;

    static const PartnerOutKind& Customer();
    static const PartnerOutKind& Supplier();
};
