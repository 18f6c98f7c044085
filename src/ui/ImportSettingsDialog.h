#pragma once
// The dialog for reading a file otherwise than detected: for a CSV file its
// encoding, separator, decimal mark, header line and the lines to skip after
// it, for a workbook its sheet and header row. Each choice starts at what the
// last read used; "automatic" leaves it to detection, and names what that
// found when a read found it.
#include <QDialog>
#include <string>
#include <vector>

#include "core/data/DataFileLoader.h"
#include "core/data/ImportSettings.h"
#include "core/i18n/Translator.h"

class QComboBox;
class QPushButton;
class QSpinBox;

namespace veltaro::ui {

// What the dialog offers.
struct ImportSettingsOffer {
    std::string file_name;                // shown at the top
    DataFileLoader::FileKind kind = DataFileLoader::FileKind::Csv;  // Csv or Workbook
    // The user's choices as chosen; the other values as a read found them
    // when `detected`, else nothing is known of them.
    ImportSettings current;
    bool detected = false;
    std::vector<std::string> sheets;      // a workbook's sheets, in workbook order
};

class ImportSettingsDialog : public QDialog {
    Q_OBJECT
public:
    ImportSettingsDialog(QWidget* parent, const ImportSettingsOffer& offer, const Translator& t);
    // What the user chose: an option left at "automatic" (or at the first
    // header line, no line skipped) is left to detection.
    ImportSettings settings() const;

    // Only those of the file's kind exist; the others are null.
    QComboBox* encoding_combo = nullptr;
    QComboBox* separator_combo = nullptr;
    QComboBox* decimal_combo = nullptr;
    QSpinBox* skip_rows_spin = nullptr;
    QComboBox* sheet_combo = nullptr;
    QSpinBox* header_row_spin = nullptr;
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;
};

} // namespace veltaro::ui
