#pragma once
// The sales return's three list dialogs ("从清单选择", buttons "选择" and
// "取消"):
//
// TSelRefdocForm and TSelRefitForm are the source pickers' engine
// (documents/SourcePickers) on the return's record SalesReturnSources():
// five source kinds — deliveries (checked at start), invoices, credit notes,
// consignment deliveries, customer stock receipts — the customer's
// approved documents not yet wholly credited, oldest first (invoices:
// wholly credited, out-progress "0" or "C", returns not complete, newest
// first); in copy mode every non-draft document wholly credited, newest
// first. The customer code of a search must match exactly. The line picker
// offers the import or current exchange rate, shows prices and amounts in
// their row's format (none for stock receipts: their free text instead).
//
// TSalReturnFindForm finds a return (QX_SALDocReturn): closed and cancelled
// returns are hidden until a search or a caller's condition replaces the
// search condition; OK hands back the DocEntry (KeyValue).

#include "documents/SourcePickers.h"

class QLineEdit;

// The return's picker record.
const SourcePickerKind& SalesReturnSources();

class TSelRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(SalesReturnSources(), parent) {}
};

class TSelRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelRefitForm(QWidget* parent = nullptr) : TSelRefItForm(SalesReturnSources(), parent) {}
};

class TSalReturnFindForm : public TDocFindForm {
    Q_OBJECT
public:
    explicit TSalReturnFindForm(QWidget* parent = nullptr);

    // The condition of a typed text (empty for an empty text): customer
    // name, document number, status or remark containing it, customer code,
    // sales organisation or office beginning with it.
    static QString SearchCondition(const QString& text);
    // The search box: the condition replaces WhereText and the list loads
    // again; nothing when text and condition are both empty.
    void Search();
    // OK: an empty list closes with Cancel, else KeyValue := DocEntry.
    void Choose();

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QLineEdit* edValue = nullptr;
    TQXBitBtn* btnFind = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
