#include "app/Progress.h"

#include <nlohmann/json.hpp>

#include "engine/automation/Automation.h"
#include "engine/scene/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/store/ProgressFile.h"
#include "engine/store/ProgressTransfer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace emberstone::app {

namespace {

using nlohmann::json;
namespace pf = ember::progressfile;

constexpr size_t kShownName = 80;  // bytes of a file's name kept for the board and notices

#ifdef __EMSCRIPTEN__
// The page's side: a download of the file written at kExport; a file picker whose choice lands
// in kUpload (at most one byte past the store's limit, so that a larger one reads as too large)
// with its name in kUploadName, kUploadDone written last.
constexpr const char* kExport = "/tmp/emberstone-export.json";
constexpr const char* kUpload = "/tmp/emberstone-upload/progress.json";
constexpr const char* kUploadName = "/tmp/emberstone-upload/name";
constexpr const char* kUploadDone = "/tmp/emberstone-upload/done";

EM_JS(void, pageDownload, (), {
  const data = FS.readFile("/tmp/emberstone-export.json");
  const a = document.createElement("a");
  a.href = URL.createObjectURL(new Blob([data], {
    type:
      "application/json"
  }));
  a.download = "emberstone-progress.json";
  document.body.appendChild(a);
  a.click();
  setTimeout(
      function() {
        URL.revokeObjectURL(a.href);
        a.remove();
      },
      1000);
});

EM_JS(void, pageUpload, (), {
  const input = document.createElement("input");
  input.type = "file";
  input.accept = ".json,application/json";
  input.style.display = "none";
  input.addEventListener(
      "change", function() {
        const f = input.files && input.files[0];
        input.remove();
        if (!f) return;
        f.slice(0, 1048577).arrayBuffer().then(function(b) {
          FS.mkdirTree("/tmp/emberstone-upload");
          FS.writeFile("/tmp/emberstone-upload/progress.json", new Uint8Array(b));
          FS.writeFile("/tmp/emberstone-upload/name", f.name);
          FS.writeFile("/tmp/emberstone-upload/done", "1");
        });
      });
  document.body.appendChild(input);
  input.click();
});

bool exists(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0;
}
#endif

// Where the board's work goes: the world, the automation that records its answers, the file.
struct Desk {
  ember::Engine& world;
  ember::Automation& automation;
  const std::string& file;
};

// Runs a `store ...` answer through the automation, which records it.
void answer(Desk& run, const char* kind, const json& body) {
  ember::ScriptLine l;
  l.words = {"store", kind};
  l.tail = body.dump(-1, ' ', false, json::error_handler_t::replace);
  std::string error;
  if (!run.automation.execute(l, error)) run.world.log().line(error);
}

[[maybe_unused]] std::string fileOption(const Desk& run) {  // natively only
  return run.file.empty() ? pf::defaultPath(run.world.config().dataDir) : run.file;
}

void offerEntries(Desk& run, const std::string& from, bool ok, const ember::prefsfile::Entries& e,
                  const std::string& problem) {
  json body = {{"from", ember::prefsfile::printable(from, kShownName)}, {"problem", problem}};
  if (ok) body["store"] = json::parse(pf::text(e));
  answer(run, "offer", body);
}

void exportNow(Desk& run) {
  const std::string text = pf::text(run.world.prefs().entries());
  std::string to, problem;
#ifdef __EMSCRIPTEN__
  to = pf::kDefaultName;  // the download's name
  if (pf::write(kExport, text, problem)) pageDownload();
#else
  to = fileOption(run);
  pf::write(to, text, problem);
#endif
  answer(run, "exported",
         {{"to", ember::prefsfile::printable(to, kShownName)}, {"problem", problem}});
}

void importNow(Desk& run) {
#ifdef __EMSCRIPTEN__
  ::unlink(kUploadDone);
  pageUpload();  // the answer comes when the player has chosen (or never)
  (void)run;
#else
  const std::string from = fileOption(run);
  ember::prefsfile::Entries entries;
  std::string problem;
  const bool ok = pf::read(from, entries, problem);
  offerEntries(run, from, ok, entries, problem);
#endif
}

}  // namespace

void serviceProgress(ember::Engine& world, ember::Automation& automation, const std::string& file) {
  Desk run{world, automation, file};
  ember::ProgressTransfer& desk = world.progress();
  switch (desk.take()) {
    case ember::ProgressTransfer::Ask::Export:
      exportNow(run);
      break;
    case ember::ProgressTransfer::Ask::Import:
      importNow(run);
      break;
    case ember::ProgressTransfer::Ask::None:
      break;
  }
#ifdef __EMSCRIPTEN__
  if (exists(kUploadDone)) {  // the player chose a file
    ::unlink(kUploadDone);
    std::string name = "the chosen file";
    if (FILE* f = std::fopen(kUploadName, "rb")) {
      char buf[256];
      const size_t n = std::fread(buf, 1, sizeof buf, f);
      std::fclose(f);
      if (n) name.assign(buf, n);
    }
    ember::prefsfile::Entries entries;
    std::string problem;
    const bool ok = pf::read(kUpload, entries, problem);
    ::unlink(kUpload);
    offerEntries(run, name, ok, entries, problem);
  }
#endif
}

}  // namespace emberstone::app
