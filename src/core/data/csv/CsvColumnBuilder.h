#pragma once
// Builds one CSV column straight into its final typed form while the file is
// read, so that a million-row file never exists as a million text cells.
//
// The column's first value decides what is built: numbers as written (direct
// reading), numbers under the comma reading, true/false, or text. Counts of both
// readings are kept for every value, so at the end the builder knows exactly
// which column the simple route (all fields as text, then the CSV kind rule,
// then the type normalization) would give. When that is what it built, it hands
// the column out; when the first value guessed wrong, it says so and the reader
// reads the column again as text and takes the simple route for it.
//
// A large file is read in pieces on several threads: each later piece gets a
// builder that continues the kind decided before it (restart_after()), and the
// builders are joined in file order (absorb()). The joined builder holds what a
// single builder fed every field would hold; where a piece could not know the
// kind (every earlier value missing) and decided otherwise than a single
// builder would have, the column is read again as text, as above.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/Column.h"
#include "core/data/csv/FieldNumbers.h"

namespace veltaro {

class CsvColumnBuilder {
public:
    enum class Role : std::uint8_t {
        Typed,     // build the final column
        TextOnly,  // keep the fields as a text column, nothing more
        Skip,      // not wanted in this pass
    };

    CsvColumnBuilder(Role role, std::size_t leading_missing, std::size_t expected_rows);
    Role role() const { return role_; }

    void add(std::string_view field) {
        if (field.empty()) add_missing();
        else add_value(field);
    }
    void add_missing();
    void add_missing_run(std::size_t count);

    // Makes this builder one for the same column as `before`, for the records
    // that follow the ones `before` has seen: it starts in the kind decided
    // there (or decides for itself when nothing was decided yet) and expects
    // about `expected_rows` rows. Keeps its storage for the new values.
    void restart_after(const CsvColumnBuilder& before, std::size_t expected_rows);
    // Takes in the `rows` records that `later`, restarted after this builder
    // or after one it absorbed, saw after the ones seen here. Leaves `later`
    // empty, its storage kept.
    void absorb(CsvColumnBuilder& later, std::size_t rows);

    // The column over all `rows` records. For Typed: the final, normalized
    // column, or nullopt when this column must be read again as text. For
    // TextOnly: the fields as a text column. Never for Skip.
    std::optional<Column> finish(std::string name, std::size_t rows);

private:
    enum class Mode : std::uint8_t { Undecided, Direct, Comma, Bool, Text, Skip };

    // Numbers of one reading: whole numbers while every value so far is whole
    // and present, floating-point (NaN for missing) from the first other value.
    struct Numbers {
        std::vector<std::int64_t> ints;
        std::vector<double> values;
        bool whole = true;
        void reserve(std::size_t n);
        void push(const ParsedNumber& p);
        void push_whole(std::int64_t v) {
            if (whole) ints.push_back(v);
            else values.push_back(double(v));
        }
        void push_fraction(double v) {
            to_floating();
            values.push_back(v);
        }
        void push_missing();
        void to_floating();
        void append(Numbers& later);
        void clear();
        Column column(std::string name);
    };

    void add_value(std::string_view field) {
        PlainNumber plain;
        const bool numbers = mode_ == Mode::Direct || mode_ == Mode::Comma;
        if (numbers && read_plain_number(field, plain)) add_plain(plain, field);
        else add_other_value(field);
    }
    // What field_numbers() gives for a plain field, without its general results.
    void add_plain(const PlainNumber& plain, std::string_view field) {
        const bool direct = mode_ == Mode::Direct;
        if (plain.point == 0) {
            // Both readings agree on a whole number.
            numbers_.push_whole(plain.whole());
            ++valid_direct_;
            ++valid_comma_;
        } else if (plain.point == '.') {
            // A fraction as written; the comma reading drops the point.
            if (direct) numbers_.push_fraction(plain.fraction(field));
            else numbers_.push_whole(plain.whole());
            ++valid_direct_;
            ++valid_comma_;
        } else {
            // A comma is never a number as written.
            if (direct) numbers_.push_missing();
            else numbers_.push_fraction(plain.fraction(field));
            ++valid_comma_;
            ++not_numbers_;
        }
    }
    void add_other_value(std::string_view field);
    // The mode the role gives before any value.
    void take_role(Role role);
    void decide(std::string_view field);
    // Takes up `mode` with the leading missing values seen so far.
    void enter(Mode mode);
    // Gives the column up: it is read again as text.
    void give_up();
    void reserve_text_bytes(const TextColumnBuilder& later);

    Role role_;
    Mode mode_ = Mode::Undecided;
    // The mode the first value chose, kept when a wrong guess turns mode_ to Skip.
    Mode decided_ = Mode::Undecided;
    std::size_t leading_missing_ = 0;
    std::size_t expected_rows_ = 0;
    // Non-NaN numbers of the direct and the comma reading, and the values that
    // are neither missing nor numbers as written.
    std::size_t valid_direct_ = 0, valid_comma_ = 0, not_numbers_ = 0;
    Numbers numbers_;
    std::vector<std::uint8_t> bools_;
    TextColumnBuilder text_;
    bool text_bytes_reserved_ = false;
    std::string scratch_;
};

} // namespace veltaro
