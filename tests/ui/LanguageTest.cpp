// Switching the language through the flag buttons: what every widget, menu,
// combo box, the chart and the status line show afterwards.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QDialogButtonBox>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <qcustomplot.h>

#include "ui/YListWidget.h"
#include "ui/chart/ChartTab.h"
#include "ui/imports/ImportsTab.h"
#include "ui/support/AppFixture.h"
#include "ui/table/TableTab.h"

using namespace veltaro;
using veltaro::test::AppFixture;

namespace {

using Reader = std::function<QString(ui::VeltaroApp&)>;

// A text the user reads and the catalogue key it comes from.
struct Labelled {
    // Goes into the failure message alone, so that a failed comparison says which text was wrong;
    // nothing looks a row up by it.
    const char* what;
    // Takes the app as its argument and captures nothing, so a row can be read again after each
    // switch and always gives what the widget shows at that moment.
    Reader text;
    std::string key; // several keys joined by "|": a list shown in order
};

// Joins the entries in index order with the same bar that separates the keys in Labelled. One
// string comparison thus covers the wording, the number and the order of the entries.
QString combo_items(QComboBox* c) {
    QStringList items;
    for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    return items.join("|");
}

// The position counts separators too, since actions() holds them like other entries. It must be
// the position of an existing action.
QString menu_entry(QMenu* menu, int position) { return menu->actions().value(position)->text(); }

// Reads the header item rather than the rows, column by column from the left, in the joined form
// catalogue_texts() returns.
QString headings(QTreeWidget* tree) {
    QStringList texts;
    for (int i = 0; i < tree->columnCount(); ++i) texts << tree->headerItem()->text(i);
    return texts.join("|");
}

// Pairs each widget text with the key it should come from; a new widget with a fixed label belongs
// here. The file label is left out because its text depends on whether a file is loaded, so the
// tests compare it on its own.
std::vector<Labelled> every_relabelled_text() {
    using A = ui::VeltaroApp;
    // For lists the order of the keys is part of the check. The two scope combos share two of
    // their keys but at different places: scope_all_columns comes first in the normal one and last
    // in the transposed one.
    return {
        {"open button", [](A& a) { return a.top_bar->open_button->text(); }, "open_file"},
        {"language label", [](A& a) { return a.top_bar->lang_label->text(); }, "language"},
        {"controls frame", [](A& a) { return a.controls->title(); }, "controls"},
        {"x axis label", [](A& a) { return a.controls->x_axis_label->text(); }, "x_axis"},
        {"search label", [](A& a) { return a.controls->y_search_label->text(); }, "search_y"},
        {"numeric only", [](A& a) { return a.controls->numeric_only_check->text(); }, "numeric_only"},
        {"y values label", [](A& a) { return a.controls->y_values_label->text(); }, "y_values"},
        {"select all", [](A& a) { return a.controls->select_all_button->text(); }, "only_visible"},
        {"invert", [](A& a) { return a.controls->invert_selection_button->text(); }, "invert_selection"},
        {"clear", [](A& a) { return a.controls->clear_selection_button->text(); }, "clear_selection"},
        {"selected label", [](A& a) { return a.controls->selected_label->text(); }, "selected"},
        {"main hint", [](A& a) { return a.controls->main_hint_label->text(); }, "hint_main"},
        {"export visible left", [](A& a) { return a.controls->export_visible_button_left->text(); }, "export_visible_plot"},
        {"export png left", [](A& a) { return a.controls->export_png_button_left->text(); }, "export_png"},
        {"tabs",
         [](A& a) { return QStringList{a.notebook->tabText(0), a.notebook->tabText(1), a.notebook->tabText(2)}.join("|"); },
         "tab_chart|tab_table|tab_imports"},
        {"reset range", [](A& a) { return a.chart_tab->reset_range_button->text(); }, "reset_range"},
        {"export visible chart", [](A& a) { return a.chart_tab->export_visible_button_chart->text(); },
         "export_visible_plot"},
        {"range hint", [](A& a) { return a.chart_tab->active_range_hint_label->text(); }, "active_range_follows"},
        {"chart frame", [](A& a) { return a.chart_tab->chart_frame->title(); }, "chart_display"},
        {"overview frame", [](A& a) { return a.chart_tab->info_frame->title(); }, "data_overview"},
        {"overview hint", [](A& a) { return a.chart_tab->info_hint_label->text(); }, "info_hint"},
        {"view", [](A& a) { return a.table_tab->view_label->text(); }, "view"},
        {"normal view", [](A& a) { return a.table_tab->normal_view_label->text(); }, "normal_view"},
        {"transposed", [](A& a) { return a.table_tab->transposed_label->text(); }, "transposed"},
        {"points", [](A& a) { return a.table_tab->timepoints_label->text(); }, "timepoints"},
        {"step size", [](A& a) { return a.table_tab->step_size_label->text(); }, "step_size"},
        {"seconds", [](A& a) { return a.table_tab->seconds_label->text(); }, "seconds"},
        {"table help", [](A& a) { return a.table_tab->table_help_label->text(); }, "table_help"},
        {"export table", [](A& a) { return a.table_tab->export_table_button->text(); }, "export_table"},
        {"fit widths", [](A& a) { return a.table_tab->autofit_button->text(); }, "autofit_columns"},
        {"mode values", [](A& a) { return combo_items(a.table_tab->mode_combo); },
         "table_mode_normal|table_mode_transposed"},
        {"normal scope values", [](A& a) { return combo_items(a.table_tab->normal_scope_combo); },
         "scope_all_columns|scope_plot_columns"},
        {"transposed scope values", [](A& a) { return combo_items(a.table_tab->transpose_scope_combo); },
         "scope_plot_columns|scope_all_numeric|scope_all_columns"},
        {"load import", [](A& a) { return a.imports_tab->load_import_button->text(); }, "load_selected_import"},
        {"delete import", [](A& a) { return a.imports_tab->delete_import_button->text(); }, "delete_selected_import"},
        {"import hint", [](A& a) { return a.imports_tab->import_hint_label->text(); }, "import_doubleclick_hint"},
        {"imports frame", [](A& a) { return a.imports_tab->imports_frame->title(); }, "imports_frame"},
        {"import headings", [](A& a) { return headings(a.imports_tab->import_tree); },
         "import_time|file|rows|columns|sqlite_table"},
        {"y menu",
         [](A& a) {
             // Position 3 is skipped because a separator sits there; the test checks that
             // separately. An entry inserted into the menu shifts these positions, and they have
             // to be changed with it.
             QMenu* m = a.controls->y_context_menu;
             return QStringList{menu_entry(m, 0), menu_entry(m, 1), menu_entry(m, 2), menu_entry(m, 4), menu_entry(m, 5)}
                 .join("|");
         },
         "ctx_only_this_y|ctx_add_y|ctx_remove_y|only_visible|clear_selection"},
        {"imports menu",
         [](A& a) {
             QMenu* m = a.imports_tab->import_context_menu;
             return QStringList{menu_entry(m, 0), menu_entry(m, 1)}.join("|");
         },
         "load_selected_import|delete_selected_import"},
    };
}

// Gives the expected text from a Translator of its own, not the app's, so the app's state cannot
// influence it. With "rows|columns" the first pass finds the bar at 4 and translates "rows", the
// second starts at 5, finds no bar and translates "columns".
QString catalogue_texts(const std::string& code, const std::string& keys) {
    Translator t(code);
    QStringList texts;
    std::size_t start = 0;
    while (true) {
        std::size_t bar = keys.find('|', start);
        // Without a further bar, bar is npos and the length bar - start is larger than what
        // remains; substr cuts it to the end of the string. A single key such as "view" takes this
        // way on the first pass.
        texts << QString::fromStdString(t.tr(keys.substr(start, bar - start)));
        // Comes after the translation, so that the last key is included, and before start is
        // moved: npos + 1 wraps to 0 and the loop would begin again.
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return texts.join("|");
}

// Switches as a user does, with a click on the flag. The button of the current language is
// disabled and ignores the click, so callers that may already be in the wanted language compare
// the code first. A code without a button makes at() throw.
void click_flag(AppFixture& f, const char* code) {
    QTest::mouseClick(f.app->top_bar->language_buttons.at(code), Qt::LeftButton);
    AppFixture::settle();
}

// Time_s 0..20 and two curves, both drawn at first.
std::string two_curves_csv() {
    std::string csv = "Time_s;a;b\n";
    // The bound is inclusive, which gives 21 rows, the number the status line names after a
    // redraw. Row 4 reads "4;4;12": a equals the time and b is three times as large.
    for (int i = 0; i <= 20; ++i) csv += std::to_string(i) + ";" + std::to_string(i) + ";" + std::to_string(3 * i) + "\n";
    return csv;
}

// Whether the button is drawn pressed in: its border is dark on the top and
// light on the bottom, the reverse of a raised button.
bool drawn_sunken(const QImage& shot) {
    // Compares the topmost and the bottommost pixel in the middle column, away from the corners.
    // The comparison is strict, so a border of one even shade does not count as sunken.
    int mid = shot.width() / 2;
    return qGray(shot.pixel(mid, 0)) < qGray(shot.pixel(mid, shot.height() - 1));
}

// Reads one pixel in from the corner, inside the outermost row that drawn_sunken() looks at. The
// mask removes the alpha byte: opaque white, 0xffffffff, becomes 0xffffff and can be compared with
// a plain colour value.
QRgb background(const QImage& shot) { return shot.pixel(1, 1) & 0xffffff; }

} // namespace

// Each slot builds its own AppFixture, which starts in German, so no language, file or choice
// carries over from one test to the next. Comparisons with catalogue_texts() show that a widget
// uses the right key, but both sides would share a wrong wording in the catalogue; the literal
// strings pin down the wording itself.
class LanguageTest : public QObject {
    Q_OBJECT
private slots:
    // German stands at both ends of the list: the first pass checks the texts the window starts
    // with, the last one that they come back after two other languages.
    void every_widget_follows_the_chosen_language() {
        AppFixture f;
        for (const char* code : {"de", "en", "es", "de"}) {
            // The window already starts in German, and the flag of the current language cannot be
            // clicked.
            if (f.app->translator().language_code() != code) click_flag(f, code);
            for (const Labelled& l : every_relabelled_text())
                QVERIFY2(l.text(*f.app) == catalogue_texts(code, l.key),
                         qPrintable(QString("%1 in %2: %3").arg(l.what, code, l.text(*f.app))));
            // No file is opened in this test, so the label has to show the catalogue's text for
            // that state in each language.
            QCOMPARE(f.app->top_bar->file_label->text(), catalogue_texts(code, "no_file_loaded"));
            // The y menu row in the table relies on the separator staying at position 3 when the
            // entries are relabelled.
            QVERIFY(f.app->controls->y_context_menu->actions().value(3)->isSeparator());
        }
        // The loop ended in German, so the English flag can be clicked again. The literals below
        // catch a wrong catalogue text, which the comparisons above cannot see.
        click_flag(f, "en");
        QCOMPARE(menu_entry(f.app->controls->y_context_menu, 4), QString("Select all visible"));
        QCOMPARE(headings(f.app->imports_tab->import_tree), QString("Imported at|File|Rows|Columns|SQLite table"));
        QCOMPARE(combo_items(f.app->table_tab->transpose_scope_combo),
                 QString("chart values only|all numeric columns|all columns"));
    }

    // The choice has to stay with the position while the words change. Index 1 of the normal scope
    // is scope_plot_columns and index 2 of the transposed scope is scope_all_columns, so neither
    // combo is on its first entry, where a refilled combo would end up by itself.
    void chosen_table_scopes_stay_chosen() {
        AppFixture f;
        f.app->table_tab->normal_scope_combo->setCurrentIndex(1);
        f.app->table_tab->transpose_scope_combo->setCurrentIndex(2);
        click_flag(f, "en");
        QCOMPARE(f.app->table_tab->normal_scope_combo->currentText(), QString("chart values only"));
        QCOMPARE(f.app->table_tab->transpose_scope_combo->currentText(), QString("all columns"));
        click_flag(f, "es");
        QCOMPARE(f.app->table_tab->normal_scope_combo->currentText(), QString("solo valores del gráfico"));
        QCOMPARE(f.app->table_tab->transpose_scope_combo->currentText(), QString("todas las columnas"));
        // The mode was not touched, so its normal entry is still the current one; its Spanish text
        // is "normal" as well.
        QCOMPARE(f.app->table_tab->mode_combo->currentText(), QString("normal"));
    }

    // Moves the choices away from their starting values, keeps copies of them and compares after
    // each switch. A switch that refills a combo and loses its index, or that selects the curves
    // anew, shows up here.
    void every_choice_survives_a_round_of_languages() {
        AppFixture f;
        f.open(f.write("zwei.csv", two_curves_csv()));
        ui::TableTab* tab = f.app->table_tab;
        // setCurrentIndex() alone does not send activated(), which Qt keeps for a choice made by
        // the user. The signal is therefore emitted by hand, so that whatever listens to it runs
        // as after a real choice.
        auto pick = [](QComboBox* combo, int index) {
            combo->setCurrentIndex(index);
            emit combo->activated(index);
            AppFixture::settle();
        };
        pick(f.app->controls->x_combo, f.app->controls->x_combo->findText("[Index] Zeilennummer"));
        // The position of "a" among the listed columns is used as its row in y_list, so the two
        // have to be in the same order.
        const auto& listed = f.app->controls->listed_y_columns();
        const int a_row = int(std::find(listed.begin(), listed.end(), "a") - listed.begin());
        f.app->controls->y_list->item(a_row)->setSelected(false);
        emit f.app->controls->y_selection_changed();
        pick(tab->mode_combo, 1);
        pick(tab->transpose_scope_combo, 1);
        // The table is in transposed mode by now, so this sets the scope of the mode that is not
        // showing. It has to survive the switches too.
        pick(tab->normal_scope_combo, 1);
        pick(tab->points_combo, tab->points_combo->findText("50"));
        AppFixture::settle();
        // Settings, x choice, selection and note are copied before the first switch, so that the
        // comparisons below have values the app cannot change any more.
        const TableSettings settings = f.app->table().settings();
        const std::string x = f.app->controls->x_choice();
        const std::vector<std::string> selected = f.app->controls->selected_y_columns();
        const QString note = tab->table_note_label->text();
        // Makes sure the choices really arrived. Otherwise the loop could pass by comparing
        // untouched starting values with each other.
        QCOMPARE(QString::fromStdString(x), QString("[Index] Zeilennummer"));
        QVERIFY(selected == std::vector<std::string>{"b"});
        for (const char* code : {"en", "es", "de"}) {
            click_flag(f, code);
            QVERIFY2(f.app->table().settings() == settings, code);
            // The x choice keeps its German wording in English and Spanish as well: this entry is
            // compared as a name, not as a translated label.
            QCOMPARE(f.app->controls->x_choice(), x);
            QVERIFY2(f.app->controls->selected_y_columns() == selected, code);
            QCOMPARE(f.app->chart().last_plot_x_label(), x);
        }
        // Back in German, the table is the one it was.
        QCOMPARE(tab->table_note_label->text(), note);
        // The stored choice is unchanged, and its label is German again: index 1 of the mode combo
        // and index 1 of the transposed scope.
        QCOMPARE(tab->mode_combo->currentText(), QString("transponiert"));
        QCOMPARE(tab->transpose_scope_combo->currentText(), QString("alle numerischen Spalten"));
    }

    // With nothing loaded, the title, the axis labels and the range label change with the
    // language, while the status line keeps the German text it started with.
    void empty_chart_and_status_line_without_a_file() {
        AppFixture f;
        for (const char* code : {"en", "es", "de"}) {
            click_flag(f, code);
            QCOMPARE(f.app->chart_tab->plot->title_text(), catalogue_texts(code, "chart_no_data_title"));
            QCOMPARE(f.app->chart_tab->plot->xAxis->label(), catalogue_texts(code, "chart_timeline"));
            QCOMPARE(f.app->chart_tab->plot->yAxis->label(), catalogue_texts(code, "chart_value"));
            QCOMPARE(f.status(), QString("Bereit"));
            // The prefix text contains the placeholder {range}. Without a zoom it is filled with
            // the catalogue's short word for the full range, taken from the same language.
            QCOMPARE(f.app->chart_tab->active_range_label->text(),
                     catalogue_texts(code, "active_range_prefix").replace("{range}", catalogue_texts(code, "range_full_short")));
        }
        QCOMPARE(f.app->chart_tab->plot->yAxis->label(), QString("Wert"));
    }

    // Shows the difference between a label and a message. The chart title is set anew on a switch,
    // but a status message already written is not translated afterwards.
    void a_message_stays_in_the_language_it_was_written_in() {
        AppFixture f;
        f.open(f.write("zwei.csv", two_curves_csv()));
        QTest::mouseClick(f.app->controls->clear_selection_button, Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(f.status(), QString("Diagrammauswahl gelöscht"));
        // No curve to redraw: nothing writes a new message, so the German one stays.
        click_flag(f, "en");
        QCOMPARE(f.status(), QString("Diagrammauswahl gelöscht"));
        // A file is loaded but no curve is selected, so the title differs from the one shown
        // without a file.
        QCOMPARE(f.app->chart_tab->plot->title_text(), QString("No Y columns selected yet"));
    }

    // With curves present a switch draws the chart again and writes a new status message in the
    // new language. The zoom set before must come through two switches in a row.
    void switch_with_curves_redraws_keeping_the_zoom() {
        AppFixture f;
        std::string path = f.write("daten/zwei.csv", two_curves_csv());
        f.open(path);
        // Set directly on the axis, in place of a zoom with the mouse. The German range label
        // below confirms that the app has taken it over before the language changes.
        f.app->chart_tab->plot->xAxis->setRange(4, 12);
        AppFixture::settle();
        QCOMPARE(f.app->chart_tab->active_range_label->text(), QString("Aktiver Bereich: 4 bis 12"));

        // The redraw draws every row and then narrows to the kept zoom.
        click_flag(f, "en");
        // The row count is 21, the whole file, although the kept zoom covers less. The word "bis"
        // between the bounds is the same in each language.
        QCOMPARE(f.status(), QString("Chart updated with 2 Y column(s) | visible: 2 | range: 4 bis 12 | rows: 21"));
        QCOMPARE(f.app->chart_tab->plot->xAxis->range().lower, 4.0);
        QCOMPARE(f.app->chart_tab->plot->xAxis->range().upper, 12.0);
        QCOMPARE(f.app->chart_tab->active_range_label->text(), QString("Active range: 4 bis 12"));
        // With a file loaded, the label shows its path, and the switch must not put the text for
        // no file back.
        QCOMPARE(f.app->top_bar->file_label->text(), QString::fromStdString(path));
        QCOMPARE(int(f.app->chart().curves().size()), 2);
        // The overview counts rows inside the zoom: the times 4 to 12, both ends included, are 9
        // rows.
        QVERIFY2(f.app->chart_tab->info_text->toPlainText().contains("Rows in active range:\t9"),
                 qPrintable(f.app->chart_tab->info_text->toPlainText()));

        click_flag(f, "es");
        QCOMPARE(f.status(), QString("Gráfico actualizado con 2 columna(s) Y | visibles: 2 | rango: 4 bis 12 | filas: 21"));
        QCOMPARE(f.app->chart_tab->plot->xAxis->range().lower, 4.0);
        QCOMPARE(f.app->chart_tab->plot->xAxis->range().upper, 12.0);
    }

    void the_toolkits_own_texts_follow_the_language() {
        AppFixture f;
        // What Qt writes on its own buttons, as a message box or file dialog shows them.
        auto cancel_text = [] {
            // The box is made anew on each call, so its buttons ask Qt for their texts after the
            // switch. The list follows the order asked for here, not the order in which the
            // platform lays the buttons out.
            QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
            return QStringList{box.button(QDialogButtonBox::Cancel)->text(), box.button(QDialogButtonBox::Yes)->text()};
        };
        QCOMPARE(cancel_text(), QStringList({"Abbrechen", "&Ja"}));
        click_flag(f, "es");
        QCOMPARE(cancel_text(), QStringList({"Cancelar", "&Sí"}));
        // English is the language of Qt's own source texts, so after Spanish the Spanish
        // translation must no longer apply.
        click_flag(f, "en");
        QCOMPARE(cancel_text(), QStringList({"Cancel", "&Yes"}));
        click_flag(f, "de");
        QCOMPARE(cancel_text(), QStringList({"Abbrechen", "&Ja"}));
    }

    // Goes through all nine pairs of current language and button. The current one has to be
    // disabled, drawn pressed in and grey, and the other two enabled, raised and white.
    void flag_buttons_show_the_current_language() {
        AppFixture f;
        for (const char* current : {"de", "en", "es"}) {
            if (f.app->translator().language_code() != current) click_flag(f, current);
            for (const char* code : {"de", "en", "es"}) {
                QPushButton* b = f.app->top_bar->language_buttons.at(code);
                QImage shot = b->grab().toImage();
                // One side is made a std::string so that the characters are compared; two char
                // pointers would be compared by address.
                bool chosen = std::string(code) == current;
                QVERIFY2(b->isEnabled() == !chosen, code);
                QVERIFY2(drawn_sunken(shot) == chosen, code);
                QCOMPARE(background(shot), chosen ? QRgb(0xe6e6e6) : QRgb(0xffffff));
            }
        }
    }

    // Uses the English button because the German one is disabled at the start. The hover shade
    // 0xf2f2f2 lies between the white of a resting button and the 0xe6e6e6 of the chosen one, so
    // the background tells the three states apart.
    void hovering_a_flag_button_lightens_it() {
        AppFixture f;
        QPushButton* en = f.app->top_bar->language_buttons.at("en");
        QTest::mouseMove(en, QPoint(15, 11));
        AppFixture::settle();
        QCOMPARE(background(en->grab().toImage()), QRgb(0xf2f2f2));
    }

    // Codes have to match exactly: "EN" fails by its case and "de " by its trailing space. No
    // button carries such a code, so _set_language() is called directly.
    void an_unknown_code_changes_nothing() {
        AppFixture f;
        f.open(f.write("zwei.csv", two_curves_csv()));
        // A file with curves is open, so a switch carried out by mistake would redraw the chart
        // and replace this message.
        QString status = f.status();
        for (const char* code : {"fr", "", "EN", "de "}) {
            f.app->_set_language(code);
            AppFixture::settle();
            QCOMPARE(f.app->translator().language_code(), std::string("de"));
            QCOMPARE(f.app->top_bar->open_button->text(), QString("Datei öffnen"));
            QCOMPARE(f.status(), status);
            QVERIFY(!f.app->top_bar->language_buttons.at("de")->isEnabled());
            QVERIFY(f.app->top_bar->language_buttons.at("en")->isEnabled());
        }
    }
};

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
