#pragma once
// "存货修改": the descriptive fields, flags and properties of many items in
// one grid (QX_DMMateriel, the item list's provider), saved in one server
// transaction. The rows are the first CFindTopCount items under the list's
// condition (no order added); the item code is read only; the grid adds
// and deletes no rows. A row another session changed meanwhile refuses
// the whole batch ("其他用户已修改存货档案，保存失败！", the server's own
// text in design mode) and the dialog stays open with the edits.

#include "framework/common/pickers/SelListForm.h"

class TDefMaterielBEditForm : public TSelListForm {
    Q_OBJECT
public:
    explicit TDefMaterielBEditForm(QWidget* parent = nullptr);

    // The list's condition (without WHERE), empty for every item.
    void SetCondition(const QString& condition) { WhereText = condition; }
    void SetReferenceGridView(platform::ui::GridView* view) { TemplateView = view; }

    void SetupPartColumns() override;
    // "保存": false (and a warning) when the batch was refused.
    bool Save();
    void Choose() override { Save(); }

protected:
    void showEvent(QShowEvent* event) override;
};
