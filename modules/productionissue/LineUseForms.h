#pragma once
// The issue to production (TLineUseDM, TLineUseMForm, 3526, "生产领料单")
// and the return from production (TLineReturnDM, TLineReturnMForm, 3516,
// "生产退料单"): twins on the production bill engine, told apart by their
// ProductionKind (direction, memo, captions, the return's department check
// and line state texts).

#include "documents/stock/ProdBillForm.h"

namespace LineUseKinds {
const ProductionKind& Issue();
const ProductionKind& Return();
} // namespace LineUseKinds

class TLineUseDM : public TProdBillDM {
public:
    static constexpr int ObjType = 3526;
    explicit TLineUseDM(QObject* owner = nullptr) : TProdBillDM(LineUseKinds::Issue(), owner) {}
};

class TLineReturnDM : public TProdBillDM {
public:
    static constexpr int ObjType = 3516;
    explicit TLineReturnDM(QObject* owner = nullptr) : TProdBillDM(LineUseKinds::Return(), owner) {}
};

class TLineUseMForm : public TProdBillMForm {
    Q_OBJECT
public:
    explicit TLineUseMForm(QWidget* parent = nullptr) : TProdBillMForm(LineUseKinds::Issue(), parent) {}
};

class TLineReturnMForm : public TProdBillMForm {
    Q_OBJECT
public:
    explicit TLineReturnMForm(QWidget* parent = nullptr) : TProdBillMForm(LineUseKinds::Return(), parent) {}
};
