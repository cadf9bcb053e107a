#include "engine/content/SceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/SceneLimits.h"
#include "engine/content/Assets.h"
#include "engine/content/PartReader.h"
#include "engine/content/SceneMerge.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Parts.h"
#include "engine/scene/TypeRegistry.h"

namespace ember {

namespace {

// A template's data and the file it was written in.
struct TemplateData {
  const Json* json = nullptr;
  const std::string* file = nullptr;
  bool local = false;  // one of the scene's own templates
};

// JSON values in `j`, counted without recursion.
size_t jsonSize(const Json& j) {
  size_t n = 0;
  std::vector<const Json*> stack{&j};
  while (!stack.empty()) {
    const Json* v = stack.back();
    stack.pop_back();
    ++n;
    if (v->is_structured())
      for (const Json& e : *v) stack.push_back(&e);
  }
  return n;
}

bool readVec3(const Json& v, Vec3& out, limits::Range r) {
  if (!v.is_array() || (v.size() != 2 && v.size() != 3)) return false;
  float f[3] = {out.x, out.y, out.z};
  for (size_t i = 0; i < v.size(); ++i)
    if (!readNumber(v[i], r, f[i])) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

float maxAbs(Vec3 v) {
  return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

}  // namespace

class SceneBuilder : public FieldContext {
 public:
  SceneBuilder(Engine& w, const std::string& file, const Json* sceneTemplates)
      : w_(w), file_(file), sceneTemplates_(sceneTemplates) {}

  bool buildRoots(const Json& objects, std::string& error) {
    Place at;
    at.roots = &roots_;
    at.file = &file_;
    for (const Json& o : objects)
      if (!buildTree(o, at, error)) return false;
    return true;
  }

  // Every scene template is built, used or not, so that its data is checked too.
  bool buildSceneTemplates(std::string& error) {
    if (!sceneTemplates_) return true;
    for (auto it = sceneTemplates_->begin(); it != sceneTemplates_->end(); ++it)
      if (!templateObject(it.key(), error)) return false;
    return true;
  }

  bool finish(std::string& error) {
    return setFields(error) && checkRequired(error) && checkParts(error);
  }

  void freeAll() {
    for (auto* r : roots_) w_.objects().release(*r);
    for (auto* t : sceneTemplateObjs_) w_.objects().release(*t);
    for (auto* t : sharedBuilt_) w_.objects().release(*t);
    roots_.clear();
    sceneTemplateObjs_.clear();
    sharedBuilt_.clear();
  }

  void handOver(SceneLoader::Built& out) {
    w_.objects().keepTemplates(sharedBuilt_);
    out.roots = std::move(roots_);
    out.templates = std::move(sceneTemplateObjs_);
    sharedBuilt_.clear();
  }

  // --- references (FieldContext)

  bool resolveObject(const Json& v, GameObject*& out, std::string& error) override {
    out = nullptr;
    if (v.is_null()) return true;
    if (v.is_object()) {
      auto t = v.find("template");
      if (v.size() != 1 || t == v.end() || !t->is_string())
        return error = "expected {\"template\": NAME}", false;
      GameObject* built = templateObject(t->get_ref<const std::string&>(), error);
      if (!built) return false;
      templatesUsed_.insert(built);
      out = built;
      return true;
    }
    if (!v.is_string())
      return error = "expected an object path, {\"template\": NAME} or null", false;
    const std::string& p = v.get_ref<const std::string&>();
    if (p == "." || p.rfind("./", 0) == 0) {
      GameObject* base = current_ ? current_->base : nullptr;
      if (!base) return error = "'./' paths are for objects inside a template", false;
      out = p == "." ? base : base->findPath(std::string_view(p).substr(2));
      if (!out)
        return error = "no object '" + limits::shortText(p.substr(2)) + "' inside '" +
                       limits::shortText(base->name()) + "'",
               false;
      return true;
    }
    if (current_ && current_->inTemplate)
      return error = "a template refers only into itself ('./...') or to templates", false;
    const size_t slash = p.find('/');
    const std::string_view head = std::string_view(p).substr(0, slash);
    for (auto* r : roots_)
      if (r->name() == head) {
        out = slash == std::string::npos ? r : r->findPath(std::string_view(p).substr(slash + 1));
        if (out) return true;
      }
    return error = "no object at path '" + limits::shortText(p, 200) + "' in this scene", false;
  }

  bool hasAsset(std::string_view kind, std::string_view name) override {
    return w_.assets().has(kind, name);
  }

 private:
  struct Node {
    GameObject* obj;
    const Json* json;         // the object's data, its templates applied
    GameObject* base;         // the root that "./" refers to: a template's or a copy's root
    const std::string* file;  // the file the data was written in
    bool inTemplate;
  };

  // Where an object goes while it is built.
  struct Place {
    GameObject* parent = nullptr;
    std::vector<GameObject*>* roots = nullptr;  // where a root goes
    GameObject* base = nullptr;
    const std::string* file = nullptr;
    bool inTemplate = false;
    std::string_view templateName;  // a template's root: the name it is filed under
    int depth = 0;
    double scale = 1;  // the product of the scales above (largest axis)
    double reach = 0;  // how far from the root the positions above can reach
  };

  std::string pathIn(const Place& at, std::string_view name) const {
    std::string p = at.inTemplate ? "template " : "";
    if (at.parent) (p += at.parent->path()) += '/';
    return p += name;
  }
  static std::string pathOf(const GameObject& o, bool inTemplate) {
    return (inTemplate ? "template " : "") + o.path();
  }
  static bool fail(std::string& error, const std::string& file, std::string_view path,
                   std::string_view field, std::string_view what) {
    error = loadErrorAt(file, path, field);
    error += what;
    return false;
  }

  TemplateData templateData(std::string_view name) const {
    if (sceneTemplates_ && sceneTemplates_->is_object()) {
      auto it = sceneTemplates_->find(name);
      if (it != sceneTemplates_->end()) return {&*it, &file_, true};
    }
    if (const Json* def = w_.assets().definition("template", name)) {
      const std::string& f = w_.assets().fileOf("template", name);
      return {def, f.empty() ? &file_ : &f, false};
    }
    return {};
  }

  // A shared template built by an earlier load (kept by the world for the run).
  GameObject* sharedTemplate(std::string_view name) const {
    for (auto* t : w_.objects().sharedTemplates())
      if (t->name() == name) return t;
    return nullptr;
  }

  // The template object filed under `name`, built (and so checked) the first time; `depth` is
  // how deep its first copy sits, so that templates inside templates stay within the nesting
  // bound. Null with `error` when it does not exist or its data is wrong.
  GameObject* templateObject(std::string_view name, std::string& error, int depth = 0) {
    if (auto it = templateObjs_.find(name); it != templateObjs_.end()) return it->second;
    const TemplateData d = templateData(name);
    if (!d.local)
      if (GameObject* shared = sharedTemplate(name)) {
        templateObjs_.emplace(std::string(name), shared);
        return shared;
      }
    if (!d.json) {
      error = "no template named '" + limits::shortText(name) +
              "' (scene \"templates\" or content/templates/)";
      return nullptr;
    }
    Place at;
    at.roots = d.local ? &sceneTemplateObjs_ : &sharedBuilt_;
    at.file = d.file;
    at.inTemplate = true;
    at.templateName = name;
    at.depth = depth;
    open_.push_back(name);
    GameObject* t = buildTree(*d.json, at, error);
    open_.pop_back();
    if (!t) {
      templateError_ = error;  // already names the template's file and object
      return nullptr;
    }
    templateObjs_.emplace(std::string(name), t);
    return t;
  }

  // The data of an object that names a template: the deepest base template copied once, each
  // level's keys merged over it.
  bool expand(const Json& in, const Place& at, Json& out, std::string& error) {
    auto bad = [&](std::string_view what) {
      const std::string* n = in.contains("name") && in["name"].is_string()
                                 ? in["name"].get_ptr<const std::string*>()
                                 : nullptr;
      return fail(error, *at.file, pathIn(at, n ? std::string_view(*n) : "?"), "template", what);
    };
    std::vector<const Json*> levels;
    const Json* cur = &in;
    for (auto t = cur->find("template"); t != cur->end(); t = cur->find("template")) {
      // Each base was checked when its template was built; this guards what an earlier load
      // built against templates that the current scene names differently.
      if (levels.size() >= static_cast<size_t>(limits::kMaxTemplateChain))
        return bad("templates based on templates are limited to " +
                   std::to_string(limits::kMaxTemplateChain) + " levels");
      levels.push_back(cur);
      const Json* next =
          t->is_string() ? templateData(t->get_ref<const std::string&>()).json : nullptr;
      if (!next || !next->is_object())
        return bad("no usable template named " + limits::shortText(t->dump()));
      cur = next;
    }
    auto cost = copyCost_.find(cur);
    if (cost == copyCost_.end()) cost = copyCost_.emplace(cur, jsonSize(*cur)).first;
    copied_ += cost->second;
    if (copied_ > limits::kMaxTemplateCopy)
      return bad("the scene copies more than " + std::to_string(limits::kMaxTemplateCopy) +
                 " values of template data; use smaller templates or fewer copies");
    out = *cur;
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) mergeObject(out, **it);
    return true;
  }

  // The error for object data `in` (named by its "name" when it has one) at `at`; false.
  bool badObject(const Json& in, const Place& at, std::string_view field, std::string_view what,
                 std::string& error) const {
    const std::string* n = nullptr;
    if (in.is_object())
      if (auto it = in.find("name"); it != in.end() && it->is_string())
        n = it->get_ptr<const std::string*>();
    return fail(error, *at.file, pathIn(at, n ? std::string_view(*n) : "?"), field, what);
  }

  // The object's data: `in` itself, or for an object based on a template, the template's data
  // with `in`'s keys over it. The template is built on its own first, so that its errors name
  // its own file. Null with `error` set.
  const Json* objectData(const Json& in, const Place& at, std::string& error) {
    auto t = in.find("template");
    if (t == in.end()) return &in;
    auto bad = [&](std::string_view what) {
      badObject(in, at, "template", what, error);
      return nullptr;
    };
    if (!t->is_string()) return bad("expected a template name");
    const std::string& name = t->get_ref<const std::string&>();
    if (std::find(open_.begin(), open_.end(), name) != open_.end()) {
      std::string chain;
      for (auto n : open_) (chain += limits::shortText(n)) += " > ";
      return bad("template '" + limits::shortText(name) + "' contains itself (" + chain +
                 limits::shortText(name) + ")");
    }
    if (!templateData(name).json)
      return bad("no template named '" + limits::shortText(name) +
                 "' (scene \"templates\" or content/templates/)");
    if (open_.size() >= static_cast<size_t>(limits::kMaxObjectDepth))
      return bad("templates inside templates nest deeper than " +
                 std::to_string(limits::kMaxObjectDepth) + " levels");
    if (!templateObject(name, error, at.depth)) return nullptr;
    merged_.emplace_back();
    if (!expand(in, at, merged_.back(), error)) return nullptr;
    return &merged_.back();
  }

  // The object's own keys and parts; its components and children are left for later.
  bool readObjectKeys(GameObject& o, const Json& j, const Place& at, const Json*& components,
                      const Json*& children, std::string& error) {
    auto fail1 = [&](std::string_view field, std::string_view what) {
      return fail(error, *at.file, pathOf(o, at.inTemplate), field, what);
    };
    for (auto kv = j.begin(); kv != j.end(); ++kv) {
      const std::string& k = kv.key();
      const Json& v = *kv;
      if (k == "name" || k == "template" || k == "comment") continue;
      if (k == "tag") {
        if (!v.is_string()) return fail1(k, "expected a text");
        o.setTag(v.get<std::string>());
        continue;
      }
      if (k == "layer") {
        int layer = o.layer();
        if (!readInteger(v, {0, 31}, layer))
          return fail1(k, "expected a layer number from 0 to 31");
        o.setLayer(layer);
        continue;
      }
      if (k == "active") {
        if (!v.is_boolean()) return fail1(k, "expected true or false");
        o.setActive(v.get<bool>());  // not in the scene yet: no calls
        continue;
      }
      if (k == "position" || k == "scale") {
        const bool scale = k == "scale";
        const limits::Range r = scale ? limits::kScale : limits::kCoordinate;
        Vec3 xyz = scale ? Vec3{1, 1, 1} : Vec3{};
        if (!readVec3(v, xyz, r))
          return fail1(k, "expected [x, y] or [x, y, z], each " + limits::describe(r));
        if (scale)
          o.transform.setLocalScale(xyz);
        else
          o.transform.setLocalPosition(xyz);
        continue;
      }
      if (k == "rotation") {
        float deg = o.transform.localRotation();
        if (!readNumber(v, limits::kRotation, deg))
          return fail1(k, "expected degrees, " + limits::describe(limits::kRotation));
        o.transform.setLocalRotation(deg);
        continue;
      }
      if (k == "components" || k == "children") {
        (k == "children" ? children : components) = &v;
        continue;
      }
      const PartOps* part = findPart(k);
      if (!part)
        return fail1(k,
                     "unknown key (an object has: name, tag, layer, active, position, "
                     "rotation, scale, template, parts, components, children)");
      if (v.is_null()) continue;  // an override that removes a template's part
      PartReader r(w_, *this, v, k, *at.file, o, at.inTemplate, error);
      if (!part->read(r, o)) return false;
    }
    return true;
  }

  // Where the object's children stand: what the world transform can become along this path.
  bool placeBelow(GameObject& o, const Place& at, GameObject* base, Place& below,
                  std::string& error) const {
    below = at;
    below.parent = &o;
    below.base = base;
    below.templateName = {};
    below.depth = at.depth + 1;
    below.scale = at.scale * maxAbs(o.transform.localScale());
    below.reach = at.reach + at.scale * maxAbs(o.transform.localPosition());
    if (below.scale > limits::kMaxWorldScale)
      return fail(error, *at.file, pathOf(o, at.inTemplate), "scale",
                  "with the scales of its parents this object is scaled more than " +
                      std::to_string(static_cast<int>(limits::kMaxWorldScale)) +
                      " times; scale the parents less");
    if (below.reach > limits::kMaxWorldReach)
      return fail(error, *at.file, pathOf(o, at.inTemplate), "position",
                  "with the positions and scales of its parents this object can "
                  "lie more than " +
                      std::to_string(static_cast<int>(limits::kMaxWorldReach)) +
                      " units from its root; bring it closer");
    return true;
  }

  // The object's components, by type, without their fields (set once every object is built).
  bool addComponents(GameObject& o, const Json& components, const Place& at, std::string& error) {
    auto fail1 = [&](std::string_view field, std::string_view what) {
      return fail(error, *at.file, pathOf(o, at.inTemplate), field, what);
    };
    if (!components.is_array()) return fail1("components", "expected a list of components");
    for (size_t i = 0; i < components.size(); ++i) {
      const Json& c = components[i];
      auto at_ = [&](std::string_view sub) {
        std::string f = "components[" + std::to_string(i) + "]";
        if (!sub.empty()) (f += '.') += sub;
        return f;
      };
      auto type = c.is_object() ? c.find("type") : c.end();
      if (!c.is_object() || type == c.end() || !type->is_string())
        return fail1(at_(""), "expected {\"type\": NAME, \"fields\": {...}}");
      auto comp = TypeRegistry::global().create(type->get_ref<const std::string&>());
      if (!comp)
        return fail1(at_("type"), "unknown component type '" +
                                      limits::shortText(type->get_ref<const std::string&>()) + "'");
      const Json* enabled = nullptr;
      for (auto kv = c.begin(); kv != c.end(); ++kv) {
        const std::string& k = kv.key();
        if (k == "type" || k == "comment") continue;
        if (k == "enabled") {
          if (!kv->is_boolean()) return fail1(at_("enabled"), "expected true or false");
          enabled = &*kv;
        } else if (k == "fields") {
          if (!kv->is_object()) return fail1(at_("fields"), "expected an object of field values");
        } else {
          return fail1(at_(k), "unknown key (a component has: type, enabled, fields)");
        }
      }
      // Not in the scene yet: adding and enabling make no calls.
      Component& added = o.addComponent(std::move(comp));
      if (enabled) added.setEnabled(enabled->get<bool>());
    }
    return true;
  }

  GameObject* buildTree(const Json& in, const Place& at, std::string& error) {
    auto bad = [&](std::string_view field, std::string_view what) -> GameObject* {
      badObject(in, at, field, what, error);
      return nullptr;
    };
    if (!in.is_object()) return bad("", "an object must be a JSON object");
    if (at.depth >= limits::kMaxObjectDepth)
      return bad("children", "objects nest deeper than " + std::to_string(limits::kMaxObjectDepth) +
                                 " levels (templates' children included)");
    if (++made_ > limits::kMaxObjects)
      return bad(at.parent ? "children" : "",
                 "the scene makes more than " + std::to_string(limits::kMaxObjects) +
                     " objects (template copies included); split it or use fewer copies");
    const Json* data = objectData(in, at, error);
    if (!data) return nullptr;
    const Json& j = *data;

    auto nameIt = j.find("name");
    if (nameIt == j.end() || !nameIt->is_string() || nameIt->get_ref<const std::string&>().empty())
      return bad("name", "every object needs a non-empty name");
    const std::string& jsonName = nameIt->get_ref<const std::string&>();
    if (jsonName.find('/') != std::string::npos)
      return bad("name", "an object name cannot contain '/'");

    // A template is found by the name it is filed under.
    GameObject& o = w_.objects().build(
        at.parent || at.templateName.empty() ? jsonName : std::string(at.templateName), at.parent,
        at.inTemplate);
    if (!at.parent) at.roots->push_back(&o);  // owned from here on: freed with the rest on error
    GameObject* base = !at.base || data != &in ? &o : at.base;

    const Json* components = nullptr;
    const Json* children = nullptr;
    Place below;
    if (!readObjectKeys(o, j, at, components, children, error) ||
        !placeBelow(o, at, base, below, error) ||
        (components && !addComponents(o, *components, at, error)))
      return nullptr;
    nodes_.push_back({&o, &j, base, at.file, at.inTemplate});

    if (children) {
      if (!children->is_array()) {
        fail(error, *at.file, pathOf(o, at.inTemplate), "children", "expected a list of objects");
        return nullptr;
      }
      for (const Json& ch : *children)
        if (!buildTree(ch, below, error)) return nullptr;
    }
    return &o;
  }

  // Component fields and the parts' references, once every object is built: a reference may
  // point anywhere in the scene. Resolving {"template": NAME} may build more templates, so
  // nodes_ grows while this runs.
  bool setFields(std::string& error) {
    for (size_t n = 0; n < nodes_.size(); ++n) {
      const Node node = nodes_[n];
      current_ = &node;
      const Json& j = *node.json;
      auto problem = [&](std::string_view field, const std::string& what) {
        // A template that failed to build says where itself.
        if (!templateError_.empty()) return error = templateError_, false;
        return fail(error, *node.file, pathOf(*node.obj, node.inTemplate), field, what);
      };
      if (auto cs = j.find("components"); cs != j.end()) {
        for (size_t i = 0; i < cs->size(); ++i) {
          auto fields = (*cs)[i].find("fields");
          if (fields == (*cs)[i].end()) continue;
          Component& comp = *node.obj->components()[i];
          for (auto kv = fields->begin(); kv != fields->end(); ++kv) {
            const std::string& k = kv.key();
            const FieldInfo* fi = comp.type().field(k);
            auto f = [&] { return "components[" + std::to_string(i) + "]." + k; };
            if (!fi)
              return problem(f(), "component '" + comp.type().name + "' has no field '" +
                                      limits::shortText(k) + "'");
            std::string e;
            if (!fi->load(comp, *kv, *this, e))
              return problem(f(), "(" + comp.type().name + ") " + e);
          }
        }
      }
      for (const PartOps* part : builtInParts()) {
        if (!part->link || !part->present(*node.obj)) continue;
        auto settings = j.find(part->key);
        if (settings == j.end()) continue;
        PartReader r(w_, *this, *settings, part->key, *node.file, *node.obj, node.inTemplate,
                     error);
        if (!part->link(r, *node.obj)) {
          if (!templateError_.empty()) error = templateError_;
          return false;
        }
      }
    }
    current_ = nullptr;
    return true;
  }

  // Objects that components look up by name must be in the scene: checked for the scene's
  // objects, its own templates and every template it refers to (built now or by an earlier load).
  bool checkRequired(std::string& error) {
    std::unordered_set<std::string_view> names;
    std::vector<GameObject*> stack(roots_.begin(), roots_.end());
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      names.insert(o->name());
      for (auto* c : o->children()) stack.push_back(c);
    }
    auto check = [&](GameObject& o, bool inTemplate) {
      for (auto& c : o.components())
        for (auto& need : c->type().requiredObjects)
          if (!names.count(need))
            return fail(error, file_, pathOf(o, inTemplate), "components",
                        "component '" + c->type().name + "' needs an object named \"" + need +
                            "\" in the scene; add it");
      return true;
    };
    for (auto& node : nodes_)
      if (!node.inTemplate && !check(*node.obj, false)) return false;
    std::vector<GameObject*> templates(sceneTemplateObjs_.begin(), sceneTemplateObjs_.end());
    for (auto* t : templatesUsed_)
      if (std::find(templates.begin(), templates.end(), t) == templates.end())
        templates.push_back(t);
    for (GameObject* t : templates) {
      stack.assign(1, t);
      while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!check(*o, true)) return false;
        for (auto* c : o->children()) stack.push_back(c);
      }
    }
    return true;
  }

  // What each part needs of the rest of its object or tree (PartOps::check), part by part in
  // the table's order, every object of the load.
  bool checkParts(std::string& error) {
    static const Json none = Json::object();
    for (const PartOps* part : builtInParts()) {
      if (!part->check) continue;
      for (auto& node : nodes_) {
        if (!part->present(*node.obj)) continue;
        PartReader r(w_, *this, none, part->key, *node.file, *node.obj, node.inTemplate, error);
        if (!part->check(r, *node.obj)) return false;
      }
    }
    return true;
  }

  Engine& w_;
  const std::string& file_;
  const Json* sceneTemplates_;
  std::deque<Json> merged_;  // the data of template copies, kept while building
  std::vector<Node> nodes_;
  std::vector<GameObject*> roots_;              // scene roots built
  std::vector<GameObject*> sceneTemplateObjs_;  // the scene's own templates
  std::vector<GameObject*> sharedBuilt_;        // shared templates first built by this load
  std::map<std::string, GameObject*, std::less<>> templateObjs_;
  std::unordered_set<GameObject*> templatesUsed_;
  std::vector<std::string_view> open_;  // templates being built, outermost first
  std::unordered_map<const Json*, size_t> copyCost_;
  std::string templateError_;
  size_t made_ = 0, copied_ = 0;
  const Node* current_ = nullptr;
};

bool buildScene(Engine& world, const Json& scene, const std::string& file, SceneLoader::Built& out,
                std::string& error) {
  error.clear();
  auto objects = scene.is_object() ? scene.find("objects") : scene.end();
  if (!scene.is_object() || objects == scene.end() || !objects->is_array())
    return error = file + ": a scene is {\"templates\": {...}, \"objects\": [...]}", false;
  for (auto kv = scene.begin(); kv != scene.end(); ++kv)
    if (kv.key() != "objects" && kv.key() != "templates" && kv.key() != "comment")
      return error = file + ": unknown key '" + limits::shortText(kv.key()) +
                     "' (a scene has: objects, templates)",
             false;
  auto templates = scene.find("templates");
  if (templates != scene.end() && !templates->is_object())
    return error = file + ": \"templates\" must map names to objects", false;
  SceneBuilder b(world, file, templates != scene.end() ? &*templates : nullptr);
  bool ok = false;
  try {
    ok = b.buildRoots(*objects, error) && b.buildSceneTemplates(error) && b.finish(error);
  } catch (const std::exception& e) {
    // Every value is type-checked before it is read; this is the boundary should one slip.
    error = file + ": cannot be loaded (" + limits::shortText(e.what(), 200) + ")";
  }
  if (!ok) {
    b.freeAll();
    return false;
  }
  b.handOver(out);
  return true;
}

}  // namespace ember
