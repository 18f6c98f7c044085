// Derived channels through the real window: the dialog from the Y list's and
// the chart's menus, typed into with real keys, the channel drawn and listed
// like any column, kept for the next file and the next start, greyed where a
// file lacks its inputs.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "core/channels/ChannelStore.h"
#include "core/history/DataRepository.h"
#include "ui/ChannelDialog.h"
#include "ui/TopBar.h"
#include "ui/chart/CurveGraph.h"
#include "ui/chart/CurveLegendItem.h"
#include "ui/chart/PlottedPoints.h"
#include "ui/support/ChartDriver.h"
#include "ui/support/WholeControls.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

const char* const FLIGHT = "Time_s;U;I\n0;10;1\n1;12;2\n2;14;3\n";

QListWidget* y_list(AppFixture& f) { return f.app->controls->y_list; }

int list_row(AppFixture& f, const QString& name) {
    for (int i = 0; i < y_list(f)->count(); ++i)
        if (y_list(f)->item(i)->text() == "   " + name) return i;
    return -1;
}

// Right-clicks the Y list entry `name` (the first entry when empty) and chooses `entry` of its menu.
void y_menu(AppFixture& f, const QString& name, const QString& entry) {
    const int row = name.isEmpty() ? 0 : list_row(f, name);
    QVERIFY2(row >= 0, qPrintable(name));
    const QPoint at = y_list(f)->visualItemRect(y_list(f)->item(row)).center();
    QTest::mouseClick(y_list(f)->viewport(), Qt::RightButton, {}, at);
    QMenu* menu = f.app->controls->y_context_menu;
    QVERIFY(menu->isVisible());
    QAction* a = menu_entry(menu, entry);
    QVERIFY2(a && a->isVisible(), qPrintable(entry));
    a->trigger();
    menu->hide();
    AppFixture::settle();
}

// A user in the dialog: types into a field what it should read (select all, then the keys).
void type_into(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// A script that writes `name` and `expression` and clicks OK.
std::function<void(ui::ChannelDialog&)> write_channel(const QString& name, const QString& expression) {
    return [name, expression](ui::ChannelDialog& d) {
        if (!name.isNull()) type_into(d.name_edit, name);
        type_into(d.expression_edit, expression);
        QVERIFY2(d.ok_button->isEnabled(), qPrintable(d.message_label->text()));
        QTest::mouseClick(d.ok_button, Qt::LeftButton);
    };
}

std::vector<double> values_of(AppFixture& f, const std::string& name) {
    std::vector<double> v;
    const Column* c = f.app->load_flow().data()->find(name);
    if (!c) return v;
    for (std::size_t i = 0; i < c->size(); ++i) v.push_back(c->number_at(i));
    return v;
}

// The values of `name` in comparison run `run`, as the run computed them.
std::vector<double> run_values_of(AppFixture& f, std::size_t run, const std::string& name) {
    std::vector<double> v;
    const Column* c = f.app->chart().runs().at(run).data->find(name);
    if (!c) return v;
    for (std::size_t i = 0; i < c->size(); ++i) v.push_back(c->number_at(i));
    return v;
}

} // namespace

class DerivedChannelsTest : public QObject {
    Q_OBJECT
private slots:
    void a_channel_is_added_edited_and_deleted_through_the_dialog() {
        AppFixture f;
        f.open(f.write("flug.csv", FLIGHT));
        // While typing: nothing is accepted until the definition is valid, and the fault is located.
        QStringList messages;
        bool ok_while_wrong = true;
        f.dialogs->channel_scripts.push_back([&](ui::ChannelDialog& d) {
            QCOMPARE(d.windowTitle(), QString("Kanal berechnen"));
            messages << d.message_label->text();  // empty name
            QTest::keyClicks(d.name_edit, "P (W)");
            messages << d.message_label->text();  // empty expression
            d.expression_edit->setFocus();
            QTest::keyClicks(d.expression_edit, "[U] * [J]");
            messages << d.message_label->text();
            ok_while_wrong = d.ok_button->isEnabled();
            // Enter on an invalid definition does not accept it either.
            QTest::keyClick(d.expression_edit, Qt::Key_Return);
            QVERIFY(d.isVisible());
            QTest::keyClick(d.expression_edit, Qt::Key_Backspace);
            QTest::keyClick(d.expression_edit, Qt::Key_Backspace);
            QTest::keyClicks(d.expression_edit, "I]");
            messages << d.message_label->text();
            QTest::mouseClick(d.ok_button, Qt::LeftButton);
        });
        y_menu(f, "U", "Kanal berechnen…");
        QCOMPARE(messages, QStringList({"Bitte einen Namen eingeben", "Bitte einen Ausdruck eingeben",
                                        "Unbekannte Spalte [J] an Position 7; ähnliche Namen: [U], [I], [Time_s]",
                                        "Ausdruck gültig"}));
        QVERIFY(!ok_while_wrong);

        // The channel is a column of the current data, listed in italics with
        // its formula, selected and drawn beside the selection it joined.
        QCOMPARE(values_of(f, "P (W)"), (std::vector<double>{10, 24, 42}));
        const int row = list_row(f, "P (W)");
        QVERIFY(row >= 0);
        QVERIFY(y_list(f)->item(row)->font().italic());
        QCOMPARE(y_list(f)->item(row)->toolTip(), QString("Berechneter Kanal: [U] * [I]"));
        QCOMPARE(selected_y(f), QStringList({"U", "I", "P (W)"}));
        QVERIFY(graph_names(f).contains("P (W)"));
        QCOMPARE(f.status(), QString("Kanal „P (W)“ berechnet"));
        const std::string kept = channels_path_beside(f.db_path());
        QCOMPARE(load_channel_definitions(kept, Translator()),
                 (std::vector<ChannelDefinition>{{"P (W)", "[U] * [I]"}}));

        // Edit: the dialog starts from the definition; the name may stay.
        f.dialogs->channel_scripts.push_back(write_channel(QString(), "[U] * [I] / 1000"));
        y_menu(f, "P (W)", "Kanal „P (W)“ bearbeiten…");
        QCOMPARE(f.dialogs->of_kind("channel").back().text, QString("[U] * [I]"));
        QCOMPARE(values_of(f, "P (W)"), (std::vector<double>{0.01, 0.024, 0.042}));
        QVERIFY(graph_names(f).contains("P (W)"));
        QCOMPARE(load_channel_definitions(kept, Translator()),
                 (std::vector<ChannelDefinition>{{"P (W)", "[U] * [I] / 1000"}}));

        // A cancelled dialog changes nothing; the chart's menu offers it too.
        choose(f, open_chart_menu(f), "Kanal berechnen…");
        QCOMPARE(f.dialogs->of_kind("channel").size(), std::size_t(3));
        QCOMPARE(values_of(f, "P (W)").size(), std::size_t(3));

        // Delete: gone from the data, the list, the chart and the kept file.
        y_menu(f, "P (W)", "Kanal „P (W)“ löschen");
        QVERIFY(!f.app->load_flow().data()->find("P (W)"));
        QCOMPARE(list_row(f, "P (W)"), -1);
        QCOMPARE(graph_names(f), QStringList({"U", "I"}));
        QVERIFY(load_channel_definitions(kept, Translator()).empty());
        QCOMPARE(f.status(), QString("Kanal „P (W)“ gelöscht"));
    }

    void definitions_follow_to_the_next_file_and_start_and_are_greyed_where_inputs_lack() {
        AppFixture f;
        f.open(f.write("a.csv", FLIGHT));
        f.dialogs->channel_scripts.push_back(write_channel("E", "integral([I])"));
        y_menu(f, "U", "Kanal berechnen…");
        QCOMPARE(values_of(f, "E"), (std::vector<double>{0, 1.5, 4}));

        // The next file with the inputs: computed on its own time line.
        f.open(f.write("b.csv", "Time_s;I\n0;2\n2;2\n"));
        QCOMPARE(values_of(f, "E"), (std::vector<double>{0, 4}));
        QVERIFY(list_row(f, "E") >= 0);
        QVERIFY(y_list(f)->item(list_row(f, "E"))->flags() & Qt::ItemIsSelectable);
        // The history keeps the file's own columns only.
        {
            DataRepository repo(f.db_path(), f.app->translator());
            const Dataset stored = repo.load_import_dataframe(repo.recent_imports().front().dataset_table).data;
            QCOMPARE(stored.names(), (std::vector<std::string>{"Time_s", "I"}));
        }
        // Another X: the column functions run on it (the row number counts one per row).
        pick_x(f, QString::fromUtf8(INDEX_X_LABEL.data()));
        QCOMPARE(values_of(f, "E"), (std::vector<double>{0, 2}));

        // A file without the inputs: listed greyed with the reason, never dropped.
        f.open(f.write("c.csv", "Time_s;U\n0;1\n1;2\n"));
        QVERIFY(!f.app->load_flow().data()->find("E"));
        const int grey = list_row(f, "E");
        QCOMPARE(grey, y_list(f)->count() - 1);
        QCOMPARE(y_list(f)->item(grey)->flags(), Qt::NoItemFlags);
        QCOMPARE(y_list(f)->item(grey)->toolTip(), QString("Nicht berechnet: In dieser Datei fehlt: [I]"));
        // Select all takes the columns only.
        QTest::mouseClick(f.app->controls->select_all_button, Qt::LeftButton);
        AppFixture::settle();
        QVERIFY(!selected_y(f).contains("E"));
        QVERIFY(!y_list(f)->item(grey)->isSelected());

        // The next start finds the definition kept.
        f.start();
        f.open(f.write("d.csv", "Time_s;I\n0;1\n1;1\n"));
        QCOMPARE(values_of(f, "E"), (std::vector<double>{0, 1}));
        // Still editable where it is greyed: the menu offers edit and delete on it.
        f.open(f.write("e.csv", "Time_s;U\n0;1\n1;2\n"));
        f.dialogs->channel_scripts.push_back(write_channel(QString(), "integral([U])"));
        y_menu(f, "E", "Kanal „E“ bearbeiten…");
        QCOMPARE(values_of(f, "E"), (std::vector<double>{0, 1.5}));
    }

    void a_comparison_run_computes_its_channels_again_when_they_or_the_time_line_change() {
        AppFixture f;
        f.open(f.write("flug.csv", FLIGHT));
        // A run recorded every two seconds, with the same columns.
        f.dialogs->open_answers.push_back(QString::fromStdString(f.write("lauf.csv", "Time_s;U;I\n0;20;1\n2;22;2\n4;24;3\n")));
        QTest::mouseClick(f.app->top_bar->compare_button, Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(f.app->chart().runs().size(), std::size_t(1));

        f.dialogs->channel_scripts.push_back(write_channel("P", "[U] * [I]"));
        y_menu(f, "U", "Kanal berechnen…");
        QCOMPARE(run_values_of(f, 0, "P"), (std::vector<double>{20, 44, 72}));
        QVERIFY(graph_names(f).contains("lauf.csv: P (+0 s)"));
        f.dialogs->channel_scripts.push_back(write_channel(QString(), "ddt([U])"));
        y_menu(f, "P", "Kanal „P“ bearbeiten…");
        QCOMPARE(run_values_of(f, 0, "P"), (std::vector<double>{1, 1, 1}));
        // Over the row numbers the run's U climbs 2 a row.
        pick_x(f, QString::fromUtf8(INDEX_X_LABEL.data()));
        QCOMPARE(run_values_of(f, 0, "P"), (std::vector<double>{2, 2, 2}));
        QVERIFY(graph_names(f).contains("lauf.csv: P (+0 s)"));
        y_menu(f, "P", "Kanal „P“ löschen");
        QVERIFY(run_values_of(f, 0, "P").empty());
        QVERIFY(!graph_names(f).contains("lauf.csv: P (+0 s)"));
        QVERIFY(graph_names(f).contains("lauf.csv: U (+0 s)"));
    }

    // A new current file over another time line lays the runs over it: each
    // run on that time line where it has one, its column functions computed
    // on it and its curves drawn on the chart's X over it.
    void a_new_file_over_another_time_line_lays_the_runs_and_their_channels_over_it() {
        AppFixture f;
        f.open(f.write("sekunden.csv", "Time_s;I\n0;1\n1;1\n2;1\n"));
        // A run with two time lines: a row a second, and a row half a second.
        f.dialogs->open_answers.push_back(
            QString::fromStdString(f.write("lauf.csv", "Time_s;Time_ms;I\n100;0;1\n101;500;1\n102;1000;1\n103;1500;2\n")));
        QTest::mouseClick(f.app->top_bar->compare_button, Qt::LeftButton);
        AppFixture::settle();
        f.dialogs->channel_scripts.push_back(write_channel("E", "integral([I])"));
        y_menu(f, "I", "Kanal berechnen…");
        QCOMPARE(run_values_of(f, 0, "E"), (std::vector<double>{0, 1, 2, 3.5}));

        f.open(f.write("millisekunden.csv", "Time_ms;I\n0;1\n500;1\n1000;1\n"));
        QCOMPARE(f.app->controls->x_choice(), std::string("Time_ms"));
        // A numeric time line counts in its own numbers.
        QCOMPARE(values_of(f, "E"), (std::vector<double>{0, 500, 1000}));
        QCOMPARE(run_values_of(f, 0, "E"), (std::vector<double>{0, 500, 1000, 1750}));
        // Drawn as computed, each row where the current file's row of that time stands.
        lay_out(f);
        ui::CurveLegendItem* run_e = legend_item(f, "lauf.csv: E (+0 s)");
        QVERIFY(run_e);
        const ui::PlottedPoints drawn(*run_e->curve());
        const ui::PlottedPoints current(*f.app->chart().curves().find("E")->plottable);
        QCOMPARE(drawn.size(), std::size_t(4));
        for (std::size_t i = 0; i < current.size(); ++i) {
            QCOMPARE(drawn.key(i), current.key(i));
            QCOMPARE(drawn.value(i), current.value(i));
        }
        QCOMPARE(drawn.value(3), 1750.0);
    }

    // Adding a channel makes a new Dataset around the same columns: the curves
    // drawn before keep their data (the very objects) and the X numbers, and
    // only the new channel is read; an edited channel is read again.
    void curves_drawn_before_keep_their_data_when_a_channel_is_added() {
        AppFixture f;
        f.open(f.write("flug.csv", FLIGHT));
        f.dialogs->channel_scripts.push_back(write_channel("P", "[U] * [I]"));
        y_menu(f, "U", "Kanal berechnen…");
        QCOMPARE(graph_names(f), QStringList({"U", "I", "P"}));
        // What each curve reads and what its plottable draws.
        using Held = std::pair<const double*, const void*>;
        auto held = [&](const std::string& name) {
            const ui::DrawnCurve* c = f.app->chart().curves().find(name);
            if (!c) return Held{};
            auto* graph = dynamic_cast<ui::CurveGraph*>(c->plottable);
            return Held{c->values.data(), graph ? static_cast<const void*>(&graph->curve_data()) : nullptr};
        };
        const auto read = [&](const std::string& name) { return f.app->chart().curves().find(name)->values.to_vector(); };
        const Held u = held("U"), i = held("I"), p = held("P");
        const std::vector<double>* x = &f.app->chart().shared_x();
        QVERIFY(u.second && i.second && p.second);
        // The rows drawn are those of the new data too: their view is not built again.
        const std::size_t* rows = f.app->chart().plotted_view()->rows.data();

        f.dialogs->channel_scripts.push_back(write_channel("Q", "[P] - [U]"));
        y_menu(f, "U", "Kanal berechnen…");
        QCOMPARE(graph_names(f), QStringList({"U", "I", "P", "Q"}));
        QCOMPARE(values_of(f, "Q"), (std::vector<double>{0, 12, 28}));
        QVERIFY(held("U") == u);
        QVERIFY(held("I") == i);
        QVERIFY(held("P") == p);
        QCOMPARE(&f.app->chart().shared_x(), x);
        QCOMPARE(read("Q"), (std::vector<double>{0, 12, 28}));
        QCOMPARE(f.app->chart().plotted_view()->rows.data(), rows);
        QCOMPARE(f.app->chart().plotted_view()->source, f.app->load_flow().data());

        // An edit gives P new values: P and the channel after it are read again.
        f.dialogs->channel_scripts.push_back(write_channel(QString(), "[U] + [I]"));
        y_menu(f, "P", "Kanal „P“ bearbeiten…");
        QVERIFY(held("U") == u);
        QCOMPARE(read("P"), (std::vector<double>{11, 14, 17}));
        QCOMPARE(read("Q"), (std::vector<double>{1, 2, 3}));
    }

    // The definitions are written while the chart shows the change: changes
    // in quick succession land in their order, and a write that fails says so
    // while the change holds for the session.
    void the_kept_definitions_follow_every_change_and_a_failed_write_is_reported() {
        AppFixture f;
        f.open(f.write("flug.csv", FLIGHT));
        const std::string kept = channels_path_beside(f.db_path());
        f.dialogs->channel_scripts.push_back(write_channel("P", "[U] * [I]"));
        f.dialogs->channel_scripts.push_back(write_channel("Q", "[U] + 1"));
        f.app->add_channel();
        f.app->add_channel();
        f.app->delete_channel("P");
        AppFixture::settle();
        QCOMPARE(load_channel_definitions(kept, Translator()), (std::vector<ChannelDefinition>{{"Q", "[U] + 1"}}));
        QCOMPARE(f.status(), QString("Kanal „P“ gelöscht"));

        // A folder where the file belongs: it cannot be replaced.
        std::filesystem::remove(kept);
        std::filesystem::create_directory(kept);
        f.dialogs->channel_scripts.push_back(write_channel("R", "[I] * 2"));
        y_menu(f, "U", "Kanal berechnen…");
        QCOMPARE(f.dialogs->of_kind("error").size(), std::size_t(1));
        QVERIFY2(f.dialogs->of_kind("error").back().text.startsWith(
                     "Die Kanaldefinitionen konnten nicht gespeichert werden"),
                 qPrintable(f.dialogs->of_kind("error").back().text));
        QCOMPARE(f.status(), QString("Kanäle nicht gespeichert"));
        QCOMPARE(values_of(f, "R"), (std::vector<double>{2, 4, 6}));
        QVERIFY(graph_names(f).contains("R"));

        // Once it can be written again, the next change keeps the session's definitions.
        std::filesystem::remove(kept);
        f.dialogs->channel_scripts.push_back(write_channel("S", "[R] + [Q]"));
        y_menu(f, "U", "Kanal berechnen…");
        QCOMPARE(load_channel_definitions(kept, Translator()),
                 (std::vector<ChannelDefinition>{{"Q", "[U] + 1"}, {"R", "[I] * 2"}, {"S", "[R] + [Q]"}}));
        QCOMPARE(f.status(), QString("Kanal „S“ berechnet"));
        QCOMPARE(f.dialogs->of_kind("error").size(), std::size_t(1));
    }

    void the_dialog_and_the_list_speak_every_language() {
        struct Case {
            const char* code;
            QString add, title, unknown, tooltip;
        } cases[] = {
            {"de", "Kanal berechnen…", "Kanal berechnen", "Unbekannte Spalte [X] an Position 1; ähnliche Namen: [U], [I], [Time_s]",
             "Nicht berechnet: In dieser Datei fehlt: [Q]"},
            {"en", "Compute channel…", "Compute channel", "Unknown column [X] at position 1; similar names: [U], [I], [Time_s]",
             "Not computed: Missing in this file: [Q]"},
            {"es", "Calcular canal…", "Calcular canal",
             "Columna desconocida [X] en la posición 1; nombres parecidos: [U], [I], [Time_s]",
             "No calculado: Falta en este archivo: [Q]"},
        };
        AppFixture f;
        save_channel_definitions(channels_path_beside(f.db_path()), {{"R", "[Q] * 2"}}, Translator());
        f.start();
        f.open(f.write("flug.csv", FLIGHT));
        for (const Case& c : cases) {
            QTest::mouseClick(f.app->top_bar->language_buttons.at(c.code), Qt::LeftButton);
            AppFixture::settle();
            QCOMPARE(y_list(f)->item(list_row(f, "R"))->toolTip(), c.tooltip);
            QString title, message;
            f.dialogs->channel_scripts.push_back([&](ui::ChannelDialog& d) {
                title = d.windowTitle();
                QTest::keyClicks(d.name_edit, "S");
                d.expression_edit->setFocus();
                QTest::keyClicks(d.expression_edit, "[X]");
                message = d.message_label->text();
                QTest::mouseClick(d.cancel_button, Qt::LeftButton);
            });
            y_menu(f, "U", c.add);
            QCOMPARE(title, c.title);
            QCOMPARE(message, c.unknown);
            QVERIFY(!f.app->load_flow().data()->find("S"));
        }
    }

    // The dialog in every language, at the size of the screen the run is
    // given, empty and with a fault and the names nearest to it: every
    // control whole.
    void the_dialog_shows_every_control_whole_in_every_language() {
        AppFixture f;
        f.open(f.write("flug.csv", "Time_s;Spannung Akku (V);Strom Motor (A)\n0;10;1\n1;12;2\n"));
        QStringList cut;
        for (const char* language : {"de", "en", "es"}) {
            f.app->_set_language(language);
            AppFixture::settle();
            f.dialogs->channel_scripts.push_back([&](ui::ChannelDialog& d) {
                check_whole(d, QString("channel_empty_%1").arg(language), f.dir, cut);
                QTest::keyClicks(d.name_edit, "Leistung (W)");
                d.expression_edit->setFocus();
                QTest::keyClicks(d.expression_edit, "[Spannung Akku] * [Strom (A)] + sqrt(2, 3)");
                QVERIFY(!d.message_label->text().isEmpty());
                check_whole(d, QString("channel_fault_%1").arg(language), f.dir, cut);
                QTest::mouseClick(d.cancel_button, Qt::LeftButton);
            });
            y_menu(f, "", QString::fromStdString(f.app->translator().tr("ctx_channel_add")));
        }
        QVERIFY2(f.dialogs->channel_scripts.empty(), "every dialog showed");
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
    }
};

QTEST_MAIN(DerivedChannelsTest)
#include "DerivedChannelsTest.moc"
