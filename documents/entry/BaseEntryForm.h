#pragma once
// TBaseEntryForm: the entry form of one-table documents (TBaseEntryDM). It
// takes the module parameters ("C" new, "E" find, "O" open), answers the
// child-form interface (save, approve, print, refresh, shell actions,
// voucher, attachments, may-close) and hands the shell's data and document
// actions (IQXDataActions, IQXDocActions) to its data module; there are no
// lines, so it answers no row actions. Form kind 1.
//
// A derived form builds its header editors, calls CreateDataModule in its
// construction (the module is the form's, freed with it) and overrides
// CheckRequiredFields.

#include "documents/entry/BaseEntryDM.h"
#include "documents/entry/EntryFormBase.h"

class TBaseEntryForm : public TModuleEntryForm<TBaseEntryForm, TBaseEntryDM> {
    Q_OBJECT
public:
    explicit TBaseEntryForm(QWidget* parent = nullptr);
    ~TBaseEntryForm() override;

    // ---- child-form operations, in slot order
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
    // Approve, when the header is open (the shell does not call it).
    void Audit() override;
    // Refused for another user's saved document under ModifyLimit; a
    // failure reaches the shell.
    void Save() override;
    void Print() override;
    // The shell's refresh: every registered dataset back to its stored state.
    void Cancel() override;
    void UpdateShellActions() override;
    void ShowVoucher() override;
    void Accessories() override;
    void CloseQuery(bool& canClose) override;

    // ---- the derived form's own
    // The required fields of the document; false after showing the message.
    virtual bool CheckRequiredFields() { return true; }

protected:
    bool ModuleLoading() const override { return m_dataModule && m_dataModule->Loading; }
    void AfterLayoutApplied() override {}
    void ItemViewAttached() override {}
    // IQXDataActions and IQXDocActions; no IQXRowActions.
    bool QueryFormInterface(const QUuid& iid, void** object) override;
};
