#pragma once
// The sales price lists an item save keeps (run by the item master's
// after-hook, object type 1110, inside the save's transaction, with the
// server's authority: a user who may save an item needs no right on the
// price lists).
//
// KeepBaseRow: for a sales item (IsSale) the item's row of the base list
// (T0108131, PLCode 1) takes the item's sales base price B (T0101012
// SalBasePrice, NULL as 0), sales unit, output tax and B with tax; a new
// row takes a PLItem id of the entity class PLItemBase. When the row was
// there and its price or unit differs from the item's, every other list
// follows through RepriceLists. An item that is not sold touches no list.
//
// RepriceLists: the item's rows of every list other than the base, in
// this order, each row given the sales unit:
//   other price lists (T0108131):  Price = R(M(RndMthd, DiscRat x B))
//   quantity breaks (T0108132):    Price = R(SalPrice x (1 - DiscRat/100)),
//                                  SalPrice the break's list item's Price
//                                  as written just before, stored
//                                  with the break
//   discount items (T0108141):     base = BasePrice, or B x PLDisc when
//                                  BasePrice is 0; SalPrice = R(M(RndMthd,
//                                  base)); Price = R(SalPrice less DiscRat %)
//   discount breaks (T0108142):    base as their item's; SalPrice = R(base);
//                                  Price = R(SalPrice less DiscRat %)
// and on every row TaxPrice = R(Price + Price x TaxPrcnt / 100). R rounds
// half away from zero to curDigit decimals; M is a list's rounding method
// (QXUtils::RoundByMethod); RndMthd and PLDisc are the price list's
// (T0108130; a discount list's own price list, none or 0 counting as the
// base list 1). Exact decimals throughout.
//
// The price-list module's base list calls RepriceLists for the items whose
// base price it changes.
//
// RepriceDiscounts: after a price list's head or lines are saved, the rows
// of every discount list on it (a discount list's PLCode none or 0 counting
// as the base list 1), priced as RepriceLists prices discount rows with B
// each item's own sales base price (T0101012). Rows whose stored prices
// already are the computed ones are not written, so a repeated save with the
// same prices writes nothing.

#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"

#include <QHash>
#include <QString>

namespace platform::sql {
class Connection;
class SqlRewriter;
}

namespace ItemPricing {

constexpr int ItemObjectType = 1110;

struct Outcome {
    bool baseRowWritten = false; // the base list's row was written
    bool baseRowAdded = false;   // ... as a new row
    bool repriced = false;       // the other lists were recomputed
    int rowsRepriced = 0;        // rows of the other lists written
};

Outcome KeepBaseRow(platform::sql::Connection& connection, int partID, int curDigit);
// The same with a rewriter the caller keeps for the connection (its
// renderings kept from one item to the next, as an import saves many).
// ids: PLItem ids of the class PLItemBase that this transaction took from
// the counter and has not used yet. The caller keeps it for one
// transaction only (the counter's row lock, held to its end, makes the
// block this session's alone; a rollback gives it back). Empty, the next
// id takes a block of size ids and doubles size (up to 1024), so that one
// item's save takes one id and an import of many a few blocks.
struct PLItemIds {
    int next = 0;
    int end = 0;
    int size = 1;
};
// What KeepBaseRow reads of an item, for a run of item ids at once: the
// item's sales data (T0101010 IsSale, T0101012, the output tax's rate of
// T0100110) and its base list row (T0108131, PLCode 1). The after-hooks of
// an import run for consecutive ids, and one read serves many of them. An
// id outside the run read last reads the run from it on, 1 id the first
// time, then twice as many as the time before (up to 1024), so that one
// item's save reads one item. The caller keeps it only while nothing but
// KeepBaseRow writes these tables (the item hook: across after-hook calls
// of one transaction that follow one another); KeepBaseRow notes its own
// writes of the base list in it.
class ItemRows {
public:
    struct Item {
        bool sale = false;
        platform::Decimal basePrice;
        QString unit;
        platform::Variant taxID;   // Null when none
        platform::Decimal taxRate;
    };
    struct Base {
        platform::Decimal price;
        QString unit;
    };
    // Null when the item has no row (ItemOf) or no base row (BaseOf).
    const Item* ItemOf(platform::sql::Connection& connection, int partID);
    const Base* BaseOf(platform::sql::Connection& connection, int partID);
    void Wrote(int partID, Base row);

private:
    void Read(platform::sql::Connection& connection, int partID);

    int m_from = 0;
    int m_to = 0;
    int m_size = 1;
    bool m_taxesRead = false;
    QHash<int, platform::Decimal> m_taxRates;
    QHash<int, Item> m_items;
    QHash<int, Base> m_bases;
};

// ahead: the rows read ahead (above); null reads the item's rows.
Outcome KeepBaseRow(platform::sql::Connection& connection, platform::sql::SqlRewriter& rewriter, int partID,
                    int curDigit, PLItemIds* ids = nullptr, ItemRows* ahead = nullptr);

// Rows written.
// baseBreaks false leaves the base list's own breaks as they are (the
// base-price editor writes them in the same transaction).
int RepriceLists(platform::sql::Connection& connection, int partID, const platform::Decimal& basePrice,
                 const QString& salesUnit, int curDigit, bool baseBreaks = true);

// Rows written.
int RepriceDiscounts(platform::sql::Connection& connection, int plCode, int curDigit);

} // namespace ItemPricing
