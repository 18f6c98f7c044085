// Switching the language at run time and relabelling every widget.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "core/i18n/Catalogue.h"
#include "core/i18n/FlagImage.h"
#include "ui/VeltaroApp.h"
#include "ui/chart/ChartTab.h"
#include "ui/imports/ImportsTab.h"
#include "ui/table/TableTab.h"

namespace veltaro::ui {

QImage VeltaroApp::_make_flag_image(const std::string& code, int width, int height) {
    std::vector<std::uint32_t> pixels = flag_pixels(code, width, height);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, 0xff000000u | pixels[std::size_t(y * width + x)]);
    return image;
}

void VeltaroApp::_set_language(const std::string& code) {
    if (std::find(LANGUAGES.begin(), LANGUAGES.end(), code) == LANGUAGES.end()) return;
    language_code = code;
    translator_.set_language_code(code);
    _apply_language();
}

void VeltaroApp::_update_language_buttons() {
    for (auto code_view : LANGUAGES) {
        auto it = language_buttons.find(std::string(code_view));
        if (it == language_buttons.end() || !it->second) continue;
        QPushButton* b = it->second;
        bool current = code_view == language_code;
        b->setEnabled(!current);
        b->setStyleSheet(current ? "QPushButton { background: #e6e6e6; border: 1px inset #a0a0a0; }"
                                   "QPushButton:hover { background: #f2f2f2; }"
                                 : "QPushButton { background: #ffffff; border: 1px outset #a0a0a0; }"
                                   "QPushButton:hover { background: #f2f2f2; }");
    }
}

void VeltaroApp::_apply_language() {
    TableTab::Choices remembered = table_tab->choices();

    open_button->setText(qtr("open_file"));
    if (current_file.empty()) file_label->setText(qtr("no_file_loaded"));
    lang_label->setText(qtr("language"));
    _update_language_buttons();

    controls_frame->setTitle(qtr("controls"));
    x_axis_label->setText(qtr("x_axis"));
    y_search_label->setText(qtr("search_y"));
    numeric_only_check->setText(qtr("numeric_only"));
    y_values_label->setText(qtr("y_values"));
    select_all_button->setText(qtr("only_visible"));
    invert_selection_button->setText(qtr("invert_selection"));
    clear_selection_button->setText(qtr("clear_selection"));
    selected_label->setText(qtr("selected"));
    main_hint_label->setText(qtr("hint_main"));
    export_visible_button_left->setText(qtr("export_visible_plot"));
    export_png_button_left->setText(qtr("export_png"));

    notebook->setTabText(0, qtr("tab_chart"));
    notebook->setTabText(1, qtr("tab_table"));
    notebook->setTabText(2, qtr("tab_imports"));

    chart_tab->retranslate(translator_);
    _update_active_range_label();
    table_tab->retranslate(translator_, remembered);
    imports_tab->retranslate(translator_);

    const char* y_menu_keys[] = {"ctx_only_this_y", "ctx_add_y", "ctx_remove_y", nullptr, "only_visible", "clear_selection"};
    auto actions = y_context_menu->actions();
    for (int i = 0; i < actions.size() && i < 6; ++i)
        if (y_menu_keys[i]) actions[i]->setText(qtr(y_menu_keys[i]));

    _refresh_import_history();
    _update_selected_preview();
    _update_info_panel();
    _refresh_active_table();

    if (df && !df->empty()) {
        plot_selected();
    } else {
        chart_tab->show_empty_chart(qtr("chart_no_data_title"), qtr("chart_timeline"), qtr("chart_value"));
    }
}

} // namespace veltaro::ui
