#pragma once
// The salespersons (module "SDSP", object type 1820): the list TDefSpForm
// ("销售员清单"), its record dialog TDefSpMForm and the sales groups'
// editor TDefSalSGForm. A salesperson is an employee of one sales office
// (T0108120, one row per employee and office) and, optionally, of one sales
// group of that office. The dialog is the post core's
// (framework/common/masterdata/OrgMasterForms.h) with the office and group.
//
// - Changing the office of a new salesperson reopens the office's groups
//   and clears the group; loading a record does not.
// - The group editor proposes the next code after the office's highest
//   (four digits); codes are unique per office, a duplicate fails the save
//   whole; the server refuses deleting a group a salesperson names.

#include "framework/common/masterdata/OrgMasterForms.h"

class TDefSalSGForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TDefSalSGForm(QWidget* parent = nullptr);
    // The office whose groups the editor shows (its code and its name).
    void SetOffice(const QString& code, const QString& name);
    QLabel* lbOffice = nullptr;

private:
    QString m_office;
};

class TDefSpMForm : public TPostRecordForm {
    Q_OBJECT
public:
    explicit TDefSpMForm(QWidget* parent = nullptr);
    void InitDialog() override;
    // "销售组维护": the office's groups; on OK the group list is reread.
    void EditGroups();
    std::function<int(TDefSalSGForm&)> RunGroups;
    // The office changed: its groups, and (unless loading) no group.
    void OfficeChanged();

    platform::ClientDataSet* cdsSG = nullptr;
    platform::ui::LookupComboBox* edSOCode = nullptr;
    platform::ui::LookupComboBox* edSGCode = nullptr;
    TQXBitBtn* sbSGCode = nullptr;
    TDefSalSGForm* GroupEditor() const { return m_groups; }

protected:
    QList<platform::ui::CustomEdit*> Required() const override;
    QWidget* SameEmployeeFocus() const override;

private:
    void OpenGroups();
    TDefSalSGForm* m_groups = nullptr;
};

class TDefSpForm : public TOrgListForm {
    Q_OBJECT
public:
    TDefSpForm();

protected:
    TOrgRecordForm* MakeDialog() override;
    platform::Variant RowKey() const override;
    QString AddTitle() const override { return QStringLiteral(" 销售员：添加"); }
    QString EditTitle() const override { return QStringLiteral(" 销售员：修改"); }
    void AttachmentKey(int& entry, QString& key) const override;
    void PrepareColumns(platform::ui::GridView* view) override;
};
