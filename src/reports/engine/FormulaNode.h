#pragma once

// The parsed form of a formula: a tree that the compiler turns into SQL.

#include <QString>
#include <memory>
#include <vector>

namespace dalvoria::reports {

struct FormulaNode {
    enum Kind {
        Field,   // table, field
        Number,  // number
        String,  // text
        Boolean, // boolean
        Call,    // text = function name as written, args
        Slice,   // args[0][args[1] to args[2]] (args[2] absent for one character)
        Compare, // op, args[0], args[1]
        And,
        Or,
        Not,
        Negate,
    };
    enum Op { Eq, Ne, Lt, Gt, Le, Ge };

    Kind kind = Number;
    int pos = 0;
    QString table;
    QString field;
    QString text;
    double number = 0;
    bool boolean = false;
    Op op = Eq;
    std::vector<std::unique_ptr<FormulaNode>> args;
};

using FormulaTree = std::unique_ptr<FormulaNode>;

} // namespace dalvoria::reports
