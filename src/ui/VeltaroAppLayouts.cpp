// Views without their data: the current one saved as a layout file, a layout
// applied to the current file, and a file opened straight into a layout.
// Whatever a layout names that the file lacks is listed, never left out quietly.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <filesystem>

#include "core/Error.h"
#include "core/layout/LayoutFile.h"
#include "core/ylist/YColumnFilter.h"
#include "core/ylist/YSelection.h"
#include "ui/ChannelStoreWriter.h"
#include "ui/ControlsPanel.h"
#include "ui/FailureText.h"
#include "ui/VeltaroApp.h"
#include "ui/chart/ChartController.h"

namespace veltaro::ui {

namespace {

// The separator goes in front of a part once the result holds text: "a" and "b" with ", " give "a,
// b", while a leading empty part brings no separator.
std::string joined(const std::vector<std::string>& parts, const char* between) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : between) + p;
    return out;
}

} // namespace

// Runs each time a layout dialog opens, so a folder deleted in between is made again.
QString VeltaroApp::_layouts_folder() const {
    const std::string folder = layouts_folder_beside(load_.db_path());
    std::error_code ec;
    // A folder that cannot be made leaves the dialog where the system puts it.
    std::filesystem::create_directories(folder, ec);
    return QFile::decodeName(folder.c_str());
}

Layout VeltaroApp::current_layout() const {
    Layout layout;
    layout.x = controls->x_choice();
    layout.chart = arrangement_.model();
    // Works from layout.chart, which therefore has to be filled first.
    layout.channels = channels_drawn(layout.chart, load_.channel_definitions());
    // Each run by its label; the runs themselves are files and stay out of it.
    for (const Run& run : chart_->runs()) layout.runs.push_back({run.label, run.alignment});
    layout.cursors = chart_->cursors().on();
    return layout;
}

void VeltaroApp::save_layout() {
    if (!load_.has_data()) {
        dialogs_->info(this, qtr("notice"), qtr("no_file_loaded"));
        return;
    }
    const QString path = dialogs_->save_file(this, qtr("layout_save_title"), {{qtr("ft_layout"), "*.json"}}, ".json",
                                             _export_stem("ansicht"), _layouts_folder());
    if (path.isEmpty()) return;
    try {
        write_layout_file(QFile::encodeName(path).toStdString(), current_layout(), translator_);
    } catch (const VeltaroError& e) {
        // Returning after the report keeps the failure on display instead of replacing it with the
        // saved message below.
        _report_failure(e, "status_layout_not_saved");
        return;
    }
    set_status(tr("status_layout_saved", {{"path", path.toStdString()}}));
}

// Empty both when the dialog is cancelled and when reading fails with a VeltaroError; the second
// case is reported here, so callers just stop.
std::optional<NamedLayout> VeltaroApp::_choose_layout() {
    const QString path = dialogs_->open_file(this, qtr("layout_choose_title"), {{qtr("ft_layout"), "*.json"}},
                                             _layouts_folder());
    if (path.isEmpty()) return std::nullopt;
    try {
        return NamedLayout{read_layout_file(QFile::encodeName(path).toStdString(), translator_),
                           QFileInfo(path).fileName().toStdString()};
    } catch (const VeltaroError& e) {
        _report_failure(e, "status_layout_not_applied");
        return std::nullopt;
    }
}

void VeltaroApp::choose_and_apply_layout() {
    // When the call has to wait, the closure repeats the whole method, so the check for data and
    // the dialog belong to that later moment.
    if (jobs_->must_wait([this] { choose_and_apply_layout(); })) return;
    if (!load_.has_data()) {
        dialogs_->info(this, qtr("notice"), qtr("no_file_loaded"));
        return;
    }
    std::optional<NamedLayout> chosen = _choose_layout();
    if (chosen) set_status(_apply_layout(*chosen));
}

// Asks for the layout before the data file, and cancelling either dialog ends without a load. The
// chosen layout travels inside the request.
void VeltaroApp::open_file_with_layout() {
    if (jobs_->must_wait([this] { open_file_with_layout(); })) return;
    std::optional<NamedLayout> chosen = _choose_layout();
    if (!chosen) return;
    const QString path = _choose_data_file();
    if (path.isEmpty()) return;
    LoadRequest request{QFile::encodeName(path).toStdString(), true, false, "status_load_failed", {}};
    request.layout = std::move(chosen);
    _read_file(std::move(request));
}

// Matches runs by label and adds to notes what the user should read: refusals from align_run
// first, then the labels in the layout that no open run carries.
void VeltaroApp::_align_runs_as(const Layout& layout, std::vector<std::string>& notes) {
    std::vector<std::string> open;
    for (std::size_t r = 0; r < chart_->runs().size(); ++r) {
        const std::string label = chart_->runs()[r].label;
        open.push_back(label);
        const std::optional<RunAlignment> alignment = alignment_for_run(layout, label);
        // A run without an alignment in the layout, or one already aligned as asked, needs no
        // work.
        if (!alignment || *alignment == chart_->runs()[r].alignment) continue;
        // One the run's data cannot take (a trigger that never fires in it) leaves it as it was.
        if (std::optional<std::string> refused = chart_->align_run(r, *alignment)) notes.push_back(*refused);
    }
    const std::vector<std::string> absent = runs_not_open(layout, open);
    if (!absent.empty()) notes.push_back(tr("layout_runs_not_open", {{"runs", joined(absent, ", ")}}));
}

// Needs loaded data, since load_.data() is dereferenced without a check. The steps build on each
// other: channel definitions, X, computed channels, Y list, panes, drawing, then cursors, XY view
// and run alignment on the finished drawing. Returns the status text instead of setting it.
QString VeltaroApp::_apply_layout(const NamedLayout& named) {
    const Layout& layout = named.layout;
    // The layout's channels join the user's; one of a name the user has already stays the user's.
    std::vector<ChannelDefinition> definitions = load_.channel_definitions();
    std::vector<std::string> notes;
    bool added = false;
    for (const ChannelDefinition& d : layout.channels) {
        auto own = std::find_if(definitions.begin(), definitions.end(),
                                [&](const ChannelDefinition& o) { return o.name == d.name; });
        // With a user channel p = a*b, a layout's p = a*b passes silently and p = a+b leaves a
        // note while the user's expression stays in force; an unknown q is added.
        if (own == definitions.end()) {
            definitions.push_back(d);
            added = true;
        } else if (own->expression != d.expression) {
            notes.push_back(tr("layout_channel_kept", {{"name", d.name}, {"expression", d.expression}}));
        }
    }
    if (added) {
        load_.set_channel_definitions(std::move(definitions));
        channel_store_->save(load_.channels_path(), load_.channel_definitions(), translator_);
    }
    // The X first: the channels' column functions run on it.
    const std::vector<std::string> x_labels = load_.candidates().labels();
    // An X that is not among the candidates leaves the current choice in place, and the channels
    // below are then computed on that one.
    if (std::find(x_labels.begin(), x_labels.end(), layout.x) != x_labels.end())
        controls->show_x_choices(x_labels, layout.x);
    load_.reapply_channels(controls->x_choice());
    _show_channels_in_list();

    const LayoutFit fit = fit_layout(layout, x_labels, load_.data()->names());
    std::vector<std::string> listed = filter_y_columns(*load_.data(), controls->y_search_entry->text().toStdString(),
                                                       controls->numeric_only_check->isChecked());
    // An empty selection counts as fully listed, so the user's search is kept then.
    const bool all_listed = std::all_of(fit.selected.begin(), fit.selected.end(), [&](const std::string& name) {
        return std::find(listed.begin(), listed.end(), name) != listed.end();
    });
    if (!all_listed) {
        // The search would hide part of the view: the list shows every column again.
        QSignalBlocker search(controls->y_search_entry), numeric(controls->numeric_only_check);
        // The blockers last to the end of this block, so neither edit sets off a filtering and
        // drawing of its own; the list is filled once below.
        controls->y_search_entry->clear();
        controls->numeric_only_check->setChecked(false);
        listed = filter_y_columns(*load_.data(), "", false);
    }
    // The rows are positions in listed, so they are worked out before the list is moved away.
    const std::vector<std::size_t> rows = carried_selection(fit.selected, listed);
    controls->show_y_columns(std::move(listed), rows);
    arrangement_.arrange(fit.chart.panes);
    _update_selected_preview();
    plot_selected();
    // When no curve came out of the plot, the overview and the table are brought up to date from
    // here.
    if (chart_->curves().empty()) {
        _follow_active_view({ViewFollower::Overview, ViewFollower::Table});
    }
    chart_->set_cursors(layout.cursors);
    _show_xy_view(fit.chart.xy);
    _align_runs_as(layout, notes);

    std::vector<std::string> missing;
    if (fit.x_missing) missing.push_back(tr("layout_missing_x", {{"name", layout.x}}));
    missing.insert(missing.end(), fit.missing.begin(), fit.missing.end());
    if (!missing.empty() || !notes.empty()) {
        std::string text;
        if (!missing.empty())
            text = tr("msg_layout_missing", {{"file", named.name}, {"names", joined(missing, "\n")}});
        // A blank line separates each note from what precedes it; with nothing missing, the first
        // note opens the text.
        for (const std::string& note : notes) text += (text.empty() ? "" : "\n\n") + note;
        dialogs_->info(this, qtr("notice"), QString::fromStdString(text));
    }
    // Notes alone still count as applied: only missing names change the status line.
    if (missing.empty()) return qtr("status_layout_applied", {{"file", named.name}});
    return qtr("status_layout_applied_missing", {{"file", named.name}, {"names", joined(missing, ", ")}});
}

} // namespace veltaro::ui
