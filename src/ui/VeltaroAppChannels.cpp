// Derived channels: the dialog that adds and edits them, the definitions
// kept between sessions, and their columns shown like any other.
#include <QLineEdit>
#include <QCheckBox>

#include "core/Error.h"
#include "core/channels/ChannelStore.h"
#include "core/ylist/YColumnFilter.h"
#include "core/ylist/YSelection.h"
#include "ui/ChannelStoreWriter.h"
#include "ui/ControlsPanel.h"
#include "ui/VeltaroApp.h"
#include "ui/chart/ChartController.h"

namespace veltaro::ui {

void VeltaroApp::_load_channel_definitions() {
    try {
        load_.set_channel_definitions(load_channel_definitions(load_.channels_path(), translator_));
    } catch (const VeltaroError& e) {
        // The window starts without them; the file stays until the next change replaces it.
        set_status(QString::fromStdString(e.what()));
    }
}

void VeltaroApp::_show_channels_in_list() {
    std::vector<ChannelListEntry> entries;
    for (const AppliedChannel& c : load_.channels()) {
        const std::string tooltip =
            c.applied ? tr("channel_derived_tooltip", {{"expression", c.definition.expression}})
                      : tr("channel_unavailable_tooltip", {{"reason", unavailable_reason(c, translator_)}});
        entries.push_back({c.definition.name, c.applied, QString::fromStdString(tooltip)});
    }
    controls->show_channels(std::move(entries));
}

ChannelCheck VeltaroApp::_check_channel(const ChannelDefinition& definition, std::optional<std::size_t> edited) const {
    // The file's columns and the channels before this one are its inputs;
    // every other name in use is taken.
    std::vector<std::string> columns = load_.file_data()->names();
    std::vector<std::string> taken = columns;
    const auto& defs = load_.channel_definitions();
    for (std::size_t i = 0; i < defs.size(); ++i) {
        if (edited && i == *edited) continue;
        taken.push_back(defs[i].name);
        const bool before = !edited || i < *edited;
        if (before && load_.data()->find(defs[i].name)) columns.push_back(defs[i].name);
    }
    return check_definition(definition, columns, taken, translator_);
}

void VeltaroApp::add_channel() {
    if (!load_.has_data()) return;
    ChannelDialogSetup setup{{}, [this](const ChannelDefinition& d) { return _check_channel(d, std::nullopt); }};
    std::optional<ChannelDefinition> added = dialogs_->edit_channel(this, setup, translator_);
    if (!added) return;
    std::vector<ChannelDefinition> defs = load_.channel_definitions();
    defs.push_back(*added);
    _change_channels(std::move(defs), added->name, tr("status_channel_added", {{"name", added->name}}));
}

void VeltaroApp::edit_channel(const std::string& name) {
    const auto& defs = load_.channel_definitions();
    auto at = std::find_if(defs.begin(), defs.end(), [&](const ChannelDefinition& d) { return d.name == name; });
    if (at == defs.end() || !load_.has_data()) return;
    const std::size_t index = std::size_t(at - defs.begin());
    ChannelDialogSetup setup{*at, [this, index](const ChannelDefinition& d) { return _check_channel(d, index); }};
    std::optional<ChannelDefinition> edited = dialogs_->edit_channel(this, setup, translator_);
    if (!edited || *edited == *at) return;
    std::vector<ChannelDefinition> changed = defs;
    changed[index] = *edited;
    _change_channels(std::move(changed), edited->name, tr("status_channel_added", {{"name", edited->name}}));
}

void VeltaroApp::delete_channel(const std::string& name) {
    std::vector<ChannelDefinition> defs = load_.channel_definitions();
    auto at = std::find_if(defs.begin(), defs.end(), [&](const ChannelDefinition& d) { return d.name == name; });
    if (at == defs.end()) return;
    defs.erase(at);
    _change_channels(std::move(defs), {}, tr("status_channel_deleted", {{"name", name}}));
}

void VeltaroApp::_change_channels(std::vector<ChannelDefinition> definitions, const std::string& shown,
                                  const std::string& status) {
    load_.set_channel_definitions(std::move(definitions));
    // Written while the chart draws the change; should it fail, the change
    // holds for this session and the error box says it will not outlive it.
    channel_store_->save(load_.channels_path(), load_.channel_definitions(), translator_);
    if (!load_.has_data()) return;
    std::vector<std::string> wanted = _get_selected_y_cols();
    const std::shared_ptr<const Dataset> before = load_.data();
    load_.reapply_channels(controls->x_choice());
    chart_->apply_channels_to_runs(load_.channel_definitions(), controls->x_choice());
    // The file's rows are as drawn; only the channels after its columns changed.
    chart_->rebase_view(before, load_.data());
    if (!shown.empty()) wanted.push_back(shown);
    _show_channels_in_list();
    std::vector<std::string> listed = filter_y_columns(*load_.data(), controls->y_search_entry->text().toStdString(),
                                                       controls->numeric_only_check->isChecked());
    std::vector<std::size_t> kept = carried_selection(wanted, listed);
    controls->show_y_columns(std::move(listed), kept);
    _update_selected_preview();
    plot_selected();
    // A drawing refreshes the overview and the table; after an empty chart they are left to this step.
    if (chart_->curves().empty()) {
        _update_info_panel();
        _refresh_active_table();
    }
    set_status(status);
}

void VeltaroApp::_follow_channel_time_line() {
    // The column functions run on the chosen time line: another X computes them again.
    const bool has_channels = !load_.channel_definitions().empty();
    const std::string x = controls->x_choice();
    if (!load_.has_data() || !has_channels || x == load_.channels_x()) return;
    load_.reapply_channels(x);
    // The runs follow the time line where the chart is drawn (plot_selected).
}

} // namespace veltaro::ui
