/*
 * Carries an imported store from offer to use: an offer waits in one slot, acceptance moves it to
 * a second, and the next apply empties that into the store.
 */
#include "engine/store/ProgressTransfer.h"

#include <utility>

namespace ember {

void ProgressTransfer::accept() {
  // An offer with a problem is dropped here, leaving any earlier accepted one waiting.
  if (offer_ && offer_->problem.empty()) accepted_ = std::move(offer_);
  offer_.reset();
}

void ProgressTransfer::offered(Offer o) {
  offer_ = std::move(o);
  ++answers_;
}

void ProgressTransfer::exportedTo(Exported e) {
  exported_ = std::move(e);
  ++answers_;
}

bool ProgressTransfer::applyAccepted(Prefs& store, std::string& from) {
  if (!accepted_) return false;
  store.deleteAll();
  for (const auto& [key, value] : accepted_->entries) {
    if (const auto* i = std::get_if<int32_t>(&value))
      store.setInt(key, *i);
    else if (const auto* f = std::get_if<float>(&value))
      store.setFloat(key, *f);
    else
      store.setString(key, std::get<std::string>(value));
  }
  store.save();
  from = std::move(accepted_->from);
  // Moving out of the optional's content leaves it engaged; without the reset the next frame would
  // apply it again.
  accepted_.reset();
  return true;
}

}  // namespace ember
