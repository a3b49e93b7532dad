#pragma once
// TInitReceivableImportForm ("导入", " 以往未清应收导入"): opening
// receivables read from the first worksheet of an .xls or .xlsx workbook
// (platform/workbook), shown in a grid where they are checked and
// corrected; "导入期初" checks every row and closes with OK, and the data
// module then writes one document per row, all in one server transaction.
//
// Worksheet headers are the grid's captions (trimmed, case-blind, any
// order; other columns are ignored): "开票日期", "客户代码", "客户名称",
// "应收帐户代码", "应收帐户名称", "货币" (a code or a name), "金额",
// "金额(本位币)" (the local total, optional), "销售部门", "销售员",
// "备注", "项目", "客户参考单号".

#include "framework/QXDialogForms.h"

#include <QHash>
#include <QString>

class QLabel;
class QLineEdit;
class TQXBitBtn;
namespace platform::ui {
class GridView;
}

class TInitReceivableImportForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TInitReceivableImportForm(QWidget* parent = nullptr);
    ~TInitReceivableImportForm() override;

    // The rows: the worksheet's fields and what the check completes
    // (CustomerID, DocAcctID, SOCode, SpID, Project, PayTerm, ...); each
    // row's DocEntry is minus its position.
    platform::ClientDataSet* cdsData = nullptr;

    // Reads the workbook into the rows (replacing them) and checks each;
    // a failing row stays as far as it was completed. Throws the reading
    // failure with its text; answers the row count.
    int LoadWorkbook(const QString& path);
    // Checks and completes the current row; throws its message.
    void CheckRow();
    // Every row from the first (stops on the first failure, which it
    // throws with the row's number).
    void CheckAll();
    // The rows' count, shown under the grid.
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
    struct Caption {
        const char* field;
        QString caption;
    };
    static const QList<Caption>& Captions();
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
    List m_currencies, m_customers, m_accounts, m_offices, m_salespersons, m_projects, m_terms;
    bool m_listsOpen = false;
    bool m_checkOnPost = false;
    void OpenList(List& list, const char* provider, const char* key, const char* name,
                  const QString& condition = QString());
    static bool Find(List& list, const QString& text, bool byName);
};
