#pragma once
// TKeyFindForm: a finder of documents by their DocEntry over its list
// cdsData (grid view tvData, search box edValue). Showing clears the chosen
// value, loads the list and focuses the grid; the search box's text gives
// the search condition (SearchFor) that replaces WhereText, and the list
// loads again (nothing when text and condition are both empty; an empty
// text clears the condition, so closed and cancelled documents are listed
// from then on); OK closes an empty list with Cancel, else KeyValue := the
// row's DocEntry and OK; a double-click on a non-empty list is OK.
//
// A family of finders is one KeyFinderKind per document: its dialog name,
// window caption, title, provider, starting condition and order, columns
// and search fields; the finder built on a kind makes its dialog from it
// (title strip with the search box, the list, "查找..." for the filter
// dialog, OK and "取消").

#include "framework/QXDialogForms.h"
#include "framework/common/pickers/SelListForm.h"

#include <vector>

class QLabel;
class QLineEdit;
class TQXBitBtn;

struct KeyFinderColumn {
    const char* field;
    QString caption;
    int width;
    bool visible;
};

struct KeyFinderKind {
    QString objectName;
    QString caption;          // the window caption; empty: the title
    QString title;            // the bold strip above the list
    QString provider;
    QString where;            // the search condition before the first search
    QString order = QStringLiteral("DocDate DESC, DocEntry DESC");
    QString searchLabel = QStringLiteral("查找(&B) - ");
    QString okCaption = QStringLiteral("选择");
    std::vector<KeyFinderColumn> columns;
    QList<TSelListForm::SearchField> search;
    // Amount columns shown in their row's currency format (FormatStr).
    QStringList rowFormatted;
    // Fixed display formats of columns (field, format).
    QList<QPair<QString, QString>> formats;
};

class TKeyFindForm : public TDocFindForm {
    Q_OBJECT
public:
    explicit TKeyFindForm(QWidget* parent = nullptr) : TDocFindForm(parent) {}
    // The finder of the kind (a copy is kept).
    TKeyFindForm(const KeyFinderKind& kind, QWidget* parent);

    void Search();
    void Choose();
    // The kind's search condition for a text (empty for an empty text).
    static QString SearchCondition(const KeyFinderKind& kind, const QString& text);

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    QLineEdit* edValue = nullptr;
    QLabel* lbTitle = nullptr;
    TQXBitBtn* btnFind = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

protected:
    // The search box edValue (width 200) after its label in row; Enter
    // runs Search, a failure is shown.
    void AddSearchBox(class QHBoxLayout* row, const QString& label);
    // The search condition of a typed text; empty for an empty text. The
    // kind's search fields unless a finder has its own.
    virtual QString SearchFor(const QString& text) const;
    void showEvent(QShowEvent* event) override;

private:
    KeyFinderKind m_kind;
    bool m_hasKind = false;
};
