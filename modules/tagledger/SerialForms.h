#pragma once
// The serial ledger's forms: the document browse TSerialDocBForm (3531) and
// the file browse TSerialReportBForm (3533) on the ledger engine of
// documents/stock/RecordLedger.h, and the dialogs the document browse opens
// for its focused record: TSerialInputForm (a receipt's serial numbers with
// the item's system numbering) and TSerialOutputForm (the numbers an issue
// takes out of stock). Their saves are one server transaction each.

#include "documents/stock/RecordLedger.h"
#include "framework/QXDialogForms.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TQXBitBtn;
class TQXSpeedButton;

namespace platform::ui {
class GridView;
}

class TSerialInputForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TSerialInputForm(QWidget* parent = nullptr);
    ~TSerialInputForm() override;

    void Bind(platform::ClientDataSet* record, platform::ClientDataSet* rows, bool readOnly);
    // "更新系统编号".
    void UpdateNumbers();
    bool Save();

    platform::ClientDataSet* cdsRecord = nullptr;
    platform::ClientDataSet* cdsRows = nullptr;
    platform::ClientDataSet* cdsNumbering = nullptr;
    TRecordHeaderPanel* plRecord = nullptr;
    platform::ui::GridView* tvData = nullptr;
    TQXSpeedButton* btnNumbers = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    bool ReadOnly = false;
    QString LastMessage;

protected:
    void showEvent(QShowEvent* event) override;
};

class TSerialOutputForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TSerialOutputForm(QWidget* parent = nullptr);
    ~TSerialOutputForm() override;

    void Bind(platform::ClientDataSet* issue, bool readOnly);
    // Loads the candidates: with all true the open numbers and this issue's,
    // else only this issue's; the issue's open quantity goes back to the
    // value at show.
    void LoadCandidates(bool all);
    void Tick(bool on);
    void AutoSelect();
    void Reset();
    void FindSerial(const QString& text);
    bool Save();

    platform::ClientDataSet* cdsIssue = nullptr;
    platform::ClientDataSet* cdsCandidates = nullptr;
    TRecordHeaderPanel* plRecord = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QLineEdit* edFind = nullptr;
    QCheckBox* cbAll = nullptr;
    QLabel* lbNoSerials = nullptr;
    TQXSpeedButton* btnReset = nullptr;
    TQXSpeedButton* btnAuto = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    bool ReadOnly = false;
    QString LastMessage;

protected:
    void showEvent(QShowEvent* event) override;

private:
    platform::Variant m_shownOpen;
    bool m_ticking = false;
};

class TSerialDocBForm : public TRecordDocBForm {
    Q_OBJECT
public:
    TSerialDocBForm();
    ~TSerialDocBForm() override;

    platform::ClientDataSet* cdsIn = nullptr;
    TSerialInputForm* InputDialog() const { return m_input; }
    TSerialOutputForm* OutputDialog() const { return m_output; }
    std::function<int(QDialog&)> RunModal;

protected:
    bool RunDialog(bool receipt) override;

private:
    TSerialInputForm* m_input = nullptr;
    TSerialOutputForm* m_output = nullptr;
};

class TSerialReportBForm : public TRecordFileBForm {
    Q_OBJECT
public:
    TSerialReportBForm();
};
