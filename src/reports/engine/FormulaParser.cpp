/*
 * Turns a formula's tokens into a tree by recursive descent, one method for each strength of
 * binding. Control runs from parseOr, the loosest, down through and, not, comparison and minus to
 * parsePrimary, and comes back to parseOr inside brackets, slices and call arguments. The methods
 * share one read position and one depth count, and each leaves the position just after what it has
 * read. A fault throws at once, so no half-built tree reaches the caller. Whether names exist and
 * types fit is not looked at here.
 */
#include "FormulaParser.h"

#include "FormulaLexer.h"
#include "ReportError.h"

namespace dalvoria::reports {

namespace {

class Parser {
public:
    explicit Parser(std::vector<FormulaToken> tokens) : t_(std::move(tokens)) {}

    // parseOr stops at the first token it cannot use, so without the check for the end the rest of
    // the text would be dropped silently. In "1 = 2 = 3" the comparison takes one sign only, and
    // the second "=" is refused here, at character 7.
    FormulaTree parseAll() {
        FormulaTree e = parseOr();
        if (peek().kind != FormulaToken::End)
            fail(peek(), "the remaining text does not belong to the formula; found " +
                             describeToken(peek()));
        return e;
    }

private:
    std::vector<FormulaToken> t_;
    size_t i_ = 0;
    int depth_ = 0;

    // Counts the levels open at the moment; the destructor gives the level back on every return. A
    // plain value costs six levels, from parseOr to parsePrimary, and each pair of brackets around
    // it six more: 32 pairs make 198 and pass, 33 make 204 and are refused at the limit of 200.
    struct DepthGuard {
        explicit DepthGuard(Parser& p) : p_(p) {
            if (++p_.depth_ > FormulaParser::maxDepth)
                p_.fail(p_.peek(), "the formula is nested too deeply");
        }
        ~DepthGuard() { --p_.depth_; }
        Parser& p_;
    };

    const FormulaToken& peek() const { return t_[i_]; }
    // The end token is never stepped over, so peek() always has a token to look at. The reference
    // stays valid after the step because t_ does not change once the parser is built.
    const FormulaToken& take() {
        const FormulaToken& t = t_[i_];
        if (t.kind != FormulaToken::End)
            ++i_;
        return t;
    }
    bool isWord(const FormulaToken& t, const char* word) const {
        return t.kind == FormulaToken::Identifier &&
               t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    [[noreturn]] void fail(const FormulaToken& at, const QString& what) const {
        // Positions count from 0 in tokens and from 1 in messages. The free text is filled in
        // last, so a "%1" typed in the formula is not taken for a placeholder.
        throw ReportError(
            rerr::FormulaSyntax,
            QString("Error in formula at character %1: %2").arg(at.pos + 1).arg(what));
    }
    void expect(FormulaToken::Kind k, const char* what) {
        if (peek().kind != k)
            fail(peek(), QString("%1 is expected here, not %2").arg(what, describeToken(peek())));
        take();
    }

    static FormulaTree make(FormulaNode::Kind k, int pos) {
        auto n = std::make_unique<FormulaNode>();
        n->kind = k;
        n->pos = pos;
        return n;
    }

    FormulaTree binary(FormulaNode::Kind k, int pos, FormulaTree a, FormulaTree b) {
        FormulaTree n = make(k, pos);
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }

    // A chain of one operator (a or b or c ...) as a balanced tree: and and
    // or give the same result in any grouping, and the tree, the compiler's
    // recursion and the SQL's nesting then grow with the logarithm of the
    // chain's length instead of with its length. ops[i] is the position of
    // the operator between terms[i] and terms[i + 1].
    FormulaTree balanced(FormulaNode::Kind k, std::vector<FormulaTree>& terms,
                         const std::vector<int>& ops, size_t from, size_t to) {
        // Needs at least one term in the range, which chain() provides. Five terms split at mid =
        // 2: terms 0 and 1 go left, 2 to 4 go right, and the root takes the position in ops[1],
        // the operator between terms 1 and 2.
        if (to - from == 1)
            return std::move(terms[from]);
        const size_t mid = from + (to - from) / 2;
        FormulaTree left = balanced(k, terms, ops, from, mid);
        FormulaTree right = balanced(k, terms, ops, mid, to);
        return binary(k, ops[mid - 1], std::move(left), std::move(right));
    }

    // Reads the terms in a loop and not by recursion, so a long chain adds nothing to depth_: the
    // guards of one term are gone before the next is read. A single term comes back as it is,
    // without an And or Or node.
    template <class Term> FormulaTree chain(FormulaNode::Kind k, const char* word, Term term) {
        std::vector<FormulaTree> terms;
        std::vector<int> ops;
        terms.push_back(term());
        while (isWord(peek(), word)) {
            ops.push_back(take().pos);
            terms.push_back(term());
        }
        return balanced(k, terms, ops, 0, terms.size());
    }

    FormulaTree parseOr() {
        DepthGuard g(*this);
        return chain(FormulaNode::Or, "or", [this] { return parseAnd(); });
    }

    FormulaTree parseAnd() {
        DepthGuard g(*this);
        return chain(FormulaNode::And, "and", [this] { return parseNot(); });
    }

    // Calls itself for "not not a", one level each. As the operand goes down to parseCompare, "not
    // a = b" means not (a = b).
    FormulaTree parseNot() {
        DepthGuard g(*this);
        if (isWord(peek(), "not")) {
            FormulaTree n = make(FormulaNode::Not, take().pos);
            n->args.push_back(parseNot());
            return n;
        }
        return parseCompare();
    }

    FormulaTree parseCompare() {
        DepthGuard g(*this);
        FormulaTree left = parseUnary();
        FormulaNode::Op op;
        switch (peek().kind) {
        case FormulaToken::Equal:
            op = FormulaNode::Eq;
            break;
        case FormulaToken::NotEqual:
            op = FormulaNode::Ne;
            break;
        case FormulaToken::Less:
            op = FormulaNode::Lt;
            break;
        case FormulaToken::Greater:
            op = FormulaNode::Gt;
            break;
        case FormulaToken::LessEqual:
            op = FormulaNode::Le;
            break;
        case FormulaToken::GreaterEqual:
            op = FormulaNode::Ge;
            break;
        default:
            // Without a comparison sign the operand itself is the result, and op is never read
            // unset.
            return left;
        }
        const int pos = take().pos;
        FormulaTree n = binary(FormulaNode::Compare, pos, std::move(left), parseUnary());
        n->op = op;
        return n;
    }

    // The minus stays in the tree as a node of its own: "-5" is Negate over the number 5. It binds
    // looser than a slice, so "-x[1]" negates the slice.
    FormulaTree parseUnary() {
        DepthGuard g(*this);
        if (peek().kind == FormulaToken::Minus) {
            FormulaTree n = make(FormulaNode::Negate, take().pos);
            n->args.push_back(parseUnary());
            return n;
        }
        return parsePostfix();
    }

    FormulaTree parsePostfix() {
        FormulaTree base = parsePrimary();
        // Each slice wraps the ones before it: a level of the tree each.
        std::vector<std::unique_ptr<DepthGuard>> levels;
        while (peek().kind == FormulaToken::LBracket) {
            levels.push_back(std::make_unique<DepthGuard>(*this));
            FormulaTree n = make(FormulaNode::Slice, take().pos);
            // What was read so far becomes args[0] of the new slice: "x[2 to 4][1]" is a slice at
            // 1 of the slice 2 to 4 of x.
            n->args.push_back(std::move(base));
            n->args.push_back(parseOr());
            if (isWord(peek(), "to")) {
                take();
                n->args.push_back(parseOr());
            }
            expect(FormulaToken::RBracket, "']'");
            base = std::move(n);
        }
        return base;
    }

    FormulaTree parsePrimary() {
        DepthGuard g(*this);
        // The reference may still be used after take(), which moves only the index.
        const FormulaToken& t = peek();
        switch (t.kind) {
        case FormulaToken::Number: {
            FormulaTree n = make(FormulaNode::Number, t.pos);
            n->number = t.number;
            n->text = t.text;
            take();
            return n;
        }
        case FormulaToken::String: {
            FormulaTree n = make(FormulaNode::String, t.pos);
            n->text = t.text;
            take();
            return n;
        }
        case FormulaToken::Field: {
            FormulaTree n = make(FormulaNode::Field, t.pos);
            n->table = t.table;
            n->field = t.field;
            take();
            return n;
        }
        case FormulaToken::LParen: {
            take();
            // Brackets leave no node of their own; they only decide the grouping.
            FormulaTree e = parseOr();
            expect(FormulaToken::RParen, "')'");
            return e;
        }
        case FormulaToken::Identifier: {
            if (isWord(t, "true") || isWord(t, "false")) {
                FormulaTree n = make(FormulaNode::Boolean, t.pos);
                n->boolean = isWord(t, "true");
                take();
                return n;
            }
            // The operator words are refused as names, so a missing operand is reported at the
            // word that stands in its place.
            if (isWord(t, "and") || isWord(t, "or") || isWord(t, "not") || isWord(t, "to"))
                fail(t, "a value is expected here, not " + describeToken(t));
            FormulaTree n = make(FormulaNode::Call, t.pos);
            n->text = t.text;
            take();
            if (peek().kind != FormulaToken::LParen)
                fail(peek(), "'" + n->text + "' is not a known word of the formula language");
            take();
            // An empty pair of brackets gives a call without arguments. After a comma a value must
            // follow, so "f(1,)" is refused.
            if (peek().kind != FormulaToken::RParen) {
                n->args.push_back(parseOr());
                while (peek().kind == FormulaToken::Comma) {
                    take();
                    n->args.push_back(parseOr());
                }
            }
            expect(FormulaToken::RParen, "')' or ','");
            return n;
        }
        default:
            fail(t, "a value is expected here, not " + describeToken(t));
        }
    }
};

} // namespace

// The count leaves out the end token, hence the + 1. With 20001 tokens before the end, the message
// points at index 20000, the first one too many.
FormulaTree FormulaParser::parse(const QString& formula) {
    std::vector<FormulaToken> tokens = FormulaLexer::tokenize(formula);
    // The last token is the end.
    if (tokens.size() > size_t(maxTokens) + 1)
        throw ReportError(rerr::FormulaSyntax,
                          QString("Error in formula at character %1: the formula is too long; it "
                                  "may hold at most %2 names, values and signs")
                              .arg(tokens[size_t(maxTokens)].pos + 1)
                              .arg(maxTokens));
    Parser p(std::move(tokens));
    return p.parseAll();
}

} // namespace dalvoria::reports
