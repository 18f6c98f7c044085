#pragma once
// A derived channel's formula: parsed from the user's text into a tree of
// operations over columns, constants and functions, with every fault located
// at the character where it was found.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/i18n/Translator.h"

namespace veltaro {

enum class ChannelErrorKind {
    Empty,            // nothing but blanks
    Syntax,           // a token where none of its kind may stand
    UnexpectedEnd,    // the text ends inside an operation
    UnclosedName,     // "[" without its "]"
    UnknownColumn,    // a bracketed name that is no column
    UnknownFunction,  // a name before "(" that is no function
    ArgumentCount,    // a function given too few or too many arguments
    SecondsArgument,  // a time span that is not a fixed number (or not positive where it must be)
};

struct ChannelError {
    ChannelErrorKind kind = ChannelErrorKind::Syntax;
    std::size_t position = 0;          // characters (not bytes) before the fault
    std::string token;                 // the text at fault: a token, a column or function name
    std::vector<std::string> nearest;  // UnknownColumn: the most similar column names, closest first
    std::size_t given = 0;             // ArgumentCount: arguments written
    std::size_t least = 0, most = 0;   // ArgumentCount: arguments taken (most == 0: no upper bound)
    bool positive = false;             // SecondsArgument: the span must be above 0
};

// The user's message of `error` in the language of `t`; positions count from 1.
std::string channel_error_text(const ChannelError& error, const Translator& t);

enum class ChannelOp : unsigned char {
    Number, Column,
    Negate, Not,
    Add, Subtract, Multiply, Divide, Power,
    Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual, And, Or,
    If, Abs, Sqrt, Exp, Ln, Log10, Sin, Cos, Tan, Atan2, Min, Max, Round, Floor, Ceil,
    // Functions of a column over the time line.
    Ddt, Integral, Avg, Lowpass, Shift, Delta,
};

struct ChannelNode {
    ChannelOp op = ChannelOp::Number;
    double number = 0.0;             // Number; the fixed seconds of Avg, Lowpass, Shift
    std::string column;              // Column
    std::vector<std::size_t> args;   // nodes of the arguments, in order
    std::size_t position = 0;        // characters before the node's text
};

// A parsed formula: nodes in an order where every argument comes before its
// user, the root last. Immutable once parsed.
class ChannelExpression {
public:
    const std::vector<ChannelNode>& nodes() const { return nodes_; }
    const ChannelNode& root() const { return nodes_.back(); }
    // The column names the formula reads, each once, in the order they appear.
    const std::vector<std::string>& inputs() const { return inputs_; }
    // The inputs that are not among `columns`, in the order they appear.
    std::vector<std::string> missing_inputs(const std::vector<std::string>& columns) const;
    // Whether a function over the time line (ddt, integral, avg, lowpass, shift) appears.
    bool reads_time_line() const;

private:
    friend class ChannelParser;
    std::vector<ChannelNode> nodes_;
    std::vector<std::string> inputs_;
};

// Parses `text`. Never throws: a text that does not parse gives the first
// fault found, left to right. Columns are not checked here (see check_channel).
std::variant<ChannelExpression, ChannelError> parse_channel(std::string_view text);

// parse_channel, then every input looked up among `columns`: the first unknown
// one is an UnknownColumn error that names up to three nearest names.
std::variant<ChannelExpression, ChannelError> check_channel(std::string_view text,
                                                             const std::vector<std::string>& columns);

} // namespace veltaro
