#pragma once
// The party of a payables or receivables record: the supplier of the
// purchase twin, the customer of the sales twin. One engine reads every
// name it needs from here, so a twin is a table of names, never a copy.

#include <QString>

class QWidget;
class TSelListForm;

namespace recordkit {

struct PartySide {
    const char* table;             // the party file: "T0103010" / "T0108010"
    const char* keyField;          // "SupplierID" / "CustomerID"
    const char* codeField;         // "SuppCode" / "CustCode"
    const char* nameField;         // "SuppName" / "CustName"
    const char* codeCaption;       // the range label and the code column: "供应商代码" / "客户代码"
    const char* nameCaption;       // "供应商名称" / "客户名称"
    const char* completeProvider;  // the range's code completion: "QX_DMSupplier" / "QX_DMCustomer"
    const char* notFound;          // "未找到指定供应商编号记录！" / "未找到指定客户编号记录！"
    int debitType;                 // the invoice type: 3303 / 8103
    int creditType;                // the credit-note type: 3307 / 8107
    // The party picker (created on first use, owned by parent).
    TSelListForm* (*createPicker)(QWidget* parent);
    // The party's record dialog (TShowSuppInfoForm / TShowCustInfoForm), modal.
    void (*showRecord)(QWidget* parent, int partyId);
};

// The two sides.
const PartySide& SupplierSide();
const PartySide& CustomerSide();

} // namespace recordkit
