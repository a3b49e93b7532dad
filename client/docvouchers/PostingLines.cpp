// TDocPosting: the voucher line helpers the rule objects fill their lines
// with (defaults, currency, check items, quantity and price, description),
// the posting-account set of an item and the cost roundings of a line.

#include "client/docvouchers/DocPostingDM.h"

#include "client/OfficeCodes.h"
#include "client/QXListDataDM.h"
#include "client/docvouchers/PostingHandles.h"
#include "client/docvouchers/PostingValues.h"
#include "platform/core/Errors.h"

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using namespace PostingValues;
using namespace PostingHandles;

namespace {

// A rate that a price or an amount may be divided by.
Decimal RateOrFail(const Variant& rate, ClientDataSet& head)
{
    // Every caller divides by the result, so a rate of zero or below stops the posting with the
    // header's DocNum in the message. A rate of 0.5 or 8 passes through unchanged.
    const Decimal value = Decimal::FromVariant(rate);
    if (value.Sign() <= 0)
        throw platform::Error(QStringLiteral("单据 '%1' 的凭证分录汇率必须大于0，记账失败！")
                                  .arg(ValueOf(head, S("DocNum")).ToString()));
    return value;
}

// The values of TDocPosting::AccountRow, by their bit in `read`.
enum AccountRead : std::uint32_t {
    // RCode and RCodeText mark the same account field kept in two shapes, the raw value written
    // into the line and the text used in the description; RName and RNameText pair up the same
    // way. Reading one does not fill the other.
    RId = 1u << 0, RCode = 1u << 1, RName = 1u << 2, RCurr = 1u << 3, RFix = 1u << 4, RDigits = 1u << 5,
    RBank = 1u << 6, RQtyEnter = 1u << 7, RFormat = 1u << 8, RCodeText = 1u << 9, RNameText = 1u << 10
};

// The check items a line takes by its account's format (ACItemFormat), in
// the order of AccountRow::items' bits: the format names item k when it
// contains kItemKeys[k].
constexpr const char16_t* kItemKeys[] = {u"S:", u"PO:", u"C:", u"OG:", u"SO:", u"D:", u"E:", u"W:", u"P:", u"DR"};
// The enumerators are indexes, not masks: KS is 0 and KDR is 9, matching their places in
// kItemKeys. A key added in one list has to go to the same place in the other, or the lines take
// another item's fields.
enum ItemKey : std::uint32_t { KS, KPO, KC, KOG, KSO, KD, KE, KW, KP, KDR };

// The header's values of the voucher's lines (TDocPosting::LineStart), by
// their bit in `read`.
enum HeadRead : std::uint32_t {
    // HCur, HRate and HNum mark values as the header gives them. HLineCur, HLineRate and HLineRef
    // mark the same three after conversion for the voucher line's field, so both shapes are kept
    // side by side.
    HType = 1u << 0, HCur = 1u << 1, HRate = 1u << 2, HDigits = 1u << 3, HNum = 1u << 4, HLineCur = 1u << 5,
    HLineRate = 1u << 6, HLineRef = 1u << 7
};

// The value of `slot`, read by `read` at its first use.
template <class T, class Read>
const T& Once(std::uint32_t& done, std::uint32_t bit, T& slot, Read&& read)
{
    // The bit is set after read() has returned. A read that throws leaves the slot unmarked and is
    // tried again next time, and a read that itself calls Once on the same mask keeps the bits it
    // set.
    if (!(done & bit)) {
        slot = read();
        done |= bit;
    }
    return slot;
}

} // namespace

// Returns the slot store for the account row the chart stands on; it reads no account field
// itself. Callers fill the slots through Once, so an account used by many lines of a posting is
// read and converted once per value. The store follows the cursor of cdsAcct, so the account must
// be located before the call.
TDocPosting::AccountRow& TDocPosting::CurrentAccount()
{
    KeptAccounts& kept = m_keptAccounts;
    const int recNo = m_posting && cdsAcct.Active() ? cdsAcct.RecNo() : -1;
    if (recNo <= 0) {
        // Outside a posting, or without a current row, nothing may be carried over. The one shared
        // row is wiped at each such call, so a reference from an earlier call loses its values too
        // and they are read afresh.
        kept.once = AccountRow{};
        return kept.once;
    }
    // The values read in this posting and the ones before stay while the
    // chart holds the same rows.
    if (kept.contents != cdsAcct.ContentsGeneration()) {
        // Record numbers mean the same accounts only while the contents stay the same. `last`
        // points into the map just cleared, so it has to be dropped with it.
        kept.byRecNo.clear();
        kept.contents = cdsAcct.ContentsGeneration();
        kept.last = nullptr;
    }
    // Lines in a row on the same account skip the map lookup.
    if (kept.last && kept.lastRecNo == recNo)
        return *kept.last;
    kept.last = &kept.byRecNo[recNo];
    kept.lastRecNo = recNo;
    return *kept.last;
}

// Fills the values a new line starts with: the document links, dates, status and the current
// account. The header's share is converted once and reused for later lines; the line number and
// the account are worked out per line. A draft takes the shared values as one block when it can,
// otherwise they are written field by field.
void TDocPosting::InitVoucherLine()
{
    auto& it = m_handles->line.Of(cdsVIt);
    auto& v = m_handles->header.Of(cdsV);
    auto& acct = m_handles->account.Of(cdsAcct);
    auto& head = m_handles->Source(*HeadData);
    // Lines already posted: every row but the one being appended (a draft
    // has no row yet).
    const int posted = cdsVIt.RecordCount() - (Drafting() || cdsVIt.State() == platform::dsInsert ? 0 : 1);
    const auto put = [&](Line field, const Variant& value) { SetLineValue(it[field], value); };
    LineStart& start = m_lineStart;
    // The test compares field layouts and the header's address, not the header's values. A new
    // voucher in the same datasets is noticed only through `valid`, which must be cleared when the
    // header's values change.
    if (!start.valid || start.linesLayout != cdsVIt.FieldsGeneration() ||
        start.headerLayout != cdsV.FieldsGeneration() || start.head != HeadData) {
        // The values of every line of this voucher, converted once (each
        // conversion fails as writing the value into the row would).
        const auto converted = [&](Line field, const Variant& value) { return it[field].Convert(value); };
        start.docEntry = converted(LDocEntry, v[HDocEntry].Value());
        start.memo = converted(LItExplanation, v[HJrnlMemo].Value());
        const Variant docDate = v[HDocDate].Value();
        start.postDate = converted(LPostDate, docDate);
        // The due date is the one header field here that may be absent. Without it the tail gets
        // no entry for it and the line's due date is left alone.
        const Field* due = v.Find(HDueDate);
        start.hasDue = due != nullptr;
        start.dueDate = due ? converted(LDueDate, due->Value()) : Variant::Null();
        start.taxDate = converted(LTaxDate, docDate);
        start.status = converted(LItStatus, Variant(QStringLiteral("1")));
        start.adjustRate = converted(LAdjustRate, Variant(false));
        start.carryForward = converted(LCarryForward, Variant(false));
        start.refEntry = converted(LRefEntry, head[SDocEntry].Value());
        start.refObjType = converted(LRefObjType, head[SObjType].Value());
        start.group = converted(LItGroupIndex, Variant(0));
        start.tailCount = 0;
        // Each tail entry pairs a line field with the member holding its value, so one loop can
        // write them all. The entries are pointers to the fields of cdsVIt, which is why they are
        // tied to that dataset's layout.
        const auto tail = [&](Line field, Variant LineStart::*value) {
            start.tail[start.tailCount++] = {&it[field], value};
        };
        tail(LPostDate, &LineStart::postDate);
        if (start.hasDue)
            tail(LDueDate, &LineStart::dueDate);
        tail(LTaxDate, &LineStart::taxDate);
        tail(LItStatus, &LineStart::status);
        tail(LAdjustRate, &LineStart::adjustRate);
        tail(LCarryForward, &LineStart::carryForward);
        tail(LRefEntry, &LineStart::refEntry);
        tail(LRefObjType, &LineStart::refObjType);
        tail(LItGroupIndex, &LineStart::group);
        // The layouts, the header and `valid` are recorded after all conversions. If one of those
        // throws, the test above fails again at the next line and the values are built anew, not
        // used half filled.
        start.linesLayout = cdsVIt.FieldsGeneration();
        start.headerLayout = cdsV.FieldsGeneration();
        start.head = HeadData;
        // The blocks hold copies of the start values, so they are out of date as soon as those are
        // rebuilt.
        for (LineStart::Block& block : start.blocks)
            block.made = false;
        start.valid = true;
    }
    AccountRow& account = CurrentAccount();
    // The account's values are kept unconverted, since SetLineValue converts them for the line's
    // field at each write.
    const auto accountValues = [&] {
        put(LItAcctID, Once(account.read, RId, account.id, [&] { return acct[AAcctID].Value(); }));
        put(LItAcctCode, Once(account.read, RCode, account.code, [&] { return acct[AAcctCode].Value(); }));
        put(LItAcctName, Once(account.read, RName, account.name, [&] { return acct[AFullName].Value(); }));
    };
    if (Drafting() && TakeStartBlock()) {
        // Line numbers count down from -1. With three lines posted the new one gets -4, whether it
        // is a draft or inserting row (count 3, nothing taken off) or a row already counted (count
        // 4, less 1).
        put(LDocIt, Variant(-(posted + 1)));
        accountValues();
        return;
    }
    const auto same = [&](Line field, const Variant& value) { PutConverted(it[field], value); };
    // These values were converted when the start was built, so they go in by PutConverted and skip
    // a second conversion.
    same(LDocEntry, start.docEntry);
    put(LDocIt, Variant(-(posted + 1)));
    same(LItExplanation, start.memo);
    accountValues();
    for (std::size_t k = 0; k < start.tailCount; ++k) {
        const Variant& value = start.*start.tail[k].second;
        // An empty value is skipped where the draft's line reads empty already, which saves a slot
        // in the draft. Elsewhere the null is written, because it may have to replace something.
        if (!NullChangesNothing(*start.tail[k].first, value))
            PutConverted(*start.tail[k].first, value);
    }
}

// Adds the start values to the draft in one go and returns true, or returns false with the draft
// untouched, and the caller then writes them singly. The block is prepared at its first use for a
// voucher and copied for later lines.
bool TDocPosting::TakeStartBlock()
{
    LineStart& start = m_lineStart;
    // Key drafts and other drafts have a block each, because a key draft drops some fields that
    // the other kind keeps.
    LineStart::Block& block = start.blocks[m_keyDraft == KeyDraft::Key ? 1 : 0];
    if (!block.made) {
        // The start values as the draft takes them from a line that has
        // none of them yet: every field the draft's (a field the draft does
        // not take leaves the block unused), an empty value of the tail left
        // out (the line reads it empty already), a value a key draft drops
        // too.
        // (The block's room is kept from the voucher before.)
        block.all.clear();
        block.fields.clear();
        block.values.clear();
        block.made = true;
        auto& it = m_handles->line.Of(cdsVIt);
        // `evenEmpty` is set for DocEntry and the explanation, which are recorded even when empty.
        // A single field the draft does not take makes the whole block unusable, as the block is
        // copied without looking at its fields again.
        const auto add = [&](Field& field, const Variant& value, bool evenEmpty) {
            if (!DraftTakes(field)) {
                block.usable = false;
                return;
            }
            // `all` also lists the fields whose values are left out, so the check for earlier
            // writes below covers them as well.
            block.all.push_back(field.Index());
            if ((evenEmpty || !value.IsEmpty()) && !KeyDraftDrops(field)) {
                block.fields.push_back(field.Index());
                block.values.push_back(value);
            }
        };
        block.usable = true;
        add(it[LDocEntry], start.docEntry, true);
        add(it[LItExplanation], start.memo, true);
        for (std::size_t k = 0; k < start.tailCount; ++k)
            add(*start.tail[k].first, start.*start.tail[k].second, false);
    }
    if (!block.usable)
        return false;
    LineDraft& draft = m_draft;
    // A slot of 0 or more means the draft already holds a value for that field. Appending a second
    // one would leave two entries for one field, so this is checked before anything is added.
    for (int at : block.all)
        if (draft.slotOf[std::size_t(at)] >= 0)
            return false;
    // One copy of the values and their fields, then their places.
    const int first = int(draft.values.size());
    draft.values.insert(draft.values.end(), block.values.begin(), block.values.end());
    draft.written.insert(draft.written.end(), block.fields.begin(), block.fields.end());
    // slotOf gives a field's place in draft.values. With two values already held, `first` is 2,
    // and the block's fields get the slots 2, 3 and so on. The three containers must grow together
    // for this to hold.
    for (std::size_t k = 0; k < block.fields.size(); ++k)
        draft.slotOf[std::size_t(block.fields[k])] = first + int(k);
    return true;
}

// True when writing the value could be left out: it is empty, the draft takes the field, and the
// line reads empty there now. A field the draft does not take gives false, so its null is still
// written.
bool TDocPosting::NullChangesNothing(const Field& field, const Variant& value) const
{
    if (!value.IsEmpty() || !DraftTakes(field))
        return false;
    // `keep` gives LineValueIn a place for a value it has to read from the row, and so has to
    // outlive the reference returned.
    Variant keep;
    return LineValueIn(&field, keep).IsEmpty();
}

// Shares the RId slot with InitVoucherLine, so whichever asks first reads the id for both within a
// posting.
int TDocPosting::CurrentAccountID()
{
    auto& acct = m_handles->account.Of(cdsAcct);
    AccountRow& account = CurrentAccount();
    return Once(account.read, RId, account.id, [&] { return acct[AAcctID].Value(); }).ToInt();
}

// Settles whether the line may be booked in `cur`. True means the account accepts it and the
// caller writes currency, rate and LineDigits itself. False means the account forces another
// currency and all three are already set here. For an account kept in USD and a `cur` of EUR, the
// line gets USD with the account's FixPrcnt and digits, and the result is false.
bool TDocPosting::CheckAcctCurrency(const QString& cur)
{
    auto& acct = m_handles->account.Of(cdsAcct);
    AccountRow& account = CurrentAccount();
    const QString acctCur = Once(account.read, RCurr, account.curr, [&] { return acct[ACurrCode].AsString(); });
    // ALLCUR accepts any currency; otherwise the account's own currency must match exactly.
    if (acctCur == u"ALLCUR" || cur == acctCur)
        return true;
    const QString sysCur = Var(QStringLiteral("SYSCUR")).ToString();
    if (acctCur == u"SYSCUR" && cur == sysCur)
        return true;
    auto& it = m_handles->line.Of(cdsVIt);
    // The writes below go into the row when there is no draft, and the row must then be in edit
    // state.
    if (!Drafting())
        EnsureEdit(cdsVIt);
    if (acctCur == u"SYSCUR") {
        // An account kept in the home currency only: the line is booked in
        // the home currency at the session's rate.
        SetLineValue(it[LItCur], Variant(sysCur));
        SetLineValue(it[LExchRate], Var(QStringLiteral("CURRATES")));
        LineDigits = Var(QStringLiteral("CURDIGIT")).ToInt();
    } else {
        SetLineValue(it[LItCur], Variant(acctCur));
        SetLineValue(it[LExchRate], Once(account.read, RFix, account.fixPrcnt, [&] { return acct[AFixPrcnt].Value(); }));
        LineDigits = Once(account.read, RDigits, account.digits, [&] { return acct[ADeciDigit].AsInteger(); });
    }
    return false;
}

// Completes a line started by InitVoucherLine from the source row, or from the header when no
// source is given. The order matters: the currency step sets the rate and LineDigits that the
// price is divided by and rounded to, and the description reads back the check items written
// before it. What an account does not ask for, such as payment fields, quantity or items, is not
// written.
void TDocPosting::FillVoucherLine(ClientDataSet* source, bool useDocCur, const Decimal& qty, const Decimal& price)
{
    ClientDataSet& head = *HeadData;
    ClientDataSet& src = source ? *source : head;
    auto& it = m_handles->line.Of(cdsVIt);
    auto& acct = m_handles->account.Of(cdsAcct);
    auto& h = m_handles->Source(head);
    auto& from = &src == &head ? h : m_handles->Source(src, &h);
    // The source's field, else the header's; null when neither has it.
    const auto srcOrHead = [&](Source field) -> const Field* {
        if (const Field* f = from.Find(field))
            return f;
        return h.Find(field);
    };
    // The header's values every line takes: within a posting read once a
    // voucher (LineStart), each at its first use; outside one at every call.
    LineStart& values = m_lineStart;
    // Outside a posting, or when the header or a layout differs from the last call, all read bits
    // are cleared and the values are fetched again on demand. The slots need no clearing, as a
    // slot without its bit is not used.
    if (!m_posting || values.valuesHead != &head || values.valuesHeadLayout != head.FieldsGeneration() ||
        values.valuesLinesLayout != cdsVIt.FieldsGeneration()) {
        values.read = 0;
        values.valuesHead = &head;
        values.valuesHeadLayout = head.FieldsGeneration();
        values.valuesLinesLayout = cdsVIt.FieldsGeneration();
    }
    std::uint32_t& read = values.read;
    const auto headValue = [&](std::uint32_t bit, Variant& slot, Source field) -> const Variant& {
        return Once(read, bit, slot, [&] { return h[field].Value(); });
    };
    // A header value converted as the line's field stores it.
    const auto lineValue = [&](std::uint32_t bit, Variant& slot, Line field, const auto& value) -> const Variant& {
        return Once(read, bit, slot, [&] { return it[field].Convert(value()); });
    };
    // 1. Currency.
    if (!(read & HType)) {
        values.hasType = h.Has(SObjType);
        values.headType = values.hasType ? h[SObjType].AsInteger() : 0;
        read |= HType;
    }
    const int headType = values.headType;
    // The base document's currency applies for header types 2201 to 2400, both ends included, and
    // only when the source row has a BaseType other than 0. With a BaseType of 0 the line falls
    // through to the document's or the row's currency.
    if (values.hasType && from.Has(SBaseCur) && headType >= 2201 && headType <= 2400 && from.Has(SBaseType) &&
        from[SBaseType].AsInteger() != 0) {
        const QString baseCur = from[SBaseCur].AsString();
        // A false result means the account's currency, rate and digits are already in the line,
        // and writing the base currency here would undo them. The other two branches rely on the
        // same rule.
        if (CheckAcctCurrency(baseCur)) {
            SetLineValue(it[LItCur], Variant(baseCur));
            SetLineValue(it[LExchRate], from[SItDocExchRate].Value());
            LineDigits = from[SBDeciDigit].AsInteger();
        }
    } else if (useDocCur || !from.Has(SItCur)) {
        const QString& docCur = Once(read, HCur, values.docCur, [&] { return h[SDocCur].AsString(); });
        if (CheckAcctCurrency(docCur)) {
            // The converted currency and rate serve all lines of the voucher in this branch. In
            // the other two branches they come from the source row and are converted line by line.
            PutConverted(it[LItCur], lineValue(HLineCur, values.lineCur, LItCur, [&] { return Variant(docCur); }));
            PutConverted(it[LExchRate], lineValue(HLineRate, values.lineRate, LExchRate,
                                                  [&] { return headValue(HRate, values.docRate, SDocRate); }));
            LineDigits = Once(read, HDigits, values.docDigits, [&] { return h[SDeciDigit].AsInteger(); });
        }
    } else {
        const QString itCur = from[SItCur].AsString();
        if (CheckAcctCurrency(itCur)) {
            SetLineValue(it[LItCur], Variant(itCur));
            SetLineValue(it[LExchRate], from[SExchRate].Value());
            LineDigits = from[SDeciDigit].AsInteger();
        }
    }
    // 2., 3. Project and reference.
    if (const Field* f = srcOrHead(SProject)) {
        if (const Variant project = f->Value(); !NullChangesNothing(it[LProject], project))
            SetLineValue(it[LProject], project);
    }
    PutConverted(it[LRef1], lineValue(HLineRef, values.lineRef, LRef1, [&] { return headValue(HNum, values.docNum, SDocNum); }));
    // 4. Bank payment fields. (The currency's check above read the row's
    // values through CurrentAccount too: the same row, the same values.)
    AccountRow& account = CurrentAccount();
    if (Once(account.read, RBank, account.bank, [&] { return Flag(acct[AIsBank].Value()); })) {
        // An unassigned value leaves the line's field as it is. The PayID below is looked up in
        // the header alone, and is written whatever it holds.
        const auto take = [&](Line lineField, Source sourceField) {
            if (const Field* f = srcOrHead(sourceField); f && !f->Value().IsUnassigned())
                SetLineValue(it[lineField], f->Value());
        };
        take(LPayMethod, SPayMethod);
        take(LPayNum, SBizNum);
        take(LPayDate, SDocDate);
        if (const Field* payID = h.Find(SPayID))
            SetLineValue(it[LPayID], payID->Value());
    }
    // 5. Quantity and price.
    if (Once(account.read, RQtyEnter, account.qtyEnter, [&] { return Flag(acct[AQtyEnter].Value()); }) && from.Has(SUMCode) && from.Has(SExchRate) && from.Has(SPostPrice) &&
        !qty.IsZero()) {
        // The unit, rate and price fields must be in the source itself; the header does not stand
        // in for them here. A zero quantity leaves unit, quantity and price unwritten.
        SetLineValue(it[LUMCode], from[SUMCode].Value());
        StoreLineAmount(it[LQty], qty);
        // A price of zero counts as not given, and the source's PostPrice takes its place.
        const Decimal basePrice = price.IsZero() ? Exact(from.Find(SPostPrice)) : price;
        // The price is turned from home currency into the line's. A price of 100 at a rate of 8
        // with two digits gives 12.50. The rate is read back from the line, because the account
        // may have replaced the document's rate in step 1.
        Decimal linePrice = Decimal::Divide(basePrice, RateOrFail(LineValue(&it[LExchRate]), head), LineDigits);
        // The price is stored without its sign, so -12.50 becomes 12.50, while the quantity keeps
        // the sign it was passed with.
        if (linePrice.Sign() < 0)
            linePrice = -linePrice;
        StoreLineAmount(it[LPrice], linePrice);
    }
    // 6. Check items.
    if (!(account.read & RFormat)) {
        account.format = acct[AACItemFormat].AsString();
        account.items = 0;
        // The text search runs once per kept account and leaves a mask. A format naming "C:" and
        // "D:" sets the bits 2 and 5, so items is 4 + 32 = 36.
        for (std::uint32_t k = 0; k < std::size(kItemKeys); ++k)
            if (account.format.contains(QStringView(kItemKeys[k])))
                account.items |= 1u << k;
        account.read |= RFormat;
    }
    const QString format = account.format;
    const auto names = [&](ItemKey key) { return (account.items >> key) & 1u; };
    const auto copy = [&](Line lineField, const Field* f) {
        if (f) {
            const Variant value = f->Value();
            if (!value.IsUnassigned())
                SetLineValue(it[lineField], value);
        }
    };
    const auto item = [&](ItemKey key, Line lineField, Source sourceField) {
        if (names(key))
            copy(lineField, srcOrHead(sourceField));
    };
    item(KS, LSupplierID, SSupplierID);
    item(KPO, LPOCode, SPOCode);
    item(KC, LCustomerID, SCustomerID);
    item(KOG, LOGCode, SOGCode);
    item(KSO, LSOCode, SSOCode);
    // The department comes from the header even when the source row has one of its own.
    if (names(KD)) {
        if (const Field* dept = h.Find(SDeptID))
            SetLineValue(it[LDeptID], dept->Value());
    }
    if (names(KE)) {
        // The source row is tried before the header, and in each the order is BuyerID, SpID,
        // EmpID. The first field that exists decides, even if its value is empty, and the search
        // stops there.
        for (auto* row : {&from, &h}) {
            const Field* person = row->Find(SBuyerID);
            if (!person)
                person = row->Find(SSpID);
            if (!person)
                person = row->Find(SEmpID);
            if (person) {
                SetLineValue(it[LEmpID], person->Value());
                break;
            }
        }
    }
    // One key fills two fields here, FTCode and WHCode, each found on its own in the source or the
    // header.
    if (names(KW)) {
        copy(LFTCode, srcOrHead(SFTCode));
        copy(LWHCode, srcOrHead(SWHCode));
    }
    item(KP, LPartID, SPartID);
    // 7. User-defined check items from the item properties.
    QString codedAddition, plainAddition;
    const bool userItems = names(KDR);   // no "DR<n>:Y" without it
    // Up to eight user-defined items, DR1 to DR8, each writing its own DefRef field of the line.
    // An item counts only if its marker is followed by Y.
    for (int n = 1; userItems && n <= 8; ++n) {
        const QString marker = QStringLiteral("DR%1:").arg(n);
        if (!format.contains(marker + u'Y'))
            continue;
        const int at = int(format.indexOf(marker));
        // The offset skips the four characters of the marker, the Y and one character after it.
        // The class id then runs up to the next semicolon, so with "DR2:Y" at position 0 the id is
        // read from position 6.
        const int start = at + 6;
        int end = int(format.indexOf(u';', start));
        if (end < 0)
            end = int(format.size()) - 1;
        const QString idText = start < end ? format.mid(start, end - start).trimmed() : QString();
        bool ok = false;
        const int classID = idText.isEmpty() ? -1 : idText.toInt(&ok);
        // A missing, non-numeric or non-positive id skips the item without an error, and so does a
        // closed cdsPartCustomInfo.
        if (!ok || classID <= 0 || !cdsPartCustomInfo.Active())
            continue;
        // CheckID and DefProp are matched by slot number: the slot whose CheckID equals the class
        // names the source property holding the item's value. An empty property adds nothing.
        for (int slot = 0; slot <= 9; ++slot) {
            const Field* check = cdsPartCustomInfo.FindField(QStringLiteral("CheckID%1").arg(slot));
            const Field* prop = src.FindField(QStringLiteral("DefProp%1").arg(slot));
            if (!check || check->AsInteger() != classID || !prop || prop->AsString().isEmpty())
                continue;
            const QString wanted = prop->AsString();
            ClientDataSet& items = *CheckItemSets[std::size_t(slot)];
            // Each slot has its own dataset, loaded at first need. An open set is searched as it
            // was loaded, so later lines cost no further server call while it stays open.
            if (!items.Active()) {
                items.SetCommandText(QStringLiteral("WHERE ACheckID = %1 ORDER BY DacvName ").arg(classID));
                ++m_serverCalls;
                items.Open();
            }
            const Field& name = items.FieldByName(S("DacvName"));
            for (int row = 0; row < items.RecordCount(); ++row) {
                // The property holds the item's name, not its id, so the row is found by exact
                // text and the first match wins. A name not in the list leaves DefRef and the
                // description as they are.
                if (items.ValueAt(row, name.Index()).ToString() != wanted)
                    continue;
                const int code = items.FieldByName(S("DacvCode")).Index();
                const int id = items.FieldByName(S("DacvID")).Index();
                SetLineValue(cdsVIt.FieldByName(QStringLiteral("DefRef%1").arg(n)), items.ValueAt(row, id));
                // For code A1 and name Red the coded form gains "/A1 - Red" and the plain form
                // "/Red". One of the two is chosen afterwards by IncludeAcctCode.
                codedAddition += u'/' + items.ValueAt(row, code).ToString() + QStringLiteral(" - ") + wanted;
                plainAddition += u'/' + wanted;
                break;
            }
        }
    }
    // 8. Description; while the lines fold as they are made, written by
    // PostLine for a line that keeps its row only (a folded line's is never
    // read).
    m_pendingDesc = PendingDesc{&src, IncludeAcctCode ? codedAddition : plainAddition, true};
    if (!m_folder)
        DescribePendingLine();
}

namespace {

// Of one type and equal (a text to the case).
bool Same(const Variant& a, const Variant& b)
{
    // The types are compared first, so values of different types are never equal, even where
    // Compare might treat them alike.
    return a.Type() == b.Type() && Variant::Compare(a, b, Qt::CaseSensitive) == 0;
}

} // namespace

bool PostingRules::JoinInputs::operator==(const JoinInputs& o) const
{
    // The account's record number is compared together with the contents generation, as the number
    // alone could stand for another account after the chart is reloaded.
    return fold == o.fold && acctRecNo == o.acctRecNo && acctContents == o.acctContents && source == o.source &&
           sourceLayout == o.sourceLayout && Same(project, o.project);
}

// Collects what identifies a line's inputs so that two lines can be compared without being filled.
// It answers false where a line may depend on more than these inputs. All refusals come before the
// first assignment, so `inputs` is untouched on false.
bool TDocPosting::JoinInputsOf(ClientDataSet& source, JoinInputs& inputs)
{
    if (!m_folder || !m_posting || !HeadData || !cdsAcct.Active() || cdsAcct.RecNo() <= 0)
        return false;
    ClientDataSet& head = *HeadData;
    const LineStart& values = m_lineStart;
    // The header's values FillVoucherLine keeps for this voucher, its type
    // among them.
    if (values.valuesHead != &head || values.valuesHeadLayout != head.FieldsGeneration() ||
        values.valuesLinesLayout != cdsVIt.FieldsGeneration() || !(values.read & HType))
        return false;
    auto& h = m_handles->Source(head);
    auto& from = &source == &head ? h : m_handles->Source(source, &h);
    // A purchase payment's type may take the source row's base currency.
    if (values.hasType && values.headType >= 2201 && values.headType <= 2400 && from.Has(SBaseCur))
        return false;
    const AccountRow& account = CurrentAccount();
    // Both bits must be set, which means FillVoucherLine has already met this account; before
    // that, `items` and `bank` hold no answer. Accounts with check items or bank fields are
    // refused because their lines copy further source values that are not part of the inputs.
    if ((account.read & (RFormat | RBank)) != (RFormat | RBank) || account.items != 0 || account.bank)
        return false;
    inputs.fold = m_folds;
    inputs.acctRecNo = cdsAcct.RecNo();
    inputs.acctContents = cdsAcct.ContentsGeneration();
    inputs.source = &source;
    inputs.sourceLayout = source.FieldsGeneration();
    // This follows the same precedence as the project step of FillVoucherLine. If the two
    // differed, lines with different projects could compare as equal.
    if (const Field* f = from.Find(SProject))
        inputs.project = f->Value();
    else if (const Field* g = h.Find(SProject))
        inputs.project = g->Value();
    else
        inputs.project = Variant();
    return true;
}

// Writes the description FillVoucherLine left pending, and does nothing when there is none. It
// works on the current line, so it has to run before another line is started.
void TDocPosting::DescribePendingLine()
{
    if (!m_pendingDesc.pending)
        return;
    // The pending entry is cleared before the text is built, so a second call, or one after a
    // failure, does not write it again.
    PendingDesc pending = std::move(m_pendingDesc);
    m_pendingDesc = PendingDesc{};
    QString desc;
    BuildLineDesc(pending.source, desc);
    desc += pending.addition;
    SetLineValue(m_handles->line.Of(cdsVIt)[LItDesc], Variant(desc));
}

// Builds the text from the account and the check items read back from the line, in a set order
// from project to item. An account 1405 Stock with department D1 Sales gives "1405 - Stock/D1 -
// Sales", or "Stock/Sales" without codes. Lookups may open datasets and move their cursors.
void TDocPosting::BuildLineDesc(ClientDataSet* source, QString& desc)
{
    ClientDataSet& head = *HeadData;
    ClientDataSet& src = source ? *source : head;
    // One form is built: with the codes ("code - name" parts, and the
    // parts of a code alone) or the names only.
    const bool withCodes = IncludeAcctCode;
    auto& acct = m_handles->account.Of(cdsAcct);
    // One buffer, sized for the account and a few parts; a code is read
    // only for the form that shows it.
    desc.clear();
    desc.reserve(96);
    AccountRow& account = CurrentAccount();
    if (withCodes) {
        desc += Once(account.read, RCodeText, account.codeText, [&] { return acct[AAcctCode].AsString(); });
        desc += QStringLiteral(" - ");
    }
    desc += Once(account.read, RNameText, account.nameText, [&] { return acct[AFullName].AsString(); });
    const auto part = [&](const QString& code, const QString& name) {
        desc += u'/';
        if (withCodes) {
            desc += code;
            desc += QStringLiteral(" - ");
        }
        desc += name;
    };
    // A part of a code alone: none in the names-only form.
    const auto codeOnly = [&](const QString& code) {
        if (withCodes) {
            desc += u'/';
            desc += code;
        }
    };
    auto& lineFields = m_handles->line.Of(cdsVIt);
    // The line's value as the draft holds it (no copy), else the row's.
    Variant rowValue;
    // A value taken from the row lands in rowValue, which the next call reuses. Callers therefore
    // turn the result into a text or number at once and do not hold the reference.
    const auto line = [&](Line field) -> const Variant& { return LineValueIn(lineFields.Find(field), rowValue); };
    const auto text = [](ClientDataSet& row, const char* name) { return row.FieldByName(S(name)).AsString(); };
    // A partner: the source's own name, else the header's name fields.
    const auto partner = [&](const char* codeField, const char* nameField, const char* docNameField) {
        const auto code = [&](ClientDataSet& row) { return withCodes ? ValueOf(row, S(codeField)).ToString() : QString(); };
        // The existence of a name field decides, not its content, so an empty name still ends the
        // search. The code is taken from the same dataset as the name, and when no name field is
        // found the code stands alone.
        if (src.FindField(S(nameField)))
            part(code(src), text(src, nameField));
        else if (head.FindField(S(docNameField)))
            part(code(head), text(head, docNameField));
        else if (head.FindField(S("SourceName")))
            part(code(head), text(head, "SourceName"));
        else
            codeOnly(ValueOf(src, S(codeField)).ToString());
    };
    const auto openWhenClosed = [this](ClientDataSet& lookup) {
        if (!lookup.Active()) {
            ++m_serverCalls;
            lookup.Open();
        }
    };
    // The code of a department by its id; empty when there is none.
    const auto deptCode = [&](const Variant& deptID) {
        // Ids that are empty or not positive are answered before the dataset is opened, which
        // spares a server call.
        if (deptID.IsEmpty() || deptID.ToInt() <= 0)
            return QString();
        openWhenClosed(cdsDept);
        return cdsDept.Locate(S("DeptID"), Variant(deptID.ToInt())) ? text(cdsDept, "DeptCode") : QString();
    };
    // A row of a shell list by code, named by its own code.
    const auto listed = [&](const char* list, const char* keyField, const QString& key, const char* codeField,
                            const char* nameField) {
        ClientDataSet& rows = ShellList(list, {keyField, codeField, nameField});
        // A key missing from the list is no error: the key itself is shown, and in the names-only
        // form the part disappears. A list that is not loaded does stop the posting, in ShellList.
        if (!rows.Locate(S(keyField), Variant(key))) {
            codeOnly(key);
            return;
        }
        const QString code = text(rows, codeField);
        part(code.isEmpty() ? key : code, text(rows, nameField));
    };
    // An office (sales office, purchase department): the code of the
    // department it names.
    const auto office = [&](const OfficeCodes::OfficeList& list, const QString& key) {
        ClientDataSet& rows = ShellList(list.list, {list.keyField, list.deptField, list.nameField});
        if (!rows.Locate(S(list.keyField), Variant(key))) {
            codeOnly(key);
            return;
        }
        part(OfficeCodes::OfficeDeptCode(rows, list, key, [&](int id) { return deptCode(Variant(id)); }),
             text(rows, list.nameField));
    };
    const QString project = line(LProject).ToString();
    if (!project.isEmpty()) {
        openWhenClosed(cdsProject);
        // A project that is not found adds no part at all, unlike the listed codes, which fall
        // back to the bare key.
        if (cdsProject.Locate(S("Project"), Variant(project)))
            part(text(cdsProject, "ProjCode"), text(cdsProject, "ProjTitle"));
    }
    if (line(LCustomerID).ToInt() > 0)
        partner("CustCode", "CustName", "DocCustName");
    const QString og = line(LOGCode).ToString();
    if (!og.isEmpty()) {
        // The name on the source row saves the lookup; the list is searched only if that name is
        // absent or empty.
        if (src.FindField(S("OGName")) && !text(src, "OGName").isEmpty())
            part(og, text(src, "OGName"));
        else
            listed("CDS_SalOG", "OGCode", og, "OGCode", "OGName");
    }
    const QString so = line(LSOCode).ToString();
    if (!so.isEmpty())
        office(OfficeCodes::SalesOffices, so);
    if (line(LSupplierID).ToInt() > 0)
        partner("SuppCode", "SuppName", "DocSuppName");
    const QString po = line(LPOCode).ToString();
    if (!po.isEmpty())
        office(OfficeCodes::PurchaseDepartments, po);
    const int deptID = line(LDeptID).ToInt();
    if (deptID > 0) {
        openWhenClosed(cdsDept);
        if (cdsDept.Locate(S("DeptID"), Variant(deptID)))
            part(text(cdsDept, "DeptCode"), text(cdsDept, "DeptName"));
    }
    const int empID = line(LEmpID).ToInt();
    if (empID > 0) {
        // The two tests differ: a SpCode pair counts when its name is filled, a buyer pair when
        // its code is filled. Both are tried on the source before the header, and the employee
        // table comes last, used only if it is already open.
        const auto spOf = [&](ClientDataSet& row) {
            return row.FindField(S("SpCode")) && row.FindField(S("SpName")) && !text(row, "SpName").isEmpty();
        };
        const auto buyerOf = [&](ClientDataSet& row) {
            return row.FindField(S("BuyerCode")) && row.FindField(S("Buyer")) && !text(row, "BuyerCode").isEmpty();
        };
        if (spOf(src))
            part(text(src, "SpCode"), text(src, "SpName"));
        else if (buyerOf(src))
            part(text(src, "BuyerCode"), text(src, "Buyer"));
        else if (spOf(head))
            part(text(head, "SpCode"), text(head, "SpName"));
        else if (buyerOf(head))
            part(text(head, "BuyerCode"), text(head, "Buyer"));
        else if (cdsEmp.Active() && cdsEmp.Locate(S("EmpID"), Variant(empID)))
            part(text(cdsEmp, "EmpCode"), text(cdsEmp, "EmpName"));
    }
    const QString wh = line(LWHCode).ToString();
    const QString ft = line(LFTCode).ToString();
    ClientDataSet* lines = LinesData;
    // The warehouse part comes from the lines given; a document posted
    // without lines has none.
    auto* docLines = lines ? &m_handles->descLines.Of(*lines) : nullptr;
    if (!wh.isEmpty()) {
        if (!docLines) {
            // No lines, no warehouse part.
        } else if (docLines->Has(DFTCode) && docLines->Has(DWHCode) && docLines->Has(DWHName)) {
            // Three parts are joined here, which `part` cannot do, so codeOnly takes the finished
            // text. The values come from the current row of the document lines; the line's own
            // WHCode only decides whether there is a warehouse part.
            if (withCodes)
                codeOnly((*docLines)[DFTCode].AsString() + QStringLiteral(" - ") + (*docLines)[DWHCode].AsString() +
                         QStringLiteral(" - ") + (*docLines)[DWHName].AsString());
            else
                part(QString(), (*docLines)[DWHName].AsString());
        } else if (docLines->Has(DFTCode)) {
            codeOnly((*docLines)[DFTCode].AsString() + QStringLiteral(" - ") + ValueOf(*lines, S("WHCode")).ToString());
        } else {
            codeOnly(wh);
        }
    } else if (!ft.isEmpty()) {
        // The FTCode stands alone only when the line has no WHCode, and shows only in the form
        // with codes.
        codeOnly(ft);
    }
    if (docLines && line(LPartID).ToInt() > 0) {
        // The first pair whose two fields both exist is used, even if they are empty. The order of
        // the pairs is thus the order of preference.
        for (const auto& [codeField, nameField] :
             {std::pair{DPartCode, DItDesc}, std::pair{DItPartCode, DItPartDesc}, std::pair{DPartCode, DPartDesc}}) {
            if (docLines->Has(codeField) && docLines->Has(nameField)) {
                part(withCodes ? (*docLines)[codeField].AsString() : QString(), (*docLines)[nameField].AsString());
                break;
            }
        }
    }
}

// Returns a list that is open and has all the fields named, so callers can read them without
// further checks. Otherwise it throws with the list's name, and the field's where one is missing.
ClientDataSet& TDocPosting::ShellList(const char* name, std::initializer_list<const char*> fields)
{
    const QString list = S(name);
    ClientDataSet* rows = nullptr;
    try {
        rows = ListData ? &ListData->DataSetByName(list) : nullptr;
    } catch (const platform::Error&) {
        // An unknown list name is treated like a list that is not open, so both end in the same
        // message below.
        rows = nullptr;
    }
    if (!rows || !rows->Active())
        throw platform::Error(QStringLiteral("客户端列表“%1”没有载入，记账失败！").arg(list));
    for (const char* field : fields)
        if (!rows->FindField(S(field)))
            throw platform::Error(QStringLiteral("客户端列表“%1”缺少字段“%2”，记账失败！").arg(list, S(field)));
    return *rows;
}

// The result is a cursor position: cdsPartAcctConfig stands on the posting-account set that
// applies to the current cost line. The way there leads through the item's class for case C or its
// group for case G, and any step that finds nothing throws. `acctCase` overrides the line's own
// case when it is not empty.
void TDocPosting::LocatePartAcctConfig(const QString& acctCase, const QString& place)
{
    // The item caption only names the item in a refusal.
    const auto caption = [this] { return ItemCaption(); };
    const auto& row = m_handles->costLines.Of(*LinesData);
    const QString kind = acctCase.isEmpty() ? row[CAcctCase].AsString() : acctCase;
    // The item's class or group row; its posting-account set.
    static const QString classKey = QStringLiteral("MCCode"), groupKey = QStringLiteral("MCa"),
                         setKey = QStringLiteral("PartAcctID");
    const auto locate = [&](ClientDataSet& list, PostingHandles::Fields<ItemSetCount>& fields, const QString& keyField,
                            const Variant& key, const auto& refuseKey, const char* refuseSet) {
        // The key's refusal is passed as a callable so that its text, and the item's caption in
        // it, is put together only when the lookup fails.
        if (!LocateKey(list, keyField, key))
            throw platform::Error(refuseKey());
        auto& item = fields.Of(list);
        // The set's id is read from the class or group row just located, so the two lookups cannot
        // change places.
        if (!LocateKey(cdsPartAcctConfig, setKey, item[IPartAcctID].Value()))
            throw platform::Error(QString::fromUtf8(refuseSet).arg(caption(), item[IName].AsString()));
    };
    if (kind == u"C") {
        const QString mcCode = row[CMCCode].AsString();
        locate(cdsMCCode, m_handles->itemClass, classKey, Variant(mcCode),
               [&] { return QStringLiteral("未查找到%1分类代码为 '%2' 的分类记录，记账失败！").arg(caption(), mcCode); },
               "未查找到%1分类为 - '%2' 的记账科目设置，记账失败！");
        return;
    }
    if (kind == u"G") {
        const int mca = row[CMCa].AsInteger();
        locate(cdsMCa, m_handles->itemGroup, groupKey, Variant(mca),
               [&] { return QStringLiteral("未查找到%1组ID为 '%2' 的分组记录，记账失败！").arg(caption()).arg(mca); },
               "未查找到%1组为 - '%2' 的记账科目设置，记账失败！");
        return;
    }
    // Reached for any case other than C and G, an empty one included. `place` is used for this
    // message alone.
    throw platform::Error(QStringLiteral("未设置%1 - '%2' 所在场所 - '%3' 的总账方式，记账失败！")
                              .arg(caption(), row[CItDesc].AsString(), place));
}

namespace {

using CostFields = PostingHandles::Fields<PostingHandles::CostLineCount>;

// A CoCase of W hands the decision to the warehouse: with W and a WHCoCase of M the result is M.
// Other values are taken as they are, without looking at the warehouse.
void SetCostCase(const CostFields& row, QString& costCase)
{
    const QString coCase = row[CCoCase].AsString();
    costCase = coCase == u"W" ? row[CWHCoCase].AsString() : coCase;
}

void RoundField(const CostFields& row, CostLine name, int digits)
{
    // The rounded amount replaces the field's own value, so later readers of the cost line see the
    // rounded figure.
    Field& field = row[name];
    Store(field, TPostingRuleBase::AmountOf(field).Round(digits));
}

} // namespace

// Sets CostCase for the current cost line and rounds its two FC amounts to the digits the line
// itself gives. With two digits, 12.346 becomes 12.35.
void TDocPosting::RoundLineCost()
{
    const CostFields& row = m_handles->costLines.Of(*LinesData);
    SetCostCase(row, CostCase);
    const int digits = row[CDeciDigit].AsInteger();
    RoundField(row, CPostTotalFC, digits);
    RoundField(row, CFactCostFC, digits);
}

// Three precisions meet here: the unit price keeps six digits, the total takes the home currency's
// digits, and the FC total takes the line's. With home digits of 0 and line digits of 2, a total
// of 100.4 becomes 100 while an FC total of 12.346 becomes 12.35.
void TDocPosting::RoundLinePost()
{
    const CostFields& row = m_handles->costLines.Of(*LinesData);
    SetCostCase(row, CostCase);
    RoundField(row, CPostPrice, 6);
    RoundField(row, CPostTotal, HomeDigits());
    RoundField(row, CPostTotalFC, row[CDeciDigit].AsInteger());
}
