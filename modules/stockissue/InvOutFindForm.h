#pragma once
// TInvOutFindForm: the finder of other stock issues (title " 仓库出库单"),
// used by the bill module's find and by the toolbar's "仓库出库" and
// "部门出库" (which hand it a search condition first). It lists the bills of
// QX_INVDocOut, newest first, keyed by DocEntry; OK hands back the chosen
// bill's DocEntry (KeyValue).
//
// The search box: a text gives the condition that SourceName, WHName,
// DocNum, StatusDesc or Remark contains it (each text a quoted literal with
// its quotes doubled); an empty text clears the search condition.
//
// The finders of the partner stock issues (TInvCustOutFindForm " 销售出仓单",
// TInvSuppOutFindForm " 采购出仓单") are the same dialog on their own
// provider and columns, with closed bills hidden until the first search.

#include "documents/dialogs/KeyFindForm.h"

#include <vector>

struct PartnerOutKind;

class QLabel;
class TQXBitBtn;

class TInvOutFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TInvOutFindForm(QWidget* parent = nullptr);

    // What tells the finders apart.
    struct Column {
        const char* field;
        QString caption;
        int width;
        bool visible;
    };
    struct Config {
        QString objectName;
        QString title;
        QString provider;
        QString initialWhere;   // the search condition before the first search
        std::vector<Column> columns;
    };
    static Config OtherIssue();
    static Config PartnerIssue(const PartnerOutKind& kind);
    // The finder of a partner stock issue.
    static TDocFindForm* CreateFor(const PartnerOutKind& kind, QWidget* parent);

    // The search condition of a typed text; empty for an empty text.
    static QString SearchCondition(const QString& text);

protected:
    TInvOutFindForm(const Config& config, QWidget* parent);

private:
    static KeyFinderKind KindOf(const Config& config);
};

class TInvCustOutFindForm : public TInvOutFindForm {
    Q_OBJECT
public:
    explicit TInvCustOutFindForm(QWidget* parent = nullptr);
};

class TInvSuppOutFindForm : public TInvOutFindForm {
    Q_OBJECT
public:
    explicit TInvSuppOutFindForm(QWidget* parent = nullptr);
};
