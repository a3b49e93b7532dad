#pragma once
// TDraftBookBForm (module "FBCQ", object type 2156, "支票管理"): the cheques
// and unused ranges of all books (QX_FINDocCheck), narrowed by the tree of
// bank accounts, currencies, cheque types and books (cdsBankAccount, shown
// in edCheck) and the query condition (cheques not checked back at first),
// with type subtotals ("小计") and account-currency totals ("合计") kept in
// the client only, colours by status, deleting a cheque taken out and
// printing the selected cheques through PRTB on their book's template.

#include "framework/QXBrowseForm.h"

namespace platform::ui {
class TreePopupEdit;
}

class TDraftBookFindForm;
class TFinBuyCheckBForm;
class TFinUseCheckSForm;
class TFinUseCheckEForm;
class QTimer;
class QToolButton;

class TDraftBookBForm : public TChildBrowseForm {
    Q_OBJECT
public:
    TDraftBookBForm();
    ~TDraftBookBForm() override;

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    void UpdateShellActions() override;
    void AfterLoadData() override;
    void LoadData(bool reload) override;

    // The tree of books from QX_FINDocCheckGroup, the first node current.
    void BuildAccountTree();
    // The condition of the tree node at row (0: "全部银行支票").
    QString NodeCondition(int node) const;
    void ChooseNode(int node);
    void ReloadKeepingRow();
    void UpdateState();
    void DeleteCheque();
    void PrintCheques();
    // "购置支票": the list of bought books; "领用支票": the take-out.
    void BuyBooks();
    void TakeOut();
    // "修改" and a double click: the cheque dialog on the row's cheque.
    void EditCheque();
    TFinUseCheckEForm* ChequeDialog = nullptr;
    // The query dialog; OK takes its condition and summary boxes.
    void Find() override;
    TDraftBookFindForm& QueryDialog();
    TFinBuyCheckBForm* BookList = nullptr;
    TFinUseCheckSForm* TakeOutDialog = nullptr;

    QToolButton* Button(const char* name) const;
    int Level() const { return m_level; }
    // The query's condition and its summary boxes.
    QString QueryCondition = QStringLiteral("DocStatus <> 'CL'");
    bool ShowSubtotals = true;
    bool ShowTotals = true;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsBankAccount = nullptr;
    platform::ClientDataSet* cdsPrintWhere = nullptr;
    platform::ClientDataSet* cdsPrintData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    platform::ui::TreePopupEdit* edCheck = nullptr;
    QTimer* TimerScroll = nullptr;

protected:
    // FormResize: the tree drops down as wide as edCheck less 4 pixels and
    // four fifths of the form's height.
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_level = 0;
    int m_node = 0;
    TDraftBookFindForm* m_query = nullptr;
};
