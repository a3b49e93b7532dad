#pragma once
// TInvFindForm: the finder of the stock bills, one dialog for every member
// of its table (by object type): the other stock issue TInvOutFindForm
// (" 仓库出库单"), the issues to customers and suppliers TInvCustOutFindForm
// and TInvSuppOutFindForm, the other stock receipt TInvIntoFindForm
// (" 仓库入库单") and the receipts from suppliers and customers
// TInvSuppIntoFindForm and TInvCustIntoFindForm. It is used by the bill
// module's find and by the toolbar's "list for" commands (which hand it a
// search condition first). It lists the bills of the member's provider,
// newest first, keyed by DocEntry; OK hands back the chosen bill's
// DocEntry (KeyValue), and with an empty list closes as Cancel.
//
// The search box: a text gives the condition that SourceName, WHName,
// DocNum, StatusDesc or Remark contains it (each text a quoted literal with
// its quotes doubled); an empty text clears the search condition. The
// partner members list closed bills only once a search replaced their
// first condition "DocStatus <> 'CL'".

#include "documents/dialogs/KeyFindForm.h"

#include <vector>

class TInvFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    // A member of the finder family.
    struct Column {
        const char* field;
        QString caption;
        int width;
        bool visible;
    };
    struct Member {
        int objType;
        QString objectName;
        QString title;
        QString provider;
        QString order;
        QString initialWhere;   // the search condition before the first search
        std::vector<Column> columns;
        // The window caption (empty: the title) and the search fields (empty:
        // SourceName, WHName, DocNum, StatusDesc, Remark containing the text).
        QString caption = QString();
        QList<TSelListForm::SearchField> search = {};
    };
    // The member of an object type; a type without one throws.
    static const Member& MemberOf(int objType);
    // The finder of an object type (the member's class).
    static TDocFindForm* CreateFor(int objType, QWidget* parent);

    // The search condition of a typed text; empty for an empty text.
    static QString SearchCondition(const QString& text);

    int ObjType() const { return m_objType; }

protected:
    TInvFindForm(int objType, QWidget* parent);

private:
    static KeyFinderKind KindOf(const Member& member);
    int m_objType;
};

// The members, each the finder of its object type.
class TInvOutFindForm : public TInvFindForm {
    Q_OBJECT
public:
    explicit TInvOutFindForm(QWidget* parent = nullptr) : TInvFindForm(3521, parent) {}
};
class TInvCustOutFindForm : public TInvFindForm {
    Q_OBJECT
public:
    explicit TInvCustOutFindForm(QWidget* parent = nullptr) : TInvFindForm(3522, parent) {}
};
class TInvSuppOutFindForm : public TInvFindForm {
    Q_OBJECT
public:
    explicit TInvSuppOutFindForm(QWidget* parent = nullptr) : TInvFindForm(3523, parent) {}
};
// The opening stock's finder (" 初始库存量", QX_InitDocInto).
class TInitIntoFindForm : public TInvFindForm {
    Q_OBJECT
public:
    explicit TInitIntoFindForm(QWidget* parent = nullptr) : TInvFindForm(3509, parent) {}
};
class TInvIntoFindForm : public TInvFindForm {
    Q_OBJECT
public:
    explicit TInvIntoFindForm(QWidget* parent = nullptr) : TInvFindForm(3511, parent) {}
};
class TInvSuppIntoFindForm : public TInvFindForm {
    Q_OBJECT
public:
    explicit TInvSuppIntoFindForm(QWidget* parent = nullptr) : TInvFindForm(3512, parent) {}
};
class TInvCustIntoFindForm : public TInvFindForm {
    Q_OBJECT
public:
    explicit TInvCustIntoFindForm(QWidget* parent = nullptr) : TInvFindForm(3513, parent) {}
};
// The production bills' finders (the data module TProdBillDM).
class TProductIntoFindForm : public TInvFindForm {
    Q_OBJECT
public:
    explicit TProductIntoFindForm(QWidget* parent = nullptr) : TInvFindForm(3517, parent) {}
};
class TLineUseFindForm : public TInvFindForm {
    Q_OBJECT
public:
    explicit TLineUseFindForm(QWidget* parent = nullptr) : TInvFindForm(3526, parent) {}
};
class TLineReturnFindForm : public TInvFindForm {
    Q_OBJECT
public:
    explicit TLineReturnFindForm(QWidget* parent = nullptr) : TInvFindForm(3516, parent) {}
};
// The stock transfer's finder (" 库存转储单", QX_INVDocMovement): a typed
// text matches DeptName or WHName containing it, DocNum equal to it, or
// StatusDesc or Remark containing it.
class TInvMovementFindFrom : public TInvFindForm {
    Q_OBJECT
public:
    explicit TInvMovementFindFrom(QWidget* parent = nullptr) : TInvFindForm(3503, parent) {}
};
// The stock count's finder (" 库存盘点单", QX_INVDocStockCheck): a typed
// text matches DeptName, WHName, DocNum, StatusDesc or Remark containing it.
class TInvStockCheckFindFrom : public TInvFindForm {
    Q_OBJECT
public:
    explicit TInvStockCheckFindFrom(QWidget* parent = nullptr) : TInvFindForm(3504, parent) {}
};
