#pragma once
// The entry dialog of item sources (" 供应商存货：维护" / " 客户存货：维护"):
// every row of one party in an editable grid. A party is chosen by its
// typed code (the newest party whose code begins with it); an item by its
// typed code, description, bar code, search key or alternate code (one
// match fills the row, none is refused, two or more leave the choice to
// the item picker; an item at several sites is one match); the party
// code's and the item cell's buttons open the side's pickers. Property
// cells take a value of the property's list (or of its check-item class
// when the account set binds the property to one), refused when the item
// marks the property as checked. "保存" renumbers
// PartIndex per item in (PartCode, PartIndex) order, gives new rows ids
// of the side's entity class and sends everything in one transaction.

#include "framework/QXDialogForms.h"
#include "modules/originsbook/SourceSide.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TSelCustPartGForm;
class TSelPartnerForm;
class TSelTradePartForm;

namespace platform::ui {
class ButtonEdit;
class GridView;
}

class TSourceEntryForm : public TChildDialogForm {
    Q_OBJECT
public:
    TSourceEntryForm(const originsbook::SourceSide& side, QWidget* parent);
    ~TSourceEntryForm() override;

    // Set by the list before each showing: the list's rows, the focused
    // row (-1: a new one) and its party (0: none yet).
    platform::ClientDataSet* ListData = nullptr;
    int SourceID = -1;
    int PartyID = 0;
    QString PartyCode;
    QString PartyName;

    // The showing: the party's rows, the passed row or a new one.
    void ShowRows();
    // The party by its typed code; no match changes nothing.
    void PartyTyped(const QString& code);
    // The party code's button: the side's party picker.
    void PickParty();
    // The item of the focused row by its typed text; raises when refused.
    void ItemTyped(const QString& text);
    // The item code cell's button: the side's item picker.
    void PickItem();
    // Property cell i of the focused row; raises when refused.
    void PropertyTyped(int index, const QString& text);
    // The property cell's button: the property's value picker, or the
    // check-item picker of its class.
    void PickProperty(int index);
    // The check-item class the account set binds property i to (0: none).
    static int CheckClassOf(int index);
    // The navigation buttons; moving to the first row checks the row.
    void MoveTo(int where);
    // The row check: raises with the missing party's or item's text.
    void CheckRow();
    void NewRow();
    void DeleteRow();
    // "批录存货" (customers): new rows for the items marked in the
    // customer's item-set picker, with the property values given there.
    void BatchEntry();
    TSelCustPartGForm& GroupPicker();
    // "保存": in browse mode only closes.
    void SaveRows();

    const originsbook::SourceSide& Side() const { return m_side; }
    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsPublic = nullptr;
    platform::ClientDataSet* cdsPartInfo = nullptr;   // the chosen item's checks and fixed columns
    platform::ui::ButtonEdit* edPartyCode = nullptr;
    QLineEdit* edPartyName = nullptr;
    QToolButton* sbNew = nullptr;
    QToolButton* sbDelete = nullptr;
    QToolButton* btnBatch = nullptr;   // customers only
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    platform::ui::GridView* View() const { return m_view; }
    // The side's item and party pickers, made on first use.
    TSelTradePartForm& ItemPicker();
    TSelPartnerForm& PartyPicker();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LockParty();
    void SetUpColumns();
    void TakeItem(int partID);
    QString ColumnCaption(const QString& field) const;
    void FillFromItem(const platform::ClientDataSet& item);
    void BindFields();
    bool Browsing() const { return EditMode() == emBrowse; }
    const originsbook::SourceSide& m_side;
    platform::ui::GridView* m_view = nullptr;
    bool m_loading = false;
    bool m_columnsReady = false;
    int m_nextTemporary = -1;
    bool m_deletedRows = false;   // a saved row deleted since the showing
    std::unique_ptr<TSelTradePartForm> m_itemPicker;
    std::unique_ptr<TSelPartnerForm> m_partyPicker;
    std::unique_ptr<TSelCustPartGForm> m_groupPicker;
};

class TSuppSourceEForm : public TSourceEntryForm {
    Q_OBJECT
public:
    explicit TSuppSourceEForm(QWidget* parent = nullptr);
};

class TCustSourceEForm : public TSourceEntryForm {
    Q_OBJECT
public:
    explicit TCustSourceEForm(QWidget* parent = nullptr);
};
