/*
 * Turns the text of a formula into a flat list of nodes, or into an error that holds the kind of
 * fault, its place and mostly the token concerned. The parser reads one token ahead and descends
 * by precedence; operands are appended before the node that uses them, so arguments are indices of
 * earlier nodes and the root stands last. parse_channel judges the text alone, while check_channel
 * also compares the column names with a given list and suggests near ones. channel_error_text then
 * words an error through the translator.
 */
#include "core/channels/ChannelExpression.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <numeric>

#include "core/data/TextCase.h"

namespace veltaro {

namespace {

// One function as it is written: its name, what it does and how many arguments it takes.
struct FunctionEntry {
    std::string_view name;
    ChannelOp op;
    std::size_t least, most;  // most == 0: no upper bound
};

// The counts are what parse_call checks a call against. Avg, Lowpass and Shift must keep a least
// of 2, because parse_call reads their second argument by index once the count has passed.
constexpr FunctionEntry FUNCTIONS[] = {
    {"if", ChannelOp::If, 3, 3},          {"abs", ChannelOp::Abs, 1, 1},
    {"sqrt", ChannelOp::Sqrt, 1, 1},      {"exp", ChannelOp::Exp, 1, 1},
    {"ln", ChannelOp::Ln, 1, 1},          {"log10", ChannelOp::Log10, 1, 1},
    {"sin", ChannelOp::Sin, 1, 1},        {"cos", ChannelOp::Cos, 1, 1},
    {"tan", ChannelOp::Tan, 1, 1},        {"atan2", ChannelOp::Atan2, 2, 2},
    {"min", ChannelOp::Min, 2, 0},        {"max", ChannelOp::Max, 2, 0},
    {"round", ChannelOp::Round, 1, 1},    {"floor", ChannelOp::Floor, 1, 1},
    {"ceil", ChannelOp::Ceil, 1, 1},      {"ddt", ChannelOp::Ddt, 1, 1},
    {"integral", ChannelOp::Integral, 1, 1}, {"avg", ChannelOp::Avg, 2, 2},
    {"lowpass", ChannelOp::Lowpass, 2, 2}, {"shift", ChannelOp::Shift, 2, 2},
    {"delta", ChannelOp::Delta, 1, 1},
};

// Names match exactly, case included: "Sin" is not found.
const FunctionEntry* find_function(std::string_view name) {
    for (const FunctionEntry& f : FUNCTIONS)
        if (f.name == name) return &f;
    return nullptr;
}

// The words and, or and not have no kind of their own: they come as Word and are told apart by
// their text. End is an ordinary token that an exhausted text yields, not an error.
enum class Tok { Number, Word, Column, Op, LParen, RParen, Comma, End };

// The text is a view into the formula, so a token is cheap to copy but must not outlive the
// formula's characters.
struct Token {
    Tok kind = Tok::End;
    std::string_view text;  // the token as written (a column: the name inside the brackets)
    // For a column this is the place of the "[", one byte before the start of `text`.
    std::size_t byte = 0;   // where it starts
    // Only set for a Number token.
    double number = 0.0;
};

// Plain ASCII ranges, independent of the locale: a letter such as "ä" starts no word and has to
// stand inside column brackets.
bool is_word_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_word_char(char c) { return is_word_start(c) || (c >= '0' && c <= '9'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Characters of UTF-8 text before byte `byte`: every byte but the continuation bytes counts.
std::size_t characters_before(std::string_view text, std::size_t byte) {
    // In "[Ä]+" the "+" is byte 4, but three characters stand before it, as "Ä" takes two bytes. A
    // `byte` at the end of the text gives the length in characters.
    std::size_t n = 0;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++n;
    return n;
}

// Edit distance of two names, letters compared without case.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    // One row of the distance table is enough: after round i, row[j] is the distance between the
    // first i bytes of `a` and the first j bytes of `b`. The start row 0, 1, 2, ... is the cost of
    // building `b` from nothing.
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t(0));
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // The value up and to the left, which the write to row[0] would otherwise destroy.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const bool same = ascii_lower(a[i - 1]) == ascii_lower(b[j - 1]);
            // At this point row[j] still belongs to the previous round and row[j - 1] already to
            // this one, so the three terms are dropping a letter, adding one, and keeping or
            // replacing one. "Temp" against "tmp" comes to 1: the "e" is dropped and the capital
            // costs nothing.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

// The recursive descent over the tokens; precedence from low to high:
// or, and, not, comparisons, + -, * /, unary -, ^ (right-associative).
class ChannelParser {
public:
    // Keeps a view only: the characters must stay in place until run() has returned.
    explicit ChannelParser(std::string_view text) : text_(text) {}

    // Good for one call per parser, since the result is moved out at the end.
    std::variant<ChannelExpression, ChannelError> run() {
        std::size_t first = text_.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos) return fail(ChannelErrorKind::Empty, text_.size(), {});
        // The parse functions expect current_ to hold the first token they have not used yet, so
        // one is read before the descent starts.
        if (!advance()) return *error_;
        const std::optional<std::size_t> root = parse_or();
        if (!root) return *error_;
        // The descent stops at the first token it cannot use. In "1 2" it returns after the 1, and
        // the 2 is reported here.
        if (current_.kind != Tok::End) return unexpected();
        assert(*root + 1 == out_.nodes_.size() && "the root is the last node");
        return std::move(out_);
    }

private:
    using Result = std::optional<std::size_t>;

    // Stores the error as well as returning it: the parse functions hand back only an empty
    // Result, and run() then reads error_ without a test. So a path that returns nullopt must have
    // come through here first.
    ChannelError fail(ChannelErrorKind kind, std::size_t byte, std::string token) {
        ChannelError e;
        e.kind = kind;
        e.position = characters_before(text_, byte);
        e.token = std::move(token);
        error_ = e;
        return e;
    }
    // Reports current_ as the fault, so callers must have put the offending token there. At the
    // end of the text the place is one past the last character: "(1" gives position 2.
    ChannelError unexpected() {
        if (current_.kind == Tok::End) return fail(ChannelErrorKind::UnexpectedEnd, text_.size(), {});
        std::string shown;
        if (current_.kind == Tok::Column) shown.push_back('[');
        shown.append(current_.text);
        if (current_.kind == Tok::Column) shown.push_back(']');
        return fail(ChannelErrorKind::Syntax, current_.byte, shown);
    }

    // Reads the next token into current_; false (with the error set) when none reads.
    bool advance() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' ||
                                       text_[pos_] == '\n'))
            ++pos_;
        Token t;
        t.byte = pos_;
        // pos_ stays where it is, so a further call yields End again.
        if (pos_ >= text_.size()) {
            current_ = t;
            return true;
        }
        const char c = text_[pos_];
        if (c == '[') {
            // The name runs to the "]" that closes this "[": names may hold
            // brackets of their own ("Strom [A]"), paired.
            std::size_t depth = 1, i = pos_ + 1;
            for (; i < text_.size() && depth > 0; ++i) {
                if (text_[i] == '[') ++depth;
                else if (text_[i] == ']') --depth;
            }
            // The fault is placed at the opening bracket, as there is no closing one to point to.
            if (depth > 0) {
                fail(ChannelErrorKind::UnclosedName, pos_, "[");
                return false;
            }
            t.kind = Tok::Column;
            // i is already one past the closing bracket, so both brackets come off the length:
            // "[Strom [A]]" ends with i = 11 and leaves 9 bytes, "Strom [A]".
            t.text = text_.substr(pos_ + 1, i - pos_ - 2);
            pos_ = i;
        } else if (is_digit(c) || (c == '.' && pos_ + 1 < text_.size() && is_digit(text_[pos_ + 1]))) {
            // Takes digits and dots greedily and leaves the judgement to from_chars: "1.2.3" is
            // cut out whole, the conversion stops after "1.2", and the whole token is reported.
            std::size_t i = pos_;
            while (i < text_.size() && (is_digit(text_[i]) || text_[i] == '.')) ++i;
            // An exponent counts only when a digit follows the "e" and its optional sign.
            // Otherwise i stays before the "e", so "2e" reads as the number 2 and then the word
            // "e".
            if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
                std::size_t j = i + 1;
                if (j < text_.size() && (text_[j] == '+' || text_[j] == '-')) ++j;
                if (j < text_.size() && is_digit(text_[j])) {
                    while (j < text_.size() && is_digit(text_[j])) ++j;
                    i = j;
                }
            }
            t.kind = Tok::Number;
            t.text = text_.substr(pos_, i - pos_);
            const auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), t.number);
            // Also catches a number beyond the range of a double, such as 1e999, which from_chars
            // reports through ec.
            if (ec != std::errc() || end != t.text.data() + t.text.size()) {
                // unexpected() shows current_, which still holds the previous token until this
                // assignment.
                current_ = t;
                unexpected();
                return false;
            }
            pos_ = i;
        } else if (is_word_start(c)) {
            std::size_t i = pos_;
            while (i < text_.size() && is_word_char(text_[i])) ++i;
            t.kind = Tok::Word;
            t.text = text_.substr(pos_, i - pos_);
            pos_ = i;
        } else {
            std::size_t length = 1;
            t.kind = Tok::Op;
            // A "!" passes only as part of "!=": it is missing from the list of single operators
            // below, so on its own it ends up as a fault.
            if (c == '(') t.kind = Tok::LParen;
            else if (c == ')') t.kind = Tok::RParen;
            else if (c == ',') t.kind = Tok::Comma;
            else if ((c == '<' || c == '>' || c == '=' || c == '!') && pos_ + 1 < text_.size() && text_[pos_ + 1] == '=')
                length = 2;
            else if (std::string_view("+-*/^<>=").find(c) == std::string_view::npos) {
                // Any other character: one whole UTF-8 character is shown.
                while (pos_ + length < text_.size() && (static_cast<unsigned char>(text_[pos_ + length]) & 0xC0) == 0x80)
                    ++length;
                t.text = text_.substr(pos_, length);
                current_ = t;
                unexpected();
                return false;
            }
            t.text = text_.substr(pos_, length);
            pos_ += length;
        }
        current_ = t;
        return true;
    }

    // Compares the whole token, so "<" does not match "<=".
    bool at_op(std::string_view op) const { return current_.kind == Tok::Op && current_.text == op; }
    // The kind is checked too, so a column named [or] is not taken for the operator. Case counts:
    // "AND" is no operator.
    bool at_word(std::string_view w) const { return current_.kind == Tok::Word && current_.text == w; }

    // Nodes refer to each other by index because the vector may move its contents as it grows; do
    // not hold a reference to a node across a call of this.
    std::size_t add(ChannelNode node) {
        out_.nodes_.push_back(std::move(node));
        return out_.nodes_.size() - 1;
    }
    // `byte` is the place of the operator, not of the left operand, so the position of such a node
    // lies in the middle of its text; first_node_of makes up for that.
    std::size_t binary(ChannelOp op, std::size_t left, std::size_t right, std::size_t byte) {
        ChannelNode n;
        n.op = op;
        n.args = {left, right};
        n.position = characters_before(text_, byte);
        return add(std::move(n));
    }

    // The pattern of the binary levels: read an operand of the next higher level, then fold in
    // further ones from the left as long as the operator matches. An empty `left` ends the loop
    // and is passed up.
    Result parse_or() {
        Result left = parse_and();
        while (left && at_word("or")) {
            // Noted before advance(), which replaces current_.
            const std::size_t at = current_.byte;
            if (!advance()) return std::nullopt;
            Result right = parse_and();
            if (!right) return std::nullopt;
            left = binary(ChannelOp::Or, *left, *right, at);
        }
        return left;
    }
    Result parse_and() {
        Result left = parse_not();
        while (left && at_word("and")) {
            const std::size_t at = current_.byte;
            if (!advance()) return std::nullopt;
            Result right = parse_not();
            if (!right) return std::nullopt;
            left = binary(ChannelOp::And, *left, *right, at);
        }
        return left;
    }
    // Stands below the comparisons in precedence, so "not [a] > 1" negates the whole comparison.
    // The call to itself allows "not not [a]".
    Result parse_not() {
        if (!at_word("not")) return parse_comparison();
        const std::size_t at = current_.byte;
        if (!advance()) return std::nullopt;
        Result operand = parse_not();
        if (!operand) return std::nullopt;
        ChannelNode n;
        n.op = ChannelOp::Not;
        n.args = {*operand};
        n.position = characters_before(text_, at);
        return add(std::move(n));
    }
    // Comparisons chain from the left: "3 > 2 > 1" becomes (3 > 2) > 1, which compares the outcome
    // of the first with 1.
    Result parse_comparison() {
        Result left = parse_sum();
        while (left && current_.kind == Tok::Op) {
            ChannelOp op;
            if (at_op("<")) op = ChannelOp::Less;
            else if (at_op("<=")) op = ChannelOp::LessEqual;
            else if (at_op(">")) op = ChannelOp::Greater;
            else if (at_op(">=")) op = ChannelOp::GreaterEqual;
            else if (at_op("==") || at_op("=")) op = ChannelOp::Equal;
            else if (at_op("!=")) op = ChannelOp::NotEqual;
            else break;
            const std::size_t at = current_.byte;
            if (!advance()) return std::nullopt;
            Result right = parse_sum();
            if (!right) return std::nullopt;
            left = binary(op, *left, *right, at);
        }
        return left;
    }
    // Folding from the left gives "10 - 4 - 3" the value 3, not 9.
    Result parse_sum() {
        Result left = parse_product();
        while (left && (at_op("+") || at_op("-"))) {
            const ChannelOp op = at_op("+") ? ChannelOp::Add : ChannelOp::Subtract;
            const std::size_t at = current_.byte;
            if (!advance()) return std::nullopt;
            Result right = parse_product();
            if (!right) return std::nullopt;
            left = binary(op, *left, *right, at);
        }
        return left;
    }
    // The operands are read by parse_unary, so a sign may follow the operator directly, as in "2 *
    // -3".
    Result parse_product() {
        Result left = parse_unary();
        while (left && (at_op("*") || at_op("/"))) {
            const ChannelOp op = at_op("*") ? ChannelOp::Multiply : ChannelOp::Divide;
            const std::size_t at = current_.byte;
            if (!advance()) return std::nullopt;
            Result right = parse_unary();
            if (!right) return std::nullopt;
            left = binary(op, *left, *right, at);
        }
        return left;
    }
    Result parse_unary() {
        if (!at_op("-") && !at_op("+")) return parse_power();
        const bool negate = at_op("-");
        const std::size_t at = current_.byte;
        if (!advance()) return std::nullopt;
        Result operand = parse_unary();
        // A plus sign leaves no node behind; a minus wraps the operand in a Negate.
        if (!operand || !negate) return operand;
        ChannelNode n;
        n.op = ChannelOp::Negate;
        n.args = {*operand};
        n.position = characters_before(text_, at);
        return add(std::move(n));
    }
    Result parse_power() {
        Result base = parse_primary();
        if (!base || !at_op("^")) return base;
        const std::size_t at = current_.byte;
        if (!advance()) return std::nullopt;
        // -2^2 is -(2^2), 2^-1 is a half and 2^3^2 is 2^9, as in mathematics.
        Result exponent = parse_unary();
        if (!exponent) return std::nullopt;
        return binary(ChannelOp::Power, *base, *exponent, at);
    }
    Result parse_primary() {
        // A copy, since advance() overwrites current_ while the token is still needed.
        const Token t = current_;
        ChannelNode n;
        n.position = characters_before(text_, t.byte);
        switch (t.kind) {
        case Tok::Number:
            n.op = ChannelOp::Number;
            n.number = t.number;
            if (!advance()) return std::nullopt;
            return add(std::move(n));
        case Tok::Column: {
            n.op = ChannelOp::Column;
            // Copied into a string of its own, so that the finished expression does not depend on
            // the formula text.
            n.column = std::string(t.text);
            // inputs_ lists each name once, in the order of first appearance, however often the
            // formula reads the column.
            if (std::find(out_.inputs_.begin(), out_.inputs_.end(), n.column) == out_.inputs_.end())
                out_.inputs_.push_back(n.column);
            if (!advance()) return std::nullopt;
            return add(std::move(n));
        }
        case Tok::LParen: {
            if (!advance()) return std::nullopt;
            // Starts again at the lowest precedence. The parentheses get no node: they show only
            // in the shape of the tree.
            Result inner = parse_or();
            if (!inner) return std::nullopt;
            if (current_.kind != Tok::RParen) {
                unexpected();
                return std::nullopt;
            }
            if (!advance()) return std::nullopt;
            return inner;
        }
        // The words and, or and not also arrive here when they stand where an operand is due, and
        // fail in parse_call.
        case Tok::Word:
            return parse_call(t);
        default:
            unexpected();
            return std::nullopt;
        }
    }
    // `name` must not refer to current_, which the first advance() replaces; parse_primary passes
    // its own copy.
    Result parse_call(const Token& name) {
        if (!advance()) return std::nullopt;
        const FunctionEntry* f = find_function(name.text);
        // Tested before the function is looked up, so a lone word is a syntax fault whether or not
        // a function has that name.
        if (current_.kind != Tok::LParen) {
            // A word on its own: no function call, and columns go in brackets.
            current_ = name;
            unexpected();
            return std::nullopt;
        }
        if (!f) {
            fail(ChannelErrorKind::UnknownFunction, name.byte, std::string(name.text));
            return std::nullopt;
        }
        if (!advance()) return std::nullopt;
        ChannelNode n;
        n.op = f->op;
        n.position = characters_before(text_, name.byte);
        // An empty list such as "sin()" skips the loop and fails the count below with 0 given.
        if (current_.kind != Tok::RParen) {
            for (;;) {
                Result arg = parse_or();
                if (!arg) return std::nullopt;
                n.args.push_back(*arg);
                if (current_.kind == Tok::Comma) {
                    // A comma demands another argument: "min(1,)" fails at the ")".
                    if (!advance()) return std::nullopt;
                    continue;
                }
                if (current_.kind == Tok::RParen) break;
                unexpected();
                return std::nullopt;
            }
        }
        if (!advance()) return std::nullopt;
        const bool too_few = n.args.size() < f->least;
        const bool too_many = f->most != 0 && n.args.size() > f->most;
        if (too_few || too_many) {
            // fail() fills the common fields; the reference into error_ lets the counts be added
            // to the stored error, the one run() returns.
            ChannelError& e = *error_ = fail(ChannelErrorKind::ArgumentCount, name.byte, std::string(name.text));
            e.given = n.args.size();
            e.least = f->least;
            e.most = f->most;
            return std::nullopt;
        }
        if (n.op == ChannelOp::Avg || n.op == ChannelOp::Lowpass || n.op == ChannelOp::Shift) {
            // The span is a fixed number of seconds: it takes its value now,
            // and the node keeps only its first argument.
            const std::size_t span = n.args[1];
            const std::optional<double> seconds = constant_value(span);
            // Avg and Lowpass need a span above zero; Shift also takes zero and negative seconds.
            const bool positive = n.op != ChannelOp::Shift;
            const bool fits = seconds && std::isfinite(*seconds) && (!positive || *seconds > 0.0);
            if (!fits) {
                ChannelError& e = *error_ = fail(ChannelErrorKind::SecondsArgument, name.byte, std::string(name.text));
                // Points at the start of the span rather than at the function: in "avg([a], 0-5)"
                // that is the 0 at position 9, while the span's own node has the position of the
                // "-", 10.
                e.position = out_.nodes_[first_node_of(span)].position;
                e.positive = positive;
                return std::nullopt;
            }
            // The nodes of the span stay in the list with nothing referring to them. "avg([a],
            // 2*5)" leaves five nodes, the last being the Avg with number 10 and the column as its
            // one argument.
            n.number = *seconds;
            n.args.pop_back();
        }
        return add(std::move(n));
    }

    // The node where the text of the subtree at `i` starts (its leftmost node).
    std::size_t first_node_of(std::size_t i) const {
        // Starting from the node itself is right for a call or a sign, which stand before their
        // arguments; for a binary operator the left operand wins. Parentheses have no node, so for
        // "(0-5)" the result is the 0.
        std::size_t best = i;
        for (std::size_t a : out_.nodes_[i].args) {
            const std::size_t f = first_node_of(a);
            if (out_.nodes_[f].position < out_.nodes_[best].position) best = f;
        }
        return best;
    }

    // The value of a subtree of numbers and arithmetic alone; none when it reads a column or calls a function.
    std::optional<double> constant_value(std::size_t i) const {
        // The reference is good through the recursion, as nothing is appended here.
        const ChannelNode& n = out_.nodes_[i];
        auto arg = [&](std::size_t k) { return constant_value(n.args[k]); };
        switch (n.op) {
        case ChannelOp::Number: return n.number;
        case ChannelOp::Negate: if (auto v = arg(0)) return -*v; return std::nullopt;
        case ChannelOp::Add: case ChannelOp::Subtract: case ChannelOp::Multiply: case ChannelOp::Divide:
        case ChannelOp::Power: {
            auto a = arg(0), b = arg(1);
            if (!a || !b) return std::nullopt;
            if (n.op == ChannelOp::Add) return *a + *b;
            if (n.op == ChannelOp::Subtract) return *a - *b;
            if (n.op == ChannelOp::Multiply) return *a * *b;
            // Division by zero is not stopped here: it gives an infinity or NaN, which the
            // isfinite test in parse_call turns down.
            if (n.op == ChannelOp::Divide) return *a / *b;
            return std::pow(*a, *b);
        }
        default: return std::nullopt;
        }
    }

    std::string_view text_;
    // The first byte after current_.
    std::size_t pos_ = 0;
    // The one token of lookahead: read, but not yet used by a parse function.
    Token current_;
    std::optional<ChannelError> error_;
    ChannelExpression out_;
};

// The result keeps the order of inputs_. Names must match exactly, case included.
std::vector<std::string> ChannelExpression::missing_inputs(const std::vector<std::string>& columns) const {
    std::vector<std::string> missing;
    for (const std::string& name : inputs_)
        if (std::find(columns.begin(), columns.end(), name) == columns.end()) missing.push_back(name);
    return missing;
}

// Delta counts as not reading the time line. A new function that does must be added to these
// cases, or it falls under the default.
bool ChannelExpression::reads_time_line() const {
    return std::any_of(nodes_.begin(), nodes_.end(), [](const ChannelNode& node) {
        switch (node.op) {
        case ChannelOp::Ddt: case ChannelOp::Integral: case ChannelOp::Avg: case ChannelOp::Lowpass:
        case ChannelOp::Shift: return true;
        default: return false;
        }
    });
}

std::variant<ChannelExpression, ChannelError> parse_channel(std::string_view text) {
    return ChannelParser(text).run();
}

std::variant<ChannelExpression, ChannelError> check_channel(std::string_view text,
                                                             const std::vector<std::string>& columns) {
    auto parsed = parse_channel(text);
    auto* expression = std::get_if<ChannelExpression>(&parsed);
    // A fault in the text goes out before any column name is looked at.
    if (!expression) return parsed;
    // The nodes stand in evaluation order; the fault shown is the leftmost in the text.
    const ChannelNode* unknown = nullptr;
    for (const ChannelNode& n : expression->nodes()) {
        const bool is_unknown =
            n.op == ChannelOp::Column && std::find(columns.begin(), columns.end(), n.column) == columns.end();
        if (is_unknown && (!unknown || n.position < unknown->position)) unknown = &n;
    }
    if (unknown) {
        ChannelError e;
        e.kind = ChannelErrorKind::UnknownColumn;
        e.token = unknown->column;
        e.position = unknown->position;
        std::vector<std::pair<std::size_t, std::string>> ranked;
        // The test above counts case but the distance does not: with a column "Speed", the name
        // "speed" is unknown and yet gets that column as a suggestion at distance 0.
        for (const std::string& c : columns) ranked.emplace_back(edit_distance(unknown->column, c), c);
        // Stable, so that equally near names keep the order of `columns`.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // At most three suggestions; without columns the list stays empty, and channel_error_text
        // picks the wording without them.
        for (std::size_t i = 0; i < ranked.size() && i < 3; ++i) e.nearest.push_back(ranked[i].second);
        return e;
    }
    return parsed;
}

std::string channel_error_text(const ChannelError& e, const Translator& t) {
    // Positions count from 0 inside and from 1 for the reader.
    const std::string pos = std::to_string(e.position + 1);
    switch (e.kind) {
    case ChannelErrorKind::Empty: return t.tr("channel_err_empty");
    case ChannelErrorKind::Syntax: return t.tr("channel_err_syntax", {{"pos", pos}, {"token", e.token}});
    case ChannelErrorKind::UnexpectedEnd: return t.tr("channel_err_end", {{"pos", pos}});
    case ChannelErrorKind::UnclosedName: return t.tr("channel_err_unclosed", {{"pos", pos}});
    case ChannelErrorKind::UnknownColumn: {
        if (e.nearest.empty()) return t.tr("channel_err_unknown_column_none", {{"pos", pos}, {"name", e.token}});
        std::string nearest;
        // Builds "[A], [B]", with the brackets a name needs in a formula.
        for (const std::string& n : e.nearest) nearest += (nearest.empty() ? "[" : ", [") + n + "]";
        return t.tr("channel_err_unknown_column", {{"pos", pos}, {"name", e.token}, {"nearest", nearest}});
    }
    case ChannelErrorKind::UnknownFunction: return t.tr("channel_err_unknown_function", {{"pos", pos}, {"name", e.token}});
    case ChannelErrorKind::ArgumentCount: {
        // One number is enough here because in FUNCTIONS least and most are equal wherever most is
        // not 0. An entry with a true range, say 1 to 2, would need a wording of its own.
        const TrArgs args = {{"pos", pos}, {"name", e.token}, {"given", std::to_string(e.given)},
                             {"expected", std::to_string(e.least)}};
        return t.tr(e.most == 0 ? "channel_err_arguments_at_least" : "channel_err_arguments", args);
    }
    case ChannelErrorKind::SecondsArgument:
        return t.tr(e.positive ? "channel_err_seconds_positive" : "channel_err_seconds", {{"pos", pos}, {"name", e.token}});
    }
    // A kind without a case above gives an empty text.
    return {};
}

} // namespace veltaro
