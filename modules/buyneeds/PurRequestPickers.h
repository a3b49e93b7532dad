#pragma once
// The requisition's list dialogs (caption "从清单选择", "选择" and "取消"; OK
// and a double-click on an empty list close as cancelled):
//
// - TSelMRPForm (" 待购存货需求", "预购总量"): the open purchase demand of
//   one plant on the demand picker engine (documents/stock/DemandPicker.h);
//   the caller takes the selected rows.
// - TSelPartSorceForm ("采购货源供应商", QX_BMListPurSource, key SourceID):
//   the quotations of one item (the caller's "PartID = n"), valid ones
//   (Source = 1) until "显示失效货源记录" is checked, order AskDate; the
//   requisition's side of the supplier-source picker engine.
// - TSelPHisPriceForm ("采购历史价格", QX_PURHistoryPrice, key RowID): past
//   purchase prices of one item, newest first; Price and TaxPrice in each
//   row's own currency format.
//
// TPurRequestFindForm (" 采购申请", QX_PURDocRequisition): the requisition
// finder; closed requisitions are hidden until the first search, the
// search matches department, number, state text and remark (contained).

#include "documents/dialogs/KeyFindForm.h"
#include "documents/dialogs/SelPartSourceForm.h"
#include "documents/stock/DemandPicker.h"
#include "framework/common/pickers/SelListForm.h"

class QLabel;

class TSelMRPForm : public TDemandPickerForm {
    Q_OBJECT
public:
    explicit TSelMRPForm(QWidget* parent = nullptr)
        : TDemandPickerForm(QStringLiteral(" 待购存货需求"), QStringLiteral("预购总量"), parent) {}
};

class TSelPartSorceForm : public TSelPartSourceForm {
    Q_OBJECT
public:
    explicit TSelPartSorceForm(QWidget* parent = nullptr);
    static const SourceSide& Side();
    QLabel* lbPartDesc = nullptr;
    // The item whose quotations the next showing lists.
    void SetItem(int partID, const QString& description);
};

class TSelPHisPriceForm : public TSelListForm {
    Q_OBJECT
public:
    explicit TSelPHisPriceForm(QWidget* parent = nullptr);
    QLabel* lbPartDesc = nullptr;
    void SetItem(const QString& description);
};

class TPurRequestFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TPurRequestFindForm(QWidget* parent = nullptr);
    static const KeyFinderKind& Kind();
};
