/*
 * Keeps the one call log that probes append to, and describes Probe's fields and operations to the
 * engine by name.
 */
#include "support/Probe.h"

namespace testing_support {

std::vector<std::string>& probeCalls() {
  // Built on first call and then shared, so entries stay across tests until a caller clears them.
  static std::vector<std::string> calls;
  return calls;
}

// A namespace-scope object, so its constructor runs without any test calling it.
static const ember::Registrar<Probe> kProbe("Probe", [](ember::TypeBuilder<Probe>& t) {
  t.field("count", &Probe::count)
      .field("speed", &Probe::speed)
      .field("flag", &Probe::flag)
      .field("label", &Probe::label)
      .field("target", &Probe::target)
      .field("targets", &Probe::targets)
      .field("peer", &Probe::peer)
      .op("bump", &Probe::bump)
      .op("add", &Probe::add)
      .op("setSpeed", &Probe::setSpeed)
      .op("say", &Probe::say);
});

}  // namespace testing_support
