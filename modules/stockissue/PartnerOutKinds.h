#pragma once
// What tells the stock issue to customer (3522, "销售出仓单") from the stock
// issue to supplier (3523, "采购出仓"): one record of texts, providers,
// partner fields and source kinds that the data module, the entry form, the
// finder and the two source pickers read. The twins are one engine each;
// only this record differs.

#include <QString>
#include <QStringList>
#include <vector>

struct SourceKind {
    QString radio;           // the radio button's object name
    QString caption;         // the radio button's caption
    QString docProvider;     // source documents
    QString docCondition;    // extra document condition in pick mode
    QString lineProvider;    // open lines of the chosen documents
    QString lineTitle;       // the line picker's title before the item word and "行"
    QString openColumn;      // the quantity column of pick mode
    QString openCondition;   // pick mode: the open-quantity condition of the lines
    QString remarkPrefix;    // the remark before the chosen numbers
    bool plantInLines = true;       // the plant is part of the line condition
    bool warehouseFilter = false;   // the warehouse is a switchable filter, not a condition
    bool preInvoice = false;        // lines become pre-invoice lines (PreInvoice), quantity OpenQty
    bool nameFromSource = false;    // the document name column shows SourceName
    bool openLessOut = false;       // the picker shows OpenQty - OpenOut (credit notes to be refunded)
};

struct PartnerOutKind {
    int objType = 0;
    QString moduleCode;
    QString caption;            // form caption
    QString headerProvider;
    QString lineProvider;
    QString contactsProvider;   // empty: no contacts are loaded
    // Partner fields of the header and of the source documents.
    QString partnerID;          // CustomerID / SupplierID
    QString partnerCode;        // CustCode / SuppCode
    QString docPartnerName;     // DocCustName / DocSuppName
    QString partnerWord;        // 客户 / 供应商
    QString codeEditor;         // edCustCode / edSuppCode
    QString fileButton;         // btCustDoc / btSuppDoc
    QString itemNumberField;    // VendeeNum / VendorNum
    QString openOnlyCaption;    // the partner picker's only-open box
    QString copyHint;
    // Finder.
    QString findTitle;
    QString findPartnerCaption;
    bool findKeeperShown = false;
    bool findTotalShown = false;
    // Pickers.
    QString docPickerTitle;
    QString docPickerProvider;
    QString linePickerTitle;
    QString linePickerProvider;
    bool plantInDocCondition = false;   // supplier: the plant is part of the documents' condition
    std::vector<SourceKind> kinds;      // in the order of their radio buttons
    int startKind = 0;                  // the kind checked at start
    // The quantity column of a picked source line by its object type.
    QString (*OpenColumnOf)(int sourceObjType, const SourceKind& kind) = nullptr;

    static const PartnerOutKind& Customer();
    static const PartnerOutKind& Supplier();
};
