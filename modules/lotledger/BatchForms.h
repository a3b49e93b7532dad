#pragma once
// The batch ledger's forms: the document browse TBatchDocBForm (3541) and
// the file browse TBatchReportBForm (3543) on the ledger engine of
// documents/stock/RecordLedger.h, and the two dialogs the document browse
// opens for its focused record: TBatchInputForm (a receipt's batches) and
// TBatchOutputForm (an issue drawn from open batches). The dialogs edit the
// browse's datasets and run the rules of BatchRules.h; their saves are one
// server transaction each.

#include "documents/stock/RecordLedger.h"
#include "framework/QXDialogForms.h"
#include "platform/core/Decimal.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TQXBitBtn;
class TQXSpeedButton;

namespace platform::ui {
class GridView;
}

class TBatchInputForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TBatchInputForm(QWidget* parent = nullptr);
    ~TBatchInputForm() override;

    // The record (at its row) and its received batches, before every show.
    void Bind(platform::ClientDataSet* record, platform::ClientDataSet* rows, bool readOnly);
    // "保存": false with the refusal shown (the dialog stays open).
    bool Save();

    platform::ClientDataSet* cdsRecord = nullptr;
    platform::ClientDataSet* cdsRows = nullptr;
    TRecordHeaderPanel* plRecord = nullptr;
    platform::ui::GridView* tvData = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    int ValidDays = 0;
    bool ReadOnly = false;
    // The last refusal shown (tests).
    QString LastMessage;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InstallEvents();
    void Refuse(const QString& text);
    platform::Decimal m_editQty;
    platform::Decimal m_editOpen;
    bool m_following = false;
};

class TBatchOutputForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TBatchOutputForm(QWidget* parent = nullptr);
    ~TBatchOutputForm() override;

    // The issue record (at its row) and its allocations, before every show;
    // the candidates are loaded at show (LoadCandidates).
    void Bind(platform::ClientDataSet* issue, platform::ClientDataSet* allocations, bool readOnly);
    void LoadCandidates();
    // "仅显示本次出库的批次".
    void ShowChosenOnly(bool on);
    // The search box: the first candidate whose BatchNo, else MtenNo, else
    // InnerNo equals text.
    void FindBatch(const QString& text);
    void AutoSplit();
    void Reset();
    bool Save();

    platform::ClientDataSet* cdsIssue = nullptr;
    platform::ClientDataSet* cdsAllocations = nullptr;
    platform::ClientDataSet* cdsCandidates = nullptr;
    TRecordHeaderPanel* plRecord = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QLineEdit* edFind = nullptr;
    QCheckBox* cbChosenOnly = nullptr;
    QLabel* lbNoBatches = nullptr;
    TQXSpeedButton* btnReset = nullptr;
    TQXSpeedButton* btnAuto = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    bool ReadOnly = false;
    QString LastMessage;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Refuse(const QString& text);
    platform::Decimal m_editSelect;
    bool m_applying = false;
};

class TBatchDocBForm : public TRecordDocBForm {
    Q_OBJECT
public:
    TBatchDocBForm();
    ~TBatchDocBForm() override;

    platform::ClientDataSet* cdsIn = nullptr;
    platform::ClientDataSet* cdsOut = nullptr;
    TBatchInputForm* InputDialog() const { return m_input; }
    TBatchOutputForm* OutputDialog() const { return m_output; }
    // Runs the dialogs (tests answer them); exec when empty.
    std::function<int(QDialog&)> RunModal;

protected:
    bool RunDialog(bool receipt) override;

private:
    TBatchInputForm* m_input = nullptr;
    TBatchOutputForm* m_output = nullptr;
};

class TBatchReportBForm : public TRecordFileBForm {
    Q_OBJECT
public:
    TBatchReportBForm();
};
