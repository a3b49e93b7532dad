#pragma once
// What tells the stock bills of a partner apart: the issues to a customer
// (3522, "销售出仓单") and to a supplier (3523, "采购出仓") and the receipts
// from a supplier (3512, "采购入仓") and from a customer (3513,
// "销售入仓单"). One record of texts, providers, partner fields and source
// kinds that the data module TInvPartnerDM, the entry form TInvPartnerMForm
// and the two source pickers read; each plug-in names its records. The
// twins are one engine each; only this record differs.

#include "documents/entry/SourcePickers.h"

#include <QString>
#include <QStringList>
#include <vector>

// The pickers' part (SourcePickerKind) is read by the engine of
// documents/SourcePickers.
struct PartnerStockKind : SourcePickerKind {
    int objType = 0;
    QString moduleCode;
    QString formName;           // the entry form's object name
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
    bool plantInDocCondition = false;   // supplier: the plant is part of the documents' condition
    // Into stock ("A", the receipts) or out of it ("D", the issues): the
    // direction of the bill's batch and serial records.
    QString bearing = QStringLiteral("D");
    // The words of the direction: the waiting quantity's caption ("待出仓",
    // "待入仓"), the verb of the toolbar ("出仓", "入仓") and the date's
    // caption ("出仓日期", "入仓日期").
    QString waitingCaption = QStringLiteral("待出仓");
    QString verb = QStringLiteral("出仓");
    QString dateCaption = QStringLiteral("出仓日期");
    // The quantity column of a picked source line by its object type.
    QString (*OpenColumnOf)(int sourceObjType, const SourceKind& kind) = nullptr;

    // The partner is a customer (else a supplier).
    bool IsCustomer() const { return partnerID == QLatin1String("CustomerID"); }

    // The partner's fields, words and contacts: a customer's (CustomerID,
    // CustCode, "客户", no contacts) or a supplier's (SupplierID, SuppCode,
    // "供应商", the supplier's contacts), the same on receipts and issues.
    void SetCustomerFields();
    void SetSupplierFields();
    // The quantity columns and the waiting documents' condition the
    // records' source kinds name.
    static const QString& OpenWH();
    static const QString& OpenQty();
    static const QString& OReturnQty();
    static const QString& WaitingDocs();

    // A source kind of the pickers.
    static SourceKind Source(const char* radio, const char16_t* caption, const char* docProvider,
                             const QString& docCondition, const char* lineProvider, const char16_t* lineTitle,
                             const QString& openColumn, const QString& openCondition, const char16_t* remark);
    // The pickers' columns every partner stock bill shows (the line
    // picker's quantity column captioned by waitingCaption).
    void SetPickerColumns();
};
