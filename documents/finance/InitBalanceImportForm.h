#pragma once
// TInitBalanceImportForm ("导入"): the opening partner balances read from
// the first worksheet of an .xls or .xlsx workbook (platform/workbook),
// one engine for the opening receivables and payables; shown in a grid
// where they are checked and corrected; "导入期初" checks every row and
// closes with OK, and the data module (TInitBalanceDM) then writes one
// document per row, all in one server transaction.
//
// Worksheet headers are the side's captions (trimmed, case-blind, any
// order; other columns are ignored); "货币" takes a code or a name. The row
// check runs in order: date, amount not 0, currency, partner code, the
// partner by code with its exact name, the account (a leaf with the
// side's check item) by code with its name or full name, then the side's
// look-ups by name (department or office, buyer or salesperson) and the
// project, each only when given; the first failure is the row's message.

#include "framework/QXDialogForms.h"

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class TQXBitBtn;
namespace platform::ui {
class GridView;
}

struct InitBalanceImportSide {
    struct Caption {
        const char* field;
        const char16_t* caption;
    };
    // A look-up by name of a row's field (given only): its list, the
    // list's key and name fields, the refusal, and what the row takes from
    // the found list row (row field, list field).
    struct Lookup {
        const char* field;
        const char* provider;
        const char* key;
        const char* name;
        const char16_t* invalid;
        std::vector<std::pair<const char*, const char*>> copies;
    };
    const char* objectName;
    const char16_t* title;
    std::vector<Caption> captions;
    // The side's fields of the rows beyond the common ones.
    std::vector<const char*> textFields, longTextFields, idFields;
    // The partner: the list, the row's id, code and name fields, the list's
    // name field.
    const char* partnerProvider;
    const char* partnerID;
    const char* partnerCode;
    const char* partnerName;
    const char* listName;
    const char* checkItem;
    std::vector<Lookup> lookups;
    // The texts: the row checks in order, then the reading's.
    const char16_t* dateInvalid;
    const char16_t* amountMissing;
    const char16_t* partnerMissing;
    const char16_t* partnerInvalid;
    const char16_t* accountInvalid;
    const char16_t* loaded;
    const char16_t* openFailed;
};

class TInitBalanceImportForm : public TChildDialogForm {
    Q_OBJECT
public:
    TInitBalanceImportForm(const InitBalanceImportSide& side, QWidget* parent);
    ~TInitBalanceImportForm() override;

    // The rows: the worksheet's fields and what the check completes; each
    // row's DocEntry is minus its position.
    platform::ClientDataSet* cdsData = nullptr;

    // Reads the workbook into the rows (replacing them) and checks each;
    // a failing row stays as far as it was completed. Throws the reading
    // failure with its text; answers the row count.
    Q_INVOKABLE int LoadWorkbook(const QString& path);
    // Checks and completes the current row; throws its message.
    void CheckRow();
    // Every row from the first (stops on the first failure, which it
    // throws with the row's number).
    void CheckAll();
    int RowCount() const;

    // "第n行：message".
    static QString RowText(int row, const QString& message);

    QLineEdit* edFileName = nullptr;
    TQXBitBtn* btnCheck = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    QLabel* lbCount = nullptr;
    platform::ui::GridView* tvData = nullptr;

private:
    void OpenLists();
    void ChooseFile();
    void CheckAllClicked();
    void OkClicked();

    // The look-up lists, indexed once per read by their key texts.
    struct List {
        platform::ClientDataSet* data = nullptr;
        QHash<QString, int> byKey;   // key text -> record number
        QHash<QString, int> byName;  // second key -> record number
    };
    InitBalanceImportSide m_side;
    List m_currencies, m_partners, m_accounts, m_terms;
    std::vector<List> m_lookups;
    bool m_listsOpen = false;
    bool m_checkOnPost = false;
    void OpenList(List& list, const char* provider, const char* key, const char* name,
                  const QString& condition = QString());
    static bool Find(List& list, const QString& text, bool byName);
};
