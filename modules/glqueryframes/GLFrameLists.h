#pragma once
// The condition record and the lists the GL query frames share: they pick
// accounts from the chart, a currency from the currency list, periods from
// the posting periods, and the general-ledger frame and the trial balance's
// frame keep the same condition record (the trial balance's stops before
// BeginYear, which it does not write). One set of helpers for every frame:
// the account-range base (GLAccountRangeFrame.h), the trial balance's and
// the account summary's frames.
//
// Lists: the chart QX_BMListAccounting read with "WHERE 1 = 1 ORDER BY
// AcctType,LevelCode", the currencies QX_BMListCurrency with "ALLCUR"
// "(综合本位币)" put first when they are opened, the posting periods
// QX_FINPostingPeriods first read with "WHERE -1=1", and the four display
// styles "金额式", "外币金额式", "数量金额式", "数量外币式" (codes "1" to "4").

#include "modules/glqueryframes/GLFramePeriods.h"

#include <QList>
#include <QString>

class QWidget;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class EditStyle;
class LookupComboBox;
} // namespace platform::ui

namespace glqueryframes {

class AccountPopup;

// The record's fields in their order; BeginYear is the last one.
extern const RecordField GLRecordFields[35];

// Recreates record empty with those fields (without BeginYear unless
// beginYear); the caller appends the row.
void CreateGLRecord(platform::ClientDataSet& record, bool beginYear);

// The record of the frames over period ranges without account names (the
// multi-column detailed ledger's and the statements'), in its order:
// DataType … CurrCode, CurrName (when currName), OnlyIsNode … ACItemFormat;
// each frame appends its own fields.
QList<RecordField> RangeRecordFields(bool currName);

// The three lists, made on their providers and not yet opened (the frame
// deletes them).
platform::ClientDataSet* NewAccountList();
platform::ClientDataSet* NewCurrencyList();
platform::ClientDataSet* NewPeriodList();

// The display styles, written anew into styles.
void FillShowStyles(platform::ClientDataSet& styles);

// Opens the currencies ("ALLCUR" first) on the shell's connection where
// they are not open yet.
void OpenCurrencies(platform::ClientDataSet& currencies);

// Opens the chart (shown in the popup's grid) and the currencies ("ALLCUR"
// first) on the shell's connection where they are not open yet.
void OpenAccountsAndCurrencies(platform::ClientDataSet& accounts, AccountPopup& popup, platform::ClientDataSet& currencies);

// The currency editor over the list (the key CurrCode shown as CurrName,
// no list header) and the display-style editor (hidden).
platform::ui::LookupComboBox* CurrencyEdit(QWidget* parent, platform::ClientDataSet* currencies, platform::ui::EditStyle* style);
platform::ui::LookupComboBox* ShowStyleEdit(QWidget* parent, platform::ClientDataSet* styles);

// Whether the record holds an account in idField that the (filtered)
// chart does not list; the chart's cursor moves to it when listed.
bool Unlisted(const platform::ClientDataSet& where, platform::ClientDataSet& accounts, const char* idField);

// Moves the chart's cursor to the account with the typed code; throws
// platform::Error("输入科目代码无效。") when the (filtered) chart lists none.
void LocateTypedAccount(platform::ClientDataSet& accounts, const QString& code);

} // namespace glqueryframes
