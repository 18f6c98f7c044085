#include "core/chart/PanePlan.h"

#include <cassert>

#include "core/chart/CurveColours.h"

namespace veltaro {

std::vector<std::string> PanePlan::legend() const {
    std::vector<std::string> names;
    names.reserve(curves.size());
    for (const PaneCurve& c : curves) names.push_back(c.channel);
    return names;
}

std::vector<PanePlan> plan_panes(const ChartModel& model, const std::vector<std::string>& drawn,
                                 const std::string& left_title) {
    assert(!model.panes.empty());
    std::vector<PanePlan> plans(model.panes.size());
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        const CurveSlot* slot = slot_of(model, drawn[k]);
        const std::size_t pane = slot ? *pane_of(model, drawn[k]) : 0;
        const AxisSide side = slot ? slot->side : AxisSide::Left;
        plans[pane].curves.push_back({drawn[k], side, std::string(curve_colour(k)), k});
    }
    for (PanePlan& plan : plans) {
        plan.left_title = left_title;
        for (const PaneCurve& c : plan.curves) {
            if (c.side != AxisSide::Right) continue;
            if (!plan.right_title.empty()) plan.right_title += ", ";
            plan.right_title += c.channel;
        }
    }
    plans.front().chart_title = true;
    plans.back().x_axis_labels = true;
    return plans;
}

} // namespace veltaro
