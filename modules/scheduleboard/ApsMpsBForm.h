#pragma once
// TApsMpsBForm: the list of master production schedule lines (caption
// "主生产计划清单", module AP02, QX_ApsMPS keyed by RowID) with their demand,
// planned, work-in-process and completed quantities. "新建" opens the
// schedule's entry form AP01 on a new schedule; edit (or a double click)
// opens it on the row's schedule ("B" with its DocEntry) for a user with
// a right of 1 to 3 on the row's object type, else refuses
// "没有编辑主生产计划的权限！". A typed text searches code, order, number,
// class, description and customer; the row limit editor sets the number of
// rows read. Delete and undo of an execution are not offered: a schedule
// changes only through its entry form and plan change.

#include "framework/QXBrowseForm.h"

class QLineEdit;
class QSpinBox;
class QToolButton;

class TApsMpsBForm : public TChildBrowseForm {
    Q_OBJECT
public:
    TApsMpsBForm();

    void PrepareModule(bool& canShow) override;
    void Search(const QString& text);
    void ApplyTop(int count);
    void NewPlan();
    void EditRow();
    // The access level of an object type (the shell's rights).
    std::function<int(int objType)> LevelOf;

    platform::ClientDataSet* cdsData = nullptr;
    QLineEdit* edValue = nullptr;
    QSpinBox* edTop = nullptr;
    QToolButton* Button(const char* name) const;

private:
    bool HasRows() const;
};
