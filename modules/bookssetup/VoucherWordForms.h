#pragma once
// Voucher words (凭证字): the list TFinVoucherCaBForm (module "F008", object
// type 2008, QX_DMPZZ), the word editor TDefPzzMForm and the next-number
// editor TDefDocNumNextNumMForm.
//
// A word is a number class of GL vouchers (2101); the same class of voucher
// templates (2102) numbers its templates. The word's text and first number
// live in its two numbering definitions (T0000030 through QX_DMDocNum), its
// voucher name, account rules and print template in T0210010 (QX_DMPZZ).
// The editor saves definitions and word in one server transaction. Words
// are never deleted.
//
// Counters: changing the first number moves a definition's own NextNum
// only while it still equals the old first number (no number issued); the
// per-bucket counters (T0000031, QX_DMDocNumNext) change only in the
// next-number editor, whose update compares the old NextNum: a counter the
// server moved meanwhile refuses the save, and a number below the stored
// one is asked for first (it repeats voucher numbers).

#include "framework/QXDialogForms.h"
#include "modules/bookssetup/SetupListForm.h"

#include <QHash>

#include <functional>

class QCheckBox;
class QLabel;
class TSelAccountingForm;

namespace platform::ui {
class ButtonEdit;
class GridView;
class LookupComboBox;
class TextEdit;
class CustomEdit;
} // namespace platform::ui

class TDefPzzMForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TDefPzzMForm(QWidget* parent = nullptr);
    ~TDefPzzMForm() override;

    // The rule fields, in the editor's order.
    static const QStringList& RuleFields();
    // "[N:" + n × "X" + "]"; n below 1 counts as 1.
    static QString NumberFormat(int length);

    // Opens the word of number class numCa (-1: a new one): print templates,
    // voucher-number length, the word row; the title follows.
    void Start(int numCa);
    // The rule pick: the chosen leaf account's code appended to the rule.
    void PickRule(const QString& field);
    // "保存": false when a check refused or the server failed (message shown).
    bool Save();

    QString Title() const;
    int NumberLength() const { return m_numLength; }
    QCheckBox* AddNext() const { return m_addNext; }
    platform::ClientDataSet *cdsPzz, *cdsDocNum, *cdsTemplates, *cdsShow;
    // Test hook: runs the account picker in place of its modal showing.
    std::function<int(TSelAccountingForm& picker)> RunPicker;

private:
    QWidget* Box(const QString& field) const;
    void Fail(const QString& field, const QString& text);

    QLabel* m_title = nullptr;
    QCheckBox* m_addNext = nullptr;
    QHash<QString, platform::ui::CustomEdit*> m_boxes;
    platform::ui::LookupComboBox* m_template = nullptr;
    TSelAccountingForm* m_picker = nullptr;
    int m_numLength = 1;
};

class TDefDocNumNextNumMForm : public TEditDialogForm {
    Q_OBJECT
public:
    explicit TDefDocNumNextNumMForm(QWidget* parent = nullptr);

    // The bucket as shown: "全部（不按日期计数）", "2013年第12期", a day with
    // the locale's date separator, other texts as they are.
    static QString BucketText(const QString& dateStr);

    // The definition whose counters are edited; its row is the header.
    void SetDefinition(platform::ClientDataSet* definition);
    void SetTitle(const QString& text);
    // Reopens the buckets of the definition.
    void Start();
    // "保存": false when refused, declined or failed (message shown).
    bool Save();

    platform::ClientDataSet* cdsNext = nullptr;
    platform::ui::GridView* View() const { return m_view; }

private:
    void AttachTexts();

    platform::ClientDataSet* m_definition = nullptr;
    int m_objType = 0;
    int m_numCa = 0;
    QHash<QString, int> m_loaded;
    QLabel* m_title = nullptr;
    QLabel* m_word = nullptr;
    QLabel* m_first = nullptr;
    QLabel* m_format = nullptr;
    platform::ui::GridView* m_view = nullptr;
};

class TFinVoucherCaBForm : public TSetupListBForm {
    Q_OBJECT
public:
    TFinVoucherCaBForm();

    // "添加", "修改" and "凭证号".
    void AddWord();
    void EditWord();
    void EditNextNumbers();

    // Hooks for tests: run in place of the editors' modal showing.
    std::function<int(TDefPzzMForm&)> RunEditor;
    std::function<int(TDefDocNumNextNumMForm&)> RunNextNumEditor;

protected:
    void Titles() override;
    void States() override;

private:
    void OpenEditor(int numCa, bool addNext);
};
