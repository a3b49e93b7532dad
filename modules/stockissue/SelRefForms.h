#pragma once
// The source pickers of the stock issues to customers and suppliers: the
// pickers' engine (documents/SourcePickers) on the issues' PartnerStockKind.

#include "documents/entry/SourcePickers.h"
#include "modules/stockissue/PartnerOutKinds.h"

class TSelCRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelCRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(PartnerOutKinds::Customer(), parent) {}
};
class TSelCRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelCRefitForm(QWidget* parent = nullptr) : TSelRefItForm(PartnerOutKinds::Customer(), parent) {}
};
class TSelSRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelSRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(PartnerOutKinds::Supplier(), parent) {}
};
class TSelSRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelSRefitForm(QWidget* parent = nullptr) : TSelRefItForm(PartnerOutKinds::Supplier(), parent) {}
};
