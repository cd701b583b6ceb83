#pragma once
// The three stock pools' definitions in StockPoolPara.ini: one UTF-8 JSON
// object with PoolName1..3 and Condition1..3, each Condition the JSON text of
// a selected-condition list (members in a fixed order, see SeltionFieldJson).

#include "core/screener/SeltionField.h"

#include <QString>
#include <array>
#include <optional>

enum class TPoolFileState {
    Missing,    // no file: the defaults, free to write
    Read,       // read back as written
    Unreadable, // a file that is not what this program writes: never overwritten
};

class TStockPoolPara {
public:
    TStockPoolPara();

    std::array<QString, 3> PoolName;  // PoolName1..3
    std::array<QString, 3> Condition; // Condition1..3; empty: the pool is not defined

    static QString DefaultName(int pool); // "没定义1", ... (pool 0..2)
    static QString FilePath();            // DataFile("StockPoolPara.ini")

    TPoolFileState Load(const QString& file = FilePath());
    // One atomic write; false (reported) when it failed.
    bool Save(const QString& file = FilePath()) const;

    QByteArray ToJson() const;
    bool FromJson(const QByteArray& bytes);

    // The selected list of a pool, checked: only catalogue keys with
    // well-formed values, the fixed columns and well-formed sectors. Empty when
    // the pool is not defined or its text does not pass.
    std::optional<TSeltionFieldLst> PoolList(int pool) const;
    // Whether the pool counts as defined: the one rule of the rebuild, the
    // viewer and the pool dialog.
    bool IsDefined(int pool) const { return PoolList(pool).has_value(); }
};

// The JSON text of a selected list (fixed columns included), and back.
QString SeltionFieldsToJson(const TSeltionFieldLst& list);
// False when the text is not such a list or any item fails the checks above.
bool SeltionFieldsFromJson(const QString& text, TSeltionFieldLst& out);
