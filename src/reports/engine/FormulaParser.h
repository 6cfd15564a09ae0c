#pragma once

// Reads a formula of the report language into a tree:
//
//   or      := and ("or" and)*
//   and     := not ("and" not)*
//   not     := "not" not | compare
//   compare := unary (("=" | "<>" | "<" | ">" | "<=" | ">=") unary)?
//   unary   := "-" unary | postfix
//   postfix := primary ("[" or ("to" or)? "]")*
//   primary := number | string | True | False | {Table.field}
//            | name "(" (or ("," or)*)? ")" | "(" or ")"
//
// Keywords and function names are matched without regard to case.

#include "FormulaNode.h"

#include <QString>

namespace dalvoria::reports {

class FormulaParser {
public:
    // Throws ReportError FormulaSyntax with the position of the fault.
    static FormulaTree parse(const QString& formula);

    static constexpr int maxDepth = 200; // deeper nesting is refused, not a stack overflow
    // Longer formulas are refused: each value is bound into the query, and
    // the databases take some tens of thousands at most.
    static constexpr int maxTokens = 20000;
};

} // namespace dalvoria::reports
