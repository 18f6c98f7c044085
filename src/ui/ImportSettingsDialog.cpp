/*
 * Builds a form from an offer and reads it back as import settings. The constructor creates just
 * the fields that suit the file's kind and presets them from the offer's current values. Each
 * combo entry carries its value as data beside the translated label, so settings() parses the data
 * and does not depend on the language. Fields without a choice are left untouched in the result,
 * which is how detection stays in charge of them.
 */
#include "ui/ImportSettingsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/data/csv/SeparatorSniffer.h"
#include "ui/OkCancelButtons.h"

namespace veltaro::ui {

namespace {

// Every entry's data is the value it stands for as text; "" for automatic.
void select_data(QComboBox* combo, const QString& data) {
    // findData() gives -1 for a value that is not listed, for example a sheet the offer does not
    // name; the combo then falls back to its first entry, automatic.
    const int index = combo->findData(data);
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

// A combo that was not created for this kind of file reads like one left at automatic, so
// settings() needs no test of the kind.
QString chosen_data(const QComboBox* combo) { return combo ? combo->currentData().toString() : QString(); }

QSpinBox* row_spin(QWidget* parent, const char* name, int least, std::uint32_t value) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    // The range must be set before the value: a new QSpinBox ends at 99 and would cut a row of 250
    // down to 99.
    spin->setRange(least, int(MAX_IMPORT_ROW));
    spin->setValue(int(value));
    return spin;
}

} // namespace

ImportSettingsDialog::ImportSettingsDialog(QWidget* parent, const ImportSettingsOffer& offer, const Translator& t)
    : QDialog(parent) {
    // Captures the translator by reference, which is fine for helpers that end with the
    // constructor.
    auto q = [&t](std::string_view key, const TrArgs& values = {}) { return QString::fromStdString(t.tr(key, values)); };
    auto label = [&q](std::string_view key) { return q(key) + ":"; };
    // "automatic (what a read found)", or plain "automatic" when no read found it.
    auto automatic = [&](bool known, const std::string& found) {
        return known ? q("setting_automatic", {{"value", found}}) : q("setting_automatic_plain");
    };
    const ImportSettings& now = offer.current;
    setWindowTitle(q("import_settings_title"));
    setObjectName("import_settings_dialog");
    // Has no parent until addLayout() below hands it to the dialog's layout.
    auto* form = new QFormLayout();

    if (offer.kind == DataFileLoader::FileKind::Csv) {
        encoding_combo = new QComboBox(this);
        encoding_combo->setObjectName("encoding_combo");
        // A value the user chose is not a finding. Without the second test the automatic entry
        // would name the user's own choice as what detection found.
        const bool encoding_found = offer.detected && !now.encoding.by_user();
        encoding_combo->addItem(automatic(encoding_found, encoding_name(now.encoding.value())), QString());
        for (std::string_view name : ENCODINGS)
            encoding_combo->addItem(QString::fromUtf8(name.data(), int(name.size())),
                                    QString::fromUtf8(name.data(), int(name.size())));
        // Without a user's choice nothing is selected here: the combo already stands on its first
        // entry, automatic.
        if (now.encoding.by_user()) select_data(encoding_combo, encoding_name(now.encoding.value()));
        form->addRow(label("setting_encoding"), encoding_combo);

        separator_combo = new QComboBox(this);
        separator_combo->setObjectName("separator_combo");
        // A tab would be invisible in the list, so it is shown by name, while the entry's data
        // remains the character itself.
        auto shown = [&](char c) { return c == '\t' ? q("setting_tab") : QString(QChar(c)); };
        const bool separator_found = offer.detected && !now.separator.by_user();
        separator_combo->addItem(automatic(separator_found, shown(now.separator.value()).toStdString()), QString());
        for (char c : SEPARATOR_CANDIDATES) separator_combo->addItem(shown(c), QString(QChar(c)));
        // A separator chosen on the command line need not be a candidate.
        if (now.separator.by_user() && separator_combo->findData(QString(QChar(now.separator.value()))) < 0)
            separator_combo->addItem(shown(now.separator.value()), QString(QChar(now.separator.value())));
        if (now.separator.by_user()) select_data(separator_combo, QString(QChar(now.separator.value())));
        form->addRow(label("setting_separator"), separator_combo);

        decimal_combo = new QComboBox(this);
        decimal_combo->setObjectName("decimal_combo");
        // Unlike the two combos above, this entry names no found value, whatever the offer says
        // was detected.
        decimal_combo->addItem(q("setting_automatic_columns"), QString());
        decimal_combo->addItem(q("setting_decimal_point"), QString("."));
        decimal_combo->addItem(q("setting_decimal_comma"), QString(","));
        if (now.decimal.by_user())
            select_data(decimal_combo, QString::fromStdString(std::string(decimal_text(now.decimal.value()))));
        form->addRow(label("setting_decimal"), decimal_combo);
    } else {
        sheet_combo = new QComboBox(this);
        sheet_combo->setObjectName("sheet_combo");
        sheet_combo->addItem(q("setting_automatic_plain"), QString());
        for (const std::string& sheet : offer.sheets)
            sheet_combo->addItem(QString::fromStdString(sheet), QString::fromStdString(sheet));
        // The sheet read last is preset, chosen or not: it is the one in view.
        if (!now.sheet.value().empty()) select_data(sheet_combo, QString::fromStdString(now.sheet.value()));
        form->addRow(label("setting_sheet"), sheet_combo);
    }
    // The lowest values, 1 here and 0 for the skipped rows, are the ones settings() takes as no
    // choice; change them together.
    header_row_spin = row_spin(this, "header_row_spin", 1, now.header_row.value());
    form->addRow(label("setting_header_row"), header_row_spin);
    // Asked a second time so that the skipped rows come below the header row, which both kinds of
    // file have.
    if (offer.kind == DataFileLoader::FileKind::Csv) {
        skip_rows_spin = row_spin(this, "skip_rows_spin", 0, now.skip_rows.value());
        form->addRow(label("setting_skip_rows"), skip_rows_spin);
    }

    auto* file = new QLabel(QString::fromStdString(offer.file_name), this);
    file->setObjectName("import_settings_file");
    const OkCancelButtons buttons = make_ok_cancel_buttons(this);
    ok_button = buttons.ok;
    cancel_button = buttons.cancel;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(file);
    layout->addLayout(form);
    layout->addWidget(buttons.box);
}

// Starts from default settings, not from the offer, and calls choose() only for what departs from
// automatic. With separator ";" and header row 3, those two are chosen and the rest stays at its
// default. A text that does not parse also leaves its option alone.
ImportSettings ImportSettingsDialog::settings() const {
    ImportSettings s;
    const std::string encoding = chosen_data(encoding_combo).toStdString();
    if (auto e = encoding_from_name(encoding)) s.encoding.choose(*e);
    const std::string separator = chosen_data(separator_combo).toStdString();
    if (auto c = separator_from_text(separator)) s.separator.choose(*c);
    const std::string decimal = chosen_data(decimal_combo).toStdString();
    if (auto d = decimal_from_text(decimal)) s.decimal.choose(*d);
    const QString sheet = chosen_data(sheet_combo);
    // The constructor presets the sheet of the last read, so accepting the dialog unchanged
    // returns that sheet as chosen.
    if (!sheet.isEmpty()) s.sheet.choose(sheet.toStdString());
    // Row 1 cannot be told from an untouched field, so an earlier choice goes back to detection
    // when the user returns to 1.
    if (header_row_spin->value() != 1) s.header_row.choose(std::uint32_t(header_row_spin->value()));
    // The spin box is null for a workbook; the header row's exists for both kinds and needs no
    // such test.
    if (skip_rows_spin && skip_rows_spin->value() != 0) s.skip_rows.choose(std::uint32_t(skip_rows_spin->value()));
    return s;
}

} // namespace veltaro::ui
