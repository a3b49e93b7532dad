#pragma once
// TPartnerImportForm: the customer and supplier imports, one engine with a
// side record (TPartnerImportSide) naming the partner's provider, fields,
// look-up lists, defaults and texts. TDefCustImportForm (salesmasters) and
// TDefSuppImportForm (buymasters) only choose their side.
//
// A sheet (TSheetImportForm) is matched by the captions of the partner
// list's grid (the field name where the list has no column). A cell of a
// looked-up field is compared exactly with the list's fields in the side's
// order and stores the found row's values (an account: leaf accounts only,
// its id with its code and name); a found row becomes its list's current
// row, whose value later rows take where the side's defaults leave a field
// empty. The check refuses, naming the row, a missing code, name or short
// name (and currency, where the side asks), and a code repeated in the
// sheet or already stored. The import gives every partner its id, one
// contact (the row's LinkMan, also when empty) and one default address
// (the row's Address, Telephone, Fax) and stores all of them in one
// server transaction.

#include "framework/common/doctools/SheetImportForm.h"

#include <QList>
#include <QPair>
#include <memory>

struct TPartnerImportSide {
    const char* formName;
    const char* noun;              // "客户" / "供应商"
    const char* provider;          // QX_DMCustomer / QX_DMSupplier
    const char* listProvider;      // the stored codes: QX_BMListCustomer / QX_BMListSupplier
    const char* linkProvider;      // QX_DMCustLinkMan / QX_DMSuppLinkMan
    const char* addressProvider;   // QX_DMCustAddress / QX_DMSuppAddress
    const char* idField;           // CustomerID / SupplierID
    const char* entity;            // id class: "1810" / "1310"
    const char* codeField, *nameField, *shortNameField;
    bool requiresCurrency;
    struct Lookup {
        const char* field;           // the import field the cell goes to
        const char* dataSet;         // cdsCur, ...
        const char* provider;
        const char* command;         // nullptr: every row
        QList<const char*> compare;  // the list's fields, in order
        QList<QPair<const char*, const char*>> store;   // import field := list field
        const char* fallback;        // the list field an empty import field takes (nullptr: none)
        const char* fallbackInto;    // ... into this import field (nullptr: field)
    };
    QList<Lookup> lookups;
    // The look-ups both sides have (currency, enterprise kind, dealing
    // case, industry; after `own`: business term, transport, project,
    // payment term and method, the dealing account) around the side's own
    // (group, offices, people, price lists), in that order.
    static QList<Lookup> SharedLookups(const QList<Lookup>& own);
    // Fixed values of every new row (the id is the row's number).
    QList<QPair<const char*, platform::Variant>> defaults;
    const char* dateField;           // LastSalDate / LastPurDate: the server's date
    // The session's office (SOCODE / POCODE) into officeField.
    const char* officeVariable, *officeField;
    // The person list's field (SpID / BuyerID): the session's EmpID when
    // the list has it, else the initial value's, else the list's current row.
    const char* personField;
    // The shell's initial values of new partners and the fields they give.
    const char* initList;            // "CDS_InitSalValue" / "CDS_InitPurValue"
    QList<const char*> initFields;
};

class TPartnerImportForm : public TSheetImportForm {
    Q_OBJECT
public:
    TPartnerImportForm(const TPartnerImportSide& side, QWidget* parent = nullptr);
    ~TPartnerImportForm() override;

    platform::ClientDataSet* cdsLinkMan = nullptr;
    platform::ClientDataSet* cdsAddress = nullptr;

    QString RowFault() override;
    const TPartnerImportSide& Side() const { return m_side; }

protected:
    void BeforeRows(const platform::WorkbookSheet& sheet, const QStringList& fields) override;
    void NewRowDefaults(int rowsBefore) override;
    bool StoreField(const QString& field, const platform::Variant& cell) override;
    void Import() override;

private:
    struct Lists;
    const TPartnerImportSide& m_side;
    std::unique_ptr<Lists> m_lists;
};
