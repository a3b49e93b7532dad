#pragma once
// TPurTakeOverDM: the data module of the purchase documents whose lines are
// taken over from a supplier's earlier documents of the site — the
// receipt, the invoice, the return and the credit note — on the purchase
// document module. Each member names its object type, its providers, the
// word of its pickers' titles, its pickers and its take-over rules; this
// layer makes the pickers on first use (and frees them), runs the
// take-over, gives every new header ImmStocks from the purchase option and
// runs the member's before-apply step (with the server's document hooks
// on) ahead of every save. None of them is cancelled, restored or closed.

#include "controls/forms/QXFrame.h"
#include "documents/purchase/PurEntryDM.h"

#include <functional>

#include <QPointer>

class TSelRefDocForm;
class TSelRefItForm;

class TPurTakeOverDM : public TPurEntryDM {
public:
    // The providers QX_PURDoc<name> (header and navigation), <name>It
    // (first opened on "WHERE DocEntry = 1") and <name>Expns; `word` names
    // the documents in the pickers' titles ("收货": " 待收货处理源凭证",
    // "待收货处理源凭证行", " 需拷贝的收货源凭证", "需要拷贝的收货处理行").
    TPurTakeOverDM(QObject* owner, int objType, const char* name, const QString& word);
    ~TPurTakeOverDM() override;

    void CancelDocument() override {}
    void RestoreDocument() override {}
    void CloseDocument() override {}

    // cdsEntry's before-apply, the member's step (it starts with
    // ApprovingSave, which turns the server's hooks on).
    virtual void cdsEntryBeforeApplyUpdates() = 0;
    bool BeforeApplyRunsAhead() const override { return true; }

    // "选择待…" (copyMode false) and "复制" (true): the purchase take-over
    // (TPurEntryDM::RunSupplierSources) through the member's pickers with
    // its rules (SourceRules). Answers whether the line picker was
    // confirmed.
    bool PickSourceLines(bool copyMode);

    // The member's pickers, made on first use (the line picker with the
    // line grid's looks).
    TSelRefDocForm* DocPicker();
    TSelRefItForm* LinePicker();

protected:
    // The member's picker classes, made on the pickers' parent.
    template <class Docs, class Lines>
    void UsePickers()
    {
        m_newDocPicker = [](QWidget* parent) -> TSelRefDocForm* { return TQXCustomForm::Create<Docs>(parent); };
        m_newLinePicker = [](QWidget* parent) -> TSelRefItForm* { return TQXCustomForm::Create<Lines>(parent); };
    }
    // What the member's take-over does beyond the shared steps.
    virtual TakeOverRules SourceRules() = 0;
    // The purchase defaults, then ImmStocks from the purchase option
    // ImmStocks.
    void EntryAfterInsert() override;
    // Turns the server's document hooks on and answers whether this save
    // approves: state not yet 3, a header row, DocStatus "AC".
    bool ApprovingSave();

private:
    QString m_word;
    std::function<TSelRefDocForm*(QWidget*)> m_newDocPicker;
    std::function<TSelRefItForm*(QWidget*)> m_newLinePicker;
    QPointer<TSelRefDocForm> m_docPicker;
    QPointer<TSelRefItForm> m_linePicker;
};
