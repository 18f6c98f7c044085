/*
 * Computes one derived channel: works through the expression's nodes and gives one double per row,
 * with NaN as the missing value. The Evaluator's constructor first readies columns, constants and
 * the functions that need a whole column, in node order. The rest is pulled through block, which
 * asks for a node's arguments recursively, 512 rows at a time; `source_` decides whether a node is
 * read in place or computed. evaluate_channel turns non-finite results into missing ones at the
 * very end, so infinities can still pass between operations.
 */
#include "core/channels/ChannelEvaluation.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "core/channels/TimeCalculus.h"

namespace veltaro {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double MICROSECONDS_PER_SECOND = 1e6;

// Rows evaluated at a time: every operation's values of one block stay in the
// first-level cache, and only the result takes a column's memory.
constexpr std::size_t BLOCK = 512;

bool truth_missing(double c) { return std::isnan(c); }

double as_truth(bool b) { return b ? 1.0 : 0.0; }

// Datetimes go from microseconds to seconds, so 1500000 becomes 1.5. MISSING_DATETIME is tested
// first because dividing it would give an ordinary-looking number. Columns neither datetime nor
// numeric pass through numeric_coercion.
std::vector<double> column_numbers(const Column& c) {
    const std::size_t n = c.size();
    std::vector<double> out(n);
    if (c.is_datetime()) {
        const auto& us = c.int_values();
        for (std::size_t i = 0; i < n; ++i)
            out[i] = us[i] == MISSING_DATETIME ? NaN : double(us[i]) / MICROSECONDS_PER_SECOND;
    } else if (c.is_numeric()) {
        for (std::size_t i = 0; i < n; ++i) out[i] = c.number_at(i);
    } else {
        const Column numbers = numeric_coercion(c);
        for (std::size_t i = 0; i < n; ++i) out[i] = numbers.number_at(i);
    }
    return out;
}

// The loops stand alone so that the compiler can vectorise them.
template <class F>
void map1(const double* a, std::size_t len, double* out, F f) {
    for (std::size_t k = 0; k < len; ++k) out[k] = f(a[k]);
}

template <class F>
void map2(const double* a, const double* b, std::size_t len, double* out, F f) {
    // `out` may be `a` itself, as in Min and Max: value k is read before it is overwritten and not
    // needed again.
    for (std::size_t k = 0; k < len; ++k) out[k] = f(a[k], b[k]);
}

// A comparison or logical operation: missing where an operand is missing.
template <class F>
void logical2(const double* a, const double* b, std::size_t len, double* out, F f) {
    // Missing wins even where one operand would settle the result: 0 and missing gives missing,
    // not 0.
    for (std::size_t k = 0; k < len; ++k)
        out[k] = (truth_missing(a[k]) || truth_missing(b[k])) ? NaN : as_truth(f(a[k], b[k]));
}

// These work on whole columns and cannot be computed from one block. An operation added here also
// needs its own case in prepare_column_function, where the default computes Delta.
bool is_column_function(ChannelOp op) {
    return op == ChannelOp::Ddt || op == ChannelOp::Integral || op == ChannelOp::Avg || op == ChannelOp::Lowpass ||
           op == ChannelOp::Shift || op == ChannelOp::Delta;
}

// Evaluates the nodes block by block. Columns and the column functions, which
// need a whole column, are prepared first as whole columns; everything else
// is computed per block into a small buffer of its own node.
class Evaluator {
public:
    Evaluator(const ChannelExpression& e, const Dataset& data, std::span<const double> seconds)
        : nodes_(e.nodes()), data_(data), seconds_(seconds), n_(data.row_count()), whole_(nodes_.size()),
          source_(nodes_.size(), nullptr), buffers_(nodes_.size() * BLOCK) {
        // Arguments stand before their users: each column function finds its argument ready.
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            const ChannelNode& node = nodes_[i];
            // Filled once for good: block returns this buffer as it is for any range of rows, also
            // for a shorter last one.
            if (node.op == ChannelOp::Number) std::fill_n(buffer(i), BLOCK, node.number);
            if (node.op == ChannelOp::Column) prepare_column(i);
            if (is_column_function(node.op)) prepare_column_function(i);
        }
    }

    // The values of node `i` at every row.
    std::vector<double> all_rows(std::size_t i) {
        std::vector<double> out(n_);
        for (std::size_t begin = 0; begin < n_; begin += BLOCK) {
            // The last block may be short: 1200 rows give blocks of 512, 512 and 176.
            const std::size_t len = std::min(BLOCK, n_ - begin);
            const double* values = block(i, begin, len);
            std::copy_n(values, len, out.data() + begin);
        }
        return out;
    }

    // all_rows, giving up the values of a node prepared whole instead of copying them.
    std::vector<double> take_all_rows(std::size_t i) {
        // A float column's values belong to the Dataset and its `whole_` entry is empty, so
        // all_rows copies them; a vector owned here is handed over instead. The node cannot be
        // read again after that, so this must be its last use.
        if (whole_[i].size() == n_ && source_[i] == whole_[i].data()) {
            source_[i] = nullptr;
            return std::move(whole_[i]);
        }
        return all_rows(i);
    }

private:
    double* buffer(std::size_t i) { return buffers_.data() + i * BLOCK; }

    void prepare_column(std::size_t i) {
        const Column* c = data_.find(nodes_[i].column);
        assert(c && "the inputs were checked against the Dataset");
        if (c->kind() == Kind::Float) {
            source_[i] = c->float_values().data();
            return;
        }
        whole_[i] = column_numbers(*c);
        source_[i] = whole_[i].data();
    }

    void prepare_column_function(std::size_t i) {
        const ChannelNode& node = nodes_[i];
        const std::size_t arg = node.args[0];
        std::vector<double> own;
        std::span<const double> x;
        if (source_[arg]) {
            x = {source_[arg], n_};
        } else {
            // Running blocks inside the constructor works because the argument and all it depends
            // on have lower indices and are ready by now.
            own = all_rows(arg);
            x = own;
        }
        switch (node.op) {
        case ChannelOp::Ddt: whole_[i] = time_derivative(x, seconds_); break;
        case ChannelOp::Integral: whole_[i] = time_integral(x, seconds_); break;
        case ChannelOp::Avg: whole_[i] = moving_average(x, seconds_, node.number); break;
        case ChannelOp::Lowpass: whole_[i] = first_order_lowpass(x, seconds_, node.number); break;
        case ChannelOp::Shift: whole_[i] = time_shift(x, seconds_, node.number); break;
        // Delta, the one column function without a case above; it needs no times.
        default: whole_[i] = minus_first_value(x); break;
        }
        source_[i] = whole_[i].data();
    }

    // The values of node `i` at rows [begin, begin + len), len <= BLOCK.
    const double* block(std::size_t i, std::size_t begin, std::size_t len) {
        // Prepared nodes need just an offset. The others compute their arguments by recursion and
        // write to a buffer of their own, so a result cannot overwrite its operands and these may
        // be evaluated in either order. A computed result holds until the next call for the same
        // node.
        if (source_[i]) return source_[i] + begin;
        const ChannelNode& node = nodes_[i];
        double* out = buffer(i);
        if (node.op == ChannelOp::Number) return out;
        auto arg = [&](std::size_t k) { return block(node.args[k], begin, len); };
        switch (node.op) {
        case ChannelOp::Negate: map1(arg(0), len, out, [](double v) { return -v; }); break;
        case ChannelOp::Not:
            map1(arg(0), len, out, [](double v) { return truth_missing(v) ? NaN : as_truth(v == 0.0); });
            break;
        case ChannelOp::Add: map2(arg(0), arg(1), len, out, [](double a, double b) { return a + b; }); break;
        case ChannelOp::Subtract: map2(arg(0), arg(1), len, out, [](double a, double b) { return a - b; }); break;
        case ChannelOp::Multiply: map2(arg(0), arg(1), len, out, [](double a, double b) { return a * b; }); break;
        // Dividing by zero leaves infinity or NaN within the expression: 1/0 > 5 compares infinity
        // with 5 and gives 1, while a bare 1/0 ends up missing in evaluate_channel.
        case ChannelOp::Divide: map2(arg(0), arg(1), len, out, [](double a, double b) { return a / b; }); break;
        case ChannelOp::Power: power(node, begin, len, out); break;
        case ChannelOp::Less: logical2(arg(0), arg(1), len, out, [](double a, double b) { return a < b; }); break;
        case ChannelOp::LessEqual: logical2(arg(0), arg(1), len, out, [](double a, double b) { return a <= b; }); break;
        case ChannelOp::Greater: logical2(arg(0), arg(1), len, out, [](double a, double b) { return a > b; }); break;
        case ChannelOp::GreaterEqual:
            logical2(arg(0), arg(1), len, out, [](double a, double b) { return a >= b; });
            break;
        case ChannelOp::Equal: logical2(arg(0), arg(1), len, out, [](double a, double b) { return a == b; }); break;
        case ChannelOp::NotEqual: logical2(arg(0), arg(1), len, out, [](double a, double b) { return a != b; }); break;
        case ChannelOp::And:
            // Any number but 0 counts as true, negative ones and fractions too.
            logical2(arg(0), arg(1), len, out, [](double a, double b) { return a != 0.0 && b != 0.0; });
            break;
        case ChannelOp::Or:
            logical2(arg(0), arg(1), len, out, [](double a, double b) { return a != 0.0 || b != 0.0; });
            break;
        case ChannelOp::If: {
            // Both branches are computed for the whole block and one is picked per row. A missing
            // value in the branch not taken therefore does no harm, whereas a missing condition
            // makes the row missing.
            const double *c = arg(0), *a = arg(1), *b = arg(2);
            for (std::size_t k = 0; k < len; ++k) out[k] = truth_missing(c[k]) ? NaN : (c[k] != 0.0 ? a[k] : b[k]);
            break;
        }
        case ChannelOp::Abs: map1(arg(0), len, out, [](double v) { return std::fabs(v); }); break;
        case ChannelOp::Sqrt: map1(arg(0), len, out, [](double v) { return std::sqrt(v); }); break;
        case ChannelOp::Exp: map1(arg(0), len, out, [](double v) { return std::exp(v); }); break;
        case ChannelOp::Ln: map1(arg(0), len, out, [](double v) { return std::log(v); }); break;
        case ChannelOp::Log10: map1(arg(0), len, out, [](double v) { return std::log10(v); }); break;
        case ChannelOp::Sin: map1(arg(0), len, out, [](double v) { return std::sin(v); }); break;
        case ChannelOp::Cos: map1(arg(0), len, out, [](double v) { return std::cos(v); }); break;
        case ChannelOp::Tan: map1(arg(0), len, out, [](double v) { return std::tan(v); }); break;
        case ChannelOp::Atan2: map2(arg(0), arg(1), len, out, [](double y, double x) { return std::atan2(y, x); }); break;
        case ChannelOp::Min: case ChannelOp::Max: {
            const bool lowest = node.op == ChannelOp::Min;
            // `out` starts as the first argument and takes in the others one by one: min(3, 1, 2)
            // goes 3, 1, 1.
            std::copy_n(arg(0), len, out);
            for (std::size_t a = 1; a < node.args.size(); ++a)
                map2(out, arg(a), len, out, [lowest](double x, double y) {
                    // std::min and std::max rely on <, which is false for NaN, so they would keep
                    // or drop a missing value depending on its place. Here one missing argument
                    // makes the result missing.
                    if (std::isnan(x) || std::isnan(y)) return NaN;
                    return lowest ? std::min(x, y) : std::max(x, y);
                });
            break;
        }
        // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
        case ChannelOp::Round: map1(arg(0), len, out, [](double v) { return std::round(v); }); break;
        case ChannelOp::Floor: map1(arg(0), len, out, [](double v) { return std::floor(v); }); break;
        case ChannelOp::Ceil: map1(arg(0), len, out, [](double v) { return std::ceil(v); }); break;
        default: assert(false && "columns, numbers and column functions are prepared"); break;
        }
        return out;
    }

    void power(const ChannelNode& node, std::size_t begin, std::size_t len, double* out) {
        const double* base = block(node.args[0], begin, len);
        // The shortcuts look at the node, not at its values: an exponent computed from other nodes
        // goes to std::pow even if it comes to 2 at every row.
        const ChannelNode& exponent = nodes_[node.args[1]];
        // Squares and roots are most of what is written; std::pow per row costs many times more.
        if (exponent.op == ChannelOp::Number) {
            const double e = exponent.number;
            if (e == 2.0) return map1(base, len, out, [](double v) { return v * v; });
            if (e == 3.0) return map1(base, len, out, [](double v) { return v * v * v; });
            if (e == 0.5) return map1(base, len, out, [](double v) { return std::sqrt(v); });
            if (e == -1.0) return map1(base, len, out, [](double v) { return 1.0 / v; });
        }
        map2(base, block(node.args[1], begin, len), len, out, [](double a, double b) { return std::pow(a, b); });
    }

    // References and a view, not copies: the expression, the Dataset and the times must outlive
    // the Evaluator.
    const std::vector<ChannelNode>& nodes_;
    const Dataset& data_;
    std::span<const double> seconds_;
    std::size_t n_;
    std::vector<std::vector<double>> whole_;  // per node: a column read as numbers, a column function's values
    std::vector<const double*> source_;       // per node: its values at every row, when prepared whole
    std::vector<double> buffers_;             // per node: BLOCK values
};

} // namespace

// Picks the times in order of preference: a datetime X in seconds if the mode agrees, else a
// numeric X as it stands, else the row number, counted from 0. A missing datetime comes out as
// NaN.
std::vector<double> channel_seconds(const ActiveView& all_rows) {
    const Column& x = all_rows.timeline;
    const std::size_t n = x.size();
    std::vector<double> out(n);
    if (all_rows.mode == "datetime" && x.is_datetime()) return column_numbers(x);
    if (x.is_numeric()) {
        for (std::size_t i = 0; i < n; ++i) out[i] = x.number_at(i);
        return out;
    }
    // No X that reads: one second per row.
    for (std::size_t i = 0; i < n; ++i) out[i] = double(i);
    return out;
}

std::vector<double> evaluate_channel(const ChannelExpression& expression, const Dataset& data,
                                     std::span<const double> seconds) {
    assert((seconds.size() == data.row_count() || !expression.reads_time_line()) && "one time per row");
    Evaluator evaluator(expression, data, seconds);
    // Arguments stand before their users, so the last node gives the result of the whole
    // expression. The node list must not be empty, or the index wraps around.
    std::vector<double> out = evaluator.take_all_rows(expression.nodes().size() - 1);
    // Values without meaning (0/0, ln of a negative, an overflow) are missing values.
    for (double& v : out)
        if (!std::isfinite(v)) v = NaN;
    return out;
}

} // namespace veltaro
