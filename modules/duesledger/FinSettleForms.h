#pragma once
// The receivables plug-in's entry forms: the sales receipt
// (TFinGatheringMForm, "销售收款", 2302, module FRAC), the sales refund
// (TFinRecrefMForm, "销售退款", 2303, module FRTC) and the receivable
// write-off (TFinRecCheckMForm, "应收冲销", 2309, module 2309, its module
// TFinRecCheckDM), all the settlement entry form of documents/finance with
// their kind.

#include "documents/finance/FinSettleMForm.h"
#include "modules/duesledger/FinRecCheckDM.h"

class TFinGatheringMForm : public TFinSettleMForm {
    Q_OBJECT
public:
    explicit TFinGatheringMForm(QWidget* parent = nullptr) : TFinSettleMForm(FormKind::Receipt(), parent) {}
};

class TFinRecrefMForm : public TFinSettleMForm {
    Q_OBJECT
public:
    explicit TFinRecrefMForm(QWidget* parent = nullptr) : TFinSettleMForm(FormKind::Refund(), parent) {}
};

class TFinRecCheckMForm : public TFinSettleMForm {
    Q_OBJECT
public:
    static const FormKind& Kind()
    {
        static const FormKind kind = [] {
            FormKind k = FormKind::ReceivableWriteOff();
            k.makeModule = [](QObject* owner) -> TFinWriteOffDM* { return new TFinRecCheckDM(owner); };
            return k;
        }();
        return kind;
    }
    explicit TFinRecCheckMForm(QWidget* parent = nullptr) : TFinSettleMForm(Kind(), parent) {}
    TFinRecCheckDM& RecCheckDM() const { return static_cast<TFinRecCheckDM&>(DM()); }
};
