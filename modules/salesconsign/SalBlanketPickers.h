#pragma once
// The consignment delivery's list dialogs ("从清单选择", buttons "选择"
// and "取消"): TSelRefdocForm and TSelRefitForm are the source pickers'
// engine (documents/entry/SourcePickers) on the record
// SalesBlanketSources(): two source kinds — sales orders (checked at
// start; listed whatever their delivery progress) and customer stock
// issues ("销售出仓") — the customer's approved documents whose follow-up
// is not complete; in copy mode every non-draft document whose follow-up
// is complete; the orders with their open delivery amount ("未清存货").
// Their lines with the import or current exchange rate; no stock on hand
// or production columns.
//
// TSalBlanketFindForm finds a consignment delivery: the sales finder
// family's member SalFinders::Blanket() (QX_SALDocBlanket).

#include "documents/dialogs/KeyFindForm.h"
#include "documents/entry/SourcePickers.h"

const SourcePickerKind& SalesBlanketSources();

class TSelRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(SalesBlanketSources(), parent) {}
};

class TSelRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelRefitForm(QWidget* parent = nullptr) : TSelRefItForm(SalesBlanketSources(), parent) {}
};

class TSalBlanketFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TSalBlanketFindForm(QWidget* parent = nullptr);
};
