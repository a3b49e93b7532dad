#pragma once
// TSetupListBForm: the one list design of the finance set-up's registers
// (voucher words, banks, bank accounts, accountants, cashiers). A toolbar
// with the four arrows and the list's commands, a grid of fixed columns
// over one provider, the button states refreshed when the focused row
// changes (at once on the first move, then after 200 ms without a further
// move), a double click acting as "修改" while that button is enabled. The
// lists name their differences: provider, key, columns, commands and which
// access levels may change rows. Nothing is ever deleted from these lists.

#include "framework/QXBrowseForm.h"
#include "platform/ui/GridColumns.h"

#include <functional>
#include <span>
#include <vector>

class QLabel;
class QTimer;
class QToolButton;

class TSetupListBForm : public TChildBrowseForm {
    Q_OBJECT
public:
    struct Command {
        const char* text;
        const char* name;
        const char* hint;
        std::function<void()> action;
    };

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;
    // The shell's sort and find do nothing: the lists are read whole.
    void SortBy() override {}
    void Find() override {}

    // Reopens the list and focuses key (the previous row when no row has it).
    void Reload(const platform::Variant& key = platform::Variant::Null());
    // The arrows and the commands' states; lists add their own in States().
    void UpdateState();
    QToolButton* Button(const char* name) const;
    QWidget* Arrow(const char* name) const;
    QLabel* EmptyBar() const { return m_emptyBar; }
    platform::Variant FocusedKey() const;
    bool HasRows() const;
    // The access levels that may add and change rows (1 only, or 1 and 2).
    bool CanChange() const;

    platform::ClientDataSet* cdsData = nullptr;
    QTimer* Timer = nullptr;

protected:
    TSetupListBForm(const QString& objectName, const QString& caption, int objType, const QString& provider,
                    const QString& keyField, std::span<const platform::ui::ColumnSpec> columns,
                    const std::vector<Command>& commands, const QString& emptyText);
    ~TSetupListBForm() override;

    // The list's own button states after the common ones.
    virtual void States() {}
    // Title and sub-title of the module.
    virtual void Titles() = 0;
    // Whether access level 2 (draft) may add and change too.
    bool DraftMayChange = false;
    // The flag a toggle flips ("BKIsStop", "Frozen"...): see Toggle.
    // Flips a boolean field of the focused row after the question, applies
    // the list in a server transaction; on failure the row goes back, the
    // message is shown. With extra the caller sets more fields of the row.
    bool Toggle(const QString& field, const QString& question,
                const std::function<void(platform::ClientDataSet&, bool)>& extra = {});
    // Shows the no-data hint while the list is empty.
    void UpdateEmptyBar();

    int m_objType = 0;
    QString m_keyField;

private:
    QLabel* m_emptyBar = nullptr;
    bool m_reloading = false;
};
