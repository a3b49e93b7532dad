#pragma once
// The master-data code tables: one editable grid over all rows of one
// provider, saved at once with "保存" (one server transaction: new keys
// taken, the delta applied, commit — or nothing), left with "关闭".
//
// TCodeTableForm is the one body; each dialog is a TCodeTableSpec (its
// provider, key, order, columns, the defaults of a new row and the value
// it returns), listed in CodeTableForm.cpp. Use (a caller's look-up button):
//   auto* f = TQXCustomForm::Create<TDefPayMethodForm>();   // kept by the caller
//   if (f->exec() == QDialog::Accepted) { reload the look-up list; take f->ResultValue; }
// exec() gives Accepted (1) after "保存" when rows exist (ResultValue set)
// and mrCancel (2) after "关闭" or after "保存" on an empty table. A failed
// save keeps every change, new rows with their temporary keys.

#include "framework/QXDialogForms.h"
#include "platform/core/Variant.h"

#include <QList>
#include <QPair>
#include <QString>

class QLabel;
class TQXBitBtn;

namespace platform::ui {
class Grid;
class GridView;
} // namespace platform::ui

struct TCodeTableColumn {
    const char* field;
    const char* caption;
    bool hidden = false;
    bool checkBox = false;
};

struct TCodeTableSpec {
    const char* name;          // object name of the dialog
    const char* title;         // the title line
    const char* provider;
    const char* keyField;
    const char* order;         // order of the load
    const char* fixedWhere;    // "" for none
    const char* sortField;     // client sort ("" none)
    QList<TCodeTableColumn> columns;
    const char* codeField;     // zero-filled code of a new row ("" none)
    int codeWidth;
    bool temporaryKey;         // a new row's key is -(rows + 1)
    bool keyTakenAtOnce;       // a new row takes its server id at once
    QList<QPair<const char*, platform::Variant>> defaults;
    const char* resultField;
    bool resultOfLastRow;      // "保存" moves to the last row first
    bool appendPastLastRow;    // Down on the last row adds a row
    bool deleteButton;         // the navigator's delete button
    bool deleting;             // rows may be deleted at all
    int width, height;         // client area
    // The code of a new row follows the highest numeric code of the rows
    // (not their count), so a deleted row's code is never proposed twice.
    bool codeAfterHighest = false;
};

class TCodeTableForm : public TDefDialogForm {
    Q_OBJECT
public:
    TCodeTableForm(const TCodeTableSpec& spec, QWidget* parent = nullptr);

    const TCodeTableSpec& Spec() const { return m_spec; }

    QLabel* lbTitle = nullptr;
    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::Grid* grdData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    TQXBitBtn* btnFirst = nullptr;
    TQXBitBtn* btnPrior = nullptr;
    TQXBitBtn* btnNext = nullptr;
    TQXBitBtn* btnLast = nullptr;
    TQXBitBtn* btnInsert = nullptr;
    TQXBitBtn* btnDelete = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

    // A new row with the dialog's defaults, posted and put back into edit.
    void NewRow();
    // "保存": saves every change (failures raised), then Accepted with
    // ResultValue, or mrCancel on an empty table.
    void SaveAndClose();
    // "保存" as the button does it: a failure is shown and the dialog stays open.
    void btnOkClick();

    // The code of a new row after rows rows: rows + 1 zero-filled to width.
    static QString ZeroFilledCode(int rows, int width);
    // The highest code of the rows that reads as a whole number (0 when none).
    int HighestNumericCode() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // After every open of the rows (field events of the descendants).
    virtual void RowsOpened() {}

private:
    TCodeTableSpec m_spec;
};

// The dialogs of the family (TDefPayTermForm below adds its own behaviour).
class TDefEnterpriseKindForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TDefEnterpriseKindForm(QWidget* parent = nullptr);
};

class TDefDealInCaseForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TDefDealInCaseForm(QWidget* parent = nullptr);
};

class TDefIndustryForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TDefIndustryForm(QWidget* parent = nullptr);
};

class TDefBizTermForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TDefBizTermForm(QWidget* parent = nullptr);
};

class TDefProjectForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TDefProjectForm(QWidget* parent = nullptr);
};

class TDefCustGroupForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TDefCustGroupForm(QWidget* parent = nullptr);
};

class TDefTrnspCodeForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TDefTrnspCodeForm(QWidget* parent = nullptr);
};

class TDefPayMethodForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TDefPayMethodForm(QWidget* parent = nullptr);
};

class TDefSalDCForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TDefSalDCForm(QWidget* parent = nullptr);
};

class TDefSalSAForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TDefSalSAForm(QWidget* parent = nullptr);
};

class TDefSuppGroupForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TDefSuppGroupForm(QWidget* parent = nullptr);
};

// The sites (T0100015 through QX_DMPlant): the code is typed, required and
// never numbered; a blank new row may stand until the save.
class TDefPlantForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TDefPlantForm(QWidget* parent = nullptr);
    // Refuses a row without a code ("场所代码不能为空。") before anything is sent.
    void Save() override;
};

// The payment terms: the rule list, the description rebuilt on every change
// of the rule, the limits or the percentages, and the day display texts.
class TDefPayTermForm : public TCodeTableForm {
    Q_OBJECT
public:
    explicit TDefPayTermForm(QWidget* parent = nullptr);

    platform::ClientDataSet* cdsPayTermCase = nullptr;

protected:
    void RowsOpened() override;

private:
    bool m_rebuilding = false;
};
