#pragma once
// The source pickers of the stock receipts from customers and suppliers:
// the pickers' engine (documents/SourcePickers) on the receipts'
// PartnerStockKind records.

#include "documents/entry/SourcePickers.h"
#include "modules/stockreceive/PartnerIntoKinds.h"

class TSelCRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelCRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(PartnerIntoKinds::Customer(), parent) {}
};
class TSelCRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelCRefitForm(QWidget* parent = nullptr) : TSelRefItForm(PartnerIntoKinds::Customer(), parent) {}
};
class TSelSRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelSRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(PartnerIntoKinds::Supplier(), parent) {}
};
class TSelSRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelSRefitForm(QWidget* parent = nullptr) : TSelRefItForm(PartnerIntoKinds::Supplier(), parent) {}
};
