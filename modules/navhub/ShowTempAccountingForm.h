#pragma once
// The template viewer: the accounts of an industry chart template, one tab
// per account type (the first eight) beside "全部(&0)". It queries nothing
// and saves nothing: the caller hands it the accounts and the types as
// data packets (the rows of QX_BMListAccounting and QX_DMAccttype).
//
// Use (the set-up wizard):
//   auto* f = TQXCustomForm::Create<TShowTempAccountingForm>(owner);
//   f->SetData(accountsPacket, typesPacket);
//   f->exec();   // "返回" closes it

#include "framework/QXDialogForms.h"
#include "platform/data/DataPacket.h"

class QTabBar;
class TQXBitBtn;

namespace platform::ui {
class GridStyle;
class GridView;
} // namespace platform::ui

class TShowTempAccountingForm : public TDocFindForm {
    Q_OBJECT
public:
    explicit TShowTempAccountingForm(QWidget* parent = nullptr);
    ~TShowTempAccountingForm() override;

    platform::ClientDataSet* cdsAccount = nullptr;
    platform::ClientDataSet* cdsAccttype = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QTabBar* tabTypes = nullptr;
    TQXBitBtn* btnReturn = nullptr;

    void SetData(const platform::DataPacket& accounts, const platform::DataPacket& types);
    // The tab shown (0: all) and a click on tab n (0 to 8).
    int CurrentTab() const { return m_tab; }
    void ChooseTab(int tab);

    // The cell texts and the text colour of a row (null: the default).
    static QString NameText(const QString& name, int levels);
    static QString DirectionText(const QString& dc);
    static QColor RowColor(bool isNode, bool isControl, int levels);

    // Ignores the condition fields: the rows are the caller's.
    void LoadData(bool reload) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildTabs();
    void HookTexts();

    int m_tab = 0;
    bool m_nameWidened = false;   // "科目名称" has taken "科目全称"'s width
    QList<int> m_tabTypes;   // AcctType of tab 1, 2, …
    platform::ui::GridStyle* m_rowStyle = nullptr;
};
