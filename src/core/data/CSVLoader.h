#pragma once
#include <string>
#include <string_view>

#include "core/data/ColumnChoice.h"
#include "core/data/FileMeta.h"
#include "core/data/ImportSettings.h"
#include "core/data/LoadControl.h"
#include "core/data/TextEncoding.h"
#include "core/i18n/Translator.h"

namespace veltaro {

class CSVLoader {
public:
    // Tried in this order; the first that reads the whole file wins.
    static constexpr const auto& ENCODINGS = veltaro::ENCODINGS;

    // Throws VeltaroError when no encoding reads the file or its table has more
    // cells than max_text_table_cells allows (err_csv_too_many_cells), LoadCancelled when
    // `control`'s flag was set; each encoding attempt reports from the start.
    // What the user chose in `settings` is used as chosen: an encoding is the
    // only one tried, a separator is not detected, a decimal mark reads every
    // column, the header line and the lines to skip leave out the lines before
    // and after it. The FileMeta records those choices (record_user_settings);
    // without any it is exactly the one of a plain read. A separator chosen
    // equal to a chosen decimal mark fails with err_separator_is_decimal.
    // With `columns`, the Dataset holds the columns it chooses (see
    // read_csv_table); everything else, failures included, is as without it.
    static LoadedFile load_csv(const std::string& path, const Translator& t, const LoadControl& control = {},
                               const ImportSettings& settings = {}, const ColumnChoice& columns = {});
    static char detect_separator(const std::string& path, const std::string& encoding);
    static Dataset _normalize_types(const Dataset& d);
};

} // namespace veltaro
