#pragma once
// The test plug-in's dialogs over the provider QX_TestList (table TTestList,
// testing/PluginFixture.h) and the module forms through which the main
// window's commands reach them:
//
// - TTestLookupForm: the lookup dialog (TDocFindForm) of the test list;
//   OK takes the focused row's DocEntry as KeyValue.
// - TTestRecordForm: the record dialog (TRecordDialogForm) of one test row,
//   key DocEntry, finding through TTestLookupForm; a new row takes its
//   DocEntry from the server's id counter inside the saving transaction.
// - TTestDefForm: the definition dialog (TDefDialogForm) of the whole test
//   table, key DocEntry, ordered by it.
// - TTestCardForm (module TST6): a module form over the test list that
//   answers IQXDataActions: Find opens the record dialog on the row picked
//   in the lookup dialog, Append opens it on a new row, Delete deletes the
//   current row through it, First/Next/Prior/Last move along the list.
//   Cancel, Resume, Close and Copy (which the main window keeps disabled
//   for it) only count the call. Values: "DocNum" (current row),
//   "RecordCount", "Calls" (operations called, joined by ";").
// - TTestDefineForm (module TST7): opens the definition dialog modally
//   while it gets its parameters and is not kept (ShowAsForm cleared).
//
// Widget names the tests drive: lookup "tvData", "btnOK", "btnCancel";
// record "edDocNum", "edDocType", "edQty", "btnFind", "btnNew", "btnSave",
// "btnDelete", "btnClose"; definition "tvData", "btnAppend", "btnSave",
// "btnClose".

#include "framework/QXCustomChildForm.h"
#include "framework/QXDialogForms.h"

#include <QStringList>
#include <memory>

class QLabel;
class TQXBitBtn;

namespace platform::ui {
class TextEdit;
}

class TTestLookupForm : public TDocFindForm {
    Q_OBJECT
public:
    explicit TTestLookupForm(QWidget* parent = nullptr);
    platform::ClientDataSet* List() const { return m_list; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Choose();
    platform::ClientDataSet* m_list = nullptr;
};

class TTestRecordForm : public TRecordDialogForm {
    Q_OBJECT
public:
    explicit TTestRecordForm(QWidget* parent = nullptr);
    platform::ClientDataSet* Record() const { return m_record; }
    bool Validate() override;
    void InitDialog() override;
    // Deletes the loaded row and saves at once; false when nothing is loaded
    // or the save failed (its error shown).
    bool DeleteRecord();

private:
    // Runs a button's step, showing its error instead of passing it on.
    void Run(const std::function<void()>& step);
    platform::ClientDataSet* m_record = nullptr;
};

class TTestDefForm : public TDefDialogForm {
    Q_OBJECT
public:
    explicit TTestDefForm(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

class TTestCardForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    TTestCardForm();
    ~TTestCardForm() override;
    void PrepareModule(bool& canShow) override;
    void GetModuleValue(const QString& name, platform::Variant& value) override;

    // ---- IQXDataActions
    void Find();
    void Append();
    void Delete();
    void First();
    void Next();
    void Prior();
    void Last();
    void Count(const QString& operation) { m_calls << operation; }

    TTestRecordForm* RecordDialog();

protected:
    bool QueryFormInterface(const QUuid& iid, void** object) override;

private:
    class DataActionsImpl;
    // Shows the record dialog; afterwards the list is read again and stands
    // on the row the dialog saved (else where it stood).
    void ShowRecordDialog();
    void Reload(const platform::Variant& docEntry);
    void ShowCurrent();

    std::unique_ptr<DataActionsImpl> m_dataIntf;
    platform::ClientDataSet* m_list = nullptr;
    QLabel* m_current = nullptr;
    TTestRecordForm* m_record = nullptr;
    QStringList m_calls;
};

class TTestDefineForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
};
