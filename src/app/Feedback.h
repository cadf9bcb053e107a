// The game's feedback table: which of its moments the drawn-only effects (engine/render/
// Feedback.h) show, and in what colours. A window or a screenshot makes the feedback from it; a
// headless run makes none.
#pragma once

#include <vector>

#include "engine/render/Feedback.h"

namespace emberstone::app {

std::vector<ember::FeedbackRule> feedbackRules();

}  // namespace emberstone::app
